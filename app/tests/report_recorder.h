// An error report for tests: answers every dialog with a set answer, records
// each request and each end of the program instead of ending the process.
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "app/error_report.h"

struct ReportRecorder {
    error_report::ErrorReport report;
    std::vector<error_report::DialogRequest> requests;
    std::vector<int> exitCodes;
    int answer = error_report::kAnswerOk;

    ReportRecorder() {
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
