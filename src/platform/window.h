#pragma once
// The windowing layer: the only part of the program that includes QtWidgets.
//
// A window is described the way the program's documentation describes it —
// a caption, lines of text, buttons, radio buttons and check boxes bound to
// program variables, fields, list boxes, text boxes, graphics regions, menus,
// a toolbar, timers — and the layer builds real Qt widgets from the
// description as it is given. Controls bound to a variable read it when they
// are built and write it when the user changes them; refresh(variable)
// updates every control bound to it (menu items greyed by it included).
//
// Callbacks return 0 to let their window close and a positive number to keep
// it open. A modal window returns the 1-based number of the button that
// closed it (0 for the close box). A window bound to an open flag returns at
// once; the flag is negative while it is open, and setting it to 0 followed
// by refresh(flag) closes it through its close callback.
//
// Every modal interaction (windows, file and folder choosers, the printer)
// can be handed to a script (script_hook.h) instead of a person.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "state/basic_types.h"

class QScrollBar;

// Colour:: (the palette) is in state/basic_types.h.

// A callback of a window event: 0 lets the window close, > 0 keeps it open.
using Callback = std::function<int()>;
// What a callback returns to keep its window open (the program's own 2).
constexpr int KEEP_WINDOW_OPEN = 2;
// Gets the path of a local file dropped on a window; returns as a Callback does.
using FileDropCallback = std::function<int(const std::string& path)>;

enum class Icon { None, Error, Exclamation, Information, Question };
enum class Sound { Exclamation, Asterisk };
enum class CursorShape { Arrow, Wait, Cross, SizeHorizontal, IBeam, DownArrow, RightArrow };

// Flags of a button.
enum ButtonFlags { Plain = 0, Default = 1 };

// A font by family, size in points (9 is the normal size) and weight.
struct FontSpec {
    std::string family = "Arial";
    double points = 9.0;
    bool bold = false;
    bool italic = false;
};
// The normal text size of the program's windows, in points.
constexpr double NORMAL_FONT_POINTS = 9.0;

// ---------------------------------------------------------------------------
// Graphics regions and pictures

class Picture;
class Drawing;

// The forms a picture file takes: pixels (BMP, PNG) or vectors (SVG, PDF).
enum class PictureFormat { Bmp, Png, Svg, Pdf };

// An image the program draws on: lines, rectangles, circles and text in RGB
// colours. Drawing is the same with or without a screen; a region placed in
// a window shows the image. Antialiasing is off, so that pictures come out the
// same pixel for pixel wherever the same fonts are installed.
//
// Beside its pixels a region keeps what was drawn on it since it was last
// cleared or resized (drawing()), so that the same picture can be written
// again as vectors, its texts as texts.
class Graphics {
public:
    Graphics();
    Graphics(int width, int height, Rgb background = Colour::White);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void resize(int width, int height, Rgb background = Colour::White);
    int width() const;
    int height() const;
    void clear(Rgb colour);
    void line(int x1, int y1, int x2, int y2, Rgb colour, int thickness = 1);
    void rectangle(int x1, int y1, int x2, int y2, Rgb colour, bool filled = false);
    void circle(int cx, int cy, int radius, Rgb colour, bool filled = false);
    // Text with its baseline starting at (x, y), rotated by `degrees`
    // counter-clockwise about that point.
    void text(int x, int y, const std::string& s, const FontSpec& font, Rgb colour, double degrees = 0);
    // The same, unrotated, with nothing drawn outside the box (x1, y1)-(x2, y2):
    // a cell's text whose descenders must not reach its neighbours.
    void clippedText(int x, int y, const std::string& s, const FontSpec& font, Rgb colour, int x1, int y1, int x2,
                     int y2);
    // Width and height in pixels of a text in a font.
    std::pair<int, int> textSize(const std::string& s, const FontSpec& font) const;
    void paint(const Picture& picture, int x, int y);
    Rgb pixel(int x, int y) const;
    // Writes the region to a .bmp file; false when it cannot be written.
    bool writeBmp(const std::string& path) const;
    bool writePng(const std::string& path) const;
    // What has been drawn so far, to be written later whatever the region does meanwhile.
    Drawing drawing() const;
    // Repaints the windows that show this region.
    void update();

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

// A picture loaded from a bitmap file.
class Picture {
public:
    Picture();
    ~Picture();
    // False when the file cannot be read as a bitmap (or a PNG image).
    bool load(const std::string& path, PictureFormat format = PictureFormat::Bmp);
    bool write(const std::string& path) const;
    void release();
    bool loaded() const;
    int width() const;
    int height() const;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

// What was drawn on a region, in order, as the region's drawing() found it:
// lines, rectangles, circles, texts with their fonts, rotations, colours and
// clips, and pictures. A region that has been drawn on without a clear for
// very long (a grid repainted all day) stops keeping the list and is written
// as its pixels instead, so that its memory stays bounded.
class Drawing {
public:
    Drawing();
    // A bitmap's pixels as the only thing drawn.
    explicit Drawing(const Picture& picture);
    ~Drawing();
    Drawing(const Drawing&);
    Drawing& operator=(const Drawing&);
    int width() const;
    int height() const;
    // The bytes of a file of the picture: SVG and PDF as vectors at the
    // region's size in pixels of 1/96 inch, texts as real text in their
    // fonts; BMP and PNG as the region's pixels. The caller writes them (the
    // whole file at once). False for an empty drawing.
    bool encode(PictureFormat format, std::string& bytes) const;

    struct Impl;
    const Impl* impl() const { return impl_.get(); }

private:
    friend class Graphics;
    std::shared_ptr<const Impl> impl_;
};

// ---------------------------------------------------------------------------
// Text boxes

// The text of a text box: one buffer that saving and printing read whole.
// Lines end in CR LF. The box shows the buffer; appending adds at the end.
class TextBox {
public:
    TextBox();
    ~TextBox();
    void append(const std::string& s);  // s as given (the caller ends lines with CR LF)
    void clear();
    void toTop();                        // moves the view to the first line
    // The 1-based number of the line at the top of the view; 1 when the box
    // is not shown in a window.
    int firstVisibleLine() const;
    const std::string& text() const { return buffer_; }
    std::size_t length() const { return buffer_.size(); }

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::string buffer_;
    std::unique_ptr<Impl> impl_;
};

// Whether text boxes show their text in their windows (the default). Off,
// a box keeps its text as text only (what saving and printing read) and its
// window stays empty: for a program whose windows nobody sees.
void setTextBoxesShown(bool shown);

// Whether windows reach the screen (the default). Off, a window is shown,
// run and closed as ever, and the scripted user plays it, but it is never
// put on a screen and so never painted: for a program whose windows nobody
// sees. Set before the first window is shown.
void setWindowsOnScreen(bool onScreen);

// ---------------------------------------------------------------------------
// Mouse and keys, for regions that report them (the data editor's grid)

enum class MouseAction { Press, Release, Move, DoubleClick };
struct MouseEvent {
    MouseAction action = MouseAction::Press;
    int x = 0, y = 0;
    bool left = false, right = false, shift = false, control = false;
};
using MouseCallback = std::function<int(const MouseEvent&)>;

// A one-line edit box placed over a graphics region (the editor's cell
// entry). It keeps its own text, caret and undo; the program reads them.
class EditBox {
public:
    EditBox();
    ~EditBox();
    EditBox(const EditBox&) = delete;
    EditBox& operator=(const EditBox&) = delete;

    void place(int x, int y, int width, int height);  // in the region's pixels
    void showBox();
    void hideBox();
    bool visible() const;
    void setText(const std::string& s);
    std::string text() const;
    int length() const;
    int caret() const;          // 0 .. length
    void setCaret(int position);
    int lastKey() const;        // the Qt key code of the last key pressed in the box, 0 before any
    // The last key as a virtual-key code of the documentation's keyboard:
    // 8 Backspace, 9 Tab, 13 Enter, 27 Escape, 33-36 page keys, End, Home,
    // 37-40 arrows, 46 Delete, 48-57 and 65-90 digits and letters, 112-127
    // the function keys; any other typing key 190. 0 before any key.
    int lastVirtualKey() const;
    int caretBeforeKey() const; // where the caret stood when the last key was pressed
    int lengthBeforeKey() const; // the length of the text then
    void undo();                // the box's own one-step undo: the text before the last key
    void focus();               // gives the box the keyboard focus
    void raiseBox();            // over everything else in the region
    WindowHandle handle() const;
    // Called after every change of the text by the user: a key, or a paste
    // from the context menu, the X selection or a drop.
    void onChange(std::function<void()> cb);
    // True inside onChange when the change is a key's (onKey follows it).
    bool changedByKey() const;
    // Called after every key the box received and handled (typing, caret
    // moves, Delete), not for the window's accelerators, which win over the
    // box. A hidden box keeps the keyboard focus, so the first key typed
    // reaches it.
    void onKey(std::function<void()> cb);

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
};

// ---------------------------------------------------------------------------
// Menus

class Window;

class Menu {
public:
    // An item that calls cb; greyed while *greyVar is 0 (when given); `help`
    // is the item's help text, shown while the pointer rests on it.
    Menu& item(const std::string& title, Callback cb, const int* greyVar = nullptr, const std::string& help = {});
    Menu& submenu(const std::string& title, const int* greyVar = nullptr);  // returns the new submenu
    Menu& separator();
    WindowHandle handle() const { return handle_; }

    struct Impl;
    explicit Menu(Impl* impl, WindowHandle handle) : impl_(impl), handle_(handle) {}

private:
    Impl* impl_;
    WindowHandle handle_;
};

// Adds an item at the end of a (sub)menu; removes its first item.
void addMenuItem(WindowHandle menu, const std::string& text, Callback cb);
void removeMenuItem(WindowHandle menu);
// The text of the menu item whose callback is running.
std::string chosenMenuItemText();

// ---------------------------------------------------------------------------
// Windows

class Window {
public:
    // A top-level window (dialog); with a frame owner, a child window placed
    // inside that window's frame.
    explicit Window(const std::string& caption, WindowHandle frameOwner = 0);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // --- style (before the first control)
    Window& background(Rgb colour);
    Window& textColour(Rgb colour);
    Window& font(const std::string& family, double scale, bool bold = false);  // scale of the normal size
    Window& noCaption();      // no caption bar
    Window& noSystemMenu();   // a caption bar without the system menu and its close box
    Window& toolWindow();     // the small tool-window style
    Window& alwaysOnTop();
    Window& fixedSize();
    Window& noMaximise();
    Window& position(int x, int y);
    Window& size(int width, int height);
    // An outer size the user may change (the window is not fixed).
    Window& sizable(int width, int height);
    // Called whenever the window was moved or resized, once it is shown.
    Window& onMove(Callback cb);
    Window& panel(Rgb colour);   // a thin panelled box around what follows (to the end)
    // What the window reports to a scripted user: "error", "warning" or "message" and its number.
    Window& record(const std::string& family, int number, const std::string& text);
    Window& icon(const Graphics& image);  // the icon of the caption bar and the task bar

    // --- layout: controls are placed left to right; newline() starts a new row
    Window& newline(int count = 1);
    Window& text(const std::string& s, Rgb colour = Colour::Black);   // a '\n' starts a new row
    Window& centred(const std::string& s, Rgb colour = Colour::Black, double scale = 1.0, bool bold = false);
    // In the current row; `raised` sets it at the top of the row, as a superscript.
    Window& styledText(const std::string& s, const FontSpec& font, Rgb colour, bool raised = false);
    Window& standardIcon(Icon icon);
    Window& centredRow();     // the current row's controls are centred
    // A gap the width of `blanks` blanks of the window's font in the current
    // row (an indent at its start, a space between two controls).
    Window& indent(int blanks);
    // Radio buttons one above the other: a new row that keeps the radio
    // group open (newline() ends it), so the next radio joins the group.
    Window& radioLine();
    // A titled box around the rows that follow, up to endBox().
    Window& box(const std::string& title);
    Window& endBox();
    // A column in the current row: the rows that follow, up to endColumn(),
    // stack inside it; after endColumn() controls go on to its right.
    Window& column();
    Window& endColumn();
    // Pages with tabs, one shown at a time: pages() opens them, each
    // page(title) starts the next page and endPages() goes back to the rows
    // below them. The first page shows first. An '&' in a title marks the
    // page's keyboard accelerator (Alt and the letter turns to the page).
    // After page(), lastControl() is the page's handle (for showPage()).
    Window& pages();
    Window& page(const std::string& title);
    Window& endPages();
    Window& button(const std::string& caption, Callback cb = {}, Rgb colour = Colour::LightGrey,
                   int flags = Plain, const int* greyVar = nullptr);
    // Consecutive radio buttons form one group; each is bound to its own variable (1 when chosen).
    Window& radio(const std::string& label, int& var, Callback cb = {}, const int* greyVar = nullptr);
    Window& check(const std::string& label, int& var, Callback cb = {}, const int* greyVar = nullptr);
    // Number fields: the variable is always what the field shows. An emptied
    // field is 0; typing that would make the text no number is refused; a
    // field left with only the beginning of a number shows its value again.
    Window& intField(int& var, int widthChars, const int* greyVar = nullptr);
    Window& realField(double& var, int widthChars, const int* greyVar = nullptr);
    // The number field added last accepts low..high. The limits are checked
    // when the field loses the focus: a number outside them is replaced by
    // the nearer limit, and the bound variable with it.
    Window& limits(double low, double high);
    Window& textField(std::string& var, int widthChars, bool readOnly = false, Rgb colour = Colour::White);
    // An editable drop-down field: the text is var (at most maxLength
    // characters, 0 for no limit), the drop-down shows `items` in `listLines`
    // lines, and choosing one of them puts it in the field. The program keeps
    // the list (refresh(items) shows it anew); the field never adds to it.
    // It counts among the window's fields as a text field does.
    Window& comboField(std::string& var, const std::vector<std::string>& items, int widthChars, int listLines,
                       const FontSpec& font, int maxLength = 0);
    // items: the list's texts; selection: 1-based (0 none). cb runs on a change of selection.
    Window& listBox(const std::vector<std::string>& items, int& selection, int widthChars, int heightLines,
                    Callback cb = {});
    Window& textBox(TextBox& box, int columns, int lines, const FontSpec& font);
    Window& graphics(Graphics& region, MouseCallback mouse = {});
    // A region larger than the window (a grid as large as the screen) seen
    // through a viewport that grows and shrinks with the window; its top
    // left stays at the viewport's. lastControl() is the region's widget,
    // over which editBox() places its box.
    Window& viewport(Graphics& region, MouseCallback mouse = {});
    // A status line showing `length` characters of a program text (trailing
    // blanks dropped); refresh(text) shows it anew.
    Window& statusLine(const char* text, int length);
    // A vertical scroll bar over the positions 0..range, moving by `page` on a
    // click in its trough. A move by the user writes the position and calls cb;
    // refresh(range) and refresh(position) move the bar without calling cb.
    Window& scrollBar(int page, int& range, int& position, Callback cb = {});
    // The same, horizontal or vertical, with the page size bound to a
    // variable too (a grid whose visible part changes with the window). Here
    // the range counts the positions: they run 0..range - 1, so the thumb
    // dragged to the end stops where the grid can go.
    Window& scrollBar(bool vertical, int& page, int& range, int& position, Callback cb = {});
    // An edit box over the graphics region added last (hidden until shown).
    Window& editBox(EditBox& box, const FontSpec& font);
    // A keyboard accelerator of the window: "Up", "Shift+Down", "Ctrl+C",
    // "PgDown", "Esc", "Return", "Tab", "Ctrl+Home" ... (Qt's key names).
    Window& accelerator(const std::string& keys, Callback cb);
    // A frame for child windows, of the given size and colour.
    Window& frame(int width, int height, Rgb colour);

    // --- menus, toolbar, timers
    Menu& menu(const std::string& title, const int* greyVar = nullptr);
    Window& menuAction(const std::string& title, Callback cb);  // an item of the bar itself
    Window& toolbarFont(double scale);
    // A flat image button; enabled while *stateVar >= enabledFrom (when given).
    Window& toolButton(const Graphics& image, const std::string& tooltip, Callback cb,
                       const int* stateVar = nullptr, int enabledFrom = 1);
    Window& timer(int milliseconds, Callback cb);
    Window& onClose(Callback cb);  // 0 lets the window close
    // A local file dropped anywhere on the window (its controls and the
    // windows inside its frame included, unless they take drops of their
    // own) goes to cb, the first one when several are dropped. cb runs once
    // the drop is over, from the event loop, so that the file manager that
    // started the drag is not held while cb asks its questions. Other drops
    // (texts, remote addresses) are refused, and so is every file while a
    // modal window waits for an answer.
    Window& onFileDrop(FileDropCallback cb);
    Window& openFlag(int& flag);   // bound to an open flag (see the header comment)

    // The handle of the control added last (e.g. to give it the focus later).
    WindowHandle lastControl() const;
    // Gives the control added last the keyboard focus when the window opens.
    Window& initialFocus();
    WindowHandle handle() const;

    // Shows the window modally; returns the 1-based number of the button
    // that closed it, or 0.
    int showModal();
    // Shows the window and returns at once (the window lives on, bound to its open flag).
    WindowHandle show();

    struct Impl;

private:
    // The bar's positions run 0..range - shortOfRange.
    Window& addScrollBar(QScrollBar* bar, int& range, int& position, Callback cb, int shortOfRange);
    Impl* impl_;  // owned by the widget; lives as long as it does
    // A shown window may be closed and deleted while this object lives; the
    // handle says whether it still exists.
    WindowHandle dialog_;
};

// Updates every control bound to the variable (and the open-flag binding).
void refreshAddress(const void* variable);
template <class T>
void refresh(T& variable) { refreshAddress(&variable); }

// ---------------------------------------------------------------------------
// Printing

// A printout into a PDF file is drawn into a draft in the temporary folder;
// when the job closes whole, the placer set here puts the draft in place of
// the chosen file (0 on success) and the draft goes. The program sets its
// file writer, which replaces a file only once the new one is whole; with no
// placer set the PDF is written where it stands.
using PdfPlacer = int (*)(const std::string& draft, const std::string& target);
void setPdfPlacer(PdfPlacer placer);

// One print job on the system printer, or on a PDF file where no printer is
// installed (the printer dialog offers it). Coordinates are the printer's
// pixels, from the top left of the printable area.
class Printer {
public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Shows the printer dialog (a script answers it with a PDF path or a
    // cancel, and may choose the paper). The paper is what the dialog chose;
    // a script that chose none gets the default printer's. False when the
    // user cancelled. The file it proposes for printing into is the last one
    // printed into in this run, else print.pdf in `folder` (when given).
    bool open(const std::string& folder = {});
    // Prints into a PDF file, without a dialog, on the default printer's
    // paper (the PDF engine's own where no printer is installed).
    bool openPdf(const std::string& path);
    bool isOpen() const;
    // The key of the paper ("A4", "Letter"); "" while not open.
    std::string paperName() const;
    // Starts a page: the first call starts page 1, each later one a new page.
    bool newPage();
    int pageWidth() const;
    int pageHeight() const;
    // The printer's pixels per inch (0 while not open).
    int resolution() const;
    // The width of the lines and rectangles drawn after it, in printer
    // pixels; 0, the default, is the thinnest line the printer draws.
    void setLineWidth(int pixels);
    void text(int x, int y, const std::string& s, const FontSpec& font);
    std::pair<int, int> textSize(const std::string& s, const FontSpec& font) const;
    // Solid black lines and rectangle outlines.
    void line(int x1, int y1, int x2, int y2);
    void rectangle(int x1, int y1, int x2, int y2);
    // Draws a picture with its top left at (x, y), scaled to width x height
    // (0 for either keeps the picture's proportions).
    bool drawPicture(const Picture& picture, int x, int y, int width, int height);
    // Ends the print job; false when it could not be finished or its PDF
    // file not put in place (the file chosen is then as it was).
    bool close();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// ---------------------------------------------------------------------------
// Platform services

// Window handles
bool windowExists(WindowHandle w);
std::string windowCaption(WindowHandle w);
void setWindowCaption(WindowHandle w, const std::string& caption);
void bringToTop(WindowHandle w);
// Over the other windows, leaving the keyboard focus where it is.
void raiseWindow(WindowHandle w);
void restoreWindow(WindowHandle w);       // un-minimises
bool isMinimised(WindowHandle w);
void moveWindow(WindowHandle w, int x, int y);
void resizeWindow(WindowHandle w, int width, int height);  // the outer size
std::pair<int, int> windowPosition(WindowHandle w);
std::pair<int, int> windowSize(WindowHandle w);
void setFocus(WindowHandle w);
WindowHandle focusWindow();              // the top-level window that has the focus
WindowHandle focusControl();             // the control that has the keyboard focus
void setFocusMonitor(std::function<void()> monitor);  // told of every change of focus

// Mouse and keyboard state
void captureMouse(WindowHandle w);       // every mouse event goes to w until released
void releaseMouse();
std::pair<int, int> cursorPosition();    // on the screen
std::pair<int, int> toClient(WindowHandle w, int screenX, int screenY);
bool shiftDown();
bool controlDown();
bool leftButtonDown();

// Screen
std::pair<int, int> screenSize();
struct Rect { int left = 0, top = 0, right = 0, bottom = 0; };
bool workArea(Rect& area);
// The outer rectangle of a window, or of a control, in screen coordinates.
Rect outerRect(WindowHandle w);
// The part of a control that the controls holding it let be seen (a region
// larger than its viewport), in screen coordinates.
Rect visibleRect(WindowHandle control);
// Asks a window to close, as its close box does (its close callback may refuse).
void closeWindow(WindowHandle w);

// Dialogs of the platform. An empty result means cancelled.
std::string openFileDialog(const std::string& title, const std::string& filterName,
                           const std::string& pattern, const std::string& folder);
std::string saveFileDialog(const std::string& title, const std::string& filterName,
                           const std::string& pattern, const std::string& folder);
// The same with several filters ("*.ext" patterns), the first chosen at
// first; a name typed without an ending gets that of the chosen filter.
struct FileFilter {
    std::string name, pattern;
};
std::string saveFileDialog(const std::string& title, const std::vector<FileFilter>& filters,
                           const std::string& folder);
// An existing file, with several filters (a pattern may hold several
// "*.ext" separated by blanks), the first chosen at first.
std::string openFileDialog(const std::string& title, const std::vector<FileFilter>& filters,
                           const std::string& folder);
std::string chooseFolder(const std::string& title, const std::string& start);

// Feedback
void beep(Sound sound);
void setWaitCursor(bool on);
bool waitCursorOn();
void setCursorShape(WindowHandle w, CursorShape shape);

// Waits `seconds` while the windows keep working; nothing when a script plays the user.
void pause(double seconds);
void processEvents();
// A timer of the program rather than of one window: `cb` runs every
// `milliseconds` (0: whenever the events are done) while events are handled,
// until the timer is stopped. Returns its number, never 0.
int startProgramTimer(int milliseconds, std::function<void()> cb);
void setProgramTimerInterval(int timer, int milliseconds);
void stopProgramTimer(int timer);
// Runs the windows' events until window w is closed (the program's main loop;
// the window must have been shown with show()). Returns at once when w does
// not exist.
void runUntilClosed(WindowHandle w);
// The folder that holds the running program.
std::string programFolder();
// Runs cb once from the event loop, after the events already waiting.
void runSoon(std::function<void()> cb);
// Ends the process at once, with no further shut-down than the cleanup set
// with setExitCleanup (none by default).
[[noreturn]] void exitProgramNow(int status);
void setExitCleanup(void (*cleanup)());

// Sets up the application-wide look (default font, tooltip delay); called
// once after the QApplication exists.
void initPlatform();
// Deletes the windows that show() left open and the closed ones still
// waiting for an event loop to delete them; called before the QApplication goes.
void releaseWindows();

// The icon every window of the program shows unless it is given its own.
void setProgramIcon(const Graphics& image);

// Puts a text on the desktop's clipboard, for other programs to paste.
void setDesktopClipboardText(const std::string& text);

// Saves a picture of a window (what a person sees) as PNG.
bool screenshot(WindowHandle w, const std::string& path);

// Turns a window's pages to the page with this handle (Window::page()).
void showPage(WindowHandle page);
// Highlights a field: it gets the keyboard focus with its whole text
// selected, so that what the user types next replaces it.
void highlightField(WindowHandle field);

// Help and the web
// Shows the page `topic` ("Help_Contents": the file's page of that name, with
// or without ".htm") of the compiled help file `file` in the program's help
// window, which is made on first use and keeps its Back and Forward history
// per file; links between pages stay in the window. False (and no window)
// when the file cannot be read or holds no such page. A script records it
// as kind "help", the topic as caption and the file as text.
bool openHelp(const std::string& file, const std::string& topic);
WindowHandle helpWindow();  // the help window, or 0 while none is open
// Shows a web page in the desktop's browser; a script only records it (kind "web").
void openWebPage(const std::string& url);
// Asks the desktop to show a file in the viewer it has for the file's kind;
// false when it has none. A script records it (kind "document") instead.
bool openDocument(const std::string& path);
