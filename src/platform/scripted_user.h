#pragma once
// The scripted user: answers the program's modal interactions in place of a
// person, acting on the live window's real controls by their labels, and
// records what was shown. Tests use it to drive dialogs; the batch tool is
// the program driven by a script built from its command line.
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

#include "state/basic_types.h"

class QWidget;

// One thing the program showed.
struct ShownRecord {
    std::string kind;     // "error", "warning", "message", "window", "open-file", "save-file", "folder", "sound"
    int number = 0;       // message number, or 0
    std::string caption;  // window caption or dialog title
    std::string text;     // message text, the window's texts joined by '\n', a printer's paper
};

// A view of a live window, for checks inside a step.
class LiveWindow {
public:
    explicit LiveWindow(QWidget* w) : widget_(w) {}
    QWidget* widget() const { return widget_; }
    std::string caption() const;
    std::vector<std::string> texts() const;           // the labels, in order
    std::vector<std::string> buttons() const;         // push-button captions, in order
    bool isEnabled(const std::string& label) const;   // button, radio or check box by label
    bool isChecked(const std::string& label) const;
    bool hasFocus(const std::string& label) const;
    bool isDefault(const std::string& caption) const;
    bool buttonColour(const std::string& caption, int& r, int& g, int& b) const;
    std::string fieldText(int index) const;           // index-th field (1-based)
    bool isFieldEnabled(int index) const;
    int focusedField() const;                         // the field with the keyboard focus, 0 for none
    bool fieldHighlighted(int index) const;           // it has the focus and its whole text is selected
    std::vector<std::string> radios() const;          // radio-button labels, in order
    std::vector<std::string> pageTitles() const;      // tab titles as given, '&' included
    std::string currentPage() const;                  // title of the page shown, without '&'
    // Chooses a radio button as a click does, for a step that decides from
    // what the window shows (inside check()). False when there is none or it is greyed.
    bool choose(const std::string& radioLabel);
    bool screenshot(const std::string& path) const;

private:
    QWidget* widget_;
};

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

class ScriptStep {
public:
    ScriptStep& choose(const std::string& radioLabel);
    ScriptStep& tick(const std::string& checkLabel);
    ScriptStep& untick(const std::string& checkLabel);
    ScriptStep& type(int fieldIndex, const std::string& text);     // index-th text/number field, 1-based
    ScriptStep& select(int listIndex, const std::string& item);     // index-th list box, 1-based
    // The occurrence-th button with that caption (several may share one).
    ScriptStep& press(const std::string& buttonCaption, int occurrence = 1);
    // Turns to a page as a click on its tab does (title without '&').
    ScriptStep& page(const std::string& title);
    ScriptStep& closeBox();
    ScriptStep& screenshot(const std::string& path);
    ScriptStep& check(std::function<void(LiveWindow&)> inspect);
    // For file, folder and printer steps: the answer the chooser gives.
    ScriptStep& returns(const std::string& path);
    ScriptStep& cancel();
    // For a printer step: the paper chosen in the dialog, by its key ("A4", "Legal").
    ScriptStep& paperSize(const std::string& key);

    struct Action {
        enum Kind { Choose, Tick, Untick, Type, Select, Press, CloseBox, Screenshot, Check, Page } kind;
        std::string label;
        int index = 0;
        std::string text;
        std::function<void(LiveWindow&)> inspect;
    };
    std::string caption;            // the window caption or chooser title to match ("" matches any)
    std::string kind = "window";    // "window", "open-file", "save-file", "folder", "printer"
    std::vector<Action> actions;
    std::string answer;
    std::string paper;
    bool cancelled = false;
    bool standing = false;
};

class ScriptedUser {
public:
    ScriptedUser();
    ~ScriptedUser();
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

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

    static ScriptedUser* active();

    // --- used by the windowing layer
    void record(ShownRecord r);
    ScriptStep* match(const std::string& kind, const std::string& caption);
    void reportUnexpected(const std::string& what);

private:
    std::deque<ScriptStep> steps_;
    std::size_t next_ = 0;
    std::deque<ScriptStep> rules_;
    std::vector<ShownRecord> shown_;
    std::vector<std::string> unexpected_;
    std::function<void(const std::string&)> unexpectedHandler_;
    ScriptedUser* previous_ = nullptr;
};
