/*
 * Collects a window's commands as rows in menu order, then turns them into menus, toolbar buttons
 * and key bindings. The chained calls either append a row or change the newest one, so a property
 * must follow the command it belongs to. Nothing reaches the window until build, which walks the
 * finished rows once for each of the three results and leaves the table unchanged.
 */
#include "messages/command_table.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

CommandTable& CommandTable::add(Kind kind, const std::string& label, Callback routine)
{
    Row r;
    r.kind = kind;
    r.label = label;
    r.routine = std::move(routine);
    rows_.push_back(std::move(r));
    return *this;
}

CommandTable& CommandTable::menu(const std::string& title, const int* grey)
{
    return add(Kind::Menu, title).greyedBy(grey);
}

CommandTable& CommandTable::submenu(const std::string& title, const int* grey, WindowHandle* handle)
{
    add(Kind::Submenu, title).greyedBy(grey);
    rows_.back().handle = handle;
    return *this;
}

CommandTable& CommandTable::endSubmenu() { return add(Kind::EndSubmenu); }
CommandTable& CommandTable::separator() { return add(Kind::Separator); }

CommandTable& CommandTable::command(const std::string& label, Callback routine)
{
    return add(Kind::Command, label, std::move(routine));
}

CommandTable& CommandTable::barCommand(const std::string& label, Callback routine)
{
    return add(Kind::BarCommand, label, std::move(routine));
}

CommandTable& CommandTable::keyCommand(Callback routine) { return add(Kind::KeyCommand, {}, std::move(routine)); }

// The reference holds only until the next row is added, since growing the vector may move the
// rows.
CommandTable::Row& CommandTable::last()
{
    // A property written before any command is a fault of the table itself.
    if (rows_.empty()) throw std::logic_error("command table: a property before its command");
    return rows_.back();
}

CommandTable& CommandTable::help(const std::string& text)
{
    last().help = text;
    return *this;
}

CommandTable& CommandTable::greyedBy(const int* flag)
{
    // The address is kept, not the value, so the flag must still exist when build hands it to the
    // menus.
    last().grey = flag;
    return *this;
}

CommandTable& CommandTable::keys(const std::string& sequence, KeyUse use)
{
    last().keys.push_back({sequence, use});
    return *this;
}

CommandTable& CommandTable::tool(ToolImage picture, const std::string& tooltip, int place)
{
    Row& r = last();
    r.onToolbar = true;
    r.picture = picture;
    r.tooltip = tooltip;
    r.place = place;
    return *this;
}

// "&Copy" with the keys "Ctrl+C" and "Delete" becomes "&Copy (ctrl+c) (Delete)"; with no keys the
// label comes back as it was.
std::string CommandTable::labelWithKeys(const std::string& label, const std::vector<std::string>& shownKeys)
{
    std::string out = label;
    for (const std::string& k : shownKeys) {
        // A combination is written in small letters, as "ctrl+z"; a key of
        // its own by its name, as "Delete".
        std::string text = k;
        if (text.find('+') != std::string::npos)
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
        out += " (" + text + ")";
    }
    return out;
}

void CommandTable::build(Window& w, const int* toolbarState, int enabledFrom) const
{
    // The menu bar: the (sub)menus open at each row, innermost last.
    std::vector<Menu*> open;
    for (const Row& r : rows_) {
        switch (r.kind) {
        case Kind::Menu:
            // A new menu replaces the whole stack, so it starts at the bar whatever was open
            // before.
            open.assign(1, &w.menu(r.label, r.grey));
            break;
        case Kind::Submenu: {
            // The stack must not be empty here: submenus, separators and commands all need an
            // earlier menu row.
            Menu& sub = open.back()->submenu(r.label, r.grey);
            if (r.handle) *r.handle = sub.handle();
            open.push_back(&sub);
            break;
        }
        case Kind::EndSubmenu: open.pop_back(); break;
        case Kind::Separator: open.back()->separator(); break;
        case Kind::Command: {
            std::vector<std::string> shown;
            for (const Key& k : r.keys)
                if (k.use != KeyUse::Unlabelled) shown.push_back(k.sequence);
            open.back()->item(labelWithKeys(r.label, shown), r.routine, r.grey, r.help);
            break;
        }
        case Kind::BarCommand: w.menuAction(r.label, r.routine); break;
        // Its keys are bound in the last loop, with those of the other rows.
        case Kind::KeyCommand: break;
        }
    }

    std::vector<const Row*> buttons;
    for (const Row& r : rows_)
        if (r.onToolbar) buttons.push_back(&r);
    // Buttons with the same place keep their table order, which a plain sort would not promise.
    std::stable_sort(buttons.begin(), buttons.end(), [](const Row* a, const Row* b) { return a->place < b->place; });
    std::vector<ToolButtonSpec> specs;
    // The tooltip pointers lead into the table's own rows, so they hold only while the table lives
    // unchanged.
    for (const Row* r : buttons) specs.push_back({r->picture, r->tooltip.c_str(), r->routine});
    if (!specs.empty()) addToolButtons(w, specs, toolbarState, enabledFrom);

    for (const Row& r : rows_)
        for (const Key& k : r.keys)
            if (k.use != KeyUse::LabelOnly) w.accelerator(k.sequence, r.routine);
}
