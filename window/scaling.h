// Converting layout values from the design density to a display's density.
#pragma once

#include "window/layout.h"

namespace scaling {

// value * dpi / 96, rounded to the nearest integer, halves to the even one.
// For places and sizes.
int ScaleHalfEven(int value, int dpi);

// value * dpi / 96, rounded to the nearest integer, halves away from zero.
// For font heights, which are negative when they give the character height.
int ScaleHalfAway(int value, int dpi);

// A place and a size in pixels.
struct Rect {
    int left, top, width, height;
    bool operator==(const Rect&) const = default;
};

// A control's place and size at dpi, from its stored values. A label's size
// and an entry field's height follow its font instead: the front end
// measures those.
Rect ScaledPlace(const layout::Control& control, int dpi);

// The height of the font every control but the close button carries, at
// dpi (negative: the character height in pixels).
int ScaledFontHeight(int dpi);

// The window's client width and height at dpi.
Rect ScaledClientArea(int dpi);

}  // namespace scaling
