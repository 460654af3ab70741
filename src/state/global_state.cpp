/*
 * Defines the five shared records and resets them together.
 */
#include "state/global_state.h"

#include <cstdlib>

GlobalCon GLOBAL_CON;
GlobalVar GLOBAL_VAR;
FileSpec FILE_SPEC;
TorvikVar TORVIK_VAR;
EditorVar EDITOR_VAR;

void resetGlobalState()
{
    // Freed first, because the assignment to GLOBAL_VAR below overwrites this pointer.
    std::free(GLOBAL_VAR.DATA.CELL_STORE);
    GLOBAL_CON = GlobalCon{};
    GLOBAL_VAR = GlobalVar{};
    FILE_SPEC = FileSpec{};
    TORVIK_VAR = TorvikVar{};
    EDITOR_VAR = EditorVar{};
}
