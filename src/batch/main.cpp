// torvik-batch: the program without a screen, driven from its command line.
// The first argument names the command; each command is a unit of its own.

#include <QApplication>
#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <cstring>

#include "platform/window.h"
#include "batch/analyze.h"
#include "batch/compare.h"
#include "batch/convert.h"
#include "batch/inspect.h"
#include "batch/screen.h"
#include "batch/scratch_folder.h"

namespace {

const char* const USAGE =
    "usage: torvik-batch COMMAND ...\n"
    "  inspect FILE [--delimiter comma|blank|tab|none] [--names|--no-names] [--json OUT] [--values]\n"
    "  analyze FILE --gold NAME --surrogate NAME [options]   (analyze alone lists its options)\n"
    "  compare FILE --gold NAME --surrogate A --surrogate B [...] | --surrogate A --group NAME [options]\n"
    "  convert IN OUT [--delimiter comma|blank|tab|none] [--names|--no-names]   (OUT.pdf: printed; .sav, .dta: SPSS, Stata)\n"
    "  screen FILE --gold NAME [--surrogate NAME ...] [options]   (screen alone lists its options)\n";

using Command = int (*)(const QStringList& arguments);

struct Entry {
    const char* name;
    Command run;
};

const Entry COMMANDS[] = {
    {"inspect", runInspect},
    {"analyze", runAnalyze},
    {"compare", runCompare},
    {"convert", runConvert},
    {"screen", runScreen},
};

// Qt's offscreen platform on an ordinary desktop screen, 1280 x 1024 at
// 96 dpi, so that windows, fonts and pictures come out as on a screen.
bool chooseOffscreenScreen(QTemporaryFile& config)
{
    static const char SCREEN[] =
        "{ \"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": false,\n"
        "  \"screens\": [ { \"name\": \"Screen1280\", \"x\": 0, \"y\": 0, \"width\": 1280, \"height\": 1024,\n"
        "                 \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n";
    if (!config.open() || config.write(SCREEN) != static_cast<qint64>(std::strlen(SCREEN)) || !config.flush())
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    return true;
}

// The platform's notes about what the offscreen screen cannot do would only
// clutter the tool's output; real failures still show.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The command on its screen; what the two leave in the temporary folder goes
// with the scratch folder after them.
int runCommand(const Entry& command, int argc, char** argv, const QStringList& arguments)
{
    qInstallMessageHandler(quietMessages);
    QTemporaryFile screen;
    if (!chooseOffscreenScreen(screen)) {
        std::fputs("torvik-batch: cannot write the offscreen screen's description\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    initPlatform();
    const int status = command.run(arguments);
    releaseWindows();
    return status;
}

}  // namespace

bool asksForHelp(const char* argument)
{
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

int main(int argc, char** argv)
{
    const Entry* command = nullptr;
    if (argc >= 2)
        for (const Entry& e : COMMANDS)
            if (std::strcmp(argv[1], e.name) == 0) command = &e;
    // Help is asked for, not a mistake: the usage on standard output, status 0.
    if ((argc == 2 && asksForHelp(argv[1])) || (command && argc == 3 && asksForHelp(argv[2]))) {
        std::fputs(USAGE, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (!command) {
        std::fputs(argc >= 2 ? "torvik-batch: unknown command\n" : "torvik-batch: no command given\n", stderr);
        std::fputs(USAGE, stderr);
        return 2;
    }

    // Taken before QApplication, which removes the options it knows.
    QStringList arguments;
    for (int i = 2; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    if (!openScratchFolder()) return 1;
    const int status = runCommand(*command, argc, argv, arguments);
    closeScratchFolder();
    return status;
}
