#include "files/recent_menu.h"

#include <utility>
#include <vector>

#include "state/global_state.h"

namespace {
// The text of a menu item that shows `name`: an ampersand would otherwise
// mark an access key and vanish from the text.
std::string menuText(const std::string& name)
{
    std::string out;
    for (char c : name) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

// The submenus filled so far, each with the command of its items. The
// files floor cannot name the windows' commands, so each window hands its
// own over when it fills its submenu the first time.
std::vector<std::pair<WindowHandle, Callback>>& keptMenus()
{
    static std::vector<std::pair<WindowHandle, Callback>> menus;
    return menus;
}

void fill(WindowHandle menu, const Callback& command)
{
    for (int k = 1; k <= 10; ++k) removeMenuItem(menu);
    for (int k = 1; k <= 10; ++k) {
        const Text129& name = FILE_SPEC.RECENT_FILES[k];
        if (!name.isBlank()) addMenuItem(menu, menuText(name.trimmed()), command);
    }
}

}  // namespace

void FILLRECENTMENU(WindowHandle menu, Callback command)
{
    fill(menu, command);
    auto& kept = keptMenus();
    for (auto& entry : kept) {
        if (entry.first == menu) {
            entry.second = std::move(command);
            return;
        }
    }
    kept.emplace_back(menu, std::move(command));
}

void REFILLRECENTMENUS()
{
    auto& kept = keptMenus();
    std::vector<std::pair<WindowHandle, Callback>> alive;
    for (auto& entry : kept)
        if (windowExists(entry.first)) alive.push_back(std::move(entry));
    kept = std::move(alive);
    for (const auto& [menu, command] : kept) fill(menu, command);
}

