// libFuzzer target: arbitrary bytes through readStatFile (the statistics
// programs' files, read by ReadStat), with the dataset store attached. Built
// with clang by run_fuzz.sh from the Qt-free sources alone and linked with
// the system's ReadStat, which is not instrumented: a fault inside ReadStat
// shows only where it reaches our code, the allocator (leaks) or a crash.
//
// The first byte chooses the file's ending (bits 0-2) and how big a block the
// store gets (bits 5-6; the small ones make errors 9 and 10 reachable with
// short files); the rest is the file, written under that ending. After each
// input the store must be consistent: a refused file changed nothing, and a
// read one left counts, types, names and cells that agree with each other.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "data/dataset_store.h"
#include "data/utf8_text.h"
#include "files/reader_hooks.h"
#include "files/stat_file_reader.h"
#include "state/global_state.h"
#include "fuzz_store.h"

namespace {

std::vector<int> g_warnings;
void record(int number) { g_warnings.push_back(number); }

[[noreturn]] void fail(const char* what, int line = 0)
{
    std::fprintf(stderr, "statistics file reader invariant broken (line %d): %s\n", line, what);
    std::abort();
}
#define CHECK(cond) \
    do { \
        if (!(cond)) fail(#cond, __LINE__); \
    } while (0)

// Everything a refused file must leave alone: the dataset, its file's name
// and its value labels.
std::uint64_t storeHash()
{
    fuzz_store::Hash hash;
    fuzz_store::mixDataset(hash);
    const std::string name = FILE_SPEC.DATA_FILE_NAME.trimmed();
    hash.mix(name.data(), name.size());
    for (const auto& [var, labels] : FILE_SPEC.VALUE_LABELS) {
        hash.mix(var.data(), var.size());
        for (const auto& [x, label] : labels) {
            hash.mix(&x, sizeof x);
            hash.mix(label.data(), label.size());
        }
    }
    return hash.h;
}

void checkRead(const std::string& path)
{
    const Dataset& d = GLOBAL_VAR.DATA;
    const int vars = FILE_SPEC.FILE_VARS, cases = FILE_SPEC.FILE_CASES;
    CHECK(FILE_SPEC.DATA_FILE_NAME.trimmed() == path);
    CHECK(vars >= 1 && vars <= d.MAX_VARS && vars <= MAX_VARS_LIMIT);
    CHECK(cases >= 0 && cases <= d.MAX_CASES);
    CHECK(d.N_VARS == vars);
    CHECK(d.N_CASES == cases);
    for (int v = 1; v <= MAX_VARS_LIMIT; ++v) {
        CHECK(d.VAR_TYPE[v] == FILE_SPEC.FILE_VAR_TYPE[v]);
        CHECK(d.VAR_TYPE[v] == 'N' || (d.VAR_TYPE[v] == 'C' && v <= vars));
    }
    // Each warning once, in the order text read as Windows-1252, names cut,
    // names replaced, values cut.
    for (int w : g_warnings) CHECK(w == 7 || w == 1 || w == 2 || w == 3);
    std::vector<int> order = g_warnings;
    if (!order.empty() && order.front() == 7) order.front() = 0;
    CHECK(std::is_sorted(order.begin(), order.end()));
    CHECK(std::adjacent_find(g_warnings.begin(), g_warnings.end()) == g_warnings.end());

    std::vector<Name12> names(d.VAR_NAME + 1, d.VAR_NAME + 1 + vars);
    for (const Name12& n : names) {
        const std::string t = n.trimmed();
        CHECK(!t.empty());
        CHECK(t.find(' ') == std::string::npos);
        CHECK(isPrintableUtf8(t));
    }
    std::sort(names.begin(), names.end());
    CHECK(std::adjacent_find(names.begin(), names.end()) == names.end());
    // Labels belong to variables of the dataset, by the names they were loaded under.
    for (const auto& entry : FILE_SPEC.VALUE_LABELS)
        CHECK(std::any_of(d.VAR_NAME + 1, d.VAR_NAME + 1 + vars,
                          [&](const Name12& n) { return n.trimmed() == entry.first; }));

    for (int c = 1; c <= d.N_CASES; ++c)
        for (int v = 1; v <= d.N_VARS; ++v) {
            if (d.VAR_TYPE[v] == 'N') {
                const double x = REALVM(c, v);
                CHECK(x == MISSING_VALUE || (std::isfinite(x) && std::fabs(x) < MISSING_LIMIT));
            } else {
                // Printable, and no character beyond ASCII cut in two.
                const std::string t = CHARVM(c, v).trimmed();
                CHECK(t.find(' ') == std::string::npos);
                CHECK(isPrintableUtf8(t));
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

    static const char* const endings[] = {".sav", ".zsav", ".por", ".dta", ".sas7bdat", ".xpt", ".SAV", ".DTA"};
    const std::string path = std::string("input") + endings[options & 7];
    if (!fuzz_store::attachStore(fuzz_store::blockLimit(options >> 5))) fail("no cell block");

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) fail("cannot write the input file");
    if (size > 0 && std::fwrite(data, 1, size, f) != size) fail("cannot write the input file");
    if (std::fclose(f) != 0) fail("cannot write the input file");

    setWarningHook(record);
    g_warnings.clear();
    const std::uint64_t before = storeHash();
    GLOBAL_VAR.ERROR_NUMBER = 0;
    const int error = readStatFile(path, false);
    if (error != 0) {
        CHECK(error == 2 || error == 9 || error == 10 || error == NOT_WHAT_ENDING_SAYS ||
              error == STAT_FILE_UNREADABLE);
        CHECK(storeHash() == before);
        CHECK(g_warnings.empty());
        CHECK((error == NOT_WHAT_ENDING_SAYS || error == STAT_FILE_UNREADABLE) == !FILE_SPEC.FOREIGN_FAULT.empty());
        CHECK(isPrintableUtf8(FILE_SPEC.FOREIGN_FAULT));
    } else {
        CHECK(GLOBAL_VAR.ERROR_NUMBER == 0);
        checkRead(path);
    }
    std::remove(path.c_str());
    return 0;
}
