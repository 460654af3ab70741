/*
 * Closes the report, graph and viewer windows by zeroing and refreshing their open flags, then
 * resets the settings and sets the list selection to 1, the number of the first variable.
 */
#include "analysis/initvars.h"

#include "analysis/settings.h"
#include "state/global_state.h"
#include "platform/window.h"

namespace {
void closeWindow(int& keepOpen)
{
    keepOpen = 0;
    refresh(keepOpen);
}
}  // namespace

void INITVARS()
{
    GlobalVar& g = GLOBAL_VAR;
    for (ReportWindow* w : {&g.FREQ_WINDOW, &g.PROB_WINDOW, &g.STAT_WINDOW, &g.ROC_WINDOW, &g.CI_WINDOW,
                            &g.THRESH_WINDOW, &g.COMPARE_WINDOW, &g.PARTIAL_WINDOW,
                            &g.ACCURACY_WINDOW})
        closeWindow(w->keepOpen);
    closeWindow(g.SCREEN_WINDOW.keepOpen);
    closeWindow(g.VIEWER_OPEN);
    RESETSETTINGS();
    TORVIK_VAR.LIST_SELECTION = 1;
}
