#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "numtext/numtext.h"
#include "numtext/tests/separators_fixture.h"
#include "window/curve_data.h"

namespace {

curve::TableCurves Parabola(int rows) {
    curve::TableCurves t;
    for (int i = 0; i < rows; ++i) {
        const float x = static_cast<float>(i - rows / 2);
        t.Add(table::SlopeRow{x, x * x, 2 * x});
    }
    t.SetSource(table::SlopeValues{1, 0, 0, static_cast<float>(-rows / 2), static_cast<float>(rows - rows / 2), 1}, {});
    return t;
}

TEST(CurvePlotTest, FrameIsLaidOutOncePerTableAndArea) {
    curve::Plot plot;
    const curve::Area area{4, 4, 300, 180};
    EXPECT_TRUE(plot.FrameFor(area).Empty());

    plot.Show(Parabola(100000));
    const curve::Frame* first = &plot.FrameFor(area);
    ASSERT_FALSE(first->Empty());
    // The same frame comes back for the same area: not sampled again.
    const auto line = first->lines[0];
    EXPECT_EQ(&plot.FrameFor(area), first);
    EXPECT_EQ(plot.FrameFor(area).lines[0], line);
    // One piece across the rows (the view has a twentieth of their span as
    // room on each side), far fewer points than pixel columns; 100000 rows
    // that close are no dots.
    ASSERT_EQ(line.size(), 1u);
    EXPECT_GE(line[0].size(), 3u);
    EXPECT_LE(line[0].size(), 100u);
    EXPECT_TRUE(first->dots[0].empty());
    EXPECT_EQ(plot.FrameFor(area).lines[0], curve::Layout(plot.Table(), area).lines[0]);

    // Another area, another frame; another table, laid out anew.
    const curve::Area wider{4, 4, 600, 180};
    EXPECT_EQ(plot.FrameFor(wider).lines[0], curve::Layout(plot.Table(), wider).lines[0]);
    plot.Show(Parabola(3));
    EXPECT_EQ(plot.FrameFor(wider).lines[0], curve::Layout(plot.Table(), wider).lines[0]);
    EXPECT_EQ(plot.FrameFor(wider).dots[0].size(), 3u);
    plot.Clear();
    EXPECT_TRUE(plot.FrameFor(wider).Empty());
    EXPECT_EQ(plot.Table().RowCount(), 0u);
}

}  // namespace

namespace {

TEST(CurvePlotTest, MarksInsideThePlottedRangeOnly) {
    // x from -3 to 3 on y = x^2 + 2x - 3: the vertex (-1, -4) and both roots lie inside.
    curve::TableCurves t;
    for (float x = -3; x < 3.01f; x += 0.5f) t.Add(table::SlopeRow{x, x * x + 2 * x - 3, 2 * x + 2});
    const std::vector<analysis::Mark> marks{{"S", -1, -4}, {"N1", -3, 0}, {"N2", 1, 0}, {"far", 100, 0}};
    const curve::Area area{0, 0, 200, 100};
    const curve::Frame frame = curve::Layout(t, area, marks);
    ASSERT_EQ(frame.marks.size(), 3u);
    EXPECT_EQ(frame.marks[0].label, "S");
    // The vertex is the lowest point: at the bottom of the value range, left of the middle.
    EXPECT_GT(frame.marks[0].y, frame.marks[1].y);
    EXPECT_LT(frame.marks[0].x, frame.marks[2].x);
    EXPECT_LT(frame.marks[1].x, frame.marks[0].x);
    // The roots sit on the x axis.
    ASSERT_TRUE(frame.xAxisAt.has_value());
    EXPECT_DOUBLE_EQ(frame.marks[1].y, *frame.xAxisAt);
    EXPECT_DOUBLE_EQ(frame.marks[2].y, *frame.xAxisAt);

    curve::Plot plot;
    plot.Show(t, marks);
    EXPECT_EQ(plot.FrameFor(area).marks.size(), 3u);
    plot.Clear();
    EXPECT_TRUE(plot.Marks().empty());
    EXPECT_TRUE(plot.FrameFor(area).marks.empty());
}

}  // namespace

namespace {

using Points = std::vector<curve::Point>;
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(CurveDataTest, EachSeriesLeavesOutItsOwnNonFiniteRows) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    curve::TableCurves table;
    for (const table::SlopeRow& row : {table::SlopeRow{0, 0, 0}, {1, nan, 2}, {2, 4, kInf}, {nan, 9, 6}, {kInf, 1, 1},
                                       {-kInf, 1, 1}, {3, -kInf, 6}, {4, 16, 8}})
        table.Add(row);
    EXPECT_EQ(table.RowCount(), 8u);
    EXPECT_EQ(table.Points(curve::Series::Function), (Points{{0, 0}, {2, 4}, {4, 16}}));
    EXPECT_EQ(table.Points(curve::Series::Slope), (Points{{0, 0}, {1, 2}, {3, 6}, {4, 8}}));
    EXPECT_EQ(table.XRange(), std::optional(curve::Range{0, 4}));
    EXPECT_EQ(table.ValueRange(), std::optional(curve::Range{0, 16}));
}

class CurveTicksTest : public ::testing::Test {
protected:
    separators_fixture::WithSeparators separators_{separators_fixture::kGerman};
};

TEST_F(CurveTicksTest, TicksAreRoundAndWrittenWithTheSeparators) {
    struct Case {
        const char* name;
        double low, high;
        std::vector<double> values;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"step 1", -0.1, 2.1, {0, 1, 2}, {"0,00", "1,00", "2,00"}},
        {"step 0,2", 0.05, 0.75, {0.2, 0.4, 0.6}, {"0,20", "0,40", "0,60"}},
        {"thousands", -600.0, 12600.0, {0, 5000, 10000}, {"0,00", "5.000,00", "10.000,00"}},
        {"below zero", -7.0, -1.0, {-6, -4, -2}, {"-6,00", "-4,00", "-2,00"}},
        {"never finer than 0,01", -0.004, 0.013, {0, 0.01}, {"0,00", "0,01"}},
        {"beyond 32-bit floats left out", 1.1e38, 4e38, {2e38, 3e38}, {numtext::WriteNumber(2e38f), numtext::WriteNumber(3e38f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<curve::Tick> ticks = curve::Ticks(curve::Range{c.low, c.high});
        std::vector<std::string> written;
        for (const curve::Tick& t : ticks) written.push_back(t.label);
        EXPECT_EQ(written, c.labels);
        ASSERT_EQ(ticks.size(), c.values.size());
        for (std::size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i].at, (c.values[i] - c.low) / (c.high - c.low), 1e-9) << written[i];
    }
}

}  // namespace

namespace {

// The polyline's pixel row at pixel column x, between its points around x.
std::optional<double> RowAt(const std::vector<std::vector<curve::Point>>& pieces, double x) {
    for (const auto& piece : pieces)
        for (std::size_t i = 1; i < piece.size(); ++i)
            if (piece[i - 1].x <= x && x <= piece[i].x) {
                const double dx = piece[i].x - piece[i - 1].x;
                const double t = dx > 0 ? (x - piece[i - 1].x) / dx : 0;
                return piece[i - 1].y + t * (piece[i].y - piece[i - 1].y);
            }
    return std::nullopt;
}

// However few points a curve keeps, at every pixel column where the
// function's value lies in the area the curve passes within the tolerance
// of it, and it is drawn from the first column of the rows to the last:
// parabolas flat and steep, a line, zoomed in until the curve leaves the
// area, and far out.
TEST(CurveSamplingTest, EveryColumnWithinTheToleranceOfTheFunction) {
    struct Case {
        const char* name;
        table::SlopeValues values;
        curve::View view;
        std::size_t mostPoints;  // in an area 300 pixels wide
    };
    const std::vector<Case> cases{
        {"flat parabola", {1, 2, -3, -2, 2, 0.5f}, {{-2.2, 2.2}, {-5, 6}}, 70},
        {"steep parabola", {40, 0, 0, -3, 3, 0.5f}, {{-3.3, 3.3}, {-10, 400}}, 110},
        {"line", {0, -3, 1, -10, 10, 1}, {{-11, 11}, {-40, 40}}, 2},
        {"zoomed into the vertex", {1, 2, -3, -2, 2, 0.5f}, {{-1.3, -0.7}, {-4.05, -3.95}}, 150},
        {"leaving at both sides", {-2, 0, 10, -10, 10, 1}, {{-4, 4}, {-2, 12}}, 200},
        {"from afar", {0.5f, -2, -6, -4, 8, 0.5f}, {{-40, 40}, {-300, 300}}, 20},
        {"huge values", {1e30f, 0, 0, -1e4f, 1e4f, 1}, {{-1e4, 1e4}, {-1e37, 1e38}}, 90},
    };
    for (const curve::Area area : {curve::Area{4, 4, 300, 180}, curve::Area{10, 6, 1200, 700}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const curve::Range rows{c.values.x1, c.values.x2};
            const auto pieces = curve::FunctionCurve(c.values, rows, c.view, area);
            ASSERT_FALSE(pieces.empty());
            std::size_t points = 0;
            for (const auto& piece : pieces) points += piece.size();
            EXPECT_LE(points, c.mostPoints * static_cast<std::size_t>(area.width) / 300);
            const double left = std::max(rows.low, c.view.x.low), right = std::min(rows.high, c.view.x.high);
            EXPECT_DOUBLE_EQ(pieces.front().front().x, curve::ToPixel(c.view, area, {left, 0}).x);
            EXPECT_DOUBLE_EQ(pieces.back().back().x, curve::ToPixel(c.view, area, {right, 0}).x);
            int checked = 0;
            for (double px = pieces.front().front().x; px <= pieces.back().back().x; px += 1) {
                const double x = curve::ToValue(c.view, area, {px, 0}).x;
                const double row = curve::ToPixel(c.view, area, {x, table::FunctionAt(c.values, x)}).y;
                if (!(row >= area.top && row <= area.top + area.height)) continue;
                const std::optional<double> drawn = RowAt(pieces, px);
                ASSERT_TRUE(drawn.has_value()) << px;
                EXPECT_NEAR(*drawn, row, curve::kCurveTolerance * 1.01) << "column " << px;
                ++checked;
            }
            EXPECT_GT(checked, 10);
        }
    }
}

}  // namespace
