// Converting layout values from the design density to a display's density.
#pragma once

namespace scaling {

// value * dpi / 96, rounded to the nearest integer, halves to the even one.
// For places and sizes.
int ScaleHalfEven(int value, int dpi);

// value * dpi / 96, rounded to the nearest integer, halves away from zero.
// For font heights, which are negative when they give the character height.
int ScaleHalfAway(int value, int dpi);

}  // namespace scaling
