// The error, warning and message dialogs and the progress notice, driven by
// the scripted user on real widgets.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

#include "state/global_state.h"
#include "platform/window.h"
#include "messages/messages.h"
#include "support/gui_support.h"

namespace {

// Drives the error, warning and message routines on real widgets, with a scripted user standing in
// for the person at the screen. A test queues what the user should expect and press, then calls
// SHOERR, SHOWRN or SHOMSG; checks attached to a step run while that dialog is open, and the
// user's record is read afterwards. The tests share GLOBAL_VAR, where WAIT_NOTICE is nonzero while
// the progress notice is up. The fixture therefore resets the state before each test and closes a
// leftover notice after it.
class MessageDialogs : public ::testing::Test {
protected:
    void SetUp() override { resetGlobalState(); }
    void TearDown() override
    {
        // Some tests end with the notice still up. Closing it and then letting Qt handle its
        // events keeps the window out of the next test, where findTopLevel could otherwise find
        // it.
        CLOSEWAIT();
        processEvents();
    }
};

// The colour the dialog gives a button, as a person sees it.
Rgb colourOf(LiveWindow& w, const std::string& caption)
{
    // Starts outside the 0 to 255 range, so a button whose colour was not filled in cannot pass
    // for a real colour. The EXPECT does not stop the test; the caller still gets this value to
    // compare.
    Rgb c{-1, -1, -1};
    EXPECT_TRUE(w.buttonColour(caption, c.r, c.g, c.b)) << caption;
    return c;
}

// Matches the exact title among visible windows only, so a hidden window counts as gone. Returns
// null when none matches, which the tests use to show that the notice has been removed.
QWidget* findTopLevel(const QString& caption)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == caption) return w;
    return nullptr;
}

TEST_F(MessageDialogs, ErrorDialogShowsTextWithInsertedNumbersAndOneGreenDefaultOk)
{
    TestUser user;
    user.expect("Torvik Error Message")
        .check([](LiveWindow& w) {
            auto texts = w.texts();
            // Guards the index below. Inside a lambda, ASSERT leaves only the lambda, so the
            // script still goes on to press OK.
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0], "The requested file contains one or more illegal characters.\n"
                                "See row 12, column 4 in your file.");
            EXPECT_EQ(w.buttons(), std::vector<std::string>{"OK"});
            EXPECT_TRUE(w.isDefault("OK"));
            EXPECT_TRUE(w.hasFocus("OK"));
            EXPECT_EQ(colourOf(w, "OK"), Colour::Green);
        })
        .screenshot(screenshotPath("error-dialog.png"))
        .press("OK");
    SHOERR(3, 12, 4);

    // One error leaves two entries: the sound comes first, then the dialog with its number.
    ASSERT_EQ(user.shown().size(), 2u);
    EXPECT_EQ(user.shown()[0].kind, "sound");
    EXPECT_EQ(user.shown()[0].caption, "exclamation");
    EXPECT_EQ(user.shown()[1].kind, "error");
    EXPECT_EQ(user.shown()[1].number, 3);
}

TEST_F(MessageDialogs, NothingIsShownForNumbersBelowOne)
{
    TestUser user;  // any window would be unexpected
    SHOERR(0, 1, 1);
    SHOERR(-4, 1, 1);
    SHOWRN(0);
    // The modes here would show buttons if the number were valid. The result 0 is the same one the
    // close box gives.
    EXPECT_EQ(SHOMSG(0, 0, 2), 0);
    EXPECT_EQ(SHOMSG(-1, 0, 3), 0);
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(MessageDialogs, QuestionsAnswerWithTheButtonPositionAndZeroForTheCloseBox)
{
    struct Case {
        int mode;
        const char* press;  // nullptr: the close box
        int answer;
    } cases[] = {
        {1, "OK", 1}, {1, nullptr, 0},
        {2, "Yes", 1}, {2, "No", 2}, {2, nullptr, 0},
        {3, "Yes", 1}, {3, "No", 2}, {3, "Cancel", 3}, {3, nullptr, 0},
    };
    // Each case gets a fresh user, so a step left unanswered in one case cannot be taken up by the
    // next.
    for (const Case& c : cases) {
        TestUser user;
        // Held by reference because the answer is added to this same step afterwards; a copy would
        // take the press away from the script.
        ScriptStep& step = user.expect("Message");
        if (c.press)
            step.press(c.press);
        else
            step.closeBox();
        EXPECT_EQ(SHOMSG(101, 0, c.mode), c.answer) << "mode " << c.mode << " " << (c.press ? c.press : "close box");
    }
}

TEST_F(MessageDialogs, ButtonsOfEachModeInOrderWithTheirColours)
{
    // All three steps have the same caption, so they are told apart by order alone: they must be
    // queued in the order of the calls below, modes 1, 2 and 3.
    TestUser user;
    user.expect("Message").check([](LiveWindow& w) {
        EXPECT_EQ(w.buttons(), (std::vector<std::string>{"OK"}));
        EXPECT_EQ(colourOf(w, "OK"), Colour::Green);
    }).press("OK");
    user.expect("Message").check([](LiveWindow& w) {
        EXPECT_EQ(w.buttons(), (std::vector<std::string>{"Yes", "No"}));
        EXPECT_EQ(colourOf(w, "Yes"), Colour::Green);
        // Red belongs to the last button of a question: No here, but Cancel in mode 3, where No
        // turns yellow.
        EXPECT_EQ(colourOf(w, "No"), Colour::Red);
        EXPECT_TRUE(w.isDefault("Yes"));
    }).press("No");
    user.expect("Message").check([](LiveWindow& w) {
        EXPECT_EQ(w.buttons(), (std::vector<std::string>{"Yes", "No", "Cancel"}));
        EXPECT_EQ(colourOf(w, "Yes"), Colour::Green);
        EXPECT_EQ(colourOf(w, "No"), Colour::Yellow);
        EXPECT_EQ(colourOf(w, "Cancel"), Colour::Red);
        EXPECT_TRUE(w.isDefault("Yes"));
        EXPECT_EQ(w.texts(), (std::vector<std::string>{"Save the altered data set into a file before proceeding?"}));
    }).screenshot(screenshotPath("question-yes-no-cancel.png")).press("Cancel");

    SHOMSG(2, 0, 1);
    SHOMSG(1, 0, 2);
    SHOMSG(101, 0, 3);
    EXPECT_EQ(user.numbers("message"), (std::vector<int>{2, 1, 101}));
    std::vector<std::string> sounds;
    // The record mixes sounds with dialogs, so the sounds are filtered out by kind. Messages sound
    // the asterisk, whereas an error sounds the exclamation.
    for (const auto& r : user.shown())
        if (r.kind == "sound") sounds.push_back(r.caption);
    EXPECT_EQ(sounds, (std::vector<std::string>{"asterisk", "asterisk", "asterisk"}));
}

TEST_F(MessageDialogs, MessageValueIsInsertedWithoutBlanks)
{
    TestUser user;
    user.expect("Message").check([](LiveWindow& w) {
        EXPECT_EQ(w.texts(), (std::vector<std::string>{"Printing will produce 3 pages.\nDo you wish to continue?"}));
    }).press("Yes");
    user.expect("Message").check([](LiveWindow& w) {
        EXPECT_EQ(w.texts(), (std::vector<std::string>{"17 data cases contain critical missing values."}));
    }).press("OK");
    // The second argument is the value put into the text: 3 gives "produce 3 pages" with no
    // padding around it. Both calls return 1, since Yes and OK are each the first button.
    EXPECT_EQ(SHOMSG(109, 3, 2), 1);
    EXPECT_EQ(SHOMSG(4, 17, 1), 1);
}

TEST_F(MessageDialogs, ProgressNoticeOpensAtOnceAndCloseWaitRemovesIt)
{
    TestUser user;
    // Mode 0 opens the notice and returns 0 without waiting for an answer, so no step is queued
    // for it.
    EXPECT_EQ(SHOMSG(5, 0, 0), 0);
    processEvents();
    EXPECT_NE(GLOBAL_VAR.WAIT_NOTICE, 0);
    EXPECT_TRUE(waitCursorOn());
    QWidget* notice = findTopLevel("Progress");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(notice->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(notice->palette().color(QPalette::Window), QColor(255, 0, 0));
    notice->grab().save(QString::fromStdString(screenshotPath("progress-notice.png")));

    CLOSEWAIT();
    processEvents();
    EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
    EXPECT_FALSE(waitCursorOn());
    EXPECT_EQ(findTopLevel("Progress"), nullptr);

    CLOSEWAIT();  // a second one does nothing visible
    EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
    EXPECT_TRUE(user.shown().empty());  // the notice is no question: nothing to answer
}

TEST_F(MessageDialogs, WarningClosesAnOpenNoticeFirst)
{
    TestUser user;
    SHOMSG(5, 0, 0);
    processEvents();
    ASSERT_NE(GLOBAL_VAR.WAIT_NOTICE, 0);
    // These checks run while the warning is open, which proves the order: the notice and wait
    // cursor are gone before the user answers, not merely after SHOWRN returns.
    user.expect("Warning Message").check([](LiveWindow& w) {
        EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
        EXPECT_FALSE(waitCursorOn());
        EXPECT_EQ(w.texts(), (std::vector<std::string>{
                                 "The Confidence Interval graph and the Multiple ROC graph show\n"
                                 "only the first 8 groups in your data. However, all other output\n"
                                 "is shown for EVERY group. See Help/DataOptions for more info."}));
    }).press("OK");
    SHOWRN(203);
    EXPECT_EQ(user.numbers("warning"), std::vector<int>{203});
}

TEST_F(MessageDialogs, ErrorSwitchesTheCursorOffButLeavesTheNotice)
{
    TestUser user;
    SHOMSG(5, 0, 0);
    processEvents();
    // Unlike a warning, an error keeps WAIT_NOTICE set and only restores the cursor. The notice is
    // left for TearDown to close.
    user.expect("Torvik Error Message").check([](LiveWindow&) {
        EXPECT_NE(GLOBAL_VAR.WAIT_NOTICE, 0);
        EXPECT_FALSE(waitCursorOn());
    }).press("OK");
    SHOERR(13, 0, 0);
}

// Reads the flag requested from Qt, not the actual stacking on screen, which is up to the window
// system.
bool staysOnTop(const QWidget* w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// What saving and reopening output ask while the notice is up: the question
// of an existing file, the error of a file that cannot be written or read,
// the number of groups saved.
TEST_F(MessageDialogs, QuestionsAndErrorsAskedWhileTheNoticeIsUpStandAboveIt)
{
    TestUser user;
    SHOMSG(5, 0, 0);
    processEvents();
    QWidget* notice = findTopLevel("Progress");
    ASSERT_NE(notice, nullptr);
    // Taken before any dialog opens, so that each later check can tell whether showing a dialog
    // moved the notice.
    const QPoint at = notice->pos();
    const auto above = [notice, at](LiveWindow& w) {
        EXPECT_TRUE(staysOnTop(w.widget())) << w.caption();
        // The notice stays where it was, on top of everything else.
        EXPECT_TRUE(notice->isVisible());
        EXPECT_TRUE(staysOnTop(notice));
        EXPECT_EQ(notice->pos(), at);
    };
    // Queued in the order of the calls below: question 1, errors 120 and 213, then message 201.
    user.expect("Message").check(above).press("Yes");
    user.expect("Torvik Error Message").check(above).press("OK");
    user.expect("Torvik Error Message").check(above).press("OK");
    user.expect("Message").check(above).press("OK");
    EXPECT_EQ(SHOMSG(1, 0, 2), 1);
    SHOERR(120);
    SHOERR(213);
    SHOMSG(201, 2, 1);
    // Four dialogs later the notice is still up: neither SHOMSG with buttons nor SHOERR closes it.
    EXPECT_NE(GLOBAL_VAR.WAIT_NOTICE, 0);

    // Without a notice a question is an ordinary window.
    CLOSEWAIT();
    processEvents();
    user.expect("Message").check([](LiveWindow& w) { EXPECT_FALSE(staysOnTop(w.widget())); }).press("No");
    EXPECT_EQ(SHOMSG(1, 0, 2), 2);
}

// Every chooser: Save Output's graph choosers offer several forms, and
// those were once left under the notice.
TEST_F(MessageDialogs, EveryFileChooserOpenedWhileTheNoticeIsUpStandsAboveIt)
{
    SHOMSG(5, 0, 0);
    processEvents();
    ASSERT_NE(findTopLevel("Progress"), nullptr);
    const std::string folder = QDir::tempPath().toStdString();
    const std::vector<FileFilter> graphs = {{"Bitmap File", "*.bmp"}, {"PNG Image", "*.png"}};
    // The lambdas hold references to folder and graphs, so both must outlive this table.
    const std::pair<const char*, std::function<std::string()>> choosers[] = {
        {"open", [&] { return openFileDialog("Open a Saved Output File:", "All Files", "*.*", folder); }},
        {"save", [&] { return saveFileDialog("Save Textual Data As:", "Text", "*.txt", folder); }},
        {"save, several forms", [&] { return saveFileDialog("Save ROC Graphics As:", graphs, folder); }},
        {"folder", [&] { return chooseFolder("Output folder", folder); }},
    };
    for (const auto& [name, choose] : choosers) {
        // No script: the platform's own chooser, looked at and cancelled as a person would.
        bool seen = false, onTop = false;
        // A chooser blocks its caller, so it can only be inspected from a timer running in its
        // event loop. Until a visible chooser turns up, the function schedules itself again every
        // 10 ms; once it finds one it stops, leaving no timer that refers to this iteration's
        // variables.
        std::function<void()> look = [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                    seen = true;
                    onTop = staysOnTop(d);
                    d->reject();
                    return;
                }
            QTimer::singleShot(10, look);
        };
        // Must be set before choose() is called, because that call does not return until the
        // chooser is dismissed.
        QTimer::singleShot(0, look);
        EXPECT_EQ(choose(), "") << name;
        // An empty result alone would also fit a chooser that never opened; this shows that one
        // really appeared and was cancelled.
        EXPECT_TRUE(seen) << name;
        EXPECT_TRUE(onTop) << name;
    }
}

TEST_F(MessageDialogs, ResetFocusGivesTheRecordedControlTheFocusAndKeepsTheDialogOpen)
{
    TestUser user;
    int tick = 0;
    user.expect("Focus").press("Other").check([](LiveWindow& w) { EXPECT_TRUE(w.hasFocus("OK")); }).press("OK");
    Window w("Focus");
    // The script checks the focus and presses OK after this button, so a handler result of 2 has
    // to leave the dialog open.
    w.check("Tick", tick).button("Other", [] { return RESETFOCUS() == 1 ? 2 : 0; });
    w.button("OK", {}, Colour::Green, Default);
    // The control added last is OK, so this must come after that button is added and before the
    // dialog is shown. Pressing Other then has to move the focus to OK.
    GLOBAL_VAR.FOCUS_CONTROL = w.lastControl();
    // OK is the second button, hence 2.
    EXPECT_EQ(w.showModal(), 2);
}

using FatalErrorDeathTest = MessageDialogs;

// EXPECT_EXIT runs its block in a child process, so ending the program there does not end the test
// run. If SHOERR returned, the block would create the marker and exit with 0 instead of the
// expected 1.
TEST_F(FatalErrorDeathTest, FatalErrorEndsTheProgramAtOnceAfterOk)
{
    const std::string marker = screenshotPath("after-fatal-error.marker");
    // A marker left by an earlier run would make the final check fail.
    QFile::remove(QString::fromStdString(marker));
    for (int number : {1, 11, 23, 209, 210, 215}) {
        EXPECT_EXIT(
            {
                ScriptedUser user;
                user.always("Torvik Error Message").press("OK");
                SHOERR(number, 0, 0);
                QFile f(QString::fromStdString(marker));  // never reached
                f.open(QIODevice::WriteOnly);
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), "")
            << "error " << number;
    }
    // Variables changed in the child are lost to this process, but a file is not, so it can show
    // whether any child got past SHOERR.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(marker)));
}

TEST_F(MessageDialogs, NonFatalErrorReturnsToTheCaller)
{
    TestUser user;
    // One standing step answers all four errors. The numbers recorded afterwards show that each
    // call returned and the loop went on.
    user.always("Torvik Error Message").press("OK");
    for (int number : {2, 13, 120, 214}) SHOERR(number, 5, 0);
    EXPECT_EQ(user.numbers("error"), (std::vector<int>{2, 13, 120, 214}));
}

}  // namespace
