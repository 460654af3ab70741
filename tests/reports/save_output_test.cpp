// Saving results: the dialog's choices, the text file made of the chosen
// reports' texts, the name rules, the overwrite question, files that cannot
// be written, and the graph bitmaps.

#include <algorithm>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QFile>
#include <gtest/gtest.h>

#include "data/file_replace.h"
#include "state/global_state.h"
#include "output_support.h"
#include "reports/output_commands.h"
#include "reports/save_output.h"
#include "support/gui_support.h"

namespace {

using namespace outputtest;

// These labels must equal the check boxes' texts exactly: the scripts untick and query by them,
// and darkestLabelInk compares whole strings.
const char* const kFreq = "Frequencies of Input Data by Surrogate Value";
const char* const kProb = "ROC Probabilities by Surrogate Value";
const char* const kStat = "ROC Statistics";
const char* const kThresh = "Decision Threshold Data by Surrogate Value";
const char* const kRoc = "ROC Graphics";
const char* const kCi = "Plot of Confidence Interval(s) for ROC Area";

// Texts as the report windows hold them, each recognisable, with empty
// lines, inner blanks and an 80-character rule.
const std::string kFreqText = "\r\n    DATA FREQUENCIES\r\n\r\n  1.000  3  1\r\n" + std::string(80, '_') + "\r\n";
// The four texts differ from one another, so a file that joins them in a wrong order, or adds
// anything between them, cannot compare equal.
const std::string kProbText = "\r\n  ROC PROBABILITIES\r\n    0.500   0.2500\r\n";
const std::string kStatText = "\r\n  STATISTICS\r\n        Area = 0.7500\r\n\r\n";
const std::string kThreshText = "\r\n  THRESHOLDS\r\n  (.,.)\r\n";

class SaveOutput : public OutputTest {
protected:
    // Fills the four text windows and leaves both graph windows alone, so a run after it asks for
    // one text file name and for no picture name.
    void fillAllReports()
    {
        fillReport(GLOBAL_VAR.FREQ_WINDOW, freq_, kFreqText);
        fillReport(GLOBAL_VAR.PROB_WINDOW, prob_, kProbText);
        fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, kStatText);
        fillReport(GLOBAL_VAR.THRESH_WINDOW, thresh_, kThreshText);
    }
};

TEST_F(SaveOutput, TheTextFileIsTheChosenReportsTextsInTheirFixedOrderByteForByte)
{
    struct Case {
        std::vector<const char*> untick;
        std::string expected;
    };
    // Unticking the frequencies and the statistics, for example, leaves the probabilities directly
    // followed by the thresholds, with no gap or separator where a report was left out.
    const Case cases[] = {
        {{}, kFreqText + kProbText + kStatText + kThreshText},
        {{kFreq, kProb, kThresh}, kStatText},
        {{kFreq, kStat}, kProbText + kThreshText},
    };
    int n = 0;
    for (const Case& c : cases) {
        fillAllReports();
        // A new name for each case (out1, out2, out3) keeps the overwrite question away, which
        // this script does not expect.
        const std::string name = "out" + std::to_string(++n);
        TestUser user;
        // The step is kept by reference because the number of boxes to untick differs from case to
        // case. The whole script has to stand before MA_SAVOUT runs, since the dialogs come up
        // inside that call.
        ScriptStep& dialog = user.expect("Save Output");
        for (const char* label : c.untick) dialog.untick(label);
        dialog.press("OK");
        user.expectSaveFile("Save Textual Data As:").returns(name);
        // A cancelled dialog returns 2 as well, so the value does not prove that anything was
        // saved; the comparison of the file does.
        EXPECT_EQ(MA_SAVOUT(), 2);
        EXPECT_EQ(readFile(path(QString::fromStdString(name + ".txt"))), c.expected) << name;
        EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
        EXPECT_TRUE(FILE_SPEC.OUTPUT_FILE_NAME.isBlank());
    }
}

// The accuracy at cut-offs is the last report of the text file, and only
// where its window holds a result is it offered.
TEST_F(SaveOutput, TheAccuracyReportFollowsTheOthersInTheTextFile)
{
    const std::string accuracyText = "\r\n  ACCURACY\r\n    4.000 YC  44  7  13  45  0.6386\r\n";
    TextBox accuracy;
    fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, kStatText);
    fillReport(GLOBAL_VAR.ACCURACY_WINDOW, accuracy, accuracyText);
    TestUser user;
    user.expect("Save Output")
        .check([](LiveWindow& w) {
            EXPECT_TRUE(w.isChecked("Accuracy at Cut-offs"));
            EXPECT_TRUE(w.isEnabled("Accuracy at Cut-offs"));
        })
        .press("OK");
    user.expectSaveFile("Save Textual Data As:").returns("both");
    MA_SAVOUT();
    EXPECT_EQ(readFile(path("both.txt")), kStatText + accuracyText);

    // Only the flag is cleared while the text box stays attached, so this shows that hasReport
    // decides whether the report is offered.
    GLOBAL_VAR.ACCURACY_WINDOW.hasReport = 0;
    user.expect("Save Output")
        .check([](LiveWindow& w) {
            EXPECT_FALSE(w.isChecked("Accuracy at Cut-offs"));
            EXPECT_FALSE(w.isEnabled("Accuracy at Cut-offs"));
        })
        .press("Cancel");
    MA_SAVOUT();
    // The global window outlives this test's own text box and must not keep pointing to it after
    // the test returns.
    GLOBAL_VAR.ACCURACY_WINDOW.textBox = nullptr;
}

// The darkest grey level of a check box's label, as the box is painted.
int darkestLabelInk(LiveWindow& w, const char* label)
{
    for (QCheckBox* c : w.widget()->findChildren<QCheckBox*>())
        if (c->text() == QLatin1String(label)) {
            // The widget is rendered to an image, so the colour a person would see is measured
            // rather than the enabled flag.
            const QImage image = c->grab().toImage();
            // The label stands right of the indicator.
            const int from = c->iconSize().width() + 8;
            // Grey levels run from 0 for black to 255 for white; starting at white lets any darker
            // pixel take over.
            int darkest = 255;
            for (int y = 0; y < image.height(); ++y)
                for (int x = from; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
            return darkest;
        }
    // The recorded failure is what fails the test for a missing label: the -1 returned below would
    // by itself pass the check for black, which asks for less than 40.
    ADD_FAILURE() << "no check box " << label;
    return -1;
}

TEST_F(SaveOutput, ChoicesStartTickedWhereAWindowHoldsAResultAndAreGreyedElsewhere)
{
    // Only the statistics get a result; the other boxes examined below must therefore be unticked
    // and disabled.
    fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, kStatText);
    TestUser user;
    user.expect("Save Output")
        .check([](LiveWindow& w) {
            EXPECT_TRUE(w.isChecked(kStat));
            EXPECT_TRUE(w.isEnabled(kStat));
            // Below 40 counts as black and above 90 as grey. A level between the two fails
            // whichever check is made, so the two looks must be clearly apart.
            EXPECT_LT(darkestLabelInk(w, kStat), 40);  // black
            for (const char* label : {kFreq, kProb, kThresh, kRoc, kCi}) {
                EXPECT_FALSE(w.isChecked(label)) << label;
                EXPECT_FALSE(w.isEnabled(label)) << label;
                // Grey, not black: a person sees that it cannot be chosen.
                EXPECT_GT(darkestLabelInk(w, label), 90) << label;
            }
            EXPECT_TRUE(w.isDefault("OK"));
            int r, g, b;
            // The three numbers have no value until buttonColour has filled them, so the test
            // stops here if the colour cannot be read.
            ASSERT_TRUE(w.buttonColour("OK", r, g, b));
            EXPECT_EQ(Rgb({r, g, b}), Colour::Green);
            ASSERT_TRUE(w.buttonColour("Cancel", r, g, b));
            EXPECT_EQ(Rgb({r, g, b}), Colour::Red);
            const std::vector<std::string> texts = w.texts();
            for (const char* line : {"Check or uncheck the boxes to save the desired output.",
                                     "The following will be saved into a single text (.txt) file.",
                                     "The following will be saved into separate picture files (.bmp, .png, .svg or .pdf)."})
                EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
        })
        .screenshot(screenshotPath("save-output-dialog.png"))
        .press("Cancel");  // nothing is asked or saved
    EXPECT_EQ(MA_SAVOUT(), 2);
    // This counts the files of the current folder, so the test relies on starting in an empty one.
    EXPECT_EQ(QDir(".").entryList(QDir::Files).size(), 0);
}

TEST_F(SaveOutput, ANameWithoutTheExactEndingGetsItAppended)
{
    // The ending is compared with its case: "results.TXT" does not count as ending in .txt and
    // becomes "results.TXT.txt". A name that is nothing but the ending gets it once more, and
    // blanks around a name are dropped.
    const std::pair<std::string, std::string> cases[] = {
        {"results", "results.txt"}, {"results.TXT", "results.TXT.txt"}, {"a.b", "a.b.txt"},
        {"kept.txt", "kept.txt"},   {".txt", ".txt.txt"},               {"  padded  ", "padded.txt"},
    };
    for (const auto& [chosen, file] : cases) {
        fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, kStatText);
        TestUser user;
        user.expect("Save Output").press("OK");
        user.expectSaveFile("Save Textual Data As:").returns(chosen);
        MA_SAVOUT();
        EXPECT_EQ(readFile(path(QString::fromStdString(file))), kStatText) << chosen;
        // Hidden files are counted because ".txt.txt" begins with a dot and would otherwise be
        // missed. A count of 1 also shows that nothing was written under the name as typed.
        EXPECT_EQ(QDir(".").entryList(QDir::Files | QDir::Hidden).size(), 1) << chosen;
        // Without the removal the next case would find two files and fail the count.
        QFile::remove(path(QString::fromStdString(file)));
    }
    // The rule is the same for bitmaps, checked here on the function itself without any dialog.
    EXPECT_EQ(outputFileName("graph", ".bmp"), "graph.bmp");
    EXPECT_EQ(outputFileName("graph.Bmp", ".bmp"), "graph.Bmp.bmp");
}

TEST_F(SaveOutput, DecliningTheOverwriteQuestionAsksForANameAgainAndYesReplacesTheFile)
{
    fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, kStatText);
    ASSERT_TRUE(writeFile(path("old.txt"), "keep me\r\n"));
    {
        TestUser user;
        user.expect("Save Output").press("OK");
        // "old" has no ending, yet the question comes: the check for an existing file is made on
        // the completed name, old.txt.
        user.expectSaveFile("Save Textual Data As:").returns("old");
        user.expect("Message").press("No");
        // After No only the file name is asked for again; the choice of reports is kept and its
        // dialog does not return.
        user.expectSaveFile("Save Textual Data As:").returns("new");
        MA_SAVOUT();
        // Message 1 is the overwrite question, and it came once: "new" led to no file that exists.
        EXPECT_EQ(user.numbers("message"), std::vector<int>{1});
        EXPECT_EQ(user.shown().front().caption, "Save Output");
    }
    EXPECT_EQ(readFile(path("old.txt")), "keep me\r\n");
    EXPECT_EQ(readFile(path("new.txt")), kStatText);
    {
        TestUser user;
        user.expect("Save Output").press("OK");
        user.expectSaveFile("Save Textual Data As:").returns("old.txt");
        user.expect("Message").press("Yes");
        MA_SAVOUT();
    }
    // The comparison is of the whole file, so nothing of the old content may remain before or
    // after the report.
    EXPECT_EQ(readFile(path("old.txt")), kStatText);
}

TEST_F(SaveOutput, AFileThatCannotBeCreatedGivesError120AndTheDialogAgain)
{
    // Tests run as root, for whom permissions stop nothing: a path under a
    // regular file, and a folder where the file should be, stop everyone.
    ASSERT_TRUE(writeFile(path("plain"), "x"));
    // A folder of that name counts as existing, so the overwrite question comes first and the
    // failure only after Yes.
    ASSERT_TRUE(QDir(".").mkdir("folder.txt"));
    fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, kStatText);
    TestUser user;
    user.expect("Save Output").press("OK");
    // "plain" is a regular file, so nothing can be created beneath it. No overwrite question comes
    // here, because plain/report.txt does not exist.
    user.expectSaveFile("Save Textual Data As:").returns("plain/report");
    user.expect("Torvik Error Message").press("OK");
    user.expectSaveFile("Save Textual Data As:").returns("folder.txt");
    user.expect("Message").press("Yes");  // it exists
    user.expect("Torvik Error Message").press("OK");
    user.expectSaveFile("Save Textual Data As:").returns("report");
    EXPECT_EQ(MA_SAVOUT(), 2);
    EXPECT_EQ(user.numbers("error"), (std::vector<int>{120, 120}));
    EXPECT_EQ(readFile(path("report.txt")), kStatText);
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 120);  // what the last failure left; the retry saved
    EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
}

TEST_F(SaveOutput, ThreeIndividualGraphsGoToNumberedFilesAfterMessage201)
{
    // A different colour for each group makes it possible to tell below which graph went into
    // which numbered file.
    individualGraphs({Colour::Red, Colour::Green, Colour::Blue});
    TestUser user;
    user.expect("Save Output")
        .check([](LiveWindow& w) {
            EXPECT_TRUE(w.isChecked(kRoc));
            EXPECT_FALSE(w.isEnabled(kStat));
        })
        .press("OK");
    // The number goes between the stem and the ending: "myROC.bmp" becomes myROC(1).bmp,
    // myROC(2).bmp and myROC(3).bmp.
    user.expectSaveFile("Save ROC Graphics As:").returns("myROC.bmp");
    user.expect("Message").press("OK");
    MA_SAVOUT();
    ASSERT_EQ(user.numbers("message"), std::vector<int>{201});
    // The records also hold the dialogs that were shown, so the text is looked for only in those
    // of kind "message".
    for (const ShownRecord& r : user.shown())
        if (r.kind == "message") {
            EXPECT_NE(r.text.find("There are 3 ROC graphs to be saved."), std::string::npos);
        }
    EXPECT_EQ(middleColour("myROC(1).bmp"), Colour::Red);
    EXPECT_EQ(middleColour("myROC(2).bmp"), Colour::Green);
    EXPECT_EQ(middleColour("myROC(3).bmp"), Colour::Blue);
    // The chosen name itself is not used for a file when the graphs are numbered.
    EXPECT_FALSE(QFile::exists("myROC.bmp"));
}

TEST_F(SaveOutput, OneGraphFileFromTheSharedOrTheOnlyGraphAndThePlotAfterIt)
{
    struct Case {
        int groups, multiple;
        Rgb expected;
    };
    // The shared graph is taken whenever GRAPH_MULTIPLE is set, even with a single group (last
    // case); with the setting off, the only group's own graph is taken.
    const Case cases[] = {{3, 1, Colour::Yellow}, {1, 0, Colour::Red}, {1, 1, Colour::Yellow}};
    for (const Case& c : cases) {
        // Both possible sources exist in every round and differ in colour, so the colour of the
        // saved file tells which one was used.
        writeGraphBitmap("tmpROCgrp1.bmp", Colour::Red);
        writeGraphBitmap("tmpROCall.bmp", Colour::Yellow);
        writeGraphBitmap("tmpCIplot.bmp", Colour::Cyan);
        TORVIK_VAR.RUN.GROUP_COUNT = c.groups;
        TORVIK_VAR.SETTINGS.GRAPH_MULTIPLE = c.multiple;
        GLOBAL_VAR.ROC_WINDOW.hasReport = 1;
        GLOBAL_VAR.CI_WINDOW.hasReport = 1;
        TestUser user;
        user.expect("Save Output").press("OK");
        user.expectSaveFile("Save ROC Graphics As:").returns("graph");
        user.expectSaveFile("Save Confidence Interval Plot As:").returns("plot.bmp");
        MA_SAVOUT();
        // One graph makes one file, so the message about several graphs must not appear.
        EXPECT_TRUE(user.numbers("message").empty());
        EXPECT_EQ(middleColour("graph.bmp"), c.expected) << c.groups << " " << c.multiple;
        EXPECT_EQ(middleColour("plot.bmp"), Colour::Cyan);
        // The names are the same in each round; a file left over would bring up an overwrite
        // question that is not in the script.
        QFile::remove("graph.bmp");
        QFile::remove("plot.bmp");
    }
}

TEST_F(SaveOutput, AGraphNamedPngSvgOrPdfIsWrittenInThatFormAnyOtherNameIsABitmap)
{
    struct Case {
        const char* chosen;
        const char* file;
        std::string start;  // of the file's bytes
    };
    // The endings are matched exactly and with their case: "graph.PNG" and "graph.svgz" are
    // treated as names without a known ending and get .bmp. A bare ".pdf" still selects the PDF
    // form, although the ending is added again. In "\x89PNG" the escape stops before P, which is
    // no hexadecimal digit.
    const Case cases[] = {
        {"graph.png", "graph.png", "\x89PNG"}, {"graph.svg", "graph.svg", "<?xml"},
        {"graph.pdf", "graph.pdf", "%PDF"},     {"graph.PNG", "graph.PNG.bmp", "BM"},
        {"graph.svgz", "graph.svgz.bmp", "BM"}, {".pdf", ".pdf.pdf", "%PDF"},
    };
    for (const Case& c : cases) {
        writeGraphBitmap("tmpROCgrp1.bmp", Colour::Red);
        TORVIK_VAR.RUN.GROUP_COUNT = 1;
        GLOBAL_VAR.ROC_WINDOW.hasReport = 1;
        TestUser user;
        user.expect("Save Output").press("OK");
        user.expectSaveFile("Save ROC Graphics As:").returns(c.chosen);
        MA_SAVOUT();
        // Only the opening bytes are compared: they identify the format, while the rest depends on
        // the writer.
        EXPECT_EQ(readFile(path(c.file)).substr(0, c.start.size()), c.start) << c.chosen;
        EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0) << c.chosen;
    }
    // Beyond its first bytes, the PNG must decode and show the graph. The file is still there from
    // the first case because the loop removes nothing.
    Picture png;
    ASSERT_TRUE(png.load("graph.png", PictureFormat::Png));
    Graphics g(png.width(), png.height());
    g.paint(png, 0, 0);
    EXPECT_EQ(g.pixel(320, 240), Colour::Red);
}

TEST_F(SaveOutput, SeveralGraphsInAnotherFormGetTheNumbersAndTheEndingOfTheChosenName)
{
    individualGraphs({Colour::Red, Colour::Green});
    TestUser user;
    user.expect("Save Output").press("OK");
    user.expectSaveFile("Save ROC Graphics As:").returns("myROC.png");
    user.expect("Message").press("OK");
    MA_SAVOUT();
    for (auto [name, colour] : {std::pair{"myROC(1).png", Colour::Red}, std::pair{"myROC(2).png", Colour::Green}}) {
        Picture p;
        ASSERT_TRUE(p.load(name, PictureFormat::Png)) << name;
        Graphics g(p.width(), p.height());
        g.paint(p, 0, 0);
        EXPECT_EQ(g.pixel(320, 240), colour) << name;
    }
    // The numbered files are written in the chosen form only, with no bitmap beside them.
    EXPECT_FALSE(QFile::exists("myROC(1).bmp"));
}

TEST_F(SaveOutput, ABitmapThatCannotBeWrittenGivesError120AndTheDialogAgain)
{
    ASSERT_TRUE(writeFile(path("plain"), "x"));
    individualGraphs({Colour::Red, Colour::Green});
    writeGraphBitmap("tmpCIplot.bmp", Colour::Cyan);
    GLOBAL_VAR.CI_WINDOW.hasReport = 1;
    TestUser user;
    user.expect("Save Output").press("OK");
    user.expectSaveFile("Save ROC Graphics As:").returns("plain/roc");
    user.expect("Message").press("OK");                // 201: two graphs
    user.expect("Torvik Error Message").press("OK");  // the first numbered file already fails
    // The retry starts again from the file name, so message 201 is shown a second time before the
    // files are written.
    user.expectSaveFile("Save ROC Graphics As:").returns("roc");
    user.expect("Message").press("OK");
    user.expectSaveFile("Save Confidence Interval Plot As:").returns("plain/ci");
    user.expect("Torvik Error Message").press("OK");
    // The plot has its own retry: the graphs already saved are not asked for again.
    user.expectSaveFile("Save Confidence Interval Plot As:").returns("ci");
    MA_SAVOUT();
    EXPECT_EQ(user.numbers("error"), (std::vector<int>{120, 120}));
    EXPECT_EQ(middleColour("roc(1).bmp"), Colour::Red);
    EXPECT_EQ(middleColour("roc(2).bmp"), Colour::Green);
    EXPECT_EQ(middleColour("ci.bmp"), Colour::Cyan);
    // Here the successful retries end with 0, whereas the text file's retry above leaves the 120
    // standing.
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
}

// A full disk is said as one (165), not as a read-only file (120), for the
// text and for a graph; the dialog comes again and nothing torn is left.
TEST_F(SaveOutput, AFullDiskIsSaidAsAFullDisk)
{
    fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, kStatText);
    individualGraphs({Colour::Red});
    TestUser user;
    user.expect("Save Output").press("OK");
    user.expectSaveFile("Save Textual Data As:").returns(path("full.txt").toStdString());
    user.expect("Torvik Error Message").press("OK");
    // Cancelling ends the whole command, so no name is asked for the graph that is also ticked.
    user.expectSaveFile("Save Textual Data As:").cancel();
    // The fault is set just before the command and taken back right after it, so that it touches
    // no other save.
    setSaveFault({10, false, false});
    MA_SAVOUT();
    setSaveFault({});
    EXPECT_EQ(user.numbers("error"), std::vector<int>{165});
    // A failed save must leave no file at all under the chosen name, not even a partial one.
    EXPECT_FALSE(QFile::exists(path("full.txt")));
    // The first run's 165 is dropped, so that the list checked below holds the second run's error
    // alone.
    user.clearRecords();
    user.expect("Torvik Error Message").press("OK");
    setSaveFault({10, false, false});
    // This routine is given the file name directly, so the script expects just the error message
    // and no file dialog.
    MA_SAVOUT4(path("full.png").toStdString());
    setSaveFault({});
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 165);
    EXPECT_EQ(user.numbers("error"), std::vector<int>{165});
    EXPECT_FALSE(QFile::exists(path("full.png")));
}

TEST_F(SaveOutput, ACancelledFileDialogEndsTheCommandAndKeepsWhatWasSaved)
{
    fillReport(GLOBAL_VAR.STAT_WINDOW, stat_, kStatText);
    individualGraphs({Colour::Red});
    writeGraphBitmap("tmpCIplot.bmp", Colour::Cyan);
    GLOBAL_VAR.CI_WINDOW.hasReport = 1;
    {
        // Cancelling the text file's dialog asks for no graph name at all.
        TestUser user;
        user.expect("Save Output").press("OK");
        user.expectSaveFile("Save Textual Data As:").cancel();
        MA_SAVOUT();
    }
    {
        TestUser user;
        user.expect("Save Output").press("OK");
        user.expectSaveFile("Save Textual Data As:").returns("text");
        // Cancelling at the graphs also skips the plot: its window has a result, but no dialog for
        // its name is expected.
        user.expectSaveFile("Save ROC Graphics As:").cancel();
        MA_SAVOUT();
    }
    EXPECT_EQ(readFile(path("text.txt")), kStatText);
    // The single text file is the one from the second run; the first, cancelled run created none.
    // The filter leaves out the graph bitmaps in the same folder.
    EXPECT_EQ(QDir(".").entryList({"*.txt"}, QDir::Files).size(), 1);
    // The wait notice must be back at 0 after a cancelled command too, not only after a completed
    // one.
    EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
}

}  // namespace
