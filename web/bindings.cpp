// The window's layer for a page: the bindings a browser front end calls
// (embind). No C++ exception crosses into JavaScript, which could not read
// its message: every entry point catches, and an error goes on as a value,
// either as the error report's request for the page's dialog (an error of
// the user's action) or as the text of what failed.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "web/bindings_drawing.h"
#include "web/bindings_keys.h"
#include "web/bindings_save.h"
#include "window/error_report.h"
#include "window/layout.h"
#include "window/list_link.h"
#include "window/main_window.h"
#include "window/save_types.h"
#include "window/scaling.h"
#include "window/table_export.h"
#include "window/svg_writer.h"
#include "window/worksheet.h"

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
    outcome.set("report", web_save::RequestToJs(*report));
    return outcome;
}

// The separators in force, which the layer loads from the browser's language.
std::string DecimalInForce() { return std::string(1, window::SeparatorsInForce().DecimalSeparator); }
std::string GroupInForce() { return std::string(1, window::SeparatorsInForce().ThousandSeparator); }

// The window's controls for a page at the device pixel ratio in a window of
// cssWidth x cssHeight: each one's name, kind, text, tab position and place
// in CSS pixels, and its font's character height in CSS pixels.
val Controls(double ratio, double cssWidth, double cssHeight) {
    static const char* const kKinds[] = {"label", "button", "list", "field", "close", "plot", "info"};
    const int dpi = scaling::DpiOfPixelRatio(ratio);
    const double scale = static_cast<double>(dpi) / layout::kDesignDpi;
    val list = val::array();
    for (const layout::Control& c : layout::kControls) {
        val o = val::object();
        o.set("name", std::string(c.name));
        o.set("kind", std::string(kKinds[static_cast<int>(c.kind)]));
        o.set("text", std::string(c.text));
        o.set("tabOrder", c.tabOrder);
        // A screen reader's name of a field, and the label that names it
        // (labelFor on the label) or describes it (describedBy on the field).
        for (const layout::FieldName& f : layout::kFieldNames) {
            const layout::Control& label = layout::kControls[layout::IndexOf(f.label)];
            if (f.field == c.name) {
                o.set("accessibleName", std::string(f.name));
                if (label.text != f.name) o.set("describedBy", std::string(f.label));
            }
            if (f.label == c.name && c.text == f.name) o.set("labelFor", std::string(f.field));
        }
        o.set("heading", c.name == layout::kHeadingLabel);
        const scaling::CssRect place = scaling::CssPlaceAt(c, ratio, cssWidth, cssHeight);
        o.set("left", place.left);
        o.set("top", place.top);
        o.set("width", place.width);
        o.set("height", place.height);
        const int font = std::abs(scaling::ScaledFontHeight(layout::FontOf(c.kind), dpi));
        o.set("fontPixels", font / scale);
        list.call<void>("push", o);
    }
    return list;
}

val WindowInfo(double ratio) {
    const int dpi = scaling::DpiOfPixelRatio(ratio);
    const double scale = static_cast<double>(dpi) / layout::kDesignDpi;
    const scaling::Rect client = scaling::ScaledClientArea(dpi);
    val o = val::object();
    o.set("name", std::string(layout::kMainWindow.name));
    o.set("caption", std::string(layout::kMainWindow.caption));
    o.set("width", client.width / scale);
    o.set("height", client.height / scale);
    o.set("fontFamily", std::string(layout::kMainWindow.fontFamily));
    o.set("dpi", dpi);
    o.set("closeGlyph", scaling::ScaleHalfEven(layout::kMainWindow.closeGlyphSize, dpi) / scale);
    o.set("copyTableText", std::string(layout::kCopyTableText));
    o.set("resetViewText", std::string(layout::kResetViewText));
    o.set("showAllTablesText", std::string(layout::kShowAllTablesText));
    o.set("fullScreenText", std::string(layout::kFullScreenText));
    o.set("smallFontPixels", curve::SmallFontPixels(std::abs(scaling::ScaledFontHeight(dpi))));
    o.set("saveTableText", std::string(save_types::kSaveTableText));
    o.set("savePictureText", std::string(save_types::kSavePictureText));
    o.set("copyPictureText", std::string(save_types::kCopyPictureText));
    o.set("savingText", std::string(save_types::kSavingText));
    o.set("cancelText", std::string(save_types::kCancelText));
    o.set("progressAfter", save_types::kProgressAfterMilliseconds);
    const auto types = [](std::span<const save_types::FileType> list) {
        val all = val::array();
        for (const save_types::FileType& t : list) {
            val type = val::object();
            type.set("label", std::string(t.label));
            type.set("extension", std::string(t.extension));
            all.call<void>("push", type);
        }
        return all;
    };
    o.set("tableTypes", types(save_types::kTableTypes));
    o.set("pictureTypes", types(save_types::kPictureTypes));
    return o;
}

// The module's memory in bytes, for the benchmarks.
double HeapBytes() { return static_cast<double>(__builtin_wasm_memory_size(0)) * 65536; }


// The worksheet's fonts at dpi: {pixels: the plot's font, smallPixels: the
// small one its texts are drawn in}.
val WorksheetFont(int dpi) {
    val font = val::object();
    font.set("pixels", worksheet::FontPixels(dpi));
    font.set("smallPixels", curve::SmallFontPixels(worksheet::FontPixels(dpi)));
    return font;
}

// One window: the layer's model and the report of its errors.
class Window {
public:
    Window() {
        report_.MarkInitialised();
        // The title the desktop gives its dialog: the program's module name.
        report_.SetExecutablePath([] { return std::string("kurvenblick"); });
        report_.SetProgramEnd([this](int) { ended_ = true; });
        // All that an action changed: a link's restore is many clicks.
        model_.SetChangeHandler([this](const window::Changes& c) {
            changes_.list |= c.list;
            changes_.plot |= c.plot;
            changes_.info |= c.info;
        });
    }

    // "Berechnungen" with the six fields' texts (UTF-8).
    val Click(const std::string& a, const std::string& b, const std::string& c, const std::string& x1,
              const std::string& x2, const std::string& sw) {
        return Act([&] { model_.Click(window::FieldTexts{a, b, c, x1, x2, sw}); });
    }
    val Clear() {
        return Act([&] { model_.Clear(); });
    }
    // "Link kopieren": {text: the list as a link's fragment, or null; report:
    // the report of a list too large for a link, or null}.
    val LinkText() {
        val result = val::object();
        std::optional<error_report::DialogRequest> request;
        try {
            result.set("text", val(model_.LinkText()));
        } catch (...) {
            result.set("text", val::null());
            request = Begin(std::current_exception());
        }
        result.set("report", request ? web_save::RequestToJs(*request) : val::null());
        return result;
    }
    // A link's fragment opened: its clicks again, no report of their
    // errors; the changes, how many clicks it restored and the line that
    // says what it left out ("" for nothing).
    val RestoreLink(const std::string& text) {
        list_link::Restored restored;
        val outcome = Act([&] { restored = model_.RestoreLink(text); });
        outcome.set("restored", static_cast<double>(restored.clicks));
        try {
            outcome.set("leftOut", list_link::LeftOutLine(restored));
        } catch (...) {
            outcome.set("leftOut", std::string());
        }
        return outcome;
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
    // {text: the list tab-separated, or null for an empty list or a
    // failure; report: the failure's report, or null}.
    val CopyText(const std::string& lineEnd) {
        val result = val::object();
        std::optional<error_report::DialogRequest> request;
        try {
            const std::optional<std::string> text = model_.CopyText(lineEnd);
            result.set("text", text ? val(*text) : val::null());
        } catch (...) {
            result.set("text", val::null());
            request = Begin(std::current_exception());
        }
        result.set("report", request ? web_save::RequestToJs(*request) : val::null());
        return result;
    }
    // The copy's text was made but the browser could not hold it as a string.
    val CopyTooLong(const std::string& reason) {
        return Act([&] {
            throw std::runtime_error("The browser cannot hold the text of " + std::to_string(model_.Rows().Count()) +
                                     " rows (" + reason + ")");
        });
    }
    // The worksheet for "Drucken…" on paper ("A4" or "Letter") at dpi, its
    // texts measured in the small font of worksheet.fontPixels (measure: a
    // function of a string): {pages: an SVG per page, width, height (in
    // units of the dpi), report: the failure's report, or null}. An empty
    // list has no pages.
    val Worksheet(const std::string& paper, int dpi, double em, double smallHeight, val measure) {
        val result = val::object();
        val pages = val::array();
        std::optional<error_report::DialogRequest> request;
        try {
            const curve::FontMetrics metrics{em, smallHeight, [&measure](std::string_view text) {
                                                 return measure(std::string(text)).as<double>();
                                             }};
            const worksheet::PageSetup setup =
                worksheet::SetupFor(paper == "Letter" ? worksheet::kLetter : worksheet::kA4, dpi, metrics);
            worksheet::Pages laid = worksheet::Layout(model_, setup);
            // Rendered by the browser that measured them, in the same face:
            // no word needs placing on its own.
            for (const curve::Drawing& page : laid.pages) pages.call<void>("push", curve::Svg(page, laid.width, laid.height));
            result.set("width", laid.width);
            result.set("height", laid.height);
        } catch (...) {
            request = Begin(std::current_exception());
        }
        result.set("pages", pages);
        result.set("report", request ? web_save::RequestToJs(*request) : val::null());
        return result;
    }

    // "Tabelle speichern…" and "Bild speichern…" as steps; the text type's lines end in lineEnd.
    web_save::SaveFlow* SaveTable(const std::string& lineEnd) {
        return new web_save::SaveFlow(model_.SaveTableFlow(lineEnd), report_);
    }
    web_save::SaveFlow* SavePicture() { return new web_save::SaveFlow(model_.SavePictureFlow(SavedCanvas()), report_); }

    // The plot's canvas: its size in device pixels at the page's density,
    // its fonts' line heights there, and the canvas's own measurement of a
    // text in the small font (a function of a string).
    void SetCanvas(int width, int height, int dpi, double em, double smallHeight, val measure) {
        canvas_ = curve::Canvas{width, height, curve::FontMetrics{em, smallHeight, [this](std::string_view text) {
                                                                     return measure_(std::string(text)).as<double>();
                                                                 }},
                                dpi};
        measure_ = std::move(measure);
    }
    // A saved picture's canvas (curve::PictureSize of the plot's): its size
    // in device pixels, its density, and its fonts' line heights and the
    // measurement of a text in its small font, as for SetCanvas.
    void SetPictureCanvas(int width, int height, int dpi, double em, double smallHeight, val measure) {
        pictureCanvas_ = curve::Canvas{width, height, curve::FontMetrics{em, smallHeight, [this](std::string_view text) {
                                                                            return pictureMeasure_(std::string(text)).as<double>();
                                                                        }},
                                       dpi};
        pictureMeasure_ = std::move(measure);
    }
    // The plot's drawing as drawing_js::Layers, for a page holding a picture
    // of the base of version held (-1: none).
    val PlotDrawing(double held) {
        try {
            const curve::Drawing& drawing = model_.PlotDrawing(canvas_);
            return drawing_js::Layers(drawing, model_.PlotBaseEnd(), model_.PlotBaseVersion(), held,
                                      canvas_.metrics.smallHeight);
        } catch (...) {
            return val::null();
        }
    }
    val PictureDrawing() {
        try {
            const curve::Drawing drawing = model_.PictureDrawing(canvas_);
            return drawing_js::Encoded(drawing, 0, drawing.size(), canvas_.metrics.smallHeight);
        } catch (...) {
            return val::null();
        }
    }
    // What a saved picture shows, as drawing_js::Encoded.
    val SavedPictureDrawing() {
        try {
            const curve::Canvas canvas = SavedCanvas();
            const curve::Drawing drawing = model_.PictureDrawing(canvas);
            return drawing_js::Encoded(drawing, 0, drawing.size(), canvas.metrics.smallHeight);
        } catch (...) {
            return val::null();
        }
    }
    std::string PlotSvg() {
        try {
            return model_.PlotSvg(SavedCanvas());
        } catch (...) {
            return {};
        }
    }
    std::string PlotDescription() const { return model_.PlotDescription(); }
    val PointerMoved(double x, double y) {
        return Act([&] { model_.PointerMoved(canvas_, {x, y}); });
    }
    val PointerLeft() {
        return Act([&] { model_.PointerLeft(); });
    }
    // The entry a click at x, y selects, -1 for none.
    double EntryAt(double x, double y) {
        try {
            const std::optional<std::size_t> entry = model_.EntryAt(canvas_, {x, y});
            return entry ? static_cast<double>(*entry) : -1;
        } catch (...) {
            return -1;
        }
    }
    val Zoom(double x, double y, int notches) {
        return Act([&] { model_.Zoom(canvas_, {x, y}, notches); });
    }
    val Pan(double dx, double dy) {
        return Act([&] { model_.Pan(canvas_, dx, dy); });
    }
    val ResetView() {
        return Act([&] { model_.ResetView(); });
    }
    // The list's selection: an entry, or -1 for none.
    val SelectEntry(double entry) {
        return Act([&] {
            model_.SelectEntry(entry >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(entry)) : std::nullopt);
        });
    }
    double MarkedEntry() const {
        const std::optional<std::size_t> e = model_.MarkedEntry();
        return e ? static_cast<double>(*e) : -1;
    }
    bool ShowsAllTables() const { return model_.ShowsAllTables(); }
    // The window's controller: keys, focus, clicks, menus and the list's selection.
    WindowKeys* Keys() { return &keys_; }
    val SetShowAllTables(bool show) {
        return Act([&] { model_.SetShowAllTables(show); });
    }
    // After the page's languagechange: the separators of the language now.
    val RegionalSettingsChanged() {
        return Act([&] { model_.RegionalSettingsChanged(); });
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
            request = Begin(std::current_exception());
        }
        return Outcome(changes_, request);
    }
    // The report of an error, begun: what the page's dialog is to show.
    std::optional<error_report::DialogRequest> Begin(const std::exception_ptr& error) {
        try {
            return report_.Begin(error);
        } catch (...) {
            return std::nullopt;
        }
    }

    error_report::ErrorReport report_;
    window::MainWindow model_;
    WindowKeys keys_{model_};
    window::Changes changes_;
    bool ended_ = false;
    // The saved picture's canvas; the plot's until the page told one.
    const curve::Canvas& SavedCanvas() const { return pictureCanvas_.width > 0 ? pictureCanvas_ : canvas_; }

    curve::Canvas canvas_, pictureCanvas_;
    val measure_ = val::null(), pictureMeasure_ = val::null();
};

// A canvas's size, density and plot font's character height, with its
// small font's character height.
val CanvasSizeObject(const curve::CanvasSize& size) {
    val o = val::object();
    o.set("width", size.width);
    o.set("height", size.height);
    o.set("dpi", size.dpi);
    o.set("fontPixels", size.fontPixels);
    o.set("smallFontPixels", curve::SmallFontPixels(size.fontPixels));
    return o;
}

// The canvas of a saved picture of a plot of this size, density and font
// (curve::PictureSize).
val PictureSize(int width, int height, int dpi, int fontPixels) {
    return CanvasSizeObject(curve::PictureSize(curve::CanvasSize{width, height, dpi, fontPixels}));
}

// The full-screen plot's canvas on a screen of width x height device
// pixels at dpi (scaling::FullScreenPlot).
val FullScreenPlot(int width, int height, int dpi) { return CanvasSizeObject(scaling::FullScreenPlot(width, height, dpi)); }

}  // namespace

EMSCRIPTEN_BINDINGS(kurvenblick) {
    emscripten::class_<Window>("Window")
        .constructor<>()
        .function("click", &Window::Click)
        .function("clear", &Window::Clear)
        .function("linkText", &Window::LinkText)
        .function("restoreLink", &Window::RestoreLink)
        .function("answer", &Window::Answer)
        .function("ended", &Window::Ended)
        .function("entryCount", &Window::EntryCount)
        .function("entryText", &Window::EntryText)
        .function("infoText", &Window::InfoText)
        .function("copyText", &Window::CopyText)
        .function("copyTooLong", &Window::CopyTooLong)
        .function("saveTable", &Window::SaveTable, emscripten::allow_raw_pointers())
        .function("savePicture", &Window::SavePicture, emscripten::allow_raw_pointers())
        .function("setCanvas", &Window::SetCanvas)
        .function("setPictureCanvas", &Window::SetPictureCanvas)
        .function("plotDrawing", &Window::PlotDrawing)
        .function("pictureDrawing", &Window::PictureDrawing)
        .function("savedPictureDrawing", &Window::SavedPictureDrawing)
        .function("plotSvg", &Window::PlotSvg)
        .function("worksheet", &Window::Worksheet)
        .function("plotDescription", &Window::PlotDescription)
        .function("pointerMoved", &Window::PointerMoved)
        .function("pointerLeft", &Window::PointerLeft)
        .function("entryAt", &Window::EntryAt)
        .function("zoom", &Window::Zoom)
        .function("pan", &Window::Pan)
        .function("resetView", &Window::ResetView)
        .function("selectEntry", &Window::SelectEntry)
        .function("markedEntry", &Window::MarkedEntry)
        .function("showsAllTables", &Window::ShowsAllTables)
        .function("keys", &Window::Keys, emscripten::allow_raw_pointers())
        .function("setShowAllTables", &Window::SetShowAllTables)
        .function("regionalSettingsChanged", &Window::RegionalSettingsChanged);
    emscripten::function("loadSeparators", &window::LoadSeparators);
    emscripten::function("decimalInForce", &DecimalInForce);
    emscripten::function("groupInForce", &GroupInForce);
    emscripten::function("controls", &Controls);
    emscripten::function("windowInfo", &WindowInfo);
    emscripten::function("pictureSize", &PictureSize);
    emscripten::function("fullScreenPlot", &FullScreenPlot);
    emscripten::function("heapBytes", &HeapBytes);
    emscripten::function("worksheetFont", &WorksheetFont);
}
