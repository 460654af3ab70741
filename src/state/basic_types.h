#pragma once
// Two plain types that the global records hold and that the windowing layer
// speaks: a colour of the palette and the handle of a window or control.
// They live here, with no other include, so that the layer can name them
// without standing on the records.

#include <cstdint>

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb& x, const Rgb& y) { return x.r == y.r && x.g == y.g && x.b == y.b; }
};

// Handle of a window or control of the windowing layer; 0 means none.
using WindowHandle = std::intptr_t;
