// What a person's keys and the printer dialog do to the layer's windows:
// Escape closes modal windows only, number fields hold what they show, modal
// windows stand above a window that stays on top, the printer keeps the
// paper chosen in its dialog.

#include <gtest/gtest.h>

#include "platform/window.h"
#include "support/gui_support.h"

namespace {

TEST(Escape, ClosesAModalWindowAsItsCloseBoxDoes)
{
    int asked = 0;
    TestUser user;
    user.expect("Modal").check([](LiveWindow&) { userKeys("Esc"); });
    Window w("Modal");
    w.text("a question").button("OK", {}, Colour::Green, Default).onClose([&] { return ++asked, 0; });
    EXPECT_EQ(w.showModal(), 0);
    EXPECT_EQ(asked, 1);
}

TEST(Escape, LeavesModelessTopLevelAndChildWindowsOpenAndReachesTheirOwnAccelerator)
{
    int ownerOpen = 0, plainOpen = 0, toolOpen = 0, keyedOpen = 0, childOpen = 0, closes = 0, escapes = 0;
    const auto counted = [&] { return ++closes, 0; };
    WindowHandle owner, plain, tool, keyed, child;
    {
        Window w("Owner");
        w.frame(400, 300, Colour::DarkGrey).openFlag(ownerOpen).onClose(counted);
        owner = w.show();
    }
    {
        Window w("Plain");
        w.text("a modeless window").openFlag(plainOpen).onClose(counted);
        plain = w.show();
    }
    {
        Window w("Tool");
        w.toolWindow().text("a tool window").openFlag(toolOpen).onClose(counted);
        tool = w.show();
    }
    {
        Window w("Keyed");
        w.text("binds Escape").accelerator("Esc", [&] { return ++escapes, 2; }).openFlag(keyedOpen).onClose(counted);
        keyed = w.show();
    }
    {
        Window w("Child", owner);
        w.text("a report").openFlag(childOpen).onClose(counted);
        child = w.show();
    }
    processEvents();
    const std::pair<int, int> childAt = windowPosition(child);
    for (WindowHandle h : {owner, plain, tool, keyed, child}) {
        userKeys("Esc", h);
        processEvents();
    }
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(escapes, 1);
    for (int flag : {ownerOpen, plainOpen, toolOpen, keyedOpen, childOpen}) EXPECT_LT(flag, 0);
    for (WindowHandle h : {owner, plain, tool, keyed, child}) EXPECT_TRUE(windowExists(h));
    EXPECT_EQ(windowPosition(child), childAt);

    for (int* flag : {&childOpen, &ownerOpen, &plainOpen, &toolOpen, &keyedOpen}) {
        *flag = 0;
        refresh(*flag);
    }
    processEvents();
}

}  // namespace
