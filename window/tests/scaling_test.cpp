/*
 * Checks the sums that turn a layout drawn for 96 dpi into pixels at other densities, and the
 * control table those sums read. A place goes from the table through ScaledPlace. PlaceAt then
 * adds the extra width of a wider window, and CssPlace divides the same pixels by a page's ratio.
 * Font heights take their own path, because they round halves differently from places. Expected
 * values are mostly fixed numbers, backed by loops over the whole table. ScaleOnce is the one
 * object here that remembers earlier calls, so its test depends on their order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "window/layout.h"
#include "window/scaling.h"

namespace {

// Looks a control up by its stored name and returns a reference into the table itself. An unknown
// name throws, so a misspelling fails the test instead of comparing some other control.
const layout::Control& Named(std::string_view name) {
    for (const layout::Control& c : layout::kControls)
        if (c.name == name) return c;
    throw std::out_of_range(std::string(name));
}

TEST(ScalingTest, RoundingAtHalvesAndBetween) {
    // The name is the unrounded result of value * dpi / 96: 35 at 144 dpi is 52.5, which goes to
    // 52 by halves to even and to 53 by halves away from zero. The two columns differ only where
    // the even neighbour is the one nearer zero; 595.5 gives 596 in both.
    struct Case {
        const char* name;
        int value, dpi, halfEven, halfAway;
    };
    const Case cases[] = {
        {"52.5", 35, 144, 52, 53},     {"274.5", 183, 144, 274, 275}, {"595.5", 397, 144, 596, 596},
        {"-28.5", -19, 144, -28, -29}, {"28.5", 19, 144, 28, 29},     {"0.5", 1, 48, 0, 1},
        {"-0.5", -1, 48, 0, -1},       {"1.5", 3, 48, 2, 2},          {"exact", 688, 120, 860, 860},
        {"below half", 10, 100, 10, 10},  // 10.4166...
        {"above half", 14, 100, 15, 15},  // 14.5833...
        {"design", 452, 96, 452, 452},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scaling::ScaleHalfEven(c.value, c.dpi), c.halfEven) << c.name;
        EXPECT_EQ(scaling::ScaleHalfAway(c.value, c.dpi), c.halfAway) << c.name;
    }
}

TEST(ScalingTest, RoundingRules) {
    // Places and sizes: halves to even; fonts: halves away from zero.
    EXPECT_EQ(scaling::ScaleHalfEven(1, 144), 2);    // 1.5
    // 4.5 goes down to 4 and 7.5 below goes up to 8, so neither always rounding up nor always
    // rounding down would pass both.
    EXPECT_EQ(scaling::ScaleHalfEven(3, 144), 4);    // 4.5
    EXPECT_EQ(scaling::ScaleHalfEven(5, 144), 8);    // 7.5
    EXPECT_EQ(scaling::ScaleHalfEven(-3, 144), -4);  // -4.5
    EXPECT_EQ(scaling::ScaleHalfEven(31, 120), 39);  // 38.75
    EXPECT_EQ(scaling::ScaleHalfAway(-19, 144), -29);  // -28.5
    EXPECT_EQ(scaling::ScaleHalfAway(19, 144), 29);
    EXPECT_EQ(scaling::ScaleHalfAway(-1, 144), -2);
    // At 96 dpi the factor is 1 and nothing is rounded.
    EXPECT_EQ(scaling::ScaleHalfAway(-19, 96), -19);
}

TEST(ScalingTest, TheWindowAt144Dpi) {
    EXPECT_EQ(scaling::ScaledClientArea(144), (scaling::Rect{0, 0, 1032, 678}));
    // The design place is 35, 183, 279, 244. The width is scaled by itself, 279 * 1.5 = 418.5 to
    // 418, and not taken from the scaled right edge, which would be 471 - 52 = 419.
    EXPECT_EQ(scaling::ScaledPlace(Named("lb_wertetab"), 144), (scaling::Rect{52, 274, 418, 366}));
    EXPECT_EQ(scaling::ScaledPlace(Named("BitBtn1"), 144), (scaling::Rect{792, 596, 194, 45}));
    EXPECT_EQ(scaling::ScaledPlace(Named("bberechnungen"), 144), (scaling::Rect{46, 200, 195, 46}));
    // The height is negative: -19 * 1.5 = -28.5 goes away from zero to -29, where halves to even
    // would give -28.
    EXPECT_EQ(scaling::ScaledFontHeight(144), -29);
    for (const layout::Control& c : layout::kControls)
        EXPECT_EQ(scaling::ScaledPlace(c, 96), (scaling::Rect{c.left, c.top, c.width, c.height})) << c.name;
}

// A window wider than designed gives its extra width to the plot and the
// analysis above it, which keep their right margin; at the design size, and
// in a smaller window or a higher one, every control keeps its place.
TEST(ScalingTest, ThePlotAndTheAnalysisGrowWithTheWindowsWidth) {
    struct Case {
        int dpi, width, height;
    };
    // At each density: the exact design size, a wider window and a smaller one. At 96 dpi also one
    // pixel too wide, the smallest growth there is, and a window that is only higher.
    const Case cases[] = {
        {96, 688, 452},   {96, 1200, 452},  {96, 500, 300},  {96, 689, 452}, {96, 688, 900},
        {144, 1032, 678}, {144, 1800, 678}, {144, 750, 450},
    };
    for (const Case& c : cases) {
        const scaling::Rect design = scaling::ScaledClientArea(c.dpi);
        // 1200 wide at 96 dpi leaves 1200 - 688 = 512 to hand out. For 500 the difference is
        // negative and counts as 0, so no control shrinks.
        const int extra = std::max(0, c.width - design.width);
        for (const layout::Control& control : layout::kControls) {
            const std::string at = std::string(control.name) + " in " + std::to_string(c.width) + "x" +
                                   std::to_string(c.height) + " at " + std::to_string(c.dpi) + " dpi";
            const scaling::Rect scaled = scaling::ScaledPlace(control, c.dpi);
            const bool grows = control.name == "pb_kurve" || control.name == "lb_analyse";
            const scaling::Rect got = scaling::PlaceAt(control, c.dpi, c.width, c.height);
            EXPECT_EQ(got, (scaling::Rect{scaled.left, scaled.top, scaled.width + (grows ? extra : 0), scaled.height})) << at;
            // The margin is compared only when there is extra width; otherwise the place has just
            // been checked against the scaled one.
            if (grows && extra > 0) {
                EXPECT_EQ(c.width - (got.left + got.width), design.width - (scaled.left + scaled.width)) << "right margin of " << at;
            }
        }
    }
    // 31 pixels of right margin at the design density, 47 at 144 dpi.
    EXPECT_EQ(scaling::PlaceAt(Named("pb_kurve"), 96, 1200, 452), (scaling::Rect{330, 183, 839, 205}));
    // The width is 327 as designed plus 512 extra, 839, which leaves 1200 - (330 + 839) = 31. At
    // 144 dpi it is 490 + 768 = 1258, leaving 47.
    EXPECT_EQ(scaling::PlaceAt(Named("lb_analyse"), 96, 1200, 452), (scaling::Rect{330, 133, 839, 45}));
    EXPECT_EQ(scaling::PlaceAt(Named("pb_kurve"), 144, 1800, 678), (scaling::Rect{495, 274, 1258, 308}));
    EXPECT_EQ(scaling::PlaceAt(Named("lb_analyse"), 144, 1800, 678), (scaling::Rect{495, 200, 1258, 68}));
}

// A page at a devicePixelRatio puts each control on the device pixels the
// desktop gives it at that density.
TEST(ScalingTest, APageAtAPixelRatioCoversTheDesktopsPixels) {
    EXPECT_EQ(scaling::DpiOfPixelRatio(1), 96);
    EXPECT_EQ(scaling::DpiOfPixelRatio(1.5), 144);
    EXPECT_EQ(scaling::DpiOfPixelRatio(1.25), 120);
    EXPECT_EQ(scaling::DpiOfPixelRatio(2.0 / 3), 64);
    // Zero, negative, not a number and absurdly large: none can be a real ratio, and each falls
    // back to the design density.
    for (const double odd : {0.0, -1.0, std::nan(""), 1e9}) EXPECT_EQ(scaling::DpiOfPixelRatio(odd), 96) << odd;
    for (const double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        const int dpi = scaling::DpiOfPixelRatio(ratio);
        for (const layout::Control& c : layout::kControls) {
            // CSS places are fractions chosen so that ratio times place is a whole device pixel;
            // lround only takes off the floating point error. At 1.5 a left of 35 becomes 52 / 1.5
            // = 34.67, since 35 itself would land on 52.5.
            const scaling::CssRect css = scaling::CssPlace(c, ratio);
            const scaling::Rect device = scaling::ScaledPlace(c, dpi);
            EXPECT_EQ(std::lround(css.left * ratio), device.left) << c.name << " at " << ratio;
            EXPECT_EQ(std::lround(css.top * ratio), device.top) << c.name << " at " << ratio;
            EXPECT_EQ(std::lround(css.width * ratio), device.width) << c.name << " at " << ratio;
            EXPECT_EQ(std::lround(css.height * ratio), device.height) << c.name << " at " << ratio;
        }
    }
    EXPECT_EQ(scaling::CssPlace(Named("lb_wertetab"), 1.5), (scaling::CssRect{52 / 1.5, 274 / 1.5, 418 / 1.5, 366 / 1.5}));
    EXPECT_EQ(scaling::CssPlace(Named("lb_wertetab"), 1), (scaling::CssRect{35, 183, 279, 244}));
}

// Controls with a negative tabOrder are not tab stops and are left out. After sorting, each number
// must equal its index, so a gap or a duplicate shows: 0, 1, 1, 3 fails at index 2.
TEST(ScalingTest, TabOrderIsOneRunFromZero) {
    std::vector<int> order;
    for (const layout::Control& c : layout::kControls)
        if (c.tabOrder >= 0) order.push_back(c.tabOrder);
    std::sort(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i));
    EXPECT_EQ(order.size(), 10u);
}

TEST(LayoutTest, TabOrderAndNamesFromTheStoredLayout) {
    std::vector<std::string_view> visited;
    // kTabOrder holds indices into kControls in the order they are visited, so reordering the
    // control table means changing these indices too.
    for (const std::size_t i : layout::kTabOrder) visited.push_back(layout::kControls[i].name);
    EXPECT_EQ(visited, (std::vector<std::string_view>{"bberechnungen", "btabloeschen", "lb_wertetab", "e_x1", "e_x2", "e_sw",
                                                      "e_a", "e_b", "e_c", "BitBtn1"}));
    // Find reports a missing name as an empty optional, IndexOf by throwing. Names are matched
    // with their case, so e_SW is not e_sw.
    EXPECT_EQ(layout::Find("e_sw"), std::optional<std::size_t>(9));
    EXPECT_EQ(layout::Find("e_SW"), std::nullopt);
    EXPECT_EQ(layout::IndexOf("pb_kurve"), 14u);
    EXPECT_THROW(layout::IndexOf("Label5"), std::runtime_error);
    EXPECT_EQ(layout::FontOf(layout::Kind::CloseButton), layout::Font::System);
    EXPECT_EQ(layout::FontOf(layout::Kind::InfoLabel), layout::Font::Info);
    EXPECT_EQ(layout::FontOf(layout::Kind::EntryField), layout::Font::Controls);
    EXPECT_EQ(scaling::ScaledFontHeight(layout::Font::Info, 144), -20);  // -19.5, away from zero
    EXPECT_EQ(scaling::ScaledFontHeight(layout::Font::Controls, 144), -29);
}

// Each entry field is named once, by a label that stands on its line to
// its left, as a reader of the window sees them belong together.
TEST(LayoutTest, EveryFieldIsNamedByTheLabelOnItsLine) {
    // Both lists are sorted and compared whole at the end, so a field without a label, or one
    // named twice, fails.
    std::vector<std::string_view> fields, named;
    for (const layout::Control& c : layout::kControls)
        if (c.kind == layout::Kind::EntryField) fields.push_back(c.name);
    for (const layout::FieldName& f : layout::kFieldNames) {
        const layout::Control& field = Named(f.field);
        const layout::Control& label = Named(f.label);
        named.push_back(f.field);
        EXPECT_EQ(field.kind, layout::Kind::EntryField) << f.field;
        EXPECT_EQ(label.kind, layout::Kind::Label) << f.label;
        EXPECT_LT(label.left + label.width, field.left) << f.field;
        // With the next check this asks that the two heights overlap, not that the tops are equal,
        // so a label may sit a little higher or lower than its field.
        EXPECT_LT(label.top, field.top + field.height) << f.field;
        EXPECT_GT(label.top + label.height, field.top) << f.field;
        EXPECT_FALSE(f.name.empty());
    }
    std::sort(fields.begin(), fields.end());
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, fields);
    // The step width's label is its name.
    EXPECT_EQ(Named("Label4").text, "Schrittweite");
    EXPECT_EQ(Named(layout::kHeadingLabel).kind, layout::Kind::Label);
}

// The first showing settles the scale for good. At 96 dpi there is nothing to apply, yet it still
// counts as done, so a later 144 dpi gives nothing either.
TEST(LayoutTest, TheWindowIsScaledOnceAndNotAtTheDesignDensity) {
    struct Case {
        int first, second;
        std::optional<int> applied;
    };
    for (const Case& c : {Case{144, 192, 144}, Case{96, 144, std::nullopt}, Case{120, 120, 120}}) {
        scaling::ScaleOnce once;
        EXPECT_FALSE(once.Done());
        EXPECT_EQ(once.WhenShown(c.first), c.applied) << c.first;
        EXPECT_TRUE(once.Done());
        EXPECT_EQ(once.WhenShown(c.second), std::nullopt) << c.first;
    }
}

}  // namespace

TEST(ScalingTest, TheFullScreenPlotsTextsGrowWithTheScreensHeight) {
    // The font is 19 * height / 452 rounded, but at least the window's own font at that density.
    // For 500 at 144 dpi the height gives 21, so the 29 of the window holds. The density matters
    // only through that lower limit.
    struct Case {
        int width, height, dpi, fontPixels;
    } const cases[] = {
        {1920, 1080, 96, 45},   // 19 * 1080 / 452 = 45.4: 2.4 times the design's
        {1920, 1080, 144, 45},  // the same pixels at any density
        {3840, 2160, 192, 91},
        {1280, 720, 144, 30},   // above the window's 29 at 144 dpi
        {1366, 500, 144, 29},   // a screen little taller than the window: the window's size
        {800, 452, 96, 19},     // as tall as the window: as in the window
        {640, 200, 96, 19},     // lower: never smaller than in the window
        {0, 0, 96, 19},
    };
    for (const Case& c : cases) {
        const curve::CanvasSize size = scaling::FullScreenPlot(c.width, c.height, c.dpi);
        EXPECT_EQ(size, (curve::CanvasSize{c.width, c.height, c.dpi, c.fontPixels})) << c.width << "x" << c.height << " at " << c.dpi;
        // Scaled font heights are negative, so the sign is turned to compare them with pixels.
        EXPECT_GE(size.fontPixels, -scaling::ScaledFontHeight(c.dpi));
    }
    // At 1920 x 1080 the texts are at least twice the design size.
    EXPECT_GE(scaling::FullScreenPlot(1920, 1080, 96).fontPixels, 2 * -layout::kMainWindow.fontHeight);
    // No screen makes a font of absurd size or a negative one.
    EXPECT_EQ(scaling::FullScreenPlot(-5, -5, 96), (curve::CanvasSize{0, 0, 96, 19}));
    // 19 * 2^30 is beyond a 32-bit int, so this height also needs a wider type or a limit before
    // the product is formed.
    EXPECT_LE(scaling::FullScreenPlot(100000, 1 << 30, 96).fontPixels, 1000);
}
