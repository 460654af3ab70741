#pragma once
// How the file reader, which has no windows of its own, reaches the user: it
// asks for the file's structure once the delimiter and names row have been
// guessed, and it shows its warnings. The desktop program sets these to the
// File Structure dialog and SHOWRN (files/open_data_file.h). Without hooks the
// guessed structure is accepted and warnings go unseen.

// Receives the guessed delimiter and names flag and leaves the user's choice
// in them; or sets ERROR_NUMBER to OPEN_CANCELLED when the user gave up the
// open, and the scan stops there.
using StructureHook = void (*)(char& delimiter, int& namesInFile);
// Not a failure: nothing is shown and the dataset in memory stays.
constexpr int OPEN_CANCELLED = -1;
// Shows warning `number`.
using WarningHook = void (*)(int number);

void setStructureHook(StructureHook hook);  // nullptr: accept the guess
void setWarningHook(WarningHook hook);      // nullptr: show nothing

// Used by the reader.
void askFileStructure(char& delimiter, int& namesInFile);
void showReaderWarning(int number);
