// The plot's drawing as the page's painter takes it: not an object per
// primitive but two typed arrays, one of commands and one of numbers, and
// an array of the texts, so that a paint crosses into JavaScript in a few
// copies of memory.
#pragma once

#include <emscripten/val.h>

#include <cstddef>

#include "window/plot_drawing.h"

namespace drawing_js {

// The primitives [from, to) of the drawing for a page whose small font's
// line is lineHeight high: {commands: Int32Array, numbers: Float64Array,
// texts: Array}. Each primitive is its command and the integers after it,
// and its numbers in turn (the kinds' codes and fields: bindings_drawing.cpp).
emscripten::val Encoded(const curve::Drawing& drawing, std::size_t from, std::size_t to, double lineHeight);

// The plot's drawing for a painter that keeps a picture of its base (the
// primitives before baseEnd, the same while version is): {version, base,
// overlay}, base null where held is version (the picture kept is still
// the base), overlay what is painted over it.
emscripten::val Layers(const curve::Drawing& drawing, std::size_t baseEnd, std::size_t version, double held,
                       double lineHeight);

}  // namespace drawing_js
