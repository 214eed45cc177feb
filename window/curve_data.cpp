#include "window/curve_data.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "numtext/numtext.h"

namespace curve {

namespace {

constexpr double kTicksWanted = 4;     // steps across a range, about
constexpr double kSmallestStep = 0.01;  // the labels' last decimal

// The smallest of 1, 2, 5 times a power of ten that is at least raw.
double RoundStep(double raw) {
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= raw) return factor * power;
    return 10.0 * power;
}

}  // namespace

// ---------------------------------------------------------------------------
// TableCurves

void TableCurves::Add(const table::SlopeRow& row) {
    ++rows_;
    if (!std::isfinite(row.x)) return;
    // y and m each read on their own: the row's fields were stored one by
    // one just before, and a load of both at once cannot be served from
    // those stores, but waits for them to reach the cache.
    Keep(Series::Function, row.x, row.y);
    Keep(Series::Slope, row.x, row.m);
}

void TableCurves::Keep(Series series, float x, float value) {
    if (!std::isfinite(value)) return;
    points_[static_cast<std::size_t>(series)].push_back(Point{x, value});
    if (!x_) {
        x_ = Range{x, x};
        values_ = Range{value, value};
        return;
    }
    // Plain comparisons: this runs for every row of every table.
    if (x < x_->low) x_->low = x;
    if (x > x_->high) x_->high = x;
    if (value < values_->low) values_->low = value;
    if (value > values_->high) values_->high = value;
}

void TableCurves::Clear() noexcept {
    for (std::vector<Point>& series : points_) series.clear();
    x_.reset();
    values_.reset();
    rows_ = 0;
    read_.reset();
    separators_ = {};
}

void TableCurves::Reserve(std::size_t rows) {
    for (std::vector<Point>& series : points_) series.reserve(rows);
}

bool TableCurves::HasPoints() const { return x_.has_value(); }

// ---------------------------------------------------------------------------
// Ranges, reduction, ticks

Range Padded(Range r) {
    // Narrower than a few steps of the labels' last decimal, the range would
    // make differences the table does not show look large.
    constexpr double kNarrowest = 0.05;
    const double span = r.Span();
    if (span >= kNarrowest) return Range{r.low - span / 20, r.high + span / 20};
    const double middle = r.low + span / 2;
    const double half = std::max(1.0, std::abs(middle) / 10) / 2;
    return Range{middle - half, middle + half};
}

double TickStep(double span) { return RoundStep(span / kTicksWanted); }

std::vector<Tick> Ticks(Range r, numtext::NumberSettingsRecord separators) {
    constexpr int kMost = 12;
    std::vector<Tick> ticks;
    const double span = r.Span();
    if (!(span > 0) || !std::isfinite(span)) return ticks;
    const double step = std::max(TickStep(span), kSmallestStep);
    const double first = std::ceil(r.low / step);
    for (int k = 0; k < kMost; ++k) {
        double value = (first + k) * step;
        if (value > r.high) break;
        if (value == 0) value = 0;  // no "-0,00" where ceil gave -0
        // A label is written from a 32-bit number like every value in the table.
        if (std::abs(value) > FLT_MAX) continue;
        ticks.push_back(Tick{(value - r.low) / span, numtext::WriteNumber(static_cast<float>(value), separators)});
    }
    return ticks;
}

// ---------------------------------------------------------------------------
// The view

std::optional<View> FullExtent(const TableCurves& curves) {
    if (!curves.HasPoints()) return std::nullopt;
    return View{Padded(*curves.XRange()), Padded(*curves.ValueRange())};
}

Point ToPixel(const View& view, const Area& area, Point value) {
    return Point{area.left + (value.x - view.x.low) / view.x.Span() * area.width,
                 area.top + (1 - (value.y - view.v.low) / view.v.Span()) * area.height};
}

Point ToValue(const View& view, const Area& area, Point pixel) {
    const double across = area.width > 0 ? (pixel.x - area.left) / area.width : 0;
    const double up = area.height > 0 ? 1 - (pixel.y - area.top) / area.height : 0;
    return Point{view.x.low + across * view.x.Span(), view.v.low + up * view.v.Span()};
}

namespace {

bool FiniteFloat(double v) { return std::abs(v) <= FLT_MAX; }  // false for NaN too

bool AllowedRange(const Range& r) {
    return FiniteFloat(r.low) && FiniteFloat(r.high) && r.high > r.low && std::isfinite(r.Span());
}

}  // namespace

bool Allowed(const View& view) {
    // Zoomed in, the ticks' step would fall below the labels' last decimal.
    return AllowedRange(view.x) && AllowedRange(view.v) && TickStep(view.x.Span()) >= kSmallestStep &&
           TickStep(view.v.Span()) >= kSmallestStep;
}

std::optional<View> Zoomed(const View& view, const Area& area, Point pixel, int notches) {
    if (notches == 0 || area.width <= 0 || area.height <= 0) return std::nullopt;
    const Point at = ToValue(view, area, pixel);
    const double scale = std::pow(kZoomPerNotch, -notches);  // the spans' factor
    const auto around = [scale](const Range& r, double centre) {
        return Range{centre - (centre - r.low) * scale, centre + (r.high - centre) * scale};
    };
    const View zoomed{around(view.x, at.x), around(view.v, at.y)};
    if (!Allowed(zoomed)) return std::nullopt;
    return zoomed;
}

std::optional<View> Panned(const View& view, const Area& area, double dx, double dy) {
    if (area.width <= 0 || area.height <= 0) return std::nullopt;
    // Dragged right, the plane follows: the view moves left.
    const double shiftX = -dx / area.width * view.x.Span();
    const double shiftV = dy / area.height * view.v.Span();
    const View panned{Range{view.x.low + shiftX, view.x.high + shiftX}, Range{view.v.low + shiftV, view.v.high + shiftV}};
    if (!AllowedRange(panned.x) || !AllowedRange(panned.v)) return std::nullopt;
    return panned;
}

std::optional<std::array<Point, 2>> Secant(const View& view, Point value, double m) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(m)) return std::nullopt;
    // Liang-Barsky on the segment across the view's x range.
    const Point from{view.x.low, value.y + m * (view.x.low - value.x)};
    const Point to{view.x.high, value.y + m * (view.x.high - value.x)};
    const double dy = to.y - from.y;
    double enter = 0, leave = 1;
    const auto clip = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0) enter = std::max(enter, t);
        else leave = std::min(leave, t);
        return enter <= leave;
    };
    if (!std::isfinite(dy) || !clip(-dy, from.y - view.v.low) || !clip(dy, view.v.high - from.y)) return std::nullopt;
    const double dx = to.x - from.x;
    return std::array<Point, 2>{Point{from.x + enter * dx, from.y + enter * dy}, Point{from.x + leave * dx, from.y + leave * dy}};
}

// ---------------------------------------------------------------------------
// Layout

namespace {

// A pixel row far outside the area stands for every value beyond it, so that
// no painter meets coordinates it cannot hold; the pieces in sight keep
// their slope, since the samples lie one pixel column apart.
double KeptNear(const Area& area, double row) {
    const double reach = 8.0 * (area.height + 100);
    return std::clamp(row, area.top - reach, area.top + area.height + reach);
}

// The curve's tolerance, shared between a stride's chord and the thinning
// of the chords' ends, whose strays add up.
constexpr double kStrideReach = kCurveTolerance / 2, kThinningReach = kCurveTolerance / 2;

// A piece with the points left out that lie within kThinningReach (in
// pixel rows) of the segment between the points kept on either side, so that
// a painter strokes a few long segments where the curve is nearly straight
// (an m line, a parabola seen from afar, a run held outside the area)
// instead of one per pixel column. In one pass, as x grows from point to
// point: from each kept point, the slopes that pass within reach of every
// point since narrow to an interval; the last point whose slope still lies
// in it ends the segment. A row distance bounds the distance to the segment.
std::vector<Point> Thinned(const std::vector<Point>& piece) {
    if (piece.size() < 3) return piece;
    std::vector<Point> kept{piece.front()};
    Point anchor = piece.front();
    double low = -INFINITY, high = INFINITY;  // the slopes within reach
    std::size_t end = 0;
    for (std::size_t k = 1; k < piece.size(); ++k) {
        const double dx = piece[k].x - anchor.x, dy = piece[k].y - anchor.y;
        const double slope = dy / dx;
        if (end != 0 && !(dx > 0 && slope >= low && slope <= high)) {
            // piece[k] lies out of reach: the segment ends at the point
            // before it, which starts the next.
            anchor = piece[end];
            kept.push_back(anchor);
            low = -INFINITY;
            high = INFINITY;
            end = 0;
            --k;
            continue;
        }
        if (dx > 0) {
            low = std::max(low, (dy - kThinningReach) / dx);
            high = std::min(high, (dy + kThinningReach) / dx);
        } else {
            low = high = NAN;  // a column again: the next point ends the segment
        }
        end = k;
    }
    kept.push_back(piece.back());
    return kept;
}

// The function's values across [from, to] (values of x), as pieces of
// finite points, thinned: at each pixel column, or, for a function whose
// second derivative is the constant bend, in strides of columns across
// which a chord strays at most kStrideReach from it (a parabola's chord
// over w columns strays |bend in pixels| w² / 8 at its middle). A stride
// with an end outside the area or not finite is sampled column by column,
// so that the curve leaves the area and its finite values where it does.
template <class F>
std::vector<std::vector<Point>> Sampled(F value, double from, double to, const View& view, const Area& area,
                                        double bend = NAN) {
    std::vector<std::vector<Point>> pieces;
    const double perPixel = view.x.Span() / area.width;
    const double first = std::max(from, view.x.low), last = std::min(to, view.x.high);
    if (!(first <= last)) return pieces;
    const auto columns = static_cast<long>(std::ceil((last - first) / perPixel));
    const double pixelBend = std::abs(bend * area.height / view.v.Span() * perPixel * perPixel);
    const double strideWidth = std::sqrt(8 * kStrideReach / pixelBend);  // infinite for a line, NaN unknown
    const long stride = strideWidth >= 2 ? static_cast<long>(std::min<double>(strideWidth, columns)) : 1;

    std::vector<Point> piece;
    const auto at = [&](long k) {
        const double x = k == columns ? last : first + k * perPixel;
        return Point{x, value(x)};
    };
    const auto inArea = [&](Point p) {
        return FiniteFloat(p.y) && p.y >= view.v.low && p.y <= view.v.high;
    };
    const auto add = [&](Point p) {
        if (!FiniteFloat(p.y)) {
            if (piece.size() > 1) pieces.push_back(Thinned(piece));
            piece.clear();
            return;
        }
        Point pixel = ToPixel(view, area, p);
        pixel.y = KeptNear(area, pixel.y);
        piece.push_back(pixel);
    };
    Point before = at(0);
    add(before);
    for (long k = 0; k < columns;) {
        const long next = std::min(k + stride, columns);
        const Point end = at(next);
        if (next - k > 1 && !(inArea(before) && inArea(end)))
            for (long j = k + 1; j < next; ++j) add(at(j));
        add(end);
        before = end;
        k = next;
    }
    if (piece.size() > 1) pieces.push_back(Thinned(piece));
    return pieces;
}

// The rows of a series in view as dots, when neighbours lie far enough apart.
std::vector<Point> Dots(const std::vector<Point>& points, const View& view, const Area& area, std::size_t rows,
                        double dotSpacing) {
    std::vector<Point> dots;
    if (points.empty()) return dots;
    if (rows > 1) {
        // x grows from row to row: the mean distance is the rows' spacing.
        const double spacing = (points.back().x - points.front().x) / static_cast<double>(points.size() - 1);
        if (points.size() > 1 && !(spacing / view.x.Span() * area.width > dotSpacing)) return dots;
    }
    const auto first = std::lower_bound(points.begin(), points.end(), view.x.low,
                                        [](const Point& p, double x) { return p.x < x; });
    for (auto p = first; p != points.end() && p->x <= view.x.high; ++p)
        if (view.v.Holds(p->y)) dots.push_back(ToPixel(view, area, *p));
    return dots;
}

}  // namespace

std::vector<std::vector<Point>> FunctionCurve(const table::SlopeValues& values, Range rowsX, const View& view,
                                              const Area& area) {
    if (area.width <= 0 || area.height <= 0) return {};
    return Sampled([&values](double x) { return table::FunctionAt(values, x); }, rowsX.low, rowsX.high, view, area,
                   2.0 * values.a);
}

Frame Layout(const TableCurves& curves, const Area& area, const std::vector<analysis::Mark>& marks,
             const std::optional<View>& wanted, double dotSpacing) {
    Frame frame;
    const std::optional<View> full = FullExtent(curves);
    if (!full || area.width <= 0 || area.height <= 0) return frame;
    const View view = wanted ? *wanted : *full;

    // The curves between the rows, from the table's own function.
    if (const std::optional<table::SlopeValues>& read = curves.Read()) {
        const table::SlopeValues values = *read;
        const Range rowsX = *curves.XRange();
        const auto f = [&values](double x) { return table::FunctionAt(values, x); };
        const auto m = [&values](double x) { return table::SlopeAt(values, x); };
        if (!curves.Points(Series::Function).empty())
            frame.lines[0] = Sampled(f, rowsX.low, rowsX.high, view, area, 2.0 * values.a);
        if (!curves.Points(Series::Slope).empty()) frame.lines[1] = Sampled(m, rowsX.low, rowsX.high, view, area);
    }
    for (std::size_t s = 0; s < kSeriesCount; ++s)
        frame.dots[s] = Dots(curves.Points(kSeries[s]), view, area, curves.RowCount(), dotSpacing);

    const auto column = [&](double x) { return ToPixel(view, area, Point{x, view.v.low}).x; };
    const auto row = [&](double v) { return ToPixel(view, area, Point{view.x.low, v}).y; };
    if (view.v.Holds(0)) frame.xAxisAt = row(0);
    if (view.x.Holds(0)) frame.yAxisAt = column(0);
    frame.xTicks = Ticks(view.x, curves.Separators());
    for (Tick& t : frame.xTicks) t.at = area.left + t.at * area.width;
    frame.yTicks = Ticks(view.v, curves.Separators());
    for (Tick& t : frame.yTicks) t.at = area.top + (1 - t.at) * area.height;
    // Only where the curve itself is drawn: marks need a point of f(x) to sit on.
    if (!curves.Points(Series::Function).empty()) {
        for (const analysis::Mark& m : marks)
            if (view.x.Holds(m.x) && view.v.Holds(m.y)) {
                const Point at = ToPixel(view, area, Point{m.x, m.y});
                frame.marks.push_back({m.label, at.x, at.y});
            }
    }
    return frame;
}

// ---------------------------------------------------------------------------
// Plot

void Plot::Show(TableCurves table, std::vector<analysis::Mark> marks) noexcept {
    spare_ = std::move(table_);
    table_ = std::move(table);
    marks_ = std::move(marks);
    view_.reset();
    frame_ = Frame();
    laidOutFor_.reset();
}

void Plot::SetView(const View& view) noexcept {
    view_ = view;
    laidOutFor_.reset();
}

void Plot::ResetView() noexcept {
    view_.reset();
    laidOutFor_.reset();
}

void Plot::Clear() noexcept {
    Show(TableCurves());
    // The buffers of the table shown until now serve the next one: freed,
    // their pages would go back to the system and be faulted in afresh,
    // which costs the next click more than filling them does.
    spare_.Clear();
}

TableCurves Plot::Recycled() noexcept {
    TableCurves recycled = std::move(spare_);
    spare_ = TableCurves();
    recycled.Clear();
    return recycled;
}

const Frame& Plot::FrameFor(const Area& area, double dotSpacing) {
    if (laidOutFor_ != area || laidOutSpacing_ != dotSpacing) {
        frame_ = Layout(table_, area, marks_, view_, dotSpacing);
        laidOutFor_ = area;
        laidOutSpacing_ = dotSpacing;
    }
    return frame_;
}

}  // namespace curve
