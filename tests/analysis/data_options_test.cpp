// The three data-option dialogs, driven by the scripted user: grouping,
// frequency and case selection, with their errors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/gui_fixture.h"
#include "analysis/case_selection.h"
#include "analysis/data_options.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "messages/messages.h"
#include "support/gui_support.h"

namespace {

// Opens the grouping, frequency and case-selection dialogs through their commands and compares the
// settings they leave behind. The script is queued before the command is called, because the
// command runs the dialog to its end. A choice takes effect at Choose->, so the close box keeps
// it, while Cancel drops even a choice made in an earlier opening. Case selection has a further
// stage: OK turns the typed text into a comparison value and then reports either message 6 or an
// error that keeps the dialog open. SELECTED then tells which cases the selection keeps.
const char* ERROR = "Torvik Error Message";
const char* SELECT = "Select Cases";

// Four cases with Sex 1 (character), Age 2, Change 3 and Weight 4. Change is missing in case 4,
// which the test of missing values relies on.
class DataOptions : public AnalysisGuiTest {
protected:
    void SetUp() override
    {
        // Resetting after loadTable would leave the tests without cases, hence the base first.
        AnalysisGuiTest::SetUp();
        loadTable({"Sex", "Age", "Change", "Weight"}, "CNNN",
                  {{"F", "40", "-2", "1"}, {"M", "60", "-2.5", "2"}, {"F", "70", "1", "1"}, {"M", "30", ".", "3"}});
    }
    // A writable reference to the live settings: tests prepare an earlier state through it and
    // read the result of a command from it.
    static AnalysisSettings& s() { return TORVIK_VAR.SETTINGS; }
};

TEST_F(DataOptions, WithoutCasesEachCommandShowsError13InsteadOfItsDialog)
{
    // Drops the table that SetUp loaded, which leaves no cases.
    resetGlobalState();
    for (int (*command)() : {MA_BYGROUP, MA_SELECTCASE, MA_FREQUENCYVAR}) {
        // A new user for each command, so that the list of errors holds that command's alone.
        TestUser user;
        user.expect(ERROR).press("OK");
        EXPECT_EQ(command(), 2);
        EXPECT_EQ(user.numbers("error"), std::vector<int>{13});
    }
}

TEST_F(DataOptions, GroupingIsChosenByChooseKeptByTheCloseBoxAndDroppedByCancel)
{
    // Marks two reports as open, so the zeros found afterwards must come from the command.
    GLOBAL_VAR.FREQ_WINDOW.keepOpen = -1;
    GLOBAL_VAR.ROC_WINDOW.keepOpen = -1;
    // A leftover selection from some other list; the dialog must not take it over, or the first
    // Choose-> below would pick Change.
    TORVIK_VAR.LIST_SELECTION = 3;
    {
        TestUser user;
        user.expect("Analyze by Groups")
            .check([](LiveWindow& w) {
                EXPECT_EQ(w.texts(), (std::vector<std::string>{"Click on a variable name and then Choose",
                                                               "it as a grouping variable:", "Variables",
                                                               "Grouping Variable"}));
                EXPECT_EQ(w.buttons(), (std::vector<std::string>{"Choose->", "OK", "Cancel"}));
                EXPECT_TRUE(w.isDefault("OK"));
            })
            .press("Choose->")  // nothing selected: the list starts without a selection
            .check([](LiveWindow& w) { EXPECT_EQ(w.fieldText(1), ""); })
            .select(1, "Sex")
            .press("Choose->")
            .check([](LiveWindow& w) { EXPECT_EQ(w.fieldText(1), "Sex"); })
            .closeBox();
        MA_BYGROUP();
    }
    EXPECT_EQ(GLOBAL_VAR.FREQ_WINDOW.keepOpen, 0);  // opening the dialog closed the reports
    EXPECT_EQ(GLOBAL_VAR.ROC_WINDOW.keepOpen, 0);
    // The choice survived the close box because it was stored when Choose-> was pressed.
    EXPECT_EQ(s().GROUP_VAR, 1);
    EXPECT_EQ(s().GROUP_NAME.trimmed(), "Sex");

    // Settings and a group count as a grouped run would leave them; Cancel has to undo these along
    // with the grouping variable.
    s().GRAPH_MULTIPLE = 1;
    s().GRAPH_INDIVIDUAL = 0;
    TORVIK_VAR.RUN.GROUP_COUNT = 2;
    {
        TestUser user;
        user.expect("Analyze by Groups").check([](LiveWindow& w) { EXPECT_EQ(w.fieldText(1), "Sex"); }).press("Cancel");
        MA_BYGROUP();
    }
    // Nothing was chosen in this second opening, yet Cancel removes the grouping kept from the
    // first.
    EXPECT_EQ(s().GROUP_VAR, 0);
    EXPECT_TRUE(s().GROUP_NAME.isBlank());
    EXPECT_EQ(s().GRAPH_MULTIPLE, 0);
    EXPECT_EQ(TORVIK_VAR.RUN.GROUP_COUNT, 0);
}

TEST_F(DataOptions, FrequencyVariableTakesEffectAtChooseAndCancelDropsIt)
{
    {
        TestUser user;
        user.expect("Frequency Variable")
            .check([](LiveWindow& w) {
                EXPECT_EQ(w.texts(), (std::vector<std::string>{"Click on a variable name and then Choose",
                                                               "it as a frequency variable for cases:", "Variables",
                                                               "Frequency Variable"}));
            })
            .select(1, "Weight")
            .press("Choose->")
            .press("OK");
        MA_FREQUENCYVAR();
    }
    EXPECT_EQ(s().FREQ_VAR, 4);
    EXPECT_EQ(s().FREQ_NAME.trimmed(), "Weight");
    {
        // Opened again with Weight in force and cancelled untouched: that alone clears the
        // variable and its name.
        TestUser user;
        user.expect("Frequency Variable").press("Cancel");
        MA_FREQUENCYVAR();
    }
    EXPECT_EQ(s().FREQ_VAR, 0);
    EXPECT_TRUE(s().FREQ_NAME.isBlank());
}

// Fields of Select Cases: the upper name, the upper value, the lower name, the lower value.
enum { NAME1 = 1, VALUE1, NAME2, VALUE2 };
// List boxes: the variables, the upper functions, AND/OR, the lower functions.
enum { VARIABLES = 1, FUNCTIONS1, JOIN, FUNCTIONS2 };

// One row of the dialog. A null variable marks a row that is not filled in; function is the exact
// text of the list entry, with its leading blank in " =" or " <".
struct Row {
    const char* variable;
    const char* function;
    const char* value;
};

// Fills Select Cases as a person would and presses OK.
ScriptStep& fill(ScriptStep& step, Row upper, Row lower = {nullptr, nullptr, nullptr}, const char* join = nullptr,
                 const std::string& screenshot = {})
{
    // The two Choose-> buttons share a caption, so the number tells them apart. Choosing a
    // variable blanks the typed value of its row, so the value must be typed after it. The upper
    // row is filled unconditionally and needs a variable.
    step.select(VARIABLES, upper.variable).press("Choose->", 1).select(FUNCTIONS1, upper.function).type(VALUE1, upper.value);
    if (lower.variable)
        step.select(VARIABLES, lower.variable).press("Choose->", 2).select(FUNCTIONS2, lower.function).type(VALUE2, lower.value);
    // Without a join the list is left as the dialog shows it.
    if (join) step.select(JOIN, join);
    if (!screenshot.empty()) step.screenshot(screenshot);
    // The step is returned so that a caller can append checks for a dialog that OK did not close.
    return step.press("OK");
}

TEST_F(DataOptions, AnAcceptedSelectionShowsMessage6AndKeepsItsComparisonValues)
{
    TestUser user;
    // The check is queued before fill adds its actions, so it sees the dialog untouched.
    fill(user.expect(SELECT)
             .check([](LiveWindow& w) {
                 EXPECT_EQ(w.texts(),
                           (std::vector<std::string>{
                               "Click on a variable name and then Choose it as a Case Selection Variable.",
                               "The second (optional) selection allows simultaneous selection on another",
                               "variable, or on the same variable using the same or a different function.",
                               "Variables", "Selection Variable(s)", " (for optional box below)",
                               "Note that values entered for character variables are case-sensitive."}));
                 EXPECT_EQ(w.buttons(), (std::vector<std::string>{"Choose->", "Choose->", "OK", "Clear", "Cancel"}));
                 EXPECT_TRUE(w.isDefault("OK"));
                 int r, g, b;
                 ASSERT_TRUE(w.buttonColour("Clear", r, g, b));
                 EXPECT_EQ((Rgb{r, g, b}), Colour::Yellow);
             }),
         {"Sex", " =", "'F'"}, {"Age", ">=", " 65 "}, "OR", screenshotPath("select-cases.png"));
    user.expect("Message").press("OK");
    MA_SELECTCASE();
    EXPECT_EQ(user.numbers("message"), std::vector<int>{6});
    EXPECT_EQ(s().SELECT_VAR1, 1);
    // Functions are stored by their place in the list, counted from 1: " =" is 1, " <" is 3 and
    // ">=" is 4.
    EXPECT_EQ(s().SELECT_FUNC1, 1);
    EXPECT_EQ(s().SELECT_TEXT1.trimmed(), "F");  // the quotes are stripped
    EXPECT_EQ(s().SELECT_VAR2, 2);
    EXPECT_EQ(s().SELECT_FUNC2, 4);
    // The blanks around " 65 " do not matter to the number.
    EXPECT_EQ(s().SELECT_VALUE2, 65.0);
    EXPECT_EQ(s().SELECT_JOIN, 2);
    // SELECT_INPUT1 keeps the text as typed, quotes included, for showing it again; SELECT_TEXT1
    // is what cases are compared with.
    EXPECT_EQ(s().SELECT_INPUT1.trimmed(), "'F'");
    // every female and every case of 65 or over
    std::vector<int> kept;
    for (int c = 1; c <= 4; ++c)
        if (SELECTED(c)) kept.push_back(c);
    // Case 1 (F, 40) passes by sex and case 3 (F, 70) by both rows; the men are 60 and 30 and pass
    // by neither.
    EXPECT_EQ(kept, (std::vector<int>{1, 3}));
}

TEST_F(DataOptions, FaultyValuesAndEmptySelectionsKeepTheDialogWithTheRowsFieldHighlighted)
{
    // error is the number shown and field the entry left highlighted. An empty result gives 20 for
    // the upper row, 21 for the lower, 24 for both by AND and 22 for both by OR. In the AND row,
    // for example, the females are 40 and 70, so none is over 75.
    struct Case {
        const char* what;
        Row upper, lower;
        const char* join;
        int error, field;
    } cases[] = {
        {"not a number", {"Age", ">=", "12abc"}, {}, nullptr, 15, VALUE1},
        {"not a number below", {"Sex", " =", "F"}, {"Age", " <", "1e"}, nullptr, 15, VALUE2},
        {"text after the closing quote", {"Sex", " =", "'F'x"}, {}, nullptr, 110, VALUE1},
        {"character value too long, upper", {"Sex", " =", "ABCDEFGHIJKLM"}, {}, nullptr, 20, VALUE1},
        {"character value too long, lower", {"Age", ">=", "1"}, {"Sex", " =", "ABCDEFGHIJKLM"}, nullptr, 21, VALUE2},
        {"case-sensitive: no f", {"Sex", " =", "f"}, {}, nullptr, 20, VALUE1},
        {"blank is missing: none missing", {"Age", " =", ""}, {}, nullptr, 20, VALUE1},
        {"lower row only", {}, {"Age", " >", "100"}, nullptr, 21, VALUE2},
        {"both joined by AND", {"Sex", " =", "F"}, {"Age", " >", "75"}, "AND", 24, VALUE1},
        {"both joined by OR", {"Sex", " =", "X"}, {"Age", " >", "99"}, "OR", 22, VALUE1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TORVIK_VAR.SETTINGS = AnalysisSettings{};
        TestUser user;
        ScriptStep& step = user.expect(SELECT);
        // fill cannot leave the upper row empty, so a case with the lower row alone is scripted by
        // hand.
        if (c.upper.variable)
            fill(step, c.upper, c.lower, c.join);
        else
            step.select(VARIABLES, c.lower.variable)
                .press("Choose->", 2)
                .select(FUNCTIONS2, c.lower.function)
                .type(VALUE2, c.lower.value)
                .press("OK");
        // The check runs later, inside the command, so it captures a copy of the number.
        const int field = c.field;
        // Queued after OK, this check can run because the error left the dialog open.
        step.check([field](LiveWindow& w) { EXPECT_TRUE(w.fieldHighlighted(field)) << w.focusedField(); }).press("Cancel");
        user.expect(ERROR).press("OK");
        MA_SELECTCASE();
        EXPECT_EQ(user.numbers("error"), std::vector<int>{c.error});
        EXPECT_EQ(s().SELECT_VAR1, 0) << "Cancel removes the selection";
        EXPECT_EQ(s().SELECT_VAR2, 0);
    }
}

TEST_F(DataOptions, ABlankNumericValueMatchesTheMissingValues)
{
    TestUser user;
    fill(user.expect(SELECT), {"Change", " =", "."});
    user.expect("Message").press("OK");
    MA_SELECTCASE();
    // The typed "." is stored as the missing value, which then equals the missing Change of case 4
    // but not the -2 of case 1.
    EXPECT_EQ(s().SELECT_VALUE1, MISSING_VALUE);
    EXPECT_FALSE(SELECTED(1));
    EXPECT_TRUE(SELECTED(4));
}

TEST_F(DataOptions, ClearStaysOpenChooseResetsTheRowAndTheCloseBoxKeepsWhatWasChosen)
{
    // A selection of Age >= 65 as an earlier opening would have left it; the dialog must start by
    // showing it.
    s().SELECT_VAR1 = 2;
    s().SELECT_NAME1 = "Age";
    s().SELECT_FUNC1 = 4;
    s().SELECT_INPUT1 = "65";
    s().SELECT_VALUE1 = 65;
    {
        TestUser user;
        user.expect(SELECT)
            .check([](LiveWindow& w) {
                EXPECT_EQ(w.fieldText(NAME1), "Age");
                EXPECT_EQ(w.fieldText(VALUE1), "65");
            })
            .press("Clear")
            .check([](LiveWindow& w) {
                EXPECT_EQ(w.fieldText(NAME1), "");
                EXPECT_EQ(w.fieldText(VALUE1), "");
            })
            .type(VALUE1, "50")
            .select(VARIABLES, "Change")
            .press("Choose->", 1)
            .check([](LiveWindow& w) {
                EXPECT_EQ(w.fieldText(NAME1), "Change");
                EXPECT_EQ(w.fieldText(VALUE1), "") << "choosing blanks the typed value";
            })
            .select(FUNCTIONS1, " <")
            .type(VALUE1, "-2")
            .closeBox();
        MA_SELECTCASE();
    }
    EXPECT_EQ(s().SELECT_VAR1, 3);
    EXPECT_EQ(s().SELECT_FUNC1, 3);
    EXPECT_EQ(s().SELECT_INPUT1.trimmed(), "-2");
    EXPECT_EQ(s().SELECT_VALUE1, MISSING_VALUE) << "only OK turns the typed value into the comparison value";

    {
        TestUser user;
        // The kept text is shown again and OK converts it now, with nothing retyped.
        user.expect(SELECT).check([](LiveWindow& w) { EXPECT_EQ(w.fieldText(VALUE1), "-2"); }).press("OK");
        user.expect("Message").press("OK");
        MA_SELECTCASE();
    }
    EXPECT_EQ(s().SELECT_VALUE1, -2.0);
    EXPECT_FALSE(SELECTED(1));  // exactly -2 is not below -2
    EXPECT_TRUE(SELECTED(2));   // -2.5 is
}

TEST_F(DataOptions, OkWithoutASelectionVariableKeepsNoSelection)
{
    TestUser user;
    // A value and a function without a variable are no selection: OK closes without a message or
    // an error and puts both back to their initial state.
    user.expect(SELECT).type(VALUE1, "7").select(FUNCTIONS1, "<>").press("OK");
    MA_SELECTCASE();
    EXPECT_EQ(s().SELECT_VAR1, 0);
    EXPECT_EQ(s().SELECT_FUNC1, 1);
    EXPECT_TRUE(s().SELECT_INPUT1.isBlank());
    EXPECT_TRUE(user.numbers("message").empty());
}

}  // namespace
