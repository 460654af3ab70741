/*
 * Paints the toolbar pictures and the program's icon in whole pixel coordinates. drawToolImage
 * sizes and clears the region, then one case for each picture paints from back to front, because a
 * later shape covers an earlier one. The helpers in the unnamed namespace only add to a region
 * that already has its size. addToolButtons runs drawToolImage for each button and hands the
 * result to the window with the button's command.
 */
#include "messages/toolbar_icons.h"

namespace {
constexpr Rgb Ink{40, 40, 40};
constexpr Rgb Paper{255, 255, 255};
constexpr Rgb Fold{200, 200, 200};
constexpr Rgb FolderBack{214, 160, 40};
constexpr Rgb FolderFront{250, 204, 80};
constexpr Rgb Navy{20, 40, 140};
constexpr Rgb Steel{150, 150, 160};
constexpr Rgb CurveBlue{0, 0, 220};

// A sheet of paper with its top right corner folded over.
void sheet(Graphics& g, int left, int top, int right, int bottom, int fold)
{
    // Two overlapping fills leave the top right corner unpainted, so the background shows there.
    // For sheet(g, 5, 2, 18, 21, 5) they cover x 5 to 13 over the full height and x 5 to 18 from y
    // = 7 down; x 14 to 18 above that stays grey.
    g.rectangle(left, top, right - fold, bottom, Paper, true);
    g.rectangle(left, top + fold, right, bottom, Paper, true);
    g.line(left, top, right - fold, top, Ink);
    g.line(left, top, left, bottom, Ink);
    g.line(left, bottom, right, bottom, Ink);
    g.line(right, top + fold, right, bottom, Ink);
    g.line(right - fold, top, right, top + fold, Ink);
    // the folded-over corner
    for (int i = 1; i < fold; ++i) g.line(right - fold, top + i, right - fold + i - 1, top + i, Fold);
    // The crease comes after the grey rows, since each row starts on this column and would paint
    // over it. The rows end one pixel short of the slanting edge.
    g.line(right - fold, top, right - fold, top + fold, Ink);
    g.line(right - fold, top + fold, right, top + fold, Ink);
}

// An ROC curve in the square (x0, y0)-(x0 + s, y0 + s), y growing upwards.
void rocCurve(Graphics& g, int x0, int y0, int s, Rgb colour, int thickness)
{
    // True-positive against false-positive fraction of a binormal ROC with
    // A = 1.5, B = 1, sampled at a few cut-offs.
    static const double fpf[] = {0.0, 0.02, 0.06, 0.13, 0.24, 0.40, 0.60, 0.80, 1.0};
    // Paired with fpf by index: both tables need the same nine entries that the loop counts.
    static const double tpf[] = {0.0, 0.26, 0.48, 0.66, 0.80, 0.90, 0.96, 0.99, 1.0};
    // Nine points give eight segments. Adding 0.5 rounds to the nearest pixel, as the values are
    // never negative. With x0 = 3, y0 = 20, s = 18 the point (0.24, 0.80) lands on (3 + 4, 20 -
    // 14) = (7, 6).
    for (int i = 0; i + 1 < 9; ++i)
        g.line(x0 + int(fpf[i] * s + 0.5), y0 - int(tpf[i] * s + 0.5), x0 + int(fpf[i + 1] * s + 0.5),
               y0 - int(tpf[i + 1] * s + 0.5), colour, thickness);
}
// A curved arrow from one side to the other, its head at the end.
void turnArrow(Graphics& g, bool right)
{
    // The left arrow is the mirror image of the right one within 24 pixels: x = 4 becomes 19, and
    // dx turns every later offset round.
    const int x0 = right ? 4 : 19, dx = right ? 1 : -1;
    for (int i = 0; i <= 12; ++i) {
        // A flat arch: y is 14 at both ends and 14 - 36 / 6 = 8 in the middle, at i = 6.
        const int y = 14 - (i * (12 - i)) / 6;
        g.rectangle(x0 + dx * i, y, x0 + dx * i, y + 1, Navy, true);
    }
    // Two pixels beyond the last step of the arch, so x = 18 for the right arrow and 5 for the
    // left.
    const int tip = x0 + dx * 14;
    g.line(tip, 15, tip - dx * 5, 15, Navy, 2);
    g.line(tip, 15, tip, 10, Navy, 2);
}

// A small grid of cells with one column (or row) marked, and a sign.
void gridWithMark(Graphics& g, bool column, Rgb mark, bool plus)
{
    g.rectangle(2, 4, 17, 19, Paper, true);
    if (column)
        g.rectangle(7, 4, 12, 19, mark, true);
    else
        g.rectangle(2, 9, 17, 14, mark, true);
    // Lines at 2, 7, 12 and 17 make three cells of five pixels each way; k + 2 is there because
    // the square starts at y = 4 but x = 2. They come after the mark so that its edges keep their
    // ink.
    for (int k = 2; k <= 17; k += 5) {
        g.line(k, 4, k, 19, Ink);
        g.line(2, k + 2, 17, k + 2, Ink);
    }
    g.line(19, 8, 23, 8, plus ? Colour::Green : Colour::Red, 2);
    if (plus) g.line(21, 6, 21, 10, Colour::Green, 2);
}
}  // namespace

void drawToolImage(Graphics& g, ToolImage which)
{
    // Resizing also drops whatever the region held, so a region can be used for one picture after
    // another.
    g.resize(TOOL_IMAGE_SIZE, TOOL_IMAGE_SIZE, Colour::LightGrey);
    switch (which) {
    case ToolImage::New:
        sheet(g, 5, 2, 18, 21, 5);
        break;
    case ToolImage::Open:
        // the back of the folder with its tab, then the front flap opened towards the viewer
        g.rectangle(2, 5, 9, 7, FolderBack, true);
        g.rectangle(2, 7, 19, 19, FolderBack, true);
        g.rectangle(2, 5, 9, 7, Ink);
        g.rectangle(2, 7, 19, 19, Ink);
        // The sheet goes between the back and the flap, which then hides its lower part.
        sheet(g, 6, 3, 16, 14, 3);
        // The flap leans: each second row moves one pixel left, from x 6 to 22 at y = 11 to x 2 to
        // 18 at y = 19, where the outline's corners lie.
        for (int y = 11; y <= 19; ++y) g.line(6 - (y - 11) / 2, y, 22 - (y - 11) / 2, y, FolderFront);
        g.line(6, 11, 22, 11, Ink);
        g.line(22, 11, 18, 19, Ink);
        g.line(6, 11, 2, 19, Ink);
        g.line(2, 19, 18, 19, Ink);
        break;
    case ToolImage::Analysis:
        g.rectangle(3, 2, 21, 20, Paper, true);
        g.line(3, 20, 21, 2, Colour::Silver);
        rocCurve(g, 3, 20, 18, CurveBlue, 2);
        g.line(2, 21, 22, 21, Ink);  // the axes
        g.line(2, 1, 2, 21, Ink);
        break;
    case ToolImage::Compare:
        // Two curves over one diagonal: the older test below the newer.
        g.rectangle(3, 2, 21, 20, Paper, true);
        g.line(3, 20, 21, 2, Colour::Silver);
        // The knee at (9, 9) keeps the red curve below the blue one, which is already at y = 4
        // when x = 10.
        g.line(3, 20, 9, 9, Colour::Red, 2);
        g.line(9, 9, 21, 3, Colour::Red, 2);
        rocCurve(g, 3, 20, 18, CurveBlue, 2);
        g.line(2, 21, 22, 21, Ink);
        g.line(2, 1, 2, 21, Ink);
        break;
    case ToolImage::Save:
        g.rectangle(3, 3, 20, 20, Navy, true);
        g.rectangle(6, 3, 17, 10, Paper, true);     // the label
        g.line(8, 5, 15, 5, Steel);
        g.line(8, 7, 15, 7, Steel);
        g.rectangle(7, 14, 16, 20, Steel, true);    // the shutter
        g.rectangle(13, 15, 14, 19, Navy, true);
        // The outline comes last because the label and the shutter reach the edge of the disk.
        g.rectangle(3, 3, 20, 20, Ink);
        break;
    case ToolImage::Print:
        sheet(g, 6, 2, 17, 10, 3);                  // the paper going in
        g.rectangle(2, 9, 21, 17, Steel, true);     // the printer's body
        g.rectangle(2, 9, 21, 17, Ink);
        g.rectangle(17, 11, 19, 12, Colour::Green, true);
        g.rectangle(6, 15, 17, 21, Paper, true);    // the printed page
        g.rectangle(6, 15, 17, 21, Ink);
        g.line(8, 17, 15, 17, Ink);
        g.line(8, 19, 13, 19, Ink);
        break;
    case ToolImage::Help:
        g.circle(12, 12, 10, Colour::Blue, true);
        g.circle(12, 12, 10, Navy);
        g.text(7, 19, "?", FontSpec{"Arial", 14, true, false}, Colour::White);
        break;
    case ToolImage::Undo:
        turnArrow(g, false);
        break;
    case ToolImage::Redo:
        turnArrow(g, true);
        break;
    case ToolImage::Copy:
        sheet(g, 2, 2, 13, 15, 3);
        sheet(g, 9, 8, 21, 21, 3);
        break;
    case ToolImage::Cut:
        g.circle(7, 17, 3, Ink);
        g.circle(16, 17, 3, Ink);
        g.line(9, 15, 16, 2, Steel, 2);
        g.line(14, 15, 7, 2, Steel, 2);
        break;
    case ToolImage::Paste:
        g.rectangle(3, 4, 16, 21, FolderBack, true);
        g.rectangle(3, 4, 16, 21, Ink);
        g.rectangle(6, 2, 13, 5, Steel, true);
        sheet(g, 10, 9, 21, 21, 3);
        break;
    case ToolImage::DeleteCol:
        gridWithMark(g, true, Colour::Red, false);
        break;
    case ToolImage::DeleteRow:
        gridWithMark(g, false, Colour::Red, false);
        break;
    case ToolImage::InsertCol:
        gridWithMark(g, true, Colour::Cyan, true);
        break;
    case ToolImage::InsertRow:
        gridWithMark(g, false, Colour::Cyan, true);
        break;
    case ToolImage::Find:
        g.circle(9, 9, 6, Paper, true);
        g.circle(9, 9, 6, Ink);
        g.line(13, 13, 21, 21, Ink, 3);
        break;
    case ToolImage::Format:
        g.text(2, 17, ".00", FontSpec{"Arial", 11, true, false}, Navy);
        break;
    case ToolImage::Type:
        g.text(2, 17, "N", FontSpec{"Arial", 10, true, false}, Navy);
        g.text(12, 21, "C", FontSpec{"Arial", 10, true, false}, Colour::Red);
        break;
    }
}

void drawTorvikLogo(Graphics& g)
{
    g.resize(32, 32, Colour::Blue);
    g.rectangle(3, 3, 28, 28, Paper, true);
    g.line(4, 27, 27, 4, Colour::Silver);
    // A side of 23 pixels from (4, 27) ends the curve at (27, 4), the same corners as the
    // diagonal.
    rocCurve(g, 4, 27, 23, Colour::Red, 3);
    g.rectangle(3, 3, 28, 28, Ink);
}

void addToolButtons(Window& w, const std::vector<ToolButtonSpec>& buttons, const int* stateVar, int enabledFrom)
{
    w.toolbarFont(0.875);
    for (const ToolButtonSpec& b : buttons) {
        // The region lives for one pass of the loop, so toolButton has to take what it needs
        // before it returns. stateVar is passed on as a pointer and is not read here.
        Graphics image;
        drawToolImage(image, b.image);
        w.toolButton(image, b.tooltip, b.command, stateVar, enabledFrom);
    }
}
