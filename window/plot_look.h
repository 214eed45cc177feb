// How the plot beside the list looks, the same in every front end: colours,
// and sizes as fractions of the control's font height, so that they follow
// the window's scaling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "window/curve_data.h"

namespace curve::look {

struct Rgb {
    std::uint8_t red, green, blue;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kBackground{255, 255, 255};
inline constexpr Rgb kBorder{160, 160, 160};
inline constexpr Rgb kGrid{228, 228, 228};
inline constexpr Rgb kAxis{0, 0, 0};
inline constexpr Rgb kText{0, 0, 0};
inline constexpr Rgb kSeriesColour[kSeriesCount] = {{31, 95, 191}, {214, 96, 0}};  // f(x) blue, m orange
inline constexpr const char* kSeriesName[kSeriesCount] = {"f(x)", "m"};
// Each table's f, in the order of the clicks: colours that people with a
// colour-vision deficiency tell apart (after Okabe and Ito), the first the
// f of before, none near m's orange, no yellow that vanishes on white.
inline constexpr Rgb kTableColours[] = {{31, 95, 191}, {0, 158, 115}, {204, 121, 167}, {86, 180, 233}, {64, 64, 64}};
inline constexpr std::size_t kTableColourCount = std::size(kTableColours);
// Past the colours they come again in these dashes: on and off lengths in
// pen widths, the first solid.
inline constexpr int kDashCount = 4;
inline constexpr double kDashes[kDashCount][2] = {{0, 0}, {6, 3}, {1.5, 3}, {10, 3}};
inline constexpr Rgb kSecant{90, 90, 90};   // the line whose slope m is, through the selected row
inline constexpr Rgb kGuide{150, 150, 150};  // the vertical line at the row under the pointer

inline constexpr double kSmallFont = 0.65;     // labels and legend
inline constexpr double kMargin = 0.25;
inline constexpr double kLineWidth = 0.1;
inline constexpr double kOtherLineWidth = 0.06;  // the f of a table not shown
inline constexpr double kDotRadius = 0.18;     // a series of one point
inline constexpr double kLegendSample = 1.2;   // the length of the line before a series' name
inline constexpr double kLegendShare = 0.5;    // of the area's height, the legend's most
inline constexpr double kMarkRadius = 0.22;
inline constexpr double kRowDotRadius = 0.12;   // the table's rows, where they lie far apart
inline constexpr double kPointerRadius = 0.2;   // the row under the pointer, and the selected row

}  // namespace curve::look
