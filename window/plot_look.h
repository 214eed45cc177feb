// How the plot beside the list looks, the same in every front end: colours,
// and sizes as fractions of the control's font height, so that they follow
// the window's scaling.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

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
// Dashed lines: each pattern's on and off lengths in pen widths (a pen
// thinner than a pixel counts as a pixel wide), beginning with a dash; the
// first, 0, is solid. The tables' f come again past the colours in the
// first kDashCount of them, in turn; the secant has its own.
inline constexpr double kDashes[][2] = {{0, 0}, {6, 3}, {1.5, 3}, {10, 3}, {4, 2}};
inline constexpr int kDashPatternCount = static_cast<int>(std::size(kDashes));
inline constexpr int kDashCount = 4;  // the tables'
inline constexpr int kSecantDash = 4;
// The length one of a pattern's units has for a pen of this width, in pixels.
inline constexpr double DashUnit(double penWidth) { return penWidth > 1 ? penWidth : 1; }
// The pattern's on and off lengths in pixels for a pen of this width;
// nothing (a solid line) for pattern 0 or one that is no pattern.
struct DashLengths {
    double on, off;
    bool operator==(const DashLengths&) const = default;
};
inline constexpr std::optional<DashLengths> DashFor(int dash, double penWidth) {
    if (dash <= 0 || dash >= kDashPatternCount) return std::nullopt;
    return DashLengths{kDashes[dash][0] * DashUnit(penWidth), kDashes[dash][1] * DashUnit(penWidth)};
}
// How the ends of a pen's stroke look (each dash's too): a line (grid, axes,
// secant, guide) ends square, half its width beyond its end points; a curve
// ends flat at them, its pieces joined bevelled.
enum class Cap { Flat, Square };
inline constexpr Cap kLineCap = Cap::Square;
inline constexpr Cap kCurveCap = Cap::Flat;

// Texts: each text's line (its font's ascent over its descent) starts at the
// left edge of the text's box and lies this far down the room the box has
// beyond the line (centred), on a halo of kHalo reaching HaloWidth beyond
// its glyphs: a painter that cannot stroke a text's outline draws the text
// in kHalo moved that far in each of kHaloDirections first.
inline constexpr double kTextCentring = 0.5;
inline constexpr double TextLineTop(double boxTop, double boxHeight, double lineHeight) {
    return boxTop + (boxHeight - lineHeight) * kTextCentring;
}
inline constexpr Rgb kHalo = kBackground;
// A pixel at the design density, more on denser screens (texts 18 pixels
// high and more): a twelfth of the text's height, rounded.
inline double HaloWidth(double textHeight) { return textHeight >= 18 ? std::round(textHeight / 12) : 1.0; }
inline constexpr int kHaloDirections[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

inline constexpr Rgb kSecant{90, 90, 90};   // the line whose slope m is, through the selected row
inline constexpr Rgb kGuide{150, 150, 150};  // the vertical line at the row under the pointer

inline constexpr double kSmallFont = 0.65;     // labels and legend
inline constexpr double kMargin = 0.25;
inline constexpr double kLineWidth = 0.1;
inline constexpr double kOtherLineWidth = 0.06;  // the f of a table not shown
inline constexpr double kDotRadius = 0.18;     // a series of one point
inline constexpr double kLegendSample = 1.2;   // the length of the line before a series' name
// Of the area's height, the most a legend in a corner takes: kLegendMostShare
// where a corner is free for so tall a one (a saved picture's twelve names),
// else kLegendShare, so that the curves stay in sight beside it.
inline constexpr double kLegendShare = 0.6;
inline constexpr double kLegendMostShare = 0.75;
inline constexpr double kMarkRadius = 0.22;
inline constexpr double kRowDotRadius = 0.12;   // the table's rows, where they lie far apart
inline constexpr double kPointerRadius = 0.2;   // the row under the pointer, and the selected row

}  // namespace curve::look
