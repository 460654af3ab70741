#include "data/dataset_store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <deque>
#include <mutex>
#include <unordered_map>

#include <sys/mman.h>

#include "state/global_state.h"
#include "state/error_hook.h"

unsigned char* cellAddress(int c, int v)
{
    const Dataset& d = GLOBAL_VAR.DATA;
    const std::size_t index = static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(d.MAX_VARS)
                            + static_cast<std::size_t>(v - 1);
    return d.CELL_STORE + index * CELL_BYTES;
}

std::size_t caseBytes() { return static_cast<std::size_t>(GLOBAL_VAR.DATA.MAX_VARS) * CELL_BYTES; }

namespace {

// A large block's pages come one fault at a time as a load first writes
// them; asked for huge pages, the kernel gives 2 MiB at a fault. A hint
// only: where it is refused the block is the same.
void adviseHugePages(void* block, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = (start + bytes) & ~(huge - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

void* zeroFilled(std::size_t bytes)
{
    void* block = std::calloc(bytes, 1);
    if (block) adviseHugePages(block, bytes);
    return block;
}

CellAllocator g_allocator = zeroFilled;

Dataset& data() { return GLOBAL_VAR.DATA; }

bool isNumericVar(int v) { return data().VAR_TYPE[v] == 'N'; }

// Within the capacity of the block that is held.
bool inBlock(int c, int v)
{
    const Dataset& d = data();
    return d.CELL_STORE && c >= 1 && c <= d.MAX_CASES && v >= 1 && v <= d.MAX_VARS;
}

// Within the data in use. The capacity is tested too, so that counts raised
// beyond it can never reach past the block.
bool inData(int c, int v)
{
    const Dataset& d = data();
    return inBlock(c, v) && c <= d.N_CASES && v <= d.N_VARS;
}

unsigned char* cell(int c, int v) { return cellAddress(c, v); }

// The table of long texts. The texts never move once kept (a deque grows at
// its end without moving them), so the keys can be views of them.
struct LongTexts {
    std::mutex lock;
    std::deque<std::string> texts;
    std::unordered_map<std::string_view, std::uint32_t> numbers;
};

LongTexts& longTexts()
{
    static LongTexts* table = new LongTexts;  // never destroyed: views of it may outlive static destruction
    return *table;
}

const bool longTextsReset = registerStateReset([] {
    LongTexts& t = longTexts();
    std::lock_guard<std::mutex> hold(t.lock);
    t.numbers.clear();
    t.texts.clear();
});

std::uint32_t longTextNumber(std::string_view text)
{
    LongTexts& t = longTexts();
    std::lock_guard<std::mutex> hold(t.lock);
    const auto found = t.numbers.find(text);
    if (found != t.numbers.end()) return found->second;
    const auto number = static_cast<std::uint32_t>(t.texts.size());
    t.texts.emplace_back(text);
    t.numbers.emplace(std::string_view(t.texts.back()), number);
    return number;
}


// Trailing blanks are padding; what is left is cut at 12 characters. A
// text that fits 12 bytes is the cell, as every text was before texts
// beyond ASCII could be longer.
void packInto(std::string_view text, unsigned char* cell)
{
    const std::size_t end = text.find_last_not_of(' ');
    text = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
    if (text.size() > static_cast<std::size_t>(CELL_BYTES)) text = text.substr(0, characterPrefix(text, Name12::LENGTH));
    if (!needsLongTextMark(text)) {
        std::memset(cell, ' ', CELL_BYTES);
        // An empty view may have no data at all, which memcpy must not be given.
        if (!text.empty()) std::memcpy(cell, text.data(), text.size());
        return;
    }
    putLongTextMark(cell, longTextNumber(text));
}

// Compared the fixed-length way: the shorter side padded with blanks.
bool equalsUnsetCell(std::string_view text)
{
    const unsigned char* unset = data().UNSET_CELL;
    const std::size_t n = text.size() > CELL_BYTES ? text.size() : CELL_BYTES;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char a = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        const unsigned char b = i < CELL_BYTES ? unset[i] : ' ';
        if (a != b) return false;
    }
    return true;
}

// Whether every character has a code from 33 to 126. Texts of 4 to 8
// characters, most values, are looked at in two overlapping 4-byte words.
bool allPrintable(std::string_view text)
{
    const std::size_t n = text.size();
    if (n >= 4 && n <= 8) {
        std::uint32_t first, last;
        std::memcpy(&first, text.data(), 4);
        std::memcpy(&last, text.data() + n - 4, 4);
        const std::uint64_t x = first | (static_cast<std::uint64_t>(last) << 32);
        constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
        const std::uint64_t low = x & ~highs;  // below 0x80 no sum carries into the next byte
        const std::uint64_t below33 = ~(low + ones * (0x80 - 33)) & highs;
        const std::uint64_t is127 = (low + ones) & highs;
        return ((x & highs) | below33 | is127) == 0;
    }
    for (char ch : text)
        if (static_cast<unsigned char>(ch - 33) > 126 - 33) return false;
    return true;
}

// Only the printable, non-blank characters, in order, into out (room for
// PUT_TEXT_LIMIT); a stack buffer, since this runs once for every value a
// file brings in. The bytes of UTF-8 characters beyond ASCII are kept.
std::string_view squeeze(std::string_view text, char* out)
{
    // Most texts have nothing to drop: then they are their own result.
    if (allPrintable(text)) return text;
    std::size_t n = 0;
    for (char ch : text) {
        const unsigned char u = static_cast<unsigned char>(ch);
        if ((u >= 33 && u <= 126) || u >= 128) out[n++] = ch;
    }
    return std::string_view(out, n);
}

double storedNumber(std::string_view squeezed)
{
    if (squeezed.empty() || (squeezed.size() == 1 && squeezed[0] == MISSING_CHAR)) return MISSING_VALUE;
    double x = 0.0;
    if (!isNumericText(squeezed, &x) || !(std::fabs(x) < MISSING_LIMIT)) return MISSING_VALUE;
    return x;
}

// 12 blanks with "." at position 12 - d (from 1): under the decimal points
// of the values around it.
std::string missingDisplay(int decimals)
{
    std::string s(CELL_BYTES, ' ');
    s[static_cast<std::size_t>(CELL_BYTES - 1 - decimals)] = MISSING_CHAR;
    return s;
}

std::string numericDisplay(double x, int decimals)
{
    if (decimals < 0) decimals = 0;
    if (decimals > 10) decimals = 10;
    if (x == MISSING_VALUE) return missingDisplay(decimals);

    std::string s;
    if (decimals <= 9) {
        s = formatFixed(x, CELL_BYTES, decimals);
        if (fieldOverflowed(s) || (x != 0.0 && std::fabs(x) < 1.0e-9)) s = formatScientific(x, CELL_BYTES, 5);
    } else {
        s = formatScientific(x, CELL_BYTES, 5);
    }
    if (fieldOverflowed(s)) return missingDisplay(decimals);
    // A whole number's trailing point is not shown.
    if (s[CELL_BYTES - 1] == '.') s[CELL_BYTES - 1] = ' ';
    return s;
}

}  // namespace

void setCellAllocator(CellAllocator allocator) { g_allocator = allocator ? allocator : zeroFilled; }

void ALLOCMEM(unsigned char*& handle)
{
    RELEASEMEM();
    handle = nullptr;
    Dataset& d = data();
    int cases = MAX_CASES_LIMIT;
    int vars = MAX_VARS_LIMIT;
    while (cases >= 60 && vars >= 20) {
        const std::size_t bytes = static_cast<std::size_t>(cases) * static_cast<std::size_t>(vars) * CELL_BYTES;
        if (void* block = g_allocator(bytes)) {
            handle = static_cast<unsigned char*>(block);
            d.CELL_STORE = handle;
            d.MAX_CASES = cases;
            d.MAX_VARS = vars;
            return;
        }
        cases -= 1000;
        vars -= 10;
    }
    d.MAX_CASES = 60;
    d.MAX_VARS = 20;
    handle = static_cast<unsigned char*>(g_allocator(static_cast<std::size_t>(60) * 20 * CELL_BYTES));
    d.CELL_STORE = handle;
}

void RELEASEMEM()
{
    std::free(data().CELL_STORE);
    data().CELL_STORE = nullptr;
}

bool fitCellBlock(int cases, int vars)
{
    Dataset& d = data();
    if (!d.CELL_STORE || d.N_VARS != 0 || d.N_CASES != 0) return false;
    cases = std::clamp(cases, 1, d.MAX_CASES);
    vars = std::clamp(vars, 1, d.MAX_VARS);
    if (cases == d.MAX_CASES && vars == d.MAX_VARS) return true;
    void* block = g_allocator(static_cast<std::size_t>(cases) * static_cast<std::size_t>(vars) * CELL_BYTES);
    if (!block) return false;
    std::free(d.CELL_STORE);
    d.CELL_STORE = static_cast<unsigned char*>(block);
    d.MAX_CASES = cases;
    d.MAX_VARS = vars;
    return true;
}

void WIPEMEM()
{
    GLOBAL_VAR.ERROR_NUMBER = 0;
    Dataset& d = data();
    if (d.N_VARS <= 0) return;
    unsigned char* handle = nullptr;
    ALLOCMEM(handle);
    d.N_VARS = 0;
    d.N_CASES = 0;
    for (Name12& name : d.VAR_NAME) name.blank();
    if (!handle) {
        GLOBAL_VAR.ERROR_NUMBER = 1;
        showError(1, 0, 0);
    }
}

bool readsAsNumber(std::string_view text)
{
    if (text.size() > PUT_TEXT_LIMIT) return false;
    char buffer[PUT_TEXT_LIMIT];
    const std::string_view squeezed = squeeze(text, buffer);
    return squeezed.empty() || (squeezed.size() == 1 && squeezed[0] == MISSING_CHAR) || isNumericText(squeezed);
}

void PUTVIRTUAL(std::string_view text, int c, int v)
{
    if (text.size() > PUT_TEXT_LIMIT || !inData(c, v)) return;
    unsigned char* target = cell(c, v);
    if (equalsUnsetCell(text)) {
        std::memcpy(target, data().UNSET_CELL, CELL_BYTES);
        return;
    }
    char buffer[PUT_TEXT_LIMIT];
    const std::string_view squeezed = squeeze(text, buffer);
    if (!isNumericVar(v)) {
        // Longer texts are cut without notice: the callers warn beforehand.
        packInto(squeezed, target);
        return;
    }
    const double x = storedNumber(squeezed);
    std::memcpy(target, &x, sizeof x);
}

void PUTNUMBERS(const double* xs, int n, int c, int v)
{
    const Dataset& d = data();
    if (n <= 0 || !inData(c, 1)) return;
    const int last = std::min(v + n - 1, std::min(d.N_VARS, d.MAX_VARS));
    for (int u = std::max(v, 1); u <= last; ++u)
        if (isNumericVar(u)) std::memcpy(cell(c, u), &xs[u - v], sizeof(double));
}

std::string GETVIRTUAL(int c, int v, int length)
{
    std::string text(static_cast<std::size_t>(length > CELL_BYTES ? length : CELL_BYTES), ' ');
    if (!inData(c, v)) {
        text[0] = '\0';
        return text;
    }
    const unsigned char* source = cell(c, v);
    if (!isNumericVar(v)) {
        if (isLongTextMark(source)) {
            // The text, then blanks to the length in characters.
            const std::string_view t = unpackText(source);
            text.replace(0, static_cast<std::size_t>(CELL_BYTES), padToCharacters(t, CELL_BYTES));
            return text;
        }
        // Blank, or starting below the blank as an unset cell does: shown blank.
        bool shown = false;
        for (int i = 0; i < CELL_BYTES; ++i) {
            if (source[i] != ' ') { shown = source[i] > ' '; break; }
        }
        if (!shown) return text;
        std::memcpy(text.data(), source, CELL_BYTES);
        // UTF-8 characters take more bytes than the width they show in.
        const std::size_t chars = characterCount(std::string_view(text.data(), CELL_BYTES));
        if (chars < static_cast<std::size_t>(CELL_BYTES)) text.append(CELL_BYTES - chars, ' ');
        return text;
    }
    double x = 0.0;
    std::memcpy(&x, source, sizeof x);
    text.replace(0, CELL_BYTES, numericDisplay(x, data().VAR_DECIMALS[v]));
    return text;
}

bool isCharacterVariable(int v) { return v >= 1 && v <= MAX_VARS_LIMIT && GLOBAL_VAR.DATA.VAR_TYPE[v] == 'C'; }

double REALVM(int c, int v)
{
    if (!inData(c, v) || !isNumericVar(v)) return MISSING_VALUE;
    double x = 0.0;
    std::memcpy(&x, cell(c, v), sizeof x);
    return x;
}

Name12 CHARVM(int c, int v)
{
    if (inData(c, v) && !isNumericVar(v)) return Name12(unpackText(cell(c, v)));
    return Name12();
}

void COPYVIRTUAL(int fc, int fv, int tc, int tv)
{
    if (!inBlock(fc, fv) || !inBlock(tc, tv)) return;
    std::memmove(cell(tc, tv), cell(fc, fv), isNumericVar(fv) ? sizeof(double) : CELL_BYTES);
}

void packText(std::string_view text, unsigned char* cell) { packInto(text, cell); }

std::uint32_t longTextMarkNumber(const unsigned char* cell)
{
    std::uint32_t number = 0;
    for (int i = 4; i >= 1; --i) number = (number << 8) | cell[i];
    return number;
}

void putLongTextMark(unsigned char* cell, std::uint32_t number)
{
    std::memset(cell, 0, CELL_BYTES);
    cell[0] = LONG_TEXT_MARK;
    for (int i = 1; i <= 4; ++i) cell[i] = static_cast<unsigned char>(number >> (8 * (i - 1)));
}

bool needsLongTextMark(std::string_view text)
{
    return text.size() > static_cast<std::size_t>(CELL_BYTES) ||
           (!text.empty() && static_cast<unsigned char>(text[0]) == LONG_TEXT_MARK);
}

bool isLongTextMark(const unsigned char* cell)
{
    if (cell[0] != LONG_TEXT_MARK) return false;
    LongTexts& t = longTexts();
    std::lock_guard<std::mutex> hold(t.lock);
    return longTextMarkNumber(cell) < t.texts.size();
}

std::string_view unpackText(const unsigned char* cell)
{
    if (cell[0] == LONG_TEXT_MARK) {
        LongTexts& t = longTexts();
        std::lock_guard<std::mutex> hold(t.lock);
        const std::uint32_t number = longTextMarkNumber(cell);
        if (number < t.texts.size()) return t.texts[number];
    }
    return std::string_view(reinterpret_cast<const char*>(cell), CELL_BYTES);
}

std::size_t longTextCount()
{
    LongTexts& t = longTexts();
    std::lock_guard<std::mutex> hold(t.lock);
    return t.texts.size();
}

void copyLongTexts(std::size_t first, std::vector<std::string>& out)
{
    LongTexts& t = longTexts();
    std::lock_guard<std::mutex> hold(t.lock);
    for (std::size_t k = first; k < t.texts.size(); ++k) out.push_back(t.texts[k]);
}

std::string_view unsetCellText()
{
    return std::string_view(reinterpret_cast<const char*>(data().UNSET_CELL), CELL_BYTES);
}
