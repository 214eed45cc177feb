// The real window under a few thousand random key presses, mouse clicks and
// field texts, with every error dialog answered through the report's seam;
// and hostile texts in the entry fields.
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <random>
#include <string>

#include "qt/error_dialog.h"
#include "qt/fkurvenblick.h"
#include "qt/tests/report_helpers.h"
#include "qt/tests/window_fixture.h"
#include "qt/tests/test_main.h"
#include "numtext/numtext.h"

namespace {

// Field texts a user might type or paste: numbers in both formats, words,
// blanks, control characters, format directives, huge and tiny values.
const QStringList kFieldTexts = {
    "0",     "1",        "-2,5",   "0,25", "3",     "10",    "1e3",  "",        "   ",    "abc",   "1.5",  "1,2,3",
    "NaN",   "Inf",      "-inf",   "1e39", "2e19",  "1e-45", "E5",   ",",       "-,",     "%s%n%1", "\t7\n", "1 000",
    "00012", "0,1",      "5",      "-10",  "1e8",   "2e8",   "0,5",  "100",     "\u00A0", "\u2212" "1", "1\u0000x",
};

const Qt::Key kKeys[] = {
    Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Left,      Qt::Key_Right, Qt::Key_Up,   Qt::Key_Down,   Qt::Key_Return,
    Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space,     Qt::Key_Home,  Qt::Key_End,  Qt::Key_PageUp, Qt::Key_PageDown,
    Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_0,     Qt::Key_1,     Qt::Key_5,    Qt::Key_9,      Qt::Key_Comma,
    Qt::Key_Period, Qt::Key_Minus, Qt::Key_E,         Qt::Key_A,     Qt::Key_X,    Qt::Key_F4,
};

}  // namespace

class StressTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void randomUseKeepsTheWindowWhole();
    void hostileTextsAreReportedWhole_data();
    void hostileTextsAreReportedWhole();
    void realDialogTakesAHugeMessage();

private:
    QList<QWidget*> Focusable() const;
    void CheckInvariants(int step, int rowsBefore, const QString& lastRowBefore, int calculations, int clears);

    std::unique_ptr<QSignalSpy> calculated_;
    std::unique_ptr<QSignalSpy> cleared_;
};

void StressTest::init() {
    OpenWindow();
    calculated_ = std::make_unique<QSignalSpy>(window_->bberechnungen, &QAbstractButton::clicked);
    cleared_ = std::make_unique<QSignalSpy>(window_->btabloeschen, &QAbstractButton::clicked);
    QVERIFY(ShowAndActivate());
}

void StressTest::cleanup() {
    calculated_.reset();
    cleared_.reset();
    CloseWindow();
}

QList<QWidget*> StressTest::Focusable() const {
    return {window_->bberechnungen, window_->btabloeschen, window_->lb_wertetab, window_->e_x1,
            window_->e_x2,          window_->e_sw,         window_->e_a,         window_->e_b,
            window_->e_c,           window_->BitBtn1};
}

// After every step: the focus is on one of the window's controls, the window
// is still open, and the list changed only as the two buttons allow: it grew
// (keeping its old rows) only through a click of "Berechnungen", and it lost
// rows only by being emptied through "Tabelle löschen".
void StressTest::CheckInvariants(int step, int rowsBefore, const QString& lastRowBefore, int calculations,
                                 int clears) {
    const QByteArray where = "step " + QByteArray::number(step);
    QVERIFY2(window_->isVisible(), where);
    QVERIFY2(Focusable().contains(QApplication::focusWidget()), where);
    const int rows = window_->lb_wertetab->count();
    const bool clicked = calculated_->count() > calculations;
    const bool clearedNow = cleared_->count() > clears;
    if (rows > rowsBefore) {
        QVERIFY2(clicked, where);
        if (rowsBefore > 0 && !clearedNow) {
            QCOMPARE(window_->lb_wertetab->RowText(rowsBefore - 1), lastRowBefore);
        }
    } else if (rows < rowsBefore) {
        QVERIFY2(clearedNow, where);
        QVERIFY2(rows == 0 || clicked, where);
    }
}

void StressTest::randomUseKeepsTheWindowWhole() {
    std::mt19937 rng(20261215);
    auto pick = [&rng](auto n) { return static_cast<decltype(n)>(rng() % static_cast<unsigned>(n)); };
    EntryField* const fields[] = {window_->e_a, window_->e_b, window_->e_c, window_->e_x1, window_->e_x2, window_->e_sw};
    // BitBtn1 closes the window; it is left out of the clicks and Alt+C is never sent.
    QWidget* const clickable[] = {window_->bberechnungen, window_->btabloeschen, window_->lb_wertetab,
                                  window_->e_x1,          window_->e_x2,         window_->e_sw,
                                  window_->e_a,           window_->e_b,          window_->e_c,
                                  window_->Label1,        window_->Label3,       window_.get()};
    constexpr int kSteps = 4000;
    for (int step = 0; step < kSteps; ++step) {
        const int rowsBefore = window_->lb_wertetab->count();
        const QString lastRowBefore = rowsBefore > 0 ? window_->lb_wertetab->RowText(rowsBefore - 1) : QString();
        const int calculations = calculated_->count();
        const int clears = cleared_->count();
        recorder_->answer = pick(4) == 0 ? error_report::kAnswerDismissed : error_report::kAnswerOk;

        switch (pick(10)) {
            case 0:
            case 1:
            case 2: {
                Qt::KeyboardModifiers modifiers = Qt::NoModifier;
                if (pick(6) == 0) modifiers |= Qt::ShiftModifier;
                if (pick(8) == 0) modifiers |= Qt::ControlModifier;
                QTest::keyClick(window_->windowHandle(), kKeys[pick(std::size(kKeys))], modifiers);
                break;
            }
            case 3:
            case 4: {
                QWidget* target = clickable[pick(std::size(clickable))];
                const QPoint at(pick(target->width() + 1), pick(target->height() + 1));
                if (pick(5) == 0) {
                    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
                } else {
                    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
                }
                break;
            }
            case 5:
            case 6:
                fields[pick(6)]->setText(kFieldTexts[pick(kFieldTexts.size())]);
                break;
            case 7:
                // Mostly small tables, so that a few thousand steps stay quick.
                window_->e_x1->setText(QString::number(pick(5)));
                window_->e_x2->setText(QString::number(pick(30)));
                window_->e_sw->setText(pick(2) == 0 ? "1" : "0,5");
                QTest::mouseClick(window_->bberechnungen, Qt::LeftButton);
                break;
            case 8:
                QTest::mouseClick(window_->bberechnungen, Qt::LeftButton);
                break;
            case 9:
                if (pick(4) == 0 || window_->lb_wertetab->count() > 50000) {
                    QTest::mouseClick(window_->btabloeschen, Qt::LeftButton);
                }
                break;
        }
        CheckInvariants(step, rowsBefore, lastRowBefore, calculations, clears);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(recorder_->exitCodes.size(), std::size_t{0});
        QCOMPARE(recorder_->report.Depth(), 0);
    }
    // The run did exercise what it claims to.
    QVERIFY(calculated_->count() > 100);
    QVERIFY(cleared_->count() > 10);
    QVERIFY(recorder_->requests.size() > 10);
}

void StressTest::hostileTextsAreReportedWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("1 MB") << QString(1024 * 1024, QLatin1Char('7'));
    QTest::newRow("1 MB with a comma") << QString(512 * 1024, QLatin1Char('1')) + ',' + QString(512 * 1024, '5');
    QTest::newRow("lone surrogates") << QString(QChar(0xD800)) + QChar(0xDFFF) + "1";
    QTest::newRow("control characters") << QStringLiteral("1\x01\x02\x1b[2J\x7f");
    QTest::newRow("format directives") << QStringLiteral("%s%n%1%2%%");
    QTest::newRow("NUL inside a number") << QString("1,5") + QChar(0) + "xyz%s";
    QTest::newRow("NUL inside a word") << QString("abc") + QChar(0) + "def%s";
}

// The error appears (at once: the time is printed, not asserted), quotes the
// text whole, and after OK the window goes on working.
void StressTest::hostileTextsAreReportedWhole() {
    QFETCH(QString, text);
    window_->e_sw->setText("1");
    window_->e_x2->setText(text);
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(window_->bberechnungen, Qt::LeftButton);
    qInfo("error reported after %lld ms", static_cast<long long>(timer.elapsed()));

    const bool acceptedAsNumber = text.startsWith("1,5");
    if (acceptedAsNumber) {
        // "1,5" then NUL: the reader stops at the NUL, so this is a number.
        QCOMPARE(recorder_->requests.size(), std::size_t{0});
        QCOMPARE(window_->lb_wertetab->count(), 3);  // header, x = 0 and x = 1
        return;
    }
    QCOMPARE(recorder_->requests.size(), std::size_t{1});
    const std::string expected = "\"" + text.toStdString() + "\" is an invalid float.";
    const std::string& body = recorder_->requests[0].text;
    QCOMPARE(body.substr(0, body.find("\r\n")), expected);
    QCOMPARE(window_->lb_wertetab->count(), 0);
    QCOMPARE(window_->e_x2->text(), text);

    window_->e_x2->setText("3");
    window_->e_a->setText("1");
    window_->e_sw->setText("1");
    QTest::mouseClick(window_->bberechnungen, Qt::LeftButton);
    QCOMPARE(window_->lb_wertetab->count(), 4);
    QCOMPARE(window_->lb_wertetab->RowText(3), QStringLiteral("2,00 | 4,00 | 4,00"));
    QCOMPARE(recorder_->requests.size(), std::size_t{1});
}

// The real message box with a text of 1 MB: it comes up (the time is
// printed, not asserted), holds the message whole, and OK goes on.
void StressTest::realDialogTakesAHugeMessage() {
    recorder_->report.SetDialogService(error_report::ShowErrorDialog);
    const QString text(1024 * 1024, QLatin1Char('9'));
    window_->e_sw->setText("1");
    window_->e_x2->setText(text);
    QElapsedTimer timer;
    qint64 shownAfter = -1;
    QString dialogBody;
    QString boxText;
    WhenDialogShown([&](QMessageBox* box) {
        shownAfter = timer.elapsed();
        if (const auto* dialog = qobject_cast<error_report::ErrorDialog*>(box)) dialogBody = dialog->Body();
        if (const auto* body = box->findChild<QPlainTextEdit*>("body")) boxText = body->toPlainText();
        ButtonCaptioned(box, "&OK")->click();
    });
    timer.start();
    QTest::mouseClick(window_->bberechnungen, Qt::LeftButton);
    qInfo("dialog shown after %lld ms, closed after %lld ms", static_cast<long long>(shownAfter),
          static_cast<long long>(timer.elapsed()));
    QVERIFY(shownAfter >= 0);
    QVERIFY(dialogBody.startsWith("\"" + text + "\" is an invalid float.\r\n"));
    // The scrolling box holds the whole body, its lines cut into pieces.
    QVERIFY(!boxText.isEmpty());
    QVERIFY(boxText.remove('\n') == dialogBody.remove("\r\n"));
    window_->e_x2->setText("3");
    QTest::mouseClick(window_->bberechnungen, Qt::LeftButton);
    QCOMPARE(window_->lb_wertetab->count(), 4);
}

KB_APP_TEST_MAIN(StressTest)
#include "stress_test.moc"
