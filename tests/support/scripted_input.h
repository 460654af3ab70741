#pragma once
// The scripted user at a modeless window, as QTest delivers a person's input.

#include <string>

#include "platform/scripted_user.h"

// The scripted user at a modeless window (the data editor): keys, typing and
// the mouse, delivered as a person's would be, to real widgets.
// A key sequence in Qt's names ("Return", "Ctrl+Home", "Shift+Down", "a")
// to the widget that has the keyboard focus: in `window` (made the active
// window first, as a person's click on it does) when one is named.
void userKeys(const std::string& keys, WindowHandle window = 0);
// Types the text, one key at a time, into the widget that has the focus.
void userType(const std::string& text, WindowHandle window = 0);
// The left button at a pixel of a control (a graphics region): pressed,
// moved to (with the button held since the press) or released.
enum class UserMouse { Press, Move, Release, Click };
void userMouse(WindowHandle control, UserMouse action, int x, int y, bool shift = false);
// A click on the button, radio button or check box with that label in a
// window (made the active window first). False when there is none or it is
// greyed.
bool userPress(WindowHandle window, const std::string& label);
// Typing into the index-th field (1-based) of a window: a click in it, its
// text selected and deleted, then the text one key at a time. False when
// the window has no such field.
bool userTypeField(WindowHandle window, int index, const std::string& text);
// The text of a window's status line ("" when it has none).
std::string statusLineText(WindowHandle window);
