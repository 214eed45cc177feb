// The curve beside the list and the copy of the list: what pb_kurve holds
// and lays out after each click, its reduction to a few points per pixel
// column, its ticks, that it never takes the focus, and the clipboard text.
#include <QClipboard>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "window/curve_data.h"
#include "qt/fkurvenblick.h"
#include "qt/tests/report_helpers.h"
#include "qt/tests/window_fixture.h"
#include "qt/tests/test_main.h"
#include "numtext/numtext.h"

using Points = std::vector<curve::Point>;
Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
}

// Within the last of the two decimals the list shows, or a millionth of the value.
bool Near(double actual, double expected) {
    return std::abs(actual - expected) <= std::max(1e-3, std::abs(expected) * 1e-6);
}

QString Describe(const Points& points) {
    QStringList parts;
    for (const curve::Point& p : points) parts << QStringLiteral("(%1, %2)").arg(p.x).arg(p.y);
    return parts.join(QLatin1Char(' '));
}

bool SamePoints(const Points& actual, const Points& expected) {
    if (actual.size() != expected.size()) return false;
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (!Near(actual[i].x, expected[i].x) || !Near(actual[i].y, expected[i].y)) return false;
    return true;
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

    void plotAfterAClick_data();
    void plotAfterAClick();
    void emptyAtStartAndAfterTabelleLoeschen();
    void eachSeriesLeavesOutItsOwnNonFiniteRows();
    void ticksAreRoundAndWrittenWithTheSeparators_data();
    void ticksAreRoundAndWrittenWithTheSeparators();
    void decimationKeepsEachColumnsExtremes();
    void paintingATableOf100000Rows();

    void copyPutsTheWholeListOnTheClipboard_data();
    void copyPutsTheWholeListOnTheClipboard();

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

void PlotTest::plotAfterAClick_data() {
    QTest::addColumn<QStringList>("inputs");  // a, b, c, x1, x2, sw
    QTest::addColumn<int>("entries");         // appended to the list by this click, header included
    QTest::addColumn<int>("rows");            // rows of the table, header not counted
    QTest::addColumn<Points>("function");     // y = f(x)
    QTest::addColumn<Points>("slope");        // m
    QTest::addColumn<bool>("xAxis");          // y = 0 in view
    QTest::addColumn<bool>("yAxis");          // x = 0 in view
    QTest::addColumn<QString>("message");     // the report's first line; empty: no report

    QTest::newRow("x^2 on 0..3") << QStringList{"1", "0", "0", "0", "3", "1"} << 4 << 3
                                 << Points{{0, 0}, {1, 1}, {2, 4}} << Points{{0, 0.00001}, {1, 2.00001}, {2, 4.00001}}
                                 << true << true << QString();
    QTest::newRow("away from the origin") << QStringList{"0", "1", "5", "10", "12", "1"} << 3 << 2
                                          << Points{{10, 15}, {11, 16}} << Points{{10, 1}, {11, 1}} << false << false
                                          << QString();
    QTest::newRow("one row is a dot") << QStringList{"1", "0", "0", "2", "2", "1"} << 2 << 1 << Points{{2, 4}}
                                      << Points{{2, 4.00001}} << false << false << QString();
    QTest::newRow("NaN values: rows listed, none plotted") << QStringList{"Nan", "0", "0", "0", "3", "1"} << 4 << 3 << Points{}
                                                           << Points{} << false << false << QString();
    QTest::newRow("overflow after two rows shows those")
        << QStringList{"1", "0", "0", "1000000000000000000", "30000000000000000000", "10000000000000000000"} << 3 << 2
        << Points{{1e18, 1e36}, {1.1e19, 1.21e38}} << Points{{1e18, 0}, {1.1e19, 0}} << true << false
        << "Floating point overflow.";
    QTest::newRow("NaN end after the first row") << QStringList{"1", "0", "0", "0", "Nan", "1"} << 2 << 1 << Points{{0, 0}}
                                                 << Points{{0, 0.00001}} << true << true
                                                 << "Invalid floating point operation.";
    QTest::newRow("error before the first row: empty") << QStringList{"Inf", "0", "0", "0", "1", "1"} << 1 << 0 << Points{}
                                                       << Points{} << false << false << "Invalid floating point operation.";
    QTest::newRow("conversion error: empty") << QStringList{"abc", "0", "0", "0", "1", "1"} << 0 << 0 << Points{} << Points{}
                                             << false << false << "\"abc\" is an invalid float.";
    QTest::newRow("step width refused: empty") << QStringList{"1", "0", "0", "0", "1", "0"} << 0 << 0 << Points{} << Points{}
                                               << false << false
                                               << "The step width does not reach the end of the interval within 100000 rows.";
}

void PlotTest::plotAfterAClick() {
    QFETCH(QStringList, inputs);
    QFETCH(int, entries);
    QFETCH(int, rows);
    QFETCH(Points, function);
    QFETCH(Points, slope);
    QFETCH(bool, xAxis);
    QFETCH(bool, yAxis);
    QFETCH(QString, message);
    QVERIFY(ShowAndActivate());
    // A table shown before: each click shows its own rows only.
    Calculate({"1", "0", "0", "-5", "5", "0,5"});
    QCOMPARE(window_->pb_kurve->Table().RowCount(), std::size_t(20));
    const int listed = window_->lb_wertetab->count();

    Calculate(inputs);
    QCOMPARE(recorder_->LastMessage(), message);
    QCOMPARE(window_->lb_wertetab->count() - listed, entries);
    const curve::TableCurves& table = window_->pb_kurve->Table();
    QCOMPARE(table.RowCount(), std::size_t(rows));
    const Points& f = table.Points(curve::Series::Function);
    const Points& m = table.Points(curve::Series::Slope);
    QVERIFY2(SamePoints(f, function), qPrintable(Describe(f)));
    QVERIFY2(SamePoints(m, slope), qPrintable(Describe(m)));

    // Laid out: small tables keep every point (one point: a dot), the axes
    // only where the origin's lines are in view.
    const curve::Area area = window_->pb_kurve->PlotArea();
    const curve::Frame frame = curve::Layout(table, area);
    QCOMPARE(frame.lines[0].size(), function.size());
    QCOMPARE(frame.lines[1].size(), slope.size());
    QCOMPARE(frame.xAxisAt.has_value(), xAxis);
    QCOMPARE(frame.yAxisAt.has_value(), yAxis);
    QCOMPARE(frame.xTicks.empty(), function.empty());
    for (const auto& line : frame.lines)
        for (const curve::Point& p : line) {
            QVERIFY(p.x > area.left && p.x < area.left + area.width);
            QVERIFY(p.y > area.top && p.y < area.top + area.height);
        }
    if (function.size() >= 2) QVERIFY(frame.lines[0].front().x < frame.lines[0].back().x);
}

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

void PlotTest::eachSeriesLeavesOutItsOwnNonFiniteRows() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    curve::TableCurves table;
    for (const table::SlopeRow& row : {table::SlopeRow{0, 0, 0}, {1, nan, 2}, {2, 4, kInf}, {nan, 9, 6}, {kInf, 1, 1},
                                       {-kInf, 1, 1}, {3, -kInf, 6}, {4, 16, 8}})
        table.Add(row);
    QCOMPARE(table.RowCount(), std::size_t(8));
    QCOMPARE(table.Points(curve::Series::Function), (Points{{0, 0}, {2, 4}, {4, 16}}));
    QCOMPARE(table.Points(curve::Series::Slope), (Points{{0, 0}, {1, 2}, {3, 6}, {4, 8}}));
    QCOMPARE(table.XRange(), std::optional(curve::Range{0, 4}));
    QCOMPARE(table.ValueRange(), std::optional(curve::Range{0, 16}));
}

void PlotTest::ticksAreRoundAndWrittenWithTheSeparators_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("step 1") << -0.1 << 2.1 << std::vector<double>{0, 1, 2} << QStringList{"0,00", "1,00", "2,00"};
    QTest::newRow("step 0,2") << 0.05 << 0.75 << std::vector<double>{0.2, 0.4, 0.6} << QStringList{"0,20", "0,40", "0,60"};
    QTest::newRow("thousands") << -600.0 << 12600.0 << std::vector<double>{0, 5000, 10000}
                               << QStringList{"0,00", "5.000,00", "10.000,00"};
    QTest::newRow("below zero") << -7.0 << -1.0 << std::vector<double>{-6, -4, -2} << QStringList{"-6,00", "-4,00", "-2,00"};
    QTest::newRow("never finer than 0,01") << -0.004 << 0.013 << std::vector<double>{0, 0.01} << QStringList{"0,00", "0,01"};
    QTest::newRow("beyond 32-bit floats left out") << 1.1e38 << 4e38 << std::vector<double>{2e38, 3e38}
                                                   << QStringList{QString::fromStdString(numtext::WriteNumber(2e38f)),
                                                                  QString::fromStdString(numtext::WriteNumber(3e38f))};
}

void PlotTest::ticksAreRoundAndWrittenWithTheSeparators() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(std::vector<double>, values);
    QFETCH(QStringList, labels);
    const std::vector<curve::Tick> ticks = curve::Ticks(curve::Range{low, high});
    QStringList written;
    for (const curve::Tick& t : ticks) written << QString::fromStdString(t.label);
    QCOMPARE(written, labels);
    for (std::size_t i = 0; i < ticks.size(); ++i)
        QVERIFY2(std::abs(ticks[i].at - (values[i] - low) / (high - low)) < 1e-9, qPrintable(written[int(i)]));
}

void PlotTest::decimationKeepsEachColumnsExtremes() {
    // A jagged series: every column holds many points with their own extremes.
    Points points;
    unsigned state = 12345;
    for (int i = 0; i < 100000; ++i) {
        state = state * 1103515245u + 12345u;
        points.push_back({double(i), double((state >> 8) % 20001) - 10000 + i * 0.5});
    }
    constexpr int kColumns = 317;
    const curve::Range x{0, 99999};
    const auto columnOf = [&](double v) { return std::clamp(int(std::floor((v - x.low) / x.Span() * kColumns)), 0, kColumns - 1); };
    const Points kept = curve::Decimate(points, x, kColumns);

    QVERIFY(kept.size() <= std::size_t(4 * kColumns));
    QCOMPARE(kept.front(), points.front());
    QCOMPARE(kept.back(), points.back());
    std::map<int, int> perColumn;
    std::map<int, std::pair<double, double>> keptExtremes, allExtremes;
    const auto widen = [](std::map<int, std::pair<double, double>>& extremes, int c, double y) {
        auto [at, fresh] = extremes.try_emplace(c, y, y);
        if (!fresh) at->second = {std::min(at->second.first, y), std::max(at->second.second, y)};
    };
    for (const curve::Point& p : points) widen(allExtremes, columnOf(p.x), p.y);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) QVERIFY(kept[i - 1].x < kept[i].x);  // a subsequence, in order
        ++perColumn[columnOf(kept[i].x)];
        widen(keptExtremes, columnOf(kept[i].x), kept[i].y);
    }
    for (const auto& [column, count] : perColumn) QVERIFY2(count <= 4, qPrintable(QString::number(column)));
    QCOMPARE(keptExtremes, allExtremes);
    QCOMPARE(allExtremes.size(), std::size_t(kColumns));  // the points fill every column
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
    for (const auto& line : frame.lines) QVERIFY(line.size() > 2 && line.size() <= std::size_t(4 * area.width));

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
// Copy

void PlotTest::copyPutsTheWholeListOnTheClipboard_data() {
    QTest::addColumn<bool>("byKey");  // Ctrl+C, or the list's context menu entry
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QList<QStringList>>("tables");
    QTest::addColumn<QString>("text");  // empty: the clipboard stays as it was

    const QList<QStringList> two = {{"1", "0", "0", "0", "2", "1"}, {"1", "0", "0", "99,5", "101", "1"}};
    const QString twoText = QStringLiteral("x\ty\tm\n0,00\t0,00\t0,00\n1,00\t1,00\t2,00\n"
                                           "x\ty\tm\n99,50\t9.900,25\t199,00\n100,50\t10.100,25\t201,00\n");
    QTest::newRow("Ctrl+C") << true << "lb_wertetab" << two << twoText;
    QTest::newRow("Tabelle kopieren") << false << "lb_wertetab" << two << twoText;
    QTest::newRow("header left by an error") << false << "lb_wertetab" << QList<QStringList>{{"Inf", "0", "0", "0", "1", "1"}}
                                             << QStringLiteral("x\ty\tm\n");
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
        QCOMPARE(list->actions().size(), 1);
        QAction* copy = list->actions().front();
        QCOMPARE(copy->text(), QStringLiteral("Tabelle kopieren"));
        QVERIFY(copy->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_C)));
        copy->trigger();
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), text.isEmpty() ? QStringLiteral("before") : text);
    // Nothing else changes.
    QCOMPARE(list->Rows(), rows);
    QCOMPARE(list->currentRow(), current);
    QCOMPARE(FocusName(), focus);
}

KB_APP_TEST_MAIN(PlotTest)
#include "plot_test.moc"
