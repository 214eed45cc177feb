#include "qt/error_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <functional>

#include "qt/fkurvenblick.h"

namespace error_report {

namespace {

// Above this many characters the body goes into a scrolling, read-only text
// box: a message box lays out its label several times while it sizes itself,
// which takes seconds for a text of a megabyte.
constexpr int kLongBodyChars = 4000;
// A long line is handed to the text box in pieces of this many characters,
// so that only the pieces in view are ever laid out.
constexpr int kPieceChars = 1000;
constexpr int kBoxWidth = 520;
constexpr int kBoxLines = 10;

// The body with its lines as the text box's blocks, long ones in pieces.
QString InPieces(const QString& body) {
    QString pieces;
    pieces.reserve(body.size() + body.size() / kPieceChars + 1);
    const QStringList lines = body.split(QStringLiteral("\r\n"));
    for (qsizetype l = 0; l < lines.size(); ++l) {
        if (l > 0) pieces += QLatin1Char('\n');
        const QString& line = lines[l];
        for (qsizetype at = 0; at < line.size(); at += kPieceChars) {
            if (at > 0) pieces += QLatin1Char('\n');
            pieces += QStringView(line).mid(at, kPieceChars);
        }
    }
    return pieces;
}

// Windows that stay on top of all others go to the normal level while the
// dialog is open, and back afterwards.
std::function<void()> LowerStayOnTop() {
    QList<QPointer<QWidget>> lowered;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
            w->show();
            lowered.append(w);
        }
    }
    return [lowered] {
        for (const QPointer<QWidget>& w : lowered) {
            if (!w) continue;
            w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            w->show();
        }
    };
}

}  // namespace

ErrorDialog::ErrorDialog(const DialogRequest& request, QWidget* owner)
    : QMessageBox(owner), answer_(request.cancelResult) {
    setIcon(QMessageBox::Critical);
    setWindowTitle(QString::fromStdString(request.title));
    // Shown as it is: no markup, no placeholders.
    setTextFormat(Qt::PlainText);
    body_ = QString::fromStdString(request.text);
    if (body_.size() > kLongBodyChars) {
        ShowInScrollingBox();
    } else {
        setText(body_);
    }
    for (const DialogButton& b : request.buttons) {
        // One role for all keeps them in the request's order on every desktop.
        QPushButton* button = addButton(QString::fromStdString(b.caption), QMessageBox::ActionRole);
        choices_.push_back({button, b.id});
    }
    if (request.defaultIndex >= 0 && request.defaultIndex < static_cast<int>(choices_.size()))
        setDefaultButton(static_cast<QPushButton*>(choices_[request.defaultIndex].button));
    connect(this, &QMessageBox::buttonClicked, this, [this](QAbstractButton* clicked) {
        for (const Choice& c : choices_)
            if (c.button == clicked) answer_ = c.id;
    });
}

void ErrorDialog::ShowInScrollingBox() {
    // The message box's own label takes a short stand-in and then gives its
    // place to the text box, which holds the whole body.
    const QString standIn = QStringLiteral("\u2026");
    setText(standIn);
    QLabel* label = nullptr;
    for (QLabel* candidate : findChildren<QLabel*>()) {
        if (candidate->text() == standIn) label = candidate;
    }
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(QStringLiteral("body"));
    box->setReadOnly(true);
    box->setWordWrapMode(QTextOption::WrapAnywhere);
    box->setPlainText(InPieces(body_));
    box->setFixedSize(kBoxWidth, box->fontMetrics().lineSpacing() * kBoxLines + 2 * box->frameWidth() + 8);
    if (label != nullptr && layout() != nullptr && layout()->replaceWidget(label, box) != nullptr) {
        label->hide();
    } else if (layout() != nullptr) {
        layout()->addWidget(box);
    }
}

void ErrorDialog::keyPressEvent(QKeyEvent* event) {
    const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    const bool altF4 = event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier;
    if (escape || altF4) {
        reject();  // the answer stays the cancel result
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void ErrorDialog::closeEvent(QCloseEvent* event) {
    // A message box without an escape button refuses to close; this one
    // closes and answers the cancel result.
    QDialog::closeEvent(event);
}

int ShowErrorDialog(const DialogRequest& request) {
    // Where the user was: activated and focused again once the dialog is gone,
    // whether or not the platform does so by itself.
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QWidget* owner = active != nullptr ? active.data() : fkurvenblick;

    int answer = request.cancelResult;
    {
        ErrorDialog dialog(request, owner);
        dialog.exec();
        answer = dialog.Answer();
    }
    if (active != nullptr) active->activateWindow();
    if (focus != nullptr) focus->setFocus(Qt::ActiveWindowFocusReason);
    return answer;
}

void InstallQtReportHooks(ErrorReport& report) {
    report.SetDialogService(ShowErrorDialog);
    report.SetCaptureRelease([] {
        if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    });
    report.SetStayOnTopLowering(LowerStayOnTop);
    report.SetExecutablePath([] { return QCoreApplication::applicationFilePath().toStdString(); });
}

}  // namespace error_report
