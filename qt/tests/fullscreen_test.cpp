// "Vollbild": the plot alone on the whole screen, as the user meets it on a
// screen of 1920 x 1080 pixels (the offscreen platform's, as the run's
// configuration file sets it up, at 96 or 144 dpi, or a real X server's):
// it fills the screen the window is on, its texts are at least twice their
// design size in the pixels painted, exploring works there, its menu reads
// "Vollbild" as checked, and Escape or the entry bring the window back as
// it was. Escape in the window does nothing.
#include <QAction>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <variant>

#include "qt/fkurvenblick.h"
#include "qt/tests/test_main.h"
#include "qt/tests/window_fixture.h"
#include "window/curve_data.h"
#include "window/layout.h"
#include "window/plot_drawing.h"
#include "window/scaling.h"

namespace {

QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
}

QAction* Entry(QWidget* control, const QString& text) {
    for (QAction* action : control->actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == text) return action;
    return nullptr;
}

// The context menu as it pops up on control, each entry as "[x] text",
// "[ ] text" or "text"; closed with Escape once read.
QStringList PoppedUpMenu(QWidget* control, bool* seen) {
    QStringList shown;
    *seen = false;
    QTimer::singleShot(0, control, [&shown, seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        *seen = true;
        for (const QAction* action : menu->actions()) {
            const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
            shown << (action->isCheckable() ? (action->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) : QString()) + text;
        }
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    const QPoint at(8, 8);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &event);
    return shown;
}

// How many pixel rows of box hold a pixel of about colour: the height of a
// text's ink as painted.
int InkRows(const QImage& image, const QRectF& box, curve::look::Rgb colour) {
    const QRect within = box.toAlignedRect().intersected(image.rect());
    int top = -1, bottom = -1;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - colour.red) + std::abs(qGreen(p) - colour.green) + std::abs(qBlue(p) - colour.blue) < 120) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
        }
    return top < 0 ? 0 : bottom - top + 1;
}

// The texts of a drawing that stand on their own box (the labels, the
// legend), by their text.
std::vector<curve::Text> TextsOf(const curve::Drawing& drawing) {
    std::vector<curve::Text> texts;
    for (const curve::Primitive& p : drawing)
        if (const auto* t = std::get_if<curve::Text>(&p)) texts.push_back(*t);
    return texts;
}

QRectF BoxOf(const curve::Text& t) { return QRectF(t.topLeft.x, t.topLeft.y, t.width, t.height); }

}  // namespace

class FullScreenTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theScreenIsTheOneTheRunAskedFor();
    void thePlotFillsTheScreenWithTextsTwiceTheDesignSize();
    void itComesOnTheScreenTheWindowIsOn();
    void exploringThereIsTheWindowsOwn();
    void itsMenuReadsVollbildAsCheckedAndBringsTheWindowBack();
    void escapeThereBringsTheWindowBackAsItWas();
    void closedAnotherWayTheWindowKnows();
    void ctrlPThereOpensThePrintDialog();
    void escapeInTheWindowDoesNothing();

private:
    void Calculate(const QStringList& texts);  // a, b, c, x1, x2, sw
    // "Vollbild" chosen in the window's plot; the full-screen plot once shown.
    FullScreenPlot* GoFullScreen();
};

void FullScreenTest::init() {
    OpenWindow();
    QVERIFY(ShowAndActivate());
    Calculate({"1", "2", "-3", "-4", "3", "0,25"});
}

void FullScreenTest::cleanup() { CloseWindow(); }

void FullScreenTest::Calculate(const QStringList& texts) {
    EntryField* const fields[] = {window_->e_a, window_->e_b, window_->e_c, window_->e_x1, window_->e_x2, window_->e_sw};
    for (int i = 0; i < 6; ++i) fields[i]->setText(texts[i]);
    QTest::mouseClick(window_->bberechnungen, Qt::LeftButton);
}

FullScreenPlot* FullScreenTest::GoFullScreen() {
    QAction* entry = Entry(window_->pb_kurve, QStringLiteral("Vollbild"));
    if (entry == nullptr) return nullptr;
    entry->trigger();
    FullScreenPlot* view = window_->FullScreen();
    if (view == nullptr || !QTest::qWaitForWindowExposed(view) || !QTest::qWaitForWindowActive(view)) return nullptr;
    return view;
}

// The run's screen: 1920 x 1080 at the density its configuration gives
// (96 or 144 dots per inch), to which the window scaled itself.
void FullScreenTest::theScreenIsTheOneTheRunAskedFor() {
    const QScreen* screen = window_->screen();
    QVERIFY(screen != nullptr);
    QCOMPARE(screen->geometry(), QRect(0, 0, 1920, 1080));
    const int dpi = qRound(screen->logicalDotsPerInch());
    // The density the run set up its screen with (KB_SCREEN_DPI).
    bool given = false;
    QCOMPARE(dpi, qEnvironmentVariableIntValue("KB_SCREEN_DPI", &given));
    QVERIFY2(given, "KB_SCREEN_DPI names the screen's density");
    QCOMPARE(window_->size(), QSize(scaling::ScaledClientArea(dpi).width, scaling::ScaledClientArea(dpi).height));
    QCOMPARE(window_->pb_kurve->font().pixelSize(), -scaling::ScaledFontHeight(dpi));
}

void FullScreenTest::thePlotFillsTheScreenWithTextsTwiceTheDesignSize() {
    const QRect windowAt = window_->geometry();
    const QRect plotAt = window_->pb_kurve->geometry();
    FullScreenPlot* view = GoFullScreen();
    QVERIFY2(view != nullptr, "the full-screen plot came up and took the keyboard");
    QVERIFY(view->isWindow() && view->isFullScreen());
    QCOMPARE(view->screen(), window_->screen());
    QCOMPARE(view->geometry(), window_->screen()->geometry());
    CurvePlot* plot = view->Plot();
    QCOMPARE(plot->geometry(), view->rect());
    // The main window stays behind it as it was.
    QVERIFY(window_->isVisible());
    QCOMPARE(window_->geometry(), windowAt);
    QCOMPARE(window_->pb_kurve->geometry(), plotAt);

    // The plot's font at the size the layer gives the screen, in its pixels.
    const int dpi = qRound(window_->screen()->logicalDotsPerInch());
    const qreal ratio = view->devicePixelRatioF();
    const curve::CanvasSize screenSize = scaling::FullScreenPlot(qRound(1920 * ratio), qRound(1080 * ratio), dpi);
    QCOMPARE(qRound(plot->font().pixelSize() * ratio), screenSize.fontPixels);
    QCOMPARE(plot->ScreenSize(), (curve::CanvasSize{1920, 1080, dpi, plot->font().pixelSize()}));

    // Each label and legend text as painted, against the same text on the
    // plot at the design size: its ink at least twice as tall.
    const QImage shown = plot->grab().toImage();
    QCOMPARE(shown.size(), QSize(1920, 1080) * ratio);
    const std::vector<curve::Text> big = TextsOf(window_->Model().PlotDrawing(plot->Canvas()));
    const curve::CanvasSize design{layout::kControls[layout::IndexOf("pb_kurve")].width,
                                   layout::kControls[layout::IndexOf("pb_kurve")].height, layout::kDesignDpi,
                                   -layout::kMainWindow.fontHeight};
    const QImage small = window_->pb_kurve->Render(design);
    const std::vector<curve::Text> designTexts = TextsOf(window_->Model().PictureDrawing(window_->pb_kurve->Canvas(design)));
    int compared = 0;
    for (const curve::Text& d : designTexts) {
        const auto same = std::find_if(big.begin(), big.end(), [&](const curve::Text& b) { return b.text == d.text; });
        if (same == big.end()) continue;
        QVERIFY2(same->height >= 2 * d.height, d.text.c_str());
        const int designInk = InkRows(small, BoxOf(d), d.colour);
        const int bigInk = InkRows(shown, QRectF(BoxOf(*same).topLeft() * ratio, BoxOf(*same).size() * ratio), same->colour);
        QVERIFY2(designInk > 0, d.text.c_str());
        QVERIFY2(bigInk >= 2 * designInk * ratio, qPrintable(QStringLiteral("%1: %2 rows, %3 at design size")
                                                                  .arg(QString::fromStdString(d.text))
                                                                  .arg(bigInk)
                                                                  .arg(designInk)));
        ++compared;
    }
    QVERIFY2(compared >= 3, qPrintable(QString::number(compared)));
}

// With two screens, the full-screen plot comes on the one the window is on,
// its texts sized for that screen.
void FullScreenTest::itComesOnTheScreenTheWindowIsOn() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2) QSKIP("a run with one screen");
    QScreen* first = screens.at(0);
    QScreen* second = screens.at(1);
    QCOMPARE(second->geometry(), QRect(1920, 0, 1280, 720));
    FullScreenPlot* view = GoFullScreen();
    QVERIFY(view != nullptr);
    QCOMPARE(view->screen(), first);
    QCOMPARE(view->geometry(), first->geometry());
    QTest::keyClick(view->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!view->isVisible(), 5000);

    window_->windowHandle()->setScreen(second);
    window_->move(second->geometry().topLeft() + QPoint(40, 40));
    QTRY_COMPARE_WITH_TIMEOUT(window_->screen(), second, 5000);
    QVERIFY(ShowAndActivate());
    QCOMPARE(GoFullScreen(), view);
    QCOMPARE(view->screen(), second);
    QCOMPARE(view->geometry(), second->geometry());
    QCOMPARE(view->Plot()->size(), QSize(1280, 720));
    QCOMPARE(view->Plot()->font().pixelSize(), scaling::FullScreenPlot(1280, 720, 96).fontPixels);
    QCOMPARE(view->Plot()->font().pixelSize(), 30);
    // The window stays where it is, on its screen.
    QCOMPARE(window_->screen(), second);
    QTest::keyClick(view->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!view->isVisible(), 5000);
    QCOMPARE(window_->pos(), second->geometry().topLeft() + QPoint(40, 40));
}

void FullScreenTest::exploringThereIsTheWindowsOwn() {
    FullScreenPlot* view = GoFullScreen();
    QVERIFY(view != nullptr);
    CurvePlot* plot = view->Plot();
    const curve::View full = *window_->Model().PlotView();

    // A wheel step zooms about the pointer.
    const QPointF middle(plot->width() / 2.0, plot->height() / 2.0);
    QWheelEvent notch(middle, plot->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(plot, &notch);
    const curve::View zoomed = *window_->Model().PlotView();
    QVERIFY(std::abs(zoomed.x.Span() - full.x.Span() / 1.25) < 1e-9 * full.x.Span());

    // The pointer near a row's point reads it out; a click there selects
    // the row in the list behind (entries: the header, then x = -4; -3,75; ...).
    const curve::Canvas canvas = plot->Canvas();
    const curve::Point p = curve::ToPixel(zoomed, window_->Model().PlotArea(canvas), curve::Point{1.05, 0});
    const QPoint at(qRound(p.x), qRound(p.y));
    QTest::mouseMove(plot, at);
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(window_->Model().Readout()), QStringLiteral("x = 1,00  y = 0,00  m = 4,00"), 5000);
    QTest::mouseClick(plot, Qt::LeftButton, {}, at);
    QCOMPARE(window_->lb_wertetab->currentRow(), 21);
    // The pointer gone, both plots name the selected row.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(plot, &leave);
    QCOMPARE(plot->accessibleName(), QString::fromUtf8("f(x) = x\u00b2 + 2x \u2212 3; x = 1,00; y = 0,00; m = 4,00"));
    QCOMPARE(window_->pb_kurve->accessibleName(), plot->accessibleName());

    // A drag pans; a double click resets the view.
    QTest::mousePress(plot, Qt::LeftButton, {}, middle.toPoint());
    QTest::mouseMove(plot, middle.toPoint() + QPoint(60, 0));
    QTest::mouseRelease(plot, Qt::LeftButton, {}, middle.toPoint() + QPoint(60, 0));
    QVERIFY(window_->Model().PlotView()->x.low < zoomed.x.low);
    QCOMPARE(window_->lb_wertetab->currentRow(), 21);  // a drag selects nothing
    QTest::mouseDClick(plot, Qt::LeftButton, {}, middle.toPoint());
    QCOMPARE(*window_->Model().PlotView(), full);
}

void FullScreenTest::itsMenuReadsVollbildAsCheckedAndBringsTheWindowBack() {
    bool seen = false;
    const QStringList unchecked = PoppedUpMenu(window_->pb_kurve, &seen);
    QVERIFY2(seen, "the window's plot menu popped up");
    QVERIFY2(unchecked.contains(QStringLiteral("[ ] Vollbild")), qPrintable(unchecked.join(QLatin1Char('|'))));
    QVERIFY(ShowAndActivate());
    window_->e_b->setFocus(Qt::TabFocusReason);

    FullScreenPlot* view = GoFullScreen();
    QVERIFY(view != nullptr);
    // The same menu there, "Vollbild" checked; Escape in it closes the menu only.
    const QStringList checked = PoppedUpMenu(view->Plot(), &seen);
    QVERIFY2(seen, "the full-screen plot's menu popped up");
    QStringList expected = unchecked;
    expected.replace(expected.indexOf(QStringLiteral("[ ] Vollbild")), QStringLiteral("[x] Vollbild"));
    QCOMPARE(checked, expected);
    QVERIFY(view->isVisible());
    QVERIFY(Entry(window_->pb_kurve, QStringLiteral("Vollbild"))->isChecked());

    // Choosing it there brings the window back, the focus where it was.
    Entry(view->Plot(), QStringLiteral("Vollbild"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!view->isVisible(), 5000);
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(FocusName(), QStringLiteral("e_b"));
    QVERIFY(!Entry(window_->pb_kurve, QStringLiteral("Vollbild"))->isChecked());
    QCOMPARE(PoppedUpMenu(window_->pb_kurve, &seen), unchecked);
    QVERIFY(seen);
}

void FullScreenTest::escapeThereBringsTheWindowBackAsItWas() {
    window_->lb_wertetab->setCurrentRow(7);
    window_->lb_wertetab->setFocus(Qt::TabFocusReason);
    const QString selected = window_->pb_kurve->accessibleName();
    const QRect windowAt = window_->geometry();
    const auto controlsAt = [this] {
        std::vector<QRect> places;
        for (const QWidget* w : window_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->isWindow()) places.push_back(w->geometry());
        return places;
    };
    const std::vector<QRect> places = controlsAt();
    QCOMPARE(places.size(), layout::kControls.size());

    FullScreenPlot* view = GoFullScreen();
    QVERIFY(view != nullptr);
    const QStringList texts = {window_->e_a->text(), window_->e_x2->text()};
    // Keys that are not the view's change nothing there.
    QTest::keyClick(view->windowHandle(), Qt::Key_Escape, Qt::ShiftModifier);
    QTest::keyClick(view->windowHandle(), Qt::Key_Down);
    QVERIFY(view->isVisible());
    QCOMPARE(window_->lb_wertetab->currentRow(), 7);
    // Zoomed there, the window keeps that view.
    const QPointF middle(view->width() / 2.0, view->height() / 2.0);
    QWheelEvent notch(middle, view->Plot()->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->Plot(), &notch);
    const curve::View zoomed = *window_->Model().PlotView();

    QTest::keyClick(view->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!view->isVisible(), 5000);
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(FocusName(), QStringLiteral("lb_wertetab"));
    QCOMPARE(window_->lb_wertetab->currentRow(), 7);
    QCOMPARE(window_->pb_kurve->accessibleName(), selected);
    QCOMPARE(*window_->Model().PlotView(), zoomed);
    QCOMPARE((QStringList{window_->e_a->text(), window_->e_x2->text()}), texts);
    QCOMPARE(window_->geometry(), windowAt);
    QVERIFY(controlsAt() == places);
    QVERIFY(!Entry(window_->pb_kurve, QStringLiteral("Vollbild"))->isChecked());
    // The keys are the window's again: Down moves the list's selection.
    QTest::keyClick(window_->windowHandle(), Qt::Key_Down);
    QCOMPARE(window_->lb_wertetab->currentRow(), 8);

    // And full screen once more, on the same screen.
    QCOMPARE(GoFullScreen(), view);
    QCOMPARE(view->geometry(), window_->screen()->geometry());
    QTest::keyClick(view->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!view->isVisible(), 5000);
}

// Closed by the window system (or hidden) rather than by its own keys: the
// menu and the next "Vollbild" know it is gone.
void FullScreenTest::closedAnotherWayTheWindowKnows() {
    FullScreenPlot* view = GoFullScreen();
    QVERIFY(view != nullptr);
    QVERIFY(Entry(window_->pb_kurve, QStringLiteral("Vollbild"))->isChecked());
    QVERIFY(view->close());
    QVERIFY(!view->isVisible());
    QVERIFY(!Entry(window_->pb_kurve, QStringLiteral("Vollbild"))->isChecked());
    QVERIFY(!Entry(view->Plot(), QStringLiteral("Vollbild"))->isChecked());
    QVERIFY(window_->isVisible());
    // Escape there now is no key of the view's.
    QCOMPARE(GoFullScreen(), view);
    view->hide();
    QVERIFY(!Entry(window_->pb_kurve, QStringLiteral("Vollbild"))->isChecked());
    QCOMPARE(GoFullScreen(), view);
    QVERIFY(Entry(view->Plot(), QStringLiteral("Vollbild"))->isChecked());
}

void FullScreenTest::ctrlPThereOpensThePrintDialog() {
    int asked = 0;
    window_->SetPrinterAsker([&asked](QPrinter&, const std::function<void(QPrinter&)>&) { ++asked; });
    FullScreenPlot* view = GoFullScreen();
    QVERIFY(view != nullptr);
    QTest::keyClick(view->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(asked, 1);
    QVERIFY(view->isVisible());
    QTest::keyClick(view->windowHandle(), Qt::Key_P);
    QCOMPARE(asked, 1);
}

void FullScreenTest::escapeInTheWindowDoesNothing() {
    const QStringList texts = {window_->e_a->text(), window_->e_b->text(), window_->e_c->text()};
    const int rows = window_->lb_wertetab->count();
    for (QWidget* from : std::initializer_list<QWidget*>{window_->e_a, window_->lb_wertetab, window_->bberechnungen}) {
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
        QCOMPARE(FocusName(), from->objectName());
        QVERIFY(window_->isVisible() && window_->isActiveWindow());
        QVERIFY(window_->FullScreen() == nullptr || !window_->FullScreen()->isVisible());
        QVERIFY(!Entry(window_->pb_kurve, QStringLiteral("Vollbild"))->isChecked());
        QCOMPARE((QStringList{window_->e_a->text(), window_->e_b->text(), window_->e_c->text()}), texts);
        QCOMPARE(window_->lb_wertetab->count(), rows);
    }
    // Nor after the plot has been full screen and come back.
    FullScreenPlot* view = GoFullScreen();
    QVERIFY(view != nullptr);
    QTest::keyClick(view->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!view->isVisible(), 5000);
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
    QVERIFY(!view->isVisible());
    QVERIFY(window_->isVisible());
    QCOMPARE(window_->lb_wertetab->count(), rows);
}

KB_APP_TEST_MAIN(FullScreenTest)
#include "fullscreen_test.moc"
