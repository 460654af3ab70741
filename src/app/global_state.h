#pragma once
// The program's state: five records, one instance each, read and written
// directly by the routines. Each part of the program owns the fields of its
// section; a field is added to the section of the part that owns it.
//
// This header has no Qt in it: the dataset store and the statistics use it.

#include <cstdint>
#include <string>

#include "data/fixed_text.h"

constexpr int MAX_VARS_LIMIT = 1000;
constexpr int MAX_CASES_LIMIT = 10000;
constexpr int CELL_BYTES = 12;

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb& x, const Rgb& y) { return x.r == y.r && x.g == y.g && x.b == y.b; }
};

// Handle of a window or control of the windowing layer; 0 means none.
using WindowHandle = std::intptr_t;

// The one table of data (the dataset store).
struct Dataset {
    int MAX_VARS = 0;
    int MAX_CASES = 0;
    int N_VARS = 0;
    int N_CASES = 0;
    unsigned char* CELL_STORE = nullptr;  // MAX_CASES x MAX_VARS cells of 12 bytes
    // Indexed 1..1000; entry 0 is unused so the numbers read as the documentation's.
    char VAR_TYPE[MAX_VARS_LIMIT + 1];
    Name12 VAR_NAME[MAX_VARS_LIMIT + 1];
    int VAR_DECIMALS[MAX_VARS_LIMIT + 1];
    unsigned char UNSET_CELL[CELL_BYTES] = {};

    Dataset() {
        for (int v = 0; v <= MAX_VARS_LIMIT; ++v) {
            VAR_TYPE[v] = 'N';
            VAR_DECIMALS[v] = 3;
        }
    }
};

struct GlobalCon {
    // Colour palette, set at start-up.
    Rgb BLACK{0, 0, 0};
    Rgb DARK_GREY{136, 136, 136};
    Rgb SILVER{192, 192, 192};
    Rgb LIGHT_GREY{224, 224, 224};
    Rgb WHITE{255, 255, 255};
    Rgb RED{255, 0, 0};
    Rgb GREEN{0, 255, 0};
    Rgb BLUE{0, 0, 255};
    Rgb CYAN{0, 255, 255};
    Rgb YELLOW{255, 255, 0};  // the "No" button of three-button questions

    // Column headings of the data editor, indexed 1..1000.
    Name12 COLUMN_LETTERS[MAX_VARS_LIMIT + 1];
};

struct GlobalVar {
    // --- messages and value checks
    int ERROR_NUMBER = 0;
    int WARNING_NUMBER = 0;
    int WAIT_NOTICE = 0;             // non-zero while the progress notice is open
    WindowHandle FOCUS_CONTROL = 0;  // control that RESETFOCUS gives the focus to

    // --- screen and work area
    int SCREEN_WIDTH = 0;
    int SCREEN_HEIGHT = 0;
    int WORK_LEFT = 0, WORK_TOP = 0, WORK_RIGHT = 0, WORK_BOTTOM = 0;
    int WORK_WIDTH = 0, WORK_HEIGHT = 0;

    // --- main window
    double FONT_SCALE = 1.0;
    int MAIN_OPEN = 0;
    WindowHandle MAIN_HANDLE = 0;
    int FILE_MENU_ENABLED = 0;
    int DATA_OPTIONS_ENABLED = 0;
    int TOOLBAR_STATE = 3;
    WindowHandle MAIN_RECENT_MENU = 0;
    int SPLASH_OPEN = 0;
    WindowHandle FOCUS_WINDOW = 0;

    // --- the dataset store
    Dataset DATA;
};

struct FileSpec {
    Text129 DATA_FOLDER{"C:\\Program Files\\Torvik\\Torvik_Data"};
    Text129 OUTPUT_FOLDER{"C:\\Program Files\\Torvik\\Torvik_Output"};
    Text129 RECENT_FILES[11];  // indexed 1..10, most recent first
    Text129 OPEN_NAME;
    Text129 DATA_FILE_NAME;
};

struct TorvikVar {
};

struct EditorVar {
    int FOCUS_VAR = 0;  // the editor's focus variable (0: none)
    int EDITOR_OPEN = 0;
    int EDITOR_X = 0, EDITOR_Y = 0, EDITOR_WIDTH = 0, EDITOR_HEIGHT = 0;
};

extern GlobalCon GLOBAL_CON;
extern GlobalVar GLOBAL_VAR;
extern FileSpec FILE_SPEC;
extern TorvikVar TORVIK_VAR;
extern EditorVar EDITOR_VAR;

// Puts every record back to its initial values (releasing the cell block if
// one is held). Tests call it between cases.
void resetGlobalState();
