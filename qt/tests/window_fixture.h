// The main window as the app's widget tests use it: the de_DE separators, a
// report that records its dialogs instead of showing them, and a fresh
// window for every test function (OpenWindow in init, CloseWindow in cleanup).
#pragma once

#include <QTest>

#include <memory>
#include <optional>

#include "qt/fkurvenblick.h"
#include "qt/tests/report_helpers.h"
#include "numtext/tests/separators_fixture.h"

class WindowFixture {
protected:
    void OpenWindow() {
        separators_.emplace(separators_fixture::kGerman);
        recorder_ = std::make_unique<ReportRecorder>();
        window_ = std::make_unique<Tfkurvenblick>();
    }
    void CloseWindow() {
        window_.reset();
        recorder_.reset();
        separators_.reset();
    }
    bool ShowAndActivate() {
        window_->show();
        window_->activateWindow();
        return QTest::qWaitForWindowActive(window_.get());
    }

    std::optional<separators_fixture::WithSeparators> separators_;
    std::unique_ptr<ReportRecorder> recorder_;
    std::unique_ptr<Tfkurvenblick> window_;
};
