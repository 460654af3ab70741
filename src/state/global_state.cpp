/*
 * Defines the five state records and the list of resets run after them.
 */
#include "state/global_state.h"

#include <cstdlib>
#include <vector>

GlobalCon GLOBAL_CON;
GlobalVar GLOBAL_VAR;
FileSpec FILE_SPEC;
TorvikVar TORVIK_VAR;
EditorVar EDITOR_VAR;

namespace {
std::vector<void (*)()>& stateResets()
{
    // Built on first use, so static initialisers may register in any order.
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

bool registerStateReset(void (*reset)())
{
    stateResets().push_back(reset);
    return true;
}

void resetGlobalState()
{
    // Must come before GLOBAL_VAR is reassigned, which nulls this pointer.
    std::free(GLOBAL_VAR.DATA.CELL_STORE);
    GLOBAL_CON = GlobalCon{};
    GLOBAL_VAR = GlobalVar{};
    FILE_SPEC = FileSpec{};
    TORVIK_VAR = TorvikVar{};
    EDITOR_VAR = EditorVar{};
    for (void (*reset)() : stateResets()) reset();
}
