#pragma once
// Shared inside the windowing layer only.

#include <QColor>
#include <QImage>
#include <QFont>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"

class QAbstractButton;
class QEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace layer {

QColor toQColor(Rgb c);
Rgb fromQColor(const QColor& c);
QString qs(const std::string& s);
std::string ss(const QString& s);
QFont toQFont(const FontSpec& f);

// Handles: small integers that stand for live Qt objects.
WindowHandle handleOf(QObject* object);   // registers on first use
QObject* objectOf(WindowHandle handle);   // nullptr when gone
QWidget* widgetOf(WindowHandle handle);   // nullptr when gone or not a widget

// Bindings of controls to program variables.
void bind(const void* variable, QObject* owner, std::function<void()> update);

// A region's picture (a window's icon, a tool button's image).
QImage imageOf(const Graphics& image);

// A caption without the access-key ampersands.
std::string plainLabel(const QString& text);

// Called before a modal window, question or chooser is shown: while a window
// that stays on top is up (the progress notice), the new one stays on top
// too, so that the notice does not cover it and its buttons.
void keepAboveStayingWindows(QWidget* w);

// Called before a window is shown: when windows are not to reach the screen
// (setWindowsOnScreen), the window is kept off it, so that nothing paints it.
void keepOffScreenIfUnseen(QWidget* w);

}  // namespace layer

class QPlainTextEdit;

namespace layer {
// The text and number fields of a window, in the order of its description
// (the fields a script numbers from 1).
std::vector<QLineEdit*> fieldsOf(QWidget* window);
// The index-th of them (from 1), or nullptr.
QLineEdit* nthField(QWidget* window, int index);
// The button, radio button or check box of a window with that label (its
// text with or without the access-key '&'), or nullptr.
QAbstractButton* buttonByLabel(QWidget* window, const std::string& label);
}  // namespace layer

namespace layer {
// A widget that shows a graphics region and reports its mouse events.
QWidget* makeGraphicsView(Graphics& region, MouseCallback mouse);
// Connects a text box's buffer to the widget that shows it.
void attachTextBox(TextBox& box, QPlainTextEdit* edit);
// Places an edit box over a region's widget.
void attachEditBox(EditBox& box, QWidget* region, const FontSpec& font);
// Calls the program's focus monitor, when it has set one.
void notifyFocusMonitor();
// For a field's event(): true (the event ignored, so that the shortcut
// fires) when it is the override of a key that one of the window's
// accelerators binds. The window's keys win over the field's own (its undo,
// Home, End, the clipboard keys).
bool acceleratorWins(QWidget* field, QEvent* e);
}  // namespace layer

class QPainter;

namespace layer {
// One thing drawn: run once on the region's image and again on every device
// its drawing is written to, so that both come from the same painting.
struct DrawStep {
    std::function<void(QPainter&)> paint;
    bool stroked = false;  // drawn with a pen (lines, outlines, circles)
};

// What was drawn on a region since it was last cleared or resized.
struct DisplayList {
    QColor background = Qt::white;
    std::vector<DrawStep> steps;
    bool kept = true;  // false once it grew too long: the pixels stand for it
};
}  // namespace layer

// The image of a region, what was drawn on it, and the widgets that show it.
struct Graphics::Impl {
    QImage image;
    std::vector<QPointer<QWidget>> views;
    layer::DisplayList drawn;
};

struct Drawing::Impl {
    int width = 0, height = 0;
    layer::DisplayList drawn;
    QImage pixels;  // only when the list was not kept
};

namespace layer {
// Draws a drawing on a painter whose device has 96 dpi (so that the fonts'
// point sizes give the region's pixels), the region's pixel (x, y) at (x, y)
// of the painter's coordinates; a caller scales the painter for another size.
// The region's aliased pen covers the pixels right of and below its
// mathematical line; on a vector device (`vectors`) the strokes move by that
// half pixel, so that a line at x covers the region's pixel column x, not
// half of x - 1 and half of x.
void replay(const Drawing::Impl& drawing, QPainter& p, bool vectors = false);
}  // namespace layer

// A loaded bitmap; shared by drawing and printing.
struct Picture::Impl {
    QImage image;
};
