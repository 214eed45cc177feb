// The largest worksheet the program prints (two tables of 100000 rows, the
// print limit) laid out and printed to a PDF with Qt, timed by the steady
// clock: the layout, the printing and the whole, each the median of three.
// Run on Qt's offscreen platform: QT_QPA_PLATFORM=offscreen app_bench_print [PDF]
#include <QApplication>
#include <QFont>
#include <QPrinter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "qt/print.h"
#include "window/main_window.h"

namespace {

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/kb-bench-worksheet.pdf");
    window::MainWindow model;
    for (int t = 0; t < 2; ++t) model.Click(window::FieldTexts{"0.5", "-2", "-6", "-50000", "50000", "1"});
    std::printf("rows: %zu in %zu tables (limit %zu)\n", model.Rows().Count() - model.Rows().TableCount(),
                model.Rows().TableCount(), worksheet::kPrintLimit);
    std::vector<double> layout, print;
    std::size_t pages = 0;
    for (int run = 0; run < 3; ++run) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(file);
        const auto start = std::chrono::steady_clock::now();
        const worksheet::Pages laid = qt_print::LayOut(model, printer, application.font());
        const auto laidOut = std::chrono::steady_clock::now();
        qt_print::PrintPages(laid, printer, application.font());
        const auto printed = std::chrono::steady_clock::now();
        layout.push_back(Seconds(laidOut - start));
        print.push_back(Seconds(printed - laidOut));
        pages = laid.pages.size();
    }
    std::printf("pages: %zu\nlayout: %.2f s\nprinting to PDF: %.2f s\n", pages, Median(layout), Median(print));
    return 0;
}
