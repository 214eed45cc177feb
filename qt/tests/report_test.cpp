// The error report through Qt: the request as the Qt hooks fill it, both
// guards, stay-on-top windows, the real message box and the real end of
// the process. The report's own rules are tested in window/tests.
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>

#include "qt/error_dialog.h"
#include "window/error_report.h"
#include "qt/tests/report_helpers.h"
#include "qt/tests/test_main.h"

using error_report::DialogRequest;
using error_report::ErrorReport;

namespace {

// Drives errors through the report from guarded calls, event handlers, slots and a noexcept
// function, and checks what is asked, what is answered and how the process ends. Most tests create
// a ReportRecorder first, which makes its report the current one and notes requests and exit
// codes; some then replace its dialog service, even by the real message box. The tests of the real
// process end use a bare ErrorReport in a forked child instead, since that end would take the test
// program with it.
const std::string kFixedLines = "\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";

// The message comes without a full stop; the tests expect the report to add one, so "from a slot"
// is shown as "from a slot.".
void Fail(const std::string& message) { throw std::runtime_error(message); }

// Raises an error inside a guarded handler, as a click would.
void RaiseInHandler(const std::string& message) {
    error_report::RunGuarded([&] { Fail(message); });
}

// An error no guard catches: the runtime's terminate handling takes it.
void EscapeEveryGuard() noexcept { Fail("escapes every guard"); }

// Runs body in a child process and returns its exit status (-1: no normal exit).
int ExitStatusOf(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        // _exit skips the exit handlers and stream buffers inherited from the parent, which would
        // otherwise run or be written twice. The 3 sets a returning body apart from the expected
        // 0.
        _exit(3);  // body was expected not to return
    }
    int status = 0;
    // A failed fork is tested first, because waitpid with -1 would wait for any child. A child
    // killed by a signal, as by abort, also gives -1.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// An object whose own event handling fails.
class FailingReceiver : public QObject {
public:
    bool event(QEvent* event) override {
        // Only the User event fails; others go to the base class, so the object otherwise behaves
        // as usual.
        if (event->type() == QEvent::User) Fail("from an event handler");
        return QObject::event(event);
    }
};

// Emits a signal whose receiving handler fails; the emitter goes on afterwards.
class Emitter : public QObject {
    Q_OBJECT
public:
    bool wentOn = false;
    void Fire() {
        // A handler in the same thread runs inside this emit. An exception passing through it
        // would skip the next line and leave wentOn false.
        emit fired();
        wentOn = true;
    }
signals:
    void fired();
};

}  // namespace

class ReportTest : public QObject {
    Q_OBJECT

private slots:
    void requestAsksForTheErrorDialog();
    void notifyGuardsEventHandlers();
    void connectionGuardsSlots();
    void stayOnTopWindowsAreLoweredMeanwhile();
    void realDialogShowsTheRequest();
    void realDialogAnswers_data();
    void realDialogAnswers();
    void processEndsWithZero_data();
    void processEndsWithZero();
};

void ReportTest::requestAsksForTheErrorDialog() {
    ReportRecorder recorder;
    RaiseInHandler("x");
    QCOMPARE(recorder.requests.size(), std::size_t(1));
    const DialogRequest& request = recorder.requests[0];
    QCOMPARE(request.title, std::string("app_report_tests"));
    QVERIFY(request.type == DialogRequest::Type::Error);
    // 1 and 7 are the answers the buttons give. The default below is an index into this list, so 0
    // means OK, while the cancel result 2 belongs to neither button.
    const std::vector<error_report::DialogButton> buttons{{1, "&OK"}, {7, "Abort"}};
    QVERIFY(request.buttons == buttons);
    QCOMPARE(request.defaultIndex, 0);
    QCOMPARE(request.cancelResult, 2);
}

void ReportTest::notifyGuardsEventHandlers() {
    ReportRecorder recorder;
    FailingReceiver receiver;
    QEvent event(QEvent::User);
    // sendEvent delivers at once and leaves the event with the caller, so it may live on the
    // stack. postEvent below takes ownership, needs one from the heap, and delivers it in
    // processEvents.
    QCoreApplication::sendEvent(&receiver, &event);
    QCOMPARE(recorder.LastMessage(), QStringLiteral("from an event handler."));

    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QCOMPARE(recorder.requests.size(), std::size_t(2));
}

void ReportTest::connectionGuardsSlots() {
    ReportRecorder recorder;
    Emitter emitter;
    connect(&emitter, &Emitter::fired, this, error_report::Guarded([] { Fail("from a slot"); }));
    emitter.Fire();
    QVERIFY(emitter.wentOn);
    QCOMPARE(recorder.LastMessage(), QStringLiteral("from a slot."));
}

void ReportTest::stayOnTopWindowsAreLoweredMeanwhile() {
    ReportRecorder recorder;
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.show();
    // Starts as true, so the test also fails if the dialog service is never called.
    bool onTopDuringReport = true;
    recorder.report.SetDialogService([&](const DialogRequest&) {
        onTopDuringReport = onTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        return error_report::kAnswerOk;
    });
    RaiseInHandler("x");
    QVERIFY(!onTopDuringReport);
    QVERIFY(onTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a widget when its window flags are changed, so restoring the flag alone is not
    // enough; the window must be shown again as well.
    QVERIFY(onTop.isVisible());
}

void ReportTest::realDialogShowsTheRequest() {
    ReportRecorder recorder;
    recorder.report.SetDialogService(error_report::ShowErrorDialog);
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    // Tells a box that was checked from one that never appeared, as the checks inside the lambda
    // would then simply not run.
    bool inspected = false;
    // Must be set up before the error is raised: RaiseInHandler blocks in the box's modal loop,
    // and the timer acts from within it.
    WhenDialogShown([&](QMessageBox* box) {
        inspected = true;
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->windowTitle(), QStringLiteral("app_report_tests"));
        QCOMPARE(box->textFormat(), Qt::PlainText);
        // Markup, percent signs and the ampersand must arrive unchanged, neither rendered nor
        // taken as placeholders.
        QCOMPARE(box->text(), QString::fromStdString("<b>%1%2%s%n</b> & more." + kFixedLines));
        QPushButton* ok = ButtonCaptioned(box, "&OK");
        QPushButton* abort = ButtonCaptioned(box, "Abort");
        QVERIFY(ok != nullptr && abort != nullptr);
        QCOMPARE(box->buttons().size(), 2);
        QVERIFY(ok->mapToGlobal(QPoint()).x() < abort->mapToGlobal(QPoint()).x());
        QCOMPARE(box->defaultButton(), ok);
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        QVERIFY(!owner.isEnabled() || QApplication::activeModalWidget() == box);
        // Closing counts as cancel, not as Abort, so no exit code may be recorded afterwards.
        box->close();
    });
    RaiseInHandler("<b>%1%2%s%n</b> & more");
    QVERIFY(inspected);
    QVERIFY(recorder.exitCodes.empty());
}

void ReportTest::realDialogAnswers_data() {
    // The action is the case number in the switch of realDialogAnswers. Escape, Alt+F4 and the
    // close box all give the cancel result 2.
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("answer");
    QTest::newRow("OK clicked") << 0 << 1;
    QTest::newRow("Enter on the preselected OK") << 1 << 1;
    QTest::newRow("Escape") << 2 << 2;
    QTest::newRow("Alt+F4") << 3 << 2;
    QTest::newRow("close box") << 4 << 2;
    QTest::newRow("Abort clicked") << 5 << 7;
}

void ReportTest::realDialogAnswers() {
    QFETCH(int, action);
    QFETCH(int, answer);
    ReportRecorder recorder;
    std::vector<int> answers;
    // Passes the real box's answer on, so the report acts on it, and keeps a copy to show that
    // just one box was answered.
    recorder.report.SetDialogService([&](const DialogRequest& request) {
        answers.push_back(error_report::ShowErrorDialog(request));
        return answers.back();
    });
    WhenDialogShown([action](QMessageBox* box) {
        switch (action) {
        case 0: QTest::mouseClick(ButtonCaptioned(box, "&OK"), Qt::LeftButton); break;
        case 1: QTest::keyClick(box, Qt::Key_Return); break;
        case 2: QTest::keyClick(box, Qt::Key_Escape); break;
        case 3: QTest::keyClick(box, Qt::Key_F4, Qt::AltModifier); break;
        case 4: box->close(); break;
        case 5: QTest::mouseClick(ButtonCaptioned(box, "Abort"), Qt::LeftButton); break;
        }
    });
    RaiseInHandler("x");
    QCOMPARE(answers, std::vector<int>{answer});
    // Only Abort (7) ends the program, with code 0; the recorder notes that end instead of
    // carrying it out.
    QCOMPARE(recorder.exitCodes, answer == 7 ? std::vector<int>{0} : std::vector<int>{});
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void ReportTest::processEndsWithZero_data() {
    QTest::addColumn<int>("road");
    QTest::newRow("Abort") << 0;
    QTest::newRow("second error during the report") << 1;
    QTest::newRow("uncaught error after Abort") << 2;
}

// The real end of the process, in a child so the tests go on.
void ReportTest::processEndsWithZero() {
    QFETCH(int, road);
    const int status = ExitStatusOf([road] {
        // A ReportRecorder would replace the program end by a note in a list, and the child would
        // run on to exit status 3. Making this report current changes only the child's copy of the
        // memory.
        ErrorReport report;  // the real end of the process
        report.MarkInitialised();
        ErrorReport::SetCurrent(&report);
        if (road == 0) {
            report.SetDialogService([](const DialogRequest&) { return error_report::kAnswerAbort; });
            RaiseInHandler("x");
        } else if (road == 1) {
            // The service itself fails while the first error is being reported, and this must end
            // the process rather than ask again.
            report.SetDialogService([](const DialogRequest&) -> int { throw std::runtime_error("during the report"); });
            RaiseInHandler("x");
        } else {
            report.SetDialogService([](const DialogRequest&) { return error_report::kAnswerAbort; });
            report.SetProgramEnd([](int) {});  // Abort marks the halt but this end returns
            RaiseInHandler("x");
            EscapeEveryGuard();
        }
    });
    // 3 would mean that the report let the program go on, -1 that a signal killed the child or
    // that it could not be started or awaited.
    QCOMPARE(status, 0);
}

KB_APP_TEST_MAIN(ReportTest)
#include "report_test.moc"
