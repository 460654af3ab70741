// The resets of the analysis settings, over every field of the record.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "analysis/settings.h"
#include "state/global_state.h"

namespace {

// Every field of the record as text, by name.
std::map<std::string, std::string> fields(const AnalysisSettings& s)
{
    std::map<std::string, std::string> f;
    // The generic lambda takes integers, doubles and strings alike and turns each into text, so
    // one map can hold fields of different types. A stream prints a double with six significant
    // digits by default, so two values that differ only beyond that would look equal; test values
    // must differ more plainly, as 0.5 does from 0.001.
    auto put = [&f](const char* name, auto value) {
        std::ostringstream o;
        o << value;
        f[name] = o.str();
    };
    // The names are typed by hand and nothing ties them to the struct. A field missing from this
    // list is invisible to the reset tests, so a new member of the record needs a line here as
    // well as one in everythingChanged().
    put("GOLD_VAR", s.GOLD_VAR);
    put("GOLD_NAME", s.GOLD_NAME.str());
    put("SURROGATE_VAR", s.SURROGATE_VAR);
    put("SURROGATE_NAME", s.SURROGATE_NAME.str());
    put("GROUP_VAR", s.GROUP_VAR);
    put("GROUP_NAME", s.GROUP_NAME.str());
    put("SELECT_VAR1", s.SELECT_VAR1);
    put("SELECT_VAR2", s.SELECT_VAR2);
    put("SELECT_NAME1", s.SELECT_NAME1.str());
    put("SELECT_NAME2", s.SELECT_NAME2.str());
    put("SELECT_FUNC1", s.SELECT_FUNC1);
    put("SELECT_FUNC2", s.SELECT_FUNC2);
    put("SELECT_INPUT1", s.SELECT_INPUT1.str());
    put("SELECT_INPUT2", s.SELECT_INPUT2.str());
    put("SELECT_VALUE1", s.SELECT_VALUE1);
    put("SELECT_VALUE2", s.SELECT_VALUE2);
    put("SELECT_TEXT1", s.SELECT_TEXT1.str());
    put("SELECT_TEXT2", s.SELECT_TEXT2.str());
    put("SELECT_JOIN", s.SELECT_JOIN);
    put("FREQ_VAR", s.FREQ_VAR);
    put("FREQ_NAME", s.FREQ_NAME.str());
    put("MODEL_NONPARAMETRIC", s.MODEL_NONPARAMETRIC);
    put("MODEL_BINORMAL", s.MODEL_BINORMAL);
    put("MAX_ITERATIONS", s.MAX_ITERATIONS);
    put("TOLERANCE", s.TOLERANCE);
    put("MAX_CATEGORIES", s.MAX_CATEGORIES);
    put("GRAPH_INDIVIDUAL", s.GRAPH_INDIVIDUAL);
    put("GRAPH_MULTIPLE", s.GRAPH_MULTIPLE);
    put("GRAPH_POINTS_AND_CURVE", s.GRAPH_POINTS_AND_CURVE);
    put("GRAPH_CURVE_ONLY", s.GRAPH_CURVE_ONLY);
    put("CONF_90", s.CONF_90);
    put("CONF_95", s.CONF_95);
    put("CONF_99", s.CONF_99);
    put("PRIOR_PROBABILITY", s.PRIOR_PROBABILITY);
    put("COST_FALSE_POSITIVE", s.COST_FALSE_POSITIVE);
    put("COST_FALSE_NEGATIVE", s.COST_FALSE_NEGATIVE);
    put("BENEFIT_TRUE_POSITIVE", s.BENEFIT_TRUE_POSITIVE);
    put("BENEFIT_TRUE_NEGATIVE", s.BENEFIT_TRUE_NEGATIVE);
    put("PARTIAL_AREA", s.PARTIAL_AREA);
    put("BOOTSTRAP_AREA", s.BOOTSTRAP_AREA);
    put("PARTIAL_SPECIFICITY", s.PARTIAL_SPECIFICITY);
    put("PARTIAL_SENSITIVITY", s.PARTIAL_SENSITIVITY);
    put("PARTIAL_FROM", s.PARTIAL_FROM);
    put("PARTIAL_TO", s.PARTIAL_TO);
    put("PARTIAL_REPLICATES", s.PARTIAL_REPLICATES);
    put("PARTIAL_SEED", s.PARTIAL_SEED);
    put("COMPARE_PAIRED", s.COMPARE_PAIRED);
    put("COMPARE_UNPAIRED", s.COMPARE_UNPAIRED);
    put("COMPARE_COUNT", s.COMPARE_COUNT);
    // Entries 0 to 8 get the keys COMPARE_VAR0 to COMPARE_VAR8. The temporary string behind
    // c_str() lives until the end of the full expression, and by then put has copied the name into
    // the map's key.
    for (int j = 0; j < 9; ++j) put(("COMPARE_VAR" + std::to_string(j)).c_str(), s.COMPARE_VAR[j]);
    put("SCREEN_HIGH", s.SCREEN_HIGH);
    put("SCREEN_LOW", s.SCREEN_LOW);
    put("SCREEN_EITHER", s.SCREEN_EITHER);
    put("SCREEN_BY_AREA", s.SCREEN_BY_AREA);
    put("SCREEN_BY_NAME", s.SCREEN_BY_NAME);
    put("SCREEN_COUNT", s.SCREEN_COUNT);
    // The screen's list is long; its first entries and its last stand for it.
    for (int j : {0, 1, 2, MAX_VARS_LIMIT}) put(("SCREEN_VAR" + std::to_string(j)).c_str(), s.SCREEN_VAR[j]);
    put("ACCURACY_AT_CUTOFFS", s.ACCURACY_AT_CUTOFFS);
    put("ACCURACY_REPLICATES", s.ACCURACY_REPLICATES);
    put("ACCURACY_SEED", s.ACCURACY_SEED);
    return f;
}

// A record in which no field holds its default.
AnalysisSettings everythingChanged()
{
    // Each field that fields() reads must get a value here that prints differently from its
    // default. One left at its default would be counted by resetFields() as reset, even by a
    // function that never touches it.
    AnalysisSettings s;
    s.GOLD_VAR = 2;
    s.GOLD_NAME = "Disease";
    s.SURROGATE_VAR = 3;
    s.SURROGATE_NAME = "Rating";
    s.GROUP_VAR = 1;
    s.GROUP_NAME = "Site";
    s.SELECT_VAR1 = 4;
    s.SELECT_VAR2 = 5;
    s.SELECT_NAME1 = "Age";
    s.SELECT_NAME2 = "Sex";
    s.SELECT_FUNC1 = 4;
    s.SELECT_FUNC2 = 6;
    s.SELECT_INPUT1 = "65";
    s.SELECT_INPUT2 = "F";
    s.SELECT_VALUE1 = 65.0;
    s.SELECT_VALUE2 = 2.0;
    s.SELECT_TEXT1 = "x";
    s.SELECT_TEXT2 = "F";
    s.SELECT_JOIN = 2;
    s.FREQ_VAR = 6;
    s.FREQ_NAME = "Count";
    // The flags are flipped against their defaults, here from 1 and 0 to 0 and 1, because a flag
    // that kept its value could not show whether a reset had written it.
    s.MODEL_NONPARAMETRIC = 0;
    s.MODEL_BINORMAL = 1;
    s.MAX_ITERATIONS = 7;
    s.TOLERANCE = 0.5;
    s.MAX_CATEGORIES = 12;
    s.GRAPH_INDIVIDUAL = 0;
    s.GRAPH_MULTIPLE = 1;
    s.GRAPH_POINTS_AND_CURVE = 0;
    s.GRAPH_CURVE_ONLY = 1;
    // Not a state the dialog allows, but every flag differs from its default.
    s.CONF_90 = 1;
    s.CONF_95 = 0;
    s.CONF_99 = 1;
    s.PRIOR_PROBABILITY = 0.25;
    s.COST_FALSE_POSITIVE = 2.0;
    s.COST_FALSE_NEGATIVE = 3.0;
    s.BENEFIT_TRUE_POSITIVE = 4.0;
    s.BENEFIT_TRUE_NEGATIVE = 5.0;
    s.PARTIAL_AREA = 1;
    s.BOOTSTRAP_AREA = 1;
    s.PARTIAL_SPECIFICITY = 0;
    s.PARTIAL_SENSITIVITY = 1;
    s.PARTIAL_FROM = 0.2;
    s.PARTIAL_TO = 0.6;
    s.PARTIAL_REPLICATES = 500;
    s.PARTIAL_SEED = 7.0;
    s.COMPARE_PAIRED = 0;
    s.COMPARE_UNPAIRED = 1;
    s.COMPARE_COUNT = 2;
    for (int j = 0; j < 9; ++j) s.COMPARE_VAR[j] = 10 + j;
    s.SCREEN_HIGH = 0;
    s.SCREEN_LOW = 1;
    s.SCREEN_EITHER = 1;
    s.SCREEN_BY_AREA = 0;
    s.SCREEN_BY_NAME = 1;
    s.SCREEN_COUNT = 3;
    // These are the same four indices that fields() reads, the last being MAX_VARS_LIMIT itself,
    // so the array must have at least MAX_VARS_LIMIT + 1 entries.
    for (int j : {0, 1, 2, MAX_VARS_LIMIT}) s.SCREEN_VAR[j] = 20 + j;
    s.ACCURACY_AT_CUTOFFS = 1;
    s.ACCURACY_REPLICATES = 300;
    s.ACCURACY_SEED = 11;
    return s;
}

// The fields that a reset put back to their defaults.
std::set<std::string> resetFields(void (*reset)())
{
    // The resets take no argument and work on this global record, so it is overwritten afresh on
    // every call. Calls therefore don't depend on each other, and the state after the reset stays
    // in place for the caller to inspect.
    TORVIK_VAR.SETTINGS = everythingChanged();
    // This snapshot must be taken before reset() runs, as it is the only evidence of what a kept
    // field should still hold.
    const auto changed = fields(TORVIK_VAR.SETTINGS);
    const auto defaults = fields(AnalysisSettings{});
    reset();
    const auto after = fields(TORVIK_VAR.SETTINGS);
    std::set<std::string> out;
    for (const auto& [name, value] : after) {
        // Each field has three possible outcomes. MAX_ITERATIONS starts at 7 and defaults to 50:
        // 50 afterwards puts it in the set, 7 means it was kept, and any other number, say 20,
        // fails the expectation.
        if (value == defaults.at(name))
            out.insert(name);
        else
            EXPECT_EQ(value, changed.at(name)) << name << " is neither kept nor reset";
    }
    return out;
}

TEST(AnalysisSettings, StartValuesAreTheDefaults)
{
    // The defaults are spelled out as literals because resetFields() takes its own from
    // AnalysisSettings{}. A wrong start value that a reset shared would pass there unnoticed.
    const AnalysisSettings s;
    EXPECT_EQ(s.MODEL_NONPARAMETRIC, 1);
    EXPECT_EQ(s.MODEL_BINORMAL, 0);
    EXPECT_EQ(s.MAX_ITERATIONS, 50);
    EXPECT_DOUBLE_EQ(s.TOLERANCE, 0.001);
    EXPECT_EQ(s.MAX_CATEGORIES, 200);
    EXPECT_EQ(s.GRAPH_MULTIPLE, 0);
    EXPECT_EQ(s.GRAPH_POINTS_AND_CURVE, 1);
    EXPECT_EQ(s.CONF_95, 1);
    EXPECT_EQ(s.PRIOR_PROBABILITY, 0.0);
    EXPECT_EQ(s.COST_FALSE_POSITIVE, 1.0);
    EXPECT_EQ(s.BENEFIT_TRUE_NEGATIVE, 1.0);
    EXPECT_EQ(s.SELECT_FUNC1, 1);
    EXPECT_EQ(s.SELECT_JOIN, 1);
    EXPECT_EQ(s.SELECT_VALUE1, -1.0e36);
}

TEST(AnalysisSettings, DataResetRestoresEverythingButTheConfidenceLevel)
{
    auto all = fields(AnalysisSettings{});
    std::set<std::string> expected;
    // Taking the names from fields() means that a field added there is expected to be reset
    // without any change to this test; only exceptions are named.
    for (const auto& [name, value] : all) expected.insert(name);
    for (const char* kept : {"CONF_90", "CONF_95", "CONF_99"}) expected.erase(kept);
    EXPECT_EQ(resetFields(RESETSETTINGS), expected);
    // The value 1 comes from everythingChanged(), so this check relies on the resetFields() call
    // just before it.
    EXPECT_EQ(TORVIK_VAR.SETTINGS.CONF_99, 1);
}

TEST(AnalysisSettings, AnalysisCancelKeepsTheDataOptionsAndResetsTheConfidenceLevel)
{
    // GRAPH_MULTIPLE is reset here although GROUP_VAR and GROUP_NAME are kept. The selection and
    // frequency fields are absent from the list too, so they must come through unchanged.
    const std::set<std::string> expected = {
        "GOLD_VAR", "GOLD_NAME", "SURROGATE_VAR", "SURROGATE_NAME", "MODEL_NONPARAMETRIC", "MODEL_BINORMAL",
        "MAX_ITERATIONS", "TOLERANCE", "MAX_CATEGORIES", "GRAPH_INDIVIDUAL", "GRAPH_MULTIPLE",
        "GRAPH_POINTS_AND_CURVE", "GRAPH_CURVE_ONLY", "CONF_90", "CONF_95", "CONF_99", "PRIOR_PROBABILITY",
        "COST_FALSE_POSITIVE", "COST_FALSE_NEGATIVE", "BENEFIT_TRUE_POSITIVE", "BENEFIT_TRUE_NEGATIVE",
        "PARTIAL_AREA", "BOOTSTRAP_AREA", "PARTIAL_SPECIFICITY", "PARTIAL_SENSITIVITY", "PARTIAL_FROM", "PARTIAL_TO",
        "PARTIAL_REPLICATES", "PARTIAL_SEED", "ACCURACY_AT_CUTOFFS", "ACCURACY_REPLICATES", "ACCURACY_SEED"};
    // The comparison's and the screen's choices are their own dialogs': kept.
    EXPECT_EQ(resetFields(RESETANALYSIS), expected);
    // everythingChanged() had set this flag to 0, so 1 shows that the reset wrote it.
    EXPECT_EQ(TORVIK_VAR.SETTINGS.CONF_95, 1);
    EXPECT_EQ(TORVIK_VAR.SETTINGS.GROUP_NAME.trimmed(), "Site");
}

TEST(AnalysisSettings, EachOptionCancelResetsOnlyItsOwnFields)
{
    // Comparing whole sets checks both directions: a listed field that was not reset fails, and so
    // does an unlisted one that was.
    EXPECT_EQ(resetFields(RESETGROUPING), (std::set<std::string>{"GROUP_VAR", "GROUP_NAME", "GRAPH_MULTIPLE"}));
    // Both graph flags may be 0 now: readers test GRAPH_MULTIPLE alone.
    EXPECT_EQ(TORVIK_VAR.SETTINGS.GRAPH_INDIVIDUAL, 0);

    // The record is filled anew inside this call, so the grouping fields reset above are back at
    // their changed values and must now stay there.
    EXPECT_EQ(resetFields(RESETSELECTION),
              (std::set<std::string>{"SELECT_VAR1", "SELECT_VAR2", "SELECT_NAME1", "SELECT_NAME2", "SELECT_FUNC1",
                                     "SELECT_FUNC2", "SELECT_INPUT1", "SELECT_INPUT2", "SELECT_VALUE1",
                                     "SELECT_VALUE2", "SELECT_TEXT1", "SELECT_TEXT2", "SELECT_JOIN"}));
    EXPECT_EQ(resetFields(RESETFREQUENCY), (std::set<std::string>{"FREQ_VAR", "FREQ_NAME"}));
}

}  // namespace
