/*
 * Turns an error into a modal dialog request and acts on the answer. Handle runs Begin, the dialog
 * service and Answer in one go, while a front end that answers later calls Begin and Answer
 * itself. Both halves share depth_: 0 is idle, 1 a report under way, 2 a second error during a
 * report, which ends the program. Whichever way a report closes normally, Finish restores the
 * window levels and returns depth_ to 0.
 */
#include "window/error_report.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "numtext/numtext.h"

namespace error_report {

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kFirstFixedLine = "Press OK to ignore and risk data corruption.";
constexpr std::string_view kSecondFixedLine = "Press Abort to kill the program.";
constexpr std::string_view kTitleWhenEmpty = "Error";

ErrorReport* current = nullptr;
bool halting = false;

[[noreturn]] void EndProcess(int exitCode) {
    // Nothing is saved and no window needs anything more: the process ends here.
    std::fflush(nullptr);
    // _Exit runs no destructors or atexit handlers and need not flush streams, hence the flush
    // before it.
    std::_Exit(exitCode);
}

}  // namespace

ErrorReport::ErrorReport() : end_(EndProcess) {}

// Rethrows to sort the error by type, so error must not be null. bad_alloc has to be caught before
// its base std::exception; an unknown type gives an empty message.
std::string ErrorReport::MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const numtext::ConversionError& e) {
        return e.message();  // the whole text, also past a NUL byte in it
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

ErrorReport& ErrorReport::Current() {
    static ErrorReport processWide;
    return current != nullptr ? *current : processWide;
}

void ErrorReport::SetCurrent(ErrorReport* report) { current = report; }

bool ErrorReport::Halting() { return halting; }

void ErrorReport::HandleCurrentException() noexcept {
    try {
        Handle(std::current_exception());
    } catch (...) {
        // The report itself failed while under way: this ends the program.
        try {
            Handle(std::current_exception());
        } catch (...) {
        }
    }
}

void ErrorReport::Handle(const std::exception_ptr& error) {
    const std::optional<DialogRequest> request = Begin(error);
    if (!request) return;
    // Without a dialog the report counts as dismissed.
    Answer(dialog_ ? dialog_(*request) : kAnswerDismissed);
}

std::optional<DialogRequest> ErrorReport::Begin(const std::exception_ptr& error) {
    if (depth_ >= 2) return std::nullopt;
    if (depth_ == 1) {
        depth_ = 2;
        EndProgram();
        return std::nullopt;
    }
    // Set before the hooks run, so an error thrown by one of them counts as a second error and
    // ends the program.
    depth_ = 1;
    if (releaseCapture_) releaseCapture_();
    restoreStayOnTop_ = lowerStayOnTop_ ? lowerStayOnTop_() : nullptr;
    // After an Abort, before initialisation and after the end request
    // nothing is shown.
    if (noMoreReports_ || terminated_ || !initialised_) {
        Finish();
        return std::nullopt;
    }
    return MakeRequest(MessageOf(error));
}

void ErrorReport::Answer(int answer) {
    if (depth_ != 1) return;
    if (answer == kAnswerAbort) {
        noMoreReports_ = true;
        EndProgram();
    }
    Finish();
}

void ErrorReport::Finish() {
    // Moved out first, so the restore function runs once at most. depth_ drops only after it, so a
    // throw from it still falls within this report.
    const std::function<void()> restore = std::move(restoreStayOnTop_);
    restoreStayOnTop_ = nullptr;
    if (restore) restore();
    depth_ = 0;
}

void ErrorReport::EndProgram() {
    // Must precede end_, which normally does not return.
    halting = true;
    end_(0);
}

DialogRequest ErrorReport::MakeRequest(std::string_view message) const {
    DialogRequest request;
    request.title = TitleFromExecutablePath(executablePath_ ? executablePath_() : std::string());
    if (request.title.empty()) request.title = kTitleWhenEmpty;
    request.text = ComposeBody(message);
    request.type = DialogRequest::Type::Error;
    request.buttons = {{kAnswerOk, "&OK"}, {kAnswerAbort, "Abort"}};
    request.defaultIndex = 0;
    request.cancelResult = kAnswerDismissed;
    return request;
}

// The dot is sought in the file name alone: "C:\a.b\plot.v2.exe" gives "plot.v2", and ".exe" gives
// an empty title, which MakeRequest replaces.
std::string ErrorReport::TitleFromExecutablePath(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/:");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

std::string ErrorReport::ComposeBody(std::string_view message) {
    // Joined piece by piece: nothing in the message is read as a placeholder.
    std::string body(message);
    // "Out of memory" gains a full stop, "Done." stays as it is, and an empty message gets none.
    if (!body.empty() && body.back() != '.') body += '.';
    body += kLineBreak;
    body += kLineBreak;
    body += kFirstFixedLine;
    body += kLineBreak;
    body += kSecondFixedLine;
    return body;
}

}  // namespace error_report
