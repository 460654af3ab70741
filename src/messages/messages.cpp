/*
 * Shows the catalogue's texts in modal dialogs, or hands them to the recorder when one is set.
 * SHOMSG builds its text and passes modes above 0 to SHOMSGTEXT; mode 0 opens the progress notice,
 * which returns at once and stays until GLOBAL_VAR.WAIT_NOTICE is cleared. installMessageHandlers
 * must run before errors raised through the hook can reach SHOERR.
 */
#include "messages/messages.h"

#include "state/global_state.h"
#include "platform/window.h"
#include "data/dataset_store.h"
#include "data/file_replace.h"
#include "state/error_hook.h"

#include <utility>

namespace {
// Created on first use, so it does not depend on the order in which other static objects are set
// up. The reference lets setMessageRecorder assign to it.
std::function<void(const ShownMessage&)>& recorder()
{
    static std::function<void(const ShownMessage&)> r;
    return r;
}

// The body shared by the three dialogs: icon, text, two empty lines, then the buttons.
void describeBody(Window& w, Icon icon, const std::string& text)
{
    w.background(Colour::White).textColour(Colour::Black).font("Arial", 1.0).noMaximise();
    w.standardIcon(icon);
    w.styledText(text, FontSpec{"Arial", NORMAL_FONT_POINTS, false, false}, Colour::Black);
    w.newline(3);
}

// The error and warning dialogs: one green default OK, the exclamation sound.
void showWithOk(const char* caption, const char* family, int number, Icon icon, const std::string& text)
{
    if (recorder()) {
        recorder()(ShownMessage{family, number, text});
        return;
    }
    Window w(caption);
    w.record(family, number, text);
    describeBody(w, icon, text);
    w.button("OK", {}, Colour::Green, Default).centredRow();
    beep(Sound::Exclamation);
    w.showModal();
}

void SHOERR_handler(int number, int row, int column) { SHOERR(number, row, column); }

// The arguments change places: replaceFileFrom takes the target first.
int placePdf(const std::string& draft, const std::string& target) { return replaceFileFrom(target, draft); }
}  // namespace

void installMessageHandlers()
{
    setErrorHandler(&SHOERR_handler);
    // The printer's PDF files are written as every other file the program writes.
    setPdfPlacer(&placePdf);
}

void setMessageRecorder(std::function<void(const ShownMessage&)> r) { recorder() = std::move(r); }

void SHOERR(int number, int row, int column)
{
    if (number <= 0) return;
    setWaitCursor(false);  // an open progress notice stays on the screen
    showWithOk("Torvik Error Message", "error", number, Icon::Error, errorText(number, row, column));
    // Tested after the dialog or the recorder, so that the message is delivered before the process
    // ends.
    if (isFatalError(number)) {
        RELEASEMEM();
        exitProgramNow(1);
    }
}

void SHOWRN(int number)
{
    if (number <= 0) return;
    CLOSEWAIT();
    showWithOk("Warning Message", "warning", number, Icon::Exclamation, warningText(number));
}

namespace {
void openProgressNotice(const std::string& text)
{
    setWaitCursor(true);
    if (GLOBAL_VAR.WAIT_NOTICE != 0) return;  // one notice at a time
    Window w("Progress");
    w.noCaption().toolWindow().alwaysOnTop().fixedSize();
    w.background(Colour::Red).textColour(Colour::White).font("Arial", 1.0);
    w.styledText(text, FontSpec{"Arial", NORMAL_FONT_POINTS, false, false}, Colour::White);
    // Ties the window to the flag tested above; CLOSEWAIT closes it by setting the flag to 0 and
    // refreshing.
    w.openFlag(GLOBAL_VAR.WAIT_NOTICE);
    WindowHandle h = w.show();
    auto [sw, sh] = screenSize();
    auto [ww, wh] = windowSize(h);
    moveWindow(h, (sw - ww) / 2, (sh - wh) / 2);
    // show does not wait, so pending events are handled here to let the notice appear before the
    // caller's long work goes on.
    processEvents();
}
}  // namespace

int SHOMSG(int number, int value, int mode)
{
    int answer = 0;
    setWaitCursor(false);
    const std::string text = messageText(number, value);
    if (number <= 0) return answer;
    if (mode == 0) {
        if (!recorder()) openProgressNotice(text);
        return answer;
    }
    return SHOMSGTEXT(number, text, mode);
}

int SHOMSGTEXT(int number, const std::string& text, int mode)
{
    int answer = 0;
    setWaitCursor(false);
    if (number <= 0 || mode <= 0) return answer;
    if (recorder()) {
        recorder()(ShownMessage{"message", number, text});
        // Stands for the first button: OK in mode 1, Yes in the others.
        return 1;
    }
    Window w("Message");
    w.record("message", number, text);
    describeBody(w, mode == 1 ? Icon::Information : Icon::Question, text);
    if (mode == 1) {
        w.button("OK", {}, Colour::Green, Default);
    } else if (mode == 2) {
        w.button("Yes", {}, Colour::Green, Default).button("No", {}, Colour::Red);
    } else {
        w.button("Yes", {}, Colour::Green, Default).button("No", {}, Colour::Yellow).button("Cancel", {}, Colour::Red);
    }
    w.centredRow();
    beep(Sound::Asterisk);
    answer = w.showModal();
    return answer;
}

void CLOSEWAIT()
{
    setWaitCursor(false);
    GLOBAL_VAR.WAIT_NOTICE = 0;
    refresh(GLOBAL_VAR.WAIT_NOTICE);
}

int RESETFOCUS()
{
    setFocus(GLOBAL_VAR.FOCUS_CONTROL);
    return 1;
}
