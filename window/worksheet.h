// The list and the plot on paper: a worksheet laid out once here as pages of
// drawing lists, in the printer's device units, so that every front end's
// printer (QPainter, GDI, the page's SVG) only walks the lists its plot's
// painter already walks. Texts are measured in the front end's font metrics
// for the printer, as the plot's are for the screen.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "window/plot_drawing.h"

namespace window {
class MainWindow;
}

namespace worksheet {

// A sheet of paper, portrait, in millimetres.
struct Paper {
    std::string_view name;
    double widthMm, heightMm;
};
inline constexpr Paper kA4{"A4", 210, 297};
inline constexpr Paper kLetter{"Letter", 215.9, 279.4};

// The printer's page: its size in device units at its resolution, and the
// metrics of the fonts the printer draws texts in (the plot's own font and
// the small one every text is drawn in), measured at that resolution.
struct PageSetup {
    int width = 0, height = 0;
    int dpi = 300;
    curve::FontMetrics metrics;
};

// The paper's size in device units at dpi, rounded to whole units.
PageSetup SetupFor(const Paper& paper, int dpi, curve::FontMetrics metrics);

// The plot's font on paper, in points: a front end measures its fonts for
// the printer at this size (the small font at SmallFontPixels of it).
inline constexpr double kFontPoints = 10;
// The font's height in device units at dpi.
int FontPixels(int dpi);

// The largest list a worksheet prints: the rows of all tables together
// (their headers not counted), two of the largest tables a click makes,
// some thousand pages of paper; beyond it, printing says to save instead.
inline constexpr std::size_t kPrintLimit = 200000;

// Printing a list of more rows than kPrintLimit; its message says so and
// points to "Tabelle speichern…".
class WorksheetTooLong : public std::runtime_error {
public:
    WorksheetTooLong();
};

// Whether the list makes a worksheet, asked before a print dialog opens:
// false for an empty list (nothing to print, as nothing to copy); a list too
// long throws WorksheetTooLong.
bool Printable(const window::MainWindow& model);

struct Pages {
    int width = 0, height = 0;
    std::vector<curve::Drawing> pages;
};

// The worksheet of the window's list: on the first page the heading, each
// table's equation with its vertex and roots, and the plot at the page's
// width as its picture shows it; then every entry of every table in
// columns, each table (and each page it goes on to) under its equation and
// its header; a page number at the foot of every page. Every number as the
// list shows it. An empty list prints nothing (no pages); one too long
// (WorksheetTooLong)
// throws before anything is laid out.
Pages Layout(window::MainWindow& model, const PageSetup& setup);

// The worksheet's heading and the foot of page n of count.
inline constexpr std::string_view kHeading = "Kurvenblick \u2013 Wertetabellen";
std::string PageFoot(std::size_t page, std::size_t count);

// The primitive moved by dx, dy.
void Translate(curve::Primitive& primitive, double dx, double dy);

}  // namespace worksheet
