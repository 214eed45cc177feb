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
