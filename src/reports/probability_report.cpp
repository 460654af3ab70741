/*
 * Builds the probability tables as text and hands them to the report window. The two block
 * functions only compose a string from their arguments and the run's settings, and the SHO
 * routines pass that string to writeReport. Both tables take their row order from rowCategory, and
 * their column widths must stay in step with the literal heading lines above the rows.
 */
#include "reports/probability_report.h"

#include "data/number_format.h"
#include "reports/report_routines.h"
#include "reports/report_text.h"
#include "reports/report_window.h"
#include "stats/distribution.h"

namespace {

// A fraction in a field of 8 with 4 decimals; a full stop when the fraction
// it derives from is not set.
std::string fractionField(double source, double shown)
{
    // The source is tested apart from the value shown because a complement such as 1 - X no longer
    // looks missing once it is computed. The full stop sits in a field of 8 as well, so later
    // columns stay aligned.
    return isMissing(source) ? std::string("   .    ") : formatFixed(shown, 8, 4);
}

double normalCdf(double x)
{
    // CUMNOR returns two results through its arguments, and only the first is used here.
    double p = 0.0, d = 0.0;
    CUMNOR(x, p, d);
    return p;
}

}  // namespace

std::string cumProbBlock(int K, const double* values, const double* X, const double* Y)
{
    std::string text;
    addHeader(text, "ROC CUMULATIVE PROBABILITIES FOR EACH SURROGATE VALUE");
    addLine(text, 1, 0, "            Surrogate          Cumulative Probabilities");
    addLine(text, 0, 1, "              Value     True Pos  True Neg    False Pos  False Neg");
    if (K < 1) addLine(text, 0, 1, "    There are no useable data points.");
    for (int i = 1; i <= K; ++i) {
        const int k = rowCategory(i, K);
        addLine(text, 0, 0,
                "       " + WRITESUR(values[k]) + "     " + fractionField(Y[k], Y[k]) + "  " +
                    fractionField(X[k], 1.0 - X[k]) + "    " + fractionField(X[k], X[k]) + "   " +
                    fractionField(Y[k], 1.0 - Y[k]));
    }
    addRule(text);
    return text;
}

std::string cumProbZBlock(int K, const double* values, const double* X, const double* Y, const double* boundaries,
                          double dPrime, double b, int status)
{
    std::string text;
    addHeader(text, "CUMULATIVE PROBABILITIES ON THE ROC AND FOR EACH EMPIRICAL DATA POINT");
    addLine(text, 1, 0, "        Surrogate  Estimated   ROC Probabilities    Empirical Probabilities");
    addLine(text, 0, 1, "          Value       Z       False Pos  True Pos     False Pos  True Pos");
    // Leaving here also keeps the loop below from using boundaries and parameters of a fit that
    // gave no estimates.
    if (K <= 1 || status != 0) {
        addUnavailable(text, K, status);
        addRule(text);
        return text;
    }
    for (int i = 1; i <= K; ++i) {
        const int k = rowCategory(i, K);
        std::string row = "   " + WRITESUR(values[k]);
        if (k == 1) {
            // The 12 blanks take the place of the Z column, so the fixed fractions line up with
            // those of other rows.
            row += std::string(12, ' ') + formatFixed(1.0, 12, 4) + formatFixed(1.0, 10, 4);
        } else {
            // Category k reads entry k - 1, so k = 2 uses boundaries[1]. With z = 0, dPrime = 1
            // and b = 1 the row shows 0.5000 for False Pos and 0.8413 for True Pos.
            const double z = boundaries[k - 1];
            row += formatFixed(z, 12, 4) + formatFixed(normalCdf(-z), 12, 4) +
                   formatFixed(normalCdf(b * (dPrime - z)), 10, 4);
        }
        addLine(text, 0, 0, row + formatFixed(X[k], 14, 4) + formatFixed(Y[k], 10, 4));
    }
    addRule(text);
    return text;
}

void SHOCUMPROB(int group, int K, const double* values, const double* X, const double* Y)
{
    writeReport(Report::Probabilities, group, cumProbBlock(K, values, X, Y));
}

void SHOCUMPROBZ(int group, int K, const double* values, const double* X, const double* Y,
                 const double* boundaries, double dPrime, double b, int status)
{
    writeReport(Report::Probabilities, group, cumProbZBlock(K, values, X, Y, boundaries, dPrime, b, status));
}
