/*
 * Lays out the statistics of one group as text and hands the block to the report window. Both
 * SHOSTATS forms end in the same path: the long one packs its arguments into a record and calls
 * the short one, which has statisticsBlock build the text and writeReport take it. The model
 * setting picks the nonparametric or the binormal layout, and the confidence level is read from
 * the settings at the time of the call. Nothing is estimated here except limits and variances,
 * which are derived from the estimates and their standard errors.
 */
#include "reports/statistics_report.h"

#include "state/global_state.h"
#include "reports/report_routines.h"
#include "reports/report_text.h"
#include "reports/report_window.h"
#include "stats/confidence.h"

namespace {

// The nonparametric lines mark what the data do not give with a full stop.
std::string positiveText(double x) { return x > 0.0 ? numberText(x, 4) : std::string("."); }

// Takes finished texts rather than numbers, so that a "." can stand for a limit.
std::string limitsText(const std::string& lower, const std::string& upper)
{
    return "(" + lower + "," + upper + ")";
}

// indent blanks, the level's label, " Confidence Limits of {what} = (lo,hi)".
std::string limitsLine(int indent, const std::string& what, const std::string& limits)
{
    // In the binormal block the indent and the length of what add up to 16 (15 + 1 for A, 12 + 4
    // for Area, 9 + 7 for D(Area)), which keeps the equals signs in one column. A new line there
    // needs its indent chosen the same way.
    return std::string(static_cast<std::size_t>(indent), ' ') + confidenceLabel() + " Confidence Limits of " + what +
           " = " + limits;
}

// Symmetric limits without clamping, for quantities not confined to 0..1: estimate 1.5, standard
// error 0.2 and z 1.96 give 1.108 and 1.892.
std::string plainLimits(double estimate, double se, double z)
{
    return limitsText(numberText(estimate - z * se, 4), numberText(estimate + z * se, 4));
}


void addNonparametric(std::string& text, int K, const RocStatistics& s, double z)
{
    if (K < 2) {
        addLine(text, 1, 0, "    There are not enough usable data to calculate statistics.");
        return;
    }
    addLine(text, 1, 0, "        Area under the non-parametric ROC = " + positiveText(s.area));
    addLine(text, 0, 0, "                   Standard Error of Area = " + positiveText(s.seArea));
    // Stays as "(.,.)" when areaLimits cannot give limits. A lower limit clamped to 0 also shows
    // as ".", since positiveText prints only numbers above 0: area 0.6, error 0.35 and z 1.96
    // reach -0.086, which becomes 0.
    std::string limits = limitsText(".", ".");
    if (const AreaLimits l = areaLimits(s.area, s.seArea, z); l.known)
        limits = limitsText(positiveText(l.lower), positiveText(l.upper));
    addLine(text, 0, 0, limitsLine(11, "Area", limits));
}

void addBinormal(std::string& text, int K, const RocStatistics& s, double z)
{
    // Written as the negation of what is required, so that a NaN area or error, for which every
    // comparison is false, also ends here. K and the status go along to select the reason shown.
    if (!(K >= 2 && s.status == 0 && s.area > 0.0 && s.seArea > 0.0)) {
        addUnavailable(text, K, s.status);
        return;
    }
    // With K = 2 the fit and the A and B lines are left out, and the block starts at the area.
    if (K >= 3) {
        addLine(text, 1, 0, "      Number of iterations to convergence = " + integerText(s.iterations));
        addLine(text, 0, 0, "               Goodness of fit Chi-Square = " + numberText(s.chiSquare, 4));
        addLine(text, 0, 0,
                "                            P(Chi-Square) = " + numberText(s.pChiSquare, 4) + " with " +
                    integerText(s.df) + " df");
        addLine(text, 0, 0, "                          Log(Likelihood) = " + numberText(s.logLikelihood, 4));
        addLine(text, 1, 0, "   A = [Mean(Pos GoldStd)-Mean(Neg GoldStd)]/StdDev(Pos GoldStd)");
        addLine(text, 0, 0, "   B = StdDev(Neg GoldStd)/StdDev(Pos GoldStd)");
        // The variance is the square of the standard error: 0.2 gives 0.04.
        addLine(text, 1, 0,
                "                   A = " + numberText(s.a, 8) + "  Var(A) = " + numberText(s.seA * s.seA, 8));
        addLine(text, 0, 0,
                "                   B = " + numberText(s.b, 8) + "  Var(B) = " + numberText(s.seB * s.seB, 8));
        addLine(text, 1, 0, "                      Standard Error of A = " + numberText(s.seA, 4));
        addLine(text, 0, 0, limitsLine(15, "A", plainLimits(s.a, s.seA, z)));
        addLine(text, 1, 0, "                      Standard Error of B = " + numberText(s.seB, 4));
        addLine(text, 0, 0, limitsLine(15, "B", plainLimits(s.b, s.seB, z)));
    }
    addLine(text, 1, 0, "              Area under the binormal ROC = " + numberText(s.area, 4));
    addLine(text, 0, 0, "                  Standard Error of Area  = " + numberText(s.seArea, 4));
    // known needs no test here, because the check at the top already requires a positive area and
    // standard error. Unlike the nonparametric lines, a limit of 0 is printed as a number.
    const AreaLimits l = areaLimits(s.area, s.seArea, z);
    addLine(text, 0, 0, limitsLine(12, "Area", limitsText(numberText(l.lower, 4), numberText(l.upper, 4))));
    addLine(text, 1, 0, "                                  D(Area) = " + numberText(s.dArea, 4));
    addLine(text, 0, 0, "                Standard Error of D(Area) = " + numberText(s.seDArea, 4));
    addLine(text, 0, 0, limitsLine(9, "D(Area)", plainLimits(s.dArea, s.seDArea, z)));
    addLine(text, 1, 0, "                     D-Prime [or Delta M] = " + numberText(s.dPrime, 4));
    addLine(text, 0, 0, "                Standard Error of D-Prime = " + numberText(s.seDPrime, 4));
    addLine(text, 0, 0, limitsLine(9, "D-Prime", plainLimits(s.dPrime, s.seDPrime, z)));
}

}  // namespace

// Multiplier and label come from the same confidenceLevel, so the limits printed and the
// percentage named beside them agree.
double confidenceMultiplier() { return confidenceLevel().z; }

std::string confidenceLabel() { return confidenceLevel().label; }

std::string statisticsBlock(int K, const RocStatistics& s)
{
    std::string text;
    addHeader(text, "STATISTICS ASSOCIATED WITH THE ROC");
    const double z = confidenceMultiplier();
    // Any value other than 1 selects the nonparametric layout. The closing rule below is added in
    // either case, also after a message that there are no figures.
    if (TORVIK_VAR.SETTINGS.MODEL_BINORMAL == 1)
        addBinormal(text, K, s, z);
    else
        addNonparametric(text, K, s, z);
    addRule(text);
    return text;
}

void SHOSTATS(int group, int K, const RocStatistics& s)
{
    writeReport(Report::Statistics, group, statisticsBlock(K, s));
}

// Fourteen doubles and then three ints follow one another, so two swapped arguments compile
// without complaint; a caller must keep this exact order.
void SHOSTATS(int group, int K, double area, double seArea, double dArea, double seDArea, double dPrime,
              double seDPrime, double a, double seA, double b, double seB, double covAB, double logLikelihood,
              double chiSquare, double pChiSquare, int df, int iterations, int status)
{
    RocStatistics s;
    s.area = area;
    s.seArea = seArea;
    s.dArea = dArea;
    s.seDArea = seDArea;
    s.dPrime = dPrime;
    s.seDPrime = seDPrime;
    s.a = a;
    s.seA = seA;
    s.b = b;
    s.seB = seB;
    // Carried in the record, but no line of the block prints it.
    s.covAB = covAB;
    s.logLikelihood = logLikelihood;
    s.chiSquare = chiSquare;
    s.pChiSquare = pChiSquare;
    s.df = df;
    s.iterations = iterations;
    s.status = status;
    SHOSTATS(group, K, s);
}
