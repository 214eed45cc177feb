// Saves the files that check_saved_files.py reads back with other programs'
// parsers: CSV tables in the separators of several regions, and SVG
// pictures, each beside a .expect file that says what it must hold.
//
//   window_export_samples <folder> [<face's widths>]
//
// With a face's widths (see ReadFace) it saves a plot measured in that face
// too, plot_measured.svg.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "window/main_window.h"
#include "window/safe_file.h"
#include "window/svg_writer.h"
#include "window/table_export.h"
#include "window/table_text.h"
#include "numtext/tests/separators_fixture.h"
#include "window/tests/rows_fixture.h"

namespace {

using rows_fixture::kEnglish;
using rows_fixture::kFrench;
using rows_fixture::kGerman;
using rows_fixture::Table;

struct CsvSample {
    const char* name;
    char decimalInForce;
    std::vector<Table> tables;
};

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));  // enough digits to give the float back
    return text;
}

std::string Hex(const std::string& bytes);

// "in-force <decimal separator's code>", then per table "T <its title line,
// UTF-8 in hex>", then per entry "H" for a header or
// "R <decimal separator's code> <x> <y> <m>".
std::string CsvExpectation(const CsvSample& sample, const window::RowsStore& rows) {
    std::string text = "in-force " + std::to_string(static_cast<unsigned char>(sample.decimalInForce)) + "\n";
    std::size_t table = 0;
    for (const Table& t : sample.tables) {
        text += "T " + Hex(table_text::TitleLine(rows, table, table_text::TableName(table))) + "\n";
        ++table;
        text += "H\n";
        for (const table::SlopeRow& row : t.rows) {
            text += "R " + std::to_string(static_cast<unsigned char>(t.separators.DecimalSeparator)) + " " +
                    Number(row.x) + " " + Number(row.y) + " " + Number(row.m) + "\n";
        }
    }
    return text;
}

std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex.empty() ? "-" : hex;
}

void SaveText(const std::string& path, const std::string& text) {
    safe_file::Save(path, [&](window::Output& out) {
        out.Write(text);
        return true;
    });
}

// "size <width> <height>", the count of each element, "text <UTF-8 in hex>"
// for each text in order, and "pixel <x> <y> <r> <g> <b>" for a pixel whose
// colour the rendered picture must have.
struct SvgSample {
    std::string name;
    curve::Drawing drawing;
    int width, height;
    std::vector<std::string> pixels;
    std::string saved = {};  // as the window saves it; empty: the drawing as the writer writes it
};

std::string SvgExpectation(const SvgSample& sample) {
    std::string text = "size " + std::to_string(sample.width) + " " + std::to_string(sample.height) + "\n";
    int rects = 0, lines = 0, polylines = 0, circles = 0, texts = 0, clips = 0;
    std::string textLines;
    for (const curve::Primitive& p : sample.drawing) {
        if (const auto* r = std::get_if<curve::Rectangle>(&p)) rects += (r->fill || r->stroke) ? 1 : 0;
        if (std::holds_alternative<curve::Line>(p)) ++lines;
        if (std::holds_alternative<curve::Polyline>(p)) ++polylines;
        if (std::holds_alternative<curve::Circle>(p)) ++circles;
        if (const auto* c = std::get_if<curve::Clip>(&p)) clips += c->box ? 1 : 0;
        if (const auto* t = std::get_if<curve::Text>(&p)) {
            ++texts;
            textLines += "text " + Hex(t->text) + "\n";
        }
    }
    text += "count rect " + std::to_string(rects) + "\ncount line " + std::to_string(lines) + "\ncount polyline " +
            std::to_string(polylines) + "\ncount circle " + std::to_string(circles) + "\ncount text " +
            std::to_string(texts) + "\ncount clipPath " + std::to_string(clips) + "\n" + textLines;
    for (const std::string& pixel : sample.pixels) text += "pixel " + pixel + "\n";
    return text;
}

// Shapes whose colours are known at a few pixels, a clip that cuts a thick
// line, and a text with every character XML escapes.
SvgSample Scene() {
    const curve::look::Rgb white{255, 255, 255}, blue{31, 95, 191}, red{214, 40, 0}, green{0, 120, 60};
    return {"scene",
            {curve::Rectangle{{0, 0, 300, 200}, white, std::nullopt},
             curve::Rectangle{{20, 20, 60, 40}, blue, curve::look::Rgb{160, 160, 160}},
             curve::Clip{curve::Box{100, 0, 100, 200}},
             curve::Line{{50, 150}, {250, 150}, red, 10},
             curve::Clip{},
             curve::Circle{{260, 60}, 15, green, std::nullopt, 0},
             curve::Polyline{{{20, 190}, {60, 170}, {100, 190}}, blue, 2},
             curve::Text{"a<b & \"c\" 'd' Übung", {20, 100}, 120, 15, {0, 0, 0}}},
            300,
            200,
            {"50 40 31 95 191", "150 150 214 40 0", "60 150 255 255 255", "230 150 255 255 255",
             "260 60 0 120 60"}};
}

// The plot of a click as the window draws it, with a stand-in for a font's metrics.
SvgSample Plot() {
    window::MainWindow model;
    model.Click({"1", "-1", "-2", "-3", "3", "0.25"});
    const curve::Canvas canvas{480, 320, curve::FontMetrics{16, 13, [](std::string_view text) {
                                                                return 7.0 * static_cast<double>(text.size());
                                                            }}};
    return {"plot", model.PlotDrawing(canvas), canvas.width, canvas.height, {}};
}

// A face's advance widths as check_saved_files.py reads them from its
// font file: "font <units per em> <ascent> <descent>", then
// "<code point> <advance>" a line.
struct Face {
    double unitsPerEm = 0, ascent = 0, descent = 0;
    std::unordered_map<char32_t, double> advances;
};

Face ReadFace(const std::string& path) {
    std::ifstream in(path);
    Face face;
    std::string word;
    if (!(in >> word >> face.unitsPerEm >> face.ascent >> face.descent) || word != "font" || face.unitsPerEm <= 0)
        throw std::runtime_error("no face's widths in " + path);
    unsigned long code = 0;
    double advance = 0;
    while (in >> code >> advance) face.advances[static_cast<char32_t>(code)] = advance;
    return face;
}

// A text's advance in the face at this pixel size, code point by code point
// (no kerning): a character the face lacks as wide as an em.
double Advance(const Face& face, std::string_view text, double pixels) {
    double units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char lead = byte(i);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) code = (code << 6) | (byte(i + k) & 0x3F);
        const auto known = face.advances.find(code);
        units += known != face.advances.end() ? known->second : face.unitsPerEm;
        i += length;
    }
    return units * pixels / face.unitsPerEm;
}

// The saved picture of several tables, of the plot at the window's size
// (twice its pixels, its texts grown), its texts measured in the face the
// window's font stands for, as a front end measures them: the plot's font
// 19 pixels high on screen, in the picture as curve::PictureSize says.
SvgSample MeasuredPlot(const Face& face) {
    const separators_fixture::WithSeparators german(kGerman);
    window::MainWindow model;
    model.Click({"0,5", "-2", "-6", "-4", "8", "0,5"});
    model.Click({"-1", "0", "4", "-3", "3", "0,25"});
    model.Click({"1000", "-0,001", "12345,678", "-2000", "2000", "37,5"});
    model.Click({"0,25", "1", "-2", "-6", "4", "0,5"});
    model.SelectEntry(model.Rows().Table(3).header + 3);
    const double line = (face.ascent + face.descent) / face.unitsPerEm;
    const curve::CanvasSize size = curve::PictureSize({327, 205, 96, 19});
    const int small = curve::SmallFontPixels(size.fontPixels);
    const curve::Canvas canvas{size.width, size.height,
                               curve::FontMetrics{size.fontPixels * line, small * line,
                                                  [&face, small](std::string_view text) { return Advance(face, text, small); }},
                               size.dpi};
    return {"plot_measured", model.PictureDrawing(canvas), canvas.width, canvas.height, {}, model.PlotSvg(canvas)};
}

// The tables a German user's clicks make, as the model keeps them: what a
// spreadsheet of that region must open with every cell a number.
std::vector<Table> GermanClicks() {
    const separators_fixture::WithSeparators german(kGerman);
    window::MainWindow model;
    model.Click({"0,5", "-2", "-6", "-4", "8", "0,5"});
    model.Click({"-1", "0", "4", "-3", "3", "0,25"});
    model.Click({"1000", "-0,001", "12345,678", "-2000", "2000", "37,5"});
    std::vector<Table> tables;
    const window::RowsStore& rows = model.Rows();
    for (std::size_t t = 0; t < rows.TableCount(); ++t) {
        const window::RowsStore::TableInfo info = rows.Table(t);
        Table table{info.separators, {}, info.read};
        for (std::size_t r = 0; r < info.rows; ++r) table.rows.push_back(rows.Row(info, r));
        tables.push_back(std::move(table));
    }
    return tables;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: window_export_samples <folder> [<face's widths>]\n";
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::vector<Table> mixed = {{kGerman, rows_fixture::MixedRows()},
                                      {kEnglish, rows_fixture::MixedRows()},
                                      {kFrench, rows_fixture::Parabola(40, -1.5f, 0.125f)}};
    CsvSample samples[] = {
        {"de_DE", ',', {{kGerman, rows_fixture::MixedRows()}, {kGerman, rows_fixture::Parabola(200, -2000, 20.5f)}}},
        {"en_US", '.', {{kEnglish, rows_fixture::MixedRows()}, {kEnglish, rows_fixture::Parabola(200, -2000, 20.5f)}}},
        {"fr_FR", ',', {{kFrench, rows_fixture::MixedRows()}, {kFrench, rows_fixture::Parabola(200, -2000, 20.5f)}}},
        {"mixed_in_de_DE", ',', mixed},
        {"mixed_in_en_US", '.', mixed},
        // Decimal separators that the field separator, a quote or a line
        // break are: every such cell in quotes.
        {"quoted",
         '.',
         {{{',', ' '}, rows_fixture::MixedRows()},
          {{'"', ','}, rows_fixture::MixedRows()},
          {{'\n', ','}, rows_fixture::Parabola(10, -3, 0.75f)},
          {{'\r', ','}, rows_fixture::Parabola(10, -3, 0.75f)}}},
        {"quoted_semicolon", ',', {{{';', '.'}, rows_fixture::MixedRows()}, {{'"', '.'}, rows_fixture::MixedRows()}}},
        // Read back by LibreOffice Calc too (check_csv_in_calc.py).
        {"calc_de_DE", ',', GermanClicks()},
    };
    // Titles with the decimal separator and both signs in them, where the
    // samples give none of their own.
    for (CsvSample& s : samples) {
        float k = 1;
        for (Table& t : s.tables) {
            if (t.read.a == 0 && t.read.b == 0 && t.read.c == 0) t.read = rows_fixture::Abc(0.5f * k, -2.25f, k - 1.5f);
            ++k;
        }
    }
    try {
        for (const CsvSample& s : samples) {
            const window::RowsStore rows = rows_fixture::Store(s.tables);
            table_export::Save(folder + s.name + ".csv", table_export::Format::Csv, rows, s.decimalInForce);
            SaveText(folder + s.name + ".expect", CsvExpectation(s, rows));
        }
        std::vector<SvgSample> pictures{Scene(), Plot()};
        if (argc == 3) pictures.push_back(MeasuredPlot(ReadFace(argv[2])));
        for (const SvgSample& s : pictures) {
            SaveText(folder + s.name + ".svg", s.saved.empty() ? curve::Svg(s.drawing, s.width, s.height) : s.saved);
            SaveText(folder + s.name + ".svg-expect", SvgExpectation(s));
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
