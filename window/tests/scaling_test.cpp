#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "window/layout.h"
#include "window/scaling.h"

namespace {

const layout::Control& Named(std::string_view name) {
    for (const layout::Control& c : layout::kControls)
        if (c.name == name) return c;
    throw std::out_of_range(std::string(name));
}

TEST(ScalingTest, RoundingRules) {
    // Places and sizes: halves to even; fonts: halves away from zero.
    EXPECT_EQ(scaling::ScaleHalfEven(1, 144), 2);    // 1.5
    EXPECT_EQ(scaling::ScaleHalfEven(3, 144), 4);    // 4.5
    EXPECT_EQ(scaling::ScaleHalfEven(5, 144), 8);    // 7.5
    EXPECT_EQ(scaling::ScaleHalfEven(-3, 144), -4);  // -4.5
    EXPECT_EQ(scaling::ScaleHalfEven(31, 120), 39);  // 38.75
    EXPECT_EQ(scaling::ScaleHalfAway(-19, 144), -29);  // -28.5
    EXPECT_EQ(scaling::ScaleHalfAway(19, 144), 29);
    EXPECT_EQ(scaling::ScaleHalfAway(-1, 144), -2);
    EXPECT_EQ(scaling::ScaleHalfAway(-19, 96), -19);
}

TEST(ScalingTest, TheWindowAt144Dpi) {
    EXPECT_EQ(scaling::ScaledClientArea(144), (scaling::Rect{0, 0, 1032, 678}));
    EXPECT_EQ(scaling::ScaledPlace(Named("lb_wertetab"), 144), (scaling::Rect{52, 274, 418, 366}));
    EXPECT_EQ(scaling::ScaledPlace(Named("BitBtn1"), 144), (scaling::Rect{792, 596, 194, 45}));
    EXPECT_EQ(scaling::ScaledPlace(Named("bberechnungen"), 144), (scaling::Rect{46, 200, 195, 46}));
    EXPECT_EQ(scaling::ScaledFontHeight(144), -29);
    for (const layout::Control& c : layout::kControls)
        EXPECT_EQ(scaling::ScaledPlace(c, 96), (scaling::Rect{c.left, c.top, c.width, c.height})) << c.name;
}

TEST(ScalingTest, TabOrderIsOneRunFromZero) {
    std::vector<int> order;
    for (const layout::Control& c : layout::kControls)
        if (c.tabOrder >= 0) order.push_back(c.tabOrder);
    std::sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i));
    EXPECT_EQ(order.size(), 10u);
}

}  // namespace
