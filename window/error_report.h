// The report of an error that leaves an event handler: a modal dialog with the
// error's message, "&OK" to go on, "Abort" to end the program.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace error_report {

inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerDismissed = 2;
inline constexpr int kAnswerAbort = 7;

struct DialogButton {
    int id;
    std::string caption;  // "&" marks the access key

    bool operator==(const DialogButton&) const = default;
};

// What the report asks the dialog service to show.
struct DialogRequest {
    enum class Type { Error };

    std::string title;  // UTF-8
    std::string text;   // UTF-8, lines end in CR LF
    Type type = Type::Error;
    std::vector<DialogButton> buttons;
    int defaultIndex = 0;
    int cancelResult = kAnswerDismissed;
};

// Shows a modal dialog; returns the id of the pressed button, or the request's
// cancel result when the dialog was dismissed without one.
using DialogService = std::function<int(const DialogRequest&)>;
// Ends the process with the exit code; the real one does not return.
using ProgramEnd = std::function<void(int exitCode)>;
// Makes the window that holds the mouse capture, if any, give it up.
using CaptureRelease = std::function<void()>;
// Puts the windows that stay on top of all others to the normal level and
// returns what gives them their level back.
using StayOnTopLowering = std::function<std::function<void()>()>;
// The full path of the running executable, UTF-8.
using ExecutablePath = std::function<std::string()>;

// The state of the report and the algorithm that uses it. One instance serves
// the application (Current()); tests put their own in its place.
class ErrorReport {
public:
    // The real end of the process; no dialog (every report answers the
    // cancel result) and no windows until a front end sets its own.
    ErrorReport();

    static ErrorReport& Current();
    // nullptr puts the process-wide instance back.
    static void SetCurrent(ErrorReport* report);

    void SetDialogService(DialogService service) { dialog_ = std::move(service); }
    void SetProgramEnd(ProgramEnd end) { end_ = std::move(end); }
    void SetCaptureRelease(CaptureRelease release) { releaseCapture_ = std::move(release); }
    void SetStayOnTopLowering(StayOnTopLowering lowering) { lowerStayOnTop_ = std::move(lowering); }
    void SetExecutablePath(ExecutablePath path) { executablePath_ = std::move(path); }

    // From initialisation on, errors are shown; once the event loop has been
    // told to end, they are dropped.
    void MarkInitialised() { initialised_ = true; }
    void MarkTerminated() { terminated_ = true; }
    bool Initialised() const { return initialised_; }
    bool Terminated() const { return terminated_; }
    bool NoMoreReports() const { return noMoreReports_; }
    int Depth() const { return depth_; }

    // Set just before the program ends from inside a report; from then on an
    // error that escapes every guard ends the process quietly with 0.
    static bool Halting();

    // Reports the error being handled; call it inside a catch block. Never throws.
    void HandleCurrentException() noexcept;
    // The error handler: reports error, or ends the program when a report is
    // already under way, asking the dialog service and taking its answer at
    // once (Begin, then Answer). Throws only what the display itself raised.
    void Handle(const std::exception_ptr& error);

    // A report in two halves, for a front end whose dialog answers in a
    // later event (a page's). Begin takes the error as Handle does: with a
    // report already under way (one begun and not yet answered) it ends the
    // program; else the report is under way and Begin gives what the dialog
    // is to show, or nothing where nothing is shown (before initialisation,
    // after the end request, after an Abort), the report then over.
    std::optional<DialogRequest> Begin(const std::exception_ptr& error);
    // The dialog's answer to the request of the report under way, which
    // ends it: Abort ends the program and no report follows. Without a
    // report under way it does nothing.
    void Answer(int answer);
    bool UnderWay() const { return depth_ == 1; }

    // The dialog title for an executable: its file name without directory and
    // without its last extension.
    static std::string TitleFromExecutablePath(std::string_view path);
    // The message with one full stop made sure of, then the two fixed lines.
    static std::string ComposeBody(std::string_view message);
    // The message the report shows for an error.
    static std::string MessageOf(const std::exception_ptr& error);

private:
    // The report under way is over: the windows that stay on top get their level back.
    void Finish();
    void EndProgram();
    DialogRequest MakeRequest(std::string_view message) const;

    DialogService dialog_;
    ProgramEnd end_;
    CaptureRelease releaseCapture_;
    StayOnTopLowering lowerStayOnTop_;
    ExecutablePath executablePath_;
    std::function<void()> restoreStayOnTop_;  // while a report is under way
    std::uint8_t depth_ = 0;
    bool noMoreReports_ = false;
    bool initialised_ = false;
    bool terminated_ = false;
};

// Runs fn; an error that leaves it goes to the current report and no further.
template <class F>
void RunGuarded(F&& fn) noexcept {
    try {
        std::forward<F>(fn)();
    } catch (...) {
        ErrorReport::Current().HandleCurrentException();
    }
}

// Wraps a handler for connecting to a signal or a notification, so that no
// error can reach the toolkit's frames.
template <class F>
auto Guarded(F fn) {
    return [fn = std::move(fn)]() mutable { RunGuarded(fn); };
}

}  // namespace error_report
