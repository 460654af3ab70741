/*
 * Shows the splash, centres it on the work area and lets a timer close it.
 */
#include "app/splash.h"

#include "state/global_state.h"
#include "platform/window.h"

void TORVIKSPLASH()
{
    GlobalVar& g = GLOBAL_VAR;
    // With FONT_SCALE 0.9 the title is 2.7 times NORMAL_FONT_POINTS.
    const double points = NORMAL_FONT_POINTS * g.FONT_SCALE;
    WindowHandle h;
    {
        Window w("Torvik");
        w.noCaption().toolWindow().alwaysOnTop().background(Colour::Blue).font("Arial", g.FONT_SCALE);
        w.openFlag(g.SPLASH_OPEN);
        w.panel(Colour::LightGrey);
        w.styledText("Torvik", FontSpec{"Arial", 3 * points, true, false}, Colour::Blue);
        w.styledText("TM", FontSpec{"Arial", 1.5 * points, false, false}, Colour::Blue, true);
        w.centredRow();
        w.centred("ROC Analysis for Biomedical Research", Colour::Blue, 2.0);
        w.centred("from Ostrigal", Colour::Blue);
        w.timer(4000, SPLASHCB);
        h = w.show();
    }
    // The size is asked of the shown window, so centring follows show(). A 400-pixel window in a
    // 1920-pixel work area starts 760 pixels from WORK_LEFT.
    auto [width, height] = windowSize(h);
    moveWindow(h, g.WORK_LEFT + (g.WORK_WIDTH - width) / 2, g.WORK_TOP + (g.WORK_HEIGHT - height) / 2);
}

int SPLASHCB() { return 0; }
