// What a person's keys and the printer dialog do to the layer's windows:
// Escape closes modal windows only, number fields hold what they show, modal
// windows stand above a window that stays on top, the printer keeps the
// paper chosen in its dialog.

#include <QLineEdit>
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

namespace {

// What a person leaves in a number field is what its variable holds.
TEST(NumberFields, HoldWhatTheyShowAnEmptiedFieldIsZeroAndOtherTextIsRefused)
{
    struct Case {
        const char* keys;          // typed into the field after its text is erased
        const char* intShown;      // the field once it has lost the focus
        int intValue;
        const char* realShown;
        double realValue;
    } cases[] = {
        {"", "", 0, "", 0.0},                // emptied: 0, and the field stays empty
        {"x7y", "7", 7, "7", 7.0},           // the letters are refused as they are typed
        {"-", "0", 0, "0", 0.0},             // only the beginning of a number: its value shown again
        {"2.5e", "25", 25, "2.5", 2.5},      // the point is refused in an integer
        {"1e-2", "12", 12, "1e-2", 0.01},
        {"inf", "", 0, "", 0.0},
        {" 42 ", " 42 ", 42, " 42 ", 42.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        int count = 5;
        double ratio = 0.5;
        TestUser user;
        user.expect("Numbers")
            .check([&c](LiveWindow& w) {
                for (QLineEdit* field : w.widget()->findChildren<QLineEdit*>()) {
                    field->setFocus(Qt::MouseFocusReason);
                    field->selectAll();
                    userKeys("Delete");
                    userType(c.keys);
                }
            })
            .press("OK")
            .check([&c](LiveWindow& w) {
                EXPECT_EQ(w.fieldText(1), c.intShown);
                EXPECT_EQ(w.fieldText(2), c.realShown);
            })
            .press("Close");
        Window w("Numbers");
        w.intField(count, 5).realField(ratio, 8).newline();
        w.button("OK", [] { return 2; }).button("Close");
        w.showModal();
        EXPECT_EQ(count, c.intValue);
        EXPECT_DOUBLE_EQ(ratio, c.realValue);
    }
}

}  // namespace
