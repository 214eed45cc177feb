/*
 * Turns the worksheet into pages measured in the printer's device pixels, then paints them in
 * order; both steps need the same resolution, paper and font, or texts miss the places measured
 * for them.
 */
#include "qt/print.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>

#include <stdexcept>

#include "qt/curve_plot.h"
#include "window/main_window.h"

namespace qt_print {

worksheet::Pages LayOut(window::MainWindow& model, QPrinter& printer, const QFont& font) {
    // The whole sheet is ours to lay out, margins included.
    printer.setFullPage(true);
    const int dpi = printer.resolution();
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    return worksheet::Layout(model, worksheet::PageSetup{paper.width(), paper.height(), dpi,
                                                         CurvePlot::Metrics(font, worksheet::FontPixels(dpi), &printer)});
}

void PrintPages(const worksheet::Pages& pages, QPrinter& printer, const QFont& font) {
    // Leaving before begin() keeps an empty layout from starting a print job.
    if (pages.pages.empty()) return;
    // Repeated for pages laid out elsewhere: it puts the painter's origin at the paper's corner,
    // not inside the margins.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) throw std::runtime_error("Der Drucker l\u00e4sst sich nicht \u00f6ffnen");
    // Each text once in the PDF: halos as outlines.
    const int fontPixels = worksheet::FontPixels(printer.resolution());
    for (std::size_t i = 0; i < pages.pages.size(); ++i) {
        // begin() has already opened the first page, so three pages take two newPage() calls.
        if (i > 0) printer.newPage();
        CurvePlot::Paint(painter, pages.pages[i], font, fontPixels, Halo::Outline);
    }
    painter.end();
}

bool PrintWorksheet(window::MainWindow& model, QPrinter& printer, const QFont& font) {
    if (!worksheet::Printable(model)) return false;
    PrintPages(LayOut(model, printer, font), printer, font);
    return true;
}

}  // namespace qt_print
