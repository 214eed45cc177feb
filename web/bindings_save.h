// The page's side of saving and of the error report's requests: a save's
// steps (save_flow) for the page's async code, and a request as the
// page's dialog takes it.
#pragma once

#include <emscripten/val.h>

#include <string>

#include "window/error_report.h"
#include "window/save_flow.h"

namespace web_save {

// {title, text, buttons: [{id, caption}], defaultIndex, cancelResult}.
emscripten::val RequestToJs(const error_report::DialogRequest& request);

// A save in steps, its failures reported through the window's report.
class SaveFlow {
public:
    SaveFlow(save_flow::Flow flow, error_report::ErrorReport& report) : flow_(std::move(flow)), report_(report) {}

    // The step to take now: {kind, ...its fields}. A report's step has
    // begun the report: {kind: 'report', report: the request or null}.
    emscripten::val Step();
    void Chosen(const std::string& name, int type) { Guard([&] { flow_.Chosen(name, static_cast<std::size_t>(type)); }); }
    void ChosenType(int type) { Guard([&] { flow_.ChosenType(static_cast<std::size_t>(type)); }); }
    void Cancel() { flow_.Cancel(); }
    bool ProgressDue() { return flow_.ProgressDue(); }
    double DoneSoFar() const { return flow_.DoneSoFar(); }
    // The PNG's bytes (a Uint8Array).
    void Rendered(const emscripten::val& bytes);
    void Done() { Guard([&] { flow_.Done(); }); }
    // What the browser said when the step failed.
    void Failed(const std::string& reason) { flow_.Failed(reason); }

private:
    template <class F>
    void Guard(F&& f) {
        try {
            f();
        } catch (...) {
            flow_.Failed(std::current_exception());
        }
    }

    save_flow::Flow flow_;
    error_report::ErrorReport& report_;
};

// The line end of the system's texts for the browser's platform (navigator.platform).
std::string SystemLineEnd(const std::string& platform);

}  // namespace web_save
