// The curve beside the list and the copy of the list, as the Qt front end
// shows them: where pb_kurve sits, that it never takes the focus, what it
// paints after a click and after "Tabelle löschen", and the clipboard text.
// The plot's data and drawing are the window layer's, tested there.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "window/curve_data.h"
#include "window/plot_look.h"
#include "qt/fkurvenblick.h"
#include "qt/tests/report_helpers.h"
#include "qt/tests/window_fixture.h"
#include "qt/tests/test_main.h"
#include "numtext/numtext.h"

namespace {

QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
}

// Pixels of about this colour: antialiased lines have few of exactly it.
int CountColour(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) + std::abs(qBlue(p) - qBlue(colour)) < 90)
                ++count;
        }
    return count;
}

}  // namespace

class PlotTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void plotSitsRightOfTheList();
    void plotNeverTakesTheFocus();

    void emptyAtStartAndAfterTabelleLoeschen();
    void paintingATableOf100000Rows();

    void anArrowKeyMarksTheSelectedRowOnThePlot();
    void thePointerReadsOutTheNearestRowAndAClickSelectsIt();
    void wheelZoomsDragPansDoubleClickResets();
    void aKeptPictureOfThePlotsBasePaintsAsTheWholeDrawing();

    void savingTheListAndThePlot();
    void aFailedSaveIsReportedAndTheProgramGoesOn();
    void aPictureShowsTheSelectionNeverThePointer();
    void theSecantIsDashedAsTheLookSays();
    void aSavedPictureNamesTwelveTables();
    void twoFunctionsOnThePlotAndInItsSvg();

    void copyPutsTheWholeListOnTheClipboard_data();
    void copyPutsTheWholeListOnTheClipboard();
    void aCopyTooLongIsReportedAndLeavesTheClipboard();

private:
    void Fill(const QStringList& texts);  // a, b, c, x1, x2, sw
    void Calculate(const QStringList& texts);

};

void PlotTest::init() {
    OpenWindow();
}

void PlotTest::cleanup() { CloseWindow(); }

void PlotTest::Fill(const QStringList& texts) {
    EntryField* const fields[] = {window_->e_a, window_->e_b, window_->e_c, window_->e_x1, window_->e_x2, window_->e_sw};
    for (int i = 0; i < 6; ++i) fields[i]->setText(texts[i]);
}

void PlotTest::Calculate(const QStringList& texts) {
    Fill(texts);
    QTest::mouseClick(window_->bberechnungen, Qt::LeftButton);
}

// ---------------------------------------------------------------------------
// Place and focus

void PlotTest::plotSitsRightOfTheList() {
    CurvePlot* plot = window_->pb_kurve;
    QCOMPARE(plot->objectName(), QStringLiteral("pb_kurve"));
    QCOMPARE(plot->parentWidget(), window_.get());
    QCOMPARE(plot->geometry(), QRect(330, 183, 327, 205));
    QCOMPARE(plot->font().pixelSize(), 19);
    window_->ScaleToDensity(144);
    // 495, 274.5, 490.5 and 307.5: halves to the even neighbour.
    QCOMPARE(plot->geometry(), QRect(495, 274, 490, 308));
    QCOMPARE(plot->font().pixelSize(), 29);
    QVERIFY(!plot->geometry().intersects(window_->lb_wertetab->geometry()));
    QVERIFY(!plot->geometry().intersects(window_->BitBtn1->geometry()));
}

void PlotTest::plotNeverTakesTheFocus() {
    QVERIFY(ShowAndActivate());
    QCOMPARE(window_->pb_kurve->focusPolicy(), Qt::NoFocus);
    const QStringList forward = {"btabloeschen", "lb_wertetab", "e_x1", "e_x2", "e_sw",
                                 "e_a", "e_b", "e_c", "BitBtn1", "bberechnungen"};
    QStringList visited;
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(window_->windowHandle(), Qt::Key_Tab);
        visited << FocusName();
    }
    QCOMPARE(visited, forward);

    // Neither a click with a table shown nor one on the empty plot moves the focus.
    for (QWidget* from : std::initializer_list<QWidget*>{window_->e_a, window_->lb_wertetab, window_->bberechnungen}) {
        from->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(window_->pb_kurve, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(FocusName(), from->objectName());
        QTest::mouseClick(window_->pb_kurve, Qt::RightButton, {}, QPoint(20, 20));
        QCOMPARE(FocusName(), from->objectName());
        window_->bberechnungen->click();
    }
}

// ---------------------------------------------------------------------------
// The plot's data

void PlotTest::emptyAtStartAndAfterTabelleLoeschen() {
    QVERIFY(ShowAndActivate());
    const auto empty = [this] {
        const curve::TableCurves& table = window_->pb_kurve->Table();
        return table.RowCount() == 0 && !table.HasPoints() && curve::Layout(table, window_->pb_kurve->PlotArea()).Empty();
    };
    QVERIFY(empty());
    Calculate({"1", "0", "0", "0", "3", "1"});
    QVERIFY(!empty());
    QTest::mouseClick(window_->btabloeschen, Qt::LeftButton);
    QVERIFY(empty());
    QCOMPARE(window_->lb_wertetab->count(), 0);
}

// Also a benchmark: run with -iterations N for the time of one repaint.
void PlotTest::paintingATableOf100000Rows() {
    QVERIFY(ShowAndActivate());
    Calculate({"0,0001", "-3", "-5000", "0", "100000", "1"});
    QCOMPARE(window_->lb_wertetab->count(), 100001);
    CurvePlot* plot = window_->pb_kurve;
    QCOMPARE(plot->Table().RowCount(), std::size_t(100000));
    const curve::Area area = plot->PlotArea();
    const curve::Frame frame = curve::Layout(plot->Table(), area);
    // Each series one curve of at most a point per pixel column, however many rows.
    for (const auto& line : frame.lines) {
        QCOMPARE(line.size(), std::size_t(1));
        QVERIFY(line[0].size() >= 2 && line[0].size() <= std::size_t(area.width + 2));
    }

    QImage image;
    QBENCHMARK { image = plot->grab().toImage(); }
    // Both curves are drawn across the plot, far beyond the legend's two short samples.
    QVERIFY(CountColour(image, qRgb(31, 95, 191)) > area.width * 3 / 4);
    QVERIFY(CountColour(image, qRgb(214, 96, 0)) > area.width * 3 / 4);

    QTest::mouseClick(window_->btabloeschen, Qt::LeftButton);
    image = plot->grab().toImage();
    QCOMPARE(CountColour(image, qRgb(31, 95, 191)) + CountColour(image, qRgb(214, 96, 0)), 0);
}

// ---------------------------------------------------------------------------
// Exploring

namespace {

QPoint PixelOf(Tfkurvenblick& window, double x, double v) {
    const curve::Canvas canvas = window.pb_kurve->Canvas();
    const curve::Point p = curve::ToPixel(*window.Model().PlotView(), window.Model().PlotArea(canvas), curve::Point{x, v});
    return QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

bool Near(QRgb got, QRgb want) {
    return std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) + std::abs(qBlue(got) - qBlue(want)) < 60;
}

QStringList XLabels(Tfkurvenblick& window) {
    QStringList labels;
    for (const curve::Tick& t : window.Model().PlotFrame(window.pb_kurve->Canvas()).xTicks)
        labels << QString::fromStdString(t.label);
    return labels;
}

}  // namespace

void PlotTest::anArrowKeyMarksTheSelectedRowOnThePlot() {
    QVERIFY(ShowAndActivate());
    Calculate({"1", "2", "-3", "-2", "2", "0,5"});  // entries: header, x = -2, -1,5, ..., 1,5
    ListBox* list = window_->lb_wertetab;
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(window_->pb_kurve->accessibleName(), QString::fromUtf8("f(x) = x\u00b2 + 2x \u2212 3"));  // the header marks nothing
    for (int i = 0; i < 5; ++i) QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 5);  // x = 0
    QCOMPARE(window_->pb_kurve->accessibleName(), QString::fromUtf8("f(x) = x\u00b2 + 2x \u2212 3; x = 0,00; y = -3,00; m = 2,00"));
    const QImage image = window_->pb_kurve->grab().toImage();
    // A dot of each series' colour where the row's point maps to, on f and on m.
    QVERIFY(Near(image.pixel(PixelOf(*window_, 0, -3)), qRgb(31, 95, 191)));
    QVERIFY(Near(image.pixel(PixelOf(*window_, 0, 2)), qRgb(214, 96, 0)));
    // One more row down, and the marks follow.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(window_->pb_kurve->accessibleName(), QString::fromUtf8("f(x) = x\u00b2 + 2x \u2212 3; x = 0,50; y = -1,75; m = 3,00"));
    QVERIFY(Near(window_->pb_kurve->grab().toImage().pixel(PixelOf(*window_, 0.5, -1.75)), qRgb(31, 95, 191)));
    QCOMPARE(FocusName(), QStringLiteral("lb_wertetab"));
}

void PlotTest::thePointerReadsOutTheNearestRowAndAClickSelectsIt() {
    QVERIFY(ShowAndActivate());
    Calculate({"1", "2", "-3", "-2", "2", "0,5"});
    Calculate({"1", "0", "0", "0", "3", "1"});  // the list scrolled to neither
    QTest::mouseMove(window_->pb_kurve, PixelOf(*window_, 1.1, 0));
    QTRY_COMPARE_WITH_TIMEOUT(window_->pb_kurve->accessibleName(), QString::fromUtf8("g(x) = x\u00b2; x = 1,00  y = 1,00  m = 2,00"), 5000);
    QCOMPARE(QString::fromStdString(window_->Model().Readout()), QStringLiteral("x = 1,00  y = 1,00  m = 2,00"));

    // A left click selects that row in the list, which shows it.
    ListBox* list = window_->lb_wertetab;
    QTest::mouseClick(window_->pb_kurve, Qt::LeftButton, {}, PixelOf(*window_, 2.2, 0));
    QCOMPARE(list->currentRow(), 12);  // the first table holds 9 entries: header at 9, then x = 0, 1, 2
    QVERIFY(list->currentRow() >= list->TopRow() && list->currentRow() < list->TopRow() + list->viewport()->height() / list->RowHeight());

    // Leaving the plot takes the read-out away; the selection is said again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window_->pb_kurve, &leave);
    QCOMPARE(QString::fromStdString(window_->Model().Readout()), QString());
    QCOMPARE(window_->pb_kurve->accessibleName(), QString::fromUtf8("g(x) = x\u00b2; x = 2,00; y = 4,00; m = 4,00"));
}

void PlotTest::wheelZoomsDragPansDoubleClickResets() {
    QVERIFY(ShowAndActivate());
    Calculate({"1", "2", "-3", "-4", "3", "0,25"});
    CurvePlot* plot = window_->pb_kurve;
    const curve::View full = *window_->Model().PlotView();
    const QStringList before = XLabels(*window_);

    const QPoint middle = PixelOf(*window_, 0, 0);
    QWheelEvent notch(QPointF(middle), plot->mapToGlobal(QPointF(middle)), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    for (int i = 0; i < 4; ++i) QApplication::sendEvent(plot, &notch);
    const curve::View zoomed = *window_->Model().PlotView();
    QVERIFY(std::abs(zoomed.x.Span() - full.x.Span() / std::pow(1.25, 4)) < 1e-6);
    QVERIFY(XLabels(*window_) != before);

    // A drag to the right by 40 pixels moves the plane with it.
    QTest::mousePress(plot, Qt::LeftButton, {}, middle);
    QTest::mouseMove(plot, middle + QPoint(20, 0));
    QTest::mouseMove(plot, middle + QPoint(40, 0));
    QTest::mouseRelease(plot, Qt::LeftButton, {}, middle + QPoint(40, 0));
    const curve::View panned = *window_->Model().PlotView();
    const double perPixel = zoomed.x.Span() / plot->PlotArea().width;
    QVERIFY2(std::abs((zoomed.x.low - panned.x.low) - 40 * perPixel) < 1e-6, qPrintable(QString::number(panned.x.low)));

    QTest::mouseDClick(plot, Qt::LeftButton, {}, middle);
    QCOMPARE(*window_->Model().PlotView(), full);
    QCOMPARE(XLabels(*window_), before);

    // The context menu's entry does the same.
    QCOMPARE(plot->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList entries;
    for (const QAction* a : plot->actions()) entries << a->text();
    QCOMPARE(entries, (QStringList{QString::fromUtf8("Ansicht zur\u00fccksetzen"), QStringLiteral("Alle Tabellen zeigen"),
                                   QStringLiteral("Vollbild"), QString::fromUtf8("Bild speichern\u2026"), QStringLiteral("Bild kopieren"),
                                   QString::fromUtf8("Drucken\u2026\tStrg+P")}));
    QApplication::sendEvent(plot, &notch);
    QVERIFY(!(*window_->Model().PlotView() == full));
    plot->actions().front()->trigger();
    QCOMPARE(*window_->Model().PlotView(), full);
}

// ---------------------------------------------------------------------------
// Saving

namespace {

// A save dialog that answers with this file and type, and counts its calls.
struct Answer {
    QString path;
    std::size_t type = 0;
    int asked = 0;
    QString title = {}, folder = {}, name = {};  // what the asker was given
};

void AnswerWith(Tfkurvenblick& window, Answer& answer) {
    window.SetFileAsker([&answer](std::string_view title, std::span<const save_types::FileType>, std::size_t,
                                  const std::string& folder, const std::string& name)
                            -> std::optional<Tfkurvenblick::FileChoice> {
        ++answer.asked;
        answer.title = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
        answer.folder = QString::fromStdString(folder);
        answer.name = QString::fromStdString(name);
        if (answer.path.isEmpty()) return std::nullopt;
        return Tfkurvenblick::FileChoice{answer.path.toStdString(), answer.type};
    });
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each text element's characters in an SVG (a halo's too), read with Qt's
// XML reader: a text's words may lie in pieces of their own.
QStringList SvgTexts(const QByteArray& svg) {
    QStringList texts;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    return texts;
}

}  // namespace

// While the pointer moves over a still view the plot paints over a picture
// it keeps of the drawing's base; that looks as the whole drawing painted
// anew does, the other table's curve, the read-out and the selection alike.
void PlotTest::aKeptPictureOfThePlotsBasePaintsAsTheWholeDrawing() {
    QVERIFY(ShowAndActivate());
    Calculate({"0,5", "-2", "-6", "-4", "8", "0,5"});
    Calculate({"-1", "0", "4", "-3", "3", "0,25"});
    window_->lb_wertetab->setCurrentRow(window_->lb_wertetab->count() - 5);
    CurvePlot* plot = window_->pb_kurve;
    QTest::mouseMove(plot, PixelOf(*window_, 1, 3));
    QTRY_VERIFY_WITH_TIMEOUT(!window_->Model().Readout().empty(), 5000);
    const QPoint middle = PixelOf(*window_, 0, 0);
    QWheelEvent notch(QPointF(middle), plot->mapToGlobal(QPointF(middle)), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot, &notch);
    const QImage direct = plot->grab().toImage();  // the first paint of the new view: the whole drawing
    const QImage kept = plot->grab().toImage();    // the same base again: kept as a picture, the rest over it
    QCOMPARE(kept.size(), direct.size());
    QVERIFY(kept == direct);
    QVERIFY(plot->grab().toImage() == direct);
    QVERIFY(CountColour(direct, qRgb(31, 95, 191)) > 0);  // f, the other table, in the base
}

void PlotTest::savingTheListAndThePlot() {
    QVERIFY(ShowAndActivate());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Answer answer{folder.filePath(QStringLiteral("Tabelle")), save_types::kCsv};
    AnswerWith(*window_, answer);

    // Ctrl+S with an empty list: no dialog, nothing saved.
    window_->e_a->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window_->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(answer.asked, 0);

    // Ctrl+S in a field: the CSV, ';' between the cells for the German separators.
    Calculate({"1", "0", "0", "0", "2", "1"});
    window_->e_a->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window_->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(answer.asked, 1);
    QCOMPARE(answer.title, QStringLiteral("Tabelle speichern"));
    QCOMPARE(answer.name, QStringLiteral("Wertetabelle.csv"));  // the name suggested
    QCOMPARE(ReadAll(folder.filePath(QStringLiteral("Tabelle.csv"))), QByteArray("f(x) = x\u00b2;;\r\nx;y;m\r\n\"0,00\";\"0,00\";\"0,00\"\r\n\"1,00\";\"1,00\";\"2,00\"\r\n"));

    // The list's context menu as text; the dialog opens where the last save went.
    QAction* save = window_->lb_wertetab->actions().at(1);
    QCOMPARE(save->text(), QString::fromUtf8("Tabelle speichern\u2026\tStrg+S"));
    answer.type = save_types::kText;
    save->trigger();
    QCOMPARE(answer.folder, QDir(folder.path()).absolutePath());
    QCOMPARE(ReadAll(folder.filePath(QStringLiteral("Tabelle.txt"))), QByteArray("f(x) = x\u00b2\nx\ty\tm\n0,00\t0,00\t0,00\n1,00\t1,00\t2,00\n"));

    // The plot: a PNG at twice its size on screen, an SVG, and a copy.
    CurvePlot* plot = window_->pb_kurve;
    QAction* savePicture = plot->actions().at(3);
    QCOMPARE(savePicture->text(), QString::fromUtf8("Bild speichern\u2026"));
    answer = Answer{folder.filePath(QStringLiteral("Kurve")), save_types::kPng};
    savePicture->trigger();
    QCOMPARE(answer.title, QStringLiteral("Bild speichern"));
    QCOMPARE(answer.name, QStringLiteral("Kurve.png"));
    const QImage png(folder.filePath(QStringLiteral("Kurve.png")));
    QCOMPARE(png.size(), plot->size() * 2);
    QVERIFY(CountColour(png, qRgb(31, 95, 191)) > plot->width());
    answer.type = save_types::kSvg;
    savePicture->trigger();
    const QByteArray svg = ReadAll(folder.filePath(QStringLiteral("Kurve.svg")));
    QVERIFY(svg.contains("<svg") && svg.contains("font-family=\"'Liberation Sans', Arial, Helvetica, 'DejaVu Sans Condensed', sans-serif\""));
    QGuiApplication::clipboard()->clear();
    plot->actions().at(4)->trigger();
    QCOMPARE(plot->actions().at(4)->text(), QStringLiteral("Bild kopieren"));
    QCOMPARE(QGuiApplication::clipboard()->image().size(), plot->size());

    // A dialog cancelled saves nothing.
    answer = Answer{};
    savePicture->trigger();
    QCOMPARE(answer.asked, 1);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 4);
}

// The selected row's secant in a saved picture, laid out anew at twice the
// size: its dashes repeat at the look's dash and gap, in the secant's colour.
void PlotTest::theSecantIsDashedAsTheLookSays() {
    QVERIFY(ShowAndActivate());
    Calculate({"1", "0", "-3", "-2", "2", "0,5"});  // the vertex at x = 0, y = -3: a level secant there
    ListBox* list = window_->lb_wertetab;
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < 5; ++i) QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(QString::fromStdString(window_->Model().Rows().Text(5)), QStringLiteral("0,00 | -3,00 | 0,00"));
    CurvePlot* plot = window_->pb_kurve;
    const curve::CanvasSize size = curve::PictureSize(plot->ScreenSize());
    const QImage picture = plot->Render(size);
    QCOMPARE(picture.size(), plot->size() * curve::kSavedPictureScale);
    const curve::Canvas canvas = plot->Canvas(size);
    const curve::Area area = window_->Model().PlotArea(canvas);
    const curve::Point at = curve::ToPixel(*window_->Model().PlotView(), area, {0, -3});
    const QPoint vertex(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    const auto dash = curve::look::DashFor(curve::look::kSecantDash, 1);
    QVERIFY(dash);
    const int period = static_cast<int>(std::lround(dash->on + dash->off));
    const QRgb secant = qRgb(curve::look::kSecant.red, curve::look::kSecant.green, curve::look::kSecant.blue);
    // Along the secant's middle, left of the vertex's marks: where each dash begins.
    std::vector<int> starts;
    bool on = false;
    for (int x = static_cast<int>(area.left) + 2; x < vertex.x() - 20; ++x) {
        const bool here = Near(picture.pixel(x, vertex.y()), secant);
        if (here && !on) starts.push_back(x);
        on = here;
    }
    QVERIFY2(starts.size() >= 6, qPrintable(QString::number(starts.size())));
    for (std::size_t i = 2; i < starts.size(); ++i)
        QVERIFY2(std::abs(starts[i] - starts[i - 1] - period) <= 1,
                 qPrintable(QStringLiteral("dashes at %1 and %2, not %3 apart").arg(starts[i - 1]).arg(starts[i]).arg(period)));
}

// Twelve tables: the PNG saved through the plot's menu, twice the plot's
// size, names all twelve in its legend, each name's sample line painted in
// its table's colour where the layer laid it out for the picture, and no
// line counts the rest.
void PlotTest::aSavedPictureNamesTwelveTables() {
    QVERIFY(ShowAndActivate());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Rising halves of parabolas, each above the one before: the top left corner stays free.
    for (int k = 0; k < 12; ++k) Calculate({"1", "0", QString::number(k - 11), "0", "10", "0,5"});
    CurvePlot* plot = window_->pb_kurve;
    Answer answer{folder.filePath(QStringLiteral("zwoelf.png")), save_types::kPng};
    AnswerWith(*window_, answer);
    plot->actions().at(3)->trigger();
    QCOMPARE(answer.asked, 1);
    const QImage png(folder.filePath(QStringLiteral("zwoelf.png")));
    QCOMPARE(png.size(), plot->size() * curve::kSavedPictureScale);
    const curve::Drawing drawing = window_->Model().PictureDrawing(plot->Canvas(curve::PictureSize(plot->ScreenSize())));
    int names = 0;
    for (std::size_t i = 1; i < drawing.size(); ++i) {
        const auto* text = std::get_if<curve::Text>(&drawing[i]);
        if (text == nullptr) continue;
        QVERIFY2(text->text.find("weitere") == std::string::npos, text->text.c_str());
        if (text->text.find("(x) = ") == std::string::npos) continue;
        ++names;
        // The sample before the name: a line, or a dashed polyline, across its middle.
        curve::Point from{}, to{};
        curve::look::Rgb colour{};
        if (const auto* line = std::get_if<curve::Line>(&drawing[i - 1])) {
            from = line->from, to = line->to, colour = line->colour;
        } else if (const auto* dashed = std::get_if<curve::Polyline>(&drawing[i - 1])) {
            from = dashed->points.front(), to = dashed->points.back(), colour = dashed->colour;
        } else {
            QFAIL(qPrintable(QStringLiteral("no sample before ") + QString::fromStdString(text->text)));
        }
        const int y = static_cast<int>(std::floor(from.y));
        int painted = 0;
        for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x)
            painted += Near(png.pixel(x, y), qRgb(colour.red, colour.green, colour.blue)) ? 1 : 0;
        QVERIFY2(painted >= 3, qPrintable(QString::fromStdString(text->text) + QStringLiteral(": %1 pixels").arg(painted)));
    }
    QCOMPARE(names, 12);
}

void PlotTest::aPictureShowsTheSelectionNeverThePointer() {
    QVERIFY(ShowAndActivate());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Calculate({"1", "2", "-3", "-2", "2", "0,5"});
    window_->lb_wertetab->setCurrentRow(3);
    CurvePlot* plot = window_->pb_kurve;
    QAction* savePicture = plot->actions().at(3);
    Answer answer;
    AnswerWith(*window_, answer);
    const auto save = [&](const QString& name, std::size_t type) {
        answer = Answer{folder.filePath(name), type};
        savePicture->trigger();
        QCOMPARE(answer.asked, 1);
    };
    save(QStringLiteral("ohne.png"), save_types::kPng);
    save(QStringLiteral("ohne.svg"), save_types::kSvg);
    const QImage screenBefore = plot->grab().toImage();

    QTest::mouseMove(plot, PixelOf(*window_, 1.1, 0));
    QTRY_COMPARE_WITH_TIMEOUT(plot->accessibleName(), QString::fromUtf8("f(x) = x\u00b2 + 2x \u2212 3; x = 1,00  y = 0,00  m = 4,00"), 5000);
    QVERIFY(plot->grab().toImage() != screenBefore);  // the read-out is on the screen
    save(QStringLiteral("mit.png"), save_types::kPng);
    save(QStringLiteral("mit.svg"), save_types::kSvg);
    QCOMPARE(plot->accessibleName(), QString::fromUtf8("f(x) = x\u00b2 + 2x \u2212 3; x = 1,00  y = 0,00  m = 4,00"));  // still over the plot

    const QByteArray svg = ReadAll(folder.filePath(QStringLiteral("mit.svg")));
    QVERIFY(svg.contains("<svg"));
    const QStringList texts = SvgTexts(svg);
    QVERIFY(!texts.isEmpty());
    for (const QString& text : texts) QVERIFY2(!text.startsWith(QStringLiteral("x = ")), qPrintable(text));
    QCOMPARE(svg, ReadAll(folder.filePath(QStringLiteral("ohne.svg"))));
    const QImage png(folder.filePath(QStringLiteral("mit.png")));
    QCOMPARE(png.size(), plot->size() * 2);
    QVERIFY(png == QImage(folder.filePath(QStringLiteral("ohne.png"))));
}

// Two clicks: both functions drawn and named; the SVG saved through the
// plot's menu holds both equations and both curves of f, and with "Alle
// Tabellen zeigen" off only the shown one's.
void PlotTest::twoFunctionsOnThePlotAndInItsSvg() {
    QVERIFY(ShowAndActivate());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Calculate({"0,5", "-2", "-6", "-4", "8", "0,5"});
    Calculate({"-1", "0", "4", "-3", "3", "0,25"});
    CurvePlot* plot = window_->pb_kurve;
    QAction* showAll = plot->actions().at(1);
    QCOMPARE(showAll->text(), QStringLiteral("Alle Tabellen zeigen"));
    QVERIFY(showAll->isCheckable() && showAll->isChecked());
    QCOMPARE(plot->accessibleName(), QString::fromUtf8("g(x) = \u2212x\u00b2 + 4"));
    Answer answer;
    AnswerWith(*window_, answer);
    const auto saved = [&](const QString& name) {
        answer = Answer{folder.filePath(name), save_types::kSvg};
        plot->actions().at(3)->trigger();
        return QString::fromUtf8(ReadAll(folder.filePath(name)));
    };
    const QString both = saved(QStringLiteral("beide.svg"));
    const QStringList bothTexts = SvgTexts(both.toUtf8());
    const QString f = QString::fromUtf8("f(x) = 0,5x\u00b2 \u2212 2x \u2212 6"), g = QString::fromUtf8("g(x) = \u2212x\u00b2 + 4");
    QVERIFY2(bothTexts.contains(f) && bothTexts.contains(g), qPrintable(bothTexts.join(QLatin1Char('|'))));
    QVERIFY(bothTexts.indexOf(g) < bothTexts.indexOf(f));  // the shown one first
    // f's curve in the first table's colour, g's in the second's.
    QVERIFY(both.contains(QStringLiteral("<polyline")));
    QVERIFY(both.count(QStringLiteral("stroke=\"#1f5fbf\"")) >= 2);  // f's curve and its legend sample
    QVERIFY(both.count(QStringLiteral("stroke=\"#009e73\"")) >= 2);
    showAll->trigger();
    QVERIFY(!showAll->isChecked());
    QVERIFY(!window_->Model().ShowsAllTables());
    const QString alone = saved(QStringLiteral("allein.svg"));
    const QStringList aloneTexts = SvgTexts(alone.toUtf8());
    QVERIFY(aloneTexts.contains(g) && !aloneTexts.contains(f));
    QVERIFY(!alone.contains(QStringLiteral("stroke=\"#1f5fbf\"")));
}

void PlotTest::aFailedSaveIsReportedAndTheProgramGoesOn() {
    QVERIFY(ShowAndActivate());
    QTemporaryDir folder;
    Calculate({"1", "0", "0", "0", "2", "1"});
    Answer answer{folder.filePath(QStringLiteral("fehlt/Tabelle.csv")), save_types::kCsv};
    AnswerWith(*window_, answer);
    window_->lb_wertetab->actions().at(1)->trigger();
    // The error report names the file and the system's reason.
    QVERIFY2(recorder_->LastMessage().contains(QStringLiteral("fehlt/Tabelle.csv")), qPrintable(recorder_->LastMessage()));
    QVERIFY2(recorder_->LastMessage().contains(QStringLiteral("No such file or directory")), qPrintable(recorder_->LastMessage()));
    QVERIFY(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // And the window goes on.
    Calculate({"1", "0", "0", "0", "2", "1"});
    QCOMPARE(window_->lb_wertetab->count(), 6);
}

// ---------------------------------------------------------------------------
// Copy

void PlotTest::copyPutsTheWholeListOnTheClipboard_data() {
    QTest::addColumn<bool>("byKey");  // Ctrl+C, or the list's context menu entry
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QList<QStringList>>("tables");
    QTest::addColumn<QString>("text");  // empty: the clipboard stays as it was

    const QList<QStringList> two = {{"1", "0", "0", "0", "2", "1"}, {"1", "0", "0", "99,5", "101", "1"}};
    // Each table under its name line, as the legend names it.
    const QString twoText = QStringLiteral("f(x) = x\u00b2\nx\ty\tm\n0,00\t0,00\t0,00\n1,00\t1,00\t2,00\n"
                                           "g(x) = x\u00b2\nx\ty\tm\n99,50\t9.900,25\t199,00\n100,50\t10.100,25\t201,00\n");
    QTest::newRow("Ctrl+C") << true << "lb_wertetab" << two << twoText;
    QTest::newRow("Tabelle kopieren") << false << "lb_wertetab" << two << twoText;
    QTest::newRow("header left by an error") << false << "lb_wertetab" << QList<QStringList>{{"Inf", "0", "0", "0", "1", "1"}}
                                             << QStringLiteral("f(x) = Inf\u00b7x\u00b2\nx\ty\tm\n");
    QTest::newRow("Ctrl+C, empty list") << true << "lb_wertetab" << QList<QStringList>{} << QString();
    QTest::newRow("Tabelle kopieren, empty list") << false << "lb_wertetab" << QList<QStringList>{} << QString();
    // Elsewhere Ctrl+C is the field's own: its selected text.
    QTest::newRow("Ctrl+C in a field") << true << "e_x2" << two << QStringLiteral("101");
}

void PlotTest::copyPutsTheWholeListOnTheClipboard() {
    QFETCH(bool, byKey);
    QFETCH(QString, focus);
    QFETCH(QList<QStringList>, tables);
    QFETCH(QString, text);
    QVERIFY(ShowAndActivate());
    for (const QStringList& inputs : tables) Calculate(inputs);
    const QStringList rows = window_->lb_wertetab->Rows();
    ListBox* list = window_->lb_wertetab;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    if (list->count() > 2) list->setCurrentRow(2);
    window_->findChild<QWidget*>(focus)->setFocus(Qt::TabFocusReason);
    const int current = list->currentRow();

    if (byKey) {
        QTest::keyClick(window_->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    } else {
        QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(list->actions().size(), 3);  // and "Tabelle speichern…", "Drucken…"
        QAction* copy = list->actions().front();
        // The copy key beside the text, in the window's German.
        QCOMPARE(copy->text(), QStringLiteral("Tabelle kopieren\tStrg+C"));
        copy->trigger();
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), text.isEmpty() ? QStringLiteral("before") : text);
    // Nothing else changes.
    QCOMPARE(list->Rows(), rows);
    QCOMPARE(list->currentRow(), current);
    QCOMPARE(FocusName(), focus);
}

// A list longer than a clipboard takes: Ctrl+C reports it at once with
// the way to save it instead; the clipboard and the list stay as they were.
void PlotTest::aCopyTooLongIsReportedAndLeavesTheClipboard() {
    QVERIFY(ShowAndActivate());
    for (int i = 0; i < 10; ++i) Calculate({"1", "0", "0", "0", "100000", "1"});
    Calculate({"1", "0", "0", "0", "48566", "1"});  // 1 048 577 lines with the headers
    ListBox* list = window_->lb_wertetab;
    QCOMPARE(list->count(), 1048577);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window_->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(recorder_->requests.size(), std::size_t{1});
    QCOMPARE(recorder_->LastMessage(),
             QString::fromUtf8("Die Liste ist zu lang zum Kopieren (mehr als 1.048.576 Zeilen). "
                               "Speichern Sie sie stattdessen mit \u201eTabelle speichern\u2026\u201c."));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QCOMPARE(list->count(), 1048577);
    QCOMPARE(FocusName(), QStringLiteral("lb_wertetab"));
}

KB_APP_TEST_MAIN(PlotTest)
#include "plot_test.moc"
