#include <gtest/gtest.h>

#include <cmath>

#include "window/curve_data.h"

namespace {

curve::TableCurves Parabola(int rows) {
    curve::TableCurves t;
    for (int i = 0; i < rows; ++i) {
        const float x = static_cast<float>(i - rows / 2);
        t.Add(table::SlopeRow{x, x * x, 2 * x});
    }
    return t;
}

TEST(CurvePlotTest, FrameIsLaidOutOncePerTableAndArea) {
    curve::Plot plot;
    const curve::Area area{4, 4, 300, 180};
    EXPECT_TRUE(plot.FrameFor(area).Empty());

    plot.Show(Parabola(100000));
    const curve::Frame* first = &plot.FrameFor(area);
    ASSERT_FALSE(first->Empty());
    // The same frame comes back for the same area: no second reduction.
    const std::vector<curve::Point> line = first->lines[0];
    EXPECT_EQ(&plot.FrameFor(area), first);
    EXPECT_EQ(plot.FrameFor(area).lines[0], line);
    // Reduced to at most four points per pixel column.
    EXPECT_LE(line.size(), 4u * 300);
    EXPECT_EQ(plot.FrameFor(area).lines[0], curve::Layout(plot.Table(), area).lines[0]);

    // Another area, another frame; another table, laid out anew.
    const curve::Area wider{4, 4, 600, 180};
    EXPECT_EQ(plot.FrameFor(wider).lines[0], curve::Layout(plot.Table(), wider).lines[0]);
    plot.Show(Parabola(3));
    EXPECT_EQ(plot.FrameFor(wider).lines[0], curve::Layout(plot.Table(), wider).lines[0]);
    EXPECT_EQ(plot.FrameFor(wider).lines[0].size(), 3u);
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
