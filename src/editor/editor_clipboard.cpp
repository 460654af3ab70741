#include "editor/editor_clipboard.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "data/dataset_store.h"
#include "data/number_format.h"
#include "data/value_text.h"
#include "editor/editor_commands.h"
#include "editor/editor_entry.h"
#include "editor/editor_grid.h"
#include "editor/editor_select.h"
#include "editor/journal.h"
#include "files/input_load.h"
#include "messages/messages.h"
#include "platform/window.h"
#include "state/global_state.h"

namespace {

constexpr int CLIPBOARD_NOT_USABLE = 142;
constexpr std::size_t RECORD = CELL_BYTES;
const std::string BLANKS(RECORD, ' ');

EditorVar& ed() { return EDITOR_VAR; }
Dataset& data() { return GLOBAL_VAR.DATA; }

bool faultHits(ClipboardFault kind)
{
    int& armed = EDITOR_VAR.CLIPBOARD_FAULT;
    if (armed != static_cast<int>(kind)) return false;
    armed = static_cast<int>(ClipboardFault::None);
    return true;
}

std::FILE* clipboardFile()
{
    if (!ed().CLIPBOARD_FILE) ed().CLIPBOARD_FILE = std::tmpfile();
    return ed().CLIPBOARD_FILE;
}

bool rewindClipboard()
{
    std::FILE* f = clipboardFile();
    if (!f || faultHits(ClipboardFault::Rewind)) return false;
    std::clearerr(f);
    return std::fseek(f, 0, SEEK_SET) == 0;
}

// The command cannot go on: nothing it would change has been touched.
void refuseClipboard()
{
    emptyClipboard();
    CLOSEWAIT();
    SHOMSG(CLIPBOARD_NOT_USABLE, 0, 1);
}

std::string trimmedText(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A number as the desktop clipboard's text: the form saving writes (15
// significant digits), "." when missing.
std::string savedNumberText(double x)
{
    char text[FLOAT_TEXT_ROOM];
    return trimBoth(std::string_view(text, floatText(x, text)));
}

// Writes the block into the clipboard, row by row, and sets CLIP_COLS,
// CLIP_ROWS and CLIP_TYPES: a character cell as its 12 bytes (packText), a numeric one
// as its number's 8 bytes, so that a paste keeps the value and not the
// decimals the grid shows. `desktop` gets the same cells as tab-separated
// lines, numbers in the form saving writes. False when the clipboard could
// not be used; the caller then refuses the command.
bool fillClipboard(const CellBlock& b, std::string& desktop)
{
    const Dataset& d = data();
    std::string types;
    try {
        if (faultHits(ClipboardFault::Types)) throw std::bad_alloc();
        types.reserve(static_cast<std::size_t>(b.columns()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int v = b.firstVar; v <= b.lastVar; ++v) types.push_back(d.VAR_TYPE[v]);
    if (!rewindClipboard()) return false;
    std::FILE* f = clipboardFile();
    std::string row(RECORD * static_cast<std::size_t>(b.columns()), ' ');
    for (int c = b.firstCase; c <= b.lastCase; ++c) {
        for (int v = b.firstVar; v <= b.lastVar; ++v) {
            char* record = &row[RECORD * static_cast<std::size_t>(v - b.firstVar)];
            if (v > b.firstVar) desktop += '\t';
            if (d.VAR_TYPE[v] == 'C') {
                const std::string text = GETVIRTUAL(c, v);
                packText(text, reinterpret_cast<unsigned char*>(record));
                desktop += trimmedText(text);
            } else {
                const double x = REALVM(c, v);
                std::memset(record, 0, RECORD);
                std::memcpy(record, &x, sizeof x);
                desktop += savedNumberText(x);
            }
        }
        desktop += '\n';
        if (faultHits(ClipboardFault::Write) || std::fwrite(row.data(), 1, row.size(), f) != row.size()) return false;
    }
    if (std::fflush(f) != 0 || std::ferror(f)) return false;
    EditorVar& e = ed();
    e.CLIP_TYPES.swap(types);
    e.CLIP_COLS = b.columns();
    e.CLIP_ROWS = b.rows();
    return true;
}

// The whole clipboard, read before a paste changes anything; nullptr when it
// cannot be read.
std::unique_ptr<char[]> readClipboard()
{
    const EditorVar& e = ed();
    const std::size_t bytes = RECORD * static_cast<std::size_t>(e.CLIP_COLS) * static_cast<std::size_t>(e.CLIP_ROWS);
    std::unique_ptr<char[]> records(new (std::nothrow) char[bytes]);
    if (!records || !rewindClipboard()) return nullptr;
    if (faultHits(ClipboardFault::Read) || std::fread(records.get(), 1, bytes, clipboardFile()) != bytes) return nullptr;
    return records;
}

// Stores 12 blanks into every cell of the block (a missing number, a blank
// text), each change journalled, and repaints the block.
void blankBlock(JournalOperation& op, const CellBlock& b)
{
    for (int c = b.firstCase; c <= b.lastCase; ++c)
        for (int v = b.firstVar; v <= b.lastVar; ++v) op.record(c, v, [&] { PUTVIRTUAL(BLANKS, c, v); });
    repaintBlock();
}

// Copy's steps up to the filled clipboard; false when the command stops.
bool copyBlock()
{
    EditorVar& e = ed();
    const Dataset& d = data();
    GLOBAL_VAR.ERROR_NUMBER = 0;
    ENTERQUERY();
    if (GLOBAL_VAR.ERROR_NUMBER != 0) return false;
    if (e.EDIT_ON_NAMES != 0) {
        GLOBAL_VAR.ERROR_NUMBER = 115;
        SHOERR(115);
        return false;
    }
    if (e.FOCUS_CASE > d.N_CASES || e.FOCUS_VAR > d.N_VARS) return false;
    SHOMSG(PROGRESS_NOTICE, 0, 0);
    std::string desktop;
    if (!fillClipboard(commandBlock(), desktop)) {
        refuseClipboard();
        return false;
    }
    setDesktopClipboardText(desktop);
    return true;
}

void enablePaste()
{
    ed().PASTE_ENABLED = 1;
    refresh(ed().PASTE_ENABLED);
}

// Error 115, 122, 121, 119 or 117 when the clipboard cannot be pasted at the
// focus; 0 when it can.
int pasteRefusal()
{
    const EditorVar& e = ed();
    const Dataset& d = data();
    if (e.EDIT_ON_NAMES != 0) return 115;
    if (e.CLIP_COLS <= 0) return 122;
    if (e.FOCUS_VAR + e.CLIP_COLS - 1 > d.MAX_VARS) return 121;
    if (e.FOCUS_CASE + e.CLIP_ROWS - 1 > d.MAX_CASES) return 119;
    for (int i = 1; i <= e.CLIP_COLS && e.FOCUS_VAR + i - 1 <= d.N_VARS; ++i)
        if (e.CLIP_TYPES[static_cast<std::size_t>(i - 1)] != d.VAR_TYPE[e.FOCUS_VAR + i - 1]) return 117;
    return 0;
}

// The cases and variables that the paste reaches beyond the data, their
// cells blank and every change journalled. True when the last new variable
// is the last one the block can hold.
bool growForPaste(JournalOperation& op)
{
    EditorVar& e = ed();
    Dataset& d = data();
    const int lastCase = e.FOCUS_CASE + e.CLIP_ROWS - 1;
    if (lastCase > d.N_CASES) {
        const int oldCases = d.N_CASES;
        d.N_CASES = lastCase;
        for (int c = oldCases + 1; c <= lastCase; ++c)
            for (int v = 1; v <= d.N_VARS; ++v) op.record(c, v, [&] { PUTVIRTUAL(BLANKS, c, v); });
    }
    const int lastVar = e.FOCUS_VAR + e.CLIP_COLS - 1;
    bool atCapacity = false;
    if (lastVar > d.N_VARS) {
        const int oldVars = d.N_VARS;
        d.N_VARS = lastVar;
        for (int v = oldVars + 1; v <= lastVar; ++v) {
            // A gap between the old last variable and the block is numeric.
            const char type = v < e.FOCUS_VAR ? 'N' : e.CLIP_TYPES[static_cast<std::size_t>(v - e.FOCUS_VAR)];
            op.record(0, v, [&] {
                d.VAR_NAME[v] = genericName(v).c_str();
                d.VAR_TYPE[v] = type;
            });
            for (int c = 1; c <= d.N_CASES; ++c) op.record(c, v, [&] { PUTVIRTUAL(BLANKS, c, v); });
            if (v == d.MAX_VARS) atCapacity = true;
        }
    }
    setScrollRanges();
    refresh(e.VSCROLL_RANGE);
    refresh(e.HSCROLL_RANGE);
    return atCapacity;
}

}  // namespace

void injectClipboardFault(ClipboardFault fault) { EDITOR_VAR.CLIPBOARD_FAULT = static_cast<int>(fault); }

int ED_COPY()
{
    if (!copyBlock()) return KEEP_WINDOW_OPEN;
    enablePaste();
    CLOSEWAIT();
    return KEEP_WINDOW_OPEN;
}

int ED_CUT()
{
    if (!copyBlock()) return KEEP_WINDOW_OPEN;
    EditorVar& e = ed();
    // The clipboard is written before the journal's operation begins, so that
    // a clipboard that cannot be used leaves the journal untouched. The
    // notice that the copy put up stays until the operation is closed.
    JournalOperation op(JournalOperation::WithNotice);
    op.begin();
    blankBlock(op, commandBlock());
    e.DATA_CHANGED = 1;
    enablePaste();
    UPDATEINFOBAR();
    op.commit();
    return KEEP_WINDOW_OPEN;
}

int ED_PASTE()
{
    EditorVar& e = ed();
    GLOBAL_VAR.ERROR_NUMBER = 0;
    ENTERQUERY();
    if (GLOBAL_VAR.ERROR_NUMBER != 0) return KEEP_WINDOW_OPEN;
    if (const int refusal = pasteRefusal()) {
        GLOBAL_VAR.ERROR_NUMBER = refusal;
        SHOERR(refusal);
        return KEEP_WINDOW_OPEN;
    }
    JournalOperation op(JournalOperation::WithNotice);
    const std::unique_ptr<char[]> records = readClipboard();
    if (!records) {
        refuseClipboard();
        return KEEP_WINDOW_OPEN;
    }
    op.begin();
    const bool atCapacity = growForPaste(op);
    const char* record = records.get();
    for (int r = 1; r <= e.CLIP_ROWS; ++r)
        for (int col = 1; col <= e.CLIP_COLS; ++col, record += RECORD) {
            const int c = e.FOCUS_CASE + r - 1, v = e.FOCUS_VAR + col - 1;
            if (e.CLIP_TYPES[static_cast<std::size_t>(col - 1)] != 'C') {
                double x = 0.0;
                std::memcpy(&x, record, sizeof x);
                op.record(c, v, [&] { PUTNUMBERS(&x, 1, c, v); });
                continue;
            }
            // The store's no-text form (code 0, then blanks) is an empty cell.
            std::string text(unpackText(reinterpret_cast<const unsigned char*>(record)));
            if (text[0] == '\0') text = BLANKS;
            op.record(c, v, [&] { PUTVIRTUAL(text, c, v); });
        }
    repaintAllCells();
    e.FOCUS_ON_NAMES = 0;
    e.FOCUS_ROW = e.FOCUS_CASE - e.VSCROLL_POS;
    e.FOCUS_COL = e.FOCUS_VAR - e.HSCROLL_POS;
    SETFOCUSBOX();
    e.DATA_CHANGED = 1;
    op.commit();
    if (atCapacity) SHOWRN(101);
    return KEEP_WINDOW_OPEN;
}

int ED_DELETESELECTION()
{
    EditorVar& e = ed();
    const Dataset& d = data();
    auto inData = [&](int c, int v) { return c >= 1 && c <= d.N_CASES && v >= 1 && v <= d.N_VARS; };
    if (e.EDIT_ON_NAMES != 0 || !inData(e.FOCUS_CASE, e.FOCUS_VAR) || !inData(e.SEL_END_CASE, e.SEL_END_VAR))
        return KEEP_WINDOW_OPEN;
    JournalOperation op(JournalOperation::WithNotice);
    op.begin();
    blankBlock(op, commandBlock());
    e.DATA_CHANGED = 1;
    UPDATEINFOBAR();
    op.commit();
    return KEEP_WINDOW_OPEN;
}
