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
