// Shows one message dialog (or the progress notice) and waits for a person:
// used to look at the dialogs on a real display.
//   show_message error|warning|question2|question3|info|notice NUMBER [ROW COLUMN]
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "platform/window.h"
#include "messages/messages.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initPlatform();
    if (argc < 3) return 2;
    const std::string kind = argv[1];
    const int number = std::atoi(argv[2]);
    const int row = argc > 3 ? std::atoi(argv[3]) : 0;
    const int column = argc > 4 ? std::atoi(argv[4]) : 0;
    if (kind == "error") SHOERR(number, row, column);
    else if (kind == "warning") SHOWRN(number);
    else if (kind == "info") SHOMSG(number, row, 1);
    else if (kind == "question2") SHOMSG(number, row, 2);
    else if (kind == "question3") SHOMSG(number, row, 3);
    else if (kind == "notice") {
        SHOMSG(number, 0, 0);
        return app.exec();
    }
    return 0;
}
