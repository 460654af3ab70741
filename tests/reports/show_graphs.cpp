// Draws the graphs of a small analysis into a main-like window and saves a
// picture of one graph window: used to look at the graphs on a real display.
//   show_graphs individual|multiple|ci OUT.png
// "individual": the binormal fit of the five-category example, one group;
// "multiple" and "ci": three groups, the example and two others, on one graph
// and in the plot of confidence limits. The bitmaps go to the current folder.
// The pictures in docs/screenshots were taken on a virtual display:
//   Xvfb :57 -screen 0 1280x1024x24 &
//   DISPLAY=:57 QT_QPA_PLATFORM=xcb show_graphs individual roc-graph-individual.png
#include <QApplication>
#include <string>
#include <vector>

#include "state/global_state.h"
#include "platform/window.h"
#include "messages/messages.h"
#include "reports/report_routines.h"

namespace {

struct Group {
    std::vector<double> X, Y;  // from 1; entry 0 unused
    double dPrime, b, area, seArea;
};

// nNeg = (33, 6, 6, 11, 2), nPos = (3, 2, 2, 11, 33): X(k) and Y(k) are the
// shares of negatives and positives in categories k to 5.
const Group example{{0, 1, 25.0 / 58, 19.0 / 58, 13.0 / 58, 2.0 / 58},
                    {0, 1, 48.0 / 51, 46.0 / 51, 44.0 / 51, 33.0 / 51},
                    2.3237, 0.7130, 0.9113, 0.0296};
const Group sharper{{0, 1, 0.52, 0.21, 0.08, 0.02}, {0, 1, 0.99, 0.95, 0.84, 0.68}, 2.6, 0.9, 0.958, 0.018};
const Group weaker{{0, 1, 0.74, 0.48, 0.27, 0.09}, {0, 1, 0.92, 0.75, 0.55, 0.27}, 0.85, 1.05, 0.726, 0.046};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initPlatform();
    installMessageHandlers();
    if (argc < 3) return 2;
    const std::string kind = argv[1];

    GLOBAL_VAR.SCREEN_HEIGHT = screenSize().second;
    GLOBAL_VAR.FONT_SCALE = GLOBAL_VAR.SCREEN_HEIGHT < 700 ? 0.9 : 1.0;
    auto& s = TORVIK_VAR.SETTINGS;
    s.GOLD_VAR = 1;
    s.GOLD_NAME = "Disease";
    s.SURROGATE_VAR = 2;
    s.SURROGATE_NAME = "Rating";
    s.MODEL_NONPARAMETRIC = 0;
    s.MODEL_BINORMAL = 1;
    std::vector<Group> groups{example};
    if (kind != "individual") {
        s.GROUP_VAR = 3;
        s.GROUP_NAME = "Site";
        GLOBAL_VAR.DATA.VAR_TYPE[3] = 'N';
        s.GRAPH_INDIVIDUAL = kind == "multiple" ? 0 : 1;
        s.GRAPH_MULTIPLE = kind == "multiple" ? 1 : 0;
        groups = {example, sharper, weaker};
    }

    {
        Window w("Torvik Main Window");
        w.background(GLOBAL_CON.LIGHT_GREY).frame(840, 580, GLOBAL_CON.DARK_GREY).openFlag(GLOBAL_VAR.MAIN_OPEN);
        w.position(20, 20);
        GLOBAL_VAR.MAIN_HANDLE = w.show();
    }
    // As the analysis run calls them; the last group sets GROUP_COUNT first.
    for (int g = 1; g <= int(groups.size()); ++g) {
        const Group& d = groups[g - 1];
        TORVIK_VAR.RUN.GROUP_VALUE = g;
        if (g == int(groups.size())) TORVIK_VAR.RUN.GROUP_COUNT = g;
        SHOAREACONF(g, d.area, d.seArea);
        SHOROCPLOT(g, int(d.X.size()) - 1, d.X.data(), d.Y.data(), d.dPrime, d.b, 0);
    }
    const ReportWindow& shown = kind == "ci" ? GLOBAL_VAR.CI_WINDOW : GLOBAL_VAR.ROC_WINDOW;
    moveWindow(shown.windowHandle, 0, 0);
    bringToTop(shown.windowHandle);
    pause(1.0);
    return screenshot(shown.windowHandle, argv[2]) ? 0 : 1;
}
