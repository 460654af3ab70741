#pragma once
// The "Recent Data..." submenus of the main window and the editor.

#include "platform/window.h"

// Fills the submenu with one item per non-blank entry of RECENT_FILES, in
// order; choosing one calls `command`. The submenu is kept from then on:
// REFILLRECENTMENUS fills it again with the same command while it exists.
void FILLRECENTMENU(WindowHandle menu, Callback command);
// Fills every kept submenu anew from RECENT_FILES, so that the main window's
// and the editor's show the same list after either window changed it. A
// submenu whose window has closed is forgotten.
void REFILLRECENTMENUS();
