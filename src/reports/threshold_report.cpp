/*
 * Builds the table of decision thresholds for one group, in a nonparametric and a binormal form,
 * and appends it to the same report window. Both block builders write the headings first, then
 * either a reason for having no rows or one row per category, and close with a rule. They share
 * the prior from decisionPrior and the formulas for Bayesian probability and expected value; they
 * differ in where sensitivity and specificity come from: the points X and Y, or the normal curve
 * at the fitted boundaries.
 */
#include "reports/threshold_report.h"

#include <cmath>

#include "state/global_state.h"
#include "data/number_format.h"
#include "reports/report_routines.h"
#include "reports/report_text.h"
#include "reports/report_window.h"
#include "stats/distribution.h"

namespace {

const char* const kParametersNote = "The last two columns below are based on the Parameters set for the analysis.";

// CUMNOR gives its results through its last two arguments; only the first of them is needed here.
double normalCdf(double x)
{
    double p = 0.0, d = 0.0;
    CUMNOR(x, p, d);
    return p;
}

// The likelihood ratio of the two binormal densities at z. With b above 1e8
// its square is taken as 1e16, so that b^2 (z - D)^2 cannot overflow on its
// own; exp may still overflow to infinity, which the limit below absorbs.
double betaStar(double z, double D, double b)
{
    const double b2 = b > 1.0e8 ? 1.0e16 : b * b;
    // With z = 1, D = 1 and b = 1 the exponent is 0.5 and beta is about 1.649.
    double beta = b * std::exp(0.5 * (z * z - b2 * (z - D) * (z - D)));
    if (std::fabs(beta) < 1.0e-15) beta = 1.0e-15;
    if (std::fabs(beta) > 1.0e35) beta = 1.0e35;
    return beta;
}

// Unlike betaStar, which raises a tiny value to 1e-15, this turns it into an exact 0, which
// valueField then prints in fixed-point form. The sign of a large value is kept.
double limitedValue(double ev)
{
    if (std::fabs(ev) < 1.0e-15) return 0.0;
    if (ev > 1.0e35) return 1.0e35;
    if (ev < -1.0e35) return -1.0e35;
    return ev;
}

// One blank and a field of 10: fixed-point with 4 decimals, or scientific
// with 3 when the value is too large or too small for that.
std::string wideOrSmall(double x, bool scientific)
{
    return " " + (scientific ? formatScientific(x, 10, 3) : formatFixed(x, 10, 4));
}
// The limit of 10000 fits the field of 10: -9999.9999 just fills it. Below 0.0001, four decimals
// would lose most or all of the digits.
std::string betaField(double beta) { return wideOrSmall(beta, beta >= 10000.0 || beta < 0.0001); }
std::string valueField(double ev)
{
    const double m = std::fabs(ev);
    return wideOrSmall(ev, m >= 10000.0 || (ev != 0.0 && m < 0.0001));
}

}  // namespace

double decisionPrior(int NNeg, int NPos)
{
    const double prior = TORVIK_VAR.SETTINGS.PRIOR_PROBABILITY;
    if (prior >= 1.0e-15 && prior <= 0.999999999999999) return prior;
    // Added as long long so that two large int counts cannot overflow. With 60 negative and 40
    // positive cases the prior is 0.4.
    const long long N = static_cast<long long>(NNeg) + NPos;
    return N > 0 ? static_cast<double>(NPos) / N : 0.5;
}

// Se = 0.8, Sp = 0.9 and p = 0.4 give 0.32 / (0.06 + 0.32), about 0.842.
double bayesianProbability(double Se, double Sp, double p) { return Se * p / ((1.0 - Sp) * (1.0 - p) + Se * p); }

// Costs are entered as positive numbers and subtracted here. With all four settings at 1, Se =
// 0.8, Sp = 0.9 and p = 0.4 give 0.54 + 0.32 - 0.06 - 0.08 = 0.72.
double expectedValue(double Se, double Sp, double p)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    return s.BENEFIT_TRUE_NEGATIVE * (1.0 - p) * Sp + s.BENEFIT_TRUE_POSITIVE * p * Se -
           s.COST_FALSE_POSITIVE * (1.0 - p) * (1.0 - Sp) - s.COST_FALSE_NEGATIVE * p * (1.0 - Se);
}

std::string thresholdBlock(int K, const double* values, const double* X, const double* Y, int NNeg, int NPos,
                           int status)
{
    std::string text;
    addHeader(text, "ANALYTIC DATA FOR USING A GIVEN SURROGATE VALUE AS A BINARY DECISION THRESHOLD");
    addCentred(text, 1, 0, kParametersNote);
    addLine(text, 1, 0, "            Surrogate                             Bayesian   Expected");
    addLine(text, 0, 1, "              Value     Sensitivity Specificity     Prob      Value");
    if (K <= 1 || status != 0) {
        addLine(text, 1, 0, "    The parameters cannot be estimated because");
        addLine(text, 0, 0, "    there are too few usable data points.");
        addRule(text);
        return text;
    }
    const double p = decisionPrior(NNeg, NPos);
    for (int i = 1; i <= K; ++i) {
        // i counts the printed rows and k is the category shown in that row; the arrays must be
        // read with k, since the rows may run downwards.
        const int k = rowCategory(i, K);
        const double Se = Y[k], Sp = 1.0 - X[k];
        addLine(text, 0, 0,
                "       " + WRITESUR(values[k]) + formatFixed(Se, 15, 4) + formatFixed(Sp, 11, 4) +
                    formatFixed(bayesianProbability(Se, Sp, p), 11, 4) + formatFixed(expectedValue(Se, Sp, p), 11, 4));
    }
    addRule(text);
    return text;
}

std::string thresholdZBlock(int K, const double* values, const double* boundaries, double dPrime, double b, int NNeg,
                            int NPos, int status)
{
    std::string text;
    addHeader(text, "ANALYTIC DATA FOR USING ANY GIVEN Z VALUE AS A BINARY DECISION THRESHOLD");
    addCentred(text, 1, 0, kParametersNote);
    addCentred(text, 0, 0, "Z = standard normal deviate on the distribution for Gold Std = Negative.");
    addLine(text, 1, 0, "     Surrogate  Estimated                                   Bayesian  Expected");
    addLine(text, 0, 1, "        Value    Z-Value   Sensitivity Specificity   Beta*     Prob     Value");
    if (K <= 1 || status != 0) {
        addUnavailable(text, K, status);
        addRule(text);
        return text;
    }
    const double p = decisionPrior(NNeg, NPos);
    for (int i = 1; i <= K; ++i) {
        const int k = rowCategory(i, K);
        std::string row = " " + WRITESUR(values[k]);
        double Se = 1.0, Sp = 0.0;
        // Category 1 has no boundary below it, and entry 0 of boundaries is not part of the data.
        // Every case is called positive, and 11 blanks each stand in for the Z-Value and Beta*
        // fields to keep the columns aligned.
        if (k == 1) {
            row += std::string(11, ' ') + formatFixed(Se, 11, 4) + formatFixed(Sp, 12, 4) + std::string(11, ' ');
        } else {
            const double z = boundaries[k - 1];
            // With dPrime = 1.5, b = 1 and z = 0.5, Se is Phi(1), about 0.841, and Sp is Phi(0.5),
            // about 0.691.
            Se = normalCdf(b * (dPrime - z));
            Sp = normalCdf(z);
            row += formatFixed(z, 11, 4) + formatFixed(Se, 11, 4) + formatFixed(Sp, 12, 4) +
                   betaField(betaStar(z, dPrime, b));
        }
        // For Se = 1 and Sp = 0 the formula reduces to p, so p is used directly.
        const double ppv = k == 1 ? p : bayesianProbability(Se, Sp, p);
        addLine(text, 0, 0, row + formatFixed(ppv, 10, 4) + valueField(limitedValue(expectedValue(Se, Sp, p))));
    }
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    // Uses the same p as the rows, estimated or set. With all costs and benefits at 1 only the
    // prior odds remain: p = 0.4 gives 1.5.
    const double betaOpt = ((1.0 - p) / p) * ((s.BENEFIT_TRUE_NEGATIVE + s.COST_FALSE_POSITIVE) /
                                              (s.BENEFIT_TRUE_POSITIVE + s.COST_FALSE_NEGATIVE));
    addLine(text, 1, 0, "                * The value of Beta that maximizes the expected value");
    addLine(text, 0, 0, "                  for your parameters is " + numberText(betaOpt, 4));
    addRule(text);
    return text;
}

void SHOTHRESHOLDS(int group, int K, const double* values, const double* X, const double* Y, int NNeg, int NPos,
                   int status)
{
    writeReport(Report::Thresholds, group, thresholdBlock(K, values, X, Y, NNeg, NPos, status));
}

void SHOTHRESHOLDSZ(int group, int K, const double* values, const double* boundaries, double dPrime, double b,
                    int NNeg, int NPos, int status)
{
    writeReport(Report::Thresholds, group, thresholdZBlock(K, values, boundaries, dPrime, b, NNeg, NPos, status));
}
