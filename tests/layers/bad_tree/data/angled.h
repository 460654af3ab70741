#pragma once
// A higher folder's header in angle brackets is still above the floor.
#include <app/high.h>
