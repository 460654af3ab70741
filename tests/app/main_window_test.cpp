// The main window on an ordinary screen: geometry, menus, toolbar, splash,
// the Open and New commands, the View commands, Global Options, About, help.

#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMimeData>
#include <QUrl>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <fstream>
#include <iterator>
#include <set>

#include "analysis/settings.h"
#include "messages/about.h"
#include "analysis/initvars.h"
#include "reports/report_window.h"
#include "main_window_fixture.h"
#include "app/program_exit.h"
#include "editor/editor_entry.h"
#include "editor/editor_grid.h"
#include "editor/editor_commands.h"
#include "reports/report_window.h"
#include "support/scripted_user.h"

namespace {

// Two columns parted by a blank, a heading line and four cases. Tests count on 2 variables, 4
// cases, a Rating of 5 in case 1 and of 4 in case 3, so a change here has to be carried into those
// checks.
const char* const kRatings =
    "Disease Rating\r\n"
    "1 5\r\n"
    "0 1\r\n"
    "1 4\r\n"
    "0 2\r\n";

// Four columns and three cases. The quoted Sex column is what makes variable 2 a character
// variable (type 'C'); the lone dot in case 2 still counts as a field, so the line keeps its four.
const char* const kSites =
    "Site,Sex,Infarct,Troponin\r\n"
    "1,\"F\",0,0.021\r\n"
    "2,\"M\",1,.\r\n"
    "3,\"M\",1,0.412\r\n";

// A menu as lines: items with their access keys, "-" for a separator,
// submenu items indented.
std::vector<std::string> menuLines(QMenu* menu, const std::string& indent = "")
{
    // The indent grows by two blanks per level, and a submenu's lines follow its own item
    // directly: "&Open a File..." is followed by "  &Input Data". Ampersands are kept, so a
    // comparison of these lines also fixes the access keys.
    std::vector<std::string> out;
    for (QAction* a : menu->actions()) {
        out.push_back(indent + (a->isSeparator() ? "-" : a->text().toStdString()));
        if (a->menu()) {
            auto sub = menuLines(a->menu(), indent + "  ");
            out.insert(out.end(), sub.begin(), sub.end());
        }
    }
    return out;
}

// Answers the File Structure dialog with what the program guessed.
void acceptStructure(ScriptedUser& user) { user.expect("File Structure").press("OK"); }

// File > Recent Data... > path, the File Structure dialog answered with OK.
void openRecent(const std::string& path)
{
    // The answer is scripted before the item is triggered, because the dialog opens and is
    // answered while trigger() is still running; on return the data are loaded. The path must
    // already be in the recent list, since the item is looked up by its text.
    TestUser user;
    acceptStructure(user);
    MainWindowTest::menuItem({"File", "Recent Data...", QString::fromStdString(path)})->trigger();
}

TEST_F(MainWindowTest, CentredOnTheWorkAreaWithItsFrame)
{
    MAINWIN();
    settle();
    QWidget* w = mainWidget();
    ASSERT_NE(w, nullptr);
    // A negative open flag means the window stands; the splash test below waits for its flag to
    // become 0, which means closed.
    EXPECT_LT(GLOBAL_VAR.MAIN_OPEN, 0);
    EXPECT_EQ(windowCaption(GLOBAL_VAR.MAIN_HANDLE), "Torvik Main Window");
    // (1280 - 840) / 2 and (1024 - 682) / 2 on the 1280 x 1024 test screen.
    EXPECT_EQ(windowPosition(GLOBAL_VAR.MAIN_HANDLE), std::make_pair(220, 171));
    QMdiArea* frame = w->findChild<QMdiArea*>();
    ASSERT_NE(frame, nullptr);
    // The frame takes the full 840 of the width but 580 of the 682 of the height. The other 102
    // belong to what stands around it, and the small screen keeps the same difference: 600 - 498 =
    // 102.
    EXPECT_EQ(frame->size(), QSize(840, 580));
    EXPECT_EQ(frame->background().color(), QColor(136, 136, 136));
    EXPECT_DOUBLE_EQ(GLOBAL_VAR.FONT_SCALE, 1.0);
    EXPECT_FALSE(w->windowIcon().isNull());
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(224, 224, 224));
    screenshot(GLOBAL_VAR.MAIN_HANDLE, screenshotPath("main-window.png"));
}

TEST_F(MainWindowTest, MenusInOrderWithTheirAccessKeys)
{
    MAINWIN();
    settle();
    QMenuBar* bar = mainWidget()->findChild<QMenuBar*>();
    std::vector<std::string> titles;
    for (QAction* a : bar->actions()) titles.push_back(a->text().toStdString());
    // The access letters differ within the bar, and within the View menu too: there "Confidence
    // Interval Plot" has C, so "Comparison of ROC Areas" goes by m and "Screening of Surrogates"
    // by r. A new item needs a letter still free in its menu.
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&DataOptions", "&Analysis", "Co&mpare", "&View",
                                                "&GlobalOptions", "&Help"}));
    // menuItem() is asked by the name without its ampersand, while menuLines() returns the text
    // with it.
    EXPECT_EQ(menuLines(menuItem({"File"})->menu()),
              (std::vector<std::string>{"&New Data File", "&Open a File...", "  &Input Data", "  Saved &Output", "-",
                                        "&Save Output...", "&Print Output...", "&Recent Data...", "-",
                                        "E&xit Torvik"}));
    EXPECT_EQ(menuLines(menuItem({"DataOptions"})->menu()),
              (std::vector<std::string>{"Analyze By &Group", "&Select Cases", "-", "&Frequency"}));
    EXPECT_EQ(menuLines(menuItem({"View"})->menu()),
              (std::vector<std::string>{"&Data Window", "Data &Frequencies", "ROC &Probabilities", "ROC &Statistics",
                                        "&Threshold Data", "ROC &Graph(s)", "&Confidence Interval Plot",
                                        "Co&mparison of ROC Areas", "Partial Area and Bootstrap &Limits",
                                        "&Accuracy at Cut-offs",
                                        "Sc&reening of Surrogates"}));
    EXPECT_EQ(menuLines(menuItem({"Help"})->menu()),
              (std::vector<std::string>{"&Help for Torvik", "&About Torvik..."}));
    // Analysis, and Global Options below, are plain commands in the bar with no menu under them,
    // which is why other tests trigger them by that one name.
    EXPECT_FALSE(menuItem({"Analysis"})->menu());
    EXPECT_EQ(menuLines(menuItem({"Compare"})->menu()),
              (std::vector<std::string>{"&Compare ROC Areas...", "&Screen Surrogates..."}));
    EXPECT_FALSE(menuItem({"GlobalOptions"})->menu());
    // Start-up is over: the File menu is usable.
    EXPECT_TRUE(menuItem({"File"})->isEnabled());
    EXPECT_EQ(GLOBAL_VAR.FILE_MENU_ENABLED, 1);
}

TEST_F(MainWindowTest, ViewItemsAreGreyedUntilTheirWindowHoldsAResult)
{
    MAINWIN();
    settle();
    EXPECT_TRUE(menuItem({"View", "Data Window"})->isEnabled());
    // Pairs a View item with the report window whose hasReport governs it. "Data Window" is left
    // out because it is usable from the start, as checked just above.
    const std::pair<QString, ReportWindow*> items[] = {
        {"Data Frequencies", &GLOBAL_VAR.FREQ_WINDOW}, {"ROC Probabilities", &GLOBAL_VAR.PROB_WINDOW},
        {"ROC Statistics", &GLOBAL_VAR.STAT_WINDOW},   {"Threshold Data", &GLOBAL_VAR.THRESH_WINDOW},
        {"ROC Graph(s)", &GLOBAL_VAR.ROC_WINDOW},      {"Confidence Interval Plot", &GLOBAL_VAR.CI_WINDOW},
        {"Comparison of ROC Areas", &GLOBAL_VAR.COMPARE_WINDOW},
        {"Partial Area and Bootstrap Limits", &GLOBAL_VAR.PARTIAL_WINDOW},
        {"Accuracy at Cut-offs", &GLOBAL_VAR.ACCURACY_WINDOW},
        {"Screening of Surrogates", &GLOBAL_VAR.SCREEN_WINDOW}};
    for (const auto& [text, window] : items) {
        // The flags set in earlier rounds stay at 1. An item tied by mistake to the window of an
        // earlier round would therefore already be usable here and fail.
        EXPECT_FALSE(menuItem({"View", text})->isEnabled()) << text.toStdString();
        window->hasReport = 1;
        // The item is looked at again only after refresh() has been given the changed variable;
        // the assignment and the refresh belong together, in this order.
        refresh(window->hasReport);
        EXPECT_TRUE(menuItem({"View", text})->isEnabled()) << text.toStdString();
    }
}

TEST_F(MainWindowTest, ToolbarHasSevenButtonsWithTooltipsUsableAfterStartUp)
{
    MAINWIN();
    settle();
    QToolBar* bar = mainWidget()->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> tips;
    for (QAction* a : bar->actions()) {
        tips.push_back(a->toolTip().toStdString());
        EXPECT_TRUE(a->isEnabled());
        EXPECT_FALSE(a->icon().isNull());
    }
    // The order is that of the buttons, and the help test relies on it when it triggers the button
    // at index 6. The blank at the end of "Open a data file " is part of the text compared.
    EXPECT_EQ(tips, (std::vector<std::string>{"Open a blank data sheet", "Open a data file ", "Analyze the data",
                                              "Compare ROC areas", "Save the output", "Print the output",
                                              "Open the help file"}));
    EXPECT_EQ(bar->iconSize(), QSize(24, 24));
    // State 3 is start-up: the buttons are greyed then.
    GLOBAL_VAR.TOOLBAR_STATE = 3;
    refresh(GLOBAL_VAR.TOOLBAR_STATE);
    for (QAction* a : bar->actions()) EXPECT_FALSE(a->isEnabled()) << a->toolTip().toStdString();
}

TEST_F(MainWindowTest, SplashShowsItsTextsAndClosesAfterFourSeconds)
{
    MAINWIN();
    settle();
    QWidget* splash = topLevel(QStringLiteral("Torvik"));
    ASSERT_NE(splash, nullptr);
    EXPECT_LT(GLOBAL_VAR.SPLASH_OPEN, 0);
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(splash->palette().color(QPalette::Window), QColor(0, 0, 255));
    std::vector<std::string> texts;
    // The labels are collected in the order of the splash's children, so the comparison fixes
    // their order as well as their words.
    for (QLabel* l : splash->findChildren<QLabel*>()) texts.push_back(l->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Torvik", "TM", "ROC Analysis for Biomedical Research",
                                               "from Ostrigal"}));
    splash->grab().save(QString::fromStdString(screenshotPath("splash.png")));
    QTimer* timer = splash->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 4000);
    // The wait keeps the event loop running so that the timer can fire. The limit of 6000 leaves
    // two seconds beyond the 4000 of the timer for a slow machine; the test itself lasts about
    // four seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return GLOBAL_VAR.SPLASH_OPEN == 0; }, 6000));
    settle();
    // The main window, titled "Torvik Main Window", is still there at this point, so a null result
    // also depends on topLevel() comparing the whole title and not its beginning.
    EXPECT_EQ(topLevel(QStringLiteral("Torvik")), nullptr);
}

TEST_F(MainWindowTest, DataOptionsAreGreyedWithoutDataAndUsableAfterOpeningAFile)
{
    const std::string ratings = writeFile("ratings.txt", kRatings);
    MAINWIN();
    settle();
    for (const char* item : {"Analyze By Group", "Select Cases", "Frequency"})
        EXPECT_FALSE(menuItem({"DataOptions", item})->isEnabled()) << item;

    TestUser user;
    user.expectOpenFile("Open an Input Data File:").returns(ratings);
    acceptStructure(user);
    menuItem({"File", "Open a File...", "Input Data"})->trigger();
    // The counts can be read straight after trigger(), with no settle(): the file has been read by
    // the time the command returns. They are the two columns and four cases of kRatings.
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 2);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 4);
    for (const char* item : {"Analyze By Group", "Select Cases", "Frequency"})
        EXPECT_TRUE(menuItem({"DataOptions", item})->isEnabled()) << item;

    // New data greys them again.
    menuItem({"File", "New Data File"})->trigger();
    // No answer was scripted for a question about saving: the data were opened and not altered, so
    // New goes straight on. The path with altered data has its own test below.
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 0);
    for (const char* item : {"Analyze By Group", "Select Cases", "Frequency"})
        EXPECT_FALSE(menuItem({"DataOptions", item})->isEnabled()) << item;
}

// A value typed into the editor but not yet entered is settled by question
// 104 before an analysis or a comparison started from the main window opens
// its dialog, so that the run counts what the grid shows.
TEST_F(MainWindowTest, AnAnalysisOrAComparisonSettlesThePendingEntryFirst)
{
    const std::string ratings = writeFile("ratings.txt", kRatings);
    FILE_SPEC.RECENT_FILES[1] = ratings;
    MAINWIN();
    settle();
    openRecent(ratings);
    // One round: the menu path of a command, the dialog it opens, the answer given to question 104
    // and the value that must be in the grid by then.
    struct Case {
        std::vector<QString> item;
        const char* dialog;
        const char* answer;
        double rating;  // case 1's Rating when the dialog opens
    };
    // Three commands, each with both answers. Yes enters the typed 7 over the cell's 5, so the
    // dialog finds 7; No drops the typing, so it finds 5.
    const Case cases[] = {
        {{"Analysis"}, "ROC Analysis", "Yes", 7.0},
        {{"Analysis"}, "ROC Analysis", "No", 5.0},
        {{"Compare", "Compare ROC Areas..."}, "Compare ROC Areas", "Yes", 7.0},
        {{"Compare", "Compare ROC Areas..."}, "Compare ROC Areas", "No", 5.0},
        {{"Compare", "Screen Surrogates..."}, "Screen Surrogates", "Yes", 7.0},
        {{"Compare", "Screen Surrogates..."}, "Screen Surrogates", "No", 5.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item.back().toStdString() + ", " + k.answer);
        // Puts the cell back to 5 before each round. The first round answers Yes and leaves 7 in
        // it; without this line the second round, which answers No and expects 5, would find that
        // 7.
        PUTVIRTUAL("5", 1, 2);
        // A round that answered Yes has altered the data, so the mark is cleared and the rounds
        // start alike.
        EDITOR_VAR.DATA_CHANGED = 0;
        EDITOR_VAR.FOCUS_ON_NAMES = 0;
        EDITOR_VAR.FOCUS_ROW = 1;
        EDITOR_VAR.FOCUS_COL = 2;
        // Comes after the focus variables because it acts on them: the edit box is to stand on row
        // 1, column 2 of the grid and not on the variable names.
        SETFOCUSBOX();
        userType("7", EDITOR_VAR.EDITOR_HANDLE);
        settle();
        // The typed 7 must still be waiting in the edit box. If it had been entered already,
        // question 104 would have no reason to appear and the round would prove nothing, so the
        // test stops here.
        ASSERT_EQ(cellEditBox().text(), "7");

        // A new user for each round, so that the message numbers read at its end are those of this
        // round alone.
        TestUser user;
        user.expect("Message").press(k.answer);
        user.expect(k.dialog)
            .check([&](LiveWindow&) {
                // Runs while the dialog is open, which is what shows that the entry was settled
                // before the dialog came up and not after it closed. The edit box is empty with
                // either answer.
                EXPECT_EQ(REALVM(1, 2), k.rating);
                EXPECT_EQ(cellEditBox().text(), "");
            })
            .closeBox();
        menuItem(k.item)->trigger();
        settle();
        // Comparing the whole list means that question 104 came once and that no other message
        // came with it.
        EXPECT_EQ(user.numbers("message"), std::vector<int>{104});
    }
    // Nothing pending: no question.
    TestUser user;
    // The last round answered No and left the edit box empty. No "Message" step is scripted, and
    // the list of messages must stay empty.
    user.expect("ROC Analysis").closeBox();
    menuItem({"Analysis"})->trigger();
    settle();
    EXPECT_TRUE(user.numbers("message").empty());
}

TEST_F(MainWindowTest, OpenWithTheDialogCancelledChangesNothing)
{
    const std::string ratings = writeFile("ratings.txt", kRatings);
    FILE_SPEC.DATA_FOLDER = folder();
    FILE_SPEC.RECENT_FILES[1] = ratings;
    MAINWIN();
    settle();
    openRecent(ratings);
    // These values differ from what a reset leaves (GOLD_VAR goes back to 0), so an Open that
    // cleared the analysis state before the dialog was answered would show below.
    TORVIK_VAR.SETTINGS.GOLD_VAR = 1;
    TORVIK_VAR.SETTINGS.MODEL_BINORMAL = 1;
    TORVIK_VAR.SETTINGS.MODEL_NONPARAMETRIC = 0;
    // Marks a report as open without making a window. INITVARS sets this flag to 0, so a flag
    // still at -1 after the cancelled Open shows that the reports were not closed.
    GLOBAL_VAR.FREQ_WINDOW.keepOpen = -1;

    TestUser user;
    user.expectOpenFile("Open an Input Data File:").cancel();
    // The 2 does not tell a cancelled command from one carried out: MA_NEW returns 2 as well when
    // it has emptied the data. What happened has to be read from the state, as the checks below
    // do.
    EXPECT_EQ(MA_OPEN(), 2);
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0].text, folder());  // the dialog starts in the data folder
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 2);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 4);
    EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), ratings);
    EXPECT_EQ(TORVIK_VAR.SETTINGS.GOLD_VAR, 1);  // no reset of the analysis state
    EXPECT_EQ(TORVIK_VAR.SETTINGS.MODEL_BINORMAL, 1);
    EXPECT_EQ(GLOBAL_VAR.FREQ_WINDOW.keepOpen, -1);
    // The name of the file being opened is blank again however Open ends. The tests for a
    // successful open, a scan error and a file that is gone check the same.
    EXPECT_TRUE(FILE_SPEC.OPEN_NAME.isBlank());
    // The flag was set by hand with no window behind it, so it is put back before the test ends.
    GLOBAL_VAR.FREQ_WINDOW.keepOpen = 0;
}

TEST_F(MainWindowTest, RecentDataOpensWithoutTheDialogAndMovesTheFileToTheTop)
{
    const std::string ratings = writeFile("ratings.txt", kRatings);
    const std::string sites = writeFile("sites.csv", kSites);
    // The list is counted from 1, with the newest file in slot 1. It is filled before MAINWIN() so
    // that the submenu has these files when it is first looked at.
    FILE_SPEC.RECENT_FILES[1] = ratings;
    FILE_SPEC.RECENT_FILES[2] = sites;
    MAINWIN();
    settle();
    EXPECT_EQ(itemTexts({"File", "Recent Data..."}), (std::vector<std::string>{ratings, sites}));

    // Set away from what a new dataset gets, so that the end of the test can tell what Open resets
    // (the variable chosen) from what it leaves (the confidence level).
    TORVIK_VAR.SETTINGS.GOLD_VAR = 2;
    TORVIK_VAR.SETTINGS.CONF_95 = 0;
    TORVIK_VAR.SETTINGS.CONF_99 = 1;
    TestUser user;  // no file dialog: only the File Structure question
    acceptStructure(user);
    menuItem({"File", "Recent Data...", QString::fromStdString(sites)})->trigger();

    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 4);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 3);
    EXPECT_EQ(GLOBAL_VAR.DATA.VAR_NAME[4].trimmed(), "Troponin");
    // Character type, from the quoted "F" and "M" of the second column.
    EXPECT_EQ(GLOBAL_VAR.DATA.VAR_TYPE[2], 'C');
    EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), sites);
    // The opened file moves up from slot 2, the other slides down to make room, and slot 3 stays
    // blank: the file is moved and not entered a second time.
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[1].trimmed(), sites);
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[2].trimmed(), ratings);
    EXPECT_TRUE(FILE_SPEC.RECENT_FILES[3].isBlank());
    EXPECT_EQ(itemTexts({"File", "Recent Data..."}), (std::vector<std::string>{sites, ratings}));
    EXPECT_TRUE(FILE_SPEC.OPEN_NAME.isBlank());
    EXPECT_EQ(FILE_SPEC.DATA_FILE, 0);
    EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0);
    // The analysis state was reset for the new data; the confidence level stays.
    EXPECT_EQ(TORVIK_VAR.SETTINGS.GOLD_VAR, 0);
    EXPECT_EQ(TORVIK_VAR.SETTINGS.CONF_99, 1);
    EXPECT_EQ(TORVIK_VAR.LIST_SELECTION, 1);
}

// The main window's and the editor's "Recent Data..." list the same files in
// the same order, whichever window opened the file.
TEST_F(MainWindowTest, BothRecentSubmenusFollowAnOpenFromEitherWindow)
{
    const std::string ratings = writeFile("ratings.txt", kRatings);
    const std::string sites = writeFile("sites.csv", kSites);
    FILE_SPEC.RECENT_FILES[1] = ratings;
    FILE_SPEC.RECENT_FILES[2] = sites;
    MAINWIN();
    settle();
    // Reads the editor's own File menu afresh at each call. The editor is found by its present
    // caption because that changes with the file ("Data: " and the path). Without an editor the
    // list is empty and the comparison fails instead of the test crashing.
    auto editorItems = [] {
        std::vector<std::string> out;
        QWidget* editor = topLevel(QString::fromStdString(windowCaption(EDITOR_VAR.EDITOR_HANDLE)));
        if (!editor) return out;
        for (QAction* top : editor->findChild<QMenuBar*>()->actions())
            if (plain(top->text()) == "File")
                for (QAction* a : top->menu()->actions())
                    if (plain(a->text()) == "Recent Data..." && a->menu())
                        for (QAction* item : a->menu()->actions()) out.push_back(plain(item->text()).toStdString());
        return out;
    };
    ASSERT_EQ(editorItems(), (std::vector<std::string>{ratings, sites}));

    openRecent(sites);  // from the main window
    EXPECT_EQ(itemTexts({"File", "Recent Data..."}), (std::vector<std::string>{sites, ratings}));
    EXPECT_EQ(editorItems(), (std::vector<std::string>{sites, ratings}));
    EXPECT_EQ(windowCaption(EDITOR_VAR.EDITOR_HANDLE), "Data: " + sites);

    {
        TestUser user;  // from the editor, through its Open dialog
        user.expectOpenFile("Open an Input Data File:").returns(ratings);
        acceptStructure(user);
        // Starts Open from the editor's side. The file opened is the one now in second place, so
        // both submenus have to change their order again to pass.
        ED_OPEN();
    }
    EXPECT_EQ(itemTexts({"File", "Recent Data..."}), (std::vector<std::string>{ratings, sites}));
    EXPECT_EQ(editorItems(), (std::vector<std::string>{ratings, sites}));
}

// Leaving the program with altered data asks through the editor; Cancel
// keeps the program and the data.
TEST_F(MainWindowTest, ExitWithAlteredDataAsksAndCancelKeepsTheProgram)
{
    const std::string sites = writeFile("sites.csv", kSites);
    FILE_SPEC.RECENT_FILES[1] = sites;
    MAINWIN();
    settle();
    openRecent(sites);
    // Stands for an edit. This flag is what makes the exit ask question 101.
    EDITOR_VAR.DATA_CHANGED = 1;
    {
        TestUser user;
        user.expect("Message").press("Cancel");
        // The exit is called directly, and with Cancel it comes back to its caller with 2, so the
        // checks below can run at all.
        EXPECT_EQ(MA_EXIT(), 2);
        EXPECT_EQ(user.numbers("message"), std::vector<int>{101});
    }
    EXPECT_EQ(EDITOR_VAR.EDITOR_OPEN, 1);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 3);
    // The cells must still be in memory: a cancelled exit may not have begun to let go of the
    // data.
    EXPECT_NE(GLOBAL_VAR.DATA.CELL_STORE, nullptr);
    // Leaves no altered data behind that could bring up the question again when the test is over.
    EDITOR_VAR.DATA_CHANGED = 0;
}

TEST_F(MainWindowTest, AnAmpersandInAFileNameIsShownAndOpened)
{
    // Qt takes a single ampersand in an action's text as the mark of an access key, so "R&D" shown
    // as it stands would lose its ampersand. The name must survive the way into the menu and back.
    const std::string ratings = writeFile("R&D ratings.txt", kRatings);
    FILE_SPEC.RECENT_FILES[1] = ratings;
    MAINWIN();
    settle();
    EXPECT_EQ(itemTexts({"File", "Recent Data..."}), std::vector<std::string>{ratings});
    openRecent(ratings);
    EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), ratings);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 4);
}

TEST_F(MainWindowTest, AScanErrorLeavesThePreviousDatasetInPlace)
{
    const std::string ratings = writeFile("ratings.txt", kRatings);
    // The heading and the first case have two fields, the second case three. The fault lies in the
    // last line, so reading is well under way when it is met.
    const std::string ragged = writeFile("ragged.csv", "A,B\r\n1,2\r\n3,4,5\r\n");
    FILE_SPEC.RECENT_FILES[1] = ratings;
    MAINWIN();
    settle();
    openRecent(ratings);

    TestUser user;
    user.expectOpenFile("Open an Input Data File:").returns(ragged);
    // The File Structure question comes first and the error after it: the uneven line is found
    // only once the structure has been accepted.
    acceptStructure(user);
    user.expect("Torvik Error Message").press("OK");
    menuItem({"File", "Open a File...", "Input Data"})->trigger();

    EXPECT_EQ(user.numbers("error"), std::vector<int>{4});
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 2);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 4);
    EXPECT_EQ(GLOBAL_VAR.DATA.VAR_NAME[1].trimmed(), "Disease");
    // Case 3 of ratings.txt is "1 4". The ragged file has just two cases, so this value shows that
    // the old cells are still there and not merely the old counts.
    EXPECT_EQ(REALVM(3, 2), 4.0);
    EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), ratings);
    // A file joins the recent list only when it has been read successfully; the ragged one is in
    // neither slot.
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[1].trimmed(), ratings);
    EXPECT_TRUE(FILE_SPEC.RECENT_FILES[2].isBlank());
    EXPECT_EQ(GLOBAL_VAR.DATA_OPTIONS_ENABLED, 1);
    EXPECT_TRUE(FILE_SPEC.OPEN_NAME.isBlank());
    EXPECT_EQ(FILE_SPEC.DATA_FILE, 0);
}

TEST_F(MainWindowTest, ARecentFileThatIsGoneIsReportedAndNothingChanges)
{
    const std::string ratings = writeFile("ratings.txt", kRatings);
    // This path is never written to disk, yet it stands in the recent list, as a file deleted
    // since it was last used would.
    const std::string gone = folder() + "/gone.csv";
    FILE_SPEC.RECENT_FILES[1] = gone;
    FILE_SPEC.RECENT_FILES[2] = ratings;
    MAINWIN();
    settle();
    openRecent(ratings);
    TORVIK_VAR.SETTINGS.GOLD_VAR = 1;

    TestUser user;
    // No File Structure answer is scripted: a file that cannot be found is reported before that
    // question is reached.
    user.expect("Torvik Error Message").press("OK");
    menuItem({"File", "Recent Data...", QString::fromStdString(gone)})->trigger();
    EXPECT_EQ(user.numbers("error"), std::vector<int>{5});
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 4);
    EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), ratings);
    EXPECT_EQ(TORVIK_VAR.SETTINGS.GOLD_VAR, 1);
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[1].trimmed(), ratings);
    // Opening the ratings first had already put them above this entry. The failed open then
    // neither moves the missing file up nor takes it off the list.
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[2].trimmed(), gone);
    EXPECT_TRUE(FILE_SPEC.OPEN_NAME.isBlank());
}

TEST_F(MainWindowTest, NewDataEmptiesTheDatasetAndForgetsTheFile)
{
    const std::string sites = writeFile("sites.csv", kSites);
    FILE_SPEC.RECENT_FILES[1] = sites;
    MAINWIN();
    settle();
    openRecent(sites);
    // Like the other values set here, 6 differs from what a new sheet has, so the 3 found
    // afterwards can come only from the reset.
    GLOBAL_VAR.DATA.VAR_DECIMALS[4] = 6;
    FILE_SPEC.SAVE_NAME = "saved.csv";
    EDITOR_VAR.DATA_CHANGED = 1;
    TORVIK_VAR.SETTINGS.SURROGATE_VAR = 4;

    TestUser user;
    // With altered data New asks question 101 first. No lets the data go; the checks below would
    // be those of an untouched dataset if the answer had been Cancel.
    user.expect("Message").press("No");  // the altered data are not saved
    EXPECT_EQ(MA_NEW(), 2);
    EXPECT_EQ(user.numbers("message"), std::vector<int>{101});
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 0);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 0);
    // Variable 2 was of character type in sites.csv. The type must go back to numeric too, or a
    // new sheet would inherit it.
    EXPECT_EQ(GLOBAL_VAR.DATA.VAR_TYPE[2], 'N');
    EXPECT_EQ(GLOBAL_VAR.DATA.VAR_DECIMALS[4], 3);
    EXPECT_TRUE(GLOBAL_VAR.DATA.VAR_NAME[1].isBlank());
    EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), "Untitled");  // as the editor names a new sheet
    EXPECT_TRUE(FILE_SPEC.SAVE_NAME.isBlank());
    EXPECT_EQ(EDITOR_VAR.DATA_CHANGED, 0);
    EXPECT_EQ(TORVIK_VAR.SETTINGS.SURROGATE_VAR, 0);
    EXPECT_EQ(GLOBAL_VAR.DATA_OPTIONS_ENABLED, 0);
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[1].trimmed(), sites);  // the list keeps the file
}

TEST_F(MainWindowTest, ViewBringsAHiddenReportWindowBackToItsFirstPlace)
{
    MAINWIN();
    settle();
    ReportWindow& r = GLOBAL_VAR.FREQ_WINDOW;
    {
        Window w("Data Frequencies", GLOBAL_VAR.MAIN_HANDLE);
        // The close handler decides by the flag: 0 lets the window close, 2 keeps it. While
        // keepOpen is not 0, the close box merely moves the window out of sight.
        w.text("a report").openFlag(r.keepOpen).position(130, 130).onClose([&r] {
            if (r.keepOpen == 0) return 0;
            moveWindow(r.windowHandle, -1000, -1000);  // the close box only hides it
            return 2;
        });
        r.windowHandle = w.show();
    }
    settle();
    // The place is noted while the window is still visible. View brings it back to these two
    // numbers, so they must be taken before it is moved away.
    std::tie(r.savedX, r.savedY) = windowPosition(r.windowHandle);
    EXPECT_EQ(std::make_pair(r.savedX, r.savedY), std::make_pair(130, 130));
    r.hasReport = 1;
    refresh(r.hasReport);

    moveWindow(r.windowHandle, -1000, -1000);
    menuItem({"View", "Data Frequencies"})->trigger();
    EXPECT_EQ(windowPosition(r.windowHandle), std::make_pair(130, 130));

    // INITVARS closes it for good.
    INITVARS();
    settle();
    // With this flag at 0 the close handler above returns 0 instead of hiding the window, so the
    // window really goes.
    EXPECT_EQ(r.keepOpen, 0);
    EXPECT_FALSE(windowExists(r.windowHandle));
}

TEST_F(MainWindowTest, GlobalOptionsChangeTheFoldersThroughTheFolderChooser)
{
    FILE_SPEC.DATA_FOLDER = "/data/in";
    FILE_SPEC.OUTPUT_FOLDER = "/data/out";
    MAINWIN();
    settle();
    // 130 characters with the slash. A folder name of this length is not taken, and the one before
    // it stays.
    const std::string tooLong = "/" + std::string(129, 'x');
    TestUser user;
    // The number after "Change" picks the button: 1 for the input folder, 2 for the output folder.
    // The second is pressed twice, once for a cancelled chooser and once for a name that is too
    // long, and "/data/out" must outlast both.
    user.expect("Global Options")
        .check([](LiveWindow& w) {
            EXPECT_EQ(w.texts(), (std::vector<std::string>{"Current Folders for Input Data and Output Data",
                                                           "Click Change to Alter the Folders.", " Input Data Path: ",
                                                           " -> ", "Output Data Path: ", " -> "}));
            EXPECT_EQ(w.fieldText(1), "/data/in");
            EXPECT_EQ(w.fieldText(2), "/data/out");
            EXPECT_EQ(w.buttons(), (std::vector<std::string>{"Change", "Change", "OK"}));
            EXPECT_TRUE(w.isDefault("OK"));
        })
        .press("Change", 1)
        .check([](LiveWindow& w) { EXPECT_EQ(w.fieldText(1), "/home/user/ROC data"); })
        .press("Change", 2)
        .press("Change", 2)
        .check([](LiveWindow& w) { EXPECT_EQ(w.fieldText(2), "/data/out"); })
        .screenshot(screenshotPath("global-options.png"))
        .press("OK");
    // The choosers open while the Global Options dialog waits, so their answers are scripted
    // before the command is triggered. The two blanks in front of this name are dropped; the one
    // inside it is kept.
    user.expectFolder("Choose a New Folder for Input Data").returns("  /home/user/ROC data");
    user.expectFolder("Choose a New Folder for Output Data").cancel();
    user.expectFolder("Choose a New Folder for Output Data").returns(tooLong);
    menuItem({"GlobalOptions"})->trigger();
    EXPECT_EQ(FILE_SPEC.DATA_FOLDER.trimmed(), "/home/user/ROC data");
    EXPECT_EQ(FILE_SPEC.OUTPUT_FOLDER.trimmed(), "/data/out");
    // The chooser starts in the folder shown.
    EXPECT_EQ(user.shown()[1].text, "/data/in");
}

TEST_F(MainWindowTest, AboutBoxShowsTheVersionAndOpensTheWebPage)
{
    MAINWIN();
    settle();
    TestUser user;
    user.expect("About Torvik")
        .check([](LiveWindow& w) {
            EXPECT_EQ(w.texts(), std::vector<std::string>{"Torvik, Version 1.1"});
            EXPECT_EQ(w.buttons(), (std::vector<std::string>{"Visit Torvik Website", "Close"}));
            int r, g, b;
            // Fills r, g and b and tells whether it could. When it could not, the ASSERT leaves
            // this check before the three unset numbers are compared.
            ASSERT_TRUE(w.buttonColour("Visit Torvik Website", r, g, b));
            EXPECT_EQ(Rgb({r, g, b}), Colour::Green);
            ASSERT_TRUE(w.buttonColour("Close", r, g, b));
            EXPECT_EQ(Rgb({r, g, b}), Colour::Red);
            EXPECT_TRUE(w.isDefault("Close"));
        })
        .screenshot(screenshotPath("about-box.png"))
        .press("Visit Torvik Website")
        .press("Close");
    menuItem({"Help", "About Torvik..."})->trigger();
    // Records of other kinds, such as the About box itself, are passed over. Without any "web"
    // record the value stays false.
    bool web = false;
    for (const ShownRecord& r : user.shown())
        if (r.kind == "web") web = r.caption == TORVIK_WEBSITE;
    EXPECT_TRUE(web);
}

// F1 is the help contents in the main window, a report window (one of the
// main window's own, whose F1 is the main window's) and the data editor; a help file gone or damaged since start-up is said (error 147)
// by the Help items, the toolbar and F1 alike, instead of nothing happening.
TEST_F(MainWindowTest, F1ShowsTheHelpContentsAndAHelpFileThatCannotBeReadIsSaid)
{
    MAINWIN();
    settle();
    // Gives the Frequencies window something to show, so that it exists and has a handle for the
    // table below.
    writeReport(Report::Frequencies, 1, "a report\r\n");
    settle();
    // The handles are copied here, so the table has to be made after the report was written; a
    // handle of 0 stops the test further down.
    const std::pair<const char*, WindowHandle> windows[] = {
        {"main window", GLOBAL_VAR.MAIN_HANDLE},
        {"report window", GLOBAL_VAR.FREQ_WINDOW.windowHandle},
        {"data editor", EDITOR_VAR.EDITOR_HANDLE},
    };
    {
        TestUser user;
        for (const auto& [what, window] : windows) {
            SCOPED_TRACE(what);
            ASSERT_NE(window, 0);
            const std::size_t before = user.shown().size();
            userKeys("F1", window);
            settle();
            // Exactly one more record: the key pressed in a report window must not be answered
            // twice, once there and once by the main window it belongs to.
            ASSERT_EQ(user.shown().size(), before + 1);
            EXPECT_EQ(user.shown().back().kind, "help");
            EXPECT_EQ(user.shown().back().caption, "Help_Contents");
            EXPECT_NE(helpWindow(), 0);
        }
    }

    const char* const said = "The help file, Torvik.chm, cannot be read. It may have been\n"
                             "moved, deleted or damaged since Torvik started.";
    for (const char* damage : {"deleted", "damaged"}) {
        SCOPED_TRACE(damage);
        // In the second round the file is already gone and removing it again does nothing. After
        // that a file is written that starts with ITSF, the mark at the head of a real CHM file,
        // with nothing usable behind it.
        QFile::remove(HELP_FILE);
        // The stream is a temporary, closed at the end of the statement, so the damaged file is
        // complete on disk before help is asked for.
        if (std::string(damage) == "damaged") std::ofstream(HELP_FILE, std::ios::binary) << "ITSF not really";
        TestUser user;
        // Five requests follow: the Help item, F1 in three windows, and the toolbar's command
        // called directly. That makes 1 + 3 + 1 = 5 error boxes, and the count below has to change
        // with the list of windows.
        for (int i = 0; i < 5; ++i)
            user.expect("Torvik Error Message")
                .check([said](LiveWindow& w) {
                    ASSERT_EQ(w.texts().size(), 1u);
                    EXPECT_EQ(w.texts()[0], said);
                })
                .press("OK");
        menuItem({"Help", "Help for Torvik"})->trigger();
        for (const auto& [what, window] : windows) userKeys("F1", window);
        MA_HELP();
        settle();
        // The parentheses matter: this is a list of five numbers, each 147, where braces would
        // make a list of the two numbers 5 and 147.
        EXPECT_EQ(user.numbers("error"), std::vector<int>(5, 147));
    }
}

TEST_F(MainWindowTest, HelpOpensTheContentsPageAndFollowsItsLinks)
{
    MAINWIN();
    settle();
    TestUser user;
    // No step is scripted. The help window does not wait for an answer; it is recorded with the
    // kind "help" and the page asked for.
    menuItem({"Help", "Help for Torvik"})->trigger();
    ASSERT_FALSE(user.shown().empty());
    EXPECT_EQ(user.shown().back().kind, "help");
    EXPECT_EQ(user.shown().back().caption, "Help_Contents");
    settle();
    QWidget* help = helpWidget();
    ASSERT_NE(help, nullptr);
    EXPECT_NE(helpWindow(), 0);
    QTextBrowser* browser = help->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->documentTitle(), "Torvik Help: Contents");
    EXPECT_TRUE(browser->toPlainText().contains("Running an analysis"));
    screenshot(helpWindow(), screenshotPath("help-window.png"));

    // A link of the contents page leads to its page inside the file.
    emit browser->anchorClicked(QUrl("file_structure.htm"));
    EXPECT_EQ(browser->documentTitle(), "The File Structure question");
    // Following a link has to enter the page in the browser's history, or Back would have nowhere
    // to go.
    EXPECT_TRUE(browser->isBackwardAvailable());
    browser->backward();
    EXPECT_EQ(browser->documentTitle(), "Torvik Help: Contents");

    // The toolbar button opens the same page.
    emit browser->anchorClicked(QUrl("graphs.htm"));
    QToolBar* bar = mainWidget()->findChild<QToolBar*>();
    // Index 6 is the seventh button, "Open the help file".
    bar->actions().at(6)->trigger();
    // The browser was sent to the graphs page first. Had it stayed on the contents page, this
    // check would pass even if the button did nothing; it also shows that the open window is used
    // again.
    EXPECT_EQ(browser->documentTitle(), "Torvik Help: Contents");
}

TEST_F(MainWindowTest, EveryPageOfTheHelpFileLoads)
{
    ASSERT_TRUE(openHelp(HELP_FILE, "Help_Contents"));
    settle();
    QTextBrowser* browser = helpWidget()->findChild<QTextBrowser*>();
    // The pages are listed by hand, so a page added to the help file is covered only when its name
    // is added here.
    for (const char* page : {"opening_data.htm", "file_structure.htm", "analysis.htm", "reports.htm", "graphs.htm",
                             "data_options.htm", "saving_printing.htm", "data_editor.htm", "compare.htm",
                             "accuracy.htm", "screen.htm"}) {
        // The slash in front makes the name start at the root of the help file and not beside the
        // page now shown.
        browser->setSource(QUrl(QString("/") + page));
        EXPECT_FALSE(browser->documentTitle().isEmpty()) << page;
        // A page that is merely a title, or a short notice in place of its text, does not reach
        // 500 characters.
        EXPECT_GT(browser->toPlainText().size(), 500) << page;
    }
    // An unknown page in a good file and a file that does not exist both give false, so a caller
    // can tell that help did not open.
    EXPECT_FALSE(openHelp(HELP_FILE, "No_Such_Page"));
    EXPECT_FALSE(openHelp("missing.chm", "Help_Contents"));
}

TEST_F(MainWindowTest, TheSampleDataFilesOpenAsTheHelpDescribesThem)
{
    const std::string ratings = std::string(TORVIK_SAMPLE_DATA) + "/rating_example.txt";
    const std::string troponin = std::string(TORVIK_SAMPLE_DATA) + "/troponin_example.csv";
    FILE_SPEC.RECENT_FILES[1] = ratings;
    FILE_SPEC.RECENT_FILES[2] = troponin;
    MAINWIN();
    settle();

    openRecent(ratings);
    // A reference and not a copy: after the second file is opened, the same d shows the new data.
    const Dataset& d = GLOBAL_VAR.DATA;
    ASSERT_EQ(d.N_VARS, 2);
    ASSERT_EQ(d.N_CASES, 109);
    EXPECT_EQ(d.VAR_NAME[1].trimmed(), "Disease");
    EXPECT_EQ(d.VAR_NAME[2].trimmed(), "Rating");
    // The five-category example: negative and positive counts per rating.
    int counts[2][6] = {};
    // The first index is Disease (0 or 1), the second the Rating (1 to 5, place 0 unused). The
    // values are used as indexes directly, so the sample file must keep to these ranges.
    for (int c = 1; c <= d.N_CASES; ++c) ++counts[int(REALVM(c, 1))][int(REALVM(c, 2))];
    // The range runs from place 1 up to but not including place 6, which gives the five ratings.
    // The counts add up to the cases: 58 negative and 51 positive make 109.
    EXPECT_EQ(std::vector<int>(counts[0] + 1, counts[0] + 6), (std::vector<int>{33, 6, 6, 11, 2}));
    EXPECT_EQ(std::vector<int>(counts[1] + 1, counts[1] + 6), (std::vector<int>{3, 2, 2, 11, 33}));

    openRecent(troponin);
    ASSERT_EQ(d.N_VARS, 5);
    EXPECT_EQ(d.N_CASES, 90);
    // Types are counted from 1 as well. Only the second of the five variables is character, which
    // is why the loop below tests it in another way.
    EXPECT_EQ(std::string(d.VAR_TYPE + 1, d.VAR_TYPE + 6), "NCNNN");
    std::set<double> sites;
    int missing = 0;
    for (int c = 1; c <= d.N_CASES; ++c) {
        sites.insert(REALVM(c, 1));
        // A missing number is the value MISSING_VALUE, a missing text a blank cell, so variables 3
        // to 5 and variable 2 need different tests. Variable 1 needs none: the set of sites would
        // show a fourth value.
        for (int v : {3, 4, 5}) missing += REALVM(c, v) == MISSING_VALUE;
        missing += CHARVM(c, 2).isBlank();
    }
    EXPECT_EQ(sites, (std::set<double>{1, 2, 3}));
    EXPECT_GT(missing, 0);
}

TEST_F(MainWindowTest, InitvarsClosesTheReportsAndResetsTheAnalysisState)
{
    MAINWIN();
    settle();
    int closes = 0;
    std::vector<ReportWindow*> windows = {&GLOBAL_VAR.FREQ_WINDOW, &GLOBAL_VAR.PROB_WINDOW, &GLOBAL_VAR.STAT_WINDOW,
                                          &GLOBAL_VAR.THRESH_WINDOW, &GLOBAL_VAR.ROC_WINDOW, &GLOBAL_VAR.CI_WINDOW};
    // Seven flags for six report windows: the last is VIEWER_OPEN, a bare flag with no
    // ReportWindow around it, so it is checked separately below.
    for (int* flag : {&GLOBAL_VAR.FREQ_WINDOW.keepOpen, &GLOBAL_VAR.PROB_WINDOW.keepOpen,
                      &GLOBAL_VAR.STAT_WINDOW.keepOpen, &GLOBAL_VAR.THRESH_WINDOW.keepOpen,
                      &GLOBAL_VAR.ROC_WINDOW.keepOpen, &GLOBAL_VAR.CI_WINDOW.keepOpen, &GLOBAL_VAR.VIEWER_OPEN}) {
        Window w("a window", GLOBAL_VAR.MAIN_HANDLE);
        // The flag's pointer is copied into the handler, which runs long after its round of the
        // loop is over; closes may be taken by reference because it lasts for the whole test.
        w.text("text").openFlag(*flag).onClose([&closes, flag] {
            ++closes;
            // The window refuses to close while its flag is not 0. INITVARS therefore has to clear
            // the flag before it closes the window.
            return *flag == 0 ? 0 : 2;
        });
        w.show();
    }
    settle();
    TORVIK_VAR.SETTINGS.GOLD_VAR = 1;
    TORVIK_VAR.SETTINGS.GOLD_NAME = "Disease";
    TORVIK_VAR.SETTINGS.GROUP_VAR = 3;
    TORVIK_VAR.SETTINGS.MAX_ITERATIONS = 5;
    TORVIK_VAR.SETTINGS.CONF_95 = 0;
    TORVIK_VAR.SETTINGS.CONF_90 = 1;

    INITVARS();
    settle();
    // One call for each of the seven windows. A window passed over, or one asked twice, changes
    // the sum.
    EXPECT_EQ(closes, 7);
    for (ReportWindow* w : windows) EXPECT_EQ(w->keepOpen, 0);
    EXPECT_EQ(GLOBAL_VAR.VIEWER_OPEN, 0);
    EXPECT_EQ(TORVIK_VAR.SETTINGS.GOLD_VAR, 0);
    EXPECT_TRUE(TORVIK_VAR.SETTINGS.GOLD_NAME.isBlank());
    EXPECT_EQ(TORVIK_VAR.SETTINGS.GROUP_VAR, 0);
    // The 5 set above gives way to the default of 50, while the confidence level chosen is kept,
    // as it is when a new file is opened.
    EXPECT_EQ(TORVIK_VAR.SETTINGS.MAX_ITERATIONS, 50);
    EXPECT_EQ(TORVIK_VAR.SETTINGS.CONF_90, 1);
    EXPECT_EQ(TORVIK_VAR.LIST_SELECTION, 1);
}

TEST_F(MainWindowTest, EscapeInTheMainWindowAReportWindowOrTheEditorLeavesTheProgramRunning)
{
    MAINWIN();
    settle();
    // Before a report exists, so that the key reaches the main window itself.
    userKeys("Esc", GLOBAL_VAR.MAIN_HANDLE);
    settle();
    // The rest of the test needs the main window, so it stops here if the first Esc has closed it.
    ASSERT_TRUE(windowExists(GLOBAL_VAR.MAIN_HANDLE));
    TORVIK_VAR.RUN.GROUP_COUNT = 1;
    writeReport(Report::Statistics, 1, "ROC Statistics\r\n");
    settle();
    ReportWindow& report = GLOBAL_VAR.STAT_WINDOW;
    ASSERT_TRUE(windowExists(report.windowHandle));
    // Noted before the key is sent. Hiding a report moves it away without closing it, so its
    // existence alone would not show that Esc left it in place.
    const std::pair<int, int> reportAt = windowPosition(report.windowHandle);

    for (WindowHandle h : {report.windowHandle, EDITOR_VAR.EDITOR_HANDLE}) {
        userKeys("Esc", h);
        settle();
    }
    EXPECT_TRUE(windowExists(GLOBAL_VAR.MAIN_HANDLE));
    EXPECT_LT(GLOBAL_VAR.MAIN_OPEN, 0);
    EXPECT_NE(mainWidget(), nullptr);
    EXPECT_LT(report.keepOpen, 0);
    EXPECT_EQ(windowPosition(report.windowHandle), reportAt);  // not hidden as its close box hides it
    EXPECT_NE(EDITOR_VAR.EDITOR_OPEN, 0);
    EXPECT_TRUE(windowExists(EDITOR_VAR.EDITOR_HANDLE));
}

// A drop as the desktop delivers it: a real QDropEvent with the mime data of
// a file manager's drag, onto the widget under the middle of the window.
bool dropOn(QWidget* window, const QList<QUrl>& urls, const QString& text = {})
{
    // The data may live on the stack: sendEvent() delivers an event before it returns, so both
    // events are over when this function ends.
    QMimeData data;
    // An empty list is not set at all, so a dropped text comes without any addresses, as it would
    // from a text editor.
    if (!urls.isEmpty()) data.setUrls(urls);
    if (!text.isEmpty()) data.setText(text);
    // childAt() gives null where no child lies under the point; the window itself is then the
    // target.
    QWidget* target = window->childAt(window->rect().center());
    if (!target) target = window;
    const QPointF at = target->rect().center();
    // The enter event goes first, as in a real drag, where the window says then whether it will
    // take what is coming.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // True only if the window took both the drag and the drop. It says nothing about whether a
    // file was opened afterwards.
    return enter.isAccepted() && drop.isAccepted();
}

QWidget* editorWidget()
{
    // Looks the editor up by its present caption, which changes with each file opened, so it is
    // called anew at each drop.
    return MainWindowTest::topLevel(QString::fromStdString(windowCaption(EDITOR_VAR.EDITOR_HANDLE)));
}

// A file dropped on the editor or on the main window is opened as File >
// Open Data opens it: the File Structure question, then the data in the
// editor; with altered data, the question about saving them first.
TEST_F(MainWindowTest, AFileDroppedOnTheEditorOrTheMainWindowIsOpened)
{
    const std::string sites = writeFile("sites.csv", kSites);
    const std::string ratings = writeFile("ratings.txt", kRatings);
    MAINWIN();
    settle();
    {
        TestUser user;
        acceptStructure(user);
        ASSERT_NE(editorWidget(), nullptr);
        EXPECT_TRUE(dropOn(editorWidget(), {QUrl::fromLocalFile(QString::fromStdString(sites))}));
        // This stays inside the block: the File Structure question comes up during this call, and
        // the user who answers it must still be there.
        settle();  // the drop is over before the file is opened
    }
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 4);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 3);
    EXPECT_EQ(GLOBAL_VAR.DATA.VAR_NAME[4].trimmed(), "Troponin");
    EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), sites);
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[1].trimmed(), sites);
    EXPECT_EQ(windowCaption(EDITOR_VAR.EDITOR_HANDLE), "Data: " + sites);

    // Altered data: Cancel at the question keeps them and opens nothing.
    EDITOR_VAR.DATA_CHANGED = 1;
    {
        TestUser user;
        user.expect("Message").press("Cancel");
        // The drop is accepted even though the question is then cancelled: the window takes the
        // file first, and asks about the altered data once the drop is over.
        EXPECT_TRUE(dropOn(mainWidget(), {QUrl::fromLocalFile(QString::fromStdString(ratings))}));
        settle();
        EXPECT_EQ(user.numbers("message"), std::vector<int>{101});
    }
    EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), sites);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 4);
    EXPECT_TRUE(FILE_SPEC.OPEN_NAME.isBlank());

    // No: the data are let go and the dropped file is opened.
    {
        TestUser user;
        user.expect("Message").press("No");
        acceptStructure(user);
        // Two files are dropped, with the one now open in second place. Only one File Structure
        // answer is scripted, since only one file is opened.
        EXPECT_TRUE(dropOn(mainWidget(), {QUrl::fromLocalFile(QString::fromStdString(ratings)),
                                          QUrl::fromLocalFile(QString::fromStdString(sites))}));
        settle();
    }
    EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), ratings);  // the first of the files dropped
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 2);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 4);
}

// What is not a local file is refused at the window and changes nothing:
// a text, a remote address, a file while a modal window waits for its
// answer, and a file that is gone by the time of the drop (error 5, as Open
// gives it).
TEST_F(MainWindowTest, ADropThatIsNoReadableLocalFileOpensNothing)
{
    const std::string sites = writeFile("sites.csv", kSites);
    MAINWIN();
    settle();
    TestUser user;
    EXPECT_FALSE(dropOn(editorWidget(), {}, QStringLiteral("1,2,3")));
    EXPECT_FALSE(dropOn(editorWidget(), {QUrl(QStringLiteral("https://www.ostrigal.example/data.csv"))}));
    settle();
    // Neither refusal may bring up a dialog or an error: nothing at all was shown.
    EXPECT_TRUE(user.shown().empty());

    // Starts as true so that the test also fails if the check inside the About box never runs.
    bool takenUnderTheAboutBox = true;
    user.expect("About Torvik")
        .check([&](LiveWindow&) {
            // The drop is tried from within the check, while the About box is still open and the
            // editor has to refuse a file it would otherwise take.
            takenUnderTheAboutBox = dropOn(editorWidget(), {QUrl::fromLocalFile(QString::fromStdString(sites))});
        })
        .press("Close");
    ABOUTTORVIK();
    settle();
    EXPECT_FALSE(takenUnderTheAboutBox);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 0);

    user.expect("Torvik Error Message").press("OK");
    // The drop is accepted because the address is a local path; whether the file exists is found
    // out when it is opened, and then reported as error 5.
    EXPECT_TRUE(dropOn(editorWidget(), {QUrl::fromLocalFile(QString::fromStdString(folder() + "/gone.csv"))}));
    settle();
    EXPECT_EQ(user.numbers("error"), std::vector<int>{5});
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 0);
    EXPECT_TRUE(FILE_SPEC.OPEN_NAME.isBlank());
}

}  // namespace

// A statistics program's file opens from File > Open without the File
// Structure question and joins the recent files; one whose content is not
// its ending is error 170 and the data stay.
TEST_F(MainWindowTest, AStatisticsProgramsFileOpensWithoutTheStructureQuestion)
{
    const std::string stat = std::string(TORVIK_TEST_FILES) + "/fixtures/stat/";
    // Reads a whole file without changing its line ends, so that two files can be compared byte
    // for byte.
    auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Works on copies in the test's folder, so nothing the program does can reach the stored
    // files.
    const std::string spss = writeFile("coded.sav", bytesOf(stat + "user_missing.sav"));
    // The content of a Stata file under the ending of an SPSS file, which makes ending and content
    // disagree.
    const std::string wrong = writeFile("stata.sav", bytesOf(stat + "basic.dta"));
    MAINWIN();
    settle();

    TestUser user;
    user.expectOpenFile("Open an Input Data File:").returns(spss);
    menuItem({"File", "Open a File...", "Input Data"})->trigger();
    EXPECT_TRUE(user.allStepsTaken());
    // No File Structure answer was scripted, so a question that came up all the same would be
    // listed here.
    EXPECT_TRUE(user.unexpected().empty());
    EXPECT_EQ(GLOBAL_VAR.DATA.N_VARS, 1);
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 5);
    EXPECT_EQ(GLOBAL_VAR.DATA.VAR_NAME[1].trimmed(), "answer");
    EXPECT_EQ(REALVM(2, 1), MISSING_VALUE);  // 99, a missing code of the file
    EXPECT_EQ(REALVM(3, 1), 2.0);
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[1].trimmed(), spss);
    // Labels are kept by variable name and then by value: 1 of "answer" reads "yes".
    EXPECT_EQ(FILE_SPEC.VALUE_LABELS["answer"][1.0], "yes");

    // Save does not write over the SPSS file it read, which holds more than the data: it asks for a name.
    EDITOR_VAR.DATA_CHANGED = 1;
    // Save has to come up with the Save As dialog instead of writing. It is cancelled, so nothing
    // may be written anywhere.
    user.expectSaveFile("Save As").cancel();
    ED_SAVDTA();
    EXPECT_TRUE(user.allStepsTaken());
    // Compared with the stored file and not with an earlier reading of the copy, so a write at any
    // point since the copy was made would show.
    EXPECT_EQ(bytesOf(spss), bytesOf(stat + "user_missing.sav"));
    // Without this the next Open would first ask about the altered data, and no answer to that is
    // scripted.
    EDITOR_VAR.DATA_CHANGED = 0;

    user.expectOpenFile("Open an Input Data File:").returns(wrong);
    user.expect("Torvik Error Message").press("OK");
    menuItem({"File", "Open a File...", "Input Data"})->trigger();
    // The error comes without a File Structure question before it: the ending alone decides that
    // the file is treated as a statistics program's file.
    EXPECT_EQ(user.numbers("error"), std::vector<int>{170});
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 5);
    EXPECT_EQ(FILE_SPEC.DATA_FILE_NAME.trimmed(), spss);
    EXPECT_EQ(FILE_SPEC.RECENT_FILES[1].trimmed(), spss);
    EXPECT_TRUE(FILE_SPEC.RECENT_FILES[2].isBlank());

    // A text file has no labels: those of the file before go.
    user.expectOpenFile("Open an Input Data File:").returns(writeFile("answers.csv", "answer\n1\n2\n"));
    acceptStructure(user);
    menuItem({"File", "Open a File...", "Input Data"})->trigger();
    EXPECT_EQ(GLOBAL_VAR.DATA.N_CASES, 2);
    // The new file's variable is again called "answer", so labels left over would be shown for its
    // values 1 and 2 although they belong to another file.
    EXPECT_TRUE(FILE_SPEC.VALUE_LABELS.empty());
}
