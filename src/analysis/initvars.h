#pragma once

// Resets the analysis state before new data are loaded or a new dataset is
// started: closes the report and graph windows and the viewer of saved
// output, forgets the gold standard and the surrogate, restores the default
// settings (the confidence level stays), clears the data options and selects
// the first entry of the variable lists. The dataset is not touched.
void INITVARS();
