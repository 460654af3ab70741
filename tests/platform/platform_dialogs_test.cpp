// What a person's keys and the printer dialog do to the layer's windows:
// Escape closes modal windows only, number fields hold what they show, modal
// windows stand above a window that stays on top, the printer keeps the
// paper chosen in its dialog.

#include <QApplication>
#include <QLineEdit>
#include <QWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>

#include "platform/layer_internal.h"
#include "platform/window.h"
#include "support/gui_support.h"
#include "support/pdf_page.h"
#include "support/scripted_user.h"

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

// A program whose windows nobody sees (the batch tool) keeps them off the
// screen: they are never exposed, so never painted, yet they run and are
// played as ever, modal and modeless alike.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST(WindowsOffScreen, AreNeverPaintedYetRunAndArePlayed)
{
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    setWindowsOnScreen(false);
    bool modalExposed = true, played = false;
    TestUser user;
    user.expect("Unseen").check([&](LiveWindow& w) {
        played = true;
        modalExposed = w.widget()->windowHandle() && w.widget()->windowHandle()->isExposed();
    }).tick("Remember").type(1, "12").press("OK");
    int remember = 0, pressed = 0;
    std::string typed;
    Window w("Unseen");
    w.text("a question").check("Remember", remember).textField(typed, 8)
        .button("OK", [&] { return ++pressed, 0; }, Colour::Green, Default);
    w.showModal();
    EXPECT_TRUE(played);
    EXPECT_FALSE(modalExposed);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(remember, 1);
    EXPECT_EQ(typed, "12");

    int open = 0;
    Window m("Unseen report");
    m.text("a report").openFlag(open);
    const WindowHandle shown = m.show();
    processEvents();
    QWidget* widget = layer::widgetOf(shown);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_FALSE(widget->windowHandle() && widget->windowHandle()->isExposed());
    EXPECT_EQ(open, -1);
    closeWindow(shown);
    processEvents();
    setWindowsOnScreen(true);
    EXPECT_EQ(counter.paints, 0);

    // The same window on the screen is painted: the count would see it.
    Window again("Seen report");
    again.text("a report");
    const WindowHandle seen = again.show();
    for (int i = 0; i < 50 && counter.paints == 0; ++i) processEvents();
    EXPECT_GT(counter.paints, 0);
    closeWindow(seen);
    processEvents();
    qApp->removeEventFilter(&counter);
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

namespace {

// Prints one line through a printer that is open, and closes it.
bool printLine(Printer& printer)
{
    if (!printer.newPage()) return false;
    printer.text(100, 100, "a line", FontSpec{"Courier New", 10, false, false});
    return printer.close();
}

TEST(Printing, ThePaperChosenInThePrinterDialogIsThePapersPrintedOn)
{
    // 72 points to the inch, 25.4 millimetres to the inch.
    const double mm = 72.0 / 25.4;
    const struct {
        const char* key;
        double width, height;
    } papers[] = {
        {"A5", 148 * mm, 210 * mm},
        {"A4", 210 * mm, 297 * mm},
        {"Letter", 8.5 * 72, 11 * 72},
        {"Legal", 8.5 * 72, 14 * 72},
    };
    QTemporaryDir dir;
    for (const auto& paper : papers) {
        SCOPED_TRACE(paper.key);
        const QString pdf = dir.filePath(QString::fromLatin1(paper.key) + ".pdf");
        TestUser user;
        user.expectPrinter().returns(pdf.toStdString()).paperSize(paper.key);
        Printer printer;
        ASSERT_TRUE(printer.open());
        EXPECT_EQ(printer.paperName(), paper.key);
        ASSERT_TRUE(printLine(printer));
        const auto [width, height] = pdfPageSize(pdf);
        EXPECT_NEAR(width, paper.width, 0.5);
        EXPECT_NEAR(height, paper.height, 0.5);
        ASSERT_EQ(user.shown().size(), 1u);
        EXPECT_EQ(user.shown()[0].text, paper.key);  // what the dialog showed
    }
}

TEST(Printing, WithoutAChoiceTheDialogAndThePdfWithoutADialogUseTheSameDefaultPaper)
{
    QTemporaryDir dir;
    TestUser user;
    user.expectPrinter().returns(dir.filePath("dialog.pdf").toStdString());
    Printer dialog, direct;
    ASSERT_TRUE(dialog.open());
    ASSERT_TRUE(direct.openPdf(dir.filePath("direct.pdf").toStdString()));
    EXPECT_FALSE(dialog.paperName().empty());
    EXPECT_EQ(dialog.paperName(), direct.paperName());
    ASSERT_TRUE(printLine(dialog));
    ASSERT_TRUE(printLine(direct));
    EXPECT_EQ(pdfPageSize(dir.filePath("dialog.pdf")), pdfPageSize(dir.filePath("direct.pdf")));
}

TEST(Printing, APaperTheDialogDoesNotOfferIsUnexpected)
{
    QTemporaryDir dir;
    ScriptedUser user;
    std::vector<std::string> seen;
    user.onUnexpected([&](const std::string& what) { seen.push_back(what); });
    user.expectPrinter().returns(dir.filePath("out.pdf").toStdString()).paperSize("Napkin");
    Printer printer;
    EXPECT_TRUE(printer.open());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("Napkin"), std::string::npos);
}

}  // namespace
