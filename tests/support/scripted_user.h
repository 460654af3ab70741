#pragma once
// The scripted user: answers the program's modal interactions in place of a
// person, acting on the live window's real controls by their labels, and
// records what was shown; and at a modeless window it delivers keys, typing
// and the mouse as QTest does. Test support only.
//
// While a ScriptedUser exists it is the active script. A modal window that
// opens is matched first against the next expected step (in order), then
// against the standing rules; a window that matches neither is unexpected:
// it is recorded, reported through the unexpected handler, and closed as if
// by its close box.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/script_hook.h"

// The scripted user at a modeless window (the data editor): keys, typing and
// the mouse, delivered as a person's would be, to real widgets.
// A key sequence in Qt's names ("Return", "Ctrl+Home", "Shift+Down", "a")
// to the widget that has the keyboard focus: in `window` (made the active
// window first, as a person's click on it does) when one is named.
void userKeys(const std::string& keys, WindowHandle window = 0);
// Types the text, one key at a time, into the widget that has the focus.
void userType(const std::string& text, WindowHandle window = 0);
// The left button (or the right one) at a pixel of a control (a graphics
// region): pressed, moved to (with the button held since the press) or
// released, with Shift or Ctrl held when asked.
enum class UserMouse { Press, Move, Release, Click };
enum class UserButton { Left, Right };
void userMouse(WindowHandle control, UserMouse action, int x, int y, bool shift = false, bool ctrl = false,
               UserButton button = UserButton::Left);
// Chooses the item with that label (without its access key and shortcut
// text, e.g. "Paste") from the standard context menu of the text field that
// has the keyboard focus in the window, as a right-click on the field and a
// click on the item do. False when there is no such field or item, or the
// item is greyed.
bool userContextMenu(WindowHandle window, const std::string& item);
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

class ScriptedUser : public ScriptHook {
public:
    ScriptedUser();
    ~ScriptedUser() override;

    // One-shot steps, taken in order.
    ScriptStep& expect(const std::string& caption);
    ScriptStep& expectOpenFile(const std::string& title);
    ScriptStep& expectSaveFile(const std::string& title);
    ScriptStep& expectFolder(const std::string& title);
    ScriptStep& expectPrinter();
    // A standing rule: answers every window with this caption ("" = any window).
    ScriptStep& always(const std::string& caption);

    const std::vector<ShownRecord>& shown() const { return shown_; }
    // The numbers of the shown records of one kind ("error", "warning", "message"), in order.
    std::vector<int> numbers(const std::string& kind) const;
    bool allStepsTaken() const;
    const std::vector<std::string>& unexpected() const { return unexpected_; }
    void clearRecords() { shown_.clear(); }
    // Called with a description of every unexpected interaction.
    void onUnexpected(std::function<void(const std::string&)> handler) { unexpectedHandler_ = std::move(handler); }

    static ScriptedUser* active() { return dynamic_cast<ScriptedUser*>(ScriptHook::active()); }

    // --- used by the windowing layer
    void record(ShownRecord r) override;
    ScriptStep* match(const std::string& kind, const std::string& caption) override;
    void reportUnexpected(const std::string& what) override;

private:
    std::deque<ScriptStep> steps_;
    std::size_t next_ = 0;
    std::deque<ScriptStep> rules_;
    std::vector<ShownRecord> shown_;
    std::vector<std::string> unexpected_;
    std::function<void(const std::string&)> unexpectedHandler_;
};
