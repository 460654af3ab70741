#include "analysis/settings_sheet.h"

#include <cmath>

#include "state/global_state.h"
#include "platform/window.h"
#include "messages/messages.h"

namespace {
// The page and the fields EXITSETTINGS points at, remembered while the sheet is built.
WindowHandle parametersPage = 0;
WindowHandle priorField = 0;
WindowHandle costFalsePositiveField = 0, costFalseNegativeField = 0;
WindowHandle benefitTruePositiveField = 0, benefitTrueNegativeField = 0;

// The multiple-ROC button is enabled only while a grouping variable is set.
int multipleGraphEnabled = 0;

// The partial-area page and the fields EXITSETTINGS points at on it.
WindowHandle partialPage = 0;
WindowHandle partialFromField = 0, partialSeedField = 0;

// The largest seed: the bootstrap's seed is a 32-bit unsigned number.
constexpr double MOST_SEED = 4294967295.0;

// The upper limit of "Maximum number of categories": a surrogate cannot have
// more categories than the dataset has cases.
constexpr int MOST_CATEGORIES = MAX_CASES_LIMIT;

WindowHandle numberLine(Window& w, const std::string& label, double& var)
{
    w.newline().text(label).realField(var, 8);
    // Taken straight after the field is added, while it is still the newest control; callers keep
    // it for EXITSETTINGS.
    return w.lastControl();
}

// The accuracy at cut-offs: its own page, so that a run without it reads
// the sheet as it always did. The bootstrap's fields are greyed while the
// choice is off.
int accuracyChoiceCB()
{
    refresh(TORVIK_VAR.SETTINGS.ACCURACY_AT_CUTOFFS);
    return KEEP_WINDOW_OPEN;
}

void accuracyPage(Window& w, AnalysisSettings& s)
{
    const int* on = &s.ACCURACY_AT_CUTOFFS;
    w.page("&Accuracy");
    w.box("Accuracy at Cut-offs");
    w.check("Accuracy at cut-offs", s.ACCURACY_AT_CUTOFFS, accuracyChoiceCB);
    w.newline().text("Sensitivity, specificity, likelihood ratios and\npredictive values at every cut-off, and the\n"
                     "Youden criterion with bootstrap limits.");
    w.newline().text("Bootstrap replicates = ").intField(s.ACCURACY_REPLICATES, 7, on).limits(200, 100000);
    w.newline().text("Bootstrap seed = ").intField(s.ACCURACY_SEED, 10, on).limits(0, 2147483647);
    w.endBox();
}

int refuse(int number, WindowHandle field, WindowHandle page = parametersPage)
{
    GLOBAL_VAR.ERROR_NUMBER = number;
    showPage(page);
    highlightField(field);
    SHOERR(number);
    return KEEP_WINDOW_OPEN;
}

void followBootstrapChoice()
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    TORVIK_VAR.BOOTSTRAP_FIELDS_ENABLED = s.PARTIAL_AREA == 1 || s.BOOTSTRAP_AREA == 1 ? 1 : 0;
}

// "Partial Area": the range's focus and bounds, greyed until the partial
// area is asked for, and the bootstrap's replicates and seed, greyed until
// either choice asks for a bootstrap.
void partialAreaPage(Window& w)
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    followBootstrapChoice();
    const int* bootstrap = &TORVIK_VAR.BOOTSTRAP_FIELDS_ENABLED;
    w.page("Pa&rtial Area");
    partialPage = w.lastControl();
    w.check("Partial area under the ROC, with bootstrap limits", s.PARTIAL_AREA, PARTIALCB);
    w.newline().indent(4).text("Range of: ")
        .radio("Specificity", s.PARTIAL_SPECIFICITY, {}, &s.PARTIAL_AREA)
        .radio("Sensitivity", s.PARTIAL_SENSITIVITY, {}, &s.PARTIAL_AREA);
    w.newline().indent(4).text("From = ").realField(s.PARTIAL_FROM, 8, &s.PARTIAL_AREA).limits(0.0, 1.0);
    partialFromField = w.lastControl();
    w.text("  To = ").realField(s.PARTIAL_TO, 8, &s.PARTIAL_AREA).limits(0.0, 1.0);
    w.newline(2).check("Bootstrap limits of the whole area", s.BOOTSTRAP_AREA, PARTIALCB);
    w.box("Bootstrap");
    w.text("Stratified resampling, percentile limits.");
    w.newline()
        .text("Number of replicates (200 to 100000) = ")
        .intField(s.PARTIAL_REPLICATES, 7, bootstrap)
        .limits(200, 100000);
    w.newline().text("Seed of the random numbers = ").realField(s.PARTIAL_SEED, 11, bootstrap).limits(0.0, MOST_SEED);
    partialSeedField = w.lastControl();
    w.endBox();
}
}  // namespace

int PARTIALCB()
{
    followBootstrapChoice();
    refresh(TORVIK_VAR.SETTINGS.PARTIAL_AREA);
    refresh(TORVIK_VAR.BOOTSTRAP_FIELDS_ENABLED);
    return 2;
}

int TORVIKSETTINGS()
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    TORVIK_VAR.BINORMAL_FIELDS_ENABLED = s.MODEL_BINORMAL == 1 ? 1 : 0;
    if (s.GROUP_VAR == 0) {
        s.GRAPH_INDIVIDUAL = 1;
        s.GRAPH_MULTIPLE = 0;
    }
    multipleGraphEnabled = s.GROUP_VAR > 0 ? 1 : 0;
    const int* binormal = &TORVIK_VAR.BINORMAL_FIELDS_ENABLED;

    Window w("Settings");
    w.font("Arial", 0.95).noMaximise().fixedSize();
    w.pages();

    w.page("&Model");
    w.text("Use the: ")
        .radio("Nonparametric Model", s.MODEL_NONPARAMETRIC, GREYCB)
        .radio("Bivariate Normal Model", s.MODEL_BINORMAL, GREYCB);
    w.box("Binormal Settings");
    w.text("These settings are for the binormal\nmaximum likelihood solution.");
    w.newline().text("Maximum number of iterations = ").intField(s.MAX_ITERATIONS, 5, binormal).limits(0, 1000);
    w.newline().text("Convergence Tolerance = ").realField(s.TOLERANCE, 8, binormal).limits(0.0, 1.0);
    w.newline()
        .text("Maximum number of categories = ")
        .intField(s.MAX_CATEGORIES, 5, binormal)
        .limits(2, MOST_CATEGORIES);
    w.endBox();

    w.page("&Graphics");
    w.box("");
    w.radio("Display individual ROC Graph(s)", s.GRAPH_INDIVIDUAL)
        .radioLine()
        .radio("Display multiple ROC's on a single Graph", s.GRAPH_MULTIPLE, {}, &multipleGraphEnabled);
    w.endBox();
    w.box("");
    w.radio("Display data points and ROC curve", s.GRAPH_POINTS_AND_CURVE)
        .radioLine()
        .radio("Display ROC curve only", s.GRAPH_CURVE_ONLY);
    w.endBox();

    w.page("&Parameters");
    parametersPage = w.lastControl();
    w.text("Confidence Limits: ").radio("90%", s.CONF_90).radio("95%", s.CONF_95).radio("99%", s.CONF_99);
    w.box("Parameters to Determine Best Threshold");
    w.text("Prior Probability of Positive Gold Std = ").realField(s.PRIOR_PROBABILITY, 8);
    priorField = w.lastControl();
    w.newline().text("(Zero means \"Estimate this probability from the data\")");
    costFalsePositiveField = numberLine(w, "Cost of a False Positive   = ", s.COST_FALSE_POSITIVE);
    costFalseNegativeField = numberLine(w, "Cost of a False Negative   = ", s.COST_FALSE_NEGATIVE);
    benefitTruePositiveField = numberLine(w, "Benefit of a True Positive = ", s.BENEFIT_TRUE_POSITIVE);
    benefitTrueNegativeField = numberLine(w, "Benefit of a True Negative = ", s.BENEFIT_TRUE_NEGATIVE);
    w.endBox();
    partialAreaPage(w);
    accuracyPage(w, s);
    w.endPages();

    w.button("OK", EXITSETTINGS, Colour::Green, Default).centredRow();
    // The close box keeps the choices, so it checks them as OK does: a
    // negative cost or a prior of 1 must never reach a run.
    w.onClose(EXITSETTINGS);
    w.showModal();
    return KEEP_WINDOW_OPEN;
}

int GREYCB()
{
    TORVIK_VAR.BINORMAL_FIELDS_ENABLED = TORVIK_VAR.SETTINGS.MODEL_BINORMAL == 1 ? 1 : 0;
    refresh(TORVIK_VAR.BINORMAL_FIELDS_ENABLED);
    return KEEP_WINDOW_OPEN;
}

int EXITSETTINGS()
{
    AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    GLOBAL_VAR.ERROR_NUMBER = 0;
    double& prior = s.PRIOR_PROBABILITY;
    if (prior > 0.999999 && prior <= 0.999999999999999) {
        prior = 0.999999;
        refresh(prior);
    }
    if (prior < -1.0e-15 || prior > 0.999999999999999) return refuse(208, priorField);
    if (s.COST_FALSE_POSITIVE < 0) return refuse(207, costFalsePositiveField);
    if (s.COST_FALSE_NEGATIVE < 0) return refuse(207, costFalseNegativeField);
    if (s.BENEFIT_TRUE_POSITIVE < 0) return refuse(207, benefitTruePositiveField);
    if (s.BENEFIT_TRUE_NEGATIVE < 0) return refuse(207, benefitTrueNegativeField);
    if (s.COST_FALSE_POSITIVE == 0 && s.BENEFIT_TRUE_NEGATIVE == 0) return refuse(205, benefitTrueNegativeField);
    if (s.COST_FALSE_NEGATIVE == 0 && s.BENEFIT_TRUE_POSITIVE == 0) return refuse(206, benefitTruePositiveField);
    // The page's fields hold their limits; what they cannot hold alone is
    // checked only when they are used, so that a range left behind with the
    // choice off never stops the sheet.
    if (s.PARTIAL_AREA == 1 && !(s.PARTIAL_FROM >= 0.0 && s.PARTIAL_FROM < s.PARTIAL_TO && s.PARTIAL_TO <= 1.0))
        return refuse(166, partialFromField, partialPage);
    if ((s.PARTIAL_AREA == 1 || s.BOOTSTRAP_AREA == 1) &&
        !(s.PARTIAL_SEED >= 0.0 && s.PARTIAL_SEED <= MOST_SEED && s.PARTIAL_SEED == std::floor(s.PARTIAL_SEED)))
        return refuse(167, partialSeedField, partialPage);
    return 0;
}
