#include "editor/editor_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "analysis/initvars.h"
#include "data/dataset_store.h"
#include "editor/editor_commands.h"
#include "editor/editor_entry.h"
#include "editor/editor_grid.h"
#include "editor/editor_window.h"
#include "editor/recovery.h"
#include "files/stat_file_reader.h"
#include "files/stat_file_writer.h"
#include "files/data_file.h"
#include "files/data_print.h"
#include "files/data_save.h"
#include "files/data_writer.h"
#include "files/open_data_file.h"
#include "files/plain_csv.h"
#include "files/recent_files.h"
#include "files/recent_menu.h"
#include "messages/messages.h"
#include "platform/window.h"
#include "state/global_state.h"

namespace {

constexpr int CANNOT_FIND = 5;
constexpr int NO_DATA_TO_SAVE = 3;
constexpr int PRINTING_FAILED = 17;
constexpr int CANNOT_READ = 19;

// Whether the path names a file that can be read: a missing or unreadable
// file must not get as far as the reset of the analysis state.
bool readableFile(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || ec) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// A reader's file still open is let go. Nothing is read from it again, so a
// close that fails loses nothing: it is said, and the command goes on.
void closeDataFile()
{
    FileSpec& f = FILE_SPEC;
    if (f.DATA_FILE <= 0) return;
    const int failed = CLOSEINFILE(f.DATA_FILE);
    f.DATA_FILE = 0;
    if (failed != 0) SHOERR(CANNOT_READ);
}

void setEnabled(int& flag, int value)
{
    flag = value;
    refresh(flag);
}

// ENTERQUERY's part of the guards: false when the typed entry was refused.
bool entrySettled()
{
    GLOBAL_VAR.ERROR_NUMBER = 0;
    ENTERQUERY();
    return GLOBAL_VAR.ERROR_NUMBER == 0;
}

bool haveDataToSave()
{
    if (GLOBAL_VAR.DATA.N_VARS > 0) return true;
    SHOMSG(NO_DATA_TO_SAVE, 0, 1);
    return false;
}

// SAVEDATA into SAVE_NAME, which becomes the current file. A write that
// fails is shown and leaves everything as it was but SAVE_NAME, blanked so
// that the next Save Data decides the file again; ERROR_NUMBER keeps the
// error for SAVEQUERY's caller.
void writeData()
{
    FileSpec& f = FILE_SPEC;
    SAVEDATA();
    const int error = GLOBAL_VAR.ERROR_NUMBER;
    if (error != 0) {
        const auto [row, column] = refusedCell();
        SHOERR(error, row, column);
        f.SAVE_NAME.blank();
        GLOBAL_VAR.ERROR_NUMBER = error;
        return;
    }
    f.DATA_FILE_NAME = f.SAVE_NAME;
    setEditorCaption();
    EDITOR_VAR.DATA_CHANGED = 0;
    recoveryDataSaved();
}

void newData()
{
    noteDatasetReplaced();
    INITVARS();
    closeDataFile();
    WIPEMEM();
    Dataset& d = GLOBAL_VAR.DATA;
    for (int v = 0; v <= MAX_VARS_LIMIT; ++v) {
        d.VAR_TYPE[v] = 'N';
        d.VAR_DECIMALS[v] = 3;
    }
    FileSpec& f = FILE_SPEC;
    f.DATA_FILE_NAME = "Untitled";
    f.VALUE_LABELS.clear();
    f.TEXT_VALUE_LABELS.clear();
    f.OPEN_NAME.blank();
    f.SAVE_NAME.blank();
    EDITOR_VAR.DATA_CHANGED = 0;
    EDITOR();
    setEnabled(GLOBAL_VAR.DATA_OPTIONS_ENABLED, 0);
}

void openData()
{
    FileSpec& f = FILE_SPEC;
    bool tooLong = false;
    if (f.OPEN_NAME.isBlank()) {
        // Text files have no ending of their own: All Files stays the first choice.
        const std::string chosen =
            openFileDialog("Open an Input Data File:",
                           {{"All Files", "*.*"}, {"Statistics Programs' Files", "*.sav *.zsav *.por *.dta *.sas7bdat *.xpt"}},
                           f.DATA_FOLDER.trimmed());
        // A path the 129 characters of the name cannot hold is not cut to
        // another file's name.
        tooLong = chosen.size() > Text129::size();
        f.OPEN_NAME = chosen;
        pause(0.5);
    }
    if (EDITOR_VAR.EDITOR_OPEN != 0) bringToTop(EDITOR_VAR.EDITOR_HANDLE);
    if (f.OPEN_NAME.isBlank()) return;

    f.OPEN_NAME.leftAdjust();
    const std::string path = f.OPEN_NAME.trimmed();
    if (tooLong || !readableFile(path)) {
        f.OPEN_NAME.blank();
        SHOERR(CANNOT_FIND);
        return;
    }
    noteDatasetReplaced();
    INITVARS();
    closeDataFile();
    if (READDATAFILE(path) == 0) {
        UPDATERECENT(f.OPEN_NAME);
        REFILLRECENTMENUS();
        EDITOR();
        EDITOR_VAR.DATA_CHANGED = 0;
        f.SAVE_NAME.blank();
    }
    if (GLOBAL_VAR.DATA.N_VARS > 0) setEnabled(GLOBAL_VAR.DATA_OPTIONS_ENABLED, 1);
    f.OPEN_NAME.blank();
    CLOSEWAIT();
}

void takeChosenRecent()
{
    Text129 name(chosenMenuItemText().substr(0, 256));
    name.leftAdjust();
    FILE_SPEC.OPEN_NAME = name;
}

}  // namespace

bool editsSettled()
{
    if (!entrySettled()) return false;
    int answer = 0;
    SAVEQUERY(answer);
    return answer != 3;
}

int ED_NEW()
{
    if (editsSettled()) newData();
    return KEEP_WINDOW_OPEN;
}

int ED_OPEN()
{
    if (editsSettled())
        openData();
    else
        FILE_SPEC.OPEN_NAME.blank();  // a recent item's name must not skip the next dialog
    return KEEP_WINDOW_OPEN;
}

int ED_OPENCB()
{
    takeChosenRecent();
    return ED_OPEN();
}

int ED_OPENPATH(const std::string& path)
{
    // A name the 129 characters of OPEN_NAME cannot hold would be cut to
    // another file's name.
    if (path.empty() || path.size() > Text129::size()) {
        SHOERR(CANNOT_FIND);
        return KEEP_WINDOW_OPEN;
    }
    FILE_SPEC.OPEN_NAME = path;
    return ED_OPEN();
}

int ED_SAVDTA()
{
    FileSpec& f = FILE_SPEC;
    // Data read from a statistics program's file are not written over it,
    // which holds more than the dataset keeps (longer texts, labels, missing
    // codes): Save asks for a name, and only a .sav or .dta file that Save As
    // has written is saved into again.
    const std::string current = f.DATA_FILE_NAME.trimmed();
    const bool savedHere = isWritableStatFileName(current) && f.SAVE_NAME == f.DATA_FILE_NAME;
    if (f.DATA_FILE_NAME.isBlank() || f.DATA_FILE_NAME == "Untitled" || isRecoveredDataName(current) ||
        (isStatFileName(current) && !savedHere))
        return ED_SAVAS();
    if (!entrySettled() || !haveDataToSave()) return KEEP_WINDOW_OPEN;
    if (EDITOR_VAR.DATA_CHANGED == 0) return KEEP_WINDOW_OPEN;
    // The first save after the file was read asks message 135 before writing
    // over it; later ones write again without a question.
    if (f.SAVE_NAME != f.DATA_FILE_NAME) {
        f.SAVE_NAME = f.DATA_FILE_NAME;
        OPENDATASAVEFILE(0);
    }
    if (f.SAVE_NAME.isBlank()) return KEEP_WINDOW_OPEN;
    writeData();
    return KEEP_WINDOW_OPEN;
}

int ED_SAVAS()
{
    if (!entrySettled() || !haveDataToSave()) return KEEP_WINDOW_OPEN;
    OPENDATASAVEFILE(1);
    if (FILE_SPEC.SAVE_NAME.isBlank()) return KEEP_WINDOW_OPEN;
    writeData();
    return KEEP_WINDOW_OPEN;
}

int ED_PRN()
{
    Printer printer;
    if (printer.open(FILE_SPEC.OUTPUT_FOLDER.trimmed())) {
        GLOBAL_VAR.ERROR_NUMBER = 0;
        PRINTDATA(printer);
        const bool printed = GLOBAL_VAR.ERROR_NUMBER == 0;
        if (!printer.close() || !printed) SHOERR(PRINTING_FAILED);
    }
    focusGrid();
    return KEEP_WINDOW_OPEN;
}

namespace {

constexpr int SAVE_FAILED = 120;
constexpr int ASK_OVERWRITE = 1;
constexpr int NOTHING_SAVED = 4;
constexpr int NOT_A_PLAIN_ENDING = 174;

// The line ending of a plain CSV file: LF, unless the user picks CR LF.
// False when the dialog was cancelled.
bool askLineEnding(LineEnding& ending)
{
    int lf = 1, crlf = 0;
    Window w("Line Endings");
    w.background(GLOBAL_CON.LIGHT_GREY).textColour(GLOBAL_CON.BLACK).font("Arial", 0.95);
    w.text("End each line with:").newline(2);
    w.radio("LF (Linux, macOS)", lf).radioLine().radio("CR LF (Windows)", crlf);
    w.newline(2);
    w.button("OK", {}, GLOBAL_CON.GREEN, Default).indent(3).button("Cancel", {}, GLOBAL_CON.RED);
    w.centredRow();
    if (w.showModal() != 1) return false;
    ending = crlf == 1 ? LineEnding::CrLf : LineEnding::Lf;
    return true;
}

}  // namespace

int ED_EXPORTCSV()
{
    if (!entrySettled() || !haveDataToSave()) return KEEP_WINDOW_OPEN;
    const std::string path =
        saveFileDialog("Export for other programs (plain CSV)", "CSV Files", "*.csv", FILE_SPEC.DATA_FOLDER.trimmed());
    pause(0.5);
    if (path.find_first_not_of(' ') == std::string::npos) {
        focusGrid();
        return KEEP_WINDOW_OPEN;
    }
    // Text under a statistics program's ending is read by nobody, this
    // program included; before any overwrite question, so no such file is lost.
    if (isStatFileName(path)) {
        SHOERR(NOT_A_PLAIN_ENDING);
        focusGrid();
        return KEEP_WINDOW_OPEN;
    }
    if (saveTargetExists(path) && SHOMSG(ASK_OVERWRITE, 0, 2) != 1) {
        SHOWRN(NOTHING_SAVED);
        focusGrid();
        return KEEP_WINDOW_OPEN;
    }
    // A target that cannot be written is said before the line endings are asked.
    LineEnding ending = LineEnding::Lf;
    if (checkSaveTarget(path) != 0 || (askLineEnding(ending) && writePlainCsv(path, ending) != 0))
        SHOERR(SAVE_FAILED);
    focusGrid();
    return KEEP_WINDOW_OPEN;
}
