// The worksheet on paper: every entry of every table once, in its table's
// separators, under its equation and header, in columns within the page;
// the first page's heading, equations, key points and plot; a page number
// on every page; and the limit past which printing says to save instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "numtext/tests/separators_fixture.h"
#include "window/error_report.h"
#include "window/main_window.h"
#include "window/tests/capturing_report.h"
#include "window/worksheet.h"

namespace {

using separators_fixture::kEnglish;
using separators_fixture::kGerman;
using separators_fixture::WithSeparators;

// Metrics of a font of 10 points at dpi: digits and letters alike a
// little over half the height wide, as a sans face's are.
curve::FontMetrics Metrics(int dpi) {
    const double pixels = worksheet::FontPixels(dpi), small = curve::SmallFontPixels(pixels);
    // The lambda captures small by value because the returned metrics go on using it after this
    // function has ended.
    return curve::FontMetrics{pixels * 1.2, small * 1.2, [small](std::string_view t) {
                                  std::size_t characters = 0;  // UTF-8: count the bytes that begin one
                                  // In UTF-8 a byte of the form 10xxxxxx continues a character.
                                  // "x²" is three bytes but counts as two characters.
                                  for (const char c : t) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                                  return 0.55 * small * static_cast<double>(characters);
                              }};
}

// The pointers point into the page, so the page must outlive the result. Drawing order is kept;
// the tests rely on it to find the heading at the front and the foot at the back.
std::vector<const curve::Text*> Texts(const curve::Drawing& page) {
    std::vector<const curve::Text*> texts;
    for (const curve::Primitive& p : page)
        if (const auto* t = std::get_if<curve::Text>(&p)) texts.push_back(t);
    return texts;
}

bool Same(curve::look::Rgb a, curve::look::Rgb b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// Gives each test a fresh model with two tables, table 0 entered with German separators and table
// 1 with English ones.
class Worksheet : public ::testing::Test {
protected:
    Worksheet() {
        {
            // The braces end the life of german before english is made. Both are gone once the
            // constructor returns, so each table's format has to come from what the model kept for
            // it.
            WithSeparators german(kGerman);
            model.Click(window::FieldTexts{"0,5", "-2", "-6", "-30", "31", "1"});  // 61 rows
        }
        WithSeparators english(kEnglish);
        // Steps of 0.5 from -1000 up to 1000 give 4000 rows because the end value is not a row:
        // the last x is 999.5.
        model.Click(window::FieldTexts{"-1", "0", "2500", "-1000", "1000", "0.5"});  // 4000 rows, thousands parted
    }
    window::MainWindow model;
};

// Counts the texts of the table pages by their characters, then compares the counts with the
// model's rows: each row once, equations and headers often enough, and finally the total, so that
// a stray text is noticed too.
TEST_F(Worksheet, EveryEntryOnceWithinItsPageUnderItsHeader) {
    struct Case {
        worksheet::Paper paper;
        int dpi;
    };
    for (const Case& c : {Case{worksheet::kA4, 300}, Case{worksheet::kLetter, 300}, Case{worksheet::kA4, 600}}) {
        SCOPED_TRACE(std::string(c.paper.name) + " at " + std::to_string(c.dpi));
        // The metrics must be made for the same dpi as the setup, since both measure in pixels.
        const worksheet::PageSetup setup = worksheet::SetupFor(c.paper, c.dpi, Metrics(c.dpi));
        // An inch has 25.4 mm. A4 is 210 mm wide, so at 300 dpi 210 / 25.4 * 300 = 2480.3, rounded
        // to 2480 pixels.
        EXPECT_EQ(setup.width, static_cast<int>(std::lround(c.paper.widthMm / 25.4 * c.dpi)));
        EXPECT_EQ(setup.height, static_cast<int>(std::lround(c.paper.heightMm / 25.4 * c.dpi)));
        const worksheet::Pages pages = worksheet::Layout(model, setup);
        // With fewer pages the checks below that leave out page 1 would have little or nothing to
        // look at.
        ASSERT_GE(pages.pages.size(), 3u);
        EXPECT_EQ(pages.width, setup.width);
        EXPECT_EQ(pages.height, setup.height);

        std::map<std::string, int> seen;  // each text's count, page 1 aside
        for (std::size_t n = 0; n < pages.pages.size(); ++n) {
            const std::vector<const curve::Text*> texts = Texts(pages.pages[n]);
            ASSERT_FALSE(texts.empty());
            // The foot last, in the middle of the page's lower margin.
            const curve::Text& foot = *texts.back();
            EXPECT_EQ(foot.text, worksheet::PageFoot(n + 1, pages.pages.size()));
            // One pixel of tolerance leaves room for rounding when the foot is centred.
            EXPECT_NEAR(foot.topLeft.x + foot.width / 2, setup.width / 2.0, 1);
            for (const curve::Text* t : texts) {
                EXPECT_GE(t->topLeft.x, 0) << t->text;
                EXPECT_GE(t->topLeft.y, 0) << t->text;
                EXPECT_LE(t->topLeft.x + t->width, setup.width) << t->text;
                EXPECT_LE(t->topLeft.y + t->height, setup.height) << t->text;
                // Page 1 stays out of the count because it carries the heading, the key points and
                // the plot's own texts, which are not rows.
                if (n > 0) {
                    ++seen[t->text];
                    EXPECT_FALSE(t->halo) << "a table page's text stands on bare paper: " << t->text;
                }
            }
            if (n == 0) continue;
            // No two texts of a table page overlap.
            for (std::size_t i = 0; i < texts.size(); ++i)
                for (std::size_t j = i + 1; j < texts.size(); ++j) {
                    const curve::Text &a = *texts[i], &b = *texts[j];
                    // Two boxes are apart if one ends at or before the other's start, sideways or
                    // downwards. Touching edges are allowed, as between lines set directly under
                    // each other.
                    const bool apart = a.topLeft.x + a.width <= b.topLeft.x || b.topLeft.x + b.width <= a.topLeft.x ||
                                       a.topLeft.y + a.height <= b.topLeft.y || b.topLeft.y + b.height <= a.topLeft.y;
                    ASSERT_TRUE(apart) << a.text << " / " << b.text << " on page " << n + 1;
                }
        }
        const window::RowsStore& rows = model.Rows();
        for (std::size_t e = 0; e < rows.Count(); ++e) {
            if (rows.At(e).header) continue;
            // A row that was never drawn reads as 0 here, since the map adds a missing key. Such
            // an entry adds nothing to the total taken below.
            ASSERT_EQ(seen[rows.Text(e)], 1) << rows.Text(e);
        }
        // The second table's rows in its own separators, the first's in theirs.
        EXPECT_EQ(seen["-30,00 | 504,00 | -32,00"], 1);
        // At x = -1000, y = -1,000,000 + 2500 = -997,500 and m = -2x = 2000.
        EXPECT_EQ(seen["-1,000.00 | -997,500.00 | 2,000.00"], 1);
        // Every page of a table begins with its equation, each column with the header.
        EXPECT_GE(seen[model.TableEquation(0)], 1);
        EXPECT_GE(seen[model.TableEquation(1)], 1);
        // The header is repeated at each column; two tables need at least one column each.
        EXPECT_GE(seen[rows.Text(0)], 2);
        // Nothing else: each text on a table page is an entry, an equation or a foot.
        std::size_t known = 0;
        // Only the first table's header text is looked for, so the sum works out only while both
        // tables' headers read the same.
        for (const auto& [text, count] : seen)
            if (text == model.TableEquation(0) || text == model.TableEquation(1) || text == rows.Text(0) ||
                text.rfind("Seite ", 0) == 0)
                known += count;
        // The two headers are taken off the entry count, leaving 61 + 4000 = 4061 rows. These and
        // the known texts must make up every text drawn on the table pages.
        EXPECT_EQ(known + (rows.Count() - 2), [&] {
            std::size_t all = 0;
            for (const auto& [text, count] : seen) all += count;
            return all;
        }());
    }
}

TEST_F(Worksheet, TheFirstPageHasTheEquationsTheirKeyPointsAndThePlotOfEveryTable) {
    const worksheet::PageSetup setup = worksheet::SetupFor(worksheet::kA4, 300, Metrics(300));
    const worksheet::Pages pages = worksheet::Layout(model, setup);
    ASSERT_FALSE(pages.pages.empty());
    const curve::Drawing& first = pages.pages.front();
    std::vector<std::string> texts;
    for (const curve::Text* t : Texts(first)) texts.push_back(t->text);
    const auto has = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_EQ(texts.front(), worksheet::kHeading);
    EXPECT_TRUE(has("f(x) = 0,5x\u00b2 \u2212 2x \u2212 6"));
    EXPECT_TRUE(has(model.TableEquation(1))) << model.TableEquation(1);
    for (std::size_t t = 0; t < 2; ++t) {
        const window::RowsStore::TableInfo info = model.Rows().Table(t);
        // The expected lines are computed from the table's own input and separators, so this
        // checks that they reach the page, not how they are worded.
        const analysis::KeyPoints points = analysis::Analyse(info.read, info.separators);
        ASSERT_FALSE(points.firstLine.empty());
        EXPECT_TRUE(has(points.firstLine)) << points.firstLine;
        EXPECT_TRUE(has(points.secondLine)) << points.secondLine;
    }
    // The plot: its background as wide as the text between the margins,
    // each table's curve in its colour inside it.
    const auto background = std::find_if(first.begin(), first.end(), [&](const curve::Primitive& p) {
        // The plot's background is taken to be the first filled rectangle wider than half the
        // page; the width keeps smaller filled boxes from being mistaken for it.
        const auto* r = std::get_if<curve::Rectangle>(&p);
        return r != nullptr && r->fill && r->box.width > setup.width / 2.0;
    });
    ASSERT_NE(background, first.end());
    const curve::Box box = std::get<curve::Rectangle>(*background).box;
    // The left margin must equal the right one, to within a pixel.
    EXPECT_NEAR(box.left, setup.width - (box.left + box.width), 1);
    EXPECT_LE(box.top + box.height, setup.height);
    for (std::size_t t = 0; t < 2; ++t) {
        const curve::look::Rgb colour = curve::look::kTableColours[t];
        std::size_t points = 0;
        for (const curve::Primitive& p : first)
            if (const auto* l = std::get_if<curve::Polyline>(&p); l != nullptr && Same(l->colour, colour))
                for (const curve::Point& point : l->points) {
                    ++points;
                    EXPECT_TRUE(point.x >= box.left && point.x <= box.left + box.width && point.y >= box.top &&
                                point.y <= box.top + box.height);
                }
        // Without this, a table with no polyline in its colour would pass the bounds check above,
        // which looks only at points that exist.
        EXPECT_GE(points, 2u) << "table " << t;
    }
}

TEST(WorksheetLimit, TwoWholeTablesPrintAListLongerIsRefusedWithAMessage) {
    window::MainWindow model;
    WithSeparators german(kGerman);
    // An empty list is not printable, and its layout is simply without pages.
    EXPECT_FALSE(worksheet::Printable(model));
    EXPECT_TRUE(worksheet::Layout(model, worksheet::SetupFor(worksheet::kA4, 300, Metrics(300))).pages.empty());
    // x runs from 0 to 99999, which is 100000 rows and a header. Two such tables make 2 * 100001 =
    // 200002 entries, and still print.
    model.Click(window::FieldTexts{"1", "0", "0", "0", "100000", "1"});
    model.Click(window::FieldTexts{"1", "0", "0", "0", "100000", "1"});
    ASSERT_EQ(model.Rows().Count(), 200002u);
    const worksheet::PageSetup setup = worksheet::SetupFor(worksheet::kA4, 300, Metrics(300));
    const worksheet::Pages pages = worksheet::Layout(model, setup);
    EXPECT_TRUE(worksheet::Printable(model));
    std::size_t texts = 0;
    for (const curve::Drawing& page : pages.pages) texts += Texts(page).size();
    EXPECT_GT(texts, 200000u);
    // More than 200000 texts on fewer than 2000 pages means over 100 texts a page on average.
    EXPECT_LT(pages.pages.size(), 2000u);

    // One more row, x = 0, brings the list to 200001 rows and over the limit.
    model.Click(window::FieldTexts{"1", "0", "0", "0", "1", "1"});
    // Must exist before the guarded calls, as it collects the lines they report.
    capturing_report::CapturingReport report;
    error_report::RunGuarded([&] { worksheet::Layout(model, setup); });
    error_report::RunGuarded([&] { worksheet::Printable(model); });
    // Layout and Printable each refuse the list with one report, and both must give the same
    // message.
    ASSERT_EQ(report.lines.size(), 2u);
    EXPECT_EQ(report.lines[1], report.lines[0]);
    EXPECT_EQ(report.lines[0],
              "Die Liste ist zu lang zum Drucken (mehr als 200.000 Zeilen). Speichern Sie sie stattdessen mit "
              "\u201eTabelle speichern\u2026\u201c.");
}

}  // namespace
