#include "app/error_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include "app/fkurvenblick.h"

namespace error_report {

ErrorDialog::ErrorDialog(const DialogRequest& request, QWidget* owner)
    : QMessageBox(owner), answer_(request.cancelResult) {
    setIcon(QMessageBox::Critical);
    setWindowTitle(QString::fromStdString(request.title));
    // Shown as it is: no markup, no placeholders.
    setTextFormat(Qt::PlainText);
    setText(QString::fromStdString(request.text));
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

}  // namespace error_report
