// The Qt side of the error report: a modal message box as its dialog
// service, and the window hooks the report calls around it.
#pragma once

#include <QMessageBox>

#include <vector>

#include "window/error_report.h"

namespace error_report {

// A message box that answers with the id of the pressed button, and with the
// cancel result when it is dismissed by Escape, Alt+F4 or its close box.
class ErrorDialog : public QMessageBox {
    Q_OBJECT
public:
    ErrorDialog(const DialogRequest& request, QWidget* owner);

    int Answer() const { return answer_; }
    // The whole text the dialog shows, as the request gave it.
    const QString& Body() const { return body_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Choice {
        QAbstractButton* button;
        int id;
    };
    void ShowInScrollingBox();

    std::vector<Choice> choices_;
    int answer_;
    QString body_;
};

// Shows the request over the active window (or the main window) and waits for
// the answer.
int ShowErrorDialog(const DialogRequest& request);

// Gives a report the Qt side of its work: this dialog, the release of the
// mouse grab, the lowering of stay-on-top windows and the executable's path.
void InstallQtReportHooks(ErrorReport& report);

}  // namespace error_report
