#include "qt/print.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <stdexcept>

#include "qt/curve_plot.h"
#include "window/main_window.h"

namespace qt_print {

namespace {

// The plot's font for the printer, and the small one every text is drawn in.
QFont PlotFont(const QFont& font, int dpi) {
    QFont plot = font;
    plot.setPixelSize(worksheet::FontPixels(dpi));
    return plot;
}

QFont SmallFont(const QFont& font, int dpi) {
    QFont small = font;
    small.setPixelSize(curve::SmallFontPixels(worksheet::FontPixels(dpi)));
    return small;
}

}  // namespace

worksheet::Pages LayOut(window::MainWindow& model, QPrinter& printer, const QFont& font) {
    // The whole sheet is ours to lay out, margins included.
    printer.setFullPage(true);
    const int dpi = printer.resolution();
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QFontMetricsF plotMetrics(PlotFont(font, dpi), &printer), smallMetrics(SmallFont(font, dpi), &printer);
    const curve::FontMetrics metrics{plotMetrics.height(), smallMetrics.height(), [smallMetrics](std::string_view text) {
                                         return smallMetrics.horizontalAdvance(
                                             QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
                                     }};
    return worksheet::Layout(model, worksheet::PageSetup{paper.width(), paper.height(), dpi, metrics});
}

void PrintPages(const worksheet::Pages& pages, QPrinter& printer, const QFont& font) {
    if (pages.pages.empty()) return;
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) throw std::runtime_error("Der Drucker l\u00e4sst sich nicht \u00f6ffnen");
    painter.setFont(SmallFont(font, printer.resolution()));
    for (std::size_t i = 0; i < pages.pages.size(); ++i) {
        if (i > 0) printer.newPage();
        PaintDrawing(painter, pages.pages[i]);
    }
    painter.end();
}

bool PrintWorksheet(window::MainWindow& model, QPrinter& printer, const QFont& font) {
    if (!worksheet::Printable(model)) return false;
    PrintPages(LayOut(model, printer, font), printer, font);
    return true;
}

}  // namespace qt_print
