/*
 * Lets the user pick the folders for input and output data. MA_OPTIONS copies both folders into
 * two strings that the window's text fields show; a Change button's callback hands one folder and
 * its string to changeFolder. A chosen path goes into FILE_SPEC at once, so OK has nothing left to
 * store and closing the dialog undoes nothing.
 */
#include "app/global_options.h"

#include <string>

#include "state/global_state.h"
#include "platform/window.h"

namespace {
// What the dialog's two fields show.
std::string dataFolderText, outputFolderText;

void changeFolder(const char* title, Text129& folder, std::string& shown)
{
    Text129 chosen;
    const std::string path = chooseFolder(title, folder.trimmed());
    // A longer path cut to fit would name another folder, or none.
    if (path.size() > Text129::size()) return;
    // The path goes through a local copy, so the folder is still untouched when the blank test
    // turns an empty choice away.
    chosen = path;
    chosen.leftAdjust();
    if (chosen.isBlank()) return;
    folder = chosen;
    // Taken from the stored folder, not the raw path, so the field shows what FILE_SPEC now holds.
    shown = folder.trimmed();
    refresh(shown);
}
}  // namespace

int MA_OPTIONS()
{
    // Copied afresh at each opening, since reading a history record also sets these folders.
    dataFolderText = FILE_SPEC.DATA_FOLDER.trimmed();
    outputFolderText = FILE_SPEC.OUTPUT_FOLDER.trimmed();
    const double scale = GLOBAL_VAR.FONT_SCALE;
    const FontSpec courier{"Courier New", NORMAL_FONT_POINTS * scale, false, false};

    Window w("Global Options");
    w.noMaximise().background(Colour::LightGrey).textColour(Colour::Black).font("Arial", scale);
    w.panel(Colour::LightGrey);
    w.centred("Current Folders for Input Data and Output Data", Colour::Blue, 1.0, true);
    w.centred("Click Change to Alter the Folders.", Colour::Blue, 1.0, true);
    w.newline();
    w.font("Courier New", scale);
    w.styledText(" Input Data Path: ", courier, Colour::Black);
    w.textField(dataFolderText, 50, true, Colour::White);
    w.styledText(" -> ", courier, Colour::Black).button("Change", DTAPATHCHANGE);
    w.newline();
    w.styledText("Output Data Path: ", courier, Colour::Black);
    w.textField(outputFolderText, 50, true, Colour::White);
    w.styledText(" -> ", courier, Colour::Black).button("Change", OUTPATHCHANGE);
    w.newline(2);
    w.font("Arial", scale);
    w.button("OK", {}, Colour::Green, Default).centredRow();
    w.showModal();
    return KEEP_WINDOW_OPEN;
}

int DTAPATHCHANGE()
{
    changeFolder("Choose a New Folder for Input Data", FILE_SPEC.DATA_FOLDER, dataFolderText);
    return KEEP_WINDOW_OPEN;
}

int OUTPATHCHANGE()
{
    changeFolder("Choose a New Folder for Output Data", FILE_SPEC.OUTPUT_FOLDER, outputFolderText);
    return KEEP_WINDOW_OPEN;
}
