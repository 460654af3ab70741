#pragma once
// The "Recent Data..." submenus of the main window and the editor.

#include "platform/window.h"

// Fills the submenu with one item per non-blank entry of RECENT_FILES, in
// order; choosing one calls `command`.
void FILLRECENTMENU(WindowHandle menu, Callback command);
