// The recovery copy's file: read back exactly, refused whole when damaged,
// never half there when its writer is killed, and each running program's
// copy kept from the others by its lock.
#include "files/recovery_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "state/global_state.h"

namespace fs = std::filesystem;

namespace {

// A dataset made from a seed alone, so that a parent knows what a killed
// child wrote: every kind of double (negative zero, infinities, NaNs with
// payloads, missing, subnormals, random bits) and texts of any bytes.
RecoveryCopy datasetFor(std::uint64_t seed, int cases, int vars)
{
    std::mt19937_64 rng(seed);
    RecoveryCopy c;
    c.sequence = seed;
    c.written = 1700000000 + static_cast<std::int64_t>(seed);
    c.origin = "/home/someone/study " + std::to_string(seed) + ".csv";
    c.cases = cases;
    c.vars = vars;
    for (int v = 0; v < vars; ++v) {
        c.names.emplace_back(("V" + std::to_string(v) + "_" + std::to_string(seed % 97)).c_str());
        c.types.push_back(rng() % 3 == 0 ? 'C' : 'N');
        c.decimals.push_back(static_cast<int>(rng() % 11));
    }
    c.cells.assign(std::size_t(cases) * vars * CELL_BYTES, 0);
    const double specials[] = {-0.0, HUGE_VAL, -HUGE_VAL, -1.0e36, 5e-324, 1.0 / 3.0};
    for (int k = 0; k < cases; ++k)
        for (int v = 0; v < vars; ++v) {
            unsigned char* cell = c.cells.data() + (std::size_t(k) * vars + v) * CELL_BYTES;
            if (c.types[v] == 'C') {
                for (int i = 0; i < CELL_BYTES; ++i) cell[i] = static_cast<unsigned char>(rng());
                continue;
            }
            std::uint64_t bits = rng();
            if (bits % 4 == 0) {
                const double x = specials[bits % 6];
                std::memcpy(&bits, &x, 8);
            }
            std::memcpy(cell, &bits, 8);  // NaNs with any payload among them
        }
    return c;
}

// What a copy must give back: everything, and of a numeric cell its 8 bytes.
bool sameData(const RecoveryCopy& a, const RecoveryCopy& b)
{
    if (a.cases != b.cases || a.vars != b.vars || a.origin != b.origin || a.written != b.written ||
        a.sequence != b.sequence || a.types != b.types || a.decimals != b.decimals)
        return false;
    for (int v = 0; v < a.vars; ++v)
        if (!(a.names[v] == b.names[v])) return false;
    for (int k = 0; k < a.cases; ++k)
        for (int v = 0; v < a.vars; ++v) {
            const std::size_t at = (std::size_t(k) * a.vars + v) * CELL_BYTES;
            if (std::memcmp(&a.cells[at], &b.cells[at], a.types[v] == 'C' ? CELL_BYTES : 8) != 0) return false;
        }
    return true;
}

class RecoveryFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/torvik-recovery-file-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }
    std::vector<std::byte> bytesOf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::byte> out(b.size());
        std::memcpy(out.data(), b.data(), b.size());
        return out;
    }
    void writeBytes(const std::string& path, const std::vector<std::byte>& b)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    std::string folder;
};

TEST_F(RecoveryFile, ACopyIsReadBackExactlyWhateverItsValuesAndSize)
{
    struct Case {
        int cases, vars;
    };
    for (const Case& size : {Case{0, 0}, Case{0, 3}, Case{1, 1}, Case{37, 5}, Case{500, 40}}) {
        SCOPED_TRACE(std::to_string(size.cases) + " x " + std::to_string(size.vars));
        const RecoveryCopy written = datasetFor(7 + size.cases, size.cases, size.vars);
        const std::string path = folder + "/a.recovery";
        ASSERT_EQ(writeRecoveryFile(path, written), 0);
        RecoveryCopy read;
        ASSERT_EQ(readRecoveryFile(path, read), RecoveryRead::Ok);
        EXPECT_TRUE(sameData(written, read));
    }
    RecoveryCopy none;
    EXPECT_EQ(readRecoveryFile(folder + "/absent.recovery", none), RecoveryRead::Missing);
}

TEST_F(RecoveryFile, ACopyCutShortGrownOrWithAnyByteChangedIsRefusedWhole)
{
    const std::string path = folder + "/a.recovery";
    ASSERT_EQ(writeRecoveryFile(path, datasetFor(3, 6, 4)), 0);
    const std::vector<std::byte> good = bytesOf(path);
    RecoveryCopy read;
    for (std::size_t n = 0; n < good.size(); ++n) {
        writeBytes(path, std::vector<std::byte>(good.begin(), good.begin() + std::ptrdiff_t(n)));
        ASSERT_EQ(readRecoveryFile(path, read), RecoveryRead::Damaged) << "cut to " << n;
        EXPECT_EQ(read.vars, 0);
        EXPECT_TRUE(read.cells.empty());
    }
    std::vector<std::byte> grown = good;
    grown.push_back(std::byte{0});
    writeBytes(path, grown);
    EXPECT_EQ(readRecoveryFile(path, read), RecoveryRead::Damaged);
    for (std::size_t at = 0; at < good.size(); ++at)
        for (unsigned bit : {0u, 7u}) {
            std::vector<std::byte> flipped = good;
            flipped[at] ^= std::byte(1u << bit);
            writeBytes(path, flipped);
            ASSERT_EQ(readRecoveryFile(path, read), RecoveryRead::Damaged) << "byte " << at << " bit " << bit;
        }
    writeBytes(path, good);
    EXPECT_EQ(readRecoveryFile(path, read), RecoveryRead::Ok);
}

// A copy whose names and character values go beyond 12 bytes: the texts by
// the store's marks (0xFF, then the number in `texts`), some cells plain.
const std::string TOKYO8 = "\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac";
const std::string ORSTED = "\xc3\x98rstedsvej_1";  // 12 characters in 13 bytes

RecoveryCopy copyWithLongTexts()
{
    RecoveryCopy c;
    c.sequence = 4;
    c.written = 1700000004;
    c.origin = "/home/someone/st\xc3\xa4" "dte.csv";
    c.cases = 3;
    c.vars = 3;
    c.names = {Name12(TOKYO8), Name12("Z\xc3\xbcrich"), Name12(ORSTED)};
    c.types = {'C', 'N', 'C'};
    c.decimals = {3, 2, 3};
    // Texts the cells do not use stay out of the file.
    c.texts = {"unused beyond twelve", TOKYO8, ORSTED};
    c.cells.assign(std::size_t(c.cases) * c.vars * CELL_BYTES, 0);
    auto cell = [&](int k, int v) { return c.cells.data() + (std::size_t(k) * c.vars + v) * CELL_BYTES; };
    auto mark = [&](int k, int v, unsigned char n) {
        cell(k, v)[0] = 0xFF;
        cell(k, v)[1] = n;
    };
    mark(0, 0, 1);
    mark(1, 0, 2);
    std::memcpy(cell(2, 0), "Gen\xc3\xa8ve     ", CELL_BYTES);
    mark(0, 2, 2);
    std::memcpy(cell(1, 2), "plain       ", CELL_BYTES);
    mark(2, 2, 1);
    for (int k = 0; k < c.cases; ++k) {
        const double x = k + 0.25;
        std::memcpy(cell(k, 1), &x, 8);
    }
    return c;
}

// The text of character cell (k, v) of a copy, a mark taken through its texts.
std::string cellText(const RecoveryCopy& c, int k, int v)
{
    const unsigned char* cell = c.cells.data() + (std::size_t(k) * c.vars + v) * CELL_BYTES;
    if (cell[0] == 0xFF) {
        std::uint32_t n = 0;
        std::memcpy(&n, cell + 1, 4);
        return n < c.texts.size() ? c.texts[n] : std::string("(no such text)");
    }
    std::string t(reinterpret_cast<const char*>(cell), CELL_BYTES);
    return t.substr(0, t.find_last_not_of(' ') + 1);
}

TEST_F(RecoveryFile, LongNamesAndValuesMakeAVersion2CopyThatReadsBackWhole)
{
    const RecoveryCopy written = copyWithLongTexts();
    const std::string path = folder + "/long.recovery";
    ASSERT_EQ(writeRecoveryFile(path, written), 0);
    const std::vector<std::byte> bytes = bytesOf(path);
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(bytes[8], std::byte{2});
    RecoveryCopy read;
    ASSERT_EQ(readRecoveryFile(path, read), RecoveryRead::Ok);
    ASSERT_EQ(read.vars, 3);
    for (int v = 0; v < 3; ++v) EXPECT_EQ(read.names[v], written.names[v]) << v;
    EXPECT_EQ(read.names[0].trimmed(), TOKYO8);
    const std::string want[3][2] = {{TOKYO8, ORSTED}, {ORSTED, "plain"}, {"Gen\xc3\xa8ve", TOKYO8}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(cellText(read, k, 0), want[k][0]) << k;
        EXPECT_EQ(cellText(read, k, 2), want[k][1]) << k;
        double x = 0;
        std::memcpy(&x, read.cells.data() + (std::size_t(k) * 3 + 1) * CELL_BYTES, 8);
        EXPECT_EQ(x, k + 0.25);
    }
    // The file holds the two texts used, once each, and not the unused one.
    const std::string all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_EQ(all.find("unused"), std::string::npos);
    EXPECT_EQ(all.find(TOKYO8), all.rfind(TOKYO8));

    // Damage anywhere, the table included, refuses the copy whole.
    for (std::size_t n = 0; n < bytes.size(); n += 7) {
        writeBytes(path, std::vector<std::byte>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)));
        ASSERT_EQ(readRecoveryFile(path, read), RecoveryRead::Damaged) << "cut to " << n;
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::vector<std::byte> flipped = bytes;
        flipped[at] ^= std::byte{0x80};
        writeBytes(path, flipped);
        ASSERT_EQ(readRecoveryFile(path, read), RecoveryRead::Damaged) << "byte " << at;
    }
}

// A copy of the version written before texts could pass 12 bytes, laid out
// here byte by byte: it reads, and the writer still writes that version,
// byte for byte, for a copy whose texts all fit their 12 bytes.
TEST_F(RecoveryFile, ACopyOfVersion1ReadsAndIsStillWrittenWhenEveryTextFits)
{
    std::vector<unsigned char> b = {'T', 'R', 'V', 'K', 'R', 'C', 'V', '1'};
    auto put = [&b](std::uint64_t x, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(x >> (8 * i)));
    };
    auto text = [&b](const char* t) { b.insert(b.end(), t, t + 12); };
    put(1, 4);
    put(1700000000, 8);
    put(9, 8);
    put(2, 4);  // cases
    put(2, 4);  // variables
    put(4, 4);
    for (char ch : std::string("a.cs")) b.push_back(static_cast<unsigned char>(ch));
    text("Z\xc3\xbcrich     ");
    b.push_back('C');
    put(3, 4);
    text("dose        ");
    b.push_back('N');
    put(2, 4);
    const double xs[2] = {1.5, -1.0e36};
    for (int k = 0; k < 2; ++k) {
        text(k == 0 ? "Gen\xc3\xa8ve     " : "abcdefghijkl");
        unsigned char d[8];
        std::memcpy(d, &xs[k], 8);
        b.insert(b.end(), d, d + 8);
    }
    // The checksum: 64-bit words, little-endian, mixed in one at a time.
    auto mix = [](std::uint64_t h, std::uint64_t w) {
        h ^= w;
        h *= 0x100000001b3ULL * 2 + 1;
        h ^= h >> 29;
        return h;
    };
    std::uint64_t h = 0xcbf29ce484222325ULL;
    std::size_t at = 0;
    for (; at + 8 <= b.size(); at += 8) {
        std::uint64_t w = 0;
        for (int i = 7; i >= 0; --i) w = (w << 8) | b[at + i];
        h = mix(h, w);
    }
    if (at < b.size()) {
        std::uint64_t w = 0;
        for (std::size_t i = b.size(); i > at; --i) w = (w << 8) | b[i - 1];
        h = mix(h, w ^ (static_cast<std::uint64_t>(b.size() - at) << 56));
    }
    h = mix(h, 0x9e3779b97f4a7c15ULL);
    const std::uint64_t length = b.size();
    put(length, 8);
    put(h, 8);
    const std::string path = folder + "/v1.recovery";
    writeBytes(path, std::vector<std::byte>(reinterpret_cast<const std::byte*>(b.data()),
                                            reinterpret_cast<const std::byte*>(b.data()) + b.size()));
    RecoveryCopy read;
    ASSERT_EQ(readRecoveryFile(path, read), RecoveryRead::Ok);
    EXPECT_EQ(read.origin, "a.cs");
    EXPECT_EQ(read.names[0].trimmed(), "Z\xc3\xbcrich");
    EXPECT_EQ(cellText(read, 0, 0), "Gen\xc3\xa8ve");
    EXPECT_EQ(cellText(read, 1, 0), "abcdefghijkl");
    EXPECT_TRUE(read.texts.empty());

    const std::string again = folder + "/again.recovery";
    ASSERT_EQ(writeRecoveryFile(again, read), 0);
    const std::vector<std::byte> rewritten = bytesOf(again);
    ASSERT_EQ(rewritten.size(), b.size());
    EXPECT_EQ(std::memcmp(rewritten.data(), b.data(), b.size()), 0);
}

// A child writes copy after copy of known datasets and says on a pipe which
// ones are in place; it is killed at a random moment, in any step of the
// writer. The copy left is then whole: the last one said to be in place, or
// the one written when the kill came, never a mixture and never nothing.
TEST_F(RecoveryFile, AWriterKilledAtAnyMomentLeavesTheLastCompleteCopy)
{
    std::mt19937 rng(2027);
    const std::string id = "session-killed";
    const std::string path = recoveryCopyPath(folder, id);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const std::uint64_t first = std::uint64_t(round) * 1000 + 1;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            for (std::uint64_t seq = first;; ++seq) {
                if (writeRecoveryFile(path, datasetFor(seq, 200 + int(seq % 50), 30)) != 0) ::_exit(3);
                if (::write(pipeFds[1], &seq, sizeof seq) != sizeof seq) ::_exit(4);
            }
        }
        ::close(pipeFds[1]);
        ::usleep(useconds_t(std::uniform_int_distribution<int>(0, 40000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;
        std::uint64_t done = 0, seq = 0;
        while (::read(pipeFds[0], &seq, sizeof seq) == sizeof seq) done = seq;
        ::close(pipeFds[0]);

        RecoveryCopy read;
        const RecoveryRead result = readRecoveryFile(path, read);
        if (done == 0 && result == RecoveryRead::Missing && round == 0) continue;
        ASSERT_EQ(result, RecoveryRead::Ok);
        if (done == 0) {
            // Nothing of this round in place yet: the last round's copy, or this one's first.
            ASSERT_TRUE(read.sequence < first || read.sequence == first) << read.sequence;
        } else {
            ASSERT_TRUE(read.sequence == done || read.sequence == done + 1) << read.sequence << " after " << done;
        }
        EXPECT_TRUE(sameData(read, datasetFor(read.sequence, 200 + int(read.sequence % 50), 30)));
    }
    // The writer's unfinished files of the ended session go at the next claim.
    std::vector<EndedCopy> claimed = claimEndedCopies(folder);
    ASSERT_EQ(claimed.size(), 1u);
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    discardEndedCopy(claimed[0], folder);
    EXPECT_TRUE(fs::is_empty(folder));
}

// Two programs at once: each holds the lock of its own copy; a program
// starting meanwhile is offered neither, and once one of them is killed its
// copy, and only its, is there to be claimed.
TEST_F(RecoveryFile, EachRunningProgramKeepsItsOwnCopyAndAnEndedOneIsClaimedOnce)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        const int lock = lockRecoverySession(folder, "session-other");
        if (lock < 0 || writeRecoveryFile(recoveryCopyPath(folder, "session-other"), datasetFor(1, 3, 2)) != 0) ::_exit(3);
        char one = 1;
        if (::write(ready[1], &one, 1) != 1) ::_exit(4);
        for (;;) ::pause();
    }
    char one = 0;
    ASSERT_EQ(::read(ready[0], &one, 1), 1);
    const int mine = lockRecoverySession(folder, "session-mine");
    ASSERT_GE(mine, 0);
    ASSERT_EQ(writeRecoveryFile(recoveryCopyPath(folder, "session-mine"), datasetFor(2, 3, 2)), 0);
    EXPECT_LT(lockRecoverySession(folder, "session-other"), 0) << "the other program holds its lock";
    EXPECT_TRUE(claimEndedCopies(folder).empty()) << "both programs are running";

    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    std::vector<EndedCopy> claimed = claimEndedCopies(folder);
    ASSERT_EQ(claimed.size(), 1u);
    EXPECT_EQ(claimed[0].id, "session-other");
    EXPECT_TRUE(claimEndedCopies(folder).empty()) << "claimed once";
    releaseEndedCopy(claimed[0], folder);
    claimed = claimEndedCopies(folder);
    ASSERT_EQ(claimed.size(), 1u) << "released, it is there for the next start";
    ASSERT_TRUE(setEndedCopyAside(claimed[0], folder));
    EXPECT_TRUE(fs::exists(recoveryAsidePath(folder, "session-other")));
    EXPECT_TRUE(claimEndedCopies(folder).empty()) << "a copy set aside is not offered again";
    EXPECT_TRUE(fs::exists(recoveryCopyPath(folder, "session-mine")));
    ::close(mine);
}

TEST_F(RecoveryFile, TheFolderIsTheUsersDataFolderUnlessTheRunFolderHoldsTheProgramAndItsHistory)
{
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string keep = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    const std::string history = folder + "/Torvik.hst";
    std::ofstream(history) << "x";
    EXPECT_EQ(recoveryFolderFor(history), folder + "/torvik/recovery");
    ::setenv("XDG_DATA_HOME", "relative/not/allowed", 1);
    const char* home = std::getenv("HOME");
    EXPECT_EQ(recoveryFolderFor(history), std::string(home ? home : "/tmp") + "/.local/share/torvik/recovery");

    // Beside the program itself, as in the build's run folder.
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    const std::string runFolder = fs::path(std::string(exe, std::size_t(n))).parent_path().string();
    const std::string portable = runFolder + "/Torvik.hst";
    const bool existed = fs::exists(portable);
    if (!existed) std::ofstream(portable) << "x";
    EXPECT_EQ(recoveryFolderFor(portable), runFolder + "/Torvik_Recovery");
    if (!existed) fs::remove(portable);
    if (saved) ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");

    EXPECT_TRUE(makeRecoveryFolder(folder + "/a/b/c"));
    EXPECT_TRUE(fs::is_directory(folder + "/a/b/c"));
    std::ofstream(folder + "/file") << "x";
    EXPECT_FALSE(makeRecoveryFolder(folder + "/file/below"));
}

}  // namespace
