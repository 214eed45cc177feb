// The window's layer for a page: the bindings a browser front end calls
// (embind). No C++ exception crosses into JavaScript, which could not read
// its message: every entry point catches, and an error goes on as a value,
// either as the error report's request for the page's dialog (an error of
// the user's action) or as the text of what failed.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <optional>
#include <string>

#include "window/error_report.h"
#include "window/main_window.h"
#include "window/table_export.h"
#include "window/table_text.h"

namespace {

using emscripten::val;

// The changes an action made, and the report it began if an error ended it.
val Outcome(const window::Changes& changes, const std::optional<error_report::DialogRequest>& report) {
    val outcome = val::object();
    outcome.set("list", changes.list);
    outcome.set("plot", changes.plot);
    outcome.set("info", changes.info);
    if (!report) {
        outcome.set("report", val::null());
        return outcome;
    }
    val request = val::object();
    request.set("title", report->title);
    request.set("text", report->text);
    val buttons = val::array();
    for (const error_report::DialogButton& b : report->buttons) {
        val button = val::object();
        button.set("id", b.id);
        button.set("caption", b.caption);
        buttons.call<void>("push", button);
    }
    request.set("buttons", buttons);
    request.set("defaultIndex", report->defaultIndex);
    request.set("cancelResult", report->cancelResult);
    outcome.set("report", request);
    return outcome;
}

std::string MessageOfCurrent() { return error_report::ErrorReport::MessageOf(std::current_exception()); }

// The list's file, a piece at a time, for a page that awaits each write.
class TablePieces {
public:
    TablePieces(const window::RowsStore& rows, bool csv, char decimalInForce, std::string lineEnd)
        : lineEnd_(std::move(lineEnd)),
          pieces_(csv ? table_export::Format::Csv : table_export::Format::Text, rows, decimalInForce, 1, lineEnd_) {}

    // {piece: the next piece, or null after the last; done; error: null or what failed}.
    val Next() {
        val result = val::object();
        try {
            result.set("piece", pieces_.Next(piece_) ? val(piece_) : val::null());
            result.set("error", val::null());
        } catch (...) {
            result.set("piece", val::null());
            result.set("error", MessageOfCurrent());
        }
        result.set("done", pieces_.Done());
        return result;
    }

private:
    std::string lineEnd_;  // the pieces keep a view of it
    table_export::Pieces pieces_;
    std::string piece_;
};

// One window: the layer's model and the report of its errors.
class Window {
public:
    Window() {
        report_.MarkInitialised();
        // The title the desktop gives its dialog: the program's module name.
        report_.SetExecutablePath([] { return std::string("kurvenblick"); });
        report_.SetProgramEnd([this](int) { ended_ = true; });
        model_.SetChangeHandler([this](const window::Changes& c) { changes_ = c; });
    }

    // "Berechnungen" with the six fields' texts (UTF-8).
    val Click(const std::string& a, const std::string& b, const std::string& c, const std::string& x1,
              const std::string& x2, const std::string& sw) {
        return Act([&] { model_.Click(window::FieldTexts{a, b, c, x1, x2, sw}); });
    }
    val Clear() {
        return Act([&] { model_.Clear(); });
    }
    // The page's dialog answered the report under way (its button's id).
    val Answer(int answer) {
        val result = val::object();
        try {
            report_.Answer(answer);
        } catch (...) {
        }
        result.set("ended", ended_);
        return result;
    }
    bool Ended() const { return ended_; }

    double EntryCount() const { return static_cast<double>(model_.Rows().Count()); }
    // An entry's text as the list shows it; "" for one beyond the list.
    std::string EntryText(double entry) const {
        try {
            if (!(entry >= 0 && entry < EntryCount())) return {};
            return model_.Rows().Text(static_cast<std::size_t>(entry));
        } catch (...) {
            return {};
        }
    }
    std::string InfoText(const std::string& lineBreak) const {
        try {
            return model_.InfoText(lineBreak);
        } catch (...) {
            return {};
        }
    }
    // {text: the list tab-separated, or null for an empty list; error}.
    val CopyText(const std::string& lineEnd) const {
        val result = val::object();
        try {
            result.set("text", model_.Rows().Empty() ? val::null() : val(table_text::TabSeparated(model_.Rows(), lineEnd)));
            result.set("error", val::null());
        } catch (...) {
            result.set("text", val::null());
            result.set("error", MessageOfCurrent());
        }
        return result;
    }
    // The list as a file in pieces: CSV for the decimal separator in force, or the copy's text.
    TablePieces* Pieces(bool csv, const std::string& lineEnd) const {
        return new TablePieces(model_.Rows(), csv, window::SeparatorsInForce().DecimalSeparator, lineEnd);
    }

private:
    // Runs an action of the user's; an error that ends it begins a report.
    template <class F>
    val Act(F&& action) {
        changes_ = {};
        std::optional<error_report::DialogRequest> request;
        try {
            action();
        } catch (...) {
            try {
                request = report_.Begin(std::current_exception());
            } catch (...) {
            }
        }
        return Outcome(changes_, request);
    }

    error_report::ErrorReport report_;
    window::MainWindow model_;
    window::Changes changes_;
    bool ended_ = false;
};

}  // namespace

EMSCRIPTEN_BINDINGS(kurvenblick) {
    emscripten::class_<TablePieces>("TablePieces").function("next", &TablePieces::Next);
    emscripten::class_<Window>("Window")
        .constructor<>()
        .function("click", &Window::Click)
        .function("clear", &Window::Clear)
        .function("answer", &Window::Answer)
        .function("ended", &Window::Ended)
        .function("entryCount", &Window::EntryCount)
        .function("entryText", &Window::EntryText)
        .function("infoText", &Window::InfoText)
        .function("copyText", &Window::CopyText)
        .function("pieces", &Window::Pieces, emscripten::allow_raw_pointers());
}
