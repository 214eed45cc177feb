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
    // One piece, one point per pixel column across the rows (the view has
    // a twentieth of their span as room on each side); 100000 rows that
    // close are no dots.
    ASSERT_EQ(line.size(), 1u);
    EXPECT_LE(line[0].size(), 302u);
    EXPECT_GE(line[0].size(), 270u);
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
    void SetUp() override {
        saved_ = numtext::NumberSettings;
        numtext::NumberSettings = {',', '.'};
    }
    void TearDown() override { numtext::NumberSettings = saved_; }
    numtext::NumberSettingsRecord saved_;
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
