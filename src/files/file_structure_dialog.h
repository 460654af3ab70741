#pragma once
// The File Structure dialog, in which the user confirms or corrects the
// delimiter and the names row that the scan guessed.

// The user's choice: one of the four delimiter flags is 1.
struct FileStructureChoice {
    int commas = 0;
    int spaces = 0;
    int tabs = 0;
    int none = 0;
    int semicolons = 0;
    int names = 0;         // the tick box: 1 when the first row holds names
    int decimalComma = 0;  // the tick box: 1 when numbers are written 2,5
    int cancelled = 0;     // 1 when closed without OK (Escape or the close box)
};

// Shows the dialog preset from `delimiter` (',', ' ', '\t', ';', or code 0
// for none), `namesInFile` and `decimalComma`, and returns what the user left
// chosen when it closed. The asterisk sound plays and OK, recorded in
// FOCUS_CONTROL, has the keyboard focus when it opens.
FileStructureChoice SHOFILEMSG(char delimiter, int namesInFile, int decimalComma = 0);

// The delimiter a choice stands for.
char chosenDelimiter(const FileStructureChoice& choice);

// The reader's structure question as the program asks it: closes the
// progress notice, shows the dialog, opens the notice again. The decimal
// comma is asked with them, in FILE_SPEC.DECIMAL_COMMA. A dialog closed
// without OK cancels the open (ERROR_NUMBER = OPEN_CANCELLED).
void askStructureInDialog(char& delimiter, int& namesInFile);
