// The report's rules without any window: title and body, the request, the
// answers, the ends of the program, errors during a report, and the hooks a
// front end gives it.
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "numtext/numtext.h"
#include "window/error_report.h"

namespace {

using error_report::DialogRequest;
using error_report::ErrorReport;

// Follows the message line in the text of each report. It starts with the line break at which
// FirstLine cuts, so an empty message leaves just this tail.
const std::string kFixedLines = "\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";

void Fail(const std::string& message) { throw std::runtime_error(message); }

// Raises an error inside a guarded handler, as a click would.
template <class F>
void RaiseInHandlerBy(F&& raise) {
    // RunGuarded catches what raise throws and hands it to the report last given to SetCurrent, so
    // a test goes on after the error and can look at what was recorded.
    error_report::RunGuarded(raise);
}
void RaiseInHandler(const std::string& message) {
    RaiseInHandlerBy([&] { Fail(message); });
}

// A report, made current, that records its requests, its ends and its hook
// calls in place of windows and of ending the process.
struct Recorder {
    // The hooks set in the constructor capture this, so a Recorder has to stay where it was built:
    // a copy's hooks would still write into the first one.
    ErrorReport report;
    std::vector<DialogRequest> requests;
    std::vector<int> exitCodes;
    std::vector<std::string> events;
    // Read when the dialog is asked for, not when the hook is set, so a test may change it after
    // construction.
    int answer = error_report::kAnswerOk;

    explicit Recorder(std::string path = "C:\\Programme\\Kurvenblick\\kurvenblick.exe") {
        // Without this mark the report drops errors, and no test would see a request.
        report.MarkInitialised();
        report.SetDialogService([this](const DialogRequest& r) {
            events.push_back("dialog");
            requests.push_back(r);
            return answer;
        });
        // Returns where a real program would be gone, which lets the tests check what the report
        // still does after its end.
        report.SetProgramEnd([this](int code) { exitCodes.push_back(code); });
        report.SetCaptureRelease([this] { events.push_back("capture released"); });
        // Lowering hands back the function that undoes it. The report keeps that function and runs
        // it once the answer is in.
        report.SetStayOnTopLowering([this] {
            events.push_back("lowered");
            return [this] { events.push_back("raised again"); };
        });
        // Captured by value, because the constructor's parameter is gone by the time a report asks
        // for the path.
        report.SetExecutablePath([path] { return path; });
        ErrorReport::SetCurrent(&report);
    }
    // The current report is a plain pointer into this object, so it is taken back before the
    // report dies.
    ~Recorder() { ErrorReport::SetCurrent(nullptr); }

    // Needs at least one recorded request, since back() on an empty vector is undefined.
    std::string FirstLine() const { return requests.back().text.substr(0, requests.back().text.find("\r\n")); }
};

// The title is what follows the last slash, backslash or drive colon, less its last extension:
// "kurven.blick.bin" gives "kurven.blick". A dot in a directory name, as in "/a.b/kurvenblick",
// cuts nothing, and ".exe" leaves an empty title.
TEST(ErrorReportTest, TitleFromExecutablePath) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/kurvenblick", "kurvenblick"},
        {"C:\\Programme\\Kurvenblick\\kurvenblick.exe", "kurvenblick"},
        {"D:kurvenblick.exe", "kurvenblick"},
        {"/opt/kurven.blick.bin", "kurven.blick"},
        {"/home/u/Kurven", "Kurven"},
        {"/tmp/.exe", ""},
        {"kurvenblick", "kurvenblick"},
        {"/a.b/kurvenblick", "kurvenblick"},
    };
    for (const auto& [path, title] : cases) EXPECT_EQ(ErrorReport::TitleFromExecutablePath(path), title) << path;
}

// A stop is added just where the message is not empty and does not end in one, so "Dots.." keeps
// its two. Percent signs must come through as text and not be taken for format directives, and
// UTF-8 bytes must stay unchanged.
TEST(ErrorReportTest, BodyAddsOneFullStop) {
    const std::pair<const char*, const char*> cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"Ends with a stop.", "Ends with a stop."},
        {"Dots..", "Dots.."},
        {"", ""},
        {"\"%1%2%s%n\" is an invalid float", "\"%1%2%s%n\" is an invalid float."},
        {"Tabelle l\xc3\xb6schen: \xc3\xbc", "Tabelle l\xc3\xb6schen: \xc3\xbc."},
    };
    for (const auto& [message, firstLine] : cases) {
        Recorder recorder;
        RaiseInHandler(message);
        ASSERT_EQ(recorder.requests.size(), 1u);
        EXPECT_EQ(recorder.requests[0].text, firstLine + kFixedLines);
    }
}

TEST(ErrorReportTest, MessagesOfTheErrorsAClickRaises) {
    Recorder recorder;
    // The explicit length 3 keeps the null character inside the string. The expected line has 26
    // characters, 5 for the quoted text and 21 for the rest, so a message cut at the null would
    // fail.
    RaiseInHandlerBy([] { throw numtext::ConversionError(std::string("a\0b", 3)); });
    EXPECT_EQ(recorder.FirstLine(), std::string("\"a\0b\" is an invalid float.", 26));
    RaiseInHandlerBy([] { throw std::bad_alloc(); });
    EXPECT_EQ(recorder.FirstLine(), "Out of memory.");
    // An int carries no message, yet it is still reported, with an empty first line and no full
    // stop.
    RaiseInHandlerBy([] { throw 42; });
    EXPECT_EQ(recorder.FirstLine(), "");
}

TEST(ErrorReportTest, RequestAsksForTheErrorDialog) {
    // The second path yields an empty title, for which the request puts "Error".
    for (const auto& [path, title] : {std::pair{"C:\\x\\kurvenblick.exe", "kurvenblick"}, std::pair{"/tmp/.exe", "Error"}}) {
        Recorder recorder(path);
        RaiseInHandler("x");
        ASSERT_EQ(recorder.requests.size(), 1u);
        const DialogRequest& request = recorder.requests[0];
        EXPECT_EQ(request.title, title);
        EXPECT_TRUE(request.type == DialogRequest::Type::Error);
        const std::vector<error_report::DialogButton> buttons{{1, "&OK"}, {7, "Abort"}};
        EXPECT_TRUE(request.buttons == buttons);
        // This is a position in the button list, not a button's result: 0 means OK, whose result
        // is 1. The cancel result 2 belongs to neither button, so closing the dialog can be told
        // from pressing one.
        EXPECT_EQ(request.defaultIndex, 0);
        EXPECT_EQ(request.cancelResult, 2);
    }
}

// The order matters: a window still staying on top could cover the dialog, and it may go back up
// only after the answer.
TEST(ErrorReportTest, CaptureAndStayOnTopAroundTheDialog) {
    Recorder recorder;
    RaiseInHandler("x");
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"capture released", "lowered", "dialog", "raised again"}));
}

TEST(ErrorReportTest, OkAndDismissGoOn) {
    for (const int answer : {error_report::kAnswerOk, error_report::kAnswerDismissed}) {
        Recorder recorder;
        recorder.answer = answer;
        RaiseInHandler("first");
        // The second error shows that the first report was closed properly. Had the depth stayed
        // at 1, this would count as an error during a report and end the program.
        RaiseInHandler("second");
        EXPECT_EQ(recorder.requests.size(), 2u);
        EXPECT_TRUE(recorder.exitCodes.empty());
        EXPECT_EQ(recorder.report.Depth(), 0);
        EXPECT_FALSE(recorder.report.NoMoreReports());
    }
}

TEST(ErrorReportTest, WithoutADialogTheReportCountsAsDismissed) {
    ErrorReport bare;
    bare.MarkInitialised();
    std::vector<int> exitCodes;
    bare.SetProgramEnd([&](int code) { exitCodes.push_back(code); });
    ErrorReport::SetCurrent(&bare);
    RaiseInHandler("x");
    // No Recorder resets the pointer here, so it is done by hand before bare goes out of scope.
    ErrorReport::SetCurrent(nullptr);
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_EQ(bare.Depth(), 0);
}

TEST(ErrorReportTest, AbortEndsWithZeroAndReportsNoMore) {
    Recorder recorder;
    recorder.answer = error_report::kAnswerAbort;
    RaiseInHandler("first");
    EXPECT_EQ(recorder.exitCodes, std::vector<int>{0});
    EXPECT_TRUE(recorder.report.NoMoreReports());
    EXPECT_TRUE(ErrorReport::Halting());
    RaiseInHandler("after Abort");
    EXPECT_EQ(recorder.requests.size(), 1u);
    EXPECT_EQ(recorder.exitCodes, std::vector<int>{0});
}

TEST(ErrorReportTest, ErrorDuringReportEndsWithZero) {
    for (const bool fromTheDialogItself : {true, false}) {
        Recorder recorder;
        int shown = 0;
        // Replaces the Recorder's own service, so requests stays empty here and shown counts the
        // dialogs instead.
        recorder.report.SetDialogService([&](const DialogRequest&) {
            ++shown;
            if (fromTheDialogItself) Fail("the dialog failed");
            // This error is raised and handled while the outer report still waits for its answer.
            // It opens no second dialog but ends the program, and the OK returned afterwards does
            // not add another exit code.
            RaiseInHandler("meanwhile");
            return error_report::kAnswerOk;
        });
        RaiseInHandler("first");
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(recorder.exitCodes, std::vector<int>{0});
        if (fromTheDialogItself) {
            // The failed report never finished: depth 2 drops everything further.
            EXPECT_EQ(recorder.report.Depth(), 2);
            RaiseInHandler("later");
            EXPECT_EQ(shown, 1);
            EXPECT_EQ(recorder.exitCodes, std::vector<int>{0});
        }
    }
}

TEST(ErrorReportTest, NothingShownOutsideTheRunningProgram) {
    // The second pair is initialised and then terminated, which shows that termination outweighs
    // the earlier mark.
    for (const auto& [initialised, terminated] : {std::pair{false, false}, std::pair{true, true}}) {
        Recorder recorder;
        ErrorReport fresh;
        fresh.SetDialogService([&](const DialogRequest& r) {
            recorder.requests.push_back(r);
            return 1;
        });
        fresh.SetProgramEnd([&](int code) { recorder.exitCodes.push_back(code); });
        if (initialised) fresh.MarkInitialised();
        if (terminated) fresh.MarkTerminated();
        ErrorReport::SetCurrent(&fresh);
        RaiseInHandler("dropped");
        // Points the current report away from fresh before fresh is destroyed at the end of this
        // pass.
        ErrorReport::SetCurrent(&recorder.report);
        EXPECT_TRUE(recorder.requests.empty());
        EXPECT_TRUE(recorder.exitCodes.empty());
        // An error dropped for this reason is not counted, so it cannot make a later one look like
        // an error during a report.
        EXPECT_EQ(fresh.Depth(), 0);
    }
}

// A front end whose dialog answers in a later event: the report begun by one
// event and answered by another keeps every rule of the one answered at once.
TEST(ErrorReportTest, AReportAnsweredLaterKeepsTheRules) {
    Recorder recorder;
    ErrorReport& report = recorder.report;
    EXPECT_FALSE(report.UnderWay());
    // Abort is the telling answer here, as it would leave an exit code if it were acted on.
    report.Answer(error_report::kAnswerAbort);  // no report under way: nothing happens
    EXPECT_TRUE(recorder.exitCodes.empty());

    // Begin does the work up to the dialog and returns what to show, or nothing if the error is
    // dropped or ends the program. Answer does the rest, so the two calls belong together.
    const std::optional<DialogRequest> request =
        report.Begin(std::make_exception_ptr(std::runtime_error("Floating point overflow")));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->title, "kurvenblick");
    EXPECT_EQ(request->text, "Floating point overflow." + kFixedLines);
    EXPECT_EQ(request->buttons, (std::vector<error_report::DialogButton>{{1, "&OK"}, {7, "Abort"}}));
    EXPECT_TRUE(report.UnderWay());
    EXPECT_TRUE(recorder.requests.empty());  // the front end shows it, not the service
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"capture released", "lowered"}));
    report.Answer(error_report::kAnswerOk);
    EXPECT_FALSE(report.UnderWay());
    EXPECT_EQ(recorder.events.back(), "raised again");
    EXPECT_TRUE(recorder.exitCodes.empty());

    // An error while the dialog waits for its answer ends the program.
    ASSERT_TRUE(report.Begin(std::make_exception_ptr(std::runtime_error("first"))));
    EXPECT_FALSE(report.Begin(std::make_exception_ptr(std::runtime_error("second"))));
    EXPECT_EQ(recorder.exitCodes, std::vector<int>{0});
    report.Answer(error_report::kAnswerOk);  // too late: the report is no longer under way
    // The late answer does not bring the depth down, so further errors stay dropped.
    EXPECT_EQ(report.Depth(), 2);
}

TEST(ErrorReportTest, AnAbortAnsweredLaterEndsTheProgramAndReportsNoMore) {
    Recorder recorder;
    ErrorReport& report = recorder.report;
    ASSERT_TRUE(report.Begin(std::make_exception_ptr(std::runtime_error("Invalid floating point operation"))));
    report.Answer(error_report::kAnswerAbort);
    EXPECT_EQ(recorder.exitCodes, std::vector<int>{0});
    EXPECT_TRUE(ErrorReport::Halting());
    EXPECT_FALSE(report.UnderWay());
    // After Abort, Begin returns no request and starts no report, so the front end has nothing to
    // show or answer, and the exit code is not recorded twice.
    EXPECT_FALSE(report.Begin(std::make_exception_ptr(std::runtime_error("after Abort"))));
    EXPECT_FALSE(report.UnderWay());
    EXPECT_EQ(recorder.exitCodes.size(), 1u);
}

}  // namespace
