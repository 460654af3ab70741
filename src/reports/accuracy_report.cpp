/*
 * Turns the finished accuracy figures of one group into a fixed-column text block and into a JSON
 * object. The block is built from top to bottom in one string: header, counts table, four tables
 * of paired estimates, then the two criteria. The small helpers in the unnamed namespace fix the
 * column positions and the look of a figure, so the tables line up. Both outputs read the same
 * CutoffAccuracy and change nothing in it; its youdenRow and cornerRow are indexes into rows and
 * may be used only when rows is not empty.
 */
#include "reports/accuracy_report.h"

#include <QJsonArray>

#include <cmath>

#include "state/global_state.h"
#include "data/number_format.h"
#include "reports/report_text.h"

namespace {

// Every table row opens with one blank, the cut-off (12 characters) and the
// marks " YC"; the columns after it end at these places (1-based).
constexpr std::size_t ROW_OPENING = 16;
// These places must agree with the field widths used in the rows: 16 + 11 = 27, then 38, 49, 60,
// and 60 + 10 = 70. The pairs run 16 + 10 = 26, 36, 46, then 46 + 12 = 58, 68, 78. Headings use
// the places and rows use the widths, so change both together.
constexpr int COUNT_ENDS[] = {27, 38, 49, 60, 70};
constexpr int PAIR_ENDS[] = {26, 36, 46, 58, 68, 78};

// Both headings are 13 characters long and so end in the last column of the cut-off, after the one
// blank and its 12 characters.
const char* const kSurrogate = "    Surrogate";
const char* const kValue = "        Value";

// A figure in a field of `width`: "." when it is not computed, fixed-point
// with 4 decimals, or scientific with 3 when it is too large or too small
// (not 0) for that, as the ratios and the tails of the limits can be.
std::string figure(double x, int width)
{
    // Tested first, because a missing value is itself a number and would otherwise be printed as
    // one. The "." lands in the last column of the field, under the last digit of the other rows.
    if (isMissing(x)) return std::string(static_cast<std::size_t>(width - 1), ' ') + ".";
    const double m = std::fabs(x);
    // 0 stays fixed as 0.0000, while 0.00005 would lose its digits and goes to scientific. 9999.5
    // prints as 9999.5000, nine characters, which still leaves a blank in a field of 10; from
    // 10000 on the columns would run together.
    if (m >= 10000.0 || (x != 0.0 && m < 0.0001)) return formatScientific(x, width, 3);
    return formatFixed(x, width, 4);
}

// A figure after a label: trimmed, "." when not computed.
std::string figureText(double x) { return isMissing(x) ? std::string(".") : trimBoth(figure(x, 12)); }
// Uses WRITESUR as the table rows do, so a cut-off named under the tables reads the same as in its
// row.
std::string cutoffText(double v) { return isMissing(v) ? std::string(".") : trimBoth(WRITESUR(v)); }

// The text placed so that it ends at the 1-based column `end`.
void endAt(std::string& line, const std::string& text, int end)
{
    // For "True" and end 27 the line is filled to 23 characters and the word takes columns 24 to
    // 27. The text must not be longer than `end`, since the subtraction is unsigned. A line
    // already past the start is not cut; the text then simply follows it.
    const std::size_t start = static_cast<std::size_t>(end) - text.size();
    if (line.size() < start) line.resize(start, ' ');
    line += text;
}

// A label between dashes over `width` columns.
std::string spanLabel(const std::string& label, std::size_t width)
{
    // The width must be at least the label plus its two blanks. "Sensitivity" over 30 columns
    // leaves 17 dashes, 8 before and 9 after; an odd one goes to the right.
    const std::size_t dashes = width - label.size() - 2;
    return std::string(dashes / 2, '-') + " " + label + " " + std::string(dashes - dashes / 2, '-');
}

std::string rowOpening(const CutoffAccuracy& a, int row)
{
    const CutoffRow& r = a.rows[static_cast<std::size_t>(row)];
    // One row can carry both marks, "YC"; a blank stands for a missing mark, so the opening keeps
    // its width.
    return " " + WRITESUR(r.value) + " " + (row == a.youdenRow ? "Y" : " ") + (row == a.cornerRow ? "C" : " ");
}

void addCounts(std::string& text, const CutoffAccuracy& a)
{
    addCentred(text, 1, 0, "The 2 x 2 table of each cut-off and Youden's J = Se + Sp - 1");
    std::string head = kSurrogate, labels = kValue;
    const char* const tops[] = {"True", "False", "False", "True", "Youden's"};
    const char* const bottoms[] = {"Positive", "Negative", "Positive", "Negative", "J"};
    for (int c = 0; c < 5; ++c) {
        endAt(head, tops[c], COUNT_ENDS[c]);
        endAt(labels, bottoms[c], COUNT_ENDS[c]);
    }
    addLine(text, 1, 0, head);
    addLine(text, 0, 1, labels);
    for (int row = 0; row < static_cast<int>(a.rows.size()); ++row) {
        const CutoffRow& r = a.rows[static_cast<std::size_t>(row)];
        // The widths 11, 11, 11, 11 and 10 bring each figure to its place in COUNT_ENDS.
        addLine(text, 0, 0,
                rowOpening(a, row) + formatInteger(r.tp, 11) + formatInteger(r.fn, 11) + formatInteger(r.fp, 11) +
                    formatInteger(r.tn, 11) + figure(r.youden, 10));
    }
}

// A table of two figures with their limits per cut-off.
void addPair(std::string& text, const CutoffAccuracy& a, const std::string& caption, const std::string& first,
             const std::string& second, AccuracyEstimate CutoffRow::*left, AccuracyEstimate CutoffRow::*right)
{
    addCentred(text, 1, 0, caption);
    // The span is 46 - 16 = 30 columns, as wide as three figures. The second label ends at 78 and
    // so starts in column 49, two blanks after the first.
    const std::size_t span = static_cast<std::size_t>(PAIR_ENDS[2]) - ROW_OPENING;
    std::string head = kSurrogate;
    endAt(head, spanLabel(first, span), PAIR_ENDS[2]);
    endAt(head, spanLabel(second, span), PAIR_ENDS[5]);
    std::string labels = kValue;
    const char* const names[] = {"Estimate", "Lower", "Upper"};
    for (int c = 0; c < 6; ++c) endAt(labels, names[c % 3], PAIR_ENDS[c]);
    addLine(text, 1, 0, head);
    addLine(text, 0, 1, labels);
    for (int row = 0; row < static_cast<int>(a.rows.size()); ++row) {
        const CutoffRow& r = a.rows[static_cast<std::size_t>(row)];
        // The member pointers pick the two estimates, so the four paired tables share this one
        // loop.
        const AccuracyEstimate& x = r.*left;
        const AccuracyEstimate& y = r.*right;
        // The fourth figure has width 12 instead of 10, which makes the gap between the two
        // halves.
        addLine(text, 0, 0,
                rowOpening(a, row) + figure(x.est, 10) + figure(x.lower, 10) + figure(x.upper, 10) +
                    figure(y.est, 12) + figure(y.lower, 10) + figure(y.upper, 10));
    }
}

// "label = text" with the "=" in column 43, as the statistics report has it.
void addLabelled(std::string& text, int before, const std::string& label, const std::string& value)
{
    std::string line;
    endAt(line, label, 41);
    addLine(text, before, 0, line + " = " + value);
}

std::string limitsText(const std::string& lower, const std::string& upper) { return "(" + lower + "," + upper + ")"; }

void addCriteria(std::string& text, const CutoffAccuracy& a, const std::string& level)
{
    // Needs at least one row; accuracyBlock returns before this call when there is none.
    const CutoffRow& y = a.rows[static_cast<std::size_t>(a.youdenRow)];
    addLabelled(text, 1, "Youden Criterion (Y), Cut-off", cutoffText(y.value));
    addLabelled(text, 0, "Youden's J", figureText(y.youden));
    addLabelled(text, 0, level + " Bootstrap Limits of J", limitsText(figureText(a.jLower), figureText(a.jUpper)));
    addLabelled(text, 0, level + " Bootstrap Limits of the Cut-off",
                limitsText(cutoffText(a.valueLower), cutoffText(a.valueUpper)));
    addLabelled(text, 0, "Bootstrap Replicates (stratified)", integerText(a.replicates));
    addLabelled(text, 0, "Bootstrap Seed", integerText(a.seed));

    const CutoffRow& c = a.rows[static_cast<std::size_t>(a.cornerRow)];
    // The misses 1-Se and 1-Sp come straight from the counts, and the casts keep the division from
    // being a whole-number one. With 2 of 20 positives and 3 of 30 negatives missed, both are 0.1
    // and the squared distance is 0.0200. Both group sizes must be above 0.
    const double missSe = static_cast<double>(c.fn) / a.NPos, missSp = static_cast<double>(c.fp) / a.NNeg;
    addLabelled(text, 1, "Closest-to-Corner Criterion (C), Cut-off", cutoffText(c.value));
    addLabelled(text, 0, "(1-Se)^2 + (1-Sp)^2", figureText(missSe * missSe + missSp * missSp));
}

// A missing figure becomes null, so a reader of the JSON can't take the code for "missing" as a
// result.
QJsonValue number(double x) { return isMissing(x) ? QJsonValue(QJsonValue::Null) : QJsonValue(x); }

QJsonObject estimateJson(const AccuracyEstimate& e)
{
    return QJsonObject{{"est", number(e.est)}, {"lower", number(e.lower)}, {"upper", number(e.upper)}};
}

}  // namespace

double accuracyLevel()
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    // The 90 setting is tested first and wins if both are on; with neither equal to 1 the level is
    // 0.95.
    if (s.CONF_90 == 1) return 0.90;
    if (s.CONF_99 == 1) return 0.99;
    return 0.95;
}

std::string accuracyBlock(const CutoffAccuracy& a, int lowValuesPositive)
{
    std::string text;
    addHeader(text, "ACCURACY OF EACH SURROGATE VALUE AS A BINARY DECISION THRESHOLD");
    // The argument only chooses this sentence. The counts must already have been made with the
    // same rule.
    addCentred(text, 1, 0,
               lowValuesPositive == 1 ? "A cut-off calls a case positive when its value is at or below the cut-off."
                                      : "A cut-off calls a case positive when its value is at or above the cut-off.");
    addCentred(text, 0, 0, "Y = Youden criterion (largest J), C = closest to the corner (0,1).");
    // Besides giving the message, this return protects the code below, which indexes rows and
    // divides by the group sizes.
    if (a.status != FIT_ESTIMATED || a.rows.empty()) {
        addLine(text, 1, 0, "    The parameters cannot be estimated because");
        addLine(text, 0, 0, "    there are too few usable data points.");
        addRule(text);
        return text;
    }
    // Taken from the figures and not from the settings, so the captions name the level stored with
    // the limits. Rounding matters because a product such as 0.29 * 100 can fall a hair below the
    // whole number.
    const std::string level = integerText(std::lround(a.level * 100.0)) + "%";
    // The first cast makes the sum a floating-point one too. 20 positives and 30 negatives give
    // 0.4.
    const double prevalence = static_cast<double>(a.NPos) / (static_cast<double>(a.NPos) + a.NNeg);
    addCounts(text, a);
    addPair(text, a, "Sensitivity and specificity with exact (Clopper-Pearson) " + level + " limits", "Sensitivity",
            "Specificity", &CutoffRow::sensitivity, &CutoffRow::specificity);
    addPair(text, a, "Likelihood ratios with " + level + " limits by the log method", "LR+ = Se/(1-Sp)",
            "LR- = (1-Se)/Sp", &CutoffRow::lrPositive, &CutoffRow::lrNegative);
    addPair(text, a, "Predictive values at the sample prevalence " + numberText(prevalence, 4) + ", exact " + level +
                         " limits",
            "Positive Predictive Value", "Negative Predictive Value", &CutoffRow::ppv, &CutoffRow::npv);
    addPair(text, a, "Predictive values at the prior probability " + numberText(a.prior, 4) + ", " + level +
                         " logit limits",
            "Positive Predictive Value", "Negative Predictive Value", &CutoffRow::ppvPrior, &CutoffRow::npvPrior);
    addCriteria(text, a, level);
    addRule(text);
    return text;
}

QJsonObject accuracyJson(const CutoffAccuracy& a)
{
    QJsonObject o;
    o["prior"] = number(a.prior);
    QJsonArray rows;
    // Rows keep the order they have in the vector, because the "row" numbers written below are
    // indexes into this array.
    for (const CutoffRow& r : a.rows) {
        rows.append(QJsonObject{{"value", r.value},
                                {"tp", r.tp},
                                {"fn", r.fn},
                                {"fp", r.fp},
                                {"tn", r.tn},
                                {"sensitivity", estimateJson(r.sensitivity)},
                                {"specificity", estimateJson(r.specificity)},
                                {"lrPositive", estimateJson(r.lrPositive)},
                                {"lrNegative", estimateJson(r.lrNegative)},
                                {"ppv", estimateJson(r.ppv)},
                                {"npv", estimateJson(r.npv)},
                                {"ppvPrior", estimateJson(r.ppvPrior)},
                                {"npvPrior", estimateJson(r.npvPrior)},
                                {"youden", number(r.youden)}});
    }
    o["rows"] = rows;
    // This depends on the rows alone, not on the status. The keys are still written, as null, so a
    // reader finds them in every record.
    if (a.rows.empty()) {
        o["youden"] = QJsonValue(QJsonValue::Null);
        o["closestToCorner"] = QJsonValue(QJsonValue::Null);
        return o;
    }
    const CutoffRow& y = a.rows[static_cast<std::size_t>(a.youdenRow)];
    o["youden"] = QJsonObject{{"row", a.youdenRow},
                              {"value", y.value},
                              {"j", number(y.youden)},
                              {"jLower", number(a.jLower)},
                              {"jUpper", number(a.jUpper)},
                              {"valueLower", number(a.valueLower)},
                              {"valueUpper", number(a.valueUpper)},
                              {"bootstrap", a.replicates},
                              {"seed", static_cast<qint64>(a.seed)}};
    o["closestToCorner"] =
        QJsonObject{{"row", a.cornerRow}, {"value", a.rows[static_cast<std::size_t>(a.cornerRow)].value}};
    return o;
}
