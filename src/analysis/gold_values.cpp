#include "analysis/gold_values.h"

#include <string>
#include <utility>

#include "analysis/case_order.h"
#include "state/global_state.h"
#include "platform/window.h"
#include "data/dataset_store.h"
#include "data/utf8_text.h"
#include "data/value_text.h"
#include "files/stat_file_reader.h"
#include "messages/messages.h"

namespace {
// Clears the numeric and the text pair alike, so the pair that the variable's type leaves unused
// holds nothing from an earlier run.
void resetSlots()
{
    RunResults& r = TORVIK_VAR.RUN;
    r.POSITIVE_VALUE = MISSING_VALUE;
    r.NEGATIVE_VALUE = MISSING_VALUE;
    r.POSITIVE_TEXT.blank();
    r.NEGATIVE_TEXT.blank();
}

// The nonzero ERROR_NUMBER is what makes runDialogLoop show its dialog again. Row 0 means that
// there is no particular case to name.
void fail(int number, int row = 0)
{
    CLOSEWAIT();
    resetSlots();
    GLOBAL_VAR.ERROR_NUMBER = number;
    SHOERR(number, row);
}

// A value as its button reads: the number's text, or the text without its blanks.
std::string valueLabel(bool character, double value, const Name12& text)
{
    std::string s = character ? text.trimmed() : trimRight(FLOATTOCHAR(value, 50));
    if (character) {
        std::size_t i = 0;
        while (i < s.size() && s[i] == ' ') ++i;
        s.erase(0, i);
    }
    return s;
}

// A value as its button shows it, with the label the data file gives it
// after it (cut so that the dialog keeps its width); '&' would otherwise
// mark an access key.
std::string buttonLabel(bool character, double value, const Name12& text)
{
    std::string s = valueLabel(character, value, text);
    const std::string label = character ? valueLabelOf(TORVIK_VAR.SETTINGS.GOLD_VAR, s)
                                        : valueLabelOf(TORVIK_VAR.SETTINGS.GOLD_VAR, value);
    if (!label.empty()) s += " (" + label.substr(0, utf8Prefix(label, 30)) + ")";
    std::string out;
    for (char ch : s) {
        if (ch == '&') out += '&';
        out += ch;
    }
    return out;
}
// The button of the value chosen last, wherever this run found it: 1 or 2,
// or 0 when that value is not among the two (or none was chosen yet).
int chosenButton(bool character)
{
    const RunResults& r = TORVIK_VAR.RUN;
    if (character) {
        if (r.CHOSEN_POSITIVE_TEXT.isBlank()) return 0;
        return r.CHOSEN_POSITIVE_TEXT == r.POSITIVE_TEXT ? 1 : r.CHOSEN_POSITIVE_TEXT == r.NEGATIVE_TEXT ? 2 : 0;
    }
    if (!(r.CHOSEN_POSITIVE_VALUE > MISSING_VALUE)) return 0;
    return r.CHOSEN_POSITIVE_VALUE == r.POSITIVE_VALUE ? 1 : r.CHOSEN_POSITIVE_VALUE == r.NEGATIVE_VALUE ? 2 : 0;
}
}  // namespace

void FINDSTDVALUES(const int* CASE_ORDER, RunDecisions* decisions)
{
    resetSlots();
    RunResults& r = TORVIK_VAR.RUN;
    const int gold = TORVIK_VAR.SETTINGS.GOLD_VAR;
    const bool character = GLOBAL_VAR.DATA.VAR_TYPE[gold] == 'C';
    int found = 0;
    for (int k = 1; k <= GLOBAL_VAR.DATA.N_CASES; ++k) {
        const int c = CASE_ORDER[k];
        if (c == 0 || VALUEMISSING(c, gold)) continue;
        if (character) {
            const Name12 t = CHARVM(c, gold);
            if ((found >= 1 && t == r.POSITIVE_TEXT) || (found == 2 && t == r.NEGATIVE_TEXT)) continue;
            if (found == 2) return fail(214, c);
            (found == 0 ? r.POSITIVE_TEXT : r.NEGATIVE_TEXT) = t;
        } else {
            const double v = REALVM(c, gold);
            if ((found >= 1 && v == r.POSITIVE_VALUE) || (found == 2 && v == r.NEGATIVE_VALUE)) continue;
            if (found == 2) return fail(214, c);
            (found == 0 ? r.POSITIVE_VALUE : r.NEGATIVE_VALUE) = v;
        }
        ++found;
    }
    if (found < 2) return fail(203);
    if (!decisions) return STDVALCHOICE();
    CLOSEWAIT();
    const int chosen = chosenButton(character);
    r.FIRST_VALUE_CHOSEN = chosen == 2 ? 0 : 1;
    r.SECOND_VALUE_CHOSEN = chosen == 2 ? 1 : 0;
    if (!decisions->goldValues(valueLabel(character, r.POSITIVE_VALUE, r.POSITIVE_TEXT),
                               valueLabel(character, r.NEGATIVE_VALUE, r.NEGATIVE_TEXT))) {
        resetSlots();
        GLOBAL_VAR.ERROR_NUMBER = -1;
        return;
    }
    OKCB();
}

void STDVALCHOICE()
{
    CLOSEWAIT();
    RunResults& r = TORVIK_VAR.RUN;
    const bool character = GLOBAL_VAR.DATA.VAR_TYPE[TORVIK_VAR.SETTINGS.GOLD_VAR] == 'C';
    // A grouping or a selection can change which value is found first: the
    // button follows the value. A value that is gone gives the first found.
    const int chosen = chosenButton(character);
    // Exactly one flag is set; a result of 0 falls to the first button.
    r.FIRST_VALUE_CHOSEN = chosen == 2 ? 0 : 1;
    r.SECOND_VALUE_CHOSEN = chosen == 2 ? 1 : 0;
    Window w("Values for State of the Gold Standard");
    w.background(Colour::White).textColour(Colour::Black).font("Arial", 0.95);
    w.centred("Which of the following Gold Standard values\nindicates a positive state for the Gold Standard?");
    w.radio(buttonLabel(character, r.POSITIVE_VALUE, r.POSITIVE_TEXT), r.FIRST_VALUE_CHOSEN)
        .radio(buttonLabel(character, r.NEGATIVE_VALUE, r.NEGATIVE_TEXT), r.SECOND_VALUE_CHOSEN)
        .centredRow();
    w.newline(2);
    w.centred("Which of the types of Surrogate values\ncorrespond to a positive Gold Standard?");
    w.radio("High Values", r.HIGH_VALUES_CHOSEN).radio("Low Values", r.LOW_VALUES_CHOSEN).centredRow();
    w.newline(2);
    w.button("OK", OKCB, Colour::Green, Default).centredRow();
    w.showModal();
}

int OKCB()
{
    RunResults& r = TORVIK_VAR.RUN;
    if (r.SECOND_VALUE_CHOSEN == 1) {
        // Both pairs swap, so no test of the variable's type is needed here.
        std::swap(r.POSITIVE_VALUE, r.NEGATIVE_VALUE);
        std::swap(r.POSITIVE_TEXT, r.NEGATIVE_TEXT);
    }
    r.LOW_VALUES_POSITIVE = r.LOW_VALUES_CHOSEN == 1 ? 1 : 0;
    // Stored after the swap, so this is the positive value whichever button was chosen. If 1 and 2
    // were found and 2 was chosen, a next run that meets 1 first preselects the second button.
    r.CHOSEN_POSITIVE_VALUE = r.POSITIVE_VALUE;
    r.CHOSEN_POSITIVE_TEXT = r.POSITIVE_TEXT;
    return 0;
}
