// libFuzzer target: arbitrary bytes through the scan and the loader, with the
// dataset store attached. Built with clang by run_fuzz.sh from the Qt-free
// sources alone.
//
// The first byte chooses how the File Structure dialog is answered (any of
// the five delimiters, or the guess, with the decimal comma turned over), how big
// a block the store gets (the small ones make the limits of errors 9 and 10
// reachable with short inputs) and in what pieces the bytes are handed out;
// the rest is the file. After each input the store must be consistent: a
// failed scan changed nothing, and after a load the counts, types, names and
// cells agree with what the scan found, row for row.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "state/global_state.h"
#include "data/dataset_store.h"
#include "files/data_file.h"
#include "files/field_reader.h"
#include "files/input_load.h"
#include "files/input_scan.h"
#include "files/reader_hooks.h"
#include "fuzz_store.h"

namespace {

int g_delimiterAnswer = 0;  // 0: keep; 1..5: comma, blank, tab, none, semicolon; 6: keep, decimal comma turned over
int g_namesAnswer = -1;     // -1: keep
std::vector<int> g_warnings;

void answer(char& delimiter, int& names)
{
    static const char choice[] = {0, ',', ' ', '\t', '\0', ';'};
    if (g_delimiterAnswer > 0 && g_delimiterAnswer <= 5) delimiter = choice[g_delimiterAnswer];
    if (g_delimiterAnswer == 6) FILE_SPEC.DECIMAL_COMMA = 1 - FILE_SPEC.DECIMAL_COMMA;
    if (g_namesAnswer >= 0) names = g_namesAnswer;
}

void record(int number) { g_warnings.push_back(number); }

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "reader invariant broken: %s\n", what);
    std::abort();
}
#define CHECK(cond) \
    do { \
        if (!(cond)) fail(#cond); \
    } while (0)

// Everything a failed scan must leave alone.
std::uint64_t storeHash()
{
    fuzz_store::Hash hash;
    fuzz_store::mixDataset(hash);
    hash.mix(GLOBAL_VAR.DATA.VAR_DECIMALS, sizeof GLOBAL_VAR.DATA.VAR_DECIMALS);
    return hash.h;
}

void checkLoaded(const LoadReport& report)
{
    const Dataset& d = GLOBAL_VAR.DATA;
    const int vars = FILE_SPEC.FILE_VARS, cases = FILE_SPEC.FILE_CASES;
    CHECK(GLOBAL_VAR.ERROR_NUMBER == 0);
    CHECK(d.N_CASES == cases);
    // A names row alone is its variables without cases.
    CHECK(d.N_VARS == (cases > 0 || FILE_SPEC.NAMES_IN_FILE == 1 ? vars : 0));
    for (int v = 1; v <= MAX_VARS_LIMIT; ++v) CHECK(d.VAR_TYPE[v] == FILE_SPEC.FILE_VAR_TYPE[v]);
    // Both passes split every row alike.
    CHECK(report.rows == cases);
    CHECK(report.shortRows == 0);
    CHECK(report.longRows == 0);
    // In their order: the encoding, the names, the other programs' missing values, the values.
    auto rank = [](int w) { return w == WINDOWS_1252_WARNING ? 0 : w == OTHER_MISSING_WARNING ? 3 : w == 3 ? 4 : w; };
    for (int w : g_warnings) CHECK(w == 1 || w == 2 || w == 3 || w == WINDOWS_1252_WARNING || w == OTHER_MISSING_WARNING);
    CHECK(std::is_sorted(g_warnings.begin(), g_warnings.end(), [&](int a, int b) { return rank(a) < rank(b); }));
    const bool windows1252 = FILE_SPEC.TEXT_ENCODING == static_cast<int>(TextEncoding::Windows1252);
    CHECK(windows1252 == (std::count(g_warnings.begin(), g_warnings.end(), WINDOWS_1252_WARNING) == 1));
    CHECK((FILE_SPEC.OTHER_MISSING_FIELDS > 0) ==
          (std::count(g_warnings.begin(), g_warnings.end(), OTHER_MISSING_WARNING) == 1));

    if (FILE_SPEC.NAMES_IN_FILE == 1 || cases > 0) {
        std::vector<Name12> names(d.VAR_NAME + 1, d.VAR_NAME + 1 + vars);
        for (const Name12& n : names) {
            CHECK(beginsWithLetter(n.trimmed()));
            CHECK(n.trimmed().find(' ') == std::string::npos);
            CHECK(isPrintableUtf8(n.trimmed()));
            CHECK(characterCount(n.trimmed()) <= 12);
        }
        std::sort(names.begin(), names.end());
        CHECK(std::adjacent_find(names.begin(), names.end()) == names.end());
    }
    for (int c = 1; c <= d.N_CASES; ++c)
        for (int v = 1; v <= d.N_VARS; ++v) {
            if (d.VAR_TYPE[v] == 'N') {
                double x = REALVM(c, v);
                CHECK(x == MISSING_VALUE || (std::isfinite(x) && std::fabs(x) < MISSING_LIMIT));
            } else {
                // Printable, and no character beyond ASCII cut in two.
                const std::string t = CHARVM(c, v).trimmed();
                CHECK(t.find(' ') == std::string::npos);
                CHECK(isPrintableUtf8(t));
                CHECK(characterCount(t) <= 12);
            }
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::uint8_t options = data[0];
    ++data;
    --size;

    g_delimiterAnswer = options & 7;
    if (g_delimiterAnswer > 6) g_delimiterAnswer = 0;
    g_namesAnswer = ((options >> 3) & 3) == 2 ? 0 : ((options >> 3) & 3) == 3 ? 1 : -1;
    // The full block adds nothing for the reader but time: every load gets a
    // fresh block.
    if (!fuzz_store::attachStore(fuzz_store::blockLimit(options >> 5))) fail("no cell block");
    const std::size_t piece = (options & 0x80) ? 1 + size % 5 : 0;

    setStructureHook(answer);
    setWarningHook(record);
    g_warnings.clear();
    GLOBAL_VAR.DATA.VAR_DECIMALS[1] = 5;
    const std::uint64_t before = storeHash();

    FILE_SPEC.DATA_FILE = OPENINBYTES(data, size, piece);
    CHECK(FILE_SPEC.DATA_FILE > 0);
    GLOBAL_VAR.ERROR_NUMBER = 0;
    GETFILEINFO();
    const int error = GLOBAL_VAR.ERROR_NUMBER;
    if (error != 0) {
        CHECK(error == 2 || error == 3 || error == 4 || error == 6 || error == 7 || error == 8 || error == 9 ||
              error == 10 || error == 18);
        if (error != 2) CHECK(FILE_SPEC.LINE_NO >= 1 && FILE_SPEC.LINE_POS >= 1);
        CHECK(storeHash() == before);
        CHECK(g_warnings.empty());
    } else {
        CHECK(FILE_SPEC.FILE_VARS >= 1 && FILE_SPEC.FILE_VARS <= GLOBAL_VAR.DATA.MAX_VARS);
        CHECK(FILE_SPEC.FILE_CASES >= 0 && FILE_SPEC.FILE_CASES <= GLOBAL_VAR.DATA.MAX_CASES);
        CHECK(FILE_SPEC.NAMES_IN_FILE == 1 || FILE_SPEC.FILE_CASES >= 1);
        WIPEMEM();
        CHECK(GLOBAL_VAR.ERROR_NUMBER == 0);
        LoadReport report;
        GETFILEDATA(&report);
        checkLoaded(report);
        CHECK(GLOBAL_VAR.DATA.VAR_DECIMALS[1] == 5);
    }
    CHECK(CLOSEINFILE(FILE_SPEC.DATA_FILE) == 0);
    FILE_SPEC.DATA_FILE = 0;
    return 0;
}
