#pragma once
// Two plain types that the global records hold and that the windowing layer
// speaks: a colour of the palette and the handle of a window or control,
// and the palette itself.
// They live here, with no other include, so that the layer can name them
// without standing on the records.

#include <cstdint>

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb& x, const Rgb& y) { return x.r == y.r && x.g == y.g && x.b == y.b; }
};

// The program's palette, the one place its colours are given: the layer's
// named colours and the records' palette (GLOBAL_CON) are these.
namespace Colour {
constexpr Rgb Black{0, 0, 0};
constexpr Rgb DarkGrey{136, 136, 136};
constexpr Rgb Silver{192, 192, 192};
constexpr Rgb LightGrey{224, 224, 224};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Red{255, 0, 0};
constexpr Rgb Green{0, 255, 0};
constexpr Rgb Blue{0, 0, 255};
constexpr Rgb Cyan{0, 255, 255};
constexpr Rgb Yellow{255, 255, 0};
}  // namespace Colour

// Handle of a window or control of the windowing layer; 0 means none.
using WindowHandle = std::intptr_t;
