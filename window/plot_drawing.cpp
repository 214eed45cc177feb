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

CanvasSize PictureSize(const CanvasSize& screen, int scale) {
    if (scale <= 1) return screen;
    const double texts = 1 + (scale - 1) / 5.0;
    return CanvasSize{screen.width * scale, screen.height * scale, screen.dpi * scale,
                      static_cast<int>(std::lround(screen.fontPixels * texts))};
}

double YLabelRoom(const FontMetrics& metrics, const std::vector<Tick>& ticks) {
    if (!metrics.smallWidth || ticks.empty()) return 0;
    double widest = 0;
    for (const Tick& t : ticks) widest = std::max(widest, metrics.smallWidth(t.label));
    return std::ceil(widest + 2 * metrics.smallHeight / 6);
}

Area PlotArea(const Canvas& canvas) {
    const int margin = static_cast<int>(std::lround(canvas.metrics.em * look::kMargin));
    const int labels = static_cast<int>(std::ceil(canvas.metrics.smallHeight));
    const int band = static_cast<int>(std::ceil(2 * canvas.metrics.smallHeight * 7 / 6)) + 1;  // two lines and pads
    const int room = static_cast<int>(std::ceil(canvas.yLabelRoom));
    const int left = margin + room, top = margin + band;
    return Area{static_cast<double>(left), static_cast<double>(top), std::max(0, canvas.width - left - margin),
                std::max(0, canvas.height - top - margin - labels)};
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
    void DrawLine(Point from, Point to, look::Rgb colour, double width = 1, int dash = 0) {
        out_.push_back(Line{from, to, colour, width, dash});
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

Box Grown(const Box& b, double by) { return Box{b.left - by, b.top - by, b.width + 2 * by, b.height + 2 * by}; }

// The part of the segment from a to b inside the box, as the parameters of
// its ends (0 at a, 1 at b), or nothing (Liang and Barsky's clipping).
std::optional<std::array<double, 2>> InsideOf(Point a, Point b, const Box& box) {
    double enter = 0, leave = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const auto clip = [&](double denominator, double numerator) {
        if (denominator == 0) return numerator >= 0;
        const double t = numerator / denominator;
        if (denominator < 0) {
            if (t > leave) return false;
            enter = std::max(enter, t);
        } else {
            if (t < enter) return false;
            leave = std::min(leave, t);
        }
        return true;
    };
    if (!clip(-dx, a.x - box.left) || !clip(dx, box.left + box.width - a.x) || !clip(-dy, a.y - box.top) ||
        !clip(dy, box.top + box.height - a.y))
        return std::nullopt;
    if (enter > leave) return std::nullopt;
    return std::array<double, 2>{enter, leave};
}

// What a text must keep clear of: every curve's segments as far as they are
// drawn (inside the area), in runs with a bounding box so that a box far from
// a run is rejected at once, and the dots and rings as boxes.
class Obstacles {
public:
    explicit Obstacles(const Box& area) : area_(area) {}

    void AddPiece(const std::vector<Point>& piece) {
        for (std::size_t i = 0; i + 1 < piece.size(); i += kRun) {
            const std::size_t end = std::min(i + kRun, piece.size() - 1);
            Run run{i, end, &piece, {}};
            double left = piece[i].x, right = left, top = piece[i].y, bottom = top;
            for (std::size_t k = i + 1; k <= end; ++k) {
                left = std::min(left, piece[k].x);
                right = std::max(right, piece[k].x);
                top = std::min(top, piece[k].y);
                bottom = std::max(bottom, piece[k].y);
            }
            run.bounds = Box{left, top, right - left, bottom - top};
            runs_.push_back(run);
        }
    }
    void AddSpot(Point centre, double radius) {
        spots_.push_back(Box{centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
    }

    // Whether the box, grown by clearance, is clear of every segment and spot.
    bool Clear(const Box& box, double clearance) const {
        const Box grown = Grown(box, clearance);
        for (const Box& spot : spots_)
            if (Overlap(grown, spot)) return false;
        // Only the part inside the area is drawn.
        const double left = std::max(grown.left, area_.left), top = std::max(grown.top, area_.top);
        const double right = std::min(grown.left + grown.width, area_.left + area_.width);
        const double bottom = std::min(grown.top + grown.height, area_.top + area_.height);
        if (!(left < right && top < bottom)) return true;
        const Box seen{left, top, right - left, bottom - top};
        for (const Run& run : runs_) {
            if (!(run.bounds.left <= right && left <= run.bounds.left + run.bounds.width && run.bounds.top <= bottom &&
                  top <= run.bounds.top + run.bounds.height))
                continue;
            const std::vector<Point>& piece = *run.piece;
            for (std::size_t k = run.from; k < run.to; ++k)
                if (InsideOf(piece[k], piece[k + 1], seen)) return false;
        }
        return true;
    }

private:
    static constexpr std::size_t kRun = 8;  // segments per run
    struct Run {
        std::size_t from, to;  // points of the piece
        const std::vector<Point>* piece;
        Box bounds;
    };
    Box area_;
    std::vector<Run> runs_;
    std::vector<Box> spots_;
};

// Labels of y right-aligned in the room left of the area, centred on their
// grid line; labels of x in the strip below, centred on their tick but kept
// inside the widget. One that would not fit its room, would reach above the
// area or out of the widget, or would overlap one placed before it is left
// out. Returns where they went.
std::vector<Box> TickLabels(Painter& p, const Frame& frame, const Box& box, const Canvas& canvas) {
    std::vector<Box> placed;
    // Labels of one axis keep a blank's gap between them; of the other, they only never overlap.
    const double gap = p.Width(" ");
    std::size_t xLabels = 0;
    const auto free = [&](const Box& b, bool ofX) {
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const bool sameAxis = (i < xLabels) == ofX;
            const Box spaced = !sameAxis ? b : ofX ? Box{b.left - gap, b.top, b.width + 2 * gap, b.height}
                                                   : Box{b.left, b.top - gap / 2, b.width, b.height + gap};
            if (Overlap(spaced, placed[i])) return false;
        }
        return true;
    };
    for (const Tick& t : frame.xTicks) {
        const double width = p.Width(t.label);
        const double left = std::clamp(t.at - width / 2, 0.0, std::max(0.0, canvas.width - width));
        const Box place{left, box.top + box.height + p.Pad() / 2, width, p.LineHeight()};
        if (place.left + place.width > canvas.width || place.top + place.height > canvas.height || !free(place, true))
            continue;
        p.Write(t.label, {place.left, place.top}, width, look::kText);
        placed.push_back(place);
    }
    xLabels = placed.size();
    for (const Tick& t : frame.yTicks) {
        const double width = p.Width(t.label);
        const Box place{box.left - p.Pad() - width, t.at - p.LineHeight() / 2, width, p.LineHeight()};
        // Not into the band above the area, which the legend may take.
        if (place.left < 0 || place.top < box.top - 1 || place.top + place.height > canvas.height || !free(place, false))
            continue;
        p.Write(t.label, {place.left, place.top}, width, look::kText);
        placed.push_back(place);
    }
    return placed;
}

// A series' colour: f in its table's own, m in the one m always has.
look::Rgb SeriesColour(std::size_t series, const PlotTables& tables) {
    return series == 0 ? tables.functionColour : look::kSeriesColour[series];
}

double RowDotRadius(const Frame& frame, std::size_t series, double em) {
    return frame.lines[series].empty() ? DotRadius(em) : std::max(1.5, em * look::kRowDotRadius);
}

// Each series as its curve, and its rows as dots where they lie apart.
void Curves(Painter& p, const Frame& frame, const PlotTables& tables) {
    const double lineWidth = LineWidth(p.Em());
    for (std::size_t s = 0; s < kSeriesCount; ++s) {
        const look::Rgb colour = SeriesColour(s, tables);
        const int dash = s == 0 ? tables.functionDash : 0;
        for (const std::vector<Point>& piece : frame.lines[s]) p.Push(Polyline{piece, colour, lineWidth, dash});
        // A lone row is a dot of its own, as large as a line is wide and more.
        const double radius = RowDotRadius(frame, s, p.Em());
        for (const Point& dot : frame.dots[s]) p.Push(Circle{dot, radius, colour, std::nullopt, 0});
    }
}

double PointerRadius(double em) { return std::max(3.0, em * look::kPointerRadius); }

// A line of the overlay, less its parts over the texts' boxes.
void LineAround(Painter& p, Point from, Point to, look::Rgb colour, int dash, const std::vector<Box>& texts) {
    std::vector<std::array<double, 2>> hidden;
    for (const Box& t : texts)
        if (const auto part = InsideOf(from, to, t)) hidden.push_back(*part);
    std::sort(hidden.begin(), hidden.end());
    double at = 0;
    const auto point = [&](double t) { return Point{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)}; };
    for (const auto& part : hidden) {
        if (part[0] > at) p.DrawLine(point(at), point(part[0]), colour, 1, dash);
        at = std::max(at, part[1]);
    }
    if (at < 1) p.DrawLine(point(at), to, colour, 1, dash);
}

void OverlayMarks(Painter& p, const Overlay& overlay, const Box& box, const PlotTables& tables,
                  const std::vector<Box>& texts) {
    if (overlay.secant) LineAround(p, (*overlay.secant)[0], (*overlay.secant)[1], look::kSecant, look::kSecantDash, texts);
    if (overlay.guideAt)
        LineAround(p, {*overlay.guideAt, box.top}, {*overlay.guideAt, box.top + box.height}, look::kGuide, 0, texts);
    const double radius = PointerRadius(p.Em());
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

// Vertex and roots: a ring on the f(x) curve, in the shown table's colour.
void MarkRings(Painter& p, const Frame& frame, const PlotTables& tables) {
    const double ring = RingRadius(p.Em());
    for (const analysis::Mark& m : frame.marks)
        p.Push(Circle{{m.x, m.y}, ring, look::kBackground, SeriesColour(0, tables), LineWidth(p.Em())});
}

// How far a text's box keeps from the curves: as far as the largest ring an
// overlay draws on a curve reaches, so that none of them touches it.
double Clearance(double em) { return std::max(PointerRadius(em), RingRadius(em) + LineWidth(em) / 2) + 1; }

// Each mark's label, in the colour of its mark, in the nearest place around
// its ring that lies inside the area, clear of the curves, dots and rings
// (as far as the pointer's ring reaches), off the axes, and clear of every
// text placed before it: tried ring by ring outwards, eight places on each,
// no farther from the ring than a label is high, so that it reads as its
// mark's and not as a curve's beside it. A label with no such place is left
// out.
void MarkLabels(Painter& p, const Frame& frame, const Box& box, const PlotTables& tables, const Obstacles& obstacles,
                std::vector<Box>& taken) {
    const double ring = RingRadius(p.Em()) + LineWidth(p.Em()), clearance = Clearance(p.Em());
    const double axisClearance = LineWidth(p.Em());
    const auto onAxis = [&](const Box& b) {
        const auto across = [&](double at, double from, double length) {
            return from - axisClearance <= at && at <= from + length + axisClearance;
        };
        return (frame.yAxisAt && across(*frame.yAxisAt, b.left, b.width)) ||
               (frame.xAxisAt && across(*frame.xAxisAt, b.top, b.height));
    };
    for (const analysis::Mark& m : frame.marks) {
        const double width = p.Width(m.label), height = p.LineHeight();
        bool placed = false;
        for (const double gap : {clearance, clearance + height / 2, clearance + height}) {
            if (gap > height) break;
            const double reach = ring + gap;
            const double d = reach * 0.7071;  // on the diagonals
            const Box places[] = {
                {m.x + d, m.y - d - height, width, height},          {m.x - d - width, m.y - d - height, width, height},
                {m.x + d, m.y + d, width, height},                   {m.x - d - width, m.y + d, width, height},
                {m.x - width / 2, m.y - reach - height, width, height}, {m.x - width / 2, m.y + reach, width, height},
                {m.x + reach, m.y - height / 2, width, height},       {m.x - reach - width, m.y - height / 2, width, height},
            };
            for (const Box& place : places) {
                if (!Inside(place, box) || onAxis(place) || !obstacles.Clear(place, clearance)) continue;
                if (std::any_of(taken.begin(), taken.end(), [&](const Box& t) { return Overlap(place, t); })) continue;
                p.Write(m.label, {place.left, place.top}, width, SeriesColour(0, tables));
                taken.push_back(place);
                placed = true;
                break;
            }
            if (placed) break;
        }
    }
}

// The legend's lines as drawn: the tables' own, or f(x) and m, and as many
// as its share of the area's height holds, the last of them "… und k
// weitere" where not all fit.
std::vector<PlotTables::Entry> LegendLines(const Painter& p, const PlotTables& tables, const Box& box, double share) {
    std::vector<PlotTables::Entry> lines = tables.legend;
    if (lines.empty()) {
        for (std::size_t s = 0; s < kSeriesCount; ++s) lines.push_back({look::kSeriesName[s], look::kSeriesColour[s], 0});
    }
    // The box, its lines and a pad below them, in at most its share of the
    // area's height, so that the curves stay in sight beside it.
    const double room = box.height * share - p.Pad();
    const auto fit = static_cast<std::size_t>(std::max(1.0, std::floor(room / std::max(1.0, p.LineHeight()))));
    if (lines.size() > fit) {
        const std::size_t kept = std::max<std::size_t>(1, fit - 1);
        const std::size_t left = lines.size() - kept;
        lines.resize(kept);
        lines.push_back({MoreEntriesText(left), look::kText, -1});
    }
    return lines;
}

double Sample(const Painter& p) { return p.Em() * look::kLegendSample; }

double LegendWidth(const Painter& p, const std::vector<PlotTables::Entry>& lines) {
    double names = 0;
    for (const PlotTables::Entry& line : lines) names = std::max(names, p.Width(line.text));
    return names + Sample(p) + 3 * p.Pad();
}

// The four corners of the area for a box of this size, in the order tried.
std::array<Box, 4> Corners(const Painter& p, const Box& area, double width, double height, bool bottomFirst) {
    const double left = area.left + p.Pad(), right = area.left + area.width - width - p.Pad();
    const double top = area.top + p.Pad(), bottom = area.top + area.height - height - p.Pad();
    if (bottomFirst)
        return {Box{left, bottom, width, height}, Box{right, bottom, width, height}, Box{left, top, width, height},
                Box{right, top, width, height}};
    return {Box{right, top, width, height}, Box{left, top, width, height}, Box{right, bottom, width, height},
            Box{left, bottom, width, height}};
}

// The band above the area, two lines high: the legend's row above, the
// read-out's below it.
// It spans the canvas but for its margins, over the y labels' room too.
enum class BandRow { Legend, Readout };
Box Band(const Painter& p, const Box& area, double canvasWidth, BandRow row) {
    const double height = p.LineHeight() + p.Pad();
    const double rows = row == BandRow::Legend ? 2 : 1;
    const double margin = std::max(0.0, canvasWidth - area.left - area.width);
    return Box{margin, area.top - rows * height - 1, std::max(0.0, canvasWidth - 2 * margin), height};
}

// One legend line's sample in its colour and dashes, centred on middle;
// the line that counts what did not fit has none.
void LegendSample(Painter& p, const PlotTables::Entry& line, double left, double middle) {
    const Point from{left, middle}, to{left + Sample(p), middle};
    if (line.dash == 0) {
        p.DrawLine(from, to, line.colour, LineWidth(p.Em()));
    } else if (line.dash > 0) {
        p.Push(Polyline{{from, to}, line.colour, LineWidth(p.Em()), line.dash});
    }
}

// The legend in a free corner, its lines one under the other, as many as
// kLegendMostShare of the area holds where a corner is free for them, else
// as many as kLegendShare holds; where no corner is free, in the rows of
// the band above the area, as many entries as fit and then "… und k
// weitere". Returns its box.
std::optional<Box> PlaceLegend(Painter& p, const Box& area, double canvasWidth, const PlotTables& tables,
                               const Obstacles& obstacles, const std::vector<Box>& taken) {
    const double clearance = Clearance(p.Em());
    std::size_t tried = 0;  // the lines of the legend tried before
    for (const double share : {look::kLegendMostShare, look::kLegendShare}) {
        const std::vector<PlotTables::Entry> lines = LegendLines(p, tables, area, share);
        if (lines.size() == tried) continue;  // the same legend again
        tried = lines.size();
        const double width = LegendWidth(p, lines), height = static_cast<double>(lines.size()) * p.LineHeight() + p.Pad();
        for (const Box& corner : Corners(p, area, width, height, false)) {
            if (!Inside(corner, area)) break;  // larger than the area
            if (!obstacles.Clear(corner, clearance)) continue;
            if (std::any_of(taken.begin(), taken.end(), [&](const Box& t) { return Overlap(corner, t); })) continue;
            p.FilledFrame(corner, look::kBackground, look::kBorder);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const double middle = corner.top + p.Pad() / 2 + (static_cast<double>(i) + 0.5) * p.LineHeight();
                LegendSample(p, lines[i], corner.left + p.Pad(), middle);
                p.Write(lines[i].text, {corner.left + 2 * p.Pad() + Sample(p), middle - p.LineHeight() / 2},
                        p.Width(lines[i].text), look::kText);
            }
            return corner;
        }
    }
    // In the band: entries while they fit, in its upper row and then, where
    // they do not, its lower one too, with room kept in the last row for
    // the count of the rest.
    const Box upper = Band(p, area, canvasWidth, BandRow::Legend);
    if (upper.top < 0) return std::nullopt;
    const Box lower = Band(p, area, canvasWidth, BandRow::Readout);
    std::vector<PlotTables::Entry> all = tables.legend;
    if (all.empty()) {
        for (std::size_t s = 0; s < kSeriesCount; ++s) all.push_back({look::kSeriesName[s], look::kSeriesColour[s], 0});
    }
    const double gap = 2 * p.Pad(), end = upper.left + upper.width;
    const auto entryWidth = [&](const PlotTables::Entry& e) { return Sample(p) + p.Pad() + p.Width(e.text); };
    const Box rows[] = {upper, lower};
    std::size_t row = 0, next = 0;
    double at = upper.left, right = upper.left;
    for (; next < all.size(); ++next) {
        const bool lastRow = row == std::size(rows) - 1;
        const double more = lastRow && next + 1 < all.size() ? gap + p.Width(MoreEntriesText(all.size() - next - 1)) : 0;
        if (at + entryWidth(all[next]) + more > end) {
            if (lastRow || at == upper.left) break;
            ++row;  // on in the lower row
            at = upper.left;
            --next;
            continue;
        }
        const double middle = rows[row].top + rows[row].height / 2;
        LegendSample(p, all[next], at, middle);
        p.Write(all[next].text, {at + Sample(p) + p.Pad(), middle - p.LineHeight() / 2}, p.Width(all[next].text),
                look::kText);
        at += entryWidth(all[next]);
        right = std::max(right, at);
        at += gap;
    }
    if (next < all.size()) {
        const std::string more = MoreEntriesText(all.size() - next);
        if (at + p.Width(more) <= end) {
            const double middle = rows[row].top + rows[row].height / 2;
            p.Write(more, {at, middle - p.LineHeight() / 2}, p.Width(more), look::kText);
            right = std::max(right, at + p.Width(more));
        }
    }
    const double bottom = rows[row].top + rows[row].height;
    return Box{upper.left, upper.top, right - upper.left, bottom - upper.top};
}

// The other tables' f beneath the shown table's curves.
void OtherCurves(Painter& p, const PlotTables& tables) {
    const double width = std::max(1.0, std::round(p.Em() * look::kOtherLineWidth));
    for (const PlotTables::Curve& curve : tables.others)
        for (const std::vector<Point>& piece : curve.pieces) p.Push(Polyline{piece, curve.colour, width, curve.dash});
}

// Every curve, dot and ring the texts keep clear of.
Obstacles CurvesAndMarks(const Painter& p, const Frame& frame, const PlotTables& tables, const Box& area) {
    Obstacles obstacles(area);
    for (const PlotTables::Curve& curve : tables.others)
        for (const std::vector<Point>& piece : curve.pieces) obstacles.AddPiece(piece);
    for (std::size_t s = 0; s < kSeriesCount; ++s) {
        for (const std::vector<Point>& piece : frame.lines[s]) obstacles.AddPiece(piece);
        const double radius = RowDotRadius(frame, s, p.Em());
        for (const Point& dot : frame.dots[s]) obstacles.AddSpot(dot, radius);
    }
    const double ring = RingRadius(p.Em()) + LineWidth(p.Em()) / 2;
    for (const analysis::Mark& m : frame.marks) obstacles.AddSpot({m.x, m.y}, ring);
    return obstacles;
}

// The read-out's place: a free corner of the area, the bottom left one
// first, a free place along the bottom or the top edge, or its row of the
// band above the area, at the right; nowhere where it would cover another
// text (the legend takes that row too where its names need it).
std::optional<Box> ReadoutPlace(const Painter& p, const Overlay& overlay, const Box& area, double canvasWidth,
                                const Obstacles& obstacles, const std::vector<Box>& taken) {
    if (overlay.readout.empty()) return std::nullopt;
    const double width = p.Width(overlay.readout) + 2 * p.Pad(), height = p.LineHeight() + p.Pad();
    const auto free = [&](const Box& b) {
        return std::none_of(taken.begin(), taken.end(), [&](const Box& t) { return Overlap(b, t); });
    };
    Obstacles withPointer = obstacles;
    const double radius = PointerRadius(p.Em());
    for (const std::optional<Overlay::Row>& row : {overlay.hovered, overlay.selected})
        if (row)
            for (const std::optional<Point>& at : {row->onFunction, row->onSlope})
                if (at) withPointer.AddSpot(*at, radius);
    for (const Box& corner : Corners(p, area, width, height, true)) {
        if (!Inside(corner, area)) break;  // wider than the area
        if (withPointer.Clear(corner, 1) && free(corner)) return corner;
    }
    // Then along the bottom and the top edge, between the corners.
    constexpr int kAlongEdge = 8;
    const double from = area.left + p.Pad(), span = area.width - width - 2 * p.Pad();
    for (const double top : {area.top + area.height - height - p.Pad(), area.top + p.Pad()})
        for (int k = 1; k < kAlongEdge && span > 0; ++k) {
            const Box place{from + span * k / kAlongEdge, top, width, height};
            if (Inside(place, area) && withPointer.Clear(place, 1) && free(place)) return place;
        }
    const Box band = Band(p, area, canvasWidth, BandRow::Readout);
    const Box place{band.left + band.width - width, band.top, width, height};
    if (place.left >= band.left && place.top >= 0 && free(place)) return place;
    return std::nullopt;
}

}  // namespace

std::string MoreEntriesText(std::size_t left) { return "\u2026 und " + std::to_string(left) + " weitere"; }

void PlaceWords(Drawing& drawing, const FontMetrics& metrics) {
    if (!metrics.smallWidth) return;
    for (Primitive& p : drawing) {
        auto* t = std::get_if<Text>(&p);
        if (t == nullptr) continue;
        t->words.clear();
        for (std::size_t i = 1; i < t->text.size(); ++i)
            if (t->text[i - 1] == ' ' && t->text[i] != ' ')
                t->words.push_back({i, metrics.smallWidth(std::string_view(t->text).substr(0, i))});
    }
}

Box LegendBox(const Frame& frame, const Canvas& canvas, const PlotTables& tables) {
    Drawing scratch;
    Painter p(scratch, canvas);
    const Area area = PlotArea(canvas);
    const Box box{area.left, area.top, static_cast<double>(area.width), static_cast<double>(area.height)};
    const Obstacles obstacles = CurvesAndMarks(p, frame, tables, box);
    return PlaceLegend(p, box, canvas.width, tables, obstacles, {}).value_or(Box{0, 0, 0, 0});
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

    // The base: what stays while the pointer moves and the selection changes.
    p.ClipTo(box);
    GridAndAxes(p, frame, box);
    OtherCurves(p, tables);
    Curves(p, frame, tables);
    MarkRings(p, frame, tables);
    p.ClipTo(std::nullopt);
    std::vector<Box> texts = TickLabels(p, frame, box, canvas);
    const Obstacles obstacles = CurvesAndMarks(p, frame, tables, box);
    if (const std::optional<Box> legend = PlaceLegend(p, box, canvas.width, tables, obstacles, texts))
        texts.push_back(*legend);
    MarkLabels(p, frame, box, tables, obstacles, texts);
    if (baseEnd != nullptr) *baseEnd = out.size();

    // The rows the user points at and selected, above the curves, around the texts.
    const std::optional<Box> readout = ReadoutPlace(p, overlay, box, canvas.width, obstacles, texts);
    if (readout) texts.push_back(*readout);
    p.ClipTo(box);
    OverlayMarks(p, overlay, box, tables, texts);
    p.ClipTo(std::nullopt);
    if (readout) {
        p.FilledFrame(*readout, look::kBackground, look::kBorder);
        p.Write(overlay.readout, {readout->left + p.Pad(), readout->top + p.Pad() / 2}, readout->width - 2 * p.Pad(),
                look::kText);
    }
    return out;
}

}  // namespace curve
