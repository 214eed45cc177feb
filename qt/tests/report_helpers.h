// Test helpers for the error report: a report that answers every dialog
// with a set answer and records each request and each end of the program
// instead of ending the process; and a hand on the real message box.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qt/error_dialog.h"
#include "window/error_report.h"

struct ReportRecorder {
    error_report::ErrorReport report;
    std::vector<error_report::DialogRequest> requests;
    std::vector<int> exitCodes;
    int answer = error_report::kAnswerOk;

    ReportRecorder() {
        error_report::InstallQtReportHooks(report);
        report.MarkInitialised();
        report.SetDialogService([this](const error_report::DialogRequest& request) {
            requests.push_back(request);
            return answer;
        });
        report.SetProgramEnd([this](int code) { exitCodes.push_back(code); });
        error_report::ErrorReport::SetCurrent(&report);
    }
    ~ReportRecorder() { error_report::ErrorReport::SetCurrent(nullptr); }
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    // The first line of the last request's body.
    QString LastMessage() const {
        if (requests.empty()) return {};
        const std::string& text = requests.back().text;
        return QString::fromStdString(text.substr(0, text.find("\r\n")));
    }
};

// Waits in the dialog's own modal loop until the message box is up, then acts
// on it (for at most five seconds).
inline void WhenDialogShown(const std::function<void(QMessageBox*)>& act) {
    auto* poll = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, waited, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            if (++*waited < 500) return;
            qWarning("no message box appeared");
        } else {
            act(box);
        }
        poll->stop();
        poll->deleteLater();
    });
    poll->start(10);
}

inline QPushButton* ButtonCaptioned(QMessageBox* box, const QString& caption) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == caption) return qobject_cast<QPushButton*>(b);
    return nullptr;
}
