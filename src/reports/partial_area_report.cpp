/*
 * Formats one group's bootstrap record as a text block of labelled figures. partialAreaBlock
 * writes the header, then either a notice that the data do not suffice or the replicates, the seed
 * and the figures for the whole area, followed by the partial area when the record has one, and a
 * closing rule. The figure lines go through addFigure, which keeps their equals signs in one
 * column.
 */
#include "reports/partial_area_report.h"

#include <cmath>

#include "reports/report_text.h"

namespace {

// The longest labels have 42 characters, such as "Standard Error of Partial Area (bootstrap)". A
// longer one needs a larger width here to stay aligned.
constexpr std::size_t LABEL_WIDTH = 44;  // the longest label and two blanks before it

std::string figure(double x) { return isMissing(x) ? std::string(".") : numberText(x, 4); }

std::string limits(const BootstrapFigure& f) { return "(" + figure(f.lower) + "," + figure(f.upper) + ")"; }

// The label right-justified so that every " = " of the block stands in one column.
void addFigure(std::string& text, int before, const std::string& label, const std::string& value)
{
    // "Partial Area" has 12 characters and gets 32 blanks. The comparison comes before the
    // subtraction because the sizes are unsigned: a label of 45 would otherwise ask for an
    // enormous number of blanks instead of none.
    const std::string pad(label.size() < LABEL_WIDTH ? LABEL_WIDTH - label.size() : 0, ' ');
    addLine(text, before, 0, pad + label + " = " + value);
}

// Rounds instead of truncating, because the product can fall just below the whole number: 0.57 *
// 100 does, and would be cut to 56%.
std::string levelLabel(double level) { return integerText(std::lround(level * 100.0)) + "%"; }

void addArea(std::string& text, const AreaBootstrap& b, const std::string& level)
{
    addFigure(text, 1, "Area under the non-parametric ROC", figure(b.area.estimate));
    addFigure(text, 0, "Standard Error of Area (DeLong)", figure(b.deLongSe));
    addFigure(text, 0, "Standard Error of Area (bootstrap)", figure(b.area.se));
    addFigure(text, 0, level + " Percentile Limits of Area", limits(b.area));
}

void addPartial(std::string& text, const AreaBootstrap& b, const std::string& level)
{
    const bool specificity = b.range.focus == PartialFocus::Specificity;
    addFigure(text, 1, "Partial area focus", specificity ? "specificity" : "sensitivity");
    addFigure(text, 0, specificity ? "Range of specificity" : "Range of sensitivity",
              numberText(b.range.from, 4) + " to " + numberText(b.range.to, 4));
    addFigure(text, 0, "Partial Area", figure(b.partialArea.estimate));
    addFigure(text, 0, "Standard Error of Partial Area (bootstrap)", figure(b.partialArea.se));
    addFigure(text, 0, level + " Percentile Limits of Partial Area", limits(b.partialArea));
    addFigure(text, 1, "McClish Standardized Partial Area", figure(b.standardized.estimate));
    addFigure(text, 0, level + " Percentile Limits of Standardized Area", limits(b.standardized));
}

}  // namespace

std::string partialAreaBlock(const AreaBootstrap& b)
{
    std::string text;
    addHeader(text, "PARTIAL AREA AND BOOTSTRAP LIMITS");
    if (b.status != FIT_ESTIMATED) {
        addLine(text, 1, 0, "    There are not enough usable data to calculate statistics.");
    } else {
        const std::string level = levelLabel(b.level);
        addFigure(text, 1, "Bootstrap replicates (stratified)", integerText(b.replicates));
        addFigure(text, 0, "Random number seed", integerText(b.seed));
        addArea(text, b, level);
        // The partial figures are read only when a range was asked for; the whole area is shown
        // either way.
        if (b.hasPartial) addPartial(text, b, level);
    }
    addRule(text);
    return text;
}
