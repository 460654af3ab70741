#include "files/recent_menu.h"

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

}  // namespace

void FILLRECENTMENU(WindowHandle menu, Callback command)
{
    for (int k = 1; k <= 10; ++k) removeMenuItem(menu);
    for (int k = 1; k <= 10; ++k) {
        const Text129& name = FILE_SPEC.RECENT_FILES[k];
        if (!name.isBlank()) addMenuItem(menu, menuText(name.trimmed()), command);
    }
}

