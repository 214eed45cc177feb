#include "window/plot_drawing.h"

#include <algorithm>
#include <cmath>

namespace curve {

Canvas WidthMemo::Measured(const Canvas& canvas) {
    const Font font{canvas.metrics.em, canvas.metrics.smallHeight, canvas.dpi};
    if (font_ != font || widths_.size() > kMostTexts) {
        widths_.clear();
        font_ = font;
    }
    Canvas measured = canvas;
    if (!canvas.metrics.smallWidth) return measured;
    measured.metrics.smallWidth = [this, measure = canvas.metrics.smallWidth](std::string_view text) {
        const auto [known, added] = widths_.try_emplace(std::string(text), 0.0);
        if (added) known->second = measure(text);
        return known->second;
    };
    return measured;
}

int SmallFontPixels(double fontPixels) {
    return std::max(1, static_cast<int>(std::lround(fontPixels * look::kSmallFont)));
}

Area PlotArea(const Canvas& canvas) {
    const int margin = static_cast<int>(std::lround(canvas.metrics.em * look::kMargin));
    const int labels = static_cast<int>(std::ceil(canvas.metrics.smallHeight));
    return Area{static_cast<double>(margin), static_cast<double>(margin), std::max(0, canvas.width - 2 * margin),
                std::max(0, canvas.height - 2 * margin - labels)};
}

double LineWidth(double em) { return std::max(1.0, std::round(em * look::kLineWidth)); }
double DotRadius(double em) { return std::max(2.0, em * look::kDotRadius); }
double RingRadius(double em) { return std::max(3.0, em * look::kMarkRadius); }

namespace {

// Appends to a drawing, with the measures every part shares.
class Painter {
public:
    Painter(Drawing& out, const Canvas& canvas)
        : out_(out), metrics_(canvas.metrics), lineHeight_(canvas.metrics.smallHeight), pad_(lineHeight_ / 6) {}

    double Width(std::string_view text) const { return metrics_.smallWidth ? metrics_.smallWidth(text) : 0; }
    double LineHeight() const { return lineHeight_; }
    double Pad() const { return pad_; }
    double Em() const { return metrics_.em; }

    void Fill(const Box& box, look::Rgb colour) { out_.push_back(Rectangle{box, colour, std::nullopt}); }
    void Frame(const Box& box, look::Rgb colour) { out_.push_back(Rectangle{box, std::nullopt, colour}); }
    void FilledFrame(const Box& box, look::Rgb fill, look::Rgb stroke) { out_.push_back(Rectangle{box, fill, stroke}); }
    void DrawLine(Point from, Point to, look::Rgb colour, double width = 1, bool dashed = false) {
        out_.push_back(Line{from, to, colour, width, dashed});
    }
    void Write(std::string text, Point topLeft, double width, look::Rgb colour) {
        out_.push_back(Text{std::move(text), topLeft, width, lineHeight_, colour});
    }
    void ClipTo(std::optional<Box> box) { out_.push_back(Clip{box}); }
    void Push(Primitive p) { out_.push_back(std::move(p)); }

private:
    Drawing& out_;
    const FontMetrics& metrics_;
    double lineHeight_;
    double pad_;
};

void GridAndAxes(Painter& p, const Frame& frame, const Box& box) {
    const double right = box.left + box.width, bottom = box.top + box.height;
    for (const Tick& t : frame.yTicks) p.DrawLine({box.left, t.at}, {right, t.at}, look::kGrid);
    for (const Tick& t : frame.xTicks) p.DrawLine({t.at, box.top}, {t.at, bottom}, look::kGrid);
    if (frame.xAxisAt) p.DrawLine({box.left, *frame.xAxisAt}, {right, *frame.xAxisAt}, look::kAxis);
    if (frame.yAxisAt) p.DrawLine({*frame.yAxisAt, box.top}, {*frame.yAxisAt, bottom}, look::kAxis);
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

bool Inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

// y labels at the left inside the area, above their grid line, each on a
// patch of background; one that would reach above the area is left out.
// Returns where they went.
std::vector<Box> YLabels(Painter& p, const Frame& frame, const Box& box) {
    std::vector<Box> placed;
    for (const Tick& t : frame.yTicks) {
        const double width = p.Width(t.label);
        const Box place{box.left + p.Pad(), t.at - p.LineHeight(), width, p.LineHeight()};
        if (place.top < box.top) continue;
        p.Fill(place, look::kBackground);
        p.Write(t.label, {place.left, place.top}, width, look::kText);
        placed.push_back(place);
    }
    return placed;
}

// x labels in the strip below the area, centred on their tick but kept
// inside the widget; one that would overlap the label before it is left out.
void XLabels(Painter& p, const Frame& frame, const Box& box, int canvasWidth) {
    const double gap = p.Width(" ");
    double freeFrom = 0;
    for (const Tick& t : frame.xTicks) {
        const double width = p.Width(t.label);
        const double left = std::clamp(t.at - width / 2, 0.0, std::max(0.0, canvasWidth - width));
        if (left < freeFrom) continue;
        p.Write(t.label, {left, box.top + box.height + p.Pad() / 2}, width, look::kText);
        freeFrom = left + width + gap;
    }
}

// A series' colour: f in its table's own, m in the one m always has.
look::Rgb SeriesColour(std::size_t series, const PlotTables& tables) {
    return series == 0 ? tables.functionColour : look::kSeriesColour[series];
}

// Each series as its curve, and its rows as dots where they lie apart.
void Curves(Painter& p, const Frame& frame, const PlotTables& tables) {
    const double lineWidth = LineWidth(p.Em());
    for (std::size_t s = 0; s < kSeriesCount; ++s) {
        const look::Rgb colour = SeriesColour(s, tables);
        const int dash = s == 0 ? tables.functionDash : 0;
        for (const std::vector<Point>& piece : frame.lines[s]) p.Push(Polyline{piece, colour, lineWidth, dash});
        // A lone row is a dot of its own, as large as a line is wide and more.
        const bool lone = frame.lines[s].empty();
        const double radius = lone ? DotRadius(p.Em()) : std::max(1.5, p.Em() * look::kRowDotRadius);
        for (const Point& dot : frame.dots[s]) p.Push(Circle{dot, radius, colour, std::nullopt, 0});
    }
}

void OverlayMarks(Painter& p, const Overlay& overlay, const Box& box, const PlotTables& tables) {
    if (overlay.secant) p.DrawLine((*overlay.secant)[0], (*overlay.secant)[1], look::kSecant, 1, true);
    if (overlay.guideAt) p.DrawLine({*overlay.guideAt, box.top}, {*overlay.guideAt, box.top + box.height}, look::kGuide);
    const double radius = std::max(3.0, p.Em() * look::kPointerRadius);
    const auto points = [&](const Overlay::Row& row, bool filled) {
        const std::optional<Point> at[kSeriesCount] = {row.onFunction, row.onSlope};
        for (std::size_t s = 0; s < kSeriesCount; ++s) {
            if (!at[s]) continue;
            // Selected: a dot of the series' colour in a ring; under the pointer: a ring.
            const std::optional<look::Rgb> fill = filled ? std::optional(SeriesColour(s, tables)) : look::kBackground;
            p.Push(Circle{*at[s], filled ? radius : radius * 0.75, fill, filled ? look::kText : SeriesColour(s, tables), 1});
        }
    };
    if (overlay.hovered) points(*overlay.hovered, false);
    if (overlay.selected) points(*overlay.selected, true);
}

// Vertex and roots: a ring on the f(x) curve.
void MarkRings(Painter& p, const Frame& frame) {
    const double ring = RingRadius(p.Em());
    for (const analysis::Mark& m : frame.marks)
        p.Push(Circle{{m.x, m.y}, ring, look::kBackground, look::kMark, LineWidth(p.Em())});
}

// Each mark's label beside its ring: above right, above left, below right
// or below left, the first place that lies inside the area and clear of the
// axis labels, the legend, the read-out and the labels placed before it.
// A label with no such place is left out rather than drawn over another.
void MarkLabels(Painter& p, const Frame& frame, const Box& box, std::vector<Box> taken) {
    const double ring = RingRadius(p.Em());
    for (const analysis::Mark& m : frame.marks) {
        const double width = p.Width(m.label), height = p.LineHeight();
        const Box places[] = {{m.x + ring, m.y - ring - height, width, height},
                              {m.x - ring - width, m.y - ring - height, width, height},
                              {m.x + ring, m.y + ring, width, height},
                              {m.x - ring - width, m.y + ring, width, height}};
        for (const Box& place : places) {
            if (!Inside(place, box)) continue;
            if (std::any_of(taken.begin(), taken.end(), [&](const Box& t) { return Overlap(place, t); })) continue;
            p.Write(m.label, {place.left, place.top}, width, look::kMark);
            taken.push_back(place);
            break;
        }
    }
}

// The legend's lines as drawn: the tables' own, or f(x) and m, and as many
// as the area holds, the last of them "… und k weitere" where not all fit.
std::vector<PlotTables::Entry> LegendLines(const Painter& p, const PlotTables& tables, const Box& box) {
    std::vector<PlotTables::Entry> lines = tables.legend;
    if (lines.empty()) {
        for (std::size_t s = 0; s < kSeriesCount; ++s) lines.push_back({look::kSeriesName[s], look::kSeriesColour[s], 0});
    }
    // At most half the area, so that the curves stay in sight beside it.
    const double room = box.height * look::kLegendShare - 3 * p.Pad();
    const auto fit = static_cast<std::size_t>(std::max(1.0, std::floor(room / std::max(1.0, p.LineHeight()))));
    if (lines.size() > fit) {
        const std::size_t kept = std::max<std::size_t>(1, fit - 1);
        const std::size_t left = lines.size() - kept;
        lines.resize(kept);
        lines.push_back({MoreEntriesText(left), look::kText, -1});
    }
    return lines;
}

double LegendWidth(const Painter& p, const std::vector<PlotTables::Entry>& lines) {
    double names = 0;
    for (const PlotTables::Entry& line : lines) names = std::max(names, p.Width(line.text));
    return names + p.Em() * look::kLegendSample + 3 * p.Pad();
}

// The corner where the legend covers the fewest points of the curves and
// dots; the top right one when several cover as few.
Box LegendPlace(const Painter& p, const Frame& frame, const Box& box, const std::vector<PlotTables::Entry>& lines) {
    const double width = LegendWidth(p, lines), height = static_cast<double>(lines.size()) * p.LineHeight() + p.Pad();
    const double left = box.left + p.Pad(), right = box.left + box.width - width - p.Pad();
    const double top = box.top + p.Pad(), bottom = box.top + box.height - height - p.Pad();
    const Box corners[] = {{right, top, width, height}, {left, top, width, height}, {right, bottom, width, height},
                           {left, bottom, width, height}};
    const auto covered = [&](const Box& b) {
        std::size_t n = 0;
        const auto in = [&b](const Point& q) {
            return q.x >= b.left && q.x <= b.left + b.width && q.y >= b.top && q.y <= b.top + b.height;
        };
        for (std::size_t s = 0; s < kSeriesCount; ++s) {
            for (const std::vector<Point>& piece : frame.lines[s]) n += std::count_if(piece.begin(), piece.end(), in);
            n += std::count_if(frame.dots[s].begin(), frame.dots[s].end(), in);
        }
        return n;
    };
    const Box* best = &corners[0];
    std::size_t least = covered(corners[0]);
    for (const Box& corner : corners) {
        const std::size_t n = covered(corner);
        if (n < least) {
            least = n;
            best = &corner;
        }
    }
    return *best;
}

// Each line's sample in its colour and dashes, then its text; the line
// that counts what did not fit has no sample.
void Legend(Painter& p, const Box& legend, const std::vector<PlotTables::Entry>& lines) {
    const double sample = p.Em() * look::kLegendSample;
    p.FilledFrame(legend, look::kBackground, look::kBorder);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PlotTables::Entry& line = lines[i];
        const double middle = legend.top + p.Pad() / 2 + (static_cast<double>(i) + 0.5) * p.LineHeight();
        const Point from{legend.left + p.Pad(), middle}, to{legend.left + p.Pad() + sample, middle};
        if (line.dash == 0) {
            p.DrawLine(from, to, line.colour, LineWidth(p.Em()));
        } else if (line.dash > 0) {
            p.Push(Polyline{{from, to}, line.colour, LineWidth(p.Em()), line.dash});
        }
        p.Write(line.text, {legend.left + 2 * p.Pad() + sample, middle - p.LineHeight() / 2}, p.Width(line.text),
                look::kText);
    }
}

// The other tables' f beneath the shown table's curves.
void OtherCurves(Painter& p, const PlotTables& tables) {
    const double width = std::max(1.0, std::round(p.Em() * look::kOtherLineWidth));
    for (const PlotTables::Curve& curve : tables.others)
        for (const std::vector<Point>& piece : curve.pieces) p.Push(Polyline{piece, curve.colour, width, curve.dash});
}

// The read-out in the bottom left corner inside the area, on background.
std::optional<Box> ReadoutPlace(const Painter& p, const Overlay& overlay, const Box& box) {
    if (overlay.readout.empty()) return std::nullopt;
    const double width = p.Width(overlay.readout) + 2 * p.Pad(), height = p.LineHeight() + p.Pad();
    return Box{box.left + p.Pad(), box.top + box.height - height - p.Pad(), width, height};
}

}  // namespace

std::string MoreEntriesText(std::size_t left) { return "\u2026 und " + std::to_string(left) + " weitere"; }

Box LegendBox(const Frame& frame, const Canvas& canvas, const PlotTables& tables) {
    Drawing unused;
    const Painter p(unused, canvas);
    const Area area = PlotArea(canvas);
    const Box box{area.left, area.top, static_cast<double>(area.width), static_cast<double>(area.height)};
    return LegendPlace(p, frame, box, LegendLines(p, tables, box));
}

Drawing Draw(const Frame& frame, const Canvas& canvas, const Overlay& overlay, const PlotTables& tables,
             std::size_t* baseEnd) {
    Drawing out;
    if (baseEnd != nullptr) *baseEnd = 0;
    Painter p(out, canvas);
    p.Fill(Box{0, 0, static_cast<double>(canvas.width), static_cast<double>(canvas.height)}, look::kBackground);
    const Area area = PlotArea(canvas);
    const Box box{area.left, area.top, static_cast<double>(area.width), static_cast<double>(area.height)};
    // A one-pixel border just outside the area.
    p.Frame(Box{box.left - 0.5, box.top - 0.5, box.width + 1, box.height + 1}, look::kBorder);
    if (frame.Empty()) return out;

    p.ClipTo(box);
    GridAndAxes(p, frame, box);
    std::vector<Box> taken = YLabels(p, frame, box);
    p.ClipTo(std::nullopt);
    XLabels(p, frame, box, canvas.width);
    p.ClipTo(box);
    OtherCurves(p, tables);
    if (baseEnd != nullptr) *baseEnd = out.size();
    p.ClipTo(box);  // again, for a painter that starts here
    Curves(p, frame, tables);
    MarkRings(p, frame);
    // The rows the user points at and selected lie above everything else.
    OverlayMarks(p, overlay, box, tables);
    p.ClipTo(std::nullopt);
    const std::vector<PlotTables::Entry> lines = LegendLines(p, tables, box);
    const Box legend = LegendPlace(p, frame, box, lines);
    Legend(p, legend, lines);
    taken.push_back(legend);
    if (const std::optional<Box> readout = ReadoutPlace(p, overlay, box)) {
        p.FilledFrame(*readout, look::kBackground, look::kBorder);
        p.Write(overlay.readout, {readout->left + p.Pad(), readout->top + p.Pad() / 2}, readout->width - 2 * p.Pad(),
                look::kText);
        taken.push_back(*readout);
    }
    MarkLabels(p, frame, box, std::move(taken));
    return out;
}

}  // namespace curve
