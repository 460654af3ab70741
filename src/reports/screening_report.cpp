/*
 * Turns one finished screen into a single text block: heading, a table of areas, a table of tests,
 * the surrogates left untested, and closing notes. The index list from screenRanking drives both
 * tables and the untested list, so a surrogate keeps its relative place in all three. Ranks are
 * taken from that list before any reordering by name, so in name order the Rank column still tells
 * the place in the ranking. The statistics arrive ready in the screen's result; here they are only
 * laid out, with "." for a missing one.
 */
#include "reports/screening_report.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "state/global_state.h"
#include "reports/report_text.h"
#include "reports/statistics_report.h"

namespace {

bool known(double x) { return !isMissing(x); }

std::string figure(double x) { return known(x) ? numberText(x, 4) : std::string("."); }

// A p-value far below 0.0001 is the point of a screen: its digits stay.
std::string probability(double p)
{
    // Four decimals would make small values alike, so below 0.0001 the form changes: 0.0123 stays
    // in decimals, while 0.00001234 becomes "1.23E-05". A P of exactly 0 gives "0.00E+00".
    if (!known(p)) return ".";
    if (p >= 0.0001) return numberText(p, 4);
    char text[32];
    std::snprintf(text, sizeof text, "%.2E", p);
    return text;
}

std::string limits(const ScreenedMarker& m)
{
    // The lower limit decides for the pair: when it is missing, one "." replaces the whole
    // bracket.
    if (!known(m.lower)) return ".";
    return "(" + figure(m.lower) + "," + figure(m.upper) + ")";
}

// A name in capitals, for the order by name.
std::string folded(std::string s)
{
    // toupper is undefined for negative values, which a plain char above 0x7F can be; hence the
    // cast to unsigned char first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Two blanks, four for the rank, one blank and twelve for the name make 19 columns, the same as "
// Rank " plus the 12 of "Surrogate" in both table headings. Change them together.
std::string lead(int rank, const std::string& name) { return "  " + rightIn(std::to_string(rank), 4) + " " + leftIn(name, 12); }

void addDirection(std::string& text, ScreenDirection d)
{
    switch (d) {
    case ScreenDirection::High: addLine(text, 0, 0, "    High values of every surrogate indicate a positive state."); break;
    case ScreenDirection::Low: addLine(text, 0, 0, "    Low values of every surrogate indicate a positive state."); break;
    case ScreenDirection::Either:
        // An area of 0.3 with high values positive is 0.7 with low ones, so the larger is always
        // at least 0.5; the reader is told because this choice favours every surrogate.
        addLine(text, 0, 0, "    Either direction: each surrogate's direction (Dir.) was chosen from");
        addLine(text, 0, 0, "    these data as the one that gives the larger area, max(A, 1 - A). No area");
        addLine(text, 0, 0, "    is then below 0.5, and the areas and limits are optimistic; the two-sided");
        addLine(text, 0, 0, "    P is the same in either direction.");
        break;
    }
}

}  // namespace

std::string screenNoteText(ScreenNote note)
{
    switch (note) {
    case ScreenNote::None: return {};
    case ScreenNote::NoValues: return "no case has a value";
    case ScreenNote::NoNegatives: return "no negative case has a value";
    case ScreenNote::NoPositives: return "no positive case has a value";
    case ScreenNote::SingleValue: return "a single value: no ROC";
    case ScreenNote::FewNegatives: return "one negative case: no standard error";
    case ScreenNote::FewPositives: return "one positive case: no standard error";
    case ScreenNote::ZeroError: return "complete separation (standard error 0): no test";
    }
    // Reached only by a value that is none of the cases above.
    return {};
}

std::string screeningBlock(const ScreenedSurrogates& s, ScreenOrder sorted)
{
    const AnalysisSettings& settings = TORVIK_VAR.SETTINGS;
    const MarkerScreen& r = s.result;
    // Each element is an index into r.markers, not a column number; the marker's own column leads
    // to its name.
    std::vector<int> order = screenRanking(r);
    auto name = [&s, &r](int i) {
        // Names are stored by screened column, so the lookup goes through the marker. A column
        // past the end of the names gives an empty name; it must not be negative.
        const int column = r.markers[static_cast<std::size_t>(i)].column;
        return column < static_cast<int>(s.names.size()) ? s.names[static_cast<std::size_t>(column)] : std::string();
    };
    // Inverts the ranking: order {2, 0, 1} gives rank[2] = 1, rank[0] = 2, rank[1] = 3. This must
    // come before the sort below, which overwrites order.
    std::vector<int> rank(r.markers.size());
    for (std::size_t k = 0; k < order.size(); ++k) rank[static_cast<std::size_t>(order[k])] = static_cast<int>(k + 1);
    if (sorted == ScreenOrder::Name) {
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            // Names compare without regard to case first, then exactly, so "AB" comes before "ab".
            // Identical names fall back to the column, because std::sort does not keep the order
            // of equal elements.
            const std::string x = folded(name(a)), y = folded(name(b));
            if (x != y) return x < y;
            if (name(a) != name(b)) return name(a) < name(b);
            return r.markers[static_cast<std::size_t>(a)].column < r.markers[static_cast<std::size_t>(b)].column;
        });
    }
    std::string text;
    addCentred(text, 1, 0, "SCREENING OF SURROGATES");
    addCentred(text, 1, 0, "Gold Standard = " + settings.GOLD_NAME.trimmed() + ", positive value " + s.positive);
    const std::string selection = selectionLine();
    if (!selection.empty()) addCentred(text, 0, 0, selection);

    addLine(text, 1, 0,
            "    Cases used = " + integerText(s.casesUsed) + "   Surrogates screened = " +
                integerText(static_cast<long long>(r.markers.size())) + "   Tested = " + integerText(r.tested));
    addLine(text, 0, 0, "    Non-parametric areas, standard errors by DeLong's method; each surrogate");
    addLine(text, 0, 0, "    over the cases that have a value of it.");
    addDirection(text, s.direction);

    addLine(text, 1, 0,
            "  Rank " + leftIn("Surrogate", 12) + rightIn("Area", 8) + rightIn("S.E.", 8) +
                rightIn(confidenceLabel() + " Conf. Limits", 18) + rightIn("Neg.", 7) + rightIn("Pos.", 7) +
                rightIn("Dir.", 6));
    for (std::size_t k = 0; k < order.size(); ++k) {
        const ScreenedMarker& m = r.markers[static_cast<std::size_t>(order[k])];
        addLine(text, 0, 0,
                lead(rank[static_cast<std::size_t>(order[k])], name(order[k])) + rightIn(figure(m.area), 8) +
                    rightIn(figure(m.seArea), 8) + rightIn(limits(m), 18) + rightIn(integerText(m.nNeg), 7) +
                    rightIn(integerText(m.nPos), 7) + rightIn(m.lowPositive ? "low" : "high", 6));
    }

    addLine(text, 1, 0,
            "  Rank " + leftIn("Surrogate", 12) + rightIn("z", 10) + rightIn("P", 12) + rightIn("Holm P", 12) +
                rightIn("BH q", 12));
    // Same order and same ranks as in the first table, so that a row here can be matched with its
    // row there.
    for (std::size_t k = 0; k < order.size(); ++k) {
        const ScreenedMarker& m = r.markers[static_cast<std::size_t>(order[k])];
        addLine(text, 0, 0,
                lead(rank[static_cast<std::size_t>(order[k])], name(order[k])) + rightIn(figure(m.z), 10) +
                    rightIn(probability(m.p), 12) + rightIn(probability(m.pHolm), 12) + rightIn(probability(m.q), 12));
    }

    // The heading is written with the first surrogate that has a note, so a screen without notes
    // shows no empty "Not tested" section.
    bool heading = false;
    for (int i : order) {
        const ScreenedMarker& m = r.markers[static_cast<std::size_t>(i)];
        if (m.note == ScreenNote::None) continue;
        if (!heading) addLine(text, 1, 0, "    Not tested:");
        heading = true;
        addLine(text, 0, 0, "      " + leftIn(name(i), 14) + screenNoteText(m.note));
    }

    // The adjustments depend on how many surrogates were tested, not on how many were screened:
    // under Holm's method the smallest P of 20 tests, 0.001, becomes 0.02.
    const std::string family = integerText(r.tested);
    addLine(text, 1, 0, "    P: two-sided test that the area is 0.5. Holm P: adjusted by Holm's step-down");
    addLine(text, 0, 0,
            "    over the " + family + " surrogates tested. BH q: Benjamini-Hochberg false-discovery");
    addLine(text, 0, 0, "    rate over the same " + family + ".");
    addRule(text);
    return text;
}
