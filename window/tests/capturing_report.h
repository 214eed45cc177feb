// An error report for the tests, in force while it lives: the first line of
// every dialog's text kept, each answered OK, and the program's end a failure.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/error_report.h"

namespace capturing_report {

class CapturingReport {
public:
    CapturingReport() {
        report.MarkInitialised();
        report.SetDialogService([this](const error_report::DialogRequest& request) {
            lines.push_back(request.text.substr(0, request.text.find('\r')));
            return error_report::kAnswerOk;
        });
        report.SetProgramEnd([](int) { ADD_FAILURE() << "the program ended"; });
        error_report::ErrorReport::SetCurrent(&report);
    }
    ~CapturingReport() { error_report::ErrorReport::SetCurrent(nullptr); }
    CapturingReport(const CapturingReport&) = delete;
    CapturingReport& operator=(const CapturingReport&) = delete;

    error_report::ErrorReport report;
    std::vector<std::string> lines;  // each dialog's first line, in order
};

}  // namespace capturing_report
