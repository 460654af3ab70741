#pragma once
// The pictures of the toolbar buttons (main window and data editor) and the
// program's icon,
// drawn with the windowing layer's Graphics rather than loaded from files.

#include <vector>

#include "platform/window.h"

enum class ToolImage {
    New, Open, Analysis, Compare, Save, Print, Help,
    // the data editor's own
    Undo, Redo, Copy, Cut, Paste, DeleteCol, DeleteRow, InsertCol, InsertRow, Find, Format, Type
};

constexpr int TOOL_IMAGE_SIZE = 24;

// Draws the button picture into `g`, resized to 24 x 24 on the toolbar's
// light grey.
void drawToolImage(Graphics& g, ToolImage which);
// Draws the program's icon ("TorvikLogo"), 32 x 32: an ROC curve over its
// diagonal.
void drawTorvikLogo(Graphics& g);

// One button of a toolbar: its picture, tooltip and command.
struct ToolButtonSpec {
    ToolImage image;
    const char* tooltip;
    Callback command;
};
// Adds the buttons, in order, in the toolbars' font (0.875 of normal); each
// is usable while *stateVar >= enabledFrom when a state is given.
void addToolButtons(Window& w, const std::vector<ToolButtonSpec>& buttons, const int* stateVar = nullptr,
                    int enabledFrom = 1);
