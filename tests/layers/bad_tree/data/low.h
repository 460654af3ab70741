#pragma once
// A file of a low floor that includes the shell: the layer check must refuse it.
#include "app/high.h"
