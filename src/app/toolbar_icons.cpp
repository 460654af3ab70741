#include "app/toolbar_icons.h"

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
    g.rectangle(left, top, right - fold, bottom, Paper, true);
    g.rectangle(left, top + fold, right, bottom, Paper, true);
    g.line(left, top, right - fold, top, Ink);
    g.line(left, top, left, bottom, Ink);
    g.line(left, bottom, right, bottom, Ink);
    g.line(right, top + fold, right, bottom, Ink);
    g.line(right - fold, top, right, top + fold, Ink);
    // the folded-over corner
    for (int i = 1; i < fold; ++i) g.line(right - fold, top + i, right - fold + i - 1, top + i, Fold);
    g.line(right - fold, top, right - fold, top + fold, Ink);
    g.line(right - fold, top + fold, right, top + fold, Ink);
}

// An ROC curve in the square (x0, y0)-(x0 + s, y0 + s), y growing upwards.
void rocCurve(Graphics& g, int x0, int y0, int s, Rgb colour, int thickness)
{
    // True-positive against false-positive fraction of a binormal ROC with
    // A = 1.5, B = 1, sampled at a few cut-offs.
    static const double fpf[] = {0.0, 0.02, 0.06, 0.13, 0.24, 0.40, 0.60, 0.80, 1.0};
    static const double tpf[] = {0.0, 0.26, 0.48, 0.66, 0.80, 0.90, 0.96, 0.99, 1.0};
    for (int i = 0; i + 1 < 9; ++i)
        g.line(x0 + int(fpf[i] * s + 0.5), y0 - int(tpf[i] * s + 0.5), x0 + int(fpf[i + 1] * s + 0.5),
               y0 - int(tpf[i + 1] * s + 0.5), colour, thickness);
}
}  // namespace

void drawToolImage(Graphics& g, ToolImage which)
{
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
        sheet(g, 6, 3, 16, 14, 3);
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
    case ToolImage::Save:
        g.rectangle(3, 3, 20, 20, Navy, true);
        g.rectangle(6, 3, 17, 10, Paper, true);     // the label
        g.line(8, 5, 15, 5, Steel);
        g.line(8, 7, 15, 7, Steel);
        g.rectangle(7, 14, 16, 20, Steel, true);    // the shutter
        g.rectangle(13, 15, 14, 19, Navy, true);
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
    }
}

void drawTorvikLogo(Graphics& g)
{
    g.resize(32, 32, Colour::Blue);
    g.rectangle(3, 3, 28, 28, Paper, true);
    g.line(4, 27, 27, 4, Colour::Silver);
    rocCurve(g, 4, 27, 23, Colour::Red, 3);
    g.rectangle(3, 3, 28, 28, Ink);
}
