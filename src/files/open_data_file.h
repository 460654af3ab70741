#pragma once
// Opening a data file: the steps that the main window's and the editor's
// Open commands share, from the chosen file to the loaded dataset.

#include <string>

#include "files/reader_hooks.h"

// Opens `path` into DATA_FILE, shows the progress notice and scans the file,
// the File Structure dialog confirming its structure. After a scan error the
// notice closes and the error is shown with LINE_NO and LINE_POS as its row
// and column; the dataset in memory is then exactly as it was. After a
// fault-free scan the file becomes DATA_FILE_NAME, the dataset is cleared
// (WIPEMEM) and the file loaded, its warnings shown. Finally DATA_FILE is
// closed and set to 0, and the progress notice closed. Returns the error
// number, 0 when the file was loaded; ERROR_NUMBER holds the same.
//
// No failure of the file ends the program: a file that does not exist is
// error 5, one that exists but may not be read error 145, a folder, pipe or
// device error 146; a load that fails after the scan is error FILE_CHANGED (144) when
// the file no longer has the rows the scan counted, else error 19 (its device
// failed), and the dataset and DATA_FILE_NAME are put back as they were; a failed close after a whole load shows error 19 and
// returns 0, the new data kept, since nothing of them was lost.
int READDATAFILE(const std::string& path);

// The error READDATAFILE would refuse the path with before reading it (5,
// 145 or 146), without showing it; 0 when it can be opened.
int dataFileRefusal(const std::string& path);

// Runs `hook` after every fault-free scan, before the load: the tests change
// the file there as another program might. nullptr: nothing runs.
void setAfterScanHook(void (*hook)());

// true: a load into an empty dataset takes a cell block of just the file's
// cases and variables (fitCellBlock), for a program that never adds to its
// dataset, whose cases then lie on a few pages instead of one page each.
// Off by default.
void setCellBlockFitted(bool fitted);

// Who answers the file's structure question: the File Structure dialog
// (nullptr, the default), or `answer`, which receives the guessed delimiter
// and names flag and leaves the choice in them (the batch tool, from its
// command line).
void setStructureAnswer(StructureHook answer);
