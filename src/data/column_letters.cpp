#include "data/column_letters.h"

#include <string>
#include <vector>

#include "state/global_state.h"
#include "data/value_text.h"

void SETCOLUMNLETTERS()
{
    std::vector<std::string> letters(MAX_VARS_LIMIT + 1);
    // Built right-aligned in 12 characters. The last letter cycles A..Z; each
    // position further left is filled in blocks: after the t names that are
    // shorter, the next n names (n = 26 to the power of the letters to the
    // right) take the last letter of name 1, the n after them that of name 2,
    // and so on. This is bijective base 26 without any division by 26 at the
    // higher positions.
    for (int v = 1; v <= MAX_VARS_LIMIT; ++v) {
        letters[v].assign(12, ' ');
        letters[v][11] = static_cast<char>('A' + (v - 1) % 26);
    }
    long n = 26, t = 26;
    for (int position = 10; position >= 6 && t < MAX_VARS_LIMIT; --position) {
        for (long v = t + 1; v <= MAX_VARS_LIMIT; ++v) {
            long source = (v - t - 1) / n + 1;
            letters[v][position] = letters[source][11];
        }
        n *= 26;
        t += n;
    }
    for (int v = 1; v <= MAX_VARS_LIMIT; ++v) {
        Name12 built(letters[v]);
        built.leftAdjust();
        GLOBAL_CON.COLUMN_LETTERS[v] = CENTERTEXT(built.trimmed(), 12);
    }
}
