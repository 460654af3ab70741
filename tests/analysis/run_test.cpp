// The analysis run on real dialogs: its errors and warnings, the gold-standard
// values and their dialog, weights, groups, and the estimates it hands on.

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "analysis/gui_fixture.h"
#include "analysis/run.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "messages/messages.h"
#include "support/gui_support.h"

namespace {

// Runs the whole analysis through EXECUTE and checks what it hands to the reports. A listener set
// by the fixture copies each analysed group into a list, so a test can look at categories, counts
// and estimates after the run is over. A test loads a table, sets the column numbers and options
// directly in the settings, queues the answers to the dialogs and then calls EXECUTE. Errors stop
// the run before any group is handed on, while warnings leave the groups in the list. Tests that
// run more than once clear the list in between.
const char* GOLD_DIALOG = "Values for State of the Gold Standard";

// What the run handed on for one group.
struct Seen {
    int group = 0, K = 0, NNeg = 0, NPos = 0;
    std::vector<double> values;
    std::vector<int> neg, pos;
    double area = 0, seArea = 0;
    int status = -1;
    double groupValue = 0;
    std::string groupText;
    RocFigures binormal{};
};

class Run : public AnalysisGuiTest {
protected:
    // Groups are appended in the order they are analysed, and a second EXECUTE adds to those of
    // the first.
    std::vector<Seen> seen;

    void SetUp() override
    {
        AnalysisGuiTest::SetUp();
        setGroupListener([this](const GroupResult& g) {
            Seen s;
            s.group = g.group;
            s.K = g.K;
            s.NNeg = g.NNeg;
            s.NPos = g.NPos;
            for (int k = 1; k <= g.K; ++k) {
                s.values.push_back(g.values[k]);
                s.neg.push_back(g.nNeg[k]);
                s.pos.push_back(g.nPos[k]);
            }
            if (g.binormal) s.binormal = g.fit;
            s.area = g.fit.area;
            s.seArea = g.fit.seArea;
            s.status = g.fit.status;
            s.groupValue = TORVIK_VAR.RUN.GROUP_VALUE;
            s.groupText = TORVIK_VAR.RUN.GROUP_TEXT.trimmed();
            seen.push_back(s);
        });
    }
    void TearDown() override
    {
        setGroupListener({});
        AnalysisGuiTest::TearDown();
    }
    static void choose(int gold, int surrogate)
    {
        TORVIK_VAR.SETTINGS.GOLD_VAR = gold;
        TORVIK_VAR.SETTINGS.SURROGATE_VAR = surrogate;
    }
};

void answer(ScriptedUser& user, const std::string& positive, const char* direction = "High Values")
{
    // Both choices are radio buttons of the same dialog and are found by their captions, so a
    // numeric value must be given as shown: "1.0", not "1".
    user.expect(GOLD_DIALOG).choose(positive).choose(direction).press("OK");
}

// The settings a failed run must leave alone, as one comparable list.
std::vector<double> settingsOf(const AnalysisSettings& s)
{
    // The integers become doubles so that one comparison covers all of them; a setting not listed
    // here is not guarded by the test.
    return {double(s.GOLD_VAR), double(s.SURROGATE_VAR), double(s.GROUP_VAR), double(s.SELECT_VAR1),
            double(s.SELECT_VAR2), double(s.SELECT_FUNC1), s.SELECT_VALUE1, double(s.FREQ_VAR),
            double(s.MODEL_BINORMAL), double(s.MAX_ITERATIONS), s.TOLERANCE, double(s.MAX_CATEGORIES),
            double(s.GRAPH_MULTIPLE), double(s.CONF_99), s.PRIOR_PROBABILITY, s.COST_FALSE_POSITIVE};
}

TEST_F(Run, ErrorsOfTheRunAreShownAndLeaveDataAndSettingsAlone)
{
    // row is the case number the message must name, with 0 for none. For the third value the gold
    // standards run 0, missing, 1, 1, 2, 3: the missing one is passed over and 2, in case 5, is
    // the first value too many. With every surrogate missing the two values 0 and 1 are still
    // found, so the dialog comes before error 14.
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> rows;
        int gold, surrogate;
        int error, row;
        bool dialog;  // the gold-standard values dialog comes first
    } cases[] = {
        {"no data", {}, 1, 2, 13, 0, false},
        {"no surrogate", {{"0", "1"}, {"1", "2"}}, 1, 0, 217, 0, false},
        {"no gold standard", {{"0", "1"}, {"1", "2"}}, 0, 2, 217, 0, false},
        {"third value", {{"0", "1"}, {".", "5"}, {"1", "2"}, {"1", "3"}, {"2", "4"}, {"3", "4"}}, 1, 2, 214, 5, false},
        {"one value only", {{"1", "1"}, {"1", "2"}, {".", "3"}}, 1, 2, 203, 0, false},
        {"every surrogate missing", {{"0", "."}, {"1", "."}}, 1, 2, 14, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGlobalState();
        // Without rows no table is loaded, and the reset above has removed that of the previous
        // round.
        if (!c.rows.empty()) loadTable({"Gold", "Score"}, "NN", c.rows);
        choose(c.gold, c.surrogate);
        // Values set on purpose, so that a failed run that put other values in their place would
        // show up in the comparison below.
        TORVIK_VAR.SETTINGS.CONF_99 = 1;
        TORVIK_VAR.SETTINGS.CONF_95 = 0;
        TORVIK_VAR.SETTINGS.MAX_CATEGORIES = 77;
        // Both snapshots are taken after the preparation and before EXECUTE, so a difference can
        // only come from the run.
        const auto settingsBefore = settingsOf(TORVIK_VAR.SETTINGS);
        const auto cellsBefore = allCells();
        TestUser user;
        // The answer is queued ahead of the error because the dialog appears first.
        if (c.dialog) answer(user, "1.0");
        user.expect("Torvik Error Message").press("OK");
        EXECUTE();
        EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, c.error);
        EXPECT_EQ(user.numbers("error"), std::vector<int>{c.error});
        if (c.row) {
            const std::string expected = "See Case number " + std::to_string(c.row) + " for example.";
            EXPECT_NE(user.shown().back().text.find(expected), std::string::npos) << user.shown().back().text;
        }
        EXPECT_EQ(settingsOf(TORVIK_VAR.SETTINGS), settingsBefore);
        EXPECT_EQ(allCells(), cellsBefore);
        EXPECT_EQ(GLOBAL_VAR.WAIT_NOTICE, 0) << "the progress notice is closed";
        // An error ends the run before the listener hears of a group.
        EXPECT_TRUE(seen.empty());
        seen.clear();
    }
}

TEST_F(Run, TheChosenValueIsPositiveAndTheDirectionOrdersTheCategories)
{
    // A case with a missing surrogate still takes part in finding the two
    // values: without case 1 only the value 1 would be found (error 203).
    loadTable({"Gold", "Score"}, "NN", {{"0", "."}, {"1", "7"}, {"1", "9"}, {"1", "7"}, {"0", "3"}});
    choose(1, 2);
    {
        TestUser user;
        user.expect(GOLD_DIALOG)
            .check([](LiveWindow& w) {
                EXPECT_EQ(w.texts(), (std::vector<std::string>{"Which of the following Gold Standard values",
                                                               "indicates a positive state for the Gold Standard?",
                                                               "Which of the types of Surrogate values",
                                                               "correspond to a positive Gold Standard?"}));
                EXPECT_EQ(w.widget()->palette().color(QPalette::Window), QColor(255, 255, 255));
                EXPECT_EQ(w.radios(), (std::vector<std::string>{"0.0", "1.0", "High Values", "Low Values"}));
                EXPECT_TRUE(w.isChecked("0.0"));  // the first found is chosen at first
                EXPECT_TRUE(w.isChecked("High Values"));
                EXPECT_TRUE(w.isDefault("OK"));
            })
            .screenshot(screenshotPath("gold-standard-values.png"))
            .choose("1.0")
            .press("OK");
        EXECUTE();
        EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    }
    EXPECT_EQ(TORVIK_VAR.RUN.POSITIVE_VALUE, 1.0);
    EXPECT_EQ(TORVIK_VAR.RUN.NEGATIVE_VALUE, 0.0);
    EXPECT_EQ(TORVIK_VAR.RUN.LOW_VALUES_POSITIVE, 0);
    // Case 1 helps to find the values but has no score, so it counts as excluded.
    EXPECT_EQ(TORVIK_VAR.RUN.EXCLUDED_CASES, 1);
    EXPECT_EQ(TORVIK_VAR.RUN.GROUP_COUNT, 1);
    ASSERT_EQ(seen.size(), 1u);
    // With high values positive the categories ascend, and the two cases scoring 7 share one
    // category.
    EXPECT_EQ(seen[0].values, (std::vector<double>{3, 7, 9}));
    EXPECT_EQ(seen[0].pos, (std::vector<int>{0, 2, 1}));  // gold 1 with surrogate 7: positive, in the category of 7
    EXPECT_EQ(seen[0].neg, (std::vector<int>{1, 0, 0}));
    // The positives 7, 9 and 7 all lie above the one negative, 3.
    EXPECT_DOUBLE_EQ(seen[0].area, 1.0);

    seen.clear();
    {
        TestUser user;
        answer(user, "1.0", "Low Values");  // the choices of the last run are shown again
        user.expect("Warning Message").press("OK");  // the area is 0: the wrong way round?
        EXECUTE();
        EXPECT_EQ(user.numbers("warning"), std::vector<int>{204});
    }
    EXPECT_EQ(TORVIK_VAR.RUN.LOW_VALUES_POSITIVE, 1);
    ASSERT_EQ(seen.size(), 1u);
    // Low values positive turns the order of the categories round, so the same data now give area
    // 0 and warning 204.
    EXPECT_EQ(seen[0].values, (std::vector<double>{9, 7, 3}));
    EXPECT_DOUBLE_EQ(seen[0].area, 0.0);

    // The close box skips OK: the first value found is positive, the direction stays.
    seen.clear();
    {
        TestUser user;
        user.expect(GOLD_DIALOG).closeBox();
        EXECUTE();
    }
    EXPECT_EQ(TORVIK_VAR.RUN.POSITIVE_VALUE, 0.0);
    EXPECT_EQ(TORVIK_VAR.RUN.LOW_VALUES_POSITIVE, 1);
    ASSERT_EQ(seen.size(), 1u);
    // With 0 as the positive value the roles swap: the one scored case of gold 0 is positive and
    // the three of gold 1 are negative. Its score of 3 is the lowest and low values are still
    // positive, so no warning is scripted.
    EXPECT_EQ(seen[0].NPos, 1);
    EXPECT_EQ(seen[0].NNeg, 3);
}

TEST_F(Run, TheChosenValueIsPreselectedWhereverASelectionPutsItAndTheFirstWhenItIsGone)
{
    // Without a selection 0 is found first; selecting Site 1 finds 1 first.
    loadTable({"Gold", "Score", "Site", "Other"}, "NNNN",
              {{"0", "1", "2", "2"}, {"1", "5", "1", "3"}, {"0", "3", "1", "2"}, {"1", "4", "1", "3"}});
    choose(1, 2);
    // Builds a check for a later dialog. The inner lambda holds copies, because it runs inside
    // EXECUTE, when the arguments of this call are gone.
    const auto preselected = [](const char* checked, std::vector<std::string> order) {
        return [checked, order](LiveWindow& w) {
            const std::vector<std::string> radios = w.radios();  // the two values, then the directions
            // Comparing the first two captions pins the order in which the values were found.
            EXPECT_EQ(std::vector<std::string>(radios.begin(), radios.begin() + 2), order);
            EXPECT_TRUE(w.isChecked(checked)) << checked;
        };
    };
    {
        TestUser user;
        user.expect(GOLD_DIALOG).check(preselected("0.0", {"0.0", "1.0"})).choose("1.0").press("OK");
        EXECUTE();
    }
    // Keeps the cases with Site equal to 1, which are 2, 3 and 4 with gold standards 1, 0 and 1;
    // now 1 is met first.
    TORVIK_VAR.SETTINGS.SELECT_VAR1 = 3;
    TORVIK_VAR.SETTINGS.SELECT_FUNC1 = 1;
    TORVIK_VAR.SETTINGS.SELECT_VALUE1 = 1;
    {
        TestUser user;
        // No value is chosen here: OK alone must keep the 1 chosen in the first run, which has
        // moved to the first button.
        user.expect(GOLD_DIALOG).check(preselected("1.0", {"1.0", "0.0"})).press("OK");
        EXECUTE();
    }
    EXPECT_EQ(TORVIK_VAR.RUN.POSITIVE_VALUE, 1.0);
    // Another gold standard, without the value 1: its first value.
    TORVIK_VAR.SETTINGS.SELECT_VAR1 = 0;
    // Column 4 holds 2 and 3, so the remembered 1 matches neither button.
    choose(4, 2);
    {
        TestUser user;
        user.expect(GOLD_DIALOG).check(preselected("2.0", {"2.0", "3.0"})).press("OK");
        // The positives (Other 2) score 1 and 3, the negatives 5 and 4: area 0.
        user.expect("Warning Message").press("OK");
        EXECUTE();
    }
    EXPECT_EQ(TORVIK_VAR.RUN.POSITIVE_VALUE, 2.0);
}

// Runs the analysis; the Gold Standard values dialog's first two buttons
// must read `values`, and the one that reads `choice` is chosen.
void runSeeingValueButtons(const std::vector<std::string>& values, const std::string& choice)
{
    TestUser user;
    user.expect(GOLD_DIALOG)
        .check([values](LiveWindow& w) {
            const std::vector<std::string> radios = w.radios();
            ASSERT_GE(radios.size(), 2u);
            EXPECT_EQ(std::vector<std::string>(radios.begin(), radios.begin() + 2), values);
        })
        .choose(choice)
        .press("OK");
    EXECUTE();
}

// A statistics program's file names its codes: the value's button says the
// label after the value (at most 30 characters of it; the & doubled as the
// button's text keeps it); the value chosen is
// the stored number.
TEST_F(Run, TheValuesButtonsShowTheFilesLabelsBesideTheValues)
{
    loadTable({"Gold", "Score"}, "NN", {{"0", "1"}, {"1", "5"}, {"0", "3"}, {"1", "4"}});
    FILE_SPEC.VALUE_LABELS["Gold"] = {{1.0, "diseased & treated"}, {0.0, "healthy, in every test that was made"}, {2.0, "x"}};
    FILE_SPEC.VALUE_LABELS["Score"] = {{5.0, "high"}};
    choose(1, 2);
    runSeeingValueButtons({"0.0 (healthy, in every test that wa)", "1.0 (diseased && treated)"}, "1.0 (diseased & treated)");
    EXPECT_EQ(TORVIK_VAR.RUN.POSITIVE_VALUE, 1.0);
    EXPECT_EQ(seen.size(), 1u);
}

// The labels of a character gold standard's values show as the numbers' do;
// the value chosen is the stored text.
TEST_F(Run, TheCharacterValuesButtonsShowTheFilesLabelsBesideTheValues)
{
    loadTable({"State", "Score"}, "CN", {{"ill", "5"}, {"well", "1"}, {"ill", "4"}, {"well", "2"}});
    FILE_SPEC.TEXT_VALUE_LABELS["State"] = {{"ill", "diseased & treated, whatever the test said"}, {"maybe", "x"}};
    // Labels of another variable, and numeric ones of the same name, are not these.
    FILE_SPEC.TEXT_VALUE_LABELS["Score"] = {{"well", "no"}};
    FILE_SPEC.VALUE_LABELS["State"] = {{0.0, "no"}};
    choose(1, 2);
    runSeeingValueButtons({"ill (diseased && treated, whatever t)", "well"}, "ill (diseased & treated, whatever t)");
    EXPECT_EQ(TORVIK_VAR.RUN.POSITIVE_TEXT.trimmed(), "ill");
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Run, CharacterGoldStandardAndSelectionBeforeTheValuesAreFound)
{
    // The selection removes the cases with "maybe" before the values are sought.
    loadTable({"State", "Score", "Site"}, "CNN",
              {{"healthy", "1", "1"}, {"maybe", "5", "2"}, {"ill", "4", "1"}, {"ill", "2", "1"}, {"healthy", "3", "1"}});
    choose(1, 2);
    // Selects Site equal to 1, which leaves out case 2. Were it applied later, "maybe" would be a
    // third gold-standard value and end the run with an error.
    TORVIK_VAR.SETTINGS.SELECT_VAR1 = 3;
    TORVIK_VAR.SETTINGS.SELECT_FUNC1 = 1;
    TORVIK_VAR.SETTINGS.SELECT_VALUE1 = 1;
    TestUser user;
    user.expect(GOLD_DIALOG)
        .check([](LiveWindow& w) {
            EXPECT_EQ(w.radios(), (std::vector<std::string>{"healthy", "ill", "High Values", "Low Values"}));
        })
        .choose("ill")
        .press("OK");
    EXECUTE();
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    // A character gold standard is kept in the text fields, not in the numeric ones.
    EXPECT_EQ(TORVIK_VAR.RUN.POSITIVE_TEXT.trimmed(), "ill");
    EXPECT_EQ(TORVIK_VAR.RUN.NEGATIVE_TEXT.trimmed(), "healthy");
    EXPECT_EQ(TORVIK_VAR.RUN.EXCLUDED_CASES, 1);
    ASSERT_EQ(seen.size(), 1u);
    // In order of score the cases are healthy 1, ill 2, healthy 3 and ill 4, which gives the
    // alternating counts.
    EXPECT_EQ(seen[0].pos, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(seen[0].neg, (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(Run, FrequencyWeightsCountTheWholePartAndCasesBelowOneAreLeftOut)
{
    // The weights 0 and 0.5 are below one and drop their cases; 2.7 counts as 2. The last weight
    // is the closest double below 3 and must count as 3, so plain truncation to 2 would fail the
    // test.
    loadTable({"Gold", "Score", "Freq"}, "NNN",
              {{"0", "1", "0"}, {"1", "2", "0.5"}, {"0", "3", "1"}, {"1", "4", "2.7"}, {"0", "1", "2.9999999999999996"}});
    choose(1, 2);
    TORVIK_VAR.SETTINGS.FREQ_VAR = 3;
    TestUser user;
    answer(user, "1.0");
    EXECUTE();
    EXPECT_EQ(TORVIK_VAR.RUN.EXCLUDED_CASES, 2);
    ASSERT_EQ(seen.size(), 1u);
    // Score 2 has no category, because its one case has the weight 0.5.
    EXPECT_EQ(seen[0].values, (std::vector<double>{1, 3, 4}));
    // Score 1 keeps case 5 alone with weight 3, and score 3 has weight 1: four negatives in all.
    EXPECT_EQ(seen[0].neg, (std::vector<int>{3, 1, 0}));
    EXPECT_EQ(seen[0].pos, (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(seen[0].NNeg, 4);
    EXPECT_EQ(seen[0].NPos, 2);
}

TEST_F(Run, GroupsAreAnalysedInTheOrderOfTheirValuesAndALastGroupOfOneCaseToo)
{
    // The wards are met as B, A, C in the table but must be reported as A, B, C.
    loadTable({"Gold", "Score", "Ward"}, "NNC",
              {{"0", "1", "B"}, {"1", "5", "A"}, {"1", "6", "B"}, {"0", "2", "A"}, {"0", "3", "B"}, {"1", "4", "C"}});
    choose(1, 2);
    TORVIK_VAR.SETTINGS.GROUP_VAR = 3;
    TestUser user;
    answer(user, "1.0");  // the first value met in the order of groups is that of ward A
    EXECUTE();
    EXPECT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
    EXPECT_EQ(TORVIK_VAR.RUN.GROUP_COUNT, 3);
    ASSERT_EQ(seen.size(), 3u);
    const char* wards[] = {"A", "B", "C"};
    // Group numbers count from 1 in the sorted order, while the list of seen groups starts at 0.
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(seen[g].group, g + 1);
        EXPECT_EQ(seen[g].groupText, wards[g]);
    }
    EXPECT_EQ(seen[0].values, (std::vector<double>{2, 5}));
    // Ward B collects cases 1, 3 and 5, which do not stand together in the table.
    EXPECT_EQ(seen[1].values, (std::vector<double>{1, 3, 6}));
    EXPECT_EQ(seen[1].pos, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(seen[2].K, 1);  // one case: reported, and the estimator cannot estimate
    EXPECT_EQ(seen[2].status, FIT_NOT_ESTIMABLE);
    // Wards A and B both have area 1, and the ward that cannot be estimated must not raise the
    // warning for an area of 0.
    EXPECT_TRUE(user.numbers("warning").empty());
}

TEST_F(Run, NumericGroupsWhoseLastHoldsOneCase)
{
    // The doses sort as numbers: 1, 2.5, 10. Sorted as text, 10 would come before 2.5.
    loadTable({"Gold", "Score", "Dose"}, "NNN",
              {{"0", "1", "2.5"}, {"1", "2", "1"}, {"0", "3", "1"}, {"1", "4", "2.5"}, {"1", "5", "10"}});
    choose(1, 2);
    TORVIK_VAR.SETTINGS.GROUP_VAR = 3;
    TestUser user;
    answer(user, "1.0");
    // Dose 1's positive scores 2, its negative 3: area 0, said once for the run.
    user.expect("Warning Message").press("OK");
    EXECUTE();
    EXPECT_EQ(user.numbers("warning"), std::vector<int>{204});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].groupValue, 1.0);
    EXPECT_EQ(seen[1].groupValue, 2.5);
    EXPECT_EQ(seen[2].groupValue, 10.0);
    // The last group is case 5 alone; it must not be lost when the run reaches the end of the
    // data.
    EXPECT_EQ(seen[2].values, std::vector<double>{5});
    EXPECT_EQ(TORVIK_VAR.RUN.GROUP_COUNT, 3);
}

TEST_F(Run, MoreThanEightGroupsWarnAfterTheRun)
{
    std::vector<std::vector<std::string>> rows;
    // Each clinic gets one negative scoring 1 and one positive scoring 2, so its area is 1 and
    // warning 204 stays out of the way.
    for (int g = 1; g <= 9; ++g) {
        rows.push_back({"0", "1", std::to_string(g)});
        rows.push_back({"1", "2", std::to_string(g)});
    }
    loadTable({"Gold", "Score", "Clinic"}, "NNN", rows);
    choose(1, 2);
    TORVIK_VAR.SETTINGS.GROUP_VAR = 3;
    // Nine groups warn in both graph modes, but with different numbers: 202 for individual graphs
    // and 203 for the multiple one.
    for (int multiple : {0, 1}) {
        seen.clear();
        TORVIK_VAR.SETTINGS.GRAPH_MULTIPLE = multiple;
        TORVIK_VAR.SETTINGS.GRAPH_INDIVIDUAL = 1 - multiple;
        TestUser user;
        answer(user, "1.0");
        user.expect("Warning Message").press("OK");
        EXECUTE();
        EXPECT_EQ(seen.size(), 9u) << "every group is reported";
        EXPECT_EQ(TORVIK_VAR.RUN.GROUP_COUNT, 9);
        EXPECT_EQ(user.numbers("warning"), std::vector<int>{multiple ? 203 : 202});
    }
}

// Five categories with nNeg = (33, 6, 6, 11, 2) and nPos = (3, 2, 2, 11, 33).
std::vector<std::vector<std::string>> ratings()
{
    // 58 negatives and 51 positives, the counts that both estimators are checked against.
    const int neg[] = {33, 6, 6, 11, 2}, pos[] = {3, 2, 2, 11, 33};
    std::vector<std::vector<std::string>> rows;
    // Two rows stand for a category, with the count in the third column. They are right only when
    // that column is the frequency variable; otherwise each row would count as one case.
    for (int k = 0; k < 5; ++k) {
        rows.push_back({"0", std::to_string(k + 1), std::to_string(neg[k])});
        rows.push_back({"1", std::to_string(k + 1), std::to_string(pos[k])});
    }
    return rows;
}

TEST_F(Run, BothEstimatorsOnFiveRatingCategories)
{
    loadTable({"Gold", "Rating", "Count"}, "NNN", ratings());
    choose(1, 2);
    TORVIK_VAR.SETTINGS.FREQ_VAR = 3;
    {
        TestUser user;
        answer(user, "1.0");
        EXECUTE();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].neg, (std::vector<int>{33, 6, 6, 11, 2}));
    EXPECT_NEAR(seen[0].area, 0.8932, 5e-5);
    EXPECT_NEAR(seen[0].seArea, 0.0307, 5e-5);

    seen.clear();
    TORVIK_VAR.SETTINGS.MODEL_BINORMAL = 1;
    TORVIK_VAR.SETTINGS.MODEL_NONPARAMETRIC = 0;
    {
        TestUser user;
        answer(user, "1.0");
        EXECUTE();
    }
    ASSERT_EQ(seen.size(), 1u);
    const RocFigures& f = seen[0].binormal;
    EXPECT_EQ(f.status, FIT_ESTIMATED);
    EXPECT_NEAR(f.a, 1.6568, 5e-4);
    EXPECT_NEAR(f.seA, 0.3121, 5e-4);
    EXPECT_NEAR(f.b, 0.7130, 5e-4);
    EXPECT_NEAR(f.seB, 0.2162, 5e-4);
    EXPECT_NEAR(f.area, 0.9113, 5e-4);
    EXPECT_NEAR(f.seArea, 0.0296, 5e-4);
    EXPECT_NEAR(f.dArea, 1.9078, 5e-4);
    EXPECT_NEAR(f.dPrime, 2.3237, 5e-4);
    EXPECT_NEAR(f.logLikelihood, -123.649, 5e-3);
    EXPECT_NEAR(f.chiSquare, 0.209, 5e-3);
    EXPECT_EQ(f.df, 2);
}

TEST_F(Run, TheReportsOfAGroupComeInTheirFixedOrder)
{
    // Each report creates its window when it writes its first group, so the
    // order in which the six windows came into being is the order of the calls:
    // confidence-interval plot, ROC graph, thresholds, statistics,
    // probabilities, frequencies.
    loadTable({"Gold", "Rating", "Count"}, "NNN", ratings());
    choose(1, 2);
    TORVIK_VAR.SETTINGS.FREQ_VAR = 3;
    for (int binormal : {0, 1}) {
        SCOPED_TRACE(binormal ? "binormal" : "nonparametric");
        TORVIK_VAR.SETTINGS.MODEL_BINORMAL = binormal;
        TORVIK_VAR.SETTINGS.MODEL_NONPARAMETRIC = 1 - binormal;
        // Closes what the previous model left open, so that the second round has its windows
        // created anew and in its own order.
        for (ReportWindow* w : {&GLOBAL_VAR.CI_WINDOW, &GLOBAL_VAR.ROC_WINDOW, &GLOBAL_VAR.THRESH_WINDOW,
                                &GLOBAL_VAR.STAT_WINDOW, &GLOBAL_VAR.PROB_WINDOW, &GLOBAL_VAR.FREQ_WINDOW}) {
            w->keepOpen = 0;
            refresh(w->keepOpen);
        }
        TestUser user;
        answer(user, "1.0");
        EXECUTE();
        ASSERT_EQ(GLOBAL_VAR.ERROR_NUMBER, 0);
        // Listed in the expected order of the calls, which the loop below compares pair by pair.
        const WindowHandle created[] = {GLOBAL_VAR.CI_WINDOW.windowHandle,     GLOBAL_VAR.ROC_WINDOW.windowHandle,
                                        GLOBAL_VAR.THRESH_WINDOW.windowHandle, GLOBAL_VAR.STAT_WINDOW.windowHandle,
                                        GLOBAL_VAR.PROB_WINDOW.windowHandle,   GLOBAL_VAR.FREQ_WINDOW.windowHandle};
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(windowExists(created[i])) << i;
            if (i > 0) {
                // Relies on handles growing with each window created, so a smaller handle means an
                // earlier window.
                EXPECT_LT(created[i - 1], created[i]) << i;
            }
        }
    }
}

TEST_F(Run, AGroupWithoutUsableCategoriesIsStillReported)
{
    // Under the binormal model a group of negatives only merges into no
    // category (K = 0); it keeps its number, and the last group is known.
    loadTable({"Gold", "Score", "Site"}, "NNN",
              {{"0", "1", "1"}, {"1", "2", "1"}, {"0", "3", "1"}, {"1", "4", "1"}, {"0", "1", "2"}, {"0", "2", "2"}});
    choose(1, 2);
    TORVIK_VAR.SETTINGS.GROUP_VAR = 3;
    TORVIK_VAR.SETTINGS.MODEL_BINORMAL = 1;
    TORVIK_VAR.SETTINGS.MODEL_NONPARAMETRIC = 0;
    TestUser user;
    answer(user, "1.0");
    EXECUTE();
    // Two entries show that the listener was called for the empty group too, instead of the run
    // skipping it.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].group, 2);
    EXPECT_EQ(seen[1].K, 0);
    // Without categories the fit is still handed on, with a status that says it could not be
    // estimated.
    EXPECT_EQ(seen[1].status, FIT_NOT_ESTIMABLE);
    EXPECT_EQ(TORVIK_VAR.RUN.GROUP_COUNT, 2);
}

}  // namespace
