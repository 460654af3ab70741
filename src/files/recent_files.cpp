/*
 * Reorders the recent list in place, so it stays ten entries long without a separate count.
 */
#include "files/recent_files.h"

#include "state/global_state.h"

void UPDATERECENT(Text129 name)
{
    name.leftAdjust();
    Text129* recent = FILE_SPEC.RECENT_FILES;
    // Assumes a new name: without a match the shift starts at 10 and overwrites the tenth entry.
    int p = 10;
    for (int k = 1; k <= 10; ++k) {
        if (recent[k] == name) {
            p = k;
            break;
        }
    }
    // Goes from high to low so that each entry is copied down before it is overwritten; at p = 1
    // nothing moves.
    for (int k = p; k >= 2; --k) recent[k] = recent[k - 1];
    recent[1] = name;
}
