#pragma once
// The program's state: five records, one instance each, read and written
// directly by the routines. Each part of the program owns the fields of its
// section; a field is added to the section of the part that owns it.
//
// This header has no Qt in it: the dataset store and the statistics use it.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "state/basic_types.h"
#include "state/fixed_text.h"

constexpr int MAX_VARS_LIMIT = 1000;
constexpr int MAX_CASES_LIMIT = 10000;
constexpr int CELL_BYTES = 12;
// The compiled help file and the history file, by the names they have in
// the run folder; FILE_SPEC says where they are (app/program_files.h).
constexpr const char* HELP_FILE = "Torvik.chm";
constexpr const char* HISTORY_FILE = "Torvik.hst";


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

class TextBox;

// The state of one report or graph window.
struct ReportWindow {
    int keepOpen = 0;                 // negative while open; 0 + refresh closes it
    WindowHandle windowHandle = 0;
    TextBox* textBox = nullptr;       // the report's text (none for the graphs)
    int savedX = 0, savedY = 0;       // position right after creation
    int hasReport = 0;                // 1 once a report is in the window
};

struct GlobalCon {
    // Colour palette, set at start-up.
    Rgb BLACK = Colour::Black;
    Rgb DARK_GREY = Colour::DarkGrey;
    Rgb SILVER = Colour::Silver;
    Rgb LIGHT_GREY = Colour::LightGrey;
    Rgb WHITE = Colour::White;
    Rgb RED = Colour::Red;
    Rgb GREEN = Colour::Green;
    Rgb BLUE = Colour::Blue;
    Rgb CYAN = Colour::Cyan;
    Rgb YELLOW = Colour::Yellow;  // the "No" button of three-button questions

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

    // --- report and graph windows
    ReportWindow FREQ_WINDOW, PROB_WINDOW, STAT_WINDOW, THRESH_WINDOW;
    ReportWindow ROC_WINDOW, CI_WINDOW;
    ReportWindow COMPARE_WINDOW;  // "Comparison of ROC Areas"
    ReportWindow PARTIAL_WINDOW;  // "Partial Area and Bootstrap Limits"
    ReportWindow SCREEN_WINDOW;   // "Screening of Surrogates"
    ReportWindow ACCURACY_WINDOW;  // "Accuracy at Cut-offs"
    int VIEWER_OPEN = 0;  // open flag of the viewer of saved output (negative while open)

    // --- saving and printing output: the choices of the two dialogs (1 = save or print)
    int SAVE_FREQ = 0, SAVE_PROB = 0, SAVE_STAT = 0, SAVE_THRESH = 0, SAVE_ROC = 0, SAVE_CI = 0;
    int SAVE_COMPARE = 0, PRINT_COMPARE = 0;
    int SAVE_PARTIAL = 0, PRINT_PARTIAL = 0;
    int SAVE_SCREEN = 0, PRINT_SCREEN = 0;
    int SAVE_ACCURACY = 0, PRINT_ACCURACY = 0;
    int PRINT_FREQ = 0, PRINT_PROB = 0, PRINT_STAT = 0, PRINT_THRESH = 0, PRINT_ROC = 0, PRINT_CIPLOT = 0;

    // --- the dataset store
    Dataset DATA;
};

struct FileSpec {
    Text129 DATA_FOLDER{"C:\\Program Files\\Torvik\\Torvik_Data"};
    Text129 OUTPUT_FOLDER{"C:\\Program Files\\Torvik\\Torvik_Output"};
    Text129 RECENT_FILES[11];  // indexed 1..10, most recent first
    Text129 OPEN_NAME;
    Text129 DATA_FILE_NAME;
    Text129 SAVE_NAME;         // the file the data were last saved to (blank: none)
    Text129 OUTPUT_FILE_NAME;  // the output file being saved or reopened
    // Where the help file and the history file are: their bare names in the
    // current folder (a run folder), or the places of an installed program.
    std::string HELP_PATH{HELP_FILE};
    std::string HISTORY_PATH{HISTORY_FILE};
    // An installed program's folder of this session's temporary files, its
    // current folder; empty for a run folder.
    std::string SESSION_FOLDER;

    // --- the data-file reader (files/input_scan.h, files/input_load.h)
    int DATA_FILE = 0;        // handle of the open input file; 0 when none is open
    int FILE_IO_STATUS = 0;   // non-zero after a failed read or positioning
    char DELIMITER = '\0';    // ',', ' ', '\t', ';', or code 0 for none (one variable)
    int DECIMAL_COMMA = 0;    // 1: numbers are written with a decimal comma (2,5)
    int TEXT_ENCODING = 0;    // how the file's bytes encode its text (TextEncoding, files/data_file.h)
    // Other programs' missing numbers that the last load met (warning 8):
    // their spellings, joined by ", ", and the number of fields.
    std::string OTHER_MISSING;
    int OTHER_MISSING_FIELDS = 0;
    // Why the last statistics program's file could not be read (errors 170
    // and 171, files/stat_file_reader.h): its name and ReadStat's reason.
    std::string FOREIGN_FAULT;
    // The value labels of the numeric variables of the file last opened (a
    // statistics program's file; a text file has none), by the variable's
    // name as loaded: a variable renamed since has none, a shifted one keeps them.
    std::map<std::string, std::map<double, std::string>> VALUE_LABELS;
    // Those of its character variables, by the value as loaded (cut to 12).
    std::map<std::string, std::map<std::string, std::string>> TEXT_VALUE_LABELS;
    int NAMES_IN_FILE = 0;    // 1 when the first non-empty row holds names
    int FILE_VARS = 0;        // fields in each row, found by the scan
    int FILE_CASES = 0;       // data rows, found by the scan
    int LINE_NO = 0;          // line being read, from 1, empty lines included
    int LINE_POS = 0;         // position in that line, from 1; the line end counts
    // The scan's variable types, indexed 1..1000; they become VAR_TYPE only
    // when the file is loaded, so a failed scan leaves the dataset alone.
    char FILE_VAR_TYPE[MAX_VARS_LIMIT + 1] = {};
};

// Everything that shapes the next analysis run apart from the data.
struct AnalysisSettings {
    int GOLD_VAR = 0;
    Name12 GOLD_NAME;
    int SURROGATE_VAR = 0;
    Name12 SURROGATE_NAME;
    // --- data options
    int GROUP_VAR = 0;
    Name12 GROUP_NAME;
    int SELECT_VAR1 = 0, SELECT_VAR2 = 0;
    Name12 SELECT_NAME1, SELECT_NAME2;
    int SELECT_FUNC1 = 1, SELECT_FUNC2 = 1;  // 1 "=", 2 ">", 3 "<", 4 ">=", 5 "<=", 6 "<>"
    FixedText<50> SELECT_INPUT1, SELECT_INPUT2;
    double SELECT_VALUE1 = -1.0e36, SELECT_VALUE2 = -1.0e36;  // MISSING_VALUE
    Name12 SELECT_TEXT1, SELECT_TEXT2;
    int SELECT_JOIN = 1;  // 1 AND, 2 OR
    int FREQ_VAR = 0;
    Name12 FREQ_NAME;
    // --- model, fitting limits, graphics, confidence, decision parameters
    int MODEL_NONPARAMETRIC = 1, MODEL_BINORMAL = 0;
    int MAX_ITERATIONS = 50;
    double TOLERANCE = 0.001;
    int MAX_CATEGORIES = 200;
    int GRAPH_INDIVIDUAL = 1, GRAPH_MULTIPLE = 0;
    int GRAPH_POINTS_AND_CURVE = 1, GRAPH_CURVE_ONLY = 0;
    int CONF_90 = 0, CONF_95 = 1, CONF_99 = 0;
    double PRIOR_PROBABILITY = 0.0;
    double COST_FALSE_POSITIVE = 1.0;
    double COST_FALSE_NEGATIVE = 1.0;
    double BENEFIT_TRUE_POSITIVE = 1.0;
    double BENEFIT_TRUE_NEGATIVE = 1.0;
    // --- the comparison of ROC areas (analysis/compare_dialog.h)
    int COMPARE_PAIRED = 1, COMPARE_UNPAIRED = 0;  // the same cases, or the groups as independent samples
    int COMPARE_COUNT = 0;                         // surrogates chosen for the paired form
    int COMPARE_VAR[9] = {};                       // their variable numbers, 1..COMPARE_COUNT
    // --- partial area and bootstrap limits (Settings sheet "Partial Area", reports/partial_area_report.h)
    int PARTIAL_AREA = 0;    // 1: the partial area over the range, with bootstrap limits
    int BOOTSTRAP_AREA = 0;  // 1: bootstrap limits of the whole area (PARTIAL_AREA gives them too)
    int PARTIAL_SPECIFICITY = 1, PARTIAL_SENSITIVITY = 0;  // the focus of the range
    double PARTIAL_FROM = 0.9, PARTIAL_TO = 1.0;          // 0 <= from < to <= 1
    int PARTIAL_REPLICATES = 2000;                         // B, 200 to 100000 (stats/bootstrap.h)
    double PARTIAL_SEED = 1989;  // a whole number 0..4294967295: a double, so that a field holds every one
    // --- the screening of surrogates (analysis/screen_dialog.h)
    int SCREEN_HIGH = 1, SCREEN_LOW = 0, SCREEN_EITHER = 0;  // which values are positive; either: each its own
    int SCREEN_BY_AREA = 1, SCREEN_BY_NAME = 0;             // the report's order
    int SCREEN_COUNT = 0;                                   // surrogates chosen; 0: every numeric variable
    int SCREEN_VAR[MAX_VARS_LIMIT + 1] = {};                // their variable numbers, 1..SCREEN_COUNT
    // --- accuracy at cut-offs (reports/accuracy_report.h): off, as every run was before it
    int ACCURACY_AT_CUTOFFS = 0;            // 1: the run adds the "Accuracy at Cut-offs" report
    int ACCURACY_REPLICATES = 1000;         // the bootstrap's replicates, 200..100000 (ACCURACY_DEFAULT_REPLICATES)
    int ACCURACY_SEED = 20250917;           // its seed, 0 or more (ACCURACY_DEFAULT_SEED)
};

// What a run leaves for the reports and graphs to read.
struct RunResults {
    double POSITIVE_VALUE = -1.0e36, NEGATIVE_VALUE = -1.0e36;  // MISSING_VALUE before found
    Name12 POSITIVE_TEXT, NEGATIVE_TEXT;
    int LOW_VALUES_POSITIVE = 0;
    double GROUP_VALUE = -1.0e36;
    Name12 GROUP_TEXT;
    int GROUP_COUNT = 0;
    int EXCLUDED_CASES = 0;
    int FIRST_VALUE_CHOSEN = 1, SECOND_VALUE_CHOSEN = 0;
    // The value last chosen positive (OK of the Gold Standard values dialog):
    // the value, not its button, is what a later run preselects.
    double CHOSEN_POSITIVE_VALUE = -1.0e36;  // MISSING_VALUE: none chosen
    Name12 CHOSEN_POSITIVE_TEXT;
    int HIGH_VALUES_CHOSEN = 1, LOW_VALUES_CHOSEN = 0;
};

struct TorvikVar {
    AnalysisSettings SETTINGS;
    RunResults RUN;
    int LIST_SELECTION = 0;  // selected entry of the variable lists of the analysis dialogs
    int BINORMAL_FIELDS_ENABLED = 0;  // 1 while the Settings sheet's binormal fields may be edited
    int BOOTSTRAP_FIELDS_ENABLED = 0; // 1 while its replicates and seed may be edited (a bootstrap is asked for)

    // --- per-group values of the graphs
    int PLOT_SCROLL_MAX = 0;
    int PLOT_SCROLL_POS = 0;
    double CI_AREA[9] = {};  // groups 1..8
    double CI_SE[9] = {};
};

// The zones of the editor's grid under the pointer, which also say what a
// press there selects and so which handler a drag goes on with
// (EDITOR_VAR.CURSOR_SHAPE, DRAG_SHAPE; 0 is no drag).
namespace GridZone {
constexpr int Cells = 1, ColumnLetters = 2, RowNumbers = 3, Corner = 4;
}  // namespace GridZone
// The mouse flags of the last grid event (EDITOR_VAR.MOUSE_FLAGS).
namespace MouseFlags {
constexpr int Left = 1, LeftShift = 5, LeftControl = 9;
}  // namespace MouseFlags

struct EditorVar {
    // --- the window (editor_window.h)
    int EDITOR_OPEN = 0;              // 1 while the editor window exists
    WindowHandle EDITOR_HANDLE = 0;
    WindowHandle GRID_HANDLE = 0;
    WindowHandle EDIT_BOX_HANDLE = 0;
    WindowHandle RECENT_MENU = 0;     // the editor's "Recent Data..." submenu
    int EDITOR_CONTROL = 0;           // open flags of the editor and its grid window
    int GRID_CONTROL = 0;
    int EDITOR_X = 0, EDITOR_Y = 0, EDITOR_WIDTH = 0, EDITOR_HEIGHT = 0;
    FixedText<80> STATUS_TEXT;
    int CURSOR_SHAPE = 1;             // the zone under the pointer (GridZone): 1 cells, 2 column letters, 3 row numbers, 4 the corner
    // Menu and toolbar enabling; an item bound to one of them is greyed while it is 0.
    int COPY_ENABLED = 0;
    int INSERT_ENABLED = 0;
    int PASTE_ENABLED = 0;
    int UNDO_ENABLED = 0;
    int REDO_ENABLED = 0;
    int DATA_CHANGED = 0;             // 1 while the data hold changes not saved to a file

    // --- cell entry (editor_entry.h). EDIT_TEXT ends at its first code-0
    // character: an empty box has code 0 first.
    FixedText<100> EDIT_TEXT;
    int EDIT_INFO[25] = {};           // 1 caret, 5 length, 10 virtual-key code of the last key
    int MOUSE_X = 0, MOUSE_Y = 0;
    int MOUSE_FLAGS = 0;              // 1 left button, 5 left button and Shift; else no press
    int DRAG_SHAPE = 0;               // the handler (1 cells, 2 columns, 3 rows) whose press started a drag; 0 none

    // --- grid geometry, scrolling and focus (editor_grid.h)
    int CELL_WIDTH = 0, ROW_HEIGHT = 0, TEXT_DEPTH = 0, LABEL_WIDTH = 0;
    int DRAWN_COLUMNS = 0, DRAWN_ROWS = 0;
    int PAGE_COLUMNS = 1, PAGE_ROWS = 1;
    int HSCROLL_POS = 0, VSCROLL_POS = 0;
    int HSCROLL_RANGE = 0, VSCROLL_RANGE = 0;
    int FOCUS_COL = 0, FOCUS_ROW = 0, FOCUS_ON_NAMES = 0;  // the requested focus, screen positions
    int EDIT_COL = 0, EDIT_ROW = 0, EDIT_ON_NAMES = 0;     // the settled focus, screen positions
    int FOCUS_VAR = 0;                // the settled focus, dataset positions (0: none)
    int FOCUS_CASE = 0;
    int FOCUS_X = -100, FOCUS_Y = -100;  // the focus cell's corner; -500 off the drawn area
    int KEEP_SELECTION = 0;

    // --- the selection (editor_select.h)
    int SELECTION_ON = 0;
    int SEL_END_VAR = 0, SEL_END_CASE = 0;
    int SEL_END_COL = 0, SEL_END_ROW = 0;
    int SEL_LEFT_X = 0, SEL_TOP_Y = 0, SEL_RIGHT_X = 0, SEL_BOTTOM_Y = 0;  // the outline, grid pixels
    // --- the editor's clipboard: CLIP_COLS 0 means empty; CLIP_TYPES holds
    // the VAR_TYPE of each copied column, left to right.
    int CLIP_COLS = 0, CLIP_ROWS = 0;
    std::string CLIP_TYPES;

    // --- decimals and type (editor_format.h)
    int DECIMALS_CHOICE = 1;          // the Decimal Places list: entry k is k - 1 decimals
    int DECIMALS_TO_ALL = 0;
    int NUMERIC_CHOSEN = 1, CHARACTER_CHOSEN = 0;  // the Type of Variable radios

    // --- find and replace (editor_find.h); kept between openings of the window
    std::string FIND_TEXT, REPLACE_TEXT;               // what the two fields hold, at most 25 characters
    std::vector<std::string> FIND_LIST, REPLACE_LIST;  // their histories, most recent first, at most 10
    int SCOPE_COLUMN = 1, SCOPE_ROW = 0, SCOPE_ALL = 0;
    int DIRECTION_FORWARD = 1, DIRECTION_BACKWARD = 0;
    int WRAP_SEARCH = 1;
    int MATCH_CASE = 0;
    int FOUND = 0;                    // 1 when the last search ended on a match (the focus)
    int FOUND_CASE = 0, FOUND_VAR = 0, FOUND_ON_NAMES = 0;  // where FOUND was last set to 1
    int REPLACE_ALL_MODE = 0;         // 1 while Replace all runs
    int REPLACE_COUNT = 0;            // replacements of the current Replace all
    int FIND_WINDOW_OPEN = 0;         // negative while the window is open; 0 + refresh closes it
    WindowHandle FIND_WINDOW_HANDLE = 0;

    // --- the undo journal (journal.h)
    int OP_COUNT = 0;                 // the last operation in effect; 0: nothing to undo
    int CHANGE_COUNT = 0;             // 0 after a header, the last change while running, -1 after a trailer
    int REDO_COUNT = 0;               // operations taken back that Redo can apply again
    double PRIOR_NUMBER = -1.0e36;    // MISSING_VALUE
    unsigned char PRIOR_TEXT[CELL_BYTES] = {};  // packed (packText)
    char PRIOR_TYPE = 'N';
    std::size_t JOURNAL_PENDING = 0;  // records in the journal's buffer not yet handed to the file
    int JOURNAL_GIVEN_UP = 0;         // 1 when the operation being recorded lost its history
    // Test hooks: a fault armed for the next journal write or read (after
    // JOURNAL_FAULT_AFTER bytes) or clipboard step; 0 none (journal.h,
    // editor_clipboard.h).
    int JOURNAL_FAULT = 0;
    std::int64_t JOURNAL_FAULT_AFTER = 0;
    int CLIPBOARD_FAULT = 0;

    // The two scratch files opened at start-up: the undo journal and the
    // editor's clipboard. The system deletes them when the program ends.
    std::FILE* JOURNAL_FILE = nullptr;
    std::FILE* CLIPBOARD_FILE = nullptr;
};

extern GlobalCon GLOBAL_CON;
extern GlobalVar GLOBAL_VAR;
extern FileSpec FILE_SPEC;
extern TorvikVar TORVIK_VAR;
extern EditorVar EDITOR_VAR;

// Puts every record back to its initial values (releasing the cell block if
// one is held), and runs every reset registered below. Tests call it between
// cases.
void resetGlobalState();

// A unit whose own file-level state carries from one call to the next (a
// scan's row marks, the graphs' drawn groups) registers how to put it back,
// so that resetGlobalState() leaves nothing of an earlier case behind.
// Returns true, for a static initialiser: `const bool reset = registerStateReset(...)`.
bool registerStateReset(void (*reset)());
