// The layer's sheets: pages with keyboard accelerators, titled boxes,
// columns, radio groups over several rows, field limits, highlighting a
// field, and buttons that share a caption.

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "state/global_state.h"
#include "platform/window.h"
#include "support/gui_support.h"

namespace {

// The script is queued before the window exists and plays while showModal() runs; the assertions
// after it see what the controls left in the variables.
TEST(Pages, OpenOnTheFirstPageAndTurnByTabOrAltLetter)
{
    int a = 1, b = 0, ticked = 0;
    TestUser user;
    user.expect("Sheet")
        .check([](LiveWindow& w) {
            EXPECT_EQ(w.pageTitles(), (std::vector<std::string>{"&Model", "&Graphics", "&Parameters"}));
            EXPECT_EQ(w.currentPage(), "Model");
            QTest::keyClick(w.widget(), Qt::Key_P, Qt::AltModifier);
            EXPECT_EQ(w.currentPage(), "Parameters");
            QTest::keyClick(w.widget(), Qt::Key_G, Qt::AltModifier);
            EXPECT_EQ(w.currentPage(), "Graphics");
        })
        .page("Model")
        .check([](LiveWindow& w) { EXPECT_EQ(w.currentPage(), "Model"); })
        .choose("Second")  // controls of any page act on their variables
        .tick("On the second page")
        .press("OK");
    Window w("Sheet");
    w.pages();
    w.page("&Model");
    w.box("A box").radio("First", a).radioLine().radio("Second", b).endBox();
    w.page("&Graphics");
    w.check("On the second page", ticked);
    w.page("&Parameters");
    w.text("Third");
    w.endPages();
    // An empty callback closes the window, and showModal() returns the button's number, here 1.
    w.button("OK", {}, Colour::Green, Default);
    EXPECT_EQ(w.showModal(), 1);
    EXPECT_EQ(a, 0);  // one group over two rows: choosing the second clears the first
    EXPECT_EQ(b, 1);
    EXPECT_EQ(ticked, 1);
}

TEST(Pages, ShowPageAndHighlightFieldFromACallback)
{
    double prior = 0.5, cost = 1.0;
    // The callback captures these by reference, so it reads the handles filled in below.
    WindowHandle second = 0, costField = 0;
    TestUser user;
    user.expect("Fields")
        .check([](LiveWindow& w) { EXPECT_EQ(w.currentPage(), "One"); })
        .press("Check")
        .check([](LiveWindow& w) {
            EXPECT_EQ(w.currentPage(), "Two");
            // Field numbers run on across the pages: the field for prior on page One is 1, the one
            // for cost on page Two is 2.
            EXPECT_EQ(w.focusedField(), 2);
            EXPECT_TRUE(w.fieldHighlighted(2));
            EXPECT_FALSE(w.fieldHighlighted(1));
        })
        .closeBox();
    Window w("Fields");
    w.pages();
    w.page("One").realField(prior, 8);
    w.page("Two");
    // Asked for straight after page(), lastControl() gives a handle that showPage() accepts; after
    // a field it gives that field's, so the order of these lines matters.
    second = w.lastControl();
    w.text("Cost = ").realField(cost, 8);
    costField = w.lastControl();
    w.endPages();
    w.button("Check", [&] {
        showPage(second);
        highlightField(costField);
        // A positive result keeps the window open, so the script can go on to its second check;
        // the close box then makes showModal() return 0.
        return 2;
    });
    EXPECT_EQ(w.showModal(), 0);
}

TEST(Fields, LimitsAreCheckedWhenTheFieldLosesTheFocus)
{
    struct Case {
        const char* typed;
        int expectInt;
        double expectReal;
    } cases[] = {
        {"5000", 1000, 1.0},  // above: the upper limit
        {"-3", 0, 0.0},       // below: the lower limit
        {"7", 7, 1.0},        // inside for the integer, above for the real
    };
    for (const Case& c : cases) {
        // Both start values differ from each expected result, so a field that failed to write its
        // variable would be noticed.
        int iterations = 50;
        double tolerance = 0.001;
        TestUser user;
        user.expect("Limits").type(1, c.typed).type(2, c.typed).press("OK");
        Window w("Limits");
        w.intField(iterations, 5).limits(0, 1000);
        w.realField(tolerance, 8).limits(0.0, 1.0);
        w.button("OK");
        w.showModal();
        EXPECT_EQ(iterations, c.expectInt) << c.typed;
        EXPECT_DOUBLE_EQ(tolerance, c.expectReal) << c.typed;
    }
}

TEST(Buttons, ThePressedOneOfTwoWithTheSameCaptionAndColumnsSideBySide)
{
    std::vector<int> pressed;
    int selection = 0;
    std::vector<std::string> items{"Alpha", "Beta"};
    TestUser user;
    // The number 2 picks the second button with that caption, and without a number the first is
    // pressed, which is why pressed ends up as {2, 1}.
    user.expect("Two choosers")
        .select(1, "Beta")
        .press("Choose->", 2)
        .press("Choose->")
        .press("Done");
    Window w("Two choosers");
    w.column().text("Variables").newline().listBox(items, selection, 12, 4).endColumn();
    w.column()
        .button("Choose->", [&] { pressed.push_back(1); return 2; })
        .newline()
        .button("Choose->", [&] { pressed.push_back(2); return 2; })
        .endColumn();
    w.text("right of the columns");
    w.newline().button("Done");
    // Buttons are numbered in the order of description through both columns and beyond, so Done is
    // 3.
    EXPECT_EQ(w.showModal(), 3);
    EXPECT_EQ(pressed, (std::vector<int>{2, 1}));
    // selection counts from 1: Beta, the second item, gives 2.
    EXPECT_EQ(selection, 2);
}

}  // namespace
