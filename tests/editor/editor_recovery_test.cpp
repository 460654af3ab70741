// The recovery copy of unsaved data, on the real editor: random editing with
// the copy's slices run between the edits, the copy read back at random
// points against the dataset as it stood when the copy was taken; then the
// next start's offer (open, discard after a second question, keep), a
// damaged copy, a copy that cannot be written, and the copy's removal when
// the data are saved, discarded or the program ends normally.
#include "editor/editor_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>

#include "editor/editor_commands.h"
#include "editor/recovery.h"
#include "files/recovery_file.h"
#include "support/scripted_user.h"

namespace fs = std::filesystem;

namespace {

// The dataset as a copy must hold it: counts, names, types, decimals and the
// bytes each cell's type gives meaning to.
std::string describeDataset()
{
    const Dataset& d = GLOBAL_VAR.DATA;
    std::string s = std::to_string(d.N_CASES) + "x" + std::to_string(d.N_VARS) + "\n";
    for (int v = 1; v <= d.N_VARS; ++v)
        s += std::string(d.VAR_NAME[v].data(), CELL_BYTES) + d.VAR_TYPE[v] + std::to_string(d.VAR_DECIMALS[v]) + "\n";
    for (int c = 1; c <= d.N_CASES; ++c)
        for (int v = 1; v <= d.N_VARS; ++v) {
            const unsigned char* cell = d.CELL_STORE + ((c - 1) * std::size_t(d.MAX_VARS) + (v - 1)) * CELL_BYTES;
            s.append(reinterpret_cast<const char*>(cell), d.VAR_TYPE[v] == 'N' ? 8 : CELL_BYTES);
        }
    return s;
}

std::string describeCopy(const RecoveryCopy& k)
{
    std::string s = std::to_string(k.cases) + "x" + std::to_string(k.vars) + "\n";
    for (int v = 0; v < k.vars; ++v)
        s += std::string(k.names[v].data(), CELL_BYTES) + k.types[v] + std::to_string(k.decimals[v]) + "\n";
    for (int c = 0; c < k.cases; ++c)
        for (int v = 0; v < k.vars; ++v)
            s.append(reinterpret_cast<const char*>(k.cells.data() + (std::size_t(c) * k.vars + v) * CELL_BYTES),
                     k.types[v] == 'N' ? 8 : CELL_BYTES);
    return s;
}

std::string joined(LiveWindow& w)
{
    std::string all;
    for (const std::string& t : w.texts()) all += t + "\n";
    return all;
}

class Recovery : public EditorTest {
public:
    void SetUp() override
    {
        EditorTest::SetUp();
        char pattern[] = "/tmp/torvik-recovery-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        folder = root + "/recovery";
        taken.clear();
        lastWritten = 0;
        failures = 0;
        setRecoveryTiming(RecoveryTiming{3600, 1000, 4.0, 16});
        setRecoveryObserver([this](RecoveryEvent e, std::uint64_t seq) {
            if (e == RecoveryEvent::Taken) taken[seq] = describeDataset();
            if (e == RecoveryEvent::Written) lastWritten = seq;
            if (e == RecoveryEvent::Failed) ++failures;
        });
    }
    void TearDown() override
    {
        stopRecovery();
        setRecoveryObserver({});
        setRecoveryTiming(RecoveryTiming{});
        EditorTest::TearDown();
        fs::remove_all(root);
    }

    // Makes the session's copy, whatever the timing says.
    static void copyNow()
    {
        setRecoveryTiming(RecoveryTiming{0, 1000, 4.0, 16});
        finishRecoveryCopies();
        setRecoveryTiming(RecoveryTiming{3600, 1000, 4.0, 16});
    }
    // What the program would find after being killed: the lock let go, the
    // files left as they are, a fresh dataset.
    void killAndRestart()
    {
        stopRecovery();
        EditorTest::TearDown();
        EditorTest::SetUp();
        load({}, "", {});
        open();
        startRecovery(folder);
    }
    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        if (!fs::exists(folder)) return names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static void typeAt(int c, int v, const std::string& text)
    {
        click(c, v);
        type(text);
        keys("Return");
    }

    std::string root, folder;
    std::map<std::uint64_t, std::string> taken;
    std::uint64_t lastWritten = 0;
    int failures = 0;
};

TEST_F(Recovery, RandomEditingBetweenTheSlicesGivesCopiesThatHoldTheDataAsTheyStoodWhenTaken)
{
    setCellAllocator(smallBlockOnly);
    for (unsigned seed : {5u, 6u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TearDown();
        SetUp();
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        std::vector<std::vector<std::string>> rows;
        for (int c = 1; c <= 24; ++c)
            rows.push_back({std::to_string(c), c % 2 ? "m" : "f", std::to_string(c * 7 % 5), "2.5"});
        load({"Age", "Sex", "Grade", "Score"}, "NCNN", rows);
        EDITOR_VAR.EDITOR_WIDTH = 1240;
        EDITOR_VAR.EDITOR_HEIGHT = 900;
        open();
        ASSERT_GT(EDITOR_VAR.PAGE_ROWS, 32);
        startRecovery(folder);
        // Every change wants a copy, and each slice copies one row, so that
        // the edits fall between the slices of a copy being taken.
        setRecoveryTiming(RecoveryTiming{3600, pick(1, 40), 0.0, 1});
        TestUser user;
        user.always("Torvik Error Message").press("OK");
        user.always("Message").press("Yes");

        int checks = 0;
        for (int step = 0; step < 240; ++step) {
            const Dataset& d = GLOBAL_VAR.DATA;
            const int cases = d.N_CASES, vars = d.N_VARS;
            switch (pick(0, 9)) {
            case 0: case 1: case 2: {
                const int v = pick(1, std::min(vars + 1, 6)), c = pick(1, std::min(cases + 1, 30));
                const bool text = v <= vars && d.VAR_TYPE[v] == 'C';
                typeAt(c, v, text ? std::string(1, char('a' + pick(0, 25))) + "x" : std::to_string(pick(-50, 999)));
                break;
            }
            case 3:
                if (cases > 2) {
                    click(pick(1, cases), 1);
                    click(pick(1, cases), vars, true);
                    ED_COPY();
                    click(pick(1, cases), 1);
                    ED_PASTE();
                }
                break;
            case 4:
                if (cases > 4) {
                    const int c = pick(1, cases - 2);
                    click(c, 1);
                    click(c + pick(0, 2), 1, true);
                    ED_REMOVEROW();
                }
                break;
            case 5:
                if (cases > 0 && cases < 30) {
                    click(pick(1, cases), pick(1, vars));
                    ED_INSERTROW();
                }
                break;
            case 6:
                if (EDITOR_VAR.OP_COUNT > 0) ED_UNDO();
                break;
            case 7:
                if (EDITOR_VAR.REDO_COUNT > 0) ED_REDO();
                break;
            default:
                for (int k = pick(1, 6); k > 0; --k) recoveryTick();
                break;
            }
            settle();
            for (int k = pick(0, 2); k > 0; --k) recoveryTick();
            // Read as a program started now would: the last copy written, or
            // the one being written, whole.
            if (pick(0, 7) == 0 && lastWritten > 0) {
                RecoveryCopy copy;
                ASSERT_EQ(readRecoveryFile(recoveryCopyFile(), copy), RecoveryRead::Ok) << step;
                ASSERT_GE(copy.sequence, lastWritten) << step;
                ASSERT_EQ(describeCopy(copy), taken[copy.sequence]) << "step " << step << " copy " << copy.sequence;
                ++checks;
            }
        }
        // How many copies there are depends on how fast the writer is; the
        // seeds give a few dozen steps that read a copy back.
        EXPECT_GT(checks, 3);
        EXPECT_GT(taken.size(), 3u);

        // The last change is copied too, then the program is killed and
        // started again: the offer opens exactly that copy.
        copyNow();
        const std::string atKill = describeDataset();
        ASSERT_EQ(taken.rbegin()->second, atKill);
        user.clearRecords();
        killAndRestart();
        {
            TestUser again;
            again.expect("Message").press("Yes");
            OFFERRECOVERY();
            EXPECT_EQ(again.numbers("message"), std::vector<int>{143});
        }
        EXPECT_EQ(describeDataset(), atKill);
        EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 1);
    }
}

TEST_F(Recovery, TheOfferSaysWhenAndWhenceAndTheRecoveredDataAreSavedWhereTheUserSays)
{
    load({"Marker", "Group"}, "NC", {{"1.25", "case"}, {"-7", "control"}});
    FILE_SPEC.DATA_FILE_NAME = "/data/study.csv";
    open();
    startRecovery(folder);
    typeAt(3, 1, "42.5");
    typeAt(3, 2, "late");
    EXPECT_TRUE(filesInFolder().empty()) << "no copy before it is due";
    copyNow();
    const std::string typed = describeDataset();
    killAndRestart();

    TestUser user;
    user.expect("Message").check([](LiveWindow& w) {
        EXPECT_NE(joined(w).find("from /data/study.csv"), std::string::npos) << joined(w);
        EXPECT_NE(joined(w).find("was written on 20"), std::string::npos) << joined(w);
    }).press("Yes");
    OFFERRECOVERY();
    EXPECT_EQ(describeDataset(), typed);
    EXPECT_EQ(GETVIRTUAL(3, 1), "      42.500");
    EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), "/data/study.csv (recovered)");
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 1);
    // The copy opened is the session's own until the data are saved.
    ASSERT_EQ(filesInFolder().size(), 2u);
    EXPECT_TRUE(fs::exists(recoveryCopyFile()));

    const std::string saved = root + "/saved.csv";
    user.expectSaveFile("Save As").returns(saved);
    ED_SAVDTA();
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_FALSE(fs::exists("/data/study.csv (recovered)"));
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 0);
    EXPECT_FALSE(fs::exists(recoveryCopyFile())) << "saved data need no copy";
}

// Texts of 12 characters in more than 12 bytes come back whole from the copy
// of a program that was killed: values and a name, beside ASCII ones.
TEST_F(Recovery, NamesAndValuesBeyondTwelveBytesComeBackWholeFromTheCopy)
{
    const std::string tokyo4 = "\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac";
    const std::string orsted = "\xc3\x98rstedsvej_1";
    const std::string twelve = "\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1"
                               "\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1";
    load({"Marker", "Site"}, "NC", {{"1", "Oslo"}, {"2", "Z\xc3\xbcrich"}});
    open();
    startRecovery(folder);
    typeAt(1, 2, tokyo4);
    typeAt(3, 2, orsted);
    typeAt(4, 2, twelve);
    typeAt(0, 2, tokyo4);
    copyNow();
    killAndRestart();

    TestUser user;
    user.expect("Message").press("Yes");
    OFFERRECOVERY();
    const Dataset& d = GLOBAL_VAR.DATA;
    ASSERT_EQ(d.N_CASES, 4);
    EXPECT_EQ(d.VAR_NAME[2].trimmed(), tokyo4);
    const std::string want[] = {tokyo4, "Z\xc3\xbcrich", orsted, twelve};
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(CHARVM(c, 2).trimmed(), want[c - 1]) << c;
    EXPECT_EQ(REALVM(2, 1), 2.0);
}

TEST_F(Recovery, DiscardingAsksOnceMoreCancelKeepsTheCopyAndAnotherProgramsCopyIsNotOffered)
{
    load({"A"}, "N", {{"1"}});
    open();
    startRecovery(folder);
    typeAt(2, 1, "2");
    copyNow();
    killAndRestart();
    {
        TestUser user;
        user.expect("Message").press("Cancel");
        OFFERRECOVERY();
    }
    ASSERT_EQ(filesInFolder().size(), 2u) << "kept for the next start";
    {
        // While this program holds the ended copy's claim another program
        // started now does not offer it; here the claim is gone again.
        std::vector<EndedCopy> claimed = claimEndedCopies(folder);
        ASSERT_EQ(claimed.size(), 1u);
        EXPECT_TRUE(claimEndedCopies(folder).empty());
        releaseEndedCopy(claimed[0], folder);
    }
    {
        TestUser user;
        user.expect("Message").press("No");   // 143: discard
        user.expect("Message").press("No");   // 144: not after all
        user.expect("Message").press("No");   // 143 again
        user.expect("Message").press("Yes");  // 144: discard it
        OFFERRECOVERY();
        EXPECT_EQ(user.numbers("message"), (std::vector<int>{143, 144, 143, 144}));
    }
    EXPECT_TRUE(filesInFolder().empty());
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 0);
}

TEST_F(Recovery, ADamagedCopyIsRefusedWholeAndKeptAside)
{
    load({"A", "B"}, "NC", {{"1", "x"}, {"2", "y"}});
    open();
    startRecovery(folder);
    typeAt(3, 1, "3");
    copyNow();
    const std::string path = recoveryCopyFile();
    const auto size = fs::file_size(path);
    killAndRestart();
    for (int damage : {0, 1}) {
        if (damage == 0) {
            fs::resize_file(path, size - 1);
        } else {
            std::FILE* f = std::fopen(path.c_str(), "r+b");
            std::fseek(f, 60, SEEK_SET);
            const int byte = std::fgetc(f);
            std::fseek(f, 60, SEEK_SET);
            std::fputc(byte ^ 0x10, f);
            std::fclose(f);
        }
        TestUser user;
        user.expect("Message").check([&](LiveWindow& w) {
            EXPECT_NE(joined(w).find(".damaged"), std::string::npos) << joined(w);
        }).press("OK");
        OFFERRECOVERY();
        EXPECT_EQ(user.numbers("message"), std::vector<int>{145});
        EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 0) << "nothing of it loaded";
        ASSERT_EQ(filesInFolder().size(), 1u);
        const std::string aside = folder + "/" + filesInFolder()[0];
        EXPECT_NE(aside.find(".damaged"), std::string::npos);
        if (damage == 0) fs::rename(aside, path);  // once more, with a flipped byte
        else fs::remove(aside);
        TestUser none;
        if (damage == 1) OFFERRECOVERY();  // set aside, never offered again
    }
}

TEST_F(Recovery, TheCopyGoesWhenTheDataAreDiscardedOrTheProgramEndsAndANormalSessionWritesNothing)
{
    load({"A"}, "N", {{"1"}});
    open();
    startRecovery(folder);
    for (int k = 0; k < 5; ++k) recoveryTick();
    EXPECT_FALSE(fs::exists(folder)) << "no changes, nothing written";

    // 1000 changed cells make a copy at once, 999 do not.
    for (int k = 0; k < 999; ++k) noteRecoveryChange(1);
    EDITOR_VAR.DATA_CHANGED = 1;
    finishRecoveryCopies();
    EXPECT_FALSE(fs::exists(folder));
    noteRecoveryChange(1);
    finishRecoveryCopies();
    EXPECT_TRUE(fs::exists(recoveryCopyFile()));

    // New, answered No to saving: the data are discarded, and so is the copy.
    {
        TestUser user;
        user.expect("Message").press("No");
        ED_NEW();
        settle();
    }
    EXPECT_FALSE(fs::exists(recoveryCopyFile()));

    typeAt(1, 1, "7");
    copyNow();
    EXPECT_TRUE(fs::exists(recoveryCopyFile()));
    endRecovery();
    EXPECT_TRUE(filesInFolder().empty()) << "a normal end leaves neither the copy nor its lock";
}

TEST_F(Recovery, ACopyThatCannotBeWrittenIsSaidOnceAndTheEditingGoesOn)
{
    load({"A"}, "N", {{"1"}});
    open();
    // A file where the folder should be: no folder can be made there.
    std::FILE* f = std::fopen((root + "/recovery").c_str(), "w");
    std::fclose(f);
    startRecovery(folder);
    setRecoveryTiming(RecoveryTiming{0, 1000, 4.0, 16});
    {
        TestUser user;
        user.expect("Message").press("OK");
        typeAt(2, 1, "5");
        finishRecoveryCopies();
        typeAt(3, 1, "6");
        finishRecoveryCopies();
        EXPECT_EQ(user.numbers("message"), std::vector<int>{146});
    }
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(GETVIRTUAL(3, 1), "       6.000");
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 1);
}

}  // namespace
