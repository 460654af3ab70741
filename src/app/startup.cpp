/*
 * Starts the program in a fixed order, because later steps use what earlier ones leave in the
 * global records. FINDPROGRAMFILES settles the paths in FILE_SPEC before CHECKFILES tests them and
 * READHISTORY reads one of them, and the scratch files and the cell block exist before MAINWIN
 * opens the data editor. A failing step goes to fail, which does not return, so the code after it
 * can take the step's result for granted. TORVIK then stays in runUntilClosed.
 */
#include "app/startup.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "data/column_letters.h"
#include "state/global_state.h"
#include "app/history_file.h"
#include "app/program_files.h"
#include "editor/editor_commands.h"
#include "app/main_window.h"
#include "platform/window.h"
#include "data/dataset_store.h"
#include "messages/messages.h"
#include "editor/recovery.h"
#include "files/recovery_file.h"

void SETPALETTE()
{
    GlobalCon& c = GLOBAL_CON;
    c.BLACK = Colour::Black;
    c.DARK_GREY = Colour::DarkGrey;
    c.SILVER = Colour::Silver;
    c.LIGHT_GREY = Colour::LightGrey;
    c.WHITE = Colour::White;
    c.RED = Colour::Red;
    c.GREEN = Colour::Green;
    c.BLUE = Colour::Blue;
    c.CYAN = Colour::Cyan;
    c.YELLOW = Colour::Yellow;
}

void MEASURESCREEN()
{
    GlobalVar& g = GLOBAL_VAR;
    std::tie(g.SCREEN_WIDTH, g.SCREEN_HEIGHT) = screenSize();
    Rect area;
    if (!workArea(area)) area = Rect{0, 0, g.SCREEN_WIDTH, g.SCREEN_HEIGHT};
    g.WORK_LEFT = area.left;
    g.WORK_TOP = area.top;
    g.WORK_RIGHT = area.right;
    g.WORK_BOTTOM = area.bottom;
    g.WORK_WIDTH = g.WORK_RIGHT - g.WORK_LEFT;
    g.WORK_HEIGHT = g.WORK_BOTTOM - g.WORK_TOP;
}

namespace {
bool fileExists(const char* name)
{
    // The error_code overload reports a failed check in ec instead of throwing, so start-up ends
    // with an error number and not with an exception.
    std::error_code ec;
    const bool found = std::filesystem::is_regular_file(name, ec);
    return found && !ec;
}

[[noreturn]] void fail(int number)
{
    GLOBAL_VAR.ERROR_NUMBER = number;
    SHOERR(number);
    exitProgramNow(1);  // every error of start-up is fatal: SHOERR has ended the process already
}
}  // namespace

int CHECKFILES()
{
    if (!fileExists(FILE_SPEC.HELP_PATH.c_str())) return 215;
    if (!fileExists(FILE_SPEC.HISTORY_PATH.c_str())) return 209;
    return 0;
}

int TORVIK(const std::string& openFile)
{
    SETPALETTE();
    MEASURESCREEN();
    if (FINDPROGRAMFILES(programFolder()) != 0) fail(1);
    if (int missing = CHECKFILES()) fail(missing);
    if (READHISTORY(FILE_SPEC.HISTORY_PATH) != 0) fail(1);

    // A tmpfile is removed when it is closed or the program ends normally, so no clean-up by name
    // is needed.
    EDITOR_VAR.JOURNAL_FILE = std::tmpfile();
    EDITOR_VAR.CLIPBOARD_FILE = std::tmpfile();
    if (!EDITOR_VAR.JOURNAL_FILE || !EDITOR_VAR.CLIPBOARD_FILE) fail(1);

    unsigned char* block = nullptr;
    ALLOCMEM(block);
    if (!block) fail(11);
    // An unset cell is whatever a fresh block holds; the store compares with it.
    std::memcpy(GLOBAL_VAR.DATA.UNSET_CELL, GLOBAL_VAR.DATA.CELL_STORE, CELL_BYTES);

    SETCOLUMNLETTERS();
    MAINWIN();
    startRecovery(recoveryFolderFor(FILE_SPEC.HISTORY_PATH));
    OFFERRECOVERY();
    // Queued for the event loop entered below; the lambda holds its own copy of the path.
    if (!openFile.empty()) runSoon([openFile] { ED_OPENPATH(openFile); });
    runUntilClosed(GLOBAL_VAR.MAIN_HANDLE);
    return 0;
}
