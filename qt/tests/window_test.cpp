// The main window on Qt's offscreen platform: layout, scaling, keyboard,
// mouse focus, the list, the value table through the real controls, errors
// reaching the report, and the locale change.
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QFontInfo>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <memory>

#include "qt/fkurvenblick.h"
#include "window/scaling.h"
#include "qt/error_dialog.h"
#include "qt/tests/report_helpers.h"
#include "qt/tests/window_fixture.h"
#include "qt/tests/test_main.h"
#include "numtext/numtext.h"
#include "window/analysis.h"
#include "window/tests/scenario.h"

namespace {

// The row at the top of a calculation's output, so a successful click appends one row more than it
// has points. It is added after the fields are read and before the first value is worked out: a
// field that is no number leaves 0 rows, an overflow in the first value leaves 1.
const QString kHeader = QStringLiteral(" x   | y    | m ");

QStringList Rows(const ListBox* list) { return list->Rows(); }

// The rows the screen reader sees selected.
QList<int> SelectedForScreenReader(ListBox* list) {
    // A child's index is the row's index, as screenReaderFindsAListOfTheRows checks, so the result
    // can be compared with currentRow(). The indexes come out in ascending order, and an empty
    // list means that nothing is selected.
    QList<int> selected;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
    for (int i = 0; i < a->childCount(); ++i)
        if (a->child(i)->state().selected) selected << i;
    return selected;
}

// Gives "x,y wxh", for example "35,183 279x244", for the failure messages of the geometry checks.
QString Describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Empty when no widget has the focus, as while the window is not active. A comparison then fails
// with a readable message instead of reading through a null pointer.
QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString();
}

}  // namespace

// QTest runs the private slots as tests, with init() before and cleanup() after each function and
// each row of its _data partner. So no test sees rows, texts or reports left by another. QObject
// has to stay the first base class, because moc requires it.
class WindowTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensAsDesigned();
    void controlsSitWhereDesigned_data();
    void controlsSitWhereDesigned();
    void controlsCarryTheirOwnFont();
    void scalesOnceTo144Dpi();
    void plotAndAnalysisGrowWithTheWindow_data();
    void plotAndAnalysisGrowWithTheWindow();

    void tabVisitsTheControlsInOrder();
    void arrowKeys_data();
    void arrowKeys();
    void enterClicksOnReleaseRightAfterStart();
    void enterGoingDownOnAnotherControlClicksNothing();
    void enterAndEscapeElsewhereChangeNothing_data();
    void enterAndEscapeElsewhereChangeNothing();
    void altCCloses_data();
    void altCCloses();
    void closingEndsTheEventLoopWithZero_data();
    void closingEndsTheEventLoopWithZero();
    void keyboardFocusSelectsTheField_data();
    void keyboardFocusSelectsTheField();
    void mouseFocusSelectsOnRelease();

    void appendingNeitherScrollsNorSelects();
    void longRowsAreCutNotScrolled();
    void screenReaderFindsAListOfTheRows();
    void screenReaderNamesTheFieldsAndThePlot();

    void valueTables_data();
    void valueTables();
    void conversionErrorIsReportedUntilCorrected();
    void abortEndsWithZeroAndReportsNoMore();
    void realDialogGivesTheFocusBack_data();
    void realDialogGivesTheFocusBack();
    void tabelleLoeschenRemovesEveryRow();
    void analysisOfTheLastClick();
    void localeChangeReloadsSeparators();
    void playsTheScenario();

private:
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void TypeInto(EntryField* field, const QString& text);
    void Fill(const QStringList& texts);  // a, b, c, x1, x2, sw
    void Click(QAbstractButton* button);
    // Delivers what the widgets posted to themselves so far: a scroll area
    // shows or hides its bars through a queued call once a range changed.
    static void DeliverPosted() { QCoreApplication::sendPostedEvents(); }
    // Looks the control up by its object name, which opensAsDesigned pins for most of the
    // controls. The result is null for an unknown name, so tests that take names from outside
    // check it first.
    QWidget* Control(const QString& name) const;

};

void WindowTest::init() {
    // The window is built but not shown. The tests show it themselves through ShowAndActivate(),
    // because the scaling tests have to call ScaleToDensity() before the first show.
    OpenWindow();
}

// QTest calls this after a failed test too, so the next one still starts with a new window.
void WindowTest::cleanup() { CloseWindow(); }

// Through the window, as the platform delivers keys: shortcuts first, then the focus widget.
void WindowTest::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // windowHandle() is null until the window has a native window, so a test must call
    // ShowAndActivate() before it sends keys this way.
    QTest::keyClick(window_->windowHandle(), key, modifiers);
}

// Focus that arrives by Tab selects the whole text, so the first key replaces the old contents. An
// empty text needs the Backspace, since keyClicks with no characters would leave the old text
// standing. The field must not have the focus already: setFocus would then change nothing and
// select nothing.
void WindowTest::TypeInto(EntryField* field, const QString& text) {
    field->setFocus(Qt::TabFocusReason);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

// Needs six texts in the order a, b, c, x1, x2, sw, and leaves the focus in e_sw. Moving from
// field to field is what makes TypeInto's selection work for each of them.
void WindowTest::Fill(const QStringList& texts) {
    EntryField* const fields[] = {window_->e_a, window_->e_b, window_->e_c, window_->e_x1, window_->e_x2, window_->e_sw};
    for (int i = 0; i < 6; ++i) TypeInto(fields[i], texts[i]);
}

// With no position given, QTest clicks the middle of the button. The event goes to the button
// itself, so the click counts even where another control has the focus.
void WindowTest::Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

QWidget* WindowTest::Control(const QString& name) const { return window_->findChild<QWidget*>(name); }

// ---------------------------------------------------------------------------
// Layout

void WindowTest::opensAsDesigned() {
    // Has to come before the focus check below: QApplication::focusWidget() is null as long as
    // none of the application's windows is active.
    QVERIFY(ShowAndActivate());
    QCOMPARE(window_->windowTitle(), QStringLiteral("Kurvenblick"));
    QCOMPARE(window_->objectName(), QStringLiteral("fkurvenblick"));
    // The global pointer must name the window of this very test, although the fixture builds a new
    // one for each test.
    QCOMPARE(fkurvenblick, window_.get());
    // These are the unscaled values for 96 dpi. scalesOnceTo144Dpi expects the same position but a
    // size of 1032 x 678.
    QCOMPARE(window_->pos(), QPoint(411, 283));
    QCOMPARE(window_->size(), QSize(688, 452));
    for (EntryField* field : {window_->e_a, window_->e_b, window_->e_c, window_->e_x1, window_->e_x2, window_->e_sw})
        QCOMPARE(field->text(), QStringLiteral("0"));
    QCOMPARE(window_->lb_wertetab->count(), 0);
    QCOMPARE(FocusName(), QStringLiteral("bberechnungen"));

    // The names matter beyond this test: Control() finds widgets by them, and FocusName() and the
    // scenario steps compare them. A renamed control would fail here first, with a clear message.
    const std::pair<QWidget*, const char*> members[] = {
        {window_->bberechnungen, "bberechnungen"}, {window_->BitBtn1, "BitBtn1"}, {window_->btabloeschen, "btabloeschen"},
        {window_->e_x1, "e_x1"}, {window_->e_x2, "e_x2"}, {window_->e_sw, "e_sw"}, {window_->e_a, "e_a"},
        {window_->e_b, "e_b"}, {window_->e_c, "e_c"}, {window_->Label1, "Label1"}, {window_->Label2, "Label2"},
        {window_->Label3, "Label3"}, {window_->Label4, "Label4"}, {window_->lb_wertetab, "lb_wertetab"}};
    for (const auto& [widget, name] : members) {
        QCOMPARE(widget->objectName(), QString::fromLatin1(name));
        QCOMPARE(widget->parentWidget(), window_.get());
    }

    QCOMPARE(window_->BitBtn1->text(), QStringLiteral("&Close"));
    QVERIFY(!window_->BitBtn1->icon().isNull());
    QCOMPARE(window_->BitBtn1->iconSize(), QSize(16, 16));
    // A default or auto-default button could answer an Enter pressed in some other control, which
    // enterAndEscapeElsewhereChangeNothing rules out. The cast gives the list a single element
    // type, as BitBtn1 is declared with a different one.
    for (PushButton* button : {window_->bberechnungen, window_->btabloeschen, static_cast<PushButton*>(window_->BitBtn1)}) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    QVERIFY(!QApplication::windowIcon().isNull());
    QCOMPARE(QApplication::windowIcon().availableSizes().size(), 6);
}

void WindowTest::controlsSitWhereDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sizesItself");
    // Labels size themselves to their text: Liberation Sans comes within a few
    // pixels of the widths designed with Arial.
    QTest::newRow("Label1") << "Label1" << QRect(33, 6, 634, 22)
                            << QString::fromUtf8("Funktionsanalyse einer quadratischen Funktion der Form y = f(x) = ax²+bx+c") << true;
    QTest::newRow("Label2") << "Label2" << QRect(31, 41, 265, 22) << "Eingabe der Koeffizienten a,b,c" << true;
    QTest::newRow("Label3") << "Label3" << QRect(33, 72, 466, 22) << "Berechnung der Funktionswerte und Anstieg im Intervall" << true;
    QTest::newRow("Label4") << "Label4" << QRect(32, 102, 97, 22) << "Schrittweite" << true;
    QTest::newRow("bberechnungen") << "bberechnungen" << QRect(31, 133, 130, 31) << "Berechnungen" << false;
    QTest::newRow("btabloeschen") << "btabloeschen" << QRect(166, 133, 148, 31) << QString::fromUtf8("Tabelle löschen") << false;
    QTest::newRow("lb_wertetab") << "lb_wertetab" << QRect(35, 183, 279, 244) << QString() << false;
    QTest::newRow("e_x1") << "e_x1" << QRect(528, 72, 59, 30) << "0" << false;
    QTest::newRow("e_x2") << "e_x2" << QRect(600, 72, 59, 30) << "0" << false;
    QTest::newRow("e_sw") << "e_sw" << QRect(152, 97, 76, 30) << "0" << false;
    QTest::newRow("e_a") << "e_a" << QRect(320, 38, 57, 30) << "0" << false;
    QTest::newRow("e_b") << "e_b" << QRect(390, 38, 58, 30) << "0" << false;
    QTest::newRow("e_c") << "e_c" << QRect(460, 38, 62, 30) << "0" << false;
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(528, 397, 129, 30) << "&Close" << false;
    // A label as well, but with a fixed size, hence false in the last column. Its text is empty
    // because nothing has been calculated yet.
    QTest::newRow("lb_analyse") << "lb_analyse" << QRect(330, 133, 327, 45) << QString() << false;
}

void WindowTest::controlsSitWhereDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(QString, text);
    QFETCH(bool, sizesItself);
    QVERIFY(ShowAndActivate());
    const QWidget* w = Control(name);
    QVERIFY(w != nullptr);

    // The position must match exactly even for labels; just their size has some play.
    QCOMPARE(w->pos(), designed.topLeft());
    // The allowance covers the different font metrics. Label1, designed 634 x 22, passes with a
    // width from 622 to 646 and a height from 20 to 24.
    if (sizesItself) {
        QVERIFY2(qAbs(w->width() - designed.width()) <= 12, qPrintable(QString::number(w->width())));
        QVERIFY2(qAbs(w->height() - designed.height()) <= 2, qPrintable(QString::number(w->height())));
    } else {
        QCOMPARE(w->size(), designed.size());
    }
    // The casts choose which kind of text to compare. The list matches none of the three, so the
    // empty text in its row is not compared with anything.
    if (auto* label = qobject_cast<const QLabel*>(w)) QCOMPARE(label->text(), text);
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) QCOMPARE(button->text(), text);
    if (auto* field = qobject_cast<const QLineEdit*>(w)) QCOMPARE(field->text(), text);

    // A smaller window hides what lies outside; nothing moves or shrinks.
    const QRect before = w->geometry();
    // Smaller than the designed 688 x 452 in both directions, so that several controls, BitBtn1 at
    // x = 528 among them, end up outside the window.
    window_->resize(300, 200);
    // The new size may arrive through the event loop, so the check is repeated until it holds.
    // Comparing the geometry at once could pass just because the resize had not happened yet.
    QTRY_COMPARE(window_->size(), QSize(300, 200));
    DeliverPosted();
    QCOMPARE(w->geometry(), before);
}

void WindowTest::controlsCarryTheirOwnFont() {
    // Direct children only: the inner widgets of a control, such as the list's viewport, are its
    // own affair and would not meet the checks below.
    for (QWidget* w : window_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w == window_->BitBtn1) {
            // WA_SetFont is set once setFont() has been called on a widget itself. The close
            // button must be without it and so take the window's font.
            QVERIFY(!w->testAttribute(Qt::WA_SetFont));
            QCOMPARE(w->font(), window_->font());
            continue;
        }
        QVERIFY2(w->testAttribute(Qt::WA_SetFont), qPrintable(w->objectName()));
        QCOMPARE(w->font().family(), QStringLiteral("Arial"));
        // The analysis label is smaller, so that its two lines fit.
        QCOMPARE(w->font().pixelSize(), w == window_->lb_analyse ? 13 : 19);
        // font() above returns the family that was asked for, QFontInfo the one really used. Both
        // names are accepted here, because Arial may be replaced by Liberation Sans where it is
        // not installed.
        QVERIFY(QStringList({"Arial", "Liberation Sans"}).contains(QFontInfo(w->font()).family()));
        QCOMPARE(w->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(w->palette().color(QPalette::Text), QColor(Qt::black));
    }
}

void WindowTest::scalesOnceTo144Dpi() {
    const QSize labelAt96 = window_->Label1->size();
    const int entryAt96 = window_->e_a->height();

    // From 96 to 144 dpi the factor is 1.5: 688 x 452 becomes 1032 x 678, while the window's
    // position on the screen is left alone.
    window_->ScaleToDensity(144);
    QCOMPARE(window_->size(), QSize(1032, 678));
    QCOMPARE(window_->pos(), QPoint(411, 283));
    // Halves go to the nearest even number, for positions and sizes alike: 35 gives 52.5 and so
    // 52, 183 gives 274.5 and so 274, 279 gives 418.5 and so 418. 244 gives exactly 366.
    QCOMPARE(window_->lb_wertetab->geometry(), QRect(52, 274, 418, 366));
    // Here the same rule rounds upwards: 397 gives 595.5 and so 596, 129 gives 193.5 and so 194.
    QCOMPARE(window_->BitBtn1->geometry(), QRect(792, 596, 194, 45));
    QCOMPARE(window_->bberechnungen->geometry(), QRect(46, 200, 195, 46));
    QCOMPARE(window_->btabloeschen->geometry(), QRect(249, 200, 222, 46));
    QCOMPARE(window_->e_x1->pos(), QPoint(792, 108));
    QCOMPARE(window_->e_x1->width(), 88);  // 88.5
    QCOMPARE(window_->Label4->pos(), QPoint(48, 153));
    QCOMPARE(window_->BitBtn1->iconSize(), QSize(24, 24));
    QCOMPARE(window_->lb_analyse->geometry(), QRect(495, 200, 490, 68));  // 490.5 and 67.5 to even
    // Font sizes follow a different rule from the geometry. 19 pixels give 28.5 and become 29,
    // where rounding to even would give 28. BitBtn1 is left out because it has no font of its own.
    for (QWidget* w : window_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != window_->BitBtn1) QCOMPARE(w->font().pixelSize(), w == window_->lb_analyse ? 20 : 29);  // 19.5 away from zero

    // Labels follow their text, entry fields their font.
    QCOMPARE(window_->Label1->size(), window_->Label1->sizeHint());
    QVERIFY(window_->Label1->width() > labelAt96.width() && window_->Label1->height() > labelAt96.height());
    // The height has to grow with the font; the check below makes sure that a line of text still
    // fits into the field.
    QVERIFY(window_->e_a->height() > entryAt96);
    QVERIFY(window_->e_a->height() >= QFontMetrics(window_->e_a->font()).height());

    // Once only: neither a second call nor showing scales again.
    const QRect list = window_->lb_wertetab->geometry();
    // A second scaling to 192 dpi would change the list's rectangle and the window's size, both of
    // which are compared after the window has been shown.
    window_->ScaleToDensity(192);
    QVERIFY(ShowAndActivate());
    QCOMPARE(window_->lb_wertetab->geometry(), list);
    QCOMPARE(window_->size(), QSize(1032, 678));
}

void WindowTest::plotAndAnalysisGrowWithTheWindow_data() {
    QTest::addColumn<int>("dpi");
    QTest::newRow("96 dpi") << 96;
    QTest::newRow("144 dpi") << 144;
}

// Wider than designed, then back, then smaller: every control where the
// layer places it in the client area; what the font measured (a label's
// size, an entry field's height) as at the design size.
void WindowTest::plotAndAnalysisGrowWithTheWindow() {
    QFETCH(int, dpi);
    // Called for 96 dpi too, and before showing, so that both rows of the data take the same path
    // and the density is settled before the window appears.
    window_->ScaleToDensity(dpi);
    QVERIFY(ShowAndActivate());
    const scaling::Rect design = scaling::ScaledClientArea(dpi);
    QCOMPARE(window_->size(), QSize(design.width, design.height));
    // The name is handed over with its length, so the conversion does not rely on a terminating
    // NUL behind it.
    const auto widgetOf = [this](const layout::Control& c) {
        return Control(QString::fromUtf8(c.name.data(), static_cast<qsizetype>(c.name.size())));
    };
    // Runs parallel to layout::kControls: entry i holds the geometry of control i at the design
    // size. The loop below takes the measured label sizes and field heights from here.
    std::array<QRect, layout::kControls.size()> designed;
    for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
        const QWidget* w = widgetOf(layout::kControls[i]);
        QVERIFY(w != nullptr);
        designed[i] = w->geometry();
    }
    // grab() paints the plot into a picture, so this is the width really painted at the design
    // size and the base for the comparison after each resize.
    const int plotWidth = window_->pb_kurve->grab().width();

    using scaling::ScaleHalfEven;
    // At 96 dpi the sizes are 1200 x 452, 688 x 452 and 500 x 300; at 144 dpi 1800 x 678, 1032 x
    // 678 and 750 x 450. Going back to the design size in the middle shows that placements do not
    // depend on the size before.
    for (const QSize size : {QSize(ScaleHalfEven(1200, dpi), design.height), QSize(design.width, design.height),
                             QSize(ScaleHalfEven(500, dpi), ScaleHalfEven(300, dpi))}) {
        window_->resize(size);
        QTRY_COMPARE(window_->size(), size);
        for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
            const layout::Control& c = layout::kControls[i];
            const QWidget* w = widgetOf(c);
            // The expected place comes from the same layer that the window is meant to follow,
            // worked out afresh from the client size and not from the widget's last position.
            const scaling::Rect place = scaling::PlaceAt(c, dpi, size.width(), size.height());
            QRect want(place.left, place.top, place.width, place.height);
            if (c.kind == layout::Kind::Label) want.setSize(designed[i].size());
            if (c.kind == layout::Kind::EntryField) want.setHeight(designed[i].height());
            QVERIFY2(w->geometry() == want, qPrintable(QStringLiteral("%1 in %2x%3 at %4, want %5")
                                                           .arg(w->objectName())
                                                           .arg(size.width())
                                                           .arg(size.height())
                                                           .arg(Describe(w->geometry()), Describe(want))));
        }
        // The plot paints itself at its new size: wider by the window's extra width.
        const QSize painted = window_->pb_kurve->grab().size();
        QCOMPARE(painted, window_->pb_kurve->size());
        // At 96 dpi and a width of 1200 the plot must be 512 pixels wider than at 688. In a window
        // narrower than designed the extra width counts as 0, so the plot keeps its width and does
        // not shrink.
        QCOMPARE(painted.width(), plotWidth + std::max(0, size.width() - design.width));
    }
}

// ---------------------------------------------------------------------------
// Keyboard and mouse

void WindowTest::tabVisitsTheControlsInOrder() {
    QVERIFY(ShowAndActivate());
    // The round starts from bberechnungen, which has the focus when the window opens. The ten
    // names end with it again, which proves that Tab wraps around after BitBtn1.
    const QStringList forward = {"btabloeschen", "lb_wertetab", "e_x1", "e_x2", "e_sw",
                                 "e_a", "e_b", "e_c", "BitBtn1", "bberechnungen"};
    QStringList visited;
    for (int i = 0; i < 10; ++i) {
        Key(Qt::Key_Tab);
        visited << FocusName();
    }
    QCOMPARE(visited, forward);

    QStringList back;
    for (int i = 0; i < 10; ++i) {
        // Qt reports Shift+Tab as the key Backtab with the Shift modifier still set, so both are
        // sent.
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        back << FocusName();
    }
    QStringList expectedBack;
    // Backwards from bberechnungen the first stop is forward[8], BitBtn1, and the last before the
    // start is forward[0], btabloeschen.
    for (int i = 8; i >= 0; --i) expectedBack << forward[i];
    expectedBack << "bberechnungen";
    QCOMPARE(back, expectedBack);
}

void WindowTest::arrowKeys_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");
    QTest::newRow("Right to next") << "bberechnungen" << int(Qt::Key_Right) << 0 << "btabloeschen";
    QTest::newRow("Down to next") << "btabloeschen" << int(Qt::Key_Down) << 0 << "lb_wertetab";
    QTest::newRow("Left to previous") << "btabloeschen" << int(Qt::Key_Left) << 0 << "bberechnungen";
    // The arrow keys walk the same ring as Tab, so from a button they can also lead into an entry
    // field.
    QTest::newRow("Up to previous") << "BitBtn1" << int(Qt::Key_Up) << 0 << "e_c";
    QTest::newRow("Left wraps") << "bberechnungen" << int(Qt::Key_Left) << 0 << "BitBtn1";
    QTest::newRow("Right wraps") << "BitBtn1" << int(Qt::Key_Right) << 0 << "bberechnungen";
    QTest::newRow("Shift+Right stays") << "bberechnungen" << int(Qt::Key_Right) << int(Qt::ShiftModifier) << "bberechnungen";
    QTest::newRow("Ctrl+Down stays") << "btabloeschen" << int(Qt::Key_Down) << int(Qt::ControlModifier) << "btabloeschen";
    // In a field, as in the list of the next row, the arrow key belongs to the control itself and
    // must not carry the focus away.
    QTest::newRow("in a field") << "e_a" << int(Qt::Key_Right) << 0 << "e_a";
    QTest::newRow("in the list") << "lb_wertetab" << int(Qt::Key_Down) << 0 << "lb_wertetab";
}

void WindowTest::arrowKeys() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);
    QVERIFY(ShowAndActivate());
    // The reason is neither Tab nor mouse, so the test starts with the focus placed without
    // imitating a user's way of reaching the control.
    Control(from)->setFocus(Qt::OtherFocusReason);
    Key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(FocusName(), to);
}

void WindowTest::enterClicksOnReleaseRightAfterStart() {
    QVERIFY(ShowAndActivate());
    QCOMPARE(FocusName(), QStringLiteral("bberechnungen"));
    QTest::keyPress(window_->windowHandle(), Qt::Key_Return);
    // Going down must not calculate yet. The table may appear only when the key comes up.
    QCOMPARE(window_->lb_wertetab->count(), 0);
    QTest::keyRelease(window_->windowHandle(), Qt::Key_Return);
    // With the start-up texts x1 and x2 are both 0, so there is exactly one point. The step width
    // of 0 does no harm here, whereas valueTables expects it to be refused when x2 is 1.
    QCOMPARE(Rows(window_->lb_wertetab), QStringList({kHeader, "0,00 | 0,00 | 0,00"}));
    QVERIFY(recorder_->requests.empty());
}

void WindowTest::enterGoingDownOnAnotherControlClicksNothing() {
    QVERIFY(ShowAndActivate());
    Click(window_->bberechnungen);
    // Two rows make either unwanted click visible: a second calculation would leave 4, an emptied
    // table 0.
    QCOMPARE(window_->lb_wertetab->count(), 2);

    // Down on "Berechnungen", up on "Tabelle löschen", and the other way round.
    window_->bberechnungen->setFocus(Qt::OtherFocusReason);
    // The press goes to bberechnungen, but Tab moves the focus before the release, which therefore
    // reaches a button that saw no press. Neither of the two may count this as a click.
    QTest::keyPress(window_->windowHandle(), Qt::Key_Return);
    Key(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("btabloeschen"));
    QTest::keyRelease(window_->windowHandle(), Qt::Key_Return);
    QCOMPARE(window_->lb_wertetab->count(), 2);

    QTest::keyPress(window_->windowHandle(), Qt::Key_Return);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusName(), QStringLiteral("bberechnungen"));
    QTest::keyRelease(window_->windowHandle(), Qt::Key_Return);
    QCOMPARE(window_->lb_wertetab->count(), 2);
    // A button that loses the focus while Enter is held must come up again, otherwise it would go
    // on looking pressed.
    QVERIFY(!window_->bberechnungen->isDown());
    QVERIFY(!window_->btabloeschen->isDown());
}

void WindowTest::enterAndEscapeElsewhereChangeNothing_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::newRow("Enter in a field") << "e_a" << int(Qt::Key_Return);
    QTest::newRow("keypad Enter in a field") << "e_sw" << int(Qt::Key_Enter);
    QTest::newRow("Enter in the list") << "lb_wertetab" << int(Qt::Key_Return);
    QTest::newRow("Escape on a button") << "bberechnungen" << int(Qt::Key_Escape);
    QTest::newRow("Escape on the close button") << "BitBtn1" << int(Qt::Key_Escape);
    QTest::newRow("Escape in a field") << "e_x1" << int(Qt::Key_Escape);
}

void WindowTest::enterAndEscapeElsewhereChangeNothing() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QVERIFY(ShowAndActivate());
    // Fills the table first, so that a stray calculation or an emptied table would show up as a
    // change in the rows.
    Click(window_->bberechnungen);
    const QStringList rows = Rows(window_->lb_wertetab);
    Control(focus)->setFocus(Qt::OtherFocusReason);
    // The keypad's Enter is a key of its own in Qt and comes with the keypad modifier, as from a
    // real keyboard.
    Key(Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(Rows(window_->lb_wertetab), rows);
    QVERIFY(window_->isVisible());
    QCOMPARE(FocusName(), focus);
    for (EntryField* field : {window_->e_a, window_->e_b, window_->e_c, window_->e_x1, window_->e_x2, window_->e_sw})
        QCOMPARE(field->text(), QStringLiteral("0"));
}

void WindowTest::altCCloses_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Alt+c in a field") << "e_a" << int(Qt::AltModifier);
    QTest::newRow("Alt+C in a field") << "e_c" << int(Qt::AltModifier | Qt::ShiftModifier);
    QTest::newRow("Alt+c in the list") << "lb_wertetab" << int(Qt::AltModifier);
    QTest::newRow("Alt+C on a button") << "bberechnungen" << int(Qt::AltModifier | Qt::ShiftModifier);
}

void WindowTest::altCCloses() {
    QFETCH(QString, focus);
    QFETCH(int, modifiers);
    QVERIFY(ShowAndActivate());
    Control(focus)->setFocus(Qt::OtherFocusReason);
    QSignalSpy clicked(window_->BitBtn1, &QAbstractButton::clicked);
    Key(Qt::Key_C, Qt::KeyboardModifiers(modifiers));
    // The shortcut has to work as a click of the close button, once, and not close the window by
    // some way around it.
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!window_->isVisible());
    // The letter must not be typed into the field that had the focus. e_a and e_c are the two
    // fields the data rows use.
    QCOMPARE(window_->e_a->text(), QStringLiteral("0"));
    QCOMPARE(window_->e_c->text(), QStringLiteral("0"));
}

void WindowTest::closingEndsTheEventLoopWithZero_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Alt+C") << 0;
    QTest::newRow("click on the close button") << 1;
    QTest::newRow("the window's own close") << 2;
}

void WindowTest::closingEndsTheEventLoopWithZero() {
    QFETCH(int, how);
    QVERIFY(ShowAndActivate());
    // Fires as soon as exec() below runs, so the window is closed from inside the event loop.
    // Closing it before exec() would leave the loop no last window whose closing could end it.
    QTimer::singleShot(0, this, [this, how] {
        if (how == 0) Key(Qt::Key_C, Qt::AltModifier);
        if (how == 1) Click(window_->BitBtn1);
        if (how == 2) window_->close();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If closing does not end the loop, this does after 10 seconds, and the code 99 makes the
    // comparison with 0 fail. Without it the test would hang.
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    const int exitCode = QCoreApplication::exec();
    watchdog.stop();
    QCOMPARE(exitCode, 0);
    QVERIFY(!window_->isVisible());
    // Whichever way the window was closed, the report must count the program as terminated once
    // the loop has ended.
    QVERIFY(recorder_->report.Terminated());
}

void WindowTest::keyboardFocusSelectsTheField_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("field");
    QTest::newRow("Tab from the list") << "lb_wertetab" << int(Qt::Key_Tab) << 0 << "e_x1";
    QTest::newRow("Shift+Tab from e_b") << "e_b" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "e_a";
    QTest::newRow("Left from the close button") << "BitBtn1" << int(Qt::Key_Left) << 0 << "e_c";
}

void WindowTest::keyboardFocusSelectsTheField() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, field);
    QVERIFY(ShowAndActivate());
    // The field to be tested does not get the focus here. The key sent next has to bring it,
    // because the selection depends on how the focus arrives.
    Control(from)->setFocus(Qt::OtherFocusReason);
    Key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(FocusName(), field);
    // One digit tells whether the "0" was selected: if so, the 5 replaces it, otherwise the field
    // would hold two characters.
    Key(Qt::Key_5);
    QCOMPARE(static_cast<QLineEdit*>(Control(field))->text(), QStringLiteral("5"));
}

void WindowTest::mouseFocusSelectsOnRelease() {
    QVERIFY(ShowAndActivate());
    EntryField* field = window_->e_b;
    TypeInto(field, "123");
    // TypeInto left the focus in the field. It has to go elsewhere first, or the press below would
    // not be the one that brings it.
    window_->bberechnungen->setFocus(Qt::OtherFocusReason);

    // The press gives the focus but must not select yet; the selection comes with the release. The
    // point lies 4 pixels from the left edge, and release uses the same one, so nothing is dragged
    // over.
    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    QCOMPARE(FocusName(), QStringLiteral("e_b"));
    QCOMPARE(field->selectedText(), QString());
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
    QCOMPARE(field->selectedText(), QStringLiteral("123"));
    Key(Qt::Key_7);
    QCOMPARE(field->text(), QStringLiteral("7"));

    // A further click while the field keeps the focus only places the caret.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(2, field->height() / 2));
    // The click 2 pixels from the left edge puts the caret before the 7, so typing 8 gives "87".
    // Had the click selected the text again, the result would be "8".
    QCOMPARE(field->selectedText(), QString());
    Key(Qt::Key_8);
    QCOMPARE(field->text(), QStringLiteral("87"));
}

// ---------------------------------------------------------------------------
// The list

void WindowTest::appendingNeitherScrollsNorSelects() {
    QVERIFY(ShowAndActivate());
    ListBox* list = window_->lb_wertetab;

    // x runs through 0, 1 and 2, as the end 3 is not included. With the header that makes 4 rows,
    // few enough to fit without a scroll bar.
    Fill({"1", "0", "0", "0", "3", "1"});
    Click(window_->bberechnungen);
    // Without this, a scroll bar that was about to appear would still be hidden, and the next
    // check would pass for the wrong reason.
    DeliverPosted();
    QVERIFY(!list->verticalScrollBar()->isVisible());
    QCOMPARE(list->currentRow(), -1);
    QVERIFY(SelectedForScreenReader(list).isEmpty());

    for (int i = 0; i < 20; ++i) Click(window_->bberechnungen);
    // The first click and the 20 in the loop, with 4 rows each, make 84.
    QCOMPARE(list->count(), 21 * 4);
    QTRY_VERIFY(list->verticalScrollBar()->isVisible());
    // The view stays at the top although the new rows are added below it; RowAt near the upper
    // left corner confirms that row 0 is still the one seen there.
    QCOMPARE(list->verticalScrollBar()->value(), 0);
    QCOMPARE(list->RowAt(QPoint(2, 2)), 0);
    QVERIFY(SelectedForScreenReader(list).isEmpty());

    // One row selectable at a time.
    list->setCurrentRow(5);
    list->setCurrentRow(2);
    // Appending with a row selected: the selection must stay on row 2 and must neither follow the
    // new rows nor be dropped.
    Click(window_->bberechnungen);
    DeliverPosted();
    QCOMPARE(list->currentRow(), 2);
    QCOMPARE(SelectedForScreenReader(list), QList<int>({2}));
    QCOMPARE(list->verticalScrollBar()->value(), 0);
    QCOMPARE(list->RowAt(QPoint(2, 2)), 0);
}

void WindowTest::longRowsAreCutNotScrolled() {
    QVERIFY(ShowAndActivate());
    ListBox* list = window_->lb_wertetab;
    // Numbers of twenty digits give a single point whose y alone has 39 digits before the comma,
    // far more than the list can show in its width.
    Fill({"1", "0", "0", "10000000000000000000", "20000000000000000000", "10000000000000000000"});
    Click(window_->bberechnungen);
    QCOMPARE(list->count(), 2);
    // The test means something only if the row really is wider than the visible area, so this is
    // made sure of first.
    QVERIFY(QFontMetrics(list->font()).horizontalAdvance(list->RowText(1)) > list->viewport()->width());
    // Cut, not elided: the text runs on up to the list's right edge.
    const QRect row = list->RowRect(1);
    // The picture may have more pixels than the viewport has units, so the loop converts its
    // coordinates by the ratio of the two sizes.
    const QImage painted = list->viewport()->grab().toImage();
    bool inkAtTheEdge = false;
    // Looks for one dark pixel, a grey value below 128, in the last 12 columns of the row. One is
    // enough to show that the text reaches the edge.
    for (int x = row.right() - 11; x <= row.right(); ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            if (qGray(painted.pixel(x * painted.width() / list->viewport()->width(), y * painted.height() / list->viewport()->height())) < 128)
                inkAtTheEdge = true;
    QVERIFY(inkAtTheEdge);

    list->setFocus(Qt::OtherFocusReason);
    list->setCurrentRow(1);
    list->ScrollToRow(1);
    // Right and End are the keys that would move a list sideways if it had anything to scroll. A
    // maximum of 0 shows that it has not.
    Key(Qt::Key_Right);
    Key(Qt::Key_End);
    DeliverPosted();
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(list->horizontalScrollBar()->value(), 0);
}

void WindowTest::screenReaderFindsAListOfTheRows() {
    QVERIFY(ShowAndActivate());
    ListBox* list = window_->lb_wertetab;
    Fill({"1", "0", "0", "0", "3", "1"});
    Click(window_->bberechnungen);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
    QVERIFY(a != nullptr);
    QCOMPARE(a->role(), QAccessible::List);
    // The header counts as a row like the others, so there are 4 children for 3 points and child 2
    // is the row for x = 1.
    QCOMPARE(a->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* item = a->child(i);
        QVERIFY(item != nullptr);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), list->RowText(i));
        // A screen reader walks the tree in both directions, so index and parent have to lead back
        // to where the child came from.
        QCOMPARE(a->indexOfChild(item), i);
        QCOMPARE(item->parent(), a);
    }
    QCOMPARE(a->child(2)->text(QAccessible::Name), QStringLiteral("1,00 | 1,00 | 2,00"));
    // One past the last row must give null and not some stale item.
    QVERIFY(a->child(4) == nullptr);
    const QRect second = a->child(1)->rect();
    // rect() and childAt() both use screen coordinates, so the middle of a row must lead back to
    // the same child.
    QCOMPARE(a->childAt(second.center().x(), second.center().y()), a->child(1));

    list->setFocus(Qt::OtherFocusReason);
    list->setCurrentRow(3);
    QVERIFY(a->child(3)->state().selected);
    QCOMPARE(a->focusChild(), a->child(3));

    Click(window_->btabloeschen);
    // The interface fetched at the start is still in use here: it has to follow the list as it is
    // now and not keep the rows it once saw.
    QCOMPARE(a->childCount(), 0);
    QVERIFY(a->child(0) == nullptr);
}

void WindowTest::screenReaderNamesTheFieldsAndThePlot() {
    QVERIFY(ShowAndActivate());
    const QString coefficients = QStringLiteral("Eingabe der Koeffizienten a,b,c");
    const QString interval = QStringLiteral("Berechnung der Funktionswerte und Anstieg im Intervall");
    // The fields for a, b, c and x1, x2 share a label, so their names are short and the label's
    // text becomes the description. The step width has a label to itself, which supplies the name
    // and leaves the description empty.
    const struct {
        QWidget* field;
        QString name, description;
    } fields[] = {{window_->e_a, "a", coefficients},   {window_->e_b, "b", coefficients},
                  {window_->e_c, "c", coefficients},   {window_->e_x1, "x1", interval},
                  {window_->e_x2, "x2", interval},     {window_->e_sw, "Schrittweite", ""}};
    for (const auto& f : fields) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.field);
        QVERIFY(a != nullptr);
        QCOMPARE(a->role(), QAccessible::EditableText);
        QCOMPARE(a->text(QAccessible::Name), f.name);
        QCOMPARE(a->text(QAccessible::Description), f.description);
    }
    // The step width's label says it labels the field.
    QAccessibleInterface* sw = QAccessible::queryAccessibleInterface(window_->e_sw);
    const auto labelled = sw->relations(QAccessible::Label);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.front().first->object(), window_->Label4);

    QAccessibleInterface* plot = QAccessible::queryAccessibleInterface(window_->pb_kurve);
    QCOMPARE(plot->text(QAccessible::Name), QStringLiteral("Keine Kurve"));
    Fill({"1", "2", "-3", "-2", "2", "0,5"});
    Click(window_->bberechnungen);
    // The formula leaves out a coefficient of 1 and uses the superscript two and the true minus
    // sign U+2212, not a hyphen, so -3 is read as "minus 3" set off by spaces.
    QCOMPARE(plot->text(QAccessible::Name), QString::fromUtf8("f(x) = x\u00b2 + 2x \u2212 3"));
    Click(window_->btabloeschen);
    QCOMPARE(plot->text(QAccessible::Name), QStringLiteral("Keine Kurve"));
}

// ---------------------------------------------------------------------------
// The value table through the window, with "," and "." as separators

void WindowTest::valueTables_data() {
    QTest::addColumn<QStringList>("inputs");  // a, b, c, x1, x2, sw
    QTest::addColumn<int>("rowCount");        // header included
    QTest::addColumn<QList<int>>("at");       // rows to look at; negative counts from the end
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("message");     // the report's first line; empty: no report

    // A row holds x, y and the slope m, here 2x: for x = 2 that is 2, 4 and 4. The end of the
    // interval gets no row, so 0 to 3 in steps of 1 gives three points and the header.
    QTest::newRow("x^2 on 0..3") << QStringList{"1", "0", "0", "0", "3", "1"} << 4 << QList<int>{1, 2, 3}
                                 << QStringList{"0,00 | 0,00 | 0,00", "1,00 | 1,00 | 2,00", "2,00 | 4,00 | 4,00"} << QString();
    // From -2 to 1,5 in steps of 0,5 there are 8 points, with the header 9 rows. At x = -1, y is 1
    // - 2 - 3 = -4 and the slope -2 + 2 = 0; the last row, -1, is x = 1,5.
    QTest::newRow("x^2+2x-3 on -2..2") << QStringList{"1", "2", "-3", "-2", "2", "0,5"} << 9 << QList<int>{1, 3, -1}
                                       << QStringList{"-2,00 | -3,00 | -2,00", "-1,00 | -4,00 | 0,00", "1,50 | 2,25 | 5,00"}
                                       << QString();
    QTest::newRow("start-up texts") << QStringList{"0", "0", "0", "0", "0", "0"} << 2 << QList<int>{1}
                                    << QStringList{"0,00 | 0,00 | 0,00"} << QString();
    QTest::newRow("x1 = x2") << QStringList{"1", "0", "0", "2", "2", "1"} << 2 << QList<int>{1}
                             << QStringList{"2,00 | 4,00 | 4,00"} << QString();
    // The first point is shown even when it already lies beyond the end, so there is one row and
    // not an empty table.
    QTest::newRow("x1 > x2") << QStringList{"1", "0", "0", "5", "3", "1"} << 2 << QList<int>{1}
                             << QStringList{"5,00 | 25,00 | 10,00"} << QString();
    // A negative step width does not count downwards: as with a positive one, only x1 is shown.
    QTest::newRow("x1 > x2, step -2") << QStringList{"1", "0", "0", "5", "3", "-2"} << 2 << QList<int>{1}
                                      << QStringList{"5,00 | 25,00 | 10,00"} << QString();
    // Ten points from 0,0 to 0,9 and the header make 11 rows. The row for x = 1 must not slip in
    // through rounding.
    QTest::newRow("step 0,1 stops before 1") << QStringList{"0", "1", "0", "0", "1", "0,1"} << 11 << QList<int>{-1}
                                             << QStringList{"0,90 | 0,90 | 1,00"} << QString();
    // y is about 1e38 and still fits. The slope is expected as 0,00, although 2x would be about
    // 2e19, because a small h vanishes when added to so large an x. x itself appears as the
    // nearest number of single precision, hence the 9.999.999.981.
    QTest::newRow("x + h equals x") << QStringList{"1", "0", "0", "10000000000000000000", "20000000000000000000", "10000000000000000000"}
                                    << 2 << QList<int>{1}
                                    << QStringList{"9.999.999.981.000.000.000,00 | 99.999.996.800.000.000.000.000.000.000.000.000.000,00 | 0,00"}
                                    << QString();
    // Both a and c are wrong, but one report appears, for a: reading stops at the first field that
    // fails. This happens before the header, so the table stays empty.
    QTest::newRow("first field not a number") << QStringList{"abc", "0", "xyz", "0", "1", "1"} << 0 << QList<int>{} << QStringList{}
                                              << "\"abc\" is an invalid float.";
    // An empty field is an error and does not count as 0.
    QTest::newRow("empty step width") << QStringList{"1", "2", "3", "0", "1", ""} << 0 << QList<int>{} << QStringList{}
                                      << "\"\" is an invalid float.";
    // The typed text has to reach the message as it is; nothing in it may be taken for a
    // placeholder.
    QTest::newRow("placeholders shown as they are") << QStringList{"%1%2%s%n", "0", "0", "0", "1", "1"} << 0 << QList<int>{}
                                                    << QStringList{} << "\"%1%2%s%n\" is an invalid float.";
    const QString longText(2000, QLatin1Char('7'));
    QTest::newRow("long text whole") << QStringList{"1", longText + "x", "0", "0", "1", "1"} << 0 << QList<int>{} << QStringList{}
                                     << "\"" + longText + "x\" is an invalid float.";
    // The square of 2e19 is 4e38, above the largest single precision value of about 3.4e38. The
    // header was already in the list by then and stays.
    QTest::newRow("y overflows: header stays")
        << QStringList{"1", "0", "0", "20000000000000000000", "30000000000000000000", "10000000000000000000"} << 1 << QList<int>{}
        << QStringList{} << "Floating point overflow.";
    // "Inf" is accepted as a number. The error comes from the arithmetic at x = 0, after the
    // header, so 1 row remains.
    QTest::newRow("infinity times zero") << QStringList{"Inf", "0", "0", "0", "1", "1"} << 1 << QList<int>{} << QStringList{}
                                         << "Invalid floating point operation.";
    // "Nan" is read without complaint too. The first point does not depend on the end and is
    // written; the error follows it, so header and one row remain.
    QTest::newRow("NaN end: first row stays") << QStringList{"1", "0", "0", "0", "Nan", "1"} << 2 << QList<int>{1}
                                              << QStringList{"0,00 | 0,00 | 0,00"} << "Invalid floating point operation.";
    // A step of 0 would never get from 0 to 1, so it is refused before even the header is added.
    // With x1 = x2, as in the row with the start-up texts, the same step is accepted.
    QTest::newRow("step width 0 refused") << QStringList{"1", "0", "0", "0", "1", "0"} << 0 << QList<int>{} << QStringList{}
                                          << "The step width does not reach the end of the interval within 100000 rows.";
}

void WindowTest::valueTables() {
    QFETCH(QStringList, inputs);
    QFETCH(int, rowCount);
    QFETCH(QList<int>, at);
    QFETCH(QStringList, expected);
    QFETCH(QString, message);
    QVERIFY(ShowAndActivate());
    Fill(inputs);
    Click(window_->bberechnungen);

    const QStringList rows = Rows(window_->lb_wertetab);
    QCOMPARE(rows.size(), rowCount);
    if (rowCount > 0) QCOMPARE(rows.front(), kHeader);
    // A negative index counts from the end: with 9 rows, -1 is row 8.
    for (int i = 0; i < at.size(); ++i) QCOMPARE(rows.at(at[i] >= 0 ? at[i] : rows.size() + at[i]), expected[i]);
    if (message.isEmpty()) {
        QVERIFY(recorder_->requests.empty());
    } else {
        // Exactly one report per click: an error must not be followed by a second one that it
        // caused.
        QCOMPARE(recorder_->requests.size(), std::size_t(1));
        QCOMPARE(recorder_->LastMessage(), message);
    }
    // The fields keep what was typed.
    QCOMPARE(window_->e_a->text(), inputs[0]);
    QCOMPARE(window_->e_sw->text(), inputs[5]);

    // A second click appends the same once more below the first.
    if (message.isEmpty()) {
        // Left out for inputs that fail, as a second click would add a further report. The first
        // block of rows must stay unchanged above the new one.
        Click(window_->bberechnungen);
        QCOMPARE(Rows(window_->lb_wertetab), rows + rows);
    }
}

void WindowTest::conversionErrorIsReportedUntilCorrected() {
    QVERIFY(ShowAndActivate());
    Fill({"abc", "0", "0", "0", "1", "1"});
    Click(window_->bberechnungen);
    // The same wrong text clicked twice has to give two reports. An error that was answered with
    // OK is not remembered and passed over.
    Click(window_->bberechnungen);
    QCOMPARE(recorder_->requests.size(), std::size_t(2));
    for (const error_report::DialogRequest& request : recorder_->requests) {
        // Compares the whole text of the dialog, including the advice below the message.
        // valueTables looks at the first line alone.
        QCOMPARE(request.text, std::string("\"abc\" is an invalid float.\r\n\r\n"
                                           "Press OK to ignore and risk data corruption.\r\n"
                                           "Press Abort to kill the program."));
        QCOMPARE(request.title, std::string("app_window_tests"));
    }
    QCOMPARE(window_->lb_wertetab->count(), 0);
    QCOMPARE(window_->e_a->text(), QStringLiteral("abc"));
    QVERIFY(recorder_->exitCodes.empty());

    TypeInto(window_->e_a, "1");
    Click(window_->bberechnungen);
    // From 0 to 1 in steps of 1 there is just the point x = 0, so with the header 2 rows. Nothing
    // of the two failed attempts may remain in the list.
    QCOMPARE(window_->lb_wertetab->count(), 2);
    QCOMPARE(recorder_->requests.size(), std::size_t(2));
}

void WindowTest::abortEndsWithZeroAndReportsNoMore() {
    QVERIFY(ShowAndActivate());
    recorder_->answer = error_report::kAnswerAbort;
    TypeInto(window_->e_a, "abc");
    Click(window_->bberechnungen);
    // The recorder notes the exit code instead of ending the process, which is why the test can go
    // on and look at what happens afterwards.
    QCOMPARE(recorder_->exitCodes, std::vector<int>{0});
    QVERIFY(recorder_->report.NoMoreReports());
    // The field still holds "abc", so this click fails as well, but after Abort no further dialog
    // may be asked for: the count stays at 1.
    Click(window_->bberechnungen);
    QCOMPARE(recorder_->requests.size(), std::size_t(1));
}

void WindowTest::realDialogGivesTheFocusBack_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("mouse click, OK by mouse") << false;
    QTest::newRow("Enter, OK by Enter") << true;
}

void WindowTest::realDialogGivesTheFocusBack() {
    QFETCH(bool, byEnter);
    QVERIFY(ShowAndActivate());
    int shown = 0;
    // Replaces the recorder's own answering, so the real dialog opens and recorder_->requests no
    // longer tells how many there were. The counter takes over that part.
    recorder_->report.SetDialogService([&shown](const error_report::DialogRequest& request) {
        // A second report here would be a fault; answer it without showing anything.
        return ++shown == 1 ? error_report::ShowErrorDialog(request) : error_report::kAnswerOk;
    });
    bool ownedByTheWindow = false;
    // Has to be arranged before the click: the dialog runs its own event loop, and the call that
    // opens it does not return until the dialog is closed.
    WhenDialogShown([&](QMessageBox* box) {
        ownedByTheWindow = box->parentWidget() == window_.get();
        if (byEnter)
            QTest::keyPress(box, Qt::Key_Return);  // the dialog answers as the key goes down
        else
            QTest::mouseClick(ButtonCaptioned(box, "&OK"), Qt::LeftButton);
    });
    TypeInto(window_->e_a, "abc");
    window_->bberechnungen->setFocus(Qt::OtherFocusReason);
    if (byEnter) {
        // The button clicks when the key comes up, so the dialog opens and closes inside the
        // following keyRelease. It is answered by a press alone, whose release is still
        // outstanding and is sent afterwards.
        QTest::keyPress(window_->windowHandle(), Qt::Key_Return);
        QTest::keyRelease(window_->windowHandle(), Qt::Key_Return);
        // The dialog's Enter comes up in the main window: no second click.
        QTest::keyRelease(window_->windowHandle(), Qt::Key_Return);
    } else {
        Click(window_->bberechnungen);
    }
    // A count of 2 would mean that the release of the dialog's Enter had clicked the button again.
    QCOMPARE(shown, 1);
    QVERIFY(ownedByTheWindow);
    // The window becomes active again through the event loop once the dialog has gone, so the
    // focus may take a moment to return.
    QTRY_COMPARE(FocusName(), QStringLiteral("bberechnungen"));
    QCOMPARE(window_->lb_wertetab->count(), 0);
    QCOMPARE(window_->e_a->text(), QStringLiteral("abc"));
    QVERIFY(recorder_->exitCodes.empty());
}

void WindowTest::tabelleLoeschenRemovesEveryRow() {
    QVERIFY(ShowAndActivate());
    Fill({"1", "0", "0", "0", "3", "1"});
    Click(window_->bberechnungen);
    Click(window_->bberechnungen);
    QCOMPARE(window_->lb_wertetab->count(), 8);
    Click(window_->btabloeschen);
    QCOMPARE(window_->lb_wertetab->count(), 0);
    // The button empties the table alone. The fields keep their texts, so the next click gives the
    // same 4 rows again.
    QCOMPARE(window_->e_x2->text(), QStringLiteral("3"));
    Click(window_->bberechnungen);
    QCOMPARE(window_->lb_wertetab->count(), 4);
}

void WindowTest::analysisOfTheLastClick() {
    QVERIFY(ShowAndActivate());
    QLabel* label = window_->lb_analyse;
    QCOMPARE(label->text(), QString());
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
    QCOMPARE(a->role(), QAccessible::StaticText);

    Fill({"1", "2", "-3", "-2", "2", "0,5"});
    Click(window_->bberechnungen);
    // For x² + 2x - 3 the vertex lies at x = -2/2 = -1 with y = 1 - 2 - 3 = -4, a lowest point as
    // a is positive. The roots follow from (x + 3)(x - 1) and are listed in ascending order.
    const QString workedExample = QString::fromUtf8("Scheitelpunkt S(-1,00 | -4,00), Tiefpunkt\nNullstellen x₁ = -3,00, x₂ = 1,00");
    QCOMPARE(label->text(), workedExample);
    QCOMPARE(a->text(QAccessible::Name), workedExample);
    // The plot marks what lies in its range: the vertex and the root at 1, not the one at -3.
    QStringList marked;
    for (const analysis::Mark& m : window_->pb_kurve->MarksInView()) marked << QString::fromStdString(m.label);
    // The root at 1 keeps its number 2, although it is the only one marked, so that the plot and
    // the text of the analysis agree.
    QCOMPARE(marked, QStringList({"S", QString::fromUtf8("N₂")}));

    // Empty where the plot empties: a field that is no number, and "Tabelle löschen".
    TypeInto(window_->e_sw, "x");
    // The wrong field is the step width, which the analysis itself does not need. It is emptied
    // all the same, so it never describes anything but the last click.
    Click(window_->bberechnungen);
    QCOMPARE(label->text(), QString());
    TypeInto(window_->e_sw, "0,5");
    Click(window_->bberechnungen);
    QCOMPARE(label->text(), workedExample);
    Click(window_->btabloeschen);
    QCOMPARE(label->text(), QString());
    QVERIFY(window_->pb_kurve->MarksInView().empty());

    // An overflow in the table still shows the analysis of the fields read.
    Fill({"1", "0", "0", "20000000000000000000", "30000000000000000000", "10000000000000000000"});
    Click(window_->bberechnungen);
    QCOMPARE(recorder_->LastMessage(), QStringLiteral("Floating point overflow."));
    // For x² the vertex and the root fall together at 0, and the root is named as a double one.
    // The analysis needs just the coefficients, so the overflow at x = 2e19 does not touch it.
    QCOMPARE(label->text(), QString::fromUtf8("Scheitelpunkt S(0,00 | 0,00), Tiefpunkt\nDoppelte Nullstelle x = 0,00"));
}

void WindowTest::localeChangeReloadsSeparators() {
    // The variable belongs to the whole process, so its value is kept and put back at the end for
    // the tests that follow.
    const QByteArray saved = qgetenv("LC_ALL");
    // Sets the variable first and then sends the event, because the window reads the new
    // separators while it handles the event. sendEvent returns when that is done, so the next line
    // can already rely on them.
    const auto switchTo = [this](const char* locale) {
        qputenv("LC_ALL", locale);
        QEvent changed(QEvent::LocaleChange);
        QCoreApplication::sendEvent(window_.get(), &changed);
    };
    QVERIFY(ShowAndActivate());

    switchTo("en_US.UTF-8");
    Fill({"1", "0", "0", "0", "1", "0.5"});
    Click(window_->bberechnungen);
    const QStringList english = {kHeader, "0.00 | 0.00 | 0.00", "0.50 | 0.25 | 1.00"};
    QCOMPARE(Rows(window_->lb_wertetab), english);

    switchTo("de_DE.UTF-8");
    // The text typed under the other locale stays in the field and is now read by the new rules.
    // This click adds no rows, as the comparison at the end shows.
    Click(window_->bberechnungen);  // "0.5" is no number in German
    QCOMPARE(recorder_->LastMessage(), QStringLiteral("\"0.5\" is an invalid float."));
    TypeInto(window_->e_sw, "0,5");
    Click(window_->bberechnungen);
    // Rows already in the list keep the points they were written with; the change affects new rows
    // only.
    QCOMPARE(Rows(window_->lb_wertetab), english + QStringList({kHeader, "0,00 | 0,00 | 0,00", "0,50 | 0,25 | 1,00"}));

    // qgetenv returns a null array for a variable that was not set, as opposed to one set to
    // nothing. In the first case it must be removed again and not set to an empty value.
    if (saved.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", saved);
}

// ---------------------------------------------------------------------------
// The scenario of the window's keys, clicks and menus, as every front end plays it

namespace {

Qt::Key QtKeyOf(const scenario::Chord& chord) {
    const std::string& k = chord.key;
    // Qt has a separate key for Shift+Tab. The caller still adds the Shift modifier, as a keyboard
    // does.
    if (k == "Tab") return chord.shift ? Qt::Key_Backtab : Qt::Key_Tab;
    if (k == "Left") return Qt::Key_Left;
    if (k == "Right") return Qt::Key_Right;
    if (k == "Up") return Qt::Key_Up;
    if (k == "Down") return Qt::Key_Down;
    if (k == "Enter") return Qt::Key_Return;
    if (k == "Space") return Qt::Key_Space;
    if (k == "Escape") return Qt::Key_Escape;
    if (k == "End") return Qt::Key_End;
    if (k == "Home") return Qt::Key_Home;
    if (k == "Insert") return Qt::Key_Insert;
    // The letters follow one another in Qt's numbering: "C" is two after "A" and gives Key_A + 2,
    // which is Key_C. Small letters are not accepted and end up as unknown.
    if (k.size() == 1 && k[0] >= 'A' && k[0] <= 'Z') return static_cast<Qt::Key>(Qt::Key_A + (k[0] - 'A'));
    // The caller treats this as an error in the scenario and fails, so a misspelt key is not
    // silently skipped.
    return Qt::Key_unknown;
}

}  // namespace

// Plays the steps of the scenario in order on one window: some act, the others check the state the
// earlier ones left. The first check that fails ends the test and names its line in the scenario.
void WindowTest::playsTheScenario() {
    QVERIFY(ShowAndActivate());
    // Every dialog that opens, by its title, cancelled from within its own
    // modal loop.
    QStringList dialogs;
    QTimer watcher;
    // A key that opens a dialog does not return while the dialog is open, so the test cannot close
    // it from the loop below. The timer goes on firing inside the dialog's own event loop and does
    // it from there.
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        dialogs << dialog->windowTitle();
        dialog->reject();
    });
    watcher.start(10);
    for (const scenario::Step& step : scenario::Read(KB_SCENARIO)) {
        const QByteArray where = "scenario line " + QByteArray::number(step.line);
        const std::vector<std::string>& a = step.args;
        // at() throws when a step has too few arguments, so an incomplete line cannot pass
        // unnoticed.
        const auto name = [&](std::size_t i) { return QString::fromStdString(a.at(i)); };
        // "down" and "up" send half a key stroke each, so that a scenario can move the focus while
        // a key is held.
        if (step.verb == "key" || step.verb == "down" || step.verb == "up") {
            const scenario::Chord chord = scenario::ChordOf(a.at(0));
            const Qt::Key key = QtKeyOf(chord);
            QVERIFY2(key != Qt::Key_unknown, where);
            Qt::KeyboardModifiers m;
            if (chord.shift) m |= Qt::ShiftModifier;
            if (chord.control) m |= Qt::ControlModifier;
            if (chord.alt) m |= Qt::AltModifier;
            if (step.verb == "key") QTest::keyClick(window_->windowHandle(), key, m);
            else if (step.verb == "down") QTest::keyPress(window_->windowHandle(), key, m);
            else QTest::keyRelease(window_->windowHandle(), key, m);
        } else if (step.verb == "click") {
            QWidget* control = Control(name(0));
            QVERIFY2(control != nullptr, where);
            QWidget* target = control;
            QPoint at = control->rect().center();
            if (a.size() > 1) {  // a row of the list, in its viewport
                target = window_->lb_wertetab->viewport();
                // RowRect is in the viewport's coordinates, which is why the click goes to the
                // viewport and not to the list around it.
                at = window_->lb_wertetab->RowRect(std::stoi(a[1])).center();
            } else if (auto* field = qobject_cast<EntryField*>(control)) {
                at = QPoint(field->width() - 6, field->height() / 2);  // beside the text
            }
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
        } else if (step.verb == "menu") {
            QWidget* control = Control(name(0));
            QVERIFY2(control != nullptr, where);
            // The menu as it pops up, read and closed with Escape once it is shown.
            QStringList shown;
            bool seen = false;
            // Set up before the event is sent, because the menu keeps control until it is closed.
            // The timer fires inside the menu's loop.
            QTimer::singleShot(0, this, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                // No menu is open: seen stays false, and the check after the event reports the
                // missing menu.
                if (menu == nullptr) return;
                seen = true;
                for (const QAction* action : menu->actions()) {
                    // Qt keeps the shortcut behind a tab in the same text, so "Copy\tCtrl+C" is
                    // reduced to "Copy".
                    const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
                    // Entries that can be ticked get "[x] " or "[ ] " in front, so the scenario
                    // can check their state together with their text.
                    shown << (action->isCheckable() ? (action->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) : QString()) + text;
                }
                // Closes the menu, and with that lets the sendEvent below return.
                QTest::keyClick(menu, Qt::Key_Escape);
            });
            // A scroll area takes the mouse's menu through its viewport.
            auto* area = qobject_cast<QAbstractScrollArea*>(control);
            QWidget* target = area != nullptr ? area->viewport() : control;
            const QPoint at(8, target->height() - 8);  // beside the list's rows
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &event);
            QVERIFY2(seen, where + " the menu popped up");
            // The offscreen platform does not give the window back its
            // activation as a popup closes, as a desktop does.
            QVERIFY2(ShowAndActivate(), where + " the window active again");
            QStringList expected;
            // Argument 0 is the control; the rest are the entries, compared in their order and in
            // full, so an additional entry fails as well.
            for (std::size_t i = 1; i < a.size(); ++i) expected << name(i);
            QCOMPARE(shown, expected);
        } else if (step.verb == "focus") {
            QVERIFY2(FocusName() == name(0), where + " focus " + FocusName().toUtf8());
        } else if (step.verb == "text") {
            auto* field = qobject_cast<EntryField*>(Control(name(0)));
            QVERIFY2(field != nullptr, where);
            // An empty field does not count as fully selected, because hasSelectedText() is false
            // there even though both texts are equal.
            const bool all = field->selectedText() == field->text() && field->hasSelectedText();
            // Any second argument other than "all" asks for the opposite, which a partly selected
            // text satisfies too.
            QVERIFY2(all == (a.at(1) == "all"), where + " selected \"" + field->selectedText().toUtf8() + "\"");
        } else if (step.verb == "rows") {
            QVERIFY2(window_->lb_wertetab->count() == std::stoi(a.at(0)),
                     where + " rows " + QByteArray::number(window_->lb_wertetab->count()));
        } else if (step.verb == "selected") {
            const int row = window_->lb_wertetab->currentRow();
            // No current row is reported as -1 and written "none" in the scenario.
            QVERIFY2((row < 0 ? std::string("none") : std::to_string(row)) == a.at(0), where + " selected " + QByteArray::number(row));
        } else if (step.verb == "empty") {
            // Clears what an earlier step copied, so that a following "clipboard" step sees the
            // result of the steps in between.
            QGuiApplication::clipboard()->setText(QString());
        } else if (step.verb == "clipboard") {
            const QString text = QGuiApplication::clipboard()->text();
            // Counts line breaks, not rows: copied text whose last line has no break at its end
            // counts one less than its lines.
            QVERIFY2(text.count(QLatin1Char('\n')) == std::stoi(a.at(0)), where + " clipboard \"" + text.toUtf8() + "\"");
        } else if (step.verb == "dialog") {
            if (a.at(0) == "none") {
                // On failure the message lists the titles of all dialogs that opened since the
                // last such check.
                QVERIFY2(dialogs.isEmpty(), where + " opened \"" + dialogs.join(QLatin1Char(',')).toUtf8() + "\"");
            } else {
                // The key that opens it returns once it is cancelled.
                QVERIFY2(!dialogs.isEmpty(), where + " no dialog opened");
                QCOMPARE(dialogs.first(), name(0));
                // As after a popup, the offscreen platform leaves the window inactive.
                QVERIFY2(ShowAndActivate(), where + " the window active again");
            }
            // Each "dialog" step judges just what opened since the one before it.
            dialogs.clear();
        } else if (step.verb == "reactivate") {
            // A second window takes over the activation, so that the main window loses it and gets
            // it back, as when a user switches between programs. It has to live until the main
            // window is active again, and it goes away at the end of this branch.
            QWidget other;
            other.setWindowTitle(QStringLiteral("another window"));
            other.show();
            other.activateWindow();
            QVERIFY2(QTest::qWaitForWindowActive(&other), where + " another window active");
            QVERIFY2(ShowAndActivate(), where + " the window active again");
        } else if (step.verb == "closed") {
            QVERIFY2(!window_->isVisible(), where);
        } else {
            // An unknown verb fails instead of being passed over, so a new kind of step has to be
            // taught to this test as well.
            QFAIL(where + " no such step");
        }
    }
}

// The macro sets up the application before the test object exists and lets it quit when its last
// window closes, on which closingEndsTheEventLoopWithZero depends.
KB_APP_TEST_MAIN(WindowTest)
#include "window_test.moc"
