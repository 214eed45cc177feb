// Every table of the list on the plot: the shown one as before, the others'
// f thinner in their own colours and dashes, each named by its equation in
// the legend, a click on another curve selecting that table, and the switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "numtext/numtext.h"
#include "numtext/tests/separators_fixture.h"
#include "window/layout.h"
#include "window/main_window.h"

namespace {

using curve::look::Rgb;

bool Same(Rgb a, Rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// The characters of each text element of an SVG (a halo's too), the tags
// of its words' pieces left out.
std::vector<std::string> SvgTexts(const std::string& svg) {
    std::vector<std::string> texts;
    for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at)) {
        const std::size_t from = svg.find('>', at) + 1, to = svg.find("</text>", from);
        std::string characters;
        bool inTag = false;
        for (const char c : svg.substr(from, to - from)) {
            if (c == '<') inTag = true;
            if (!inTag) characters += c;
            if (c == '>') inTag = false;
        }
        texts.push_back(characters);
        at = to;
    }
    return texts;
}
bool Holds(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class TablesOnThePlot : public ::testing::Test {
protected:

    static curve::Canvas Canvas(int width = 327, int height = 205, int dpi = 96) {
        return curve::Canvas{width, height, curve::FontMetrics{19, 13, [](std::string_view t) { return 6.0 * t.size(); }},
                             dpi};
    }
    // The texts of the legend, in order: each that is drawn beside a sample
    // and the "… und k weitere" line.
    std::vector<std::string> Texts(const curve::Drawing& drawing) const {
        std::vector<std::string> texts;
        for (const curve::Primitive& p : drawing)
            if (const auto* t = std::get_if<curve::Text>(&p))
                if (t->text.find("(x) = ") != std::string::npos || t->text == "m" || t->text.find("weitere") != std::string::npos)
                    texts.push_back(t->text);
        return texts;
    }
    // The polylines of a colour and dash, and their widest pen; the
    // legend's short samples aside.
    static std::size_t Polylines(const curve::Drawing& drawing, Rgb colour, int dash, double* width = nullptr) {
        std::size_t n = 0;
        for (const curve::Primitive& p : drawing)
            if (const auto* l = std::get_if<curve::Polyline>(&p))
                if (Same(l->colour, colour) && l->dash == dash && l->points.back().x - l->points.front().x > 60) {
                    ++n;
                    if (width != nullptr) *width = std::max(*width, l->width);
                }
        return n;
    }

    window::MainWindow model_;
    separators_fixture::WithSeparators separators_{separators_fixture::kGerman};
};

TEST_F(TablesOnThePlot, TwoFunctionsBothDrawnAndNamedByTheirEquations) {
    model_.Click({"0,5", "-2", "-6", "-4", "8", "0,5"});
    numtext::NumberSettings = {'.', ','};
    model_.Click({"-1", "0", "4", "-3", "3", "0.25"});
    const curve::Drawing& drawing = model_.PlotDrawing(Canvas());
    // The last click's table is shown, named g, and comes first; each in its own separators.
    EXPECT_EQ(Texts(drawing), (std::vector<std::string>{"g(x) = \u2212x\u00b2 + 4", "m", "f(x) = 0,5x\u00b2 \u2212 2x \u2212 6"}));
    EXPECT_EQ(model_.TableName(0), "f");
    EXPECT_EQ(model_.TableName(1), "g");
    // g in the second colour and thick; f in the first, thinner.
    double shownWidth = 0, otherWidth = 0;
    EXPECT_GE(Polylines(drawing, curve::look::kTableColours[1], 0, &shownWidth), 1u);
    EXPECT_GE(Polylines(drawing, curve::look::kTableColours[0], 0, &otherWidth), 1u);
    EXPECT_GT(shownWidth, otherWidth);
    // m is the shown table's alone.
    EXPECT_EQ(Polylines(drawing, curve::look::kSeriesColour[1], 0), 1u);
    EXPECT_EQ(model_.PlotDescription(), "g(x) = \u2212x\u00b2 + 4");
    // The saved picture carries both.
    const std::vector<std::string> svg = SvgTexts(model_.PlotSvg(Canvas()));
    EXPECT_TRUE(Holds(svg, "g(x) = \u2212x\u00b2 + 4"));
    EXPECT_TRUE(Holds(svg, "f(x) = 0,5x\u00b2 \u2212 2x \u2212 6"));
}

TEST_F(TablesOnThePlot, ColoursDashesAndTheLegendForOneToThirtyTables) {
    const std::size_t colours = curve::look::kTableColourCount;
    for (const int n : {1, 2, 8, 30}) {
        window::MainWindow model;
        for (int k = 0; k < n; ++k) model.Click({"1", "0", std::to_string(k), "-3", "3", "0,5"});
        const curve::Drawing& drawing = model.PlotDrawing(Canvas(327, 205 * 2));
        // Every table's f, the shown one's thick in its colour, the others in theirs, past the palette dashed.
        for (int k = 0; k < n; ++k) {
            const Rgb colour = curve::look::kTableColours[static_cast<std::size_t>(k) % colours];
            const int dash = static_cast<int>(static_cast<std::size_t>(k) / colours % curve::look::kDashCount);
            EXPECT_GE(Polylines(drawing, colour, dash), 1u) << n << " tables, table " << k;
        }
        // The names: the last table first, then the others in the order of the clicks, then what did not fit.
        const std::vector<std::string> texts = Texts(drawing);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0], model.TableEquation(static_cast<std::size_t>(n - 1)));
        EXPECT_EQ(texts[1], "m");
        const bool cut = texts.back().find("weitere") != std::string::npos;
        const std::size_t named = texts.size() - 2 - (cut ? 1 : 0);
        for (std::size_t i = 0; i < named; ++i) EXPECT_EQ(texts[2 + i], model.TableEquation(i)) << n;
        if (cut) {
            EXPECT_EQ(texts.back(), "\u2026 und " + std::to_string(n - 1 - named) + " weitere");
        } else {
            EXPECT_EQ(named, static_cast<std::size_t>(n - 1));
        }
        // Two tables' names fit; thirty never do.
        if (n <= 2) EXPECT_FALSE(cut) << n << " tables";
        if (n == 30) EXPECT_TRUE(cut);
    }
    // Names past the letters: f, g, h, p, ..., w, then f₁, f₂, ...
    window::MainWindow model;
    for (int k = 0; k < 13; ++k) model.Click({"1", "0", "0", "0", "1", "1"});
    EXPECT_EQ(model.TableName(2), "h");
    EXPECT_EQ(model.TableName(10), "w");
    EXPECT_EQ(model.TableName(11), "f\u2081");
    EXPECT_EQ(model.TableName(12), "f\u2082");
}

// The plot's fonts as the front ends measure them, for a character height
// in pixels (the layout's controls' font is 19 high, its small font 12):
// Qt and the page take a line as the face's ascent over its descent
// (Liberation Sans', the same as Arial's), GDI each rounded to whole
// pixels. Widths at Arial's digits' advance.
struct PlotFont {
    const char* name;
    double (*line)(int pixels);
};
constexpr PlotFont kPlotFonts[] = {
    {"Qt, the page", [](int pixels) { return pixels * 1.117; }},
    {"GDI", [](int pixels) { return std::round(pixels * 0.905) + std::round(pixels * 0.212); }},
};
curve::Canvas MeasuredIn(const PlotFont& font, const curve::CanvasSize& size) {
    const int small = curve::SmallFontPixels(size.fontPixels);
    return curve::Canvas{size.width, size.height,
                         curve::FontMetrics{font.line(size.fontPixels), font.line(small),
                                            [small](std::string_view t) {
                                                double points = 0;  // code points
                                                for (const char c : t) points += (c & 0xC0) != 0x80;
                                                return small * 0.556 * points;
                                            }},
                         size.dpi};
}

// n tables of the rising half of a parabola over the same x, each above
// the one before: the last one shown, the others beneath it, so that the
// top left corner stays free.
window::MainWindow Parabolas(int n) {
    window::MainWindow model;
    for (int k = 0; k < n; ++k) model.Click({"1", "0", std::to_string(k - (n - 1)), "0", "10", "0,5"});
    return model;
}

// The legend's texts and where they went, in order.
std::vector<curve::Text> LegendTexts(const curve::Drawing& drawing) {
    std::vector<curve::Text> texts;
    for (const curve::Primitive& p : drawing)
        if (const auto* t = std::get_if<curve::Text>(&p))
            if (t->text.find("(x) = ") != std::string::npos || t->text == "m" || t->text.find("weitere") != std::string::npos)
                texts.push_back(*t);
    return texts;
}

// The names a legend of every table gives, the shown (last) table first.
std::vector<std::string> AllNames(const window::MainWindow& model) {
    const std::size_t n = model.Rows().TableCount();
    std::vector<std::string> names{model.TableEquation(n - 1), "m"};
    for (std::size_t t = 0; t + 1 < n; ++t) names.push_back(model.TableEquation(t));
    return names;
}

// In a plot of the window's design size, the legend names four tables in a
// corner of the area, and in a saved picture (twice as large, its texts
// grown) twelve; as many as fit and then the count of the rest where more
// tables are there. The saved SVG and a saved picture's drawing name the
// same.
TEST_F(TablesOnThePlot, TheLegendNamesFourTablesAtTheDesignSizeAndTwelveInASavedPicture) {
    const layout::Control& plot = layout::kControls[layout::IndexOf("pb_kurve")];
    const curve::CanvasSize screen{plot.width, plot.height, 96, 19};
    struct Case {
        int scale;
        std::size_t all;  // tables that are all named
    };
    for (const PlotFont& font : kPlotFonts)
        for (const Case c : {Case{1, 4}, Case{curve::kSavedPictureScale, 12}}) {
            const std::string what = std::string(font.name) + ", " + std::to_string(c.scale) + " times the size";
            const curve::Canvas canvas = MeasuredIn(font, curve::PictureSize(screen, c.scale));
            const double line = canvas.metrics.smallHeight;
            std::size_t most = 0;  // the most lines the legend has had
            bool cut = false;
            for (std::size_t n = c.all; n <= c.all + 8; ++n) {
                window::MainWindow model = Parabolas(static_cast<int>(n));
                const curve::Area area = model.PlotArea(canvas);
                const std::vector<curve::Text> legend = LegendTexts(model.PlotDrawing(canvas));
                const std::vector<std::string> all = AllNames(model);
                ASSERT_GE(legend.size(), 2u) << what;
                // In the top left corner, one line under the other, in the upper part of the area.
                for (std::size_t i = 0; i < legend.size(); ++i) {
                    EXPECT_GE(legend[i].topLeft.y, area.top) << what << ", " << legend[i].text;
                    EXPECT_LT(legend[i].topLeft.x, area.left + area.width / 4) << what << ", " << legend[i].text;
                    EXPECT_DOUBLE_EQ(legend[i].topLeft.y, legend[0].topLeft.y + static_cast<double>(i) * line)
                        << what << ", " << legend[i].text;
                }
                EXPECT_LE(legend.back().topLeft.y + line, area.top + line / 6 + area.height * curve::look::kLegendMostShare) << what;
                std::vector<std::string> texts;
                for (const curve::Text& t : legend) texts.push_back(t.text);
                most = std::max(most, texts.size());
                if (n == c.all) {
                    EXPECT_EQ(texts, all) << what;
                } else if (texts.size() < all.size()) {
                    cut = true;
                    // Never fewer lines than all the names of c.all tables took, nor
                    // more than the most that fitted, the last counting what did not fit.
                    EXPECT_GE(texts.size(), c.all + 2) << what << ", " << n << " tables";
                    EXPECT_LE(texts.size(), most) << what << ", " << n << " tables";
                    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.end() - 1),
                              std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(texts.size() - 1)))
                        << what << ", " << n << " tables";
                    EXPECT_EQ(texts.back(), "\u2026 und " + std::to_string(all.size() - texts.size() + 1) + " weitere")
                        << what << ", " << n << " tables";
                } else {
                    EXPECT_EQ(texts, all) << what << ", " << n << " tables";
                }
                // The saved SVG and the drawing a saved PNG is painted from carry the same lines.
                std::vector<std::string> pictured;
                for (const curve::Text& t : LegendTexts(model.PictureDrawing(canvas))) pictured.push_back(t.text);
                EXPECT_EQ(pictured, texts) << what << ", " << n << " tables";
                const std::vector<std::string> svg = SvgTexts(model.PlotSvg(canvas));
                for (const std::string& text : texts) EXPECT_TRUE(Holds(svg, text)) << what << ", " << text;
            }
            // Eight tables more than all named never all fit.
            EXPECT_TRUE(cut) << what;
        }
}

// A saved picture, twice the pixels at twice the density, shows the rows
// as dots where the screen does, and only there.
TEST_F(TablesOnThePlot, ASavedPictureShowsTheRowsAsDotsWhereTheScreenDoes) {
    struct Case {
        const char* step;
        bool dots;  // on screen: rows more than 4 pixels apart
    };
    for (const Case c : {Case{"0,05", false}, Case{"0,075", false}, Case{"0,25", true}, Case{"1", true}}) {
        window::MainWindow model;
        model.Click({"0", "0", "2", "-3", "3", c.step});
        EXPECT_EQ(!model.PlotFrame(Canvas()).dots[0].empty(), c.dots) << c.step;
        EXPECT_EQ(!model.PlotFrame(Canvas(327 * 2, 205 * 2, 192)).dots[0].empty(), c.dots) << c.step << ", the picture";
    }
}

TEST_F(TablesOnThePlot, EachTableKeepsItsNameAndColourUntilTheListIsCleared) {
    model_.Click({"1", "0", "0", "-2", "2", "0,5"});
    model_.Click({"2", "0", "0", "-2", "2", "0,5"});
    model_.SelectEntry(1);  // the first table shown: still f, still its colour
    const curve::Drawing& drawing = model_.PlotDrawing(Canvas());
    EXPECT_EQ(Texts(drawing)[0].substr(0, 7), "f(x) = ");
    EXPECT_GE(Polylines(drawing, curve::look::kTableColours[0], 0), 1u);
    EXPECT_GE(Polylines(drawing, curve::look::kTableColours[1], 0), 1u);
    // Cleared, the next tables start again at f, in f's colour, solid: as
    // in a fresh window, also after more tables than colours.
    for (int k = 0; k < 10; ++k) model_.Click({"3", "0", "0", "-2", "2", "0,5"});
    model_.Clear();
    model_.Click({"3", "0", "0", "-2", "2", "0,5"});
    model_.Click({"4", "0", "0", "-2", "2", "0,5"});
    EXPECT_EQ(model_.TableName(0), "f");
    EXPECT_EQ(model_.TableName(1), "g");
    const curve::Drawing& cleared = model_.PlotDrawing(Canvas());
    std::vector<std::string> names;
    for (const std::string& text : Texts(cleared))
        if (text.find("(x) = ") != std::string::npos) names.push_back(text.substr(0, 7));
    EXPECT_EQ(names, (std::vector<std::string>{"g(x) = ", "f(x) = "}));
    EXPECT_GE(Polylines(cleared, curve::look::kTableColours[0], 0), 1u);
    EXPECT_GE(Polylines(cleared, curve::look::kTableColours[1], 0), 1u);
}

TEST_F(TablesOnThePlot, AClickOnAnotherCurveSelectsThatTableAndKeepsTheView) {
    model_.Click({"0", "0", "5", "-4", "4", "0,5"});   // f: y = 5
    model_.Click({"0", "0", "-5", "-4", "4", "0,5"});  // g: y = -5, shown
    const curve::Canvas canvas = Canvas();
    const curve::View view = *model_.PlotView();
    const curve::Area area = curve::PlotArea(canvas);
    const curve::Point onF = curve::ToPixel(view, area, {1.1, 5});
    // Within 4 pixels of f's line: f's row nearest in x, x = 1.
    const std::optional<std::size_t> entry = model_.EntryAt(canvas, {onF.x, onF.y + 3});
    ASSERT_TRUE(entry);
    EXPECT_EQ(model_.Rows().TableOf(*entry), 0u);
    EXPECT_EQ(model_.Rows().At(*entry).numbers.x, 1.0f);
    model_.SelectEntry(entry);
    EXPECT_EQ(model_.ShownTable(), 0u);
    EXPECT_EQ(*model_.PlotView(), view);  // where it was
    // Farther than 4 pixels (at 96 dpi), or at 144 dpi within 6: f's line is taken only within reach.
    model_.SelectEntry(model_.Rows().Table(1).header + 1);  // back to g, from the list: its full extent
    const curve::View full = *model_.PlotView();
    const curve::Point onFAgain = curve::ToPixel(full, area, {1.1, 5});
    const std::optional<std::size_t> far = model_.EntryAt(canvas, {onFAgain.x, onFAgain.y + 6});
    ASSERT_TRUE(far);
    EXPECT_EQ(model_.Rows().TableOf(*far), 1u);  // the shown table's row nearest in x
    const std::optional<std::size_t> near144 = model_.EntryAt(Canvas(327, 205, 144), {onFAgain.x, onFAgain.y + 5});
    ASSERT_TRUE(near144);
    EXPECT_EQ(model_.Rows().TableOf(*near144), 0u);
    // Selected from the list, a table comes up at its full extent.
    model_.SelectEntry(model_.Rows().Table(0).header + 2);
    EXPECT_NE(*model_.PlotView(), full);
}

TEST_F(TablesOnThePlot, AClickNearerTheShownCurveThanAnotherStaysOnTheShownTable) {
    model_.Click({"0", "0", "5,1", "-4", "4", "0,5"});  // f: y = 5,1
    model_.Click({"0", "0", "5", "-4", "4", "0,5"});    // g: y = 5, shown
    const curve::Canvas canvas = Canvas();
    const curve::View view = *model_.PlotView();
    const curve::Area area = model_.PlotArea(canvas);
    const curve::Point onG = curve::ToPixel(view, area, {1.1, 5}), onF = curve::ToPixel(view, area, {1.1, 5.1f});
    // f's line above g's, near enough that a click between them is within reach of both.
    const double apart = onG.y - onF.y;
    ASSERT_GT(apart, 2.5);
    ASSERT_LT(apart, 5);
    struct Case {
        double fromG;  // pixels up from g's line, towards f's
        std::size_t table;
    };
    for (const Case c : {Case{0.5, 1}, Case{apart / 2 - 0.25, 1}, Case{apart / 2, 1}, Case{apart / 2 + 0.25, 0},
                         Case{apart - 0.5, 0}}) {
        const std::optional<std::size_t> entry = model_.EntryAt(canvas, {onG.x, onG.y - c.fromG});
        ASSERT_TRUE(entry) << c.fromG;
        EXPECT_EQ(model_.Rows().TableOf(*entry), c.table) << c.fromG << " of " << apart;
        EXPECT_EQ(model_.Rows().At(*entry).numbers.x, 1.0f);  // the row nearest in x, on either table
    }
    // Selected, a click that stayed on g keeps g on the plot.
    model_.SelectEntry(model_.EntryAt(canvas, {onG.x, onG.y - 0.5}));
    EXPECT_EQ(model_.ShownTable(), 1u);
}

TEST_F(TablesOnThePlot, TheReadOutFollowsAClickOnAnotherCurveAtOnce) {
    model_.Click({"1", "0", "0", "-4", "4", "0,5"});  // f: y = x²
    model_.Click({"2", "0", "0", "-4", "4", "0,5"});  // g: y = 2x², shown
    const curve::Canvas canvas = Canvas();
    const curve::Point onF = curve::ToPixel(*model_.PlotView(), model_.PlotArea(canvas), {2, 4});
    model_.PointerMoved(canvas, onF);
    EXPECT_EQ(model_.Readout(), "x = 2,00  y = 8,00  m = 8,00");  // g's row at the pointer's x
    const std::optional<std::size_t> entry = model_.EntryAt(canvas, onF);
    ASSERT_TRUE(entry);
    EXPECT_EQ(model_.Rows().TableOf(*entry), 0u);
    model_.SelectEntry(entry);
    // The pointer has not moved; the read-out is of f's row it clicked.
    EXPECT_EQ(model_.Readout(), "x = 2,00  y = 4,00  m = 4,00");
    EXPECT_NE(model_.PlotDescription().find("f(x) = x\u00b2; x = 2,00  y = 4,00"), std::string::npos) << model_.PlotDescription();
}

TEST_F(TablesOnThePlot, TheSwitchTurnsTheOthersOffAndOn) {
    std::vector<window::Changes> told;
    model_.SetChangeHandler([&](const window::Changes& c) { told.push_back(c); });
    model_.Click({"1", "0", "0", "-2", "2", "0,5"});
    model_.Click({"-1", "0", "0", "-2", "2", "0,5"});
    EXPECT_TRUE(model_.ShowsAllTables());
    told.clear();
    model_.SetShowAllTables(false);
    EXPECT_EQ(told, std::vector<window::Changes>{window::Changes{.plot = true}});
    const curve::Drawing& alone = model_.PlotDrawing(Canvas());
    EXPECT_EQ(Texts(alone), (std::vector<std::string>{"g(x) = \u2212x\u00b2", "m"}));
    EXPECT_EQ(Polylines(alone, curve::look::kTableColours[0], 0), 0u);
    // Off, a click near where f's line was selects nothing of f.
    const curve::View view = *model_.PlotView();
    const curve::Point onF = curve::ToPixel(view, curve::PlotArea(Canvas()), {1, 1});
    EXPECT_EQ(model_.Rows().TableOf(*model_.EntryAt(Canvas(), onF)), 1u);
    model_.SetShowAllTables(true);
    EXPECT_GE(Polylines(model_.PlotDrawing(Canvas()), curve::look::kTableColours[0], 0), 1u);
}

}  // namespace

namespace {

// What a painter may keep a picture of: the base of the drawing, before
// PlotBaseEnd, holds every table's grid, labels and other curves and stays
// the same, in version and in primitives, while the pointer moves and the
// selection changes; a zoom, another canvas or another click makes a new one.
TEST_F(TablesOnThePlot, TheBaseStaysWhileThePointerMovesAndChangesWithTheView) {
    model_.Click({"0,5", "-2", "-6", "-4", "8", "0,5"});
    model_.Click({"-1", "0", "4", "-3", "3", "0,25"});
    const curve::Canvas canvas = Canvas();
    const curve::Area area = curve::PlotArea(canvas);
    const auto base = [&] {
        const curve::Drawing& drawing = model_.PlotDrawing(canvas);
        return curve::Drawing(drawing.begin(), drawing.begin() + static_cast<std::ptrdiff_t>(model_.PlotBaseEnd()));
    };
    const curve::Drawing first = base();
    const std::size_t version = model_.PlotBaseVersion();
    ASSERT_GT(first.size(), 0u);
    // Both curves and the legend lie in the base; the read-out, the guide
    // and the pointer's ring never do.
    EXPECT_EQ(Polylines(first, curve::look::kTableColours[0], 0), 1u);
    EXPECT_EQ(Polylines(first, curve::look::kTableColours[1], 0), 1u);
    EXPECT_EQ(Texts(first)[0], model_.TableEquation(1));

    for (const double across : {0.2, 0.5, 0.8}) {
        model_.PointerMoved(canvas, {area.left + area.width * across, area.top + area.height / 2});
        ASSERT_FALSE(model_.Readout().empty());
        EXPECT_EQ(base(), first);
        EXPECT_EQ(model_.PlotBaseVersion(), version);
        for (const curve::Primitive& p : first)
            if (const auto* t = std::get_if<curve::Text>(&p)) EXPECT_NE(t->text, model_.Readout());
    }
    model_.SelectEntry(model_.Rows().Count() - 3);
    EXPECT_EQ(base(), first);
    EXPECT_EQ(model_.PlotBaseVersion(), version);

    model_.Zoom(canvas, {area.left + area.width / 2.0, area.top + area.height / 2.0}, 1);
    EXPECT_NE(base(), first);
    EXPECT_GT(model_.PlotBaseVersion(), version);
    const std::size_t zoomed = model_.PlotBaseVersion();
    model_.PlotDrawing(Canvas(400, 205));
    EXPECT_GT(model_.PlotBaseVersion(), zoomed);
}

}  // namespace
