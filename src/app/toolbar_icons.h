#pragma once
// The pictures of the main window's toolbar buttons and the program's icon,
// drawn with the windowing layer's Graphics rather than loaded from files.

#include "platform/window.h"

enum class ToolImage { New, Open, Analysis, Save, Print, Help };

constexpr int TOOL_IMAGE_SIZE = 24;

// Draws the button picture into `g`, resized to 24 x 24 on the toolbar's
// light grey.
void drawToolImage(Graphics& g, ToolImage which);
// Draws the program's icon ("TorvikLogo"), 32 x 32: an ROC curve over its
// diagonal.
void drawTorvikLogo(Graphics& g);
