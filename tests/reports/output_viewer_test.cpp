// Reopening saved output: text files line for line, the checks that refuse
// what is not plain text, the endings that can be opened, and bitmaps.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "state/global_state.h"
#include "output_support.h"
#include "reports/output_commands.h"
#include "reports/output_viewer.h"
#include "support/gui_support.h"

namespace {

using namespace outputtest;

// Places files in the temporary folder, reopens them through a scripted open dialog and compares
// what the viewer then holds with what the file should give. The user's answers are queued on a
// TestUser before MA_OPENOUT is called, because the dialogs it opens take their answers from that
// script. A negative VIEWER_OPEN means an open viewer and 0 means none. The fixture reads the same
// flag in TearDown to close a viewer that a test leaves open. Refused files are told apart by
// number: 211 when the name's ending is not accepted, 213 when the content is not.
class OutputViewer : public OutputTest {
protected:
    // Reopens `name` through the open dialog; `then` adds the steps that
    // come after the dialog.
    void reopen(TestUser& user, const QString& name, std::function<void()> then = {})
    {
        user.expectOpenFile("Open a Saved Output File:").returns(path(name).toStdString());
        // Runs after the open dialog is queued and before the command starts, so a message box
        // scripted here is answered second.
        if (then) then();
        // The value 2 is expected for shown, refused and cancelled files alike, so callers judge
        // the outcome by VIEWER_OPEN and the error numbers.
        EXPECT_EQ(MA_OPENOUT(), 2);
    }
};

TEST_F(OutputViewer, AReopenedTextFileIsShownLineForLineFromTheTop)
{
    // More lines than the viewer shows, so that the view could be elsewhere.
    std::string file, expected;
    for (int i = 1; i <= 60; ++i) {
        file += "Line " + std::to_string(i) + "   \r\n";  // trailing blanks are dropped
        expected += "Line " + std::to_string(i) + "\r\n";
    }
    file += "\r\n      \r\n";                              // empty and blank lines stay as empty lines
    expected += "\r\n\r\n";
    file += std::string(240, 'x') + std::string(60, 'y') + "\r\n";  // 300 characters: the first 250 stay
    expected += std::string(240, 'x') + std::string(10, 'y') + "\r\n";
    // A report names what the data file names, in UTF-8: cut between characters.
    file += "Gold Standard = R\xc3\xa9gion, " + std::string(224, 'z') + "\xc3\xa9\xc3\xa9\r\n";
    expected += "Gold Standard = R\xc3\xa9gion, " + std::string(224, 'z') + "\r\n";
    file += "unix ending\nlast line without an end";
    expected += "unix ending\r\nlast line without an end\r\n";
    ASSERT_TRUE(writeFile(path("saved.txt"), file));

    TestUser user;
    reopen(user, "saved.txt");
    EXPECT_LT(GLOBAL_VAR.VIEWER_OPEN, 0);
    EXPECT_EQ(viewerText().text(), expected);
    EXPECT_EQ(viewerText().firstVisibleLine(), 1);
    EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
    EXPECT_TRUE(user.numbers("error").empty());
}

TEST_F(OutputViewer, ASavedReportReopensAsItWasSaved)
{
    // No line here has trailing blanks, which the viewer would drop, so the text can be compared
    // unchanged. The leading empty line and the indented title must survive the round trip.
    const std::string report = "\r\n       STATISTICS ASSOCIATED WITH THE ROC\r\n\r\n" +
                               numberedLines(40) + std::string(80, '_') + "\r\n";
    fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, report);
    TestUser user;
    user.expect("Save Output").press("OK");
    // The dialog is answered without an ending, yet the file is reopened as stats.txt, so saving
    // has to add the .txt itself.
    user.expectSaveFile("Save Textual Data As:").returns(path("stats").toStdString());
    MA_SAVOUT();
    reopen(user, "stats.txt");
    EXPECT_EQ(viewerText().text(), report);
    EXPECT_EQ(viewerText().firstVisibleLine(), 1);

    // A second reopen replaces the first viewer's text.
    ASSERT_TRUE(writeFile(path("other.txt"), "other\r\n"));
    reopen(user, "other.txt");
    EXPECT_EQ(viewerText().text(), "other\r\n");
    EXPECT_LT(GLOBAL_VAR.VIEWER_OPEN, 0);
}

TEST_F(OutputViewer, AControlCharacterOrABrokenCharacterIsError213AndTheViewerCloses)
{
    const std::string cases[] = {
        "a\tb",            // tab
        "bell \x07 here",  // other control character
        "caf\xe9",         // a byte beyond ASCII that is no UTF-8 (Latin-1)
        "a\xc2\x85" "b",    // a control character beyond ASCII (U+0085)
        "a\rb",            // carriage return inside a line
        "del\x7f",
        "trailing tab\t",  // after the last blank, still before the last non-blank
    };
    for (const std::string& bad : cases) {
        ASSERT_TRUE(writeFile(path("bad.txt"), "good line\r\n" + bad + "\r\nmore\r\n"));
        TestUser user;
        reopen(user, "bad.txt", [&] { user.expect("Torvik Error Message").press("OK"); });
        EXPECT_EQ(user.numbers("error"), std::vector<int>{213}) << bad;
        EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 213);
        EXPECT_EQ(GLOBAL_VAR.VIEWER_OPEN, 0) << bad;
        EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
    }
}

TEST_F(OutputViewer, OnlyTheExactEndingsTxtAndBmpCanBeOpened)
{
    // The names cover capitals, no ending at all, an accepted ending in the middle and an accepted
    // ending with a letter added.
    for (const char* name : {"graph.BMP", "report.TXT", "notes", "saved.txt.old", "saved.bmpx"}) {
        // The content would pass as plain text, so only the name can cause the refusal.
        ASSERT_TRUE(writeFile(path(name), "plain text\r\n"));
        TestUser user;
        reopen(user, name, [&] { user.expect("Torvik Error Message").press("OK"); });
        EXPECT_EQ(user.numbers("error"), std::vector<int>{211}) << name;
        EXPECT_EQ(GLOBAL_VAR.VIEWER_OPEN, 0) << name;
    }
}

TEST_F(OutputViewer, ACancelledOpenDialogShowsNothing)
{
    TestUser user;
    user.expectOpenFile("Open a Saved Output File:").cancel();
    EXPECT_EQ(MA_OPENOUT(), 2);
    EXPECT_EQ(GLOBAL_VAR.VIEWER_OPEN, 0);
    // Cancelling is not an error: the number stays at the 0 that SetUp left.
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
}

TEST_F(OutputViewer, AReopenedBitmapIsShownAtTheRocGraphsSize)
{
    Graphics g(640, 480, Colour::White);
    g.rectangle(100, 100, 200, 200, Colour::Red, true);
    g.rectangle(0, 470, 639, 479, Colour::Blue, true);  // the rows a small screen's region leaves out
    ASSERT_TRUE(g.writeBmp(path("graph.bmp").toStdString()));
    struct Case {
        int screenHeight, regionHeight;
    };
    // A screen height of 1024 gives the full 480 rows, 600 gives 470, that is rows 0 to 469.
    for (const Case c : {Case{1024, 480}, Case{600, 470}}) {
        GLOBAL_VAR.SCREEN_HEIGHT = c.screenHeight;
        TestUser user;
        reopen(user, "graph.bmp");
        EXPECT_LT(GLOBAL_VAR.VIEWER_OPEN, 0);
        const Graphics& shown = viewerPicture();
        EXPECT_EQ(shown.width(), 640);
        EXPECT_EQ(shown.height(), c.regionHeight);
        EXPECT_EQ(shown.pixel(150, 150), Colour::Red);
        EXPECT_EQ(shown.pixel(50, 50), Colour::White);
        // Tells cutting from scaling: squeezed from 480 to 470 rows, the blue band would start
        // near row 460 and cover this point.
        EXPECT_EQ(shown.pixel(320, 465), Colour::White);
        // The last row shown is 479, inside the blue band, or 469, just above it.
        EXPECT_EQ(shown.pixel(320, c.regionHeight - 1), c.regionHeight == 480 ? Colour::Blue : Colour::White);
    }
}

TEST_F(OutputViewer, AFileNamedBmpThatIsNoBitmapIsInvalidDataNotTheEndOfTheProgram)
{
    // The ending is accepted, so the refusal comes from loading the content and carries 213, not
    // 211.
    ASSERT_TRUE(writeFile(path("fake.bmp"), "this is text\r\n"));
    TestUser user;
    reopen(user, "fake.bmp", [&] { user.expect("Torvik Error Message").press("OK"); });
    EXPECT_EQ(user.numbers("error"), std::vector<int>{213});
    EXPECT_EQ(GLOBAL_VAR.VIEWER_OPEN, 0);
}

TEST_F(OutputViewer, AReopenedPngImageIsShownAsABitmapIs)
{
    Graphics g(640, 480, Colour::White);
    g.rectangle(100, 100, 200, 200, Colour::Red, true);
    ASSERT_TRUE(g.writePng(path("graph.png").toStdString()));
    TestUser user;
    reopen(user, "graph.png");
    EXPECT_LT(GLOBAL_VAR.VIEWER_OPEN, 0);
    const Graphics& shown = viewerPicture();
    EXPECT_EQ(shown.width(), 640);
    EXPECT_EQ(shown.height(), 480);
    EXPECT_EQ(shown.pixel(150, 150), Colour::Red);
    EXPECT_EQ(shown.pixel(50, 50), Colour::White);
    EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);

    // A file named .png that is none is invalid data, as a false bitmap is.
    ASSERT_TRUE(writeFile(path("fake.png"), "this is text\r\n"));
    TestUser other;
    reopen(other, "fake.png", [&] { other.expect("Torvik Error Message").press("OK"); });
    EXPECT_EQ(other.numbers("error"), std::vector<int>{213});
    // The viewer opened for graph.png was still open before this call, so 0 shows that a refused
    // file also closes an earlier viewer.
    EXPECT_EQ(GLOBAL_VAR.VIEWER_OPEN, 0);
}

// A saved drawing is rendered by the program itself in its viewer, a saved
// document goes to the desktop's viewer; other endings are error 211.
TEST_F(OutputViewer, ASavedDrawingOrDocumentGoesToTheDesktopsViewerOtherCasesAreError211)
{
    ASSERT_TRUE(writeFile(path("graph.svg"),
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"480\">"
                          "<rect x=\"100\" y=\"100\" width=\"100\" height=\"100\" fill=\"#ff0000\"/></svg>"));
    {
        TestUser user;
        reopen(user, "graph.svg");
        EXPECT_LT(GLOBAL_VAR.VIEWER_OPEN, 0);
        const Graphics& shown = viewerPicture();
        EXPECT_EQ(shown.pixel(150, 150), Colour::Red);
        EXPECT_EQ(shown.pixel(50, 50), Colour::White);
        EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
    }
    // A file named .svg that is no drawing is invalid data, as a false bitmap is.
    ASSERT_TRUE(writeFile(path("fake.svg"), "saved"));
    {
        TestUser user;
        reopen(user, "fake.svg", [&] { user.expect("Torvik Error Message").press("OK"); });
        EXPECT_EQ(user.numbers("error"), std::vector<int>{213});
    }
    for (const char* name : {"graph.pdf"}) {
        ASSERT_TRUE(writeFile(path(name), "saved"));
        TestUser user;
        reopen(user, name);
        std::vector<std::string> documents;
        for (const ShownRecord& r : user.shown())
            if (r.kind == "document") documents.push_back(r.caption);
        EXPECT_EQ(documents, std::vector<std::string>{path(name).toStdString()}) << name;
        EXPECT_TRUE(user.numbers("error").empty()) << name;
        EXPECT_EQ(GLOBAL_VAR.VIEWER_OPEN, 0) << name;
        EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0) << name;
    }
    for (const char* name : {"graph.PNG", "graph.SVG", "graph.Pdf", "graph.svgz"}) {
        ASSERT_TRUE(writeFile(path(name), "saved"));
        TestUser user;
        reopen(user, name, [&] { user.expect("Torvik Error Message").press("OK"); });
        EXPECT_EQ(user.numbers("error"), std::vector<int>{211}) << name;
    }
}

// Where the desktop has no viewer for a kind of file (here: no opener at
// all), showing one is refused, so that the caller can say error 211.
TEST_F(OutputViewer, ADocumentNothingCanShowIsRefused)
{
    ASSERT_TRUE(writeFile(path("graph.pdf"), "saved"));
    QTemporaryDir empty;
    const QByteArray before = qgetenv("PATH");
    qputenv("PATH", empty.path().toLocal8Bit());
    EXPECT_FALSE(openDocument(path("graph.pdf").toStdString()));
    qputenv("PATH", before);
}

}  // namespace
