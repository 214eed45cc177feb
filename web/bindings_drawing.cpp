#include "web/bindings_drawing.h"

#include <emscripten/bind.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "window/curve_data.h"
#include "window/layout.h"
#include "window/plot_look.h"

namespace drawing_js {

namespace {

using emscripten::val;

// The commands: a kind's code, then its integers; its numbers in turn.
//   rect     fill, stroke                       left, top, width, height
//   line     colour, dashed                     x1, y1, x2, y2, width[, on, off]
//   polyline colour, dashed, points             width[, on, off], x0, y0, x1, y1, …
//   circle   fill, stroke                       x, y, radius, strokeWidth
//   text     colour, halo colour, its text      left, the line's top, halo width
//   clip     boxed                              [left, top, width, height]
// A colour is 0xRRGGBB, or -1 for none; dashed 1 with the dash's and the
// gap's lengths in pixels among the numbers, else 0; the caps are the
// kinds' own (look::kLineCap, look::kCurveCap).
enum Command : std::int32_t { kRect, kLine, kPolyline, kCircle, kText, kClip };

std::int32_t Colour(curve::look::Rgb c) { return c.red << 16 | c.green << 8 | c.blue; }
std::int32_t Colour(const std::optional<curve::look::Rgb>& c) { return c ? Colour(*c) : -1; }

class Encoder {
public:
    explicit Encoder(double lineHeight) : lineHeight_(lineHeight) {}

    void operator()(const curve::Rectangle& r) {
        commands_.insert(commands_.end(), {kRect, Colour(r.fill), Colour(r.stroke)});
        Box(r.box);
    }
    void operator()(const curve::Line& l) {
        const auto dash = curve::look::DashFor(l.dash, l.width);
        commands_.insert(commands_.end(), {kLine, Colour(l.colour), dash ? 1 : 0});
        numbers_.insert(numbers_.end(), {l.from.x, l.from.y, l.to.x, l.to.y, l.width});
        if (dash) numbers_.insert(numbers_.end(), {dash->on, dash->off});
    }
    void operator()(const curve::Polyline& l) {
        const auto dash = curve::look::DashFor(l.dash, l.width);
        commands_.insert(commands_.end(), {kPolyline, Colour(l.colour), dash ? 1 : 0, static_cast<std::int32_t>(l.points.size())});
        numbers_.push_back(l.width);
        if (dash) numbers_.insert(numbers_.end(), {dash->on, dash->off});
        for (const curve::Point& p : l.points) numbers_.insert(numbers_.end(), {p.x, p.y});
    }
    void operator()(const curve::Circle& c) {
        commands_.insert(commands_.end(), {kCircle, Colour(c.fill), Colour(c.stroke)});
        numbers_.insert(numbers_.end(), {c.centre.x, c.centre.y, c.radius, c.strokeWidth});
    }
    void operator()(const curve::Text& t) {
        commands_.insert(commands_.end(), {kText, Colour(t.colour), Colour(curve::look::kHalo),
                                           static_cast<std::int32_t>(texts_.size())});
        numbers_.insert(numbers_.end(), {t.topLeft.x, curve::look::TextLineTop(t.topLeft.y, t.height, lineHeight_),
                                         curve::look::HaloWidth(t.height)});
        texts_.push_back(&t.text);
    }
    void operator()(const curve::Clip& c) {
        commands_.insert(commands_.end(), {kClip, c.box ? 1 : 0});
        if (c.box) Box(*c.box);
    }

    val Result() const {
        val result = val::object();
        result.set("commands", val::global("Int32Array").new_(emscripten::typed_memory_view(commands_.size(), commands_.data())));
        result.set("numbers", val::global("Float64Array").new_(emscripten::typed_memory_view(numbers_.size(), numbers_.data())));
        val texts = val::array();
        for (std::size_t i = 0; i < texts_.size(); ++i) texts.set(i, *texts_[i]);
        result.set("texts", texts);
        return result;
    }

private:
    void Box(const curve::Box& b) { numbers_.insert(numbers_.end(), {b.left, b.top, b.width, b.height}); }

    double lineHeight_;
    std::vector<std::int32_t> commands_;
    std::vector<double> numbers_;
    std::vector<const std::string*> texts_;
};

// What a page's painter and pointer take from the layer: the commands'
// codes, the halo's directions, and the pointer's rules (a drag's least
// distance, the zoom of a wheel notch).
val PlotConstants() {
    val o = val::object();
    val commands = val::object();
    commands.set("rect", static_cast<int>(kRect));
    commands.set("line", static_cast<int>(kLine));
    commands.set("polyline", static_cast<int>(kPolyline));
    commands.set("circle", static_cast<int>(kCircle));
    commands.set("text", static_cast<int>(kText));
    commands.set("clip", static_cast<int>(kClip));
    o.set("commands", commands);
    o.set("lineCap", std::string(curve::look::kLineCap == curve::look::Cap::Square ? "square" : "butt"));
    o.set("curveCap", std::string(curve::look::kCurveCap == curve::look::Cap::Square ? "square" : "butt"));
    val directions = val::array();
    for (const auto& d : curve::look::kHaloDirections) {
        val direction = val::array();
        direction.call<void>("push", d[0]);
        direction.call<void>("push", d[1]);
        directions.call<void>("push", direction);
    }
    o.set("haloDirections", directions);
    o.set("dragDistance", layout::kDragDistance);
    o.set("zoomPerNotch", curve::kZoomPerNotch);
    return o;
}

}  // namespace

val Encoded(const curve::Drawing& drawing, std::size_t from, std::size_t to, double lineHeight) {
    Encoder encoder(lineHeight);
    to = std::min(to, drawing.size());
    for (std::size_t i = from; i < to; ++i) std::visit(encoder, drawing[i]);
    return encoder.Result();
}

val Layers(const curve::Drawing& drawing, std::size_t baseEnd, std::size_t version, double held, double lineHeight) {
    baseEnd = std::min(baseEnd, drawing.size());
    val layers = val::object();
    layers.set("version", static_cast<double>(version));
    layers.set("base", held == static_cast<double>(version) ? val::null() : Encoded(drawing, 0, baseEnd, lineHeight));
    layers.set("overlay", Encoded(drawing, baseEnd, drawing.size(), lineHeight));
    return layers;
}

}  // namespace drawing_js

EMSCRIPTEN_BINDINGS(kurvenblick_drawing) { emscripten::function("plotConstants", &drawing_js::PlotConstants); }
