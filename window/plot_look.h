// How the plot beside the list looks, the same in every front end: colours,
// and sizes as fractions of the control's font height, so that they follow
// the window's scaling.
#pragma once

#include <cstdint>

#include "window/curve_data.h"

namespace curve::look {

struct Rgb {
    std::uint8_t red, green, blue;
};

inline constexpr Rgb kBackground{255, 255, 255};
inline constexpr Rgb kBorder{160, 160, 160};
inline constexpr Rgb kGrid{228, 228, 228};
inline constexpr Rgb kAxis{0, 0, 0};
inline constexpr Rgb kText{0, 0, 0};
inline constexpr Rgb kSeriesColour[kSeriesCount] = {{31, 95, 191}, {214, 96, 0}};  // f(x) blue, m orange
inline constexpr const char* kSeriesName[kSeriesCount] = {"f(x)", "m"};
inline constexpr Rgb kMark{0, 120, 60};  // vertex and roots
inline constexpr Rgb kSecant{90, 90, 90};   // the line whose slope m is, through the selected row
inline constexpr Rgb kGuide{150, 150, 150};  // the vertical line at the row under the pointer

inline constexpr double kSmallFont = 0.65;     // labels and legend
inline constexpr double kMargin = 0.25;
inline constexpr double kLineWidth = 0.1;
inline constexpr double kDotRadius = 0.18;     // a series of one point
inline constexpr double kLegendSample = 1.2;   // the length of the line before a series' name
inline constexpr double kMarkRadius = 0.22;
inline constexpr double kRowDotRadius = 0.12;   // the table's rows, where they lie far apart
inline constexpr double kPointerRadius = 0.2;   // the row under the pointer, and the selected row

}  // namespace curve::look
