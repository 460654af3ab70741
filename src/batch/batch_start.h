#pragma once
// What every batch command needs before it reads data, as the program's own
// start-up has it: the palette, the screen's measures (the graphs size
// themselves by them), the cell block, UNSET_CELL, and the error dialog as
// the handler of the store's errors.

// Returns false, having said so on stderr under the command's name, when no
// cell block could be obtained.
bool attachDataset(const char* command);
