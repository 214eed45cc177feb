// The plot's drawing with fake font metrics: what is painted where, which
// labels are left out so that none overlaps, the legend's place, and marks.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "window/plot_drawing.h"

namespace {

namespace look = curve::look;

// Every character 6 pixels wide, the small font's lines 10 high, the plot's
// own font 20: margin 5, a strip of 10 for the x labels.
constexpr double kCharWidth = 6, kLine = 10, kEm = 20;

curve::Canvas Fake(int width = 300, int height = 200) {
    return curve::Canvas{width, height,
                         curve::FontMetrics{kEm, kLine, [](std::string_view text) { return kCharWidth * text.size(); }}};
}

bool Same(look::Rgb a, look::Rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

template <class T>
std::vector<T> All(const curve::Drawing& d) {
    std::vector<T> found;
    for (const curve::Primitive& p : d)
        if (const T* t = std::get_if<T>(&p)) found.push_back(*t);
    return found;
}

// The texts drawn in the strip below the area, and those inside it.
std::vector<curve::Text> TextsBelow(const curve::Drawing& d, const curve::Area& area) {
    std::vector<curve::Text> below;
    for (const curve::Text& t : All<curve::Text>(d))
        if (t.topLeft.y >= area.top + area.height) below.push_back(t);
    return below;
}

// A frame of two short series with ticks placed by hand.
curve::Frame Frame(const curve::Area& area) {
    curve::Frame f;
    f.lines[0] = {{{20, 150}, {100, 60}, {200, 30}}};
    f.dots[1] = {{150, 100}};  // a series of one row
    f.xTicks = {{10, "0,00"}, {30, "1,00"}, {50, "2,00"}, {200, "3,00"}, {295, "4,00"}};
    f.yTicks = {{area.top + 5, "9,00"}, {100, "5,00"}, {150, "2,00"}};
    f.xAxisAt = 150;
    return f;
}

TEST(PlotDrawingTest, TheAreaLeavesMarginsTheLabelsRoomAndTheBand) {
    // Margins of 5, a band of two lines and pads (25) above, the x labels'
    // strip (10) below, and at the left the room the layer fills in.
    EXPECT_EQ(curve::PlotArea(Fake(300, 200)), (curve::Area{5, 30, 290, 155}));
    curve::Canvas roomy = Fake(300, 200);
    roomy.yLabelRoom = 40;
    EXPECT_EQ(curve::PlotArea(roomy), (curve::Area{45, 30, 250, 155}));
    EXPECT_EQ(curve::PlotArea(Fake(6, 12)), (curve::Area{5, 30, 0, 0}));  // never below nothing
    // The widest label and a pad on each side: "-10,00" is 36 wide.
    const std::vector<curve::Tick> ticks{{0, "5,00"}, {0, "-10,00"}, {0, "0,00"}};
    EXPECT_EQ(curve::YLabelRoom(Fake().metrics, ticks), 40);
    EXPECT_EQ(curve::YLabelRoom(Fake().metrics, {}), 0);
    EXPECT_EQ(curve::SmallFontPixels(19), 12);
    EXPECT_EQ(curve::SmallFontPixels(29), 19);
    EXPECT_EQ(curve::SmallFontPixels(0.4), 1);
}

// A saved picture: twice the pixels and the density, its plot font a fifth
// larger (rounded to whole pixels, as the front ends make their fonts); at
// scale 1 the screen's own.
TEST(PlotDrawingTest, ASavedPictureIsTwiceTheSizeItsTextsAFifthLarger) {
    struct Case {
        curve::CanvasSize screen;
        int scale;
        curve::CanvasSize picture;
    };
    for (const Case& c : {
             Case{{327, 205, 96, 19}, 2, {654, 410, 192, 23}},
             Case{{490, 308, 144, 29}, 2, {980, 616, 288, 35}},
             Case{{327, 205, 96, 19}, 1, {327, 205, 96, 19}},
             Case{{100, 50, 96, 19}, 3, {300, 150, 288, 27}},
         }) {
        EXPECT_EQ(curve::PictureSize(c.screen, c.scale), c.picture) << c.screen.width << " at " << c.scale;
    }
    EXPECT_EQ(curve::kSavedPictureScale, 2);
    const curve::CanvasSize saved = curve::PictureSize({327, 205, 96, 19});
    EXPECT_EQ(saved.width, 654);
    // Its texts grow, but less than its pixels.
    EXPECT_GT(curve::SmallFontPixels(saved.fontPixels), curve::SmallFontPixels(19));
    EXPECT_LT(curve::SmallFontPixels(saved.fontPixels), 2 * curve::SmallFontPixels(19));
}

TEST(PlotDrawingTest, AnEmptyFrameIsBackgroundAndBorderOnly) {
    const curve::Drawing d = curve::Draw(curve::Frame{}, Fake());
    ASSERT_EQ(d.size(), 2u);
    const auto rectangles = All<curve::Rectangle>(d);
    ASSERT_EQ(rectangles.size(), 2u);
    EXPECT_EQ(rectangles[0].box, (curve::Box{0, 0, 300, 200}));
    ASSERT_TRUE(rectangles[0].fill.has_value());
    EXPECT_TRUE(Same(*rectangles[0].fill, look::kBackground));
    // The border's pen runs half a pixel outside the area, so it covers the pixels just around it.
    EXPECT_EQ(rectangles[1].box, (curve::Box{4.5, 29.5, 291, 156}));
    EXPECT_FALSE(rectangles[1].fill.has_value());
    ASSERT_TRUE(rectangles[1].stroke.has_value());
    EXPECT_TRUE(Same(*rectangles[1].stroke, look::kBorder));
}

TEST(PlotDrawingTest, XLabelsThatWouldOverlapAreLeftOut) {
    const curve::Canvas canvas = Fake();
    const curve::Area area = curve::PlotArea(canvas);
    const std::vector<curve::Text> labels = TextsBelow(curve::Draw(Frame(area), canvas), area);
    // 24 pixels each and a blank's gap: "0,00" is kept inside the widget at
    // 0, "1,00" (from 18) would overlap it, "2,00" starts at 38, "3,00" at
    // 188, and "4,00" is moved left to end at the widget's edge.
    std::vector<std::string> texts;
    std::vector<double> lefts;
    for (const curve::Text& t : labels) {
        texts.push_back(t.text);
        lefts.push_back(t.topLeft.x);
        EXPECT_EQ(t.width, 24);
        EXPECT_DOUBLE_EQ(t.topLeft.y, area.top + area.height + kLine / 12);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"0,00", "2,00", "3,00", "4,00"}));
    EXPECT_EQ(lefts, (std::vector<double>{0, 38, 188, 276}));
}

TEST(PlotDrawingTest, YLabelsStandRightAlignedInTheirRoomCentredOnTheirLine) {
    curve::Canvas canvas = Fake();
    canvas.yLabelRoom = 30;  // "9,00" and its pads
    const curve::Area area = curve::PlotArea(canvas);
    curve::Frame frame = Frame(area);
    frame.yTicks.push_back({170, "1.000,00"});  // wider than the room: left out, never cut
    frame.yTicks.push_back({155, "1,50"});      // it would overlap "2,00"
    const curve::Drawing d = curve::Draw(frame, canvas);
    std::vector<std::string> texts;
    for (const curve::Text& t : All<curve::Text>(d)) {
        if (t.topLeft.x >= area.left || t.topLeft.y >= area.top + area.height) continue;  // not of y
        texts.push_back(t.text);
        EXPECT_DOUBLE_EQ(t.topLeft.x + t.width, area.left - kLine / 6) << t.text;
        EXPECT_GE(t.topLeft.x, 0) << t.text;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"9,00", "5,00", "2,00"}));
    for (const curve::Text& t : All<curve::Text>(d))
        if (t.text == "5,00") {
            EXPECT_DOUBLE_EQ(t.topLeft.y + t.height / 2, 100);
        }
}

TEST(PlotDrawingTest, CurvesAndMarksAreCutToTheAreaAndTheLegendIsNot) {
    const curve::Canvas canvas = Fake();
    const curve::Area area = curve::PlotArea(canvas);
    curve::Frame frame = Frame(area);
    frame.marks = {{"S", 100, 60}, {"N", 20, 150}};
    const curve::Drawing d = curve::Draw(frame, canvas);

    // In order: clip to the area (grid, axes, curves, marks), no clip (tick
    // labels, legend, marks' labels); where the base a painter may keep
    // ends, clip to the area (the overlay), no clip (the read-out).
    std::vector<bool> clips;
    for (const curve::Clip& c : All<curve::Clip>(d)) {
        clips.push_back(c.box.has_value());
        if (c.box) {
            EXPECT_EQ(*c.box, (curve::Box{area.left, area.top, double(area.width), double(area.height)}));
        }
    }
    EXPECT_EQ(clips, (std::vector<bool>{true, false, true, false}));

    const auto polylines = All<curve::Polyline>(d);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].points, frame.lines[0][0]);
    EXPECT_TRUE(Same(polylines[0].colour, look::kSeriesColour[0]));
    EXPECT_EQ(polylines[0].width, 2);  // a tenth of the font, rounded

    const auto circles = All<curve::Circle>(d);
    ASSERT_EQ(circles.size(), 3u);
    // The slope's one row: a filled dot of its colour.
    EXPECT_EQ(circles[0].centre, (curve::Point{150, 100}));
    EXPECT_DOUBLE_EQ(circles[0].radius, 3.6);
    EXPECT_TRUE(Same(*circles[0].fill, look::kSeriesColour[1]));
    EXPECT_FALSE(circles[0].stroke.has_value());
    // Each mark: a ring over background with its label above and right of it.
    for (std::size_t m = 0; m < 2; ++m) {
        const curve::Circle& ring = circles[m + 1];
        EXPECT_EQ(ring.centre, (curve::Point{frame.marks[m].x, frame.marks[m].y}));
        EXPECT_DOUBLE_EQ(ring.radius, 4.4);
        EXPECT_TRUE(Same(*ring.stroke, look::kSeriesColour[0]));  // the shown table's colour
        EXPECT_TRUE(Same(*ring.fill, look::kBackground));
    }
    // S's label in the nearest free place: right above its ring (the curve
    // runs up to the right, the ring itself reaches up to the left), as far
    // from the ring as the pointer's ring reaches from a curve (6,4).
    bool labelled = false;
    for (const curve::Text& t : All<curve::Text>(d))
        if (t.text == "S") {
            labelled = true;
            EXPECT_DOUBLE_EQ(t.topLeft.x, 100 - kCharWidth / 2);
            EXPECT_DOUBLE_EQ(t.topLeft.y, 60 - (4.4 + 2) - 6.4 - kLine);
            EXPECT_TRUE(Same(t.colour, look::kSeriesColour[0]));
        }
    EXPECT_TRUE(labelled);
}

TEST(PlotDrawingTest, TheLegendSitsInTheTopRightCornerAndNamesBothSeries) {
    const curve::Canvas canvas = Fake();
    const curve::Area area = curve::PlotArea(canvas);
    const curve::Drawing d = curve::Draw(Frame(area), canvas);
    const auto rectangles = All<curve::Rectangle>(d);
    const curve::Rectangle& legend = rectangles.back();
    const double pad = kLine / 6;
    // As wide as the longer name ("f(x)", 24), its sample line and three pads.
    const double width = 24 + kEm * look::kLegendSample + 3 * pad;
    EXPECT_DOUBLE_EQ(legend.box.width, width);
    EXPECT_DOUBLE_EQ(legend.box.left + legend.box.width, area.left + area.width - pad);
    EXPECT_DOUBLE_EQ(legend.box.top, area.top + pad);
    EXPECT_DOUBLE_EQ(legend.box.height, 2 * kLine + pad);
    ASSERT_TRUE(legend.fill && legend.stroke);

    // After it: a sample line in each series' colour, and its name.
    std::vector<std::string> names;
    std::size_t samples = 0;
    bool afterLegend = false;
    for (const curve::Primitive& p : d) {
        if (const auto* r = std::get_if<curve::Rectangle>(&p)) afterLegend = r->box == legend.box;
        if (!afterLegend) continue;
        if (const auto* l = std::get_if<curve::Line>(&p)) {
            EXPECT_TRUE(Same(l->colour, look::kSeriesColour[samples]));
            EXPECT_DOUBLE_EQ(l->to.x - l->from.x, kEm * look::kLegendSample);
            ++samples;
        }
        if (const auto* t = std::get_if<curve::Text>(&p)) names.push_back(t->text);
    }
    EXPECT_EQ(samples, 2u);
    EXPECT_EQ(names, (std::vector<std::string>{"f(x)", "m"}));
}

TEST(PlotDrawingTest, TheLegendTakesACornerNoCurvePassesOrTheBandAbove) {
    const curve::Canvas canvas = Fake();
    const curve::Area area = curve::PlotArea(canvas);
    const double right = area.left + area.width, bottom = area.top + area.height;
    struct Case {
        const char* name;
        std::vector<curve::Point> curve;
        bool left, top;  // the corner expected
    };
    const Case cases[] = {
        {"nothing in any corner: top right", {{150, 100}, {160, 110}}, false, true},
        {"a curve through the top right: top left", {{150, 100}, {right - 10, area.top + 10}, {right - 5, area.top + 5}}, true, true},
        {"through both top corners: bottom right",
         {{area.left + 10, area.top + 8}, {area.left + 20, area.top + 9}, {150, 100}, {right - 20, area.top + 9}}, false, false},
        {"through all but the bottom left",
         {{area.left + 10, area.top + 8}, {right - 20, area.top + 9}, {right - 20, bottom - 9}}, true, false},
    };
    for (const Case& c : cases) {
        curve::Frame frame;
        frame.lines[0] = {c.curve};
        const curve::Box legend = curve::LegendBox(frame, canvas);
        EXPECT_GE(legend.top, area.top) << c.name;  // in the area, not in the band
        EXPECT_EQ(legend.left < area.left + area.width / 2, c.left) << c.name;
        EXPECT_EQ(legend.top < area.top + area.height / 2, c.top) << c.name;
        // It is the box the drawing puts the legend in.
        const auto rectangles = All<curve::Rectangle>(curve::Draw(frame, canvas));
        EXPECT_EQ(rectangles.back().box, legend) << c.name;
    }
    // Through all four corners: the legend's names in a row in the band
    // above the area, as wide as the canvas but for its margins.
    curve::Frame frame;
    frame.lines[0] = {{{area.left + 10, area.top + 8}, {right - 20, area.top + 9}, {right - 20, bottom - 9},
                       {area.left + 10, bottom - 9}}};
    const curve::Box legend = curve::LegendBox(frame, canvas);
    EXPECT_LT(legend.top + legend.height, area.top);
    EXPECT_GE(legend.top, 0);
    std::vector<std::string> names;
    for (const curve::Text& t : All<curve::Text>(curve::Draw(frame, canvas)))
        if (t.topLeft.y < area.top) {
            names.push_back(t.text);
            EXPECT_GE(t.topLeft.x, 5);
            EXPECT_LE(t.topLeft.x + t.width, canvas.width - 5);
        }
    EXPECT_EQ(names, (std::vector<std::string>{"f(x)", "m"}));
}

TEST(PlotDrawingTest, MarkLabelsOverlapNothingAndStayInsideTheArea) {
    const curve::Canvas canvas = Fake();
    const curve::Area area = curve::PlotArea(canvas);
    curve::Frame frame = Frame(area);
    // A double root: vertex and root on one point of the x axis; a mark at
    // the very top of the area; one under the legend's corner.
    frame.marks = {{"S", 120, 150}, {"N", 120, 150}, {"T", 60, area.top + 1}, {"L", area.left + area.width - 20, area.top + 8}};
    const curve::Drawing d = curve::Draw(frame, canvas);
    const curve::Box box{area.left, area.top, double(area.width), double(area.height)};
    const curve::Box legend = curve::LegendBox(frame, canvas);
    std::vector<curve::Text> marks, others;
    for (const curve::Text& t : All<curve::Text>(d)) (Same(t.colour, look::kSeriesColour[0]) ? marks : others).push_back(t);
    const auto boxOf = [](const curve::Text& t) { return curve::Box{t.topLeft.x, t.topLeft.y, t.width, t.height}; };
    const auto overlap = [](const curve::Box& a, const curve::Box& b) {
        return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
    };
    std::vector<std::string> labelled;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const curve::Box m = boxOf(marks[i]);
        labelled.push_back(marks[i].text);
        EXPECT_GE(m.left, box.left) << marks[i].text;
        EXPECT_GE(m.top, box.top) << marks[i].text;
        EXPECT_LE(m.left + m.width, box.left + box.width) << marks[i].text;
        EXPECT_LE(m.top + m.height, box.top + box.height) << marks[i].text;
        EXPECT_FALSE(overlap(m, legend)) << marks[i].text;
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(m, boxOf(marks[j]))) << marks[i].text << marks[j].text;
        for (const curve::Text& o : others) EXPECT_FALSE(overlap(m, boxOf(o))) << marks[i].text << " on " << o.text;
    }
    // S and N both found a place beside their common point, T one below
    // itself, L beside itself (the legend went to a corner free of it).
    EXPECT_EQ(labelled, (std::vector<std::string>{"S", "N", "T", "L"}));
    EXPECT_GT(marks[2].topLeft.y, area.top + 1);

    // An area too low for a label clear of its ring: left out, not cut.
    const curve::Canvas low = Fake(300, 58);
    curve::Frame lowFrame;
    lowFrame.lines[0] = {{{10, 37}, {290, 37}}};
    lowFrame.marks = {{"S", 150, 37}};
    for (const curve::Text& t : All<curve::Text>(curve::Draw(lowFrame, low))) EXPECT_NE(t.text, "S");
}

TEST(PlotDrawingTest, TheOverlayMarksTheSelectedRowItsSecantAndThePointer) {
    const curve::Canvas canvas = Fake();
    const curve::Area area = curve::PlotArea(canvas);
    curve::Overlay overlay;
    overlay.selected = curve::Overlay::Row{curve::Point{100, 60}, curve::Point{100, 120}};
    overlay.secant = std::array<curve::Point, 2>{curve::Point{5, 90}, curve::Point{295, 10}};
    overlay.hovered = curve::Overlay::Row{curve::Point{200, 30}, std::nullopt};
    overlay.guideAt = 200;
    overlay.readout = "x = 1,00  y = 2,00  m = 3,00";
    const curve::Drawing d = curve::Draw(Frame(area), canvas, overlay);
    bool dashed = false, guide = false, readout = false;
    for (const curve::Line& l : All<curve::Line>(d)) {
        if (l.dash != 0) {
            dashed = true;
            EXPECT_EQ(l.dash, look::kSecantDash);
            EXPECT_TRUE(Same(l.colour, look::kSecant));
            EXPECT_EQ(l.from, (*overlay.secant)[0]);
            EXPECT_EQ(l.to, (*overlay.secant)[1]);
            EXPECT_EQ(l.width, 1);
        }
        if (Same(l.colour, look::kGuide)) {
            guide = true;
            EXPECT_EQ(l.from, (curve::Point{200, area.top}));
            EXPECT_EQ(l.to, (curve::Point{200, area.top + area.height}));
        }
    }
    for (const curve::Text& t : All<curve::Text>(d))
        if (t.text == overlay.readout) {
            readout = true;
            EXPECT_GE(t.topLeft.x, area.left);
            EXPECT_LE(t.topLeft.y + t.height, area.top + area.height);
        }
    EXPECT_TRUE(dashed && guide && readout);
    // The selected row's two points and the pointer's one: three more circles than without.
    EXPECT_EQ(All<curve::Circle>(d).size(), All<curve::Circle>(curve::Draw(Frame(area), canvas)).size() + 3);
}

}  // namespace
