/*
 * Builds the text block for one comparison of ROC areas and hands it to the report windows.
 * comparisonBlock appends to a single string in a fixed order: heading, case counts, a line naming
 * the method, then the curves, pairs and joint test, closed by a rule. When the result was not
 * estimated it stops after the counts with a notice and the rule. Figures come from the
 * ComparedAreas record, while names, grouping, selection and confidence level are read from the
 * global settings and run state, which must therefore still belong to the same run.
 */
#include "reports/comparison_report.h"

#include "state/global_state.h"
#include "reports/report_text.h"
#include "reports/report_window.h"
#include "reports/statistics_report.h"

namespace {

bool known(double x) { return !isMissing(x); }

// A missing value shows as a period, so an area that could not be computed keeps its column
// instead of showing the number that marks it missing.
std::string figure(double x) { return known(x) ? numberText(x, 4) : std::string("."); }

std::string limits(double lower, double upper)
{
    return "(" + figure(lower) + "," + figure(upper) + ")";
}

// "Surrogates = A, B, ..., Gold Standard = G", centred, broken between
// names where it would pass 76 columns (eight names of 12 do not fit one).
void addNames(std::string& text, const ComparedAreas& c)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    // The names are first collected as separate parts, so that the wrapping below can break only
    // between two names and not inside one.
    std::vector<std::string> parts;
    if (c.paired) {
        for (std::size_t i = 0; i < c.names.size(); ++i)
            parts.push_back((i == 0 ? "Surrogates = " : "") + c.names[i]);
    } else {
        // The unpaired form compares one surrogate across groups. Here c.names holds the group
        // values, so the surrogate's name has to come from the settings.
        parts.push_back("Surrogate = " + s.SURROGATE_NAME.trimmed());
    }
    parts.push_back("Gold Standard = " + s.GOLD_NAME.trimmed());
    std::string line;
    int before = 1;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The comma belongs to the piece before it, so a wrapped line ends with the comma and the
        // next one starts with a name. The last part gets none.
        const std::string piece = parts[i] + (i + 1 < parts.size() ? "," : "");
        // The 1 counts the blank that joins the pieces. With 70 characters in the line, a piece of
        // 5 still fits (70 + 1 + 5 = 76) and one of 6 starts a new line. The test for an empty
        // line lets a piece longer than 76 stand alone, where otherwise an empty line would be
        // written before it.
        if (!line.empty() && line.size() + 1 + piece.size() > 76) {
            addCentred(text, before, 0, line);
            // Only the first line written is given a before count of 1; continuation lines follow
            // with 0.
            before = 0;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + piece;
    }
    // The loop writes a line only when the next piece overflows it, so the last line is still
    // pending here.
    addCentred(text, before, 0, line);
}

void addHeading(std::string& text, const ComparedAreas& c)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    addCentred(text, 1, 0, "COMPARISON OF ROC AREAS");
    addNames(text, c);
    if (c.paired) {
        const std::string group = groupingLine();
        if (!group.empty()) addCentred(text, 0, 0, group);
    } else if (s.GROUP_VAR != 0) {
        addCentred(text, 0, 0, "Groups of " + s.GROUP_NAME.trimmed() + " as independent samples");
    }
    const std::string selection = selectionLine();
    if (!selection.empty()) addCentred(text, 0, 0, selection);
}

void addCurves(std::string& text, const ComparedAreas& c)
{
    const std::string label = confidenceLabel();
    // The fields add up to 4 + 12 + 10 + 12 + 23 + 8 + 8 = 77 columns, within the 80 of a report.
    // The rows below repeat these widths, so a change here must be made there too.
    addLine(text, 1, 0,
            "    " + leftIn(c.paired ? "Surrogate" : "Group", 12) + rightIn("Area", 10) + rightIn("Std. Error", 12) +
                rightIn(label + " Confidence Limits", 23) + rightIn("Neg.", 8) + rightIn("Pos.", 8));
    for (std::size_t j = 0; j < c.result.curves.size(); ++j) {
        const ComparedCurve& k = c.result.curves[j];
        addLine(text, 0, 0,
                "    " + leftIn(j < c.names.size() ? c.names[j] : std::string(), 12) + rightIn(figure(k.area), 10) +
                    rightIn(figure(k.seArea), 12) + rightIn(limits(k.lower, k.upper), 23) +
                    rightIn(integerText(k.nNeg), 8) + rightIn(integerText(k.nPos), 8));
    }
}

void addPairs(std::string& text, const ComparedAreas& c)
{
    addLine(text, 1, 0, "    Differences of Areas (first minus second)");
    for (const ComparedPair& p : c.result.pairs) {
        // The pair's members index c.names without a bounds check, unlike the table of curves, so
        // names must have an entry for each curve that a pair refers to.
        addLine(text, 1, 0, "    " + c.names[p.first] + " - " + c.names[p.second]);
        addLine(text, 0, 0,
                "        Difference = " + figure(p.difference) + "   Std. Error = " + figure(p.seDifference));
        addLine(text, 0, 0,
                "        " + confidenceLabel() + " Confidence Limits of Difference = " + limits(p.lower, p.upper));
        addLine(text, 0, 0,
                "        z = " + figure(p.z) + "   P = " + figure(p.p) + "   Holm-adjusted P = " + figure(p.pHolm));
    }
}

void addJoint(std::string& text, const ComparedAreas& c)
{
    const JointTest& j = c.result.joint;
    addLine(text, 1, 0, c.paired ? "    Test that all areas are equal" : "    Test of homogeneity of the areas");
    addLine(text, 0, 0,
            "        Chi-Square = " + figure(j.chiSquare) + " with " + integerText(j.df) +
                " df   P(Chi-Square) = " + figure(j.p));
}

}  // namespace

std::string comparisonBlock(const ComparedAreas& c)
{
    const AnalysisSettings& s = TORVIK_VAR.SETTINGS;
    std::string text;
    addHeading(text, c);
    addLine(text, 1, 0,
            "    Cases used = " + integerText(c.casesUsed) + "   Cases left out = " + integerText(c.casesLeftOut));
    if (c.result.status != FIT_ESTIMATED) {
        addLine(text, 1, 0, "    There are not enough usable data to compare the areas.");
        addRule(text);
        return text;
    }
    // Partial areas are tested for first because such a comparison is also a paired one; in the
    // other order it would be described as DeLong's method.
    if (c.partial) {
        const PartialComparison& b = *c.partial;
        const bool specificity = b.range.focus == PartialFocus::Specificity;
        addLine(text, 0, 0,
                std::string("    Partial areas of the same cases over ") + (specificity ? "specificity " : "sensitivity ") +
                    numberText(b.range.from, 4) + " to " + numberText(b.range.to, 4) + ",");
        addLine(text, 0, 0,
                "    paired bootstrap of " + integerText(b.replicates) + " replicates (seed " + integerText(b.seed) +
                    "), percentile limits");
    } else if (c.paired)
        addLine(text, 0, 0, "    Non-parametric areas of the same cases, covariances by DeLong's method");
    else
        addLine(text, 0, 0,
                std::string("    Independent groups, areas of the ") +
                    (s.MODEL_BINORMAL == 1 ? "binormal" : "non-parametric") + " model");
    addCurves(text, c);
    addPairs(text, c);
    addJoint(text, c);
    addRule(text);
    return text;
}

void SHOCOMPARE(int number, const ComparedAreas& c) { writeReport(Report::Comparison, number, comparisonBlock(c)); }
