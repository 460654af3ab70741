#pragma once
// The list of recently opened data files, FILE_SPEC.RECENT_FILES[1..10],
// most recent first; a blank entry is no file.

#include "state/fixed_text.h"

// Puts `name`, left-adjusted, at the top of the list. A name already in the
// list (the whole text compared exactly, letter case included) moves up from
// its place and the others keep their order; a new name pushes the others
// down and the tenth drops out.
void UPDATERECENT(Text129 name);
