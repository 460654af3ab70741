#pragma once
// Opening a data file: the steps that the main window's and the editor's
// Open commands share, from the chosen file to the loaded dataset.

#include <string>

// Opens `path` into DATA_FILE (failure: error 1, fatal), shows the progress
// notice and scans the file, the File Structure dialog confirming its
// structure. After a scan error the notice closes and the error is shown with
// LINE_NO and LINE_POS as its row and column; the dataset in memory is then
// exactly as it was. After a fault-free scan the file becomes DATA_FILE_NAME,
// the dataset is cleared (WIPEMEM) and the file loaded, its warnings shown
// (a load failure is error 1). Finally DATA_FILE is closed (failure: error 1)
// and set to 0, and the progress notice closed. Returns the scan's error
// number, 0 when the file was loaded; ERROR_NUMBER holds the same.
int READDATAFILE(const std::string& path);
