// Report routines whose windows are not built yet. Each definition here goes
// away in the commit that adds the real routine.
#include "reports/report_routines.h"

void SHOTHRESHOLDSZ(int, int, const double*, const double*, double, double, int, int, int) {}
void SHOTHRESHOLDS(int, int, const double*, const double*, const double*, int, int, int) {}
