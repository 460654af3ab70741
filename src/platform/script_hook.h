#pragma once
// What a script that plays the person is made of, as the windowing layer
// acts on it: the records of what was shown, a view of a live window, the
// steps (actions on a window's real controls by their labels, or a
// chooser's answer) and the hook through which the layer reaches the active
// script. The script itself is test support (tests/support/scripted_user.h);
// the programs never play a person.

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
    std::string path;     // the file a printer dialog proposes to print into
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

// What the windowing layer asks of a script that plays the person (the
// tests' scripted user, tests/support/scripted_user.h). While one exists it
// is the active script: the layer records what it shows, matches each modal
// window, chooser and printer dialog against its steps, and reports what it
// did not expect; without one the windows wait for a person.
class ScriptHook {
public:
    ScriptHook(const ScriptHook&) = delete;
    ScriptHook& operator=(const ScriptHook&) = delete;
    static ScriptHook* active();

    virtual void record(ShownRecord r) = 0;
    // The step that answers this kind of interaction ("window", "open-file",
    // "save-file", "folder", "printer") with this caption, or nullptr.
    virtual ScriptStep* match(const std::string& kind, const std::string& caption) = 0;
    virtual void reportUnexpected(const std::string& what) = 0;

protected:
    ScriptHook();
    virtual ~ScriptHook();

private:
    ScriptHook* previous_ = nullptr;
};
