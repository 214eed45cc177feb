// What the curve beside the list shows, computed apart from any painting:
// the points of one value table as two series (y = f(x) and the slope m over
// x), their ranges, the reduction to a few points per pixel column, and the
// ticks with their labels. Knows nothing of any GUI toolkit.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "table/slope_table.h"
#include "window/analysis.h"

namespace curve {

enum class Series { Function, Slope };  // y = f(x), and m
inline constexpr std::array kSeries{Series::Function, Series::Slope};
inline constexpr std::size_t kSeriesCount = kSeries.size();

struct Point {
    double x, y;
    bool operator==(const Point&) const = default;
};

struct Range {
    double low, high;
    double Span() const { return high - low; }
    bool Holds(double v) const { return low <= v && v <= high; }
    bool operator==(const Range&) const = default;
};

// The rows of one table, split into the two series. Each series leaves out a
// row whose x or whose own value (y, or m) is NaN or infinite; the other
// series keeps that row when its own value is finite. The kept points are
// joined in the order of the rows.
class TableCurves {
public:
    void Add(const table::SlopeRow& row);
    // Takes nothing any more, but keeps its buffers for the next table.
    void Clear() noexcept;
    // Room for this many rows in each series.
    void Reserve(std::size_t rows);

    // Rows taken, left out or not.
    std::size_t RowCount() const { return rows_; }
    const std::vector<Point>& Points(Series s) const { return points_[static_cast<std::size_t>(s)]; }
    bool HasPoints() const;

    // Over the kept points of both series; nothing without any.
    const std::optional<Range>& XRange() const { return x_; }
    // Both series share one value axis.
    const std::optional<Range>& ValueRange() const { return values_; }

private:
    std::array<std::vector<Point>, kSeriesCount> points_;
    std::optional<Range> x_, values_;
    std::size_t rows_ = 0;
};

// A range with some room around it, so that no point sits on the edge; a
// range of (almost) one value becomes one of at least 1 around its middle.
Range Padded(Range r);

// Points of a series drawn into columns of equal width across x: in each run
// of neighbouring points that fall into the same column only the first, the
// lowest, the highest and the last are kept (at most four, in their order),
// so the line through them covers the same pixels as the line through all.
std::vector<Point> Decimate(std::span<const Point> points, Range x, int columns);

// A tick: its place as a fraction of the range (0 at low, 1 at high) and the
// number's text as WriteNumber writes it.
struct Tick {
    double at;
    std::string label;
};

// Round steps (1, 2 or 5 times a power of ten, at least 0.01 since labels
// show two decimals) giving a few ticks inside r.
std::vector<Tick> Ticks(Range r);

// The plot area in pixels, inside the widget.
struct Area {
    double left, top;
    int width, height;
    bool operator==(const Area&) const = default;
};

// Everything a painter draws, in the widget's pixel coordinates.
struct Frame {
    std::array<std::vector<Point>, kSeriesCount> lines;  // one point: a dot
    std::optional<double> xAxisAt;                        // the pixel row of y = 0, when in view
    std::optional<double> yAxisAt;                        // the pixel column of x = 0, when in view
    std::vector<Tick> xTicks, yTicks;                     // at: pixel column, pixel row
    std::vector<analysis::Mark> marks;                    // those in the plotted range, in pixels
    bool Empty() const { return lines[0].empty() && lines[1].empty(); }
};

// Empty when the table kept no point. Marks on the f(x) curve are placed
// when they lie inside the plotted range.
Frame Layout(const TableCurves& curves, const Area& area, const std::vector<analysis::Mark>& marks = {});

// The table a plot shows, with its frame worked out once per table and plot
// area rather than at every repaint.
class Plot {
public:
    // Shows this table, with these marks on its f(x) curve, in place of the one shown.
    void Show(TableCurves table, std::vector<analysis::Mark> marks = {}) noexcept;
    // Shows nothing, and lets go of the memory of the tables shown.
    void Clear() noexcept;
    // The table shown before the present one, emptied, with its buffers:
    // filling it for the next table spares allocating them anew.
    TableCurves Recycled() noexcept;
    const std::vector<analysis::Mark>& Marks() const { return marks_; }

    const TableCurves& Table() const { return table_; }
    // The frame for this area; laid out again only when the area or the table changed.
    const Frame& FrameFor(const Area& area);

private:
    TableCurves table_;
    TableCurves spare_;
    std::vector<analysis::Mark> marks_;
    Frame frame_;
    std::optional<Area> laidOutFor_;
};

}  // namespace curve
