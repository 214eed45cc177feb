// Exploring the plot: pixels and values both ways, the row nearest in x,
// ticks over spans from 0,01 to 1e30, the zoom's limits, the secant cut to
// the view, and which table the plot shows after each kind of action.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "numtext/numtext.h"
#include "numtext/tests/separators_fixture.h"
#include "window/main_window.h"

namespace {

using curve::Area;
using curve::Point;
using curve::Range;
using curve::View;

TEST(ExploreTest, PixelsAndValuesBothWays) {
    struct Case {
        View view;
        Area area;
        Point value, pixel;
    };
    const Case cases[] = {
        {{{0, 10}, {0, 100}}, {0, 0, 100, 50}, {0, 0}, {0, 50}},      // bottom left
        {{{0, 10}, {0, 100}}, {0, 0, 100, 50}, {10, 100}, {100, 0}},  // top right
        {{{-5, 5}, {-1, 1}}, {4, 6, 200, 100}, {0, 0}, {104, 56}},    // the middle
        {{{-5, 5}, {-1, 1}}, {4, 6, 200, 100}, {2.5, -0.5}, {154, 81}},
        {{{1e20, 3e20}, {-4e30, -2e30}}, {0, 0, 400, 200}, {2e20, -3e30}, {200, 100}},
    };
    for (const Case& c : cases) {
        const Point pixel = curve::ToPixel(c.view, c.area, c.value);
        EXPECT_NEAR(pixel.x, c.pixel.x, 1e-9);
        EXPECT_NEAR(pixel.y, c.pixel.y, 1e-9);
        const Point value = curve::ToValue(c.view, c.area, c.pixel);
        EXPECT_NEAR(value.x, c.value.x, std::abs(c.value.x) * 1e-12 + 1e-12);
        EXPECT_NEAR(value.y, c.value.y, std::abs(c.value.y) * 1e-12 + 1e-12);
    }
}

class StoreFixture : public ::testing::Test {
protected:
    // A table of rows x = first, first + step, ... as a click would append them.
    window::RowsStore::TableInfo Table(float first, float step, int rows) {
        store_.AppendHeader({',', '.'}, table::SlopeValues{1, 0, 0, first, first + step * rows, step});
        for (int r = 0; r < rows; ++r) {
            const float x = first + step * r;
            store_.AppendRow(table::SlopeRow{x, x * x, 2 * x});
        }
        return store_.Table(store_.TableCount() - 1);
    }
    window::RowsStore store_;
};

TEST_F(StoreFixture, TheNearestRowByX) {
    const window::RowsStore::TableInfo quarters = Table(-1, 0.25f, 9);  // -1 .. 1
    struct Case {
        double x;
        std::optional<std::size_t> row;
    };
    for (const Case& c : {Case{-5, 0}, Case{-1, 0}, Case{-0.9, 0}, Case{-0.8, 1}, Case{0, 4}, Case{0.13, 5}, Case{0.12, 4},
                          Case{1, 8}, Case{70, 8}, Case{std::nan(""), std::nullopt}})
        EXPECT_EQ(window::NearestRow(store_, quarters, c.x), c.row) << c.x;

    // A table that an error ended after two rows has only those, and a
    // header that an error left alone has none.
    const window::RowsStore::TableInfo ended = Table(1e18f, 1e19f, 2);
    EXPECT_EQ(window::NearestRow(store_, ended, 5e19), std::optional<std::size_t>(1));
    EXPECT_EQ(window::NearestRow(store_, ended, -5e19), std::optional<std::size_t>(0));
    const window::RowsStore::TableInfo empty = Table(0, 1, 0);
    EXPECT_EQ(window::NearestRow(store_, empty, 0), std::nullopt);
    // The one row of a table whose x is not a number is never nearest.
    store_.AppendHeader({',', '.'}, {});
    store_.AppendRow(table::SlopeRow{std::numeric_limits<float>::quiet_NaN(), 0, 0});
    EXPECT_EQ(window::NearestRow(store_, store_.Table(store_.TableCount() - 1), 0), std::nullopt);
    // The tables before keep their rows.
    EXPECT_EQ(store_.Row(quarters, 4).x, 0);
    EXPECT_EQ(store_.Row(ended, 1).x, 1.1e19f);
}

TEST(ExploreTest, TicksFallOnRoundStepsFromHundredthsToHugeSpans) {
    const numtext::NumberSettingsRecord german{',', '.'};
    for (const double span : {0.01, 0.03, 0.1, 0.7, 1.0, 4.0, 33.0, 1e3, 2.5e5, 1e9, 1e18, 1e30}) {
        for (const double low : {-span / 3, -5 * span, 2 * span}) {
            SCOPED_TRACE(std::to_string(span) + " from " + std::to_string(low));
            const Range r{low, low + span};
            const std::vector<curve::Tick> ticks = curve::Ticks(r, german);
            ASSERT_GE(ticks.size(), 1u);
            ASSERT_LE(ticks.size(), 12u);
            const double step = std::max(curve::TickStep(span), 0.01);
            // 1, 2 or 5 times a power of ten.
            const double power = std::pow(10, std::floor(std::log10(step) + 1e-9));
            const double factor = step / power;
            EXPECT_TRUE(std::abs(factor - 1) < 1e-9 || std::abs(factor - 2) < 1e-9 || std::abs(factor - 5) < 1e-9) << factor;
            for (const curve::Tick& t : ticks) {
                EXPECT_GE(t.at, -1e-9);
                EXPECT_LE(t.at, 1 + 1e-9);
                const double value = low + t.at * span;
                EXPECT_NEAR(value / step, std::round(value / step), 1e-6);
                EXPECT_EQ(t.label, numtext::WriteNumber(static_cast<float>(value == 0 ? 0 : std::round(value / step) * step), german));
                EXPECT_EQ(t.label.find('.') != std::string::npos, std::abs(value) >= 1000);  // grouped in the German way
            }
        }
    }
}

TEST(ExploreTest, ZoomStopsAtHundredthsAndAtTheFiniteFloats) {
    const Area area{0, 0, 300, 200};
    const Point middle{150, 100};
    View view{{-4, 4}, {-10, 10}};
    // In: the value under the pointer stays put, until a tick step would fall below 0,01.
    int notches = 0;
    for (; notches < 200; ++notches) {
        const std::optional<View> in = curve::Zoomed(view, area, Point{60, 40}, 1);
        if (!in) break;
        const Point before = curve::ToValue(view, area, Point{60, 40}), after = curve::ToValue(*in, area, Point{60, 40});
        EXPECT_NEAR(after.x, before.x, 1e-9);
        EXPECT_NEAR(after.y, before.y, 1e-9);
        EXPECT_NEAR(in->x.Span(), view.x.Span() / 1.25, 1e-9 * view.x.Span());
        view = *in;
    }
    EXPECT_LT(notches, 200);
    EXPECT_GE(curve::TickStep(view.x.Span()), 0.01);
    EXPECT_LT(curve::TickStep(view.x.Span() / 1.25), 0.01);
    // Out: until a bound would leave the 32-bit floats.
    for (notches = 0; notches < 2000; ++notches) {
        const std::optional<View> out = curve::Zoomed(view, area, middle, -1);
        if (!out) break;
        view = *out;
    }
    EXPECT_LT(notches, 2000);
    for (const double bound : {view.x.low, view.x.high, view.v.low, view.v.high}) EXPECT_LE(std::abs(bound), FLT_MAX);
    EXPECT_GT(std::max(std::abs(view.v.low), std::abs(view.v.high)) * 1.25 * 1.25, FLT_MAX / 2);
    // Panning stops there too.
    EXPECT_FALSE(curve::Panned(View{{0, 1}, {FLT_MAX / 2, FLT_MAX}}, area, 0, 100).has_value());
    const std::optional<View> panned = curve::Panned(View{{0, 3}, {0, 2}}, area, 100, -50);
    ASSERT_TRUE(panned.has_value());
    EXPECT_DOUBLE_EQ(panned->x.low, -1);    // dragged right by a third: the plane follows
    EXPECT_DOUBLE_EQ(panned->v.low, -0.5);  // dragged up by a quarter
}

TEST(ExploreTest, TheSecantIsCutToTheView) {
    const View view{{-2, 2}, {-1, 1}};
    struct Case {
        const char* name;
        Point through;
        double m;
        std::optional<std::array<Point, 2>> cut;
    };
    const Case cases[] = {
        {"flat, across the whole view", {0, 0.5}, 0, std::array<Point, 2>{Point{-2, 0.5}, Point{2, 0.5}}},
        {"steep, from bottom to top", {0, 0}, 2, std::array<Point, 2>{Point{-0.5, -1}, Point{0.5, 1}}},
        {"falling, in at the top, out at the right", {1, 0}, -1, std::array<Point, 2>{Point{0, 1}, Point{2, -1}}},
        {"above the view", {0, 5}, 0, std::nullopt},
        {"no slope", {0, 0}, std::nan(""), std::nullopt},
        {"an infinite slope", {0, 0}, HUGE_VAL, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto cut = curve::Secant(view, c.through, c.m);
        ASSERT_EQ(cut.has_value(), c.cut.has_value()) << c.name;
        if (!cut) continue;
        for (int e = 0; e < 2; ++e) {
            EXPECT_NEAR((*cut)[e].x, (*c.cut)[e].x, 1e-12) << c.name;
            EXPECT_NEAR((*cut)[e].y, (*c.cut)[e].y, 1e-12) << c.name;
        }
    }
}

class ShownTableTest : public ::testing::Test {
protected:
    void Click(const window::FieldTexts& texts) {
        try {
            model_.Click(texts);
        } catch (const std::exception&) {
        }
    }
    static curve::Canvas Canvas() {
        return curve::Canvas{300, 200, curve::FontMetrics{20, 10, [](std::string_view t) { return 6.0 * t.size(); }}};
    }

    window::MainWindow model_;
    separators_fixture::WithSeparators separators_{separators_fixture::kGerman};
};

TEST_F(ShownTableTest, ThePlotShowsTheTableTheUserLastTouched) {
    using Entry = std::optional<std::size_t>;
    Click({"1", "2", "-3", "-2", "2", "1"});  // table 0: entries 0..4
    numtext::NumberSettings = {'.', ','};
    Click({"0", "1", "0", "0", "3", "1"});  // table 1: entries 5..8, written with "."
    EXPECT_EQ(model_.ShownTable(), Entry(1));
    EXPECT_EQ(model_.MarkedEntry(), std::nullopt);
    EXPECT_EQ(model_.PlotTable().RowCount(), 3u);
    EXPECT_EQ(model_.InfoText("\n"), "Gerade, kein Scheitelpunkt\nNullstelle x = 0.00");

    // A row of the older table: its table on the plot with its own separators
    // and key points, the row marked, its numbers said.
    model_.SelectEntry(3);  // x = 0 of x^2 + 2x - 3
    EXPECT_EQ(model_.ShownTable(), Entry(0));
    EXPECT_EQ(model_.MarkedEntry(), Entry(3));
    EXPECT_EQ(model_.PlotTable().RowCount(), 4u);
    EXPECT_EQ(model_.InfoText("\n"), "Scheitelpunkt S(-1,00 | -4,00), Tiefpunkt\nNullstellen x\u2081 = -3,00, x\u2082 = 1,00");
    EXPECT_EQ(model_.PlotDescription(), "f(x) = x\u00b2 + 2x \u2212 3; x = 0,00; y = -3,00; m = 2,00");
    EXPECT_NE(model_.PlotFrame(Canvas()).xTicks.front().label.find(','), std::string::npos);
    EXPECT_NE(model_.PlotFrame(Canvas()).yTicks.front().label.find(','), std::string::npos);

    // The header of a table: that table, nothing marked.
    model_.SelectEntry(5);
    EXPECT_EQ(model_.ShownTable(), Entry(1));
    EXPECT_EQ(model_.MarkedEntry(), std::nullopt);
    EXPECT_EQ(model_.PlotDescription(), "g(x) = x");
    EXPECT_NE(model_.PlotFrame(Canvas()).xTicks.front().label.find('.'), std::string::npos);

    // The pointer: the row nearest in x, read out in its table's separators.
    const curve::Area area = curve::PlotArea(Canvas());
    const View view = *model_.PlotView();
    const Point overX2 = curve::ToPixel(view, area, Point{2.1, 1});
    model_.PointerMoved(Canvas(), overX2);
    EXPECT_EQ(model_.HoveredEntry(), Entry(8));
    EXPECT_EQ(model_.Readout(), "x = 2.00  y = 2.00  m = 1.00");
    EXPECT_EQ(model_.PlotDescription(), "g(x) = x; " + model_.Readout());
    EXPECT_EQ(model_.EntryAt(Canvas(), overX2), Entry(8));
    model_.PointerLeft();
    EXPECT_EQ(model_.HoveredEntry(), std::nullopt);
    EXPECT_EQ(model_.Readout(), "");

    // Zoom and pan, then a selection in the same table keeps the view; another table has its own full extent.
    model_.Zoom(Canvas(), Point{150, 100}, 2);
    const View zoomed = *model_.PlotView();
    EXPECT_NEAR(zoomed.x.Span(), view.x.Span() / 1.5625, 1e-9);
    model_.SelectEntry(7);
    EXPECT_EQ(*model_.PlotView(), zoomed);
    model_.ResetView();
    EXPECT_EQ(*model_.PlotView(), view);
    model_.Zoom(Canvas(), Point{150, 100}, 1);
    model_.SelectEntry(1);
    EXPECT_EQ(model_.ShownTable(), Entry(0));
    EXPECT_EQ(model_.PlotView(), curve::FullExtent(model_.PlotTable()));

    // A click shows its new table with nothing marked; a field that is no
    // number shows nothing; "Tabelle löschen" too.
    Click({"1", "0", "0", "0", "2", "1"});
    EXPECT_EQ(model_.ShownTable(), Entry(2));
    EXPECT_EQ(model_.MarkedEntry(), std::nullopt);
    Click({"x", "0", "0", "0", "2", "1"});
    EXPECT_EQ(model_.ShownTable(), std::nullopt);
    EXPECT_EQ(model_.PlotTable().RowCount(), 0u);
    model_.SelectEntry(9);
    EXPECT_EQ(model_.ShownTable(), Entry(2));
    model_.Clear();
    EXPECT_EQ(model_.ShownTable(), std::nullopt);
    EXPECT_EQ(model_.MarkedEntry(), std::nullopt);
    model_.SelectEntry(3);  // gone with the list
    EXPECT_EQ(model_.ShownTable(), std::nullopt);
}

TEST_F(ShownTableTest, TheSelectedRowIsMarkedOnBothCurvesWithItsSecant) {
    Click({"1", "0", "0", "-2", "2", "0,5"});
    model_.SelectEntry(5);  // x = 0: y = 0, m = 0,00001
    const curve::Drawing& d = model_.PlotDrawing(Canvas());
    // Flat through the vertex: across the whole area at the row of y = 0,
    // in one piece or in several around a text.
    const curve::Area area = model_.PlotArea(Canvas());
    std::vector<const curve::Line*> dashed;
    for (const curve::Primitive& p : d)
        if (const auto* l = std::get_if<curve::Line>(&p); l != nullptr && l->dash == curve::look::kSecantDash) dashed.push_back(l);
    ASSERT_FALSE(dashed.empty());
    EXPECT_NEAR(dashed.front()->from.x, area.left, 1e-9);
    EXPECT_NEAR(dashed.back()->to.x, area.left + area.width, 1e-9);
    for (const curve::Line* l : dashed) {
        EXPECT_NEAR(l->from.y, *model_.PlotFrame(Canvas()).xAxisAt, 0.01);
        EXPECT_NEAR(l->to.y, *model_.PlotFrame(Canvas()).xAxisAt, 0.01);
    }
}

}  // namespace
