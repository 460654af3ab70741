// Report routines whose windows are not built yet. Each definition here goes
// away in the commit that adds the real routine.
#include "reports/report_routines.h"

