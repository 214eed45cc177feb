// What the curve beside the list shows, computed apart from any painting:
// the points of one value table as two series (y = f(x) and the slope m over
// x), their ranges, the part of the plane in view with its zoom and pan, the
// curves sampled per pixel column from the table's own function, and the
// ticks with their labels. Knows nothing of any GUI toolkit.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "numtext/numtext.h"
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
    // The function the rows come from and the separators they are written
    // in: the curves between the rows are drawn from it, the ticks in them.
    void SetSource(const table::SlopeValues& read, numtext::NumberSettingsRecord separators) {
        read_ = read;
        separators_ = separators;
    }
    const std::optional<table::SlopeValues>& Read() const { return read_; }
    numtext::NumberSettingsRecord Separators() const { return separators_; }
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
    // Adds the point to one series when its value is finite, and widens the ranges by it.
    [[gnu::always_inline]] inline void Keep(Series series, float x, float value);

    std::array<std::vector<Point>, kSeriesCount> points_;
    std::optional<Range> x_, values_;
    std::size_t rows_ = 0;
    std::optional<table::SlopeValues> read_;
    numtext::NumberSettingsRecord separators_;
};

// A range with some room around it, so that no point sits on the edge; a
// range of (almost) one value becomes one of at least 1 around its middle.
Range Padded(Range r);

// A tick: its place as a fraction of the range (0 at low, 1 at high) and the
// number's text as WriteNumber writes it.
struct Tick {
    double at;
    std::string label;
};

// Round steps (1, 2 or 5 times a power of ten, at least 0.01 since labels
// show two decimals) giving a few ticks inside r, written in separators.
std::vector<Tick> Ticks(Range r, numtext::NumberSettingsRecord separators = numtext::NumberSettings);
// The step those ticks take for a range of this span (before the 0.01 floor).
double TickStep(double span);

// The plot area in pixels, inside the widget.
struct Area {
    double left, top;
    int width, height;
    bool operator==(const Area&) const = default;
};

// The part of the plane in view: x across, the values (both series share
// one axis) up.
struct View {
    Range x, v;
    bool operator==(const View&) const = default;
};

// The table's full extent: both ranges with some room around them.
std::optional<View> FullExtent(const TableCurves& curves);

// Pixels of the area and values of the view, both ways.
Point ToPixel(const View& view, const Area& area, Point value);
Point ToValue(const View& view, const Area& area, Point pixel);

// The zoom of one notch of the wheel (a pinch counts in these notches too).
inline constexpr double kZoomPerNotch = 1.25;

// The wheel: notches > 0 zoom in, both axes by kZoomPerNotch a notch, around the
// value under pixel. Nothing (the view stays) where a tick step would fall
// below 0.01 or a bound would leave the finite 32-bit floats.
std::optional<View> Zoomed(const View& view, const Area& area, Point pixel, int notches);
// A drag by this many pixels moves the plane with the pointer; nothing where
// a bound would leave the finite 32-bit floats.
std::optional<View> Panned(const View& view, const Area& area, double dx, double dy);
// The view's bounds all lie within the finite 32-bit floats, and its steps
// do not fall below 0.01.
bool Allowed(const View& view);

// The line through value at slope m, cut to the view; nothing where it
// misses it or m or the point is not finite.
std::optional<std::array<Point, 2>> Secant(const View& view, Point value, double m);

// Everything a painter draws for a table, in the widget's pixel coordinates.
struct Frame {
    // Each series as the curve it is, sampled per pixel column from the
    // table's function over the rows' x range: pieces split where a value
    // is not finite.
    std::array<std::vector<std::vector<Point>>, kSeriesCount> lines;
    // The rows as dots, where they lie far enough apart (a single row always).
    std::array<std::vector<Point>, kSeriesCount> dots;
    std::optional<double> xAxisAt;                        // the pixel row of y = 0, when in view
    std::optional<double> yAxisAt;                        // the pixel column of x = 0, when in view
    std::vector<Tick> xTicks, yTicks;                     // at: pixel column, pixel row
    std::vector<analysis::Mark> marks;                    // those in view, in pixels
    bool Empty() const {
        for (std::size_t s = 0; s < kSeriesCount; ++s)
            if (!lines[s].empty() || !dots[s].empty()) return false;
        return true;
    }
};

// A table's f as the plot draws it between its rows: sampled per pixel
// column over rowsX (the x of its rows) within the view, in pieces split
// where a value is not finite.
std::vector<std::vector<Point>> FunctionCurve(const table::SlopeValues& values, Range rowsX, const View& view,
                                              const Area& area);

// Rows closer than this many pixels at 96 dpi are not drawn as dots; on a
// denser canvas (a saved picture's too) as many more as its density says,
// so that a picture shows dots where the screen does.
inline constexpr double kDotSpacing = 4;
inline constexpr double DotSpacing(int dpi) { return kDotSpacing * dpi / 96; }
// How far, in pixel rows, a drawn curve may stray from the function's value
// at any pixel column.
inline constexpr double kCurveTolerance = 1.0 / 16;

// Empty when the table kept no point. view: the table's full extent when
// not given; rows as dots where they lie more than dotSpacing apart.
Frame Layout(const TableCurves& curves, const Area& area, const std::vector<analysis::Mark>& marks = {},
             const std::optional<View>& view = std::nullopt, double dotSpacing = kDotSpacing);

// The table a plot shows, with its frame worked out once per table and plot
// area rather than at every repaint.
class Plot {
public:
    // Shows this table at its full extent, with these marks on its f(x)
    // curve, in place of the one shown.
    void Show(TableCurves table, std::vector<analysis::Mark> marks = {}) noexcept;
    // The part of the plane in view: the full extent, or what zoom and pan made of it.
    std::optional<View> CurrentView() const { return view_ ? view_ : FullExtent(table_); }
    void SetView(const View& view) noexcept;
    void ResetView() noexcept;
    // Shows nothing; keeps the buffers of the table shown until now, empty,
    // for the next one.
    void Clear() noexcept;
    // The table shown before the present one, emptied, with its buffers:
    // filling it for the next table spares allocating them anew.
    TableCurves Recycled() noexcept;
    const std::vector<analysis::Mark>& Marks() const { return marks_; }

    const TableCurves& Table() const { return table_; }
    // The frame for this area (rows as dots where they lie more than
    // dotSpacing apart); laid out again only when the area, the spacing or
    // the table changed.
    const Frame& FrameFor(const Area& area, double dotSpacing = kDotSpacing);

private:
    TableCurves table_;
    TableCurves spare_;
    std::vector<analysis::Mark> marks_;
    std::optional<View> view_;  // nothing: the full extent
    Frame frame_;
    std::optional<Area> laidOutFor_;
    double laidOutSpacing_ = kDotSpacing;
};

}  // namespace curve
