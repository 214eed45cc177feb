// The main window's rules apart from any toolkit: what a click, "Tabelle
// löschen" and the copy do to the list, the plot and the info label, in
// which order they are shown, and what an error that ends a click leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "numtext/numtext.h"
#include "numtext/tests/separators_fixture.h"
#include "window/error_report.h"
#include "window/main_window.h"
#include "window/table_text.h"

namespace {

using Points = std::vector<curve::Point>;

using separators_fixture::kGerman;

// Within the last of the two decimals the list shows, or a millionth of the value.
bool Near(double actual, double expected) {
    return std::abs(actual - expected) <= std::max(1e-3, std::abs(expected) * 1e-6);
}

::testing::AssertionResult SamePoints(const Points& actual, const Points& expected) {
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i)
        same = Near(actual[i].x, expected[i].x) && Near(actual[i].y, expected[i].y);
    if (same) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "got";
    for (const curve::Point& p : actual) failure << " (" << p.x << ", " << p.y << ")";
    return failure;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        model_.SetChangeHandler([this](const window::Changes& c) {
            told_.push_back(c);
            // What the front end would show at this moment.
            shownRows_ = model_.Rows().Count();
            shownPlotRows_ = model_.PlotTable().RowCount();
            shownInfo_ = model_.InfoText("\n");
        });
    }

    // The click's error message, or nothing when it raised none.
    std::string Click(const window::FieldTexts& texts) {
        try {
            model_.Click(texts);
        } catch (...) {
            return error_report::ErrorReport::MessageOf(std::current_exception());
        }
        return {};
    }

    window::MainWindow model_;
    std::vector<window::Changes> told_;
    std::size_t shownRows_ = 0, shownPlotRows_ = 0;
    std::string shownInfo_;
    separators_fixture::WithSeparators separators_{kGerman};
};

struct ClickCase {
    const char* name;
    window::FieldTexts inputs;
    std::size_t entries;  // appended to the list by this click, header included
    std::size_t rows;     // rows of the table, header not counted
    Points function, slope;
    bool xAxis, yAxis;  // y = 0 and x = 0 in view
    std::string message;  // the error that ended the click; empty: none
};

const ClickCase kClicks[] = {
    {"x^2 on 0..3", {"1", "0", "0", "0", "3", "1"}, 4, 3, {{0, 0}, {1, 1}, {2, 4}}, {{0, 0.00001}, {1, 2.00001}, {2, 4.00001}},
     true, true, ""},
    {"away from the origin", {"0", "1", "5", "10", "12", "1"}, 3, 2, {{10, 15}, {11, 16}}, {{10, 1}, {11, 1}}, false, false, ""},
    {"one row is a dot", {"1", "0", "0", "2", "2", "1"}, 2, 1, {{2, 4}}, {{2, 4.00001}}, false, false, ""},
    {"NaN values: rows listed, none plotted", {"Nan", "0", "0", "0", "3", "1"}, 4, 3, {}, {}, false, false, ""},
    {"overflow after two rows shows those",
     {"1", "0", "0", "1000000000000000000", "30000000000000000000", "10000000000000000000"}, 3, 2,
     {{1e18, 1e36}, {1.1e19, 1.21e38}}, {{1e18, 0}, {1.1e19, 0}}, true, false, "Floating point overflow"},
    {"NaN end after the first row", {"1", "0", "0", "0", "Nan", "1"}, 2, 1, {{0, 0}}, {{0, 0.00001}}, true, true,
     "Invalid floating point operation"},
    {"error before the first row: empty", {"Inf", "0", "0", "0", "1", "1"}, 1, 0, {}, {}, false, false,
     "Invalid floating point operation"},
    {"conversion error: empty", {"abc", "0", "0", "0", "1", "1"}, 0, 0, {}, {}, false, false, "\"abc\" is an invalid float"},
    {"step width refused: empty", {"1", "0", "0", "0", "1", "0"}, 0, 0, {}, {}, false, false,
     "The step width does not reach the end of the interval within 100000 rows"},
};

TEST_F(MainWindowTest, EachClickShowsItsOwnRowsAlsoWhenAnErrorEndsIt) {
    for (const ClickCase& c : kClicks) {
        SCOPED_TRACE(c.name);
        // A table shown before: each click shows its own rows only.
        ASSERT_EQ(Click({"1", "0", "0", "-5", "5", "0,5"}), "");
        ASSERT_EQ(model_.PlotTable().RowCount(), 20u);
        const std::size_t listed = model_.Rows().Count();
        told_.clear();

        EXPECT_EQ(Click(c.inputs), c.message);
        EXPECT_EQ(model_.Rows().Count() - listed, c.entries);
        const curve::TableCurves& table = model_.PlotTable();
        EXPECT_EQ(table.RowCount(), c.rows);
        EXPECT_TRUE(SamePoints(table.Points(curve::Series::Function), c.function));
        EXPECT_TRUE(SamePoints(table.Points(curve::Series::Slope), c.slope));

        // Told once, at the end, with the click's rows already in place.
        ASSERT_EQ(told_.size(), 1u);
        EXPECT_EQ(told_[0], (window::Changes{.list = c.entries > 0, .plot = true, .info = true}));
        EXPECT_EQ(shownRows_, model_.Rows().Count());
        EXPECT_EQ(shownPlotRows_, c.rows);

        // Laid out: the rows of small tables lie far apart and are drawn as
        // dots (one row: a dot only), each series as one curve across the
        // rows' x range, the axes only where the origin's lines are in view.
        const curve::Area area{4, 4, 300, 180};
        const curve::Frame frame = curve::Layout(table, area);
        EXPECT_EQ(frame.dots[0].size(), c.function.size());
        EXPECT_EQ(frame.dots[1].size(), c.slope.size());
        EXPECT_EQ(frame.lines[0].size(), c.function.size() >= 2 ? 1u : 0u);
        EXPECT_EQ(frame.lines[1].size(), c.slope.size() >= 2 ? 1u : 0u);
        EXPECT_EQ(frame.xAxisAt.has_value(), c.xAxis);
        EXPECT_EQ(frame.yAxisAt.has_value(), c.yAxis);
        EXPECT_EQ(frame.xTicks.empty(), c.function.empty());
        for (std::size_t s = 0; s < curve::kSeriesCount; ++s) {
            std::vector<curve::Point> drawn = frame.dots[s];
            for (const auto& piece : frame.lines[s]) drawn.insert(drawn.end(), piece.begin(), piece.end());
            for (const curve::Point& p : drawn) {
                EXPECT_TRUE(p.x >= area.left && p.x <= area.left + area.width) << p.x;
                EXPECT_TRUE(p.y > area.top && p.y < area.top + area.height) << p.y;
            }
        }
        if (c.function.size() >= 2) {
            const std::vector<curve::Point>& f = frame.lines[0].front();
            EXPECT_DOUBLE_EQ(f.front().x, frame.dots[0].front().x);  // from the first row's x
            EXPECT_DOUBLE_EQ(f.back().x, frame.dots[0].back().x);    // to the last one's
            EXPECT_LE(f.size(), static_cast<std::size_t>(area.width) + 2);  // one point per pixel column
        }
    }
}

TEST_F(MainWindowTest, InfoDescribesTheFieldsOfTheLastClick) {
    EXPECT_EQ(model_.InfoText("\n"), "");
    const std::string workedExample = "Scheitelpunkt S(-1,00 | -4,00), Tiefpunkt\nNullstellen x\u2081 = -3,00, x\u2082 = 1,00";
    ASSERT_EQ(Click({"1", "2", "-3", "-2", "2", "0,5"}), "");
    EXPECT_EQ(model_.InfoText("\n"), workedExample);
    EXPECT_EQ(shownInfo_, workedExample);
    EXPECT_EQ(model_.InfoText("\r\n"), "Scheitelpunkt S(-1,00 | -4,00), Tiefpunkt\r\nNullstellen x\u2081 = -3,00, x\u2082 = 1,00");
    // The plot marks the key points: vertex first, then the roots.
    ASSERT_EQ(model_.KeyPoints().marks.size(), 3u);
    EXPECT_EQ(model_.KeyPoints().marks[0].label, "S");

    // A field that is no number: nothing read, nothing to describe.
    EXPECT_EQ(Click({"1", "2", "-3", "-2", "2", "x"}), "\"x\" is an invalid float");
    EXPECT_EQ(model_.InfoText("\n"), "");
    EXPECT_EQ(shownInfo_, "");
    EXPECT_TRUE(model_.KeyPoints().marks.empty());

    // An overflow in the table still describes the fields read, in the
    // separators in force when the click began.
    EXPECT_EQ(Click({"1", "0", "0", "20000000000000000000", "30000000000000000000", "10000000000000000000"}),
              "Floating point overflow");
    EXPECT_EQ(model_.InfoText("\n"), "Scheitelpunkt S(0,00 | 0,00), Tiefpunkt\nDoppelte Nullstelle x = 0,00");
    numtext::NumberSettings = {'.', ','};
    EXPECT_EQ(model_.InfoText("\n"), "Scheitelpunkt S(0,00 | 0,00), Tiefpunkt\nDoppelte Nullstelle x = 0,00");
}

TEST_F(MainWindowTest, ClearEmptiesListPlotAndInfo) {
    EXPECT_EQ(model_.PlotDescription(), "Keine Kurve");
    ASSERT_EQ(Click({"1", "2", "-3", "-2", "2", "0,5"}), "");
    EXPECT_EQ(model_.PlotDescription(), "f(x) = x\u00b2 + 2x \u2212 3");
    told_.clear();
    model_.Clear();
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(told_[0], (window::Changes{.list = true, .plot = true, .info = true}));
    EXPECT_TRUE(model_.Rows().Empty());
    EXPECT_EQ(model_.PlotTable().RowCount(), 0u);
    EXPECT_FALSE(model_.PlotTable().HasPoints());
    EXPECT_EQ(model_.InfoText("\n"), "");
    EXPECT_TRUE(model_.KeyPoints().marks.empty());
    EXPECT_EQ(model_.PlotDescription(), "Keine Kurve");
    // And the next click starts a list again.
    ASSERT_EQ(Click({"1", "0", "0", "0", "3", "1"}), "");
    EXPECT_EQ(model_.Rows().Count(), 4u);
}

TEST_F(MainWindowTest, CopyTextIsTheWholeListOrNothing) {
    EXPECT_EQ(model_.CopyText(), std::nullopt);
    ASSERT_EQ(Click({"1", "0", "0", "0", "2", "1"}), "");
    numtext::NumberSettings = {'.', ','};
    ASSERT_EQ(Click({"1", "0", "0", "99.5", "101", "1"}), "");
    // Each table in the separators of its own click, each line ending as
    // the system's texts do.
#ifdef _WIN32
    EXPECT_EQ(table_text::kSystemLineEnd, "\r\n");
#else
    EXPECT_EQ(table_text::kSystemLineEnd, "\n");
#endif
    std::string expected = "f(x) = x\u00b2\nx\ty\tm\n0,00\t0,00\t0,00\n1,00\t1,00\t2,00\n"
                           "g(x) = x\u00b2\nx\ty\tm\n99.50\t9,900.25\t199.00\n100.50\t10,100.25\t201.00\n";
    for (std::size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += table_text::kSystemLineEnd.size())
        expected.replace(at, 1, table_text::kSystemLineEnd);
    EXPECT_EQ(model_.CopyText(), std::optional<std::string>(expected));
    EXPECT_EQ(model_.Rows().Text(5), "100.50 | 10,100.25 | 201.00");
    EXPECT_EQ(model_.Rows().Text(1), "0,00 | 0,00 | 0,00");
    EXPECT_EQ(model_.CopyText("\r\n"), "f(x) = x\u00b2\r\nx\ty\tm\r\n0,00\t0,00\t0,00\r\n1,00\t1,00\t2,00\r\n"
                                       "g(x) = x\u00b2\r\nx\ty\tm\r\n99.50\t9,900.25\t199.00\r\n"
                                       "100.50\t10,100.25\t201.00\r\n");
    // A header that an error left alone is copied too, under its name; the
    // first table after "Tabelle löschen" is f again.
    model_.Clear();
    EXPECT_EQ(Click({"Inf", "0", "0", "0", "1", "1"}), "Invalid floating point operation");
    const std::string end(table_text::kSystemLineEnd);
    EXPECT_EQ(model_.CopyText(), "f(x) = Inf\u00b7x\u00b2" + end + "x\ty\tm" + end);
}

// A list longer than a clipboard takes is refused before its text is made,
// with a message that points to saving it; one entry less is copied whole.
TEST_F(MainWindowTest, ACopyBeyondTheLimitIsRefusedAndPointsToSaving) {
    ASSERT_EQ(window::kCopyLimit, 1048576u);
    const auto copied = [this]() -> std::string {
        try {
            const std::optional<std::string> text = model_.CopyText("\n");
            return text ? "lines " + std::to_string(std::count(text->begin(), text->end(), '\n')) : "nothing";
        } catch (const window::CopyTooLong&) {
            return "too long: " + error_report::ErrorReport::MessageOf(std::current_exception());
        }
    };
    const std::string refused = "too long: Die Liste ist zu lang zum Kopieren (mehr als 1.048.576 Zeilen). "
                                "Speichern Sie sie stattdessen mit \u201eTabelle speichern\u2026\u201c";
    // A click makes at most 100000 rows: ten such tables and a last one of
    // the rest, the headers and the eleven name lines counted as lines as
    // the text has them.
    const auto fill = [this](const char* lastX2) {
        model_.Clear();
        for (int i = 0; i < 10; ++i) ASSERT_EQ(Click({"1", "0", "0", "0", "100000", "1"}), "");
        ASSERT_EQ(Click({"1", "0", "0", "0", lastX2, "1"}), "");
    };
    fill("48554");
    ASSERT_EQ(model_.Rows().Count() + 11, window::kCopyLimit);
    EXPECT_EQ(copied(), "lines 1048576");
    fill("48555");
    ASSERT_EQ(model_.Rows().Count() + 11, window::kCopyLimit + 1);
    EXPECT_EQ(copied(), refused);
    // Refused, the list is as it was; a shorter one copies again.
    EXPECT_EQ(model_.Rows().Count() + 11, window::kCopyLimit + 1);
    model_.Clear();
    ASSERT_EQ(Click({"1", "0", "0", "0", "3", "1"}), "");
    EXPECT_EQ(copied(), "lines 5");
}

TEST_F(MainWindowTest, RegionalSettingsChangedReadsTheSeparatorsAgain) {
    window::LoadSeparators();
    const numtext::NumberSettingsRecord loaded = numtext::NumberSettings;
    numtext::NumberSettings = {'?', '!'};
    model_.RegionalSettingsChanged();
    EXPECT_EQ(numtext::NumberSettings.DecimalSeparator, loaded.DecimalSeparator);
    EXPECT_EQ(numtext::NumberSettings.ThousandSeparator, loaded.ThousandSeparator);
    EXPECT_EQ(window::SeparatorsInForce().DecimalSeparator, loaded.DecimalSeparator);
}

// Fake metrics: every character 6 pixels wide, lines 10 high.
curve::Canvas FakeCanvas(int width, int height) {
    return curve::Canvas{width, height,
                         curve::FontMetrics{20, 10, [](std::string_view text) { return 6.0 * text.size(); }}};
}

TEST_F(MainWindowTest, PlotDrawingIsMadeOncePerTableAndCanvas) {
    const curve::Drawing* empty = &model_.PlotDrawing(FakeCanvas(300, 200));
    EXPECT_EQ(empty->size(), 2u);  // background and border
    ASSERT_EQ(Click({"1", "2", "-3", "-2", "2", "0,5"}), "");
    const curve::Drawing first = model_.PlotDrawing(FakeCanvas(300, 200));
    EXPECT_GT(first.size(), 2u);
    EXPECT_EQ(&model_.PlotDrawing(FakeCanvas(300, 200)), &model_.PlotDrawing(FakeCanvas(300, 200)));
    // The frame it draws is the one laid out in the canvas's plot area.
    const curve::Area area = model_.PlotArea(FakeCanvas(300, 200));
    EXPECT_EQ(model_.PlotFrame(FakeCanvas(300, 200)).lines[0], curve::Layout(model_.PlotTable(), area).lines[0]);
    // Another size, another drawing; another table, drawn anew.
    EXPECT_NE(model_.PlotDrawing(FakeCanvas(400, 200)).size(), 0u);
    ASSERT_EQ(Click({"1", "0", "0", "0", "3", "1"}), "");
    const curve::Drawing second = model_.PlotDrawing(FakeCanvas(300, 200));
    const auto polylines = [](const curve::Drawing& d) {
        std::size_t n = 0;
        for (const curve::Primitive& p : d) n += std::holds_alternative<curve::Polyline>(p) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(polylines(first), 2u);
    EXPECT_EQ(polylines(second), 3u);  // its f and m, and the first table's f beneath
    EXPECT_EQ(model_.PlotFrame(FakeCanvas(300, 200)).dots[0].size(), 3u);
    model_.Clear();
    EXPECT_EQ(model_.PlotDrawing(FakeCanvas(300, 200)).size(), 2u);
}

}  // namespace
