/*
 * Puts the guessed file structure before the user and carries the answer back to the reader. The
 * guessed delimiter is spread over one flag per radio button, the modal window works on those
 * flags, and afterwards they are folded into a single character again. The caller's two references
 * and FILE_SPEC.DECIMAL_COMMA are both the presets and the place of the answer, while a cancel is
 * reported through GLOBAL_VAR.ERROR_NUMBER.
 */
#include "files/file_structure_dialog.h"

#include "state/global_state.h"
#include "platform/window.h"
#include "messages/messages.h"
#include "files/reader_hooks.h"

namespace {

const char* const STRUCTURE_TEXT =
    "Your input file appears to have the structure indicated below.\n"
    "If this is not correct change the settings before pressing OK.\n"
    "Remember that files saved from within the Torvik Editor always\n"
    "will contain names of variables and use commas as the delimiter.\n"
    "\n"
    "      The delimiting characters between data items are:\n"
    "\n";

// The indentation of the choices below the text.
const char* const INDENT = "            ";

}  // namespace

FileStructureChoice SHOFILEMSG(char delimiter, int namesInFile, int decimalComma)
{
    FileStructureChoice choice;
    choice.commas = delimiter == ',' ? 1 : 0;
    choice.spaces = delimiter == ' ' ? 1 : 0;
    choice.tabs = delimiter == '\t' ? 1 : 0;
    choice.semicolons = delimiter == ';' ? 1 : 0;
    // Set only when the four flags above add up to 0, so exactly one button starts chosen whatever
    // the delimiter: ';' gives 0+0+0+1 and none = 0, code 0 gives a sum of 0 and none = 1.
    choice.none = choice.commas + choice.spaces + choice.tabs + choice.semicolons == 0 ? 1 : 0;
    choice.names = namesInFile != 0 ? 1 : 0;
    choice.decimalComma = decimalComma != 0 ? 1 : 0;

    Window w("File Structure");
    w.background(Colour::White).textColour(Colour::Black).font("Arial", GLOBAL_VAR.FONT_SCALE).noMaximise();
    w.text(STRUCTURE_TEXT);
    // The choices stand in a column to the right of the indentation.
    w.text(INDENT).column();
    w.radio("Commas", choice.commas).radioLine();
    w.radio("Spaces", choice.spaces).radioLine();
    w.radio("Tabs", choice.tabs).radioLine();
    w.radio("Semicolons", choice.semicolons).radioLine();
    w.radio("None (Only 1 variable)", choice.none).newline(2);
    w.check("Names of variables are at the top of the file.", choice.names).newline();
    w.check("Numbers are written with a decimal comma (2,5 for 2.5).", choice.decimalComma);
    w.endColumn().newline(2);
    w.button("OK", {}, Colour::Green, Default).centredRow();
    // Taken right after the OK button is added, while that is still the last control; a control
    // added in between would be recorded instead.
    GLOBAL_VAR.FOCUS_CONTROL = w.lastControl();
    w.initialFocus();
    beep(Sound::Asterisk);
    // Escape and the close box give up the open: taking them for OK loaded
    // a file the user had just declined, over the data in memory.
    choice.cancelled = w.showModal() == 0 ? 1 : 0;
    return choice;
}

// The flag none is not tested: it is what remains when the other four are 0, and gives code 0.
char chosenDelimiter(const FileStructureChoice& choice)
{
    if (choice.commas) return ',';
    if (choice.spaces) return ' ';
    if (choice.tabs) return '\t';
    if (choice.semicolons) return ';';
    return '\0';
}

void askStructureInDialog(char& delimiter, int& namesInFile)
{
    CLOSEWAIT();
    const FileStructureChoice choice = SHOFILEMSG(delimiter, namesInFile, FILE_SPEC.DECIMAL_COMMA);
    // Leaves before the assignments below, so the delimiter, names setting and decimal comma keep
    // their earlier values, and the progress notice stays closed.
    if (choice.cancelled) {
        GLOBAL_VAR.ERROR_NUMBER = OPEN_CANCELLED;
        return;
    }
    delimiter = chosenDelimiter(choice);
    namesInFile = choice.names;
    FILE_SPEC.DECIMAL_COMMA = choice.decimalComma;
    SHOMSG(PROGRESS_NOTICE, 0, 0);
}
