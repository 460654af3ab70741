#pragma once
// A window's commands, each described once: its place in the menus, its
// label and help text, the flag that greys it, its keys, its toolbar picture
// and tooltip, and the routine it calls. The menu bar, the toolbar and the
// key bindings are built from the one table, so that a command cannot have a
// key that its label does not name, or a button whose routine differs from
// its menu item's.
//
// The table is written in menu order:
//   CommandTable t;
//   t.menu("&Edit");
//   t.command("&Undo", ED_UNDO).help("  Undo ...").greyedBy(&e.UNDO_ENABLED).keys("Ctrl+Z")
//       .tool(ToolImage::Undo, "Undo most recent change", 5);
//   t.submenu("Re&move", &e.COPY_ENABLED); ... t.endSubmenu();
//   t.keyCommand(ED_ESC).keys("Esc");          // a command on no menu
//   t.build(window);

#include <string>
#include <vector>

#include "messages/toolbar_icons.h"
#include "platform/window.h"

// How a key of a command appears.
enum class KeyUse {
    Labelled,   // bound in the window and named in the label: "&Copy (ctrl+c)"
    Unlabelled, // bound in the window, the label silent (F1 for help)
    LabelOnly,  // named in the label, but the edit box handles it itself (Delete)
};

class CommandTable {
public:
    // A menu of the bar, greyed as a whole by `grey` when given; the
    // commands and submenus that follow go into it.
    CommandTable& menu(const std::string& title, const int* grey = nullptr);
    // A submenu of the current menu; its handle is written to *handle (a
    // submenu the program fills at run time). Ended by endSubmenu().
    CommandTable& submenu(const std::string& title, const int* grey = nullptr, WindowHandle* handle = nullptr);
    CommandTable& endSubmenu();
    CommandTable& separator();

    // A command: an item of the current (sub)menu, labelled `label` and the
    // text of its labelled keys.
    CommandTable& command(const std::string& label, Callback routine);
    // A command that is an item of the menu bar itself.
    CommandTable& barCommand(const std::string& label, Callback routine);
    // A command on no menu, reached by its keys only.
    CommandTable& keyCommand(Callback routine);

    // The last command's properties.
    CommandTable& help(const std::string& text);
    CommandTable& greyedBy(const int* flag);
    CommandTable& keys(const std::string& sequence, KeyUse use = KeyUse::Labelled);
    // Its toolbar button: the buttons stand in the order of `place` (1 first).
    CommandTable& tool(ToolImage picture, const std::string& tooltip, int place);

    // Builds the menu bar, the toolbar (usable while *toolbarState >=
    // enabledFrom, when given) and the key bindings into w.
    void build(Window& w, const int* toolbarState = nullptr, int enabledFrom = 1) const;

    // The label as the menu shows it: "&Undo" with Ctrl+Z is "&Undo (ctrl+z)".
    static std::string labelWithKeys(const std::string& label, const std::vector<std::string>& shownKeys);

private:
    enum class Kind { Menu, Submenu, EndSubmenu, Separator, Command, BarCommand, KeyCommand };
    struct Key {
        std::string sequence;
        KeyUse use;
    };
    struct Row {
        Kind kind = Kind::Command;
        std::string label;
        Callback routine;
        std::string help;
        const int* grey = nullptr;
        WindowHandle* handle = nullptr;
        std::vector<Key> keys;
        bool onToolbar = false;
        ToolImage picture = ToolImage::Help;
        std::string tooltip;
        int place = 0;
    };
    CommandTable& add(Kind kind, const std::string& label = {}, Callback routine = {});
    Row& last();
    std::vector<Row> rows_;
};
