// The history file: its fixed binary record, read whole and written whole.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "state/global_state.h"
#include "app/history_file.h"
#include "data/file_replace.h"

namespace {
namespace fs = std::filesystem;

// Gives each test fresh globals and a folder to work in. READHISTORY and WRITEHISTORY pass their
// values through EDITOR_VAR and FILE_SPEC, so the tests set and check those globals as well as the
// bytes on disk.
class HistoryFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobalState();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("torvik-history-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Only the name is made here; a test that needs the file writes it first.
        path = (dir / "Torvik.hst").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    static void writeBytes(const std::string& p, const std::vector<unsigned char>& bytes)
    {
        // Binary mode stops newline translation, and the stream closes at the return, so the next
        // reader finds the bytes on disk.
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<unsigned char> readBytes(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        // istreambuf_iterator hands over raw bytes without skipping white space. A file that can't
        // be opened gives an empty vector.
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
    std::string path;
};

void putText(std::vector<unsigned char>& out, const std::string& s)
{
    std::string padded = s;
    // The width counts bytes, not characters: "/data/in" gets 121 blanks after its 8 bytes. A text
    // longer than 129 bytes would be cut.
    padded.resize(129, ' ');
    out.insert(out.end(), padded.begin(), padded.end());
}

// A record laid out by hand: four little-endian integers, then twelve texts
// of 129 bytes.
std::vector<unsigned char> handMadeRecord()
{
    // The low byte comes first, so 0x28 + 3 * 256 gives 808. EDITOR_Y exercises the sign, and
    // 65792 = 65536 + 256 needs the third byte: a reader that took only two would get 256.
    std::vector<unsigned char> r = {
        0x78, 0x00, 0x00, 0x00,  // EDITOR_X 120
        0xF6, 0xFF, 0xFF, 0xFF,  // EDITOR_Y -10
        0x28, 0x03, 0x00, 0x00,  // EDITOR_WIDTH 808
        0x00, 0x01, 0x01, 0x00,  // EDITOR_HEIGHT 65792
    };
    putText(r, "/data/in");
    putText(r, "/data/out");
    putText(r, "/data/in/first.csv");
    putText(r, "/data/in/Second File.txt");
    // The two folders come first and the recent files 1 to 10 after them, so these are the empty
    // slots 3 to 9.
    for (int k = 3; k <= 9; ++k) putText(r, "");
    putText(r, std::string(129, 'x'));  // a name that fills its whole field
    return r;
}

TEST_F(HistoryFile, RecordIsReadIntoTheFieldsAndWrittenBackByteForByte)
{
    const std::vector<unsigned char> original = handMadeRecord();
    // The size is 4 * 4 + 12 * 129 = 1564 bytes.
    ASSERT_EQ(original.size(), HISTORY_RECORD_BYTES);
    writeBytes(path, original);

    ASSERT_EQ(READHISTORY(path), 0);
    EXPECT_EQ(EDITOR_VAR.EDITOR_X, 120);
    EXPECT_EQ(EDITOR_VAR.EDITOR_Y, -10);
    EXPECT_EQ(EDITOR_VAR.EDITOR_WIDTH, 808);
    EXPECT_EQ(EDITOR_VAR.EDITOR_HEIGHT, 65792);
    EXPECT_EQ(FILE_SPEC.DATA_FOLDER.trimmed(), "/data/in");
    EXPECT_EQ(FILE_SPEC.OUTPUT_FOLDER.trimmed(), "/data/out");
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[1].trimmed(), "/data/in/first.csv");
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[2].trimmed(), "/data/in/Second File.txt");
    EXPECT_TRUE(FILE_SPEC.RECENT_FILES[3].isBlank());
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[10].str(), std::string(129, 'x'));

    // Written over a file of zeros, the record comes back exactly.
    writeBytes(path, std::vector<unsigned char>(HISTORY_RECORD_BYTES, 0));
    // The file has to exist before the write. Its zeros make sure that bytes left over from the
    // first file can't pass for written ones.
    ASSERT_EQ(WRITEHISTORY(path), 0);
    EXPECT_EQ(readBytes(path), original);
}

// Each text field is either a file name in UTF-8 without control characters
// or taken as blank; the bad field spoils nothing else in the record.
TEST_F(HistoryFile, ATextFieldThatIsNoFileNameIsTakenAsBlank)
{
    const struct {
        const char* what;
        // A std::string, because the NUL row holds a zero byte inside its text; the length 13
        // given there keeps the part after it.
        std::string text;
        bool kept;
    } fields[] = {
        {"plain", "/data/in/plain.csv", true},
        {"two-, three- and four-byte characters", "/data/M\xC3\xBCller/\xE2\x82\xAC\xF0\x9F\x93\x88.csv", true},
        {"the largest code point", "/x\xF4\x8F\xBF\xBF", true},
        {"a tab", "/data/a\tb.csv", false},
        {"a NUL", std::string("/data/a\0b.csv", 13), false},
        {"an escape", "/data/\x1B[31m.csv", false},
        {"DEL", "/data/a\x7F.csv", false},
        {"a C1 control (NEL, U+0085)", "/data/a\xC2\x85.csv", false},
        {"a lone continuation byte", "/data/a\x80.csv", false},
        {"a byte that is never UTF-8", "/data/\xFF.csv", false},
        {"an overlong slash", "/data/\xC0\xAF.csv", false},
        {"a surrogate", "/data/\xED\xA0\x80.csv", false},
        {"beyond U+10FFFF", "/data/\xF4\x90\x80\x80.csv", false},
        {"Latin-1, not UTF-8", "/data/M\xFCller.csv", false},
    };
    std::vector<unsigned char> record = handMadeRecord();
    for (const auto& f : fields) {
        SCOPED_TRACE(f.what);
        // The field as the tenth recent file; the rest of the record as made by hand.
        std::string padded = f.text;
        padded.resize(129, ' ');
        // Offset 16 + 11 * 129 = 1435 is where the last text starts, and 129 bytes from there end
        // exactly at 1564. Copying the full padded width also wipes the text of the round before.
        std::copy(padded.begin(), padded.end(), record.begin() + 16 + 11 * 129);
        // Without this, a slot that the read left alone could pass with the value of an earlier
        // round.
        resetGlobalState();
        writeBytes(path, record);
        // A rejected text is no failure of the read: the result is 0 for the bad rows too.
        ASSERT_EQ(READHISTORY(path), 0);
        EXPECT_EQ(FILE_SPEC.RECENT_FILES[10].str(), f.kept ? padded : std::string(129, ' '));
        EXPECT_EQ(EDITOR_VAR.EDITOR_WIDTH, 808);
        EXPECT_EQ(FILE_SPEC.DATA_FOLDER.trimmed(), "/data/in");
        EXPECT_EQ(FILE_SPEC.RECENT_FILES[2].trimmed(), "/data/in/Second File.txt");
    }

    // A character cut by the end of its field is no character.
    std::string cut = std::string(128, 'a') + "\xC3";
    // 128 letters and one lead byte fill the 129 bytes, so the second byte of the character would
    // lie past the field.
    std::copy(cut.begin(), cut.end(), record.begin() + 16 + 11 * 129);
    writeBytes(path, record);
    ASSERT_EQ(READHISTORY(path), 0);
    EXPECT_TRUE(FILE_SPEC.RECENT_FILES[10].isBlank());

    // A file of random bytes gives no folders and no recent files (in 129
    // random bytes a control character or a broken sequence is all but certain;
    // the seed makes it so).
    std::mt19937 random(20240611);
    std::vector<unsigned char> noise(HISTORY_RECORD_BYTES);
    // The cast keeps the low eight bits of each number. The standard fixes the sequence of mt19937
    // for a given seed, so the noise is the same on each run.
    for (unsigned char& b : noise) b = static_cast<unsigned char>(random());
    writeBytes(path, noise);
    // The length is right, so the read succeeds. The four integers may take whatever value the
    // noise gives them and are not checked.
    ASSERT_EQ(READHISTORY(path), 0);
    EXPECT_TRUE(FILE_SPEC.DATA_FOLDER.isBlank());
    EXPECT_TRUE(FILE_SPEC.OUTPUT_FOLDER.isBlank());
    for (int k = 1; k <= 10; ++k) EXPECT_TRUE(FILE_SPEC.RECENT_FILES[k].isBlank()) << k;
}

TEST_F(HistoryFile, TheCurrentValuesAreWhatIsWritten)
{
    // WRITEHISTORY needs an existing file. This one holds other values than the globals, which
    // shows below whose values win.
    writeBytes(path, handMadeRecord());
    EDITOR_VAR.EDITOR_X = 7;
    EDITOR_VAR.EDITOR_Y = 8;
    EDITOR_VAR.EDITOR_WIDTH = 600;
    EDITOR_VAR.EDITOR_HEIGHT = 400;
    FILE_SPEC.DATA_FOLDER = "/elsewhere";
    FILE_SPEC.RECENT_FILES[1] = "/elsewhere/a.csv";
    ASSERT_EQ(WRITEHISTORY(path), 0);

    // Clears the globals, so that the values checked next must come from the file.
    resetGlobalState();
    ASSERT_EQ(READHISTORY(path), 0);
    EXPECT_EQ(EDITOR_VAR.EDITOR_X, 7);
    EXPECT_EQ(EDITOR_VAR.EDITOR_Y, 8);
    EXPECT_EQ(EDITOR_VAR.EDITOR_WIDTH, 600);
    EXPECT_EQ(EDITOR_VAR.EDITOR_HEIGHT, 400);
    EXPECT_EQ(FILE_SPEC.DATA_FOLDER.trimmed(), "/elsewhere");
    // The test did not set this folder, so the start value was written, not the "/data/out" of the
    // old file.
    EXPECT_EQ(FILE_SPEC.OUTPUT_FOLDER.trimmed(), "C:\\Program Files\\Torvik\\Torvik_Output");
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[1].trimmed(), "/elsewhere/a.csv");
    // The old file had "Second File.txt" in this slot; a blank shows that the record was replaced
    // as a whole, not merged.
    EXPECT_TRUE(FILE_SPEC.RECENT_FILES[2].isBlank());
    EXPECT_EQ(readBytes(path).size(), HISTORY_RECORD_BYTES);
}

TEST_F(HistoryFile, AnUnreadableFileIsAFailureAndChangesNothing)
{
    std::vector<unsigned char> shortRecord = handMadeRecord();
    // One byte short, 1563 instead of 1564, with the beginning still intact.
    shortRecord.pop_back();
    writeBytes(path, shortRecord);
    const std::string missing = (dir / "none.hst").string();
    fs::create_directory(dir / "folder.hst");

    for (const std::string& p : {path, missing, (dir / "folder.hst").string()}) {
        resetGlobalState();
        // 55 differs from the 120 in the short record, so a read that stored fields before
        // noticing the missing byte would show.
        EDITOR_VAR.EDITOR_X = 55;
        EXPECT_EQ(READHISTORY(p), 1) << p;
        EXPECT_EQ(EDITOR_VAR.EDITOR_X, 55) << p;
        EXPECT_EQ(FILE_SPEC.DATA_FOLDER.trimmed(), "C:\\Program Files\\Torvik\\Torvik_Data") << p;
    }
}

TEST_F(HistoryFile, AWriteThatFailsLeavesTheOldRecordWhole)
{
    const std::vector<unsigned char> old = handMadeRecord();
    writeBytes(path, old);
    // Makes the new record differ from the old one, so a write that got through would change the
    // file.
    FILE_SPEC.DATA_FOLDER = "/elsewhere";
    SaveFault full;
    full.writeFailsAfter = 10;  // the disk fills ten bytes into the record
    setSaveFault(full);
    EXPECT_EQ(WRITEHISTORY(path), 1);
    // The fault stays set until it is replaced, so it is cleared before the checks and the tests
    // that follow.
    setSaveFault(SaveFault{});
    EXPECT_EQ(readBytes(path), old);
    for (const auto& entry : fs::directory_iterator(dir))  // no new file left beside it
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(HistoryFile, WritingNeverCreatesTheFile)
{
    // The folder exists and only the file is missing, so the failure is not due to a bad path.
    const std::string missing = (dir / "none.hst").string();
    EXPECT_EQ(WRITEHISTORY(missing), 1);
    EXPECT_FALSE(fs::exists(missing));
}

// A shared run folder that the user may not add a file to, with a history
// file they may write: the record goes over the old one where it stands,
// and no new file is tried beside it.
TEST_F(HistoryFile, AFolderThatTakesNoNewFileGetsTheRecordWrittenInPlace)
{
    writeBytes(path, handMadeRecord());
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    FILE_SPEC.DATA_FOLDER = "/elsewhere";
    FILE_SPEC.RECENT_FILES[1] = "/elsewhere/new.csv";
    const std::vector<unsigned char> expected = historyRecord();

    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    // The superuser may add to any folder: for them the folder refuses the
    // new file as it refuses everyone else.
    SaveFault refuses;
    refuses.createFails = ::geteuid() == 0;
    setSaveFault(refuses);
    const int written = WRITEHISTORY(path);
    setSaveFault(SaveFault{});
    fs::permissions(dir, fs::perms::owner_all);

    EXPECT_EQ(written, 0);
    EXPECT_EQ(readBytes(path), expected);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, not a new one renamed over it
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(dir)) entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1);
    resetGlobalState();
    ASSERT_EQ(READHISTORY(path), 0);
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[1].trimmed(), "/elsewhere/new.csv");
}

}  // namespace
