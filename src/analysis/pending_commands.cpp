// Commands of the analysis dialog and the data options whose dialogs are not
// built yet: each keeps the main window open. Each definition here goes away
// in the commit that adds the real routine.
#include "analysis/analysis_dialog.h"
#include "analysis/data_options.h"

int TORVIKGO() { return 2; }
int STDCB() { return 2; }
int SURCB() { return 2; }
int CANCELGO() { return 2; }
int TORVIKSETTINGS() { return 2; }
int GREYCB() { return 2; }
int EXITSETTINGS() { return 2; }

int MA_BYGROUP() { return 2; }
int BYCB() { return 2; }
int CANCELBY() { return 2; }
int MA_SELECTCASE() { return 2; }
int SELCB1() { return 2; }
int SELCB2() { return 2; }
int SELOK() { return 2; }
int CLEARSEL() { return 2; }
int CANCELSEL() { return 2; }
int MA_FREQUENCYVAR() { return 2; }
int FRQCB() { return 2; }
int CANCELFRQ() { return 2; }
