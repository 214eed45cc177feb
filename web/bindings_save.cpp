/*
 * Presents a save to the page as a sequence of steps, each a plain object with a kind and the
 * fields that kind needs. The page carries out the step, answers through a bound method such as
 * Rendered, and asks for the next one. The flow object holds the position between calls. A report
 * is the exception, as Step itself opens it and moves the flow on.
 */
#include "web/bindings_save.h"

#include <emscripten/bind.h>

#include <optional>
#include <vector>

namespace web_save {

using emscripten::val;

val RequestToJs(const error_report::DialogRequest& report) {
    val request = val::object();
    request.set("title", report.title);
    request.set("text", report.text);
    // Pushed in the report's order, so that an index into the buttons still holds on the page.
    val buttons = val::array();
    for (const error_report::DialogButton& b : report.buttons) {
        val button = val::object();
        button.set("id", b.id);
        button.set("caption", b.caption);
        buttons.call<void>("push", button);
    }
    request.set("buttons", buttons);
    request.set("defaultIndex", report.defaultIndex);
    request.set("cancelResult", report.cancelResult);
    return request;
}

namespace {

const char* KindName(save_flow::StepKind kind) {
    using save_flow::StepKind;
    // Having no default case lets the compiler warn when a new kind lacks its word.
    switch (kind) {
    case StepKind::AskForFile: return "ask";
    case StepKind::RenderPng: return "render";
    case StepKind::Open: return "open";
    case StepKind::Write: return "write";
    case StepKind::ShowProgress: return "progress";
    case StepKind::Commit: return "commit";
    case StepKind::Abandon: return "abandon";
    case StepKind::CloseProgress: return "closeProgress";
    case StepKind::Report: return "report";
    case StepKind::Finished: return "finished";
    }
    // Reached only by a value outside the cases above; the page is then told that the save is
    // over.
    return "finished";
}

}  // namespace

// Not a mere query: on a Report step it begins the report and advances the flow, so the page
// should call it once per step and keep the result.
val SaveFlow::Step() {
    using save_flow::StepKind;
    const save_flow::Step& step = flow_.Current();
    val o = val::object();
    o.set("kind", std::string(KindName(step.kind)));
    switch (step.kind) {
    case StepKind::AskForFile: {
        o.set("title", std::string(step.title));
        o.set("suggestedName", step.suggestedName);
        // An index into the types array below, not an identifier of its own.
        o.set("type", static_cast<int>(step.type));  // offered first
        val types = val::array();
        for (const save_types::FileType& t : step.types) {
            val type = val::object();
            type.set("label", std::string(t.label));
            type.set("extension", std::string(t.extension));
            types.call<void>("push", type);
        }
        o.set("types", types);
        break;
    }
    case StepKind::RenderPng: o.set("scale", step.scale); break;
    // Viewed as unsigned char, the piece arrives as a Uint8Array with values from 0 to 255. Growth
    // of the module's memory can also detach the view.
    case StepKind::Write:
        // A view of the module's memory: to be copied before the flow moves on.
        o.set("piece", val(emscripten::typed_memory_view(step.piece.size(),
                                                        reinterpret_cast<const unsigned char*>(step.piece.data()))));
        break;
    case StepKind::ShowProgress:
        o.set("done", step.done);
        o.set("first", step.first);
        break;
    case StepKind::Report: {
        // The report begins here, as for any action's error; the flow is then over.
        std::optional<error_report::DialogRequest> request;
        // A throw from Begin leaves request empty, so the page gets null for the report, and the
        // flow is still moved on below.
        try {
            request = report_.Begin(step.error);
        } catch (...) {
        }
        flow_.Done();
        o.set("report", request ? RequestToJs(*request) : val::null());
        break;
    }
    default: break;
    }
    // These three kinds need the same file fields, which are therefore set once here after the
    // switch.
    if (step.kind == StepKind::Open || step.kind == StepKind::Commit || step.kind == StepKind::Abandon) {
        o.set("name", step.path);
        o.set("type", static_cast<int>(step.type));
        // With no types the extension is empty; otherwise step.type must be a valid index, so 1
        // picks the second type's extension.
        o.set("extension", std::string(step.types.empty() ? std::string_view() : step.types[step.type].extension));
    }
    return o;
}

void SaveFlow::Rendered(const val& bytes) {
    const std::vector<unsigned char> data = emscripten::convertJSArrayToNumberVector<unsigned char>(bytes);
    // Building the string from a range keeps zero bytes, which a PNG contains, and takes the
    // length from the array.
    Guard([&] { flow_.Rendered(std::string(data.begin(), data.end())); });
}

// Searching backwards from position 0 can match only at the start, so this is a case-sensitive
// prefix test: "Win32" gives "\r\n", "MacIntel" and "Linux x86_64" give "\n".
std::string SystemLineEnd(const std::string& platform) { return platform.rfind("Win", 0) == 0 ? "\r\n" : "\n"; }

}  // namespace web_save

EMSCRIPTEN_BINDINGS(kurvenblick_save) {
    using web_save::SaveFlow;
    emscripten::class_<SaveFlow>("SaveFlow")
        .function("step", &SaveFlow::Step)
        .function("chosen", &SaveFlow::Chosen)
        .function("chosenType", &SaveFlow::ChosenType)
        .function("cancel", &SaveFlow::Cancel)
        .function("progressDue", &SaveFlow::ProgressDue)
        .function("doneSoFar", &SaveFlow::DoneSoFar)
        .function("rendered", &SaveFlow::Rendered)
        .function("done", &SaveFlow::Done)
        .function("failed", &SaveFlow::Failed);
    emscripten::function("systemLineEnd", &web_save::SystemLineEnd);
}
