#pragma once
// The message dialogs every part of the program uses. Texts come from the
// catalogue (message_catalogue.h).

#include <functional>
#include <string>

#include "messages/message_catalogue.h"

// Error dialog with `number`'s text; row and column fill {row}/{column}.
// Nothing when number <= 0. After a fatal error it releases the cell block and
// ends the process at once (no history file, no clean-up).
void SHOERR(int number, int row = 0, int column = 0);
// Closes the progress notice (as CLOSEWAIT), then shows warning `number`.
void SHOWRN(int number);
// The message that is the progress notice, shown with SHOMSG(PROGRESS_NOTICE, 0, 0).
constexpr int PROGRESS_NOTICE = 5;

// mode 0: the progress notice (message 5), returns at once;
// 1: OK; 2: Yes/No; 3: Yes/No/Cancel. Returns the 1-based button, 0 for the
// close box or when nothing was shown.
int SHOMSG(int number, int value, int mode);
// SHOMSG (modes 1 to 3) with the text given, message `number` with its
// inserted texts (messageTextWith).
int SHOMSGTEXT(int number, const std::string& text, int mode);
// Waiting cursor off; WAIT_NOTICE = 0 and refreshed, which closes the notice.
void CLOSEWAIT();
// Gives FOCUS_CONTROL the keyboard focus; returns 1 (a callback that keeps its window open).
int RESETFOCUS();
// Makes SHOERR the way Qt-free code shows its errors (error_hook.h), and the
// file writer the way the printer puts its PDF files in place.
void installMessageHandlers();

// A message as a person would have read it: "error", "warning" or "message",
// its number and its text.
struct ShownMessage {
    std::string family;
    int number = 0;
    std::string text;
};
// Where the messages go when no person is there to read them (the batch
// tool). While one is set, SHOERR, SHOWRN and SHOMSG open no window: each
// message is handed to it (a fatal error too, before the process ends), a
// question counts as answered by its first button, and the progress notice
// is not shown. An empty function gives the dialogs back.
void setMessageRecorder(std::function<void(const ShownMessage&)> recorder);
