// The plot as an SVG 1.1 picture, written from the drawing list every
// painter walks, so that the saved picture shows what the window shows.
#pragma once

#include <string>
#include <string_view>

#include "window/plot_drawing.h"

namespace curve {

// A standalone SVG 1.1 document of width x height pixels: rectangles,
// lines, polylines and circles as the painters draw them, texts as <text>
// in the face the layout measured (Liberation Sans or Arial, else another
// sans-serif) held to their measured widths, a clip as a clipPath around what
// follows it. A primitive with a coordinate that is not finite is left out,
// as no painter could draw it either.
std::string Svg(const Drawing& drawing, int width, int height);

// A coordinate in pixels as the SVG writes it: below 10^15 (absolute)
// rounded to a hundredth, then its exact decimal value to two places (ties
// to even) without trailing zeros ("12.5", "3", "-0.25"); from 10^15 on the
// double's whole value. The same digits as std::to_chars(fixed, 2) gives,
// from integer arithmetic alone, so that every build writes them alike.
void AppendSvgNumber(double value, std::string& out);

// text as XML character data (and attribute value): &, <, >, " and '
// escaped; a byte that is no part of valid UTF-8 and a character that XML
// does not allow (most control characters) each become U+FFFD.
void AppendXmlEscaped(std::string_view text, std::string& out);

}  // namespace curve
