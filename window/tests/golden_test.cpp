// The files a few tables save, byte for byte the same on every platform the
// program is built for: the CSV, the text (in LF, its line end fixed here),
// the SVG of a plot and an SVG of the number forms the writer has. The
// files in window/tests/golden were made once and are compared here; with
// KB_WRITE_GOLDEN=<folder> the test writes them there instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "numtext/numtext.h"
#include "numtext/tests/separators_fixture.h"
#include "window/main_window.h"
#include "window/svg_writer.h"
#include "window/table_export.h"

namespace {

// Values from 0,001 to 1e15, rows that round to zero, grouped thousands on
// the list, both signs, a table that an error ends, and an English table.
window::MainWindow Clicks() {
    const separators_fixture::WithSeparators german(separators_fixture::kGerman);
    window::MainWindow model;
    model.Click({"0,5", "-2", "-6", "-4", "8", "0,5"});
    model.Click({"0,001", "-0,001", "0,001", "0,001", "1", "0,125"});
    model.Click({"10", "-3", "1e15", "1e6", "5e6", "1e6"});
    model.Click({"-1", "1234,5678", "-9876543,21", "-1000", "1000", "250"});
    try {
        model.Click({"1", "0", "0", "1e19", "5e19", "1e19"});  // overflows after its first row
    } catch (const std::exception&) {
    }
    numtext::NumberSettings = {'.', ','};
    model.Click({"3.25", "0", "-0.001", "-2", "2", "0.75"});
    return model;
}

curve::Canvas Canvas() {
    return curve::Canvas{327, 205, curve::FontMetrics{19, 13, [](std::string_view text) {
                                                        return 7.0 * static_cast<double>(text.size());
                                                    }}};
}

// Coordinates in every form the SVG writes: whole, tenths and hundredths,
// halves to round, negatives, zero and minus zero, beyond 10^15 and near
// the largest double.
std::string NumberForms() {
    const curve::look::Rgb black{0, 0, 0};
    curve::Polyline forms{{}, black, 1.5};
    for (const double v : {0.0, -0.0, 1.0, -1.0, 0.1, 0.25, 12.5, -3.125, 0.005, 0.015, -0.005, 2.675, 1234.5678,
                           99999.995, 1e15 - 0.5, 1e15, 1.5e15, 123456789012345678.0, -9.87654321e20, 1e300,
                           std::numeric_limits<double>::max(), 1e-7, -1e-3, 0.3333333333, 2.0 / 3.0}) {
        forms.points.push_back({v, -v / 3});
    }
    const curve::Drawing drawing{curve::Rectangle{{0.125, 0.5, 300.333, 199.995}, black, black},
                                 curve::Line{{-0.004, 10.006}, {1e16, -2.5e-3}, black, 0.75, curve::look::kSecantDash}, forms,
                                 curve::Circle{{17.255, 33.333}, 4.5, black, black, 1.25},
                                 curve::Text{"Übung <1,5>", {3.5, 7.25}, 70.125, 13, black}};
    return curve::Svg(drawing, 300, 200);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Check(const std::string& name, const std::string& made) {
    if (const char* folder = std::getenv("KB_WRITE_GOLDEN")) {
        std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << made;
        return;
    }
    const std::string golden = ReadFile(std::string(KB_GOLDEN_DIR) + "/" + name);
    ASSERT_FALSE(golden.empty()) << "no golden file " << KB_GOLDEN_DIR << "/" << name;
    // Compared as lines first, so that a difference says where it is.
    std::size_t line = 1, at = 0;
    for (; at < golden.size() && at < made.size() && golden[at] == made[at]; ++at) line += golden[at] == '\n';
    EXPECT_EQ(made.size(), golden.size()) << name;
    EXPECT_EQ(at, golden.size()) << name << " differs from the golden file in line " << line << ":\n  made:   "
                                 << made.substr(made.rfind('\n', at) + 1, 120)
                                 << "\n  golden: " << golden.substr(golden.rfind('\n', at) + 1, 120);
}

TEST(GoldenFiles, TheSavedFilesAreTheSameOnEveryPlatform) {
    window::MainWindow model = Clicks();
    window::StringOutput csv, text;
    ASSERT_TRUE(table_export::WriteCsv(model.Rows(), ',', csv, {}, table_export::FormattingThreads(), model.Names()));
    ASSERT_TRUE(
        table_export::WriteText(model.Rows(), text, {}, table_export::FormattingThreads(), "\n", model.Names()));
    Check("tables.csv", csv.text);
    Check("tables.txt", text.text);
    Check("plot.svg", model.PlotSvg(Canvas()));
    model.SelectEntry(model.Rows().Table(2).header + 2);  // a marked row with its secant
    Check("plot-marked.svg", model.PlotSvg(Canvas()));
    Check("number-forms.svg", NumberForms());
}

}  // namespace
