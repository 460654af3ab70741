/*
 * Puts groups of the shared settings back to their defaults, all read from one constant default
 * object, so a changed default in the struct reaches these routines by itself. One routine
 * replaces the whole struct; the others copy chosen fields and leave the rest alone. They touch no
 * window, so a caller with an open dialog must refresh it.
 */
#include "analysis/settings.h"

#include "state/global_state.h"

namespace {
const AnalysisSettings kDefaults{};
AnalysisSettings& settings() { return TORVIK_VAR.SETTINGS; }
}  // namespace

void RESETSETTINGS()
{
    AnalysisSettings& s = settings();
    // The confidence level outlives this reset: the three flags are saved before the whole struct
    // is overwritten and put back together, so the same level stays chosen.
    const int c90 = s.CONF_90, c95 = s.CONF_95, c99 = s.CONF_99;
    s = kDefaults;
    s.CONF_90 = c90;
    s.CONF_95 = c95;
    s.CONF_99 = c99;
}

// Unlike RESETSETTINGS this also resets the confidence level, but keeps the grouping, selection,
// frequency and screening surrogate choices. Fields are copied one by one, so a new analysis
// setting must be added here by hand.
void RESETANALYSIS()
{
    AnalysisSettings& s = settings();
    const AnalysisSettings& d = kDefaults;
    s.GOLD_VAR = d.GOLD_VAR;
    s.GOLD_NAME = d.GOLD_NAME;
    s.SURROGATE_VAR = d.SURROGATE_VAR;
    s.SURROGATE_NAME = d.SURROGATE_NAME;
    s.MODEL_NONPARAMETRIC = d.MODEL_NONPARAMETRIC;
    s.MODEL_BINORMAL = d.MODEL_BINORMAL;
    s.MAX_ITERATIONS = d.MAX_ITERATIONS;
    s.TOLERANCE = d.TOLERANCE;
    s.MAX_CATEGORIES = d.MAX_CATEGORIES;
    s.GRAPH_INDIVIDUAL = d.GRAPH_INDIVIDUAL;
    s.GRAPH_MULTIPLE = d.GRAPH_MULTIPLE;
    s.GRAPH_POINTS_AND_CURVE = d.GRAPH_POINTS_AND_CURVE;
    s.GRAPH_CURVE_ONLY = d.GRAPH_CURVE_ONLY;
    s.CONF_90 = d.CONF_90;
    s.CONF_95 = d.CONF_95;
    s.CONF_99 = d.CONF_99;
    s.PRIOR_PROBABILITY = d.PRIOR_PROBABILITY;
    s.COST_FALSE_POSITIVE = d.COST_FALSE_POSITIVE;
    s.COST_FALSE_NEGATIVE = d.COST_FALSE_NEGATIVE;
    s.BENEFIT_TRUE_POSITIVE = d.BENEFIT_TRUE_POSITIVE;
    s.BENEFIT_TRUE_NEGATIVE = d.BENEFIT_TRUE_NEGATIVE;
    s.PARTIAL_AREA = d.PARTIAL_AREA;
    s.BOOTSTRAP_AREA = d.BOOTSTRAP_AREA;
    s.PARTIAL_SPECIFICITY = d.PARTIAL_SPECIFICITY;
    s.PARTIAL_SENSITIVITY = d.PARTIAL_SENSITIVITY;
    s.PARTIAL_FROM = d.PARTIAL_FROM;
    s.PARTIAL_TO = d.PARTIAL_TO;
    s.PARTIAL_REPLICATES = d.PARTIAL_REPLICATES;
    s.PARTIAL_SEED = d.PARTIAL_SEED;
    // The accuracy at cut-offs is a choice of the same sheet.
    s.ACCURACY_AT_CUTOFFS = d.ACCURACY_AT_CUTOFFS;
    s.ACCURACY_REPLICATES = d.ACCURACY_REPLICATES;
    s.ACCURACY_SEED = d.ACCURACY_SEED;
}

void RESETGROUPING()
{
    AnalysisSettings& s = settings();
    s.GROUP_VAR = kDefaults.GROUP_VAR;
    s.GROUP_NAME = kDefaults.GROUP_NAME;
    // Several ROC curves on one graph mean one per group.
    s.GRAPH_MULTIPLE = 0;
}

// Clears typed texts and comparison values along with the variables, so a later selection cannot
// pick up a value from this one. Select Cases uses it for both Clear and Cancel.
void RESETSELECTION()
{
    AnalysisSettings& s = settings();
    const AnalysisSettings& d = kDefaults;
    s.SELECT_VAR1 = d.SELECT_VAR1;
    s.SELECT_VAR2 = d.SELECT_VAR2;
    s.SELECT_NAME1 = d.SELECT_NAME1;
    s.SELECT_NAME2 = d.SELECT_NAME2;
    s.SELECT_FUNC1 = d.SELECT_FUNC1;
    s.SELECT_FUNC2 = d.SELECT_FUNC2;
    s.SELECT_INPUT1 = d.SELECT_INPUT1;
    s.SELECT_INPUT2 = d.SELECT_INPUT2;
    s.SELECT_VALUE1 = d.SELECT_VALUE1;
    s.SELECT_VALUE2 = d.SELECT_VALUE2;
    s.SELECT_TEXT1 = d.SELECT_TEXT1;
    s.SELECT_TEXT2 = d.SELECT_TEXT2;
    s.SELECT_JOIN = d.SELECT_JOIN;
}

void RESETFREQUENCY()
{
    AnalysisSettings& s = settings();
    s.FREQ_VAR = kDefaults.FREQ_VAR;
    s.FREQ_NAME = kDefaults.FREQ_NAME;
}
