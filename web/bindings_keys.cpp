/*
 * Translates between a page, which speaks in names, and the window's controller, which speaks in
 * enums and control indices. An event's strings are looked up in the tables here or in the layout,
 * the controller is called, and its effects go back as a plain object of names, nulls and numbers.
 * What persists between calls lives in the controller that each WindowKeys owns. A control or
 * command name that finds no match is answered with default effects or passed on as no control,
 * depending on the event.
 */
#include "web/bindings_keys.h"

#include <emscripten/bind.h>

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "window/layout.h"

namespace {

using emscripten::val;
using controller::Command;
using controller::Key;

// The size must equal the number of rows: a larger one would still compile and add rows with an
// empty name, which an empty string from the page would then match.
constexpr std::array<std::pair<std::string_view, Key>, 16> kKeys{{
    {"Tab", Key::Tab},           {"Left", Key::Left},         {"Up", Key::Up},         {"Right", Key::Right},
    {"Down", Key::Down},         {"Enter", Key::Enter},       {"Space", Key::Space},   {"Escape", Key::Escape},
    {"PageUp", Key::PageUp},     {"PageDown", Key::PageDown}, {"Home", Key::Home},     {"End", Key::End},
    {"Insert", Key::Insert},     {"Copy", Key::Copy},         {"Character", Key::Character}, {"Other", Key::Other},
}};

// Read both ways, by NameOf from command to name and by Chosen from name to command, so names and
// commands must each stay unique; the first match wins.
constexpr std::array<std::pair<std::string_view, Command>, 12> kCommands{{
    {"calculate", Command::Calculate},
    {"clearTable", Command::ClearTable},
    {"close", Command::Close},
    {"copyTable", Command::CopyTable},
    {"saveTable", Command::SaveTable},
    {"resetView", Command::ResetView},
    {"showAllTables", Command::ShowAllTables},
    {"savePicture", Command::SavePicture},
    {"copyPicture", Command::CopyPicture},
    {"copyLink", Command::CopyLink},
    {"print", Command::Print},
    {"fullScreen", Command::FullScreen},
}};

std::string_view NameOf(Command command) {
    for (const auto& [name, c] : kCommands)
        if (c == command) return name;
    // A command without a row in kCommands reaches the page as an empty string, so a new command
    // needs its row there.
    return "";
}

std::optional<std::size_t> ControlOf(const std::string& name) { return layout::Find(name); }

val ControlName(std::optional<std::size_t> control) {
    // The index must lie within layout::kControls; no value becomes null, which the page can tell
    // from a name.
    return control ? val(std::string(layout::kControls[*control].name)) : val::null();
}

// The first character of a UTF-8 text, for the letters the window's keys use.
char32_t FirstCharacter(const std::string& text) {
    if (text.empty()) return 0;
    // Without the cast a signed char would make lead bytes of longer characters negative, and they
    // would pass the test below: "c" gives 99, while "ä" starts with 0xC3, or 195, and gives 0.
    const auto b = static_cast<unsigned char>(text[0]);
    return b < 0x80 ? b : 0;  // no key of the window's is beyond ASCII
}

controller::KeyInput InputOf(val key) {
    controller::KeyInput input;
    const std::string name = key["key"].as<std::string>();
    // A name not in the table leaves input.key at the default KeyInput gives it.
    for (const auto& [n, k] : kKeys)
        if (n == name) input.key = k;
    // The character property is read for this key alone, so the page may leave it out for the
    // others.
    if (input.key == Key::Character) input.character = FirstCharacter(key["character"].as<std::string>());
    // The braces fill the modifiers by position, so this order must follow that of their fields.
    input.modifiers = {key["shift"].as<bool>(), key["control"].as<bool>(), key["alt"].as<bool>(), key["meta"].as<bool>()};
    input.repeat = key["repeat"].as<bool>();
    return input;
}

// Also called with {} throughout this code, so the defaults of controller::Effects are what the
// page receives when an event leads to nothing.
val ToJs(const controller::Effects& e) {
    val o = val::object();
    o.set("handled", e.handled);
    o.set("focus", ControlName(e.focus));
    o.set("button", ControlName(e.button));
    o.set("press", e.press == controller::Press::Down ? "down" : e.press == controller::Press::Up ? "up" : "");
    o.set("selection", e.selection == controller::TextSelection::AllNow              ? "all"
                       : e.selection == controller::TextSelection::AllOnMouseRelease ? "allOnRelease"
                                                                                     : "");
    o.set("command", e.command ? val(std::string(NameOf(*e.command))) : val::null());
    // Rows count from 0, so -1 is free to mean that no row is to be selected, as in SelectedRow.
    o.set("row", e.selectRow ? static_cast<double>(*e.selectRow) : -1.0);
    return o;
}

val MenuToJs(const std::vector<controller::MenuEntry>& entries) {
    val all = val::array();
    for (const controller::MenuEntry& entry : entries) {
        val o = val::object();
        o.set("command", std::string(NameOf(entry.command)));
        o.set("text", std::string(entry.text));
        o.set("enabled", entry.enabled);
        // Null marks an entry that has no check mark at all, as distinct from false, one that is
        // currently unchecked.
        o.set("checked", entry.checked ? val(*entry.checked) : val::null());
        o.set("keyText", std::string(entry.keyText));
        all.call<void>("push", o);
    }
    return all;
}

// No C++ exception crosses into JavaScript: what fails does nothing.
template <class F>
val Guarded(F&& f) {
    // The callers put the reading of the key and the building of the answer inside f too, so a
    // throw there also ends here. Changes the controller made before the throw are not undone.
    try {
        return f();
    } catch (...) {
        return ToJs({});
    }
}

}  // namespace

// An unknown or empty focused name still reaches the controller, as no control; the focus and
// mouse events below stop at such a name instead.
val WindowKeys::KeyDown(val key, const std::string& focused) {
    return Guarded([&] { return ToJs(keys_.KeyDown(InputOf(key), ControlOf(focused))); });
}
val WindowKeys::FullScreenKeyDown(val key) {
    return Guarded([&] { return ToJs(keys_.FullScreenKeyDown(InputOf(key))); });
}
val WindowKeys::KeyUp(val key, const std::string& focused) {
    return Guarded([&] { return ToJs(keys_.KeyUp(InputOf(key), ControlOf(focused))); });
}

val WindowKeys::FocusTaken(const std::string& control, const std::string& reason) {
    const std::optional<std::size_t> c = ControlOf(control);
    if (!c) return ToJs({});
    using controller::FocusReason;
    // Any text other than the three tested counts as WindowActivated, a misspelt reason included.
    const FocusReason r = reason == "keyboard" ? FocusReason::Keyboard
                          : reason == "mouse"  ? FocusReason::Mouse
                          : reason == "program" ? FocusReason::Program
                                                : FocusReason::WindowActivated;
    return ToJs(keys_.FocusTaken(*c, r));
}

val WindowKeys::FocusLost(const std::string& control) {
    const std::optional<std::size_t> c = ControlOf(control);
    return ToJs(c ? keys_.FocusLost(*c) : controller::Effects{});
}

val WindowKeys::MouseReleased(const std::string& control) {
    const std::optional<std::size_t> c = ControlOf(control);
    return ToJs(c ? keys_.MouseReleased(*c) : controller::Effects{});
}

val WindowKeys::Clicked(const std::string& control) {
    const std::optional<std::size_t> c = ControlOf(control);
    return ToJs(c ? keys_.Clicked(*c) : controller::Effects{});
}

val WindowKeys::Chosen(const std::string& command) {
    for (const auto& [name, c] : kCommands)
        if (name == command) return ToJs(keys_.Chosen(c));
    return ToJs({});
}

val WindowKeys::SelectRow(double row) {
    // Written as a negation so that NaN is turned away along with negative numbers, since neither
    // converts to an index; 2.7 passes and becomes row 2.
    if (!(row >= 0)) return ToJs({});
    return Guarded([&] { return ToJs(keys_.SelectRow(static_cast<std::size_t>(row))); });
}

double WindowKeys::SelectedRow() const {
    const std::optional<std::size_t> row = keys_.SelectedRow();
    return row ? static_cast<double>(*row) : -1;
}

void WindowKeys::SetOffersLink(bool offers) { keys_.SetOffersLink(offers); }

void WindowKeys::SetPlotFullScreen(bool shown) { keys_.SetPlotFullScreen(shown); }
bool WindowKeys::PlotFullScreen() const { return keys_.PlotFullScreen(); }

// Keeps a page at one row or more: 7.8 becomes 7, while 0.4, -3 and NaN fail the comparison and
// become 1.
void WindowKeys::SetListPageRows(double rows) { keys_.SetListPageRows(rows >= 1 ? static_cast<std::size_t>(rows) : 1); }

val WindowKeys::ListMenu() const { return MenuToJs(keys_.ListMenu()); }
val WindowKeys::PlotMenu() const { return MenuToJs(keys_.PlotMenu()); }

// These strings are the method names that page scripts call, so renaming one breaks its callers.
// No constructor is registered: a script cannot create a WindowKeys and has to be given one by
// C++, which supplies the model.
EMSCRIPTEN_BINDINGS(kurvenblick_keys) {
    emscripten::class_<WindowKeys>("WindowKeys")
        .function("keyDown", &WindowKeys::KeyDown)
        .function("keyUp", &WindowKeys::KeyUp)
        .function("focusTaken", &WindowKeys::FocusTaken)
        .function("focusLost", &WindowKeys::FocusLost)
        .function("mouseReleased", &WindowKeys::MouseReleased)
        .function("clicked", &WindowKeys::Clicked)
        .function("chosen", &WindowKeys::Chosen)
        .function("selectRow", &WindowKeys::SelectRow)
        .function("selectedRow", &WindowKeys::SelectedRow)
        .function("setListPageRows", &WindowKeys::SetListPageRows)
        .function("setOffersLink", &WindowKeys::SetOffersLink)
        .function("setPlotFullScreen", &WindowKeys::SetPlotFullScreen)
        .function("plotFullScreen", &WindowKeys::PlotFullScreen)
        .function("fullScreenKeyDown", &WindowKeys::FullScreenKeyDown)
        .function("listMenu", &WindowKeys::ListMenu)
        .function("plotMenu", &WindowKeys::PlotMenu);
}
