// The worksheet as the desktop prints it: Ctrl+P and "Drucken…" print to a
// PDF (the dialog answered by the test), read back by poppler's pdftotext
// and rendered by pdftoppm: every row of both tables in its separators,
// both equations, no control's text, each table's colour in the plot.
#include <QAction>
#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <variant>

#include "numtext/tests/separators_fixture.h"
#include "qt/fkurvenblick.h"
#include "qt/print.h"
#include "qt/tests/test_main.h"
#include "qt/tests/window_fixture.h"
#include "window/plot_look.h"

namespace {

// Prints one worksheet with two tables twice, on A4 and then on Letter, and checks each PDF by its
// extracted text and by the pixels of its first page. Calculate fills the model through the
// window's entry fields, and the asker set on the window takes the dialog's place and records path
// and page size. The loop at the end works from these records, so both calculations and both
// prints must come before it. It lays the page out again to learn where the plot should lie in the
// rendered image.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Runs a poppler tool, bounded; its standard output.
QByteArray Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        qFatal("%s did not start (poppler-utils: bash scripts/setup.sh test)", qPrintable(program));
    // Without this wait the exit code and the output below could be read before the tool is done.
    if (!process.waitForFinished(60000)) qFatal("%s did not finish within 60 s", qPrintable(program));
    if (process.exitCode() != 0) qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

// Pixels of about this colour in the box.
int CountColour(const QImage& image, const QRect& box, curve::look::Rgb c) {
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - c.red) + std::abs(qGreen(p) - c.green) + std::abs(qBlue(p) - c.blue) < 60) ++count;
        }
    return count;
}

}  // namespace

class PrintTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function, and cleanup also after a failed
    // check, so the window is closed either way.
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }
    void theWorksheetPrintsEveryRowAndThePlotToPdf();

private:
    // Needs exactly six texts, in the order of the fields array. They are typed in the number
    // format in force at the call, and a mouse click starts the calculation as a user would.
    void Calculate(const QStringList& texts) {
        EntryField* const fields[] = {window_->e_a, window_->e_b, window_->e_c, window_->e_x1, window_->e_x2, window_->e_sw};
        for (int i = 0; i < 6; ++i) fields[i]->setText(texts[i]);
        QTest::mouseClick(window_->bberechnungen, Qt::LeftButton);
    }
};

void PrintTest::theWorksheetPrintsEveryRowAndThePlotToPdf() {
    QVERIFY(ShowAndActivate());
    Calculate({"0,5", "-2", "-6", "-30", "31", "1"});  // 61 rows, German
    {
        // The first table is entered with decimal commas, this one with points. Both formats must
        // later appear side by side in the same PDF.
        separators_fixture::WithSeparators english(separators_fixture::kEnglish);
        Calculate({"-1", "0", "1000", "-40", "40", "0.1"});  // 800 rows or so, English
    }
    const window::RowsStore& rows = window_->Model().Rows();
    QCOMPARE(rows.TableCount(), std::size_t{2});
    QCOMPARE(rows.Table(0).rows, std::size_t{61});
    // Only a lower bound: 0.1 has no exact binary form, so the test does not fix how many steps
    // fit between -40 and 40.
    QVERIFY(rows.Table(1).rows >= 800);

    QTemporaryDir dir;
    // With this variable set, the PDFs and the image stay on disk for a look by eye.
    if (qEnvironmentVariableIsSet("KB_KEEP_PRINT")) dir.setAutoRemove(false);
    QVERIFY(dir.isValid());
    struct Printed {
        QString path;
        QPageSize size;
    };
    std::vector<Printed> printed;
    window_->SetPrinterAsker([&](QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The size of the list picks the paper, so this must run before push_back: the first call
        // sees 0 and gives A4 and worksheet-0.pdf, the second sees 1 and gives Letter and
        // worksheet-1.pdf.
        const QPageSize size = printed.empty() ? QPageSize(QPageSize::A4) : QPageSize(QPageSize::Letter);
        printer.setPageSize(size);
        printed.push_back({dir.filePath(QStringLiteral("worksheet-%1.pdf").arg(printed.size())), size});
        printer.setOutputFileName(printed.back().path);
        paint(printer);
    });
    // Ctrl+P from a field, then the plot's menu entry.
    window_->e_a->setFocus(Qt::TabFocusReason);
    // The key goes to the native window, so it takes the shortcut's path while an entry field
    // holds the focus.
    QTest::keyClick(window_->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(printed.size(), std::size_t{1});
    QAction* entry = window_->pb_kurve->actions().last();
    QCOMPARE(entry->text(), QString::fromUtf8("Drucken\u2026\tStrg+P"));
    entry->trigger();
    QCOMPARE(printed.size(), std::size_t{2});
    // Neither print may have raised an error report.
    QVERIFY(recorder_->requests.empty());

    for (const Printed& p : printed) {
        QVERIFY2(QFile::exists(p.path), qPrintable(p.path));
        // Each text of the page in its cells: pdftotext keeps a row's
        // single blanks and parts the columns by wider gaps.
        const QString text = QString::fromUtf8(Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), p.path,
                                                                                 QStringLiteral("-")}));
        // A row such as "-30,00 | 504,00 | -32,00" has only single blanks and stays one cell.
        // Trimming also removes the form feed pdftotext puts between pages, which would otherwise
        // cling to a page's first cell. Being a set, it shows that a text is present, not how
        // often.
        QSet<QString> cells;
        for (const QString& line : text.split(QLatin1Char('\n')))
            for (const QString& cell : line.split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts))
                cells.insert(cell.trimmed());
        for (std::size_t e = 0; e < rows.Count(); ++e)
            if (!rows.At(e).header) QVERIFY2(cells.contains(FromUtf8(rows.Text(e))), rows.Text(e).c_str());
        // Worked by hand, apart from the model: 0.5 * 900 + 60 - 6 = 504 with slope -30 - 2 = -32.
        // In the second table -1600 + 1000 = -600 with slope 80.
        QVERIFY(cells.contains(QStringLiteral("-30,00 | 504,00 | -32,00")));
        QVERIFY(cells.contains(QStringLiteral("-40.00 | -600.00 | 80.00")));
        QVERIFY(text.contains(QStringLiteral(" | 1,000.00 | ")));
        for (std::size_t t = 0; t < 2; ++t) {
            const QString equation = FromUtf8(window_->Model().TableEquation(t));
            QVERIFY2(text.contains(equation), qPrintable(equation));
        }
        // Spelled out here because the loop above takes its text from the model and would accept a
        // wrongly formatted equation. The signs are U+2212, not hyphens.
        QVERIFY(text.contains(QStringLiteral("f(x) = 0,5x\u00b2 \u2212 2x \u2212 6")));
        for (const char* control : {"Berechnungen", "Tabelle l\u00f6schen", "Close", "Schlie\u00dfen", "Drucken",
                                    "Tabelle kopieren", "Bild speichern"})
            QVERIFY2(!text.contains(QString::fromUtf8(control)), control);

        // Page 1 rendered: each table's colour inside the plot's box.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(p.size);
        // Uses this PDF's own page size and the plot's font; with another size the plot's box
        // would not match the rendered page.
        const worksheet::Pages pages = qt_print::LayOut(window_->Model(), printer, window_->pb_kurve->font());
        QVERIFY(!pages.pages.empty());
        const curve::Rectangle* plot = nullptr;
        // The plot's background is taken to be the first filled rectangle wider than half the
        // page. The pointer leads into pages, which must stay alive and unchanged while it is
        // used.
        for (const curve::Primitive& primitive : pages.pages.front())
            if (const auto* r = std::get_if<curve::Rectangle>(&primitive); r != nullptr && plot == nullptr && r->fill &&
                                                                           r->box.width > pages.width / 2.0)
                plot = r;
        QVERIFY(plot != nullptr);
        // Each text of the page there once, on its halo or not: the page's
        // equations (above their tables and in the plot's legend) as often
        // as the page draws them, none doubled by its halo.
        const QString firstPage = QString::fromUtf8(Run(QStringLiteral("pdftotext"),
                                                        {QStringLiteral("-raw"), QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QStringLiteral("1"), p.path, QStringLiteral("-")}));
        // Summed over both equations, so that the check after the loop proves at least one of the
        // counted texts really had a halo.
        int haloed = 0;
        for (std::size_t t = 0; t < 2; ++t) {
            const std::string equation = window_->Model().TableEquation(t);
            int drawn = 0;
            for (const curve::Primitive& primitive : pages.pages.front())
                if (const auto* text = std::get_if<curve::Text>(&primitive); text != nullptr && text->text == equation) {
                    ++drawn;
                    haloed += text->halo ? 1 : 0;
                }
            QVERIFY2(drawn > 0, equation.c_str());
            QCOMPARE(firstPage.count(FromUtf8(equation)), drawn);
        }
        QVERIFY(haloed > 0);
        const int dpi = 100;
        const QString png = dir.filePath(QStringLiteral("page"));
        // With -singlefile pdftoppm adds only ".png" to the name and no page number. The second
        // round overwrites the first round's image.
        Run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), p.path, png});
        const QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // Turns layout units into pixels: at 1200 units per inch, for example, 2400 units become
        // 200 pixels. The width check allows one pixel of rounding and would expose a wrong paper
        // size before any box is compared.
        const double scale = static_cast<double>(dpi) / printer.resolution();
        QVERIFY(std::abs(page.width() - pages.width * scale) <= 1);
        const QRect box(qRound(plot->box.left * scale), qRound(plot->box.top * scale), qRound(plot->box.width * scale),
                        qRound(plot->box.height * scale));
        // Its height is box.top(), so its last row is the one just above the plot.
        const QRect above(box.left(), 0, box.width(), box.top());
        for (std::size_t t = 0; t < 2; ++t) {
            const curve::look::Rgb colour = curve::look::kTableColours[t];
            const int inside = CountColour(page, box, colour);
            QVERIFY2(inside > 30, qPrintable(QStringLiteral("table %1: %2 pixels of its colour in the plot").arg(t).arg(inside)));
        }
        // Above the plot only black text on white.
        QCOMPARE(CountColour(page, above, curve::look::kTableColours[1]), 0);
    }
}

// The moc include that follows is needed because the Q_OBJECT class stands in a .cpp file.
KB_APP_TEST_MAIN(PrintTest)
#include "print_test.moc"
