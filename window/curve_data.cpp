#include "window/curve_data.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "numtext/numtext.h"

namespace curve {

namespace {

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
    const float values[kSeriesCount] = {row.y, row.m};
    for (std::size_t s = 0; s < kSeriesCount; ++s) {
        if (!std::isfinite(values[s])) continue;
        points_[s].push_back(Point{row.x, values[s]});
        if (!x_) {
            x_ = Range{row.x, row.x};
            values_ = Range{values[s], values[s]};
            continue;
        }
        // Plain comparisons: this runs for every row of every table.
        if (row.x < x_->low) x_->low = row.x;
        if (row.x > x_->high) x_->high = row.x;
        if (values[s] < values_->low) values_->low = values[s];
        if (values[s] > values_->high) values_->high = values[s];
    }
}

void TableCurves::Clear() noexcept {
    for (std::vector<Point>& series : points_) series.clear();
    x_.reset();
    values_.reset();
    rows_ = 0;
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

std::vector<Point> Decimate(std::span<const Point> points, Range x, int columns) {
    std::vector<Point> kept;
    if (points.empty()) return kept;
    columns = std::max(columns, 1);
    const double span = x.Span();
    const double perUnit = span > 0 ? columns / span : 0;
    const double lastColumn = columns - 1;
    const auto columnOf = [&](double v) {
        // Clamped first, so that the conversion, which cuts toward zero and
        // so floors what is not negative, never sees a value out of range.
        const double c = std::clamp((v - x.low) * perUnit, 0.0, lastColumn);
        return static_cast<int>(c);
    };
    const auto keepRun = [&](std::size_t first, std::size_t lowest, std::size_t highest, std::size_t last) {
        std::array<std::size_t, 4> run{first, lowest, highest, last};
        std::sort(run.begin(), run.end());
        const auto end = std::unique(run.begin(), run.end());
        for (auto i = run.begin(); i != end; ++i) kept.push_back(points[*i]);
    };

    // One pass, each point's column worked out once.
    std::size_t first = 0, lowest = 0, highest = 0;
    int column = columnOf(points[0].x);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const int c = columnOf(points[i].x);
        if (c != column) {
            keepRun(first, lowest, highest, i - 1);
            first = lowest = highest = i;
            column = c;
            continue;
        }
        if (points[i].y < points[lowest].y) lowest = i;
        if (points[i].y > points[highest].y) highest = i;
    }
    keepRun(first, lowest, highest, points.size() - 1);
    return kept;
}

std::vector<Tick> Ticks(Range r) {
    constexpr double kWanted = 4;       // steps across the range, about
    constexpr double kSmallest = 0.01;  // the labels' last decimal
    constexpr int kMost = 12;
    std::vector<Tick> ticks;
    const double span = r.Span();
    if (!(span > 0) || !std::isfinite(span)) return ticks;
    const double step = std::max(RoundStep(span / kWanted), kSmallest);
    const double first = std::ceil(r.low / step);
    for (int k = 0; k < kMost; ++k) {
        double value = (first + k) * step;
        if (value > r.high) break;
        if (value == 0) value = 0;  // no "-0,00" where ceil gave -0
        // A label is written from a 32-bit number like every value in the table.
        if (std::abs(value) > FLT_MAX) continue;
        ticks.push_back(Tick{(value - r.low) / span, numtext::WriteNumber(static_cast<float>(value))});
    }
    return ticks;
}

// ---------------------------------------------------------------------------
// Layout

Frame Layout(const TableCurves& curves, const Area& area, const std::vector<analysis::Mark>& marks) {
    Frame frame;
    if (!curves.HasPoints() || area.width <= 0 || area.height <= 0) return frame;
    const Range x = Padded(*curves.XRange());
    const Range v = Padded(*curves.ValueRange());
    const auto column = [&](double at) { return area.left + at * area.width; };
    const auto row = [&](double at) { return area.top + (1 - at) * area.height; };

    for (std::size_t s = 0; s < kSeriesCount; ++s) {
        const std::vector<Point> kept = Decimate(curves.Points(kSeries[s]), x, area.width);
        frame.lines[s].reserve(kept.size());
        for (const Point& p : kept)
            frame.lines[s].push_back(Point{column((p.x - x.low) / x.Span()), row((p.y - v.low) / v.Span())});
    }
    if (v.Holds(0)) frame.xAxisAt = row((0 - v.low) / v.Span());
    if (x.Holds(0)) frame.yAxisAt = column((0 - x.low) / x.Span());
    frame.xTicks = Ticks(x);
    for (Tick& t : frame.xTicks) t.at = column(t.at);
    frame.yTicks = Ticks(v);
    for (Tick& t : frame.yTicks) t.at = row(t.at);
    // Only where the curve itself is drawn: marks need a point of f(x) to sit on.
    if (!curves.Points(Series::Function).empty()) {
        for (const analysis::Mark& m : marks)
            if (x.Holds(m.x) && v.Holds(m.y)) frame.marks.push_back({m.label, column((m.x - x.low) / x.Span()), row((m.y - v.low) / v.Span())});
    }
    return frame;
}

// ---------------------------------------------------------------------------
// Plot

void Plot::Show(TableCurves table, std::vector<analysis::Mark> marks) noexcept {
    spare_ = std::move(table_);
    table_ = std::move(table);
    marks_ = std::move(marks);
    frame_ = Frame();
    laidOutFor_.reset();
}

void Plot::Clear() noexcept {
    Show(TableCurves());
    spare_ = TableCurves();
}

TableCurves Plot::Recycled() noexcept {
    TableCurves recycled = std::move(spare_);
    spare_ = TableCurves();
    recycled.Clear();
    return recycled;
}

const Frame& Plot::FrameFor(const Area& area) {
    if (laidOutFor_ != area) {
        frame_ = Layout(table_, area, marks_);
        laidOutFor_ = area;
    }
    return frame_;
}

}  // namespace curve
