// The window's behaviour towards the user: event in, effects out, as every
// front end asks it.
#include "window/controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "window/layout.h"
#include "window/main_window.h"

// Effects are written with the members that happen named; the others keep
// their defaults, which is what GCC's warning would have spelt out.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace controller {

// For the failure messages.
std::ostream& operator<<(std::ostream& out, const Effects& e) {
    const auto name = [](std::optional<std::size_t> c) {
        return c ? std::string(layout::kControls[*c].name) : std::string("-");
    };
    out << "{handled " << e.handled << ", focus " << name(e.focus) << ", button " << name(e.button) << " press "
        << static_cast<int>(e.press) << ", selection " << static_cast<int>(e.selection) << ", command "
        << (e.command ? static_cast<int>(*e.command) : -1) << ", row "
        << (e.selectRow ? std::to_string(*e.selectRow) : std::string("-")) << "}";
    return out;
}

}  // namespace controller

namespace {

using controller::Command;
using controller::Controller;
using controller::Effects;
using controller::FocusReason;
using controller::Key;
using controller::KeyInput;
using controller::Modifiers;
using controller::Press;
using controller::TextSelection;

std::size_t C(std::string_view name) { return controller::ControlNamed(name); }

constexpr Modifiers kNone{}, kShift{.shift = true}, kCtrl{.control = true}, kAlt{.alt = true}, kMeta{.meta = true},
    kCtrlShift{.shift = true, .control = true}, kCtrlAlt{.control = true, .alt = true},
    kAltShift{.shift = true, .alt = true};

KeyInput K(Key key, Modifiers m = kNone) { return KeyInput{.key = key, .modifiers = m}; }
KeyInput Ch(char32_t c, Modifiers m = kNone) { return KeyInput{.key = Key::Character, .character = c, .modifiers = m}; }

const Effects kPass{};
const Effects kHandled{.handled = true};
Effects FocusTo(std::string_view name) { return Effects{.handled = true, .focus = C(name)}; }
Effects Runs(Command command) { return Effects{.handled = true, .command = command}; }
Effects Row(std::size_t row) { return Effects{.handled = true, .selectRow = row}; }

// A window whose list holds one table: its header (entry 0) and the rows for x = 0, 1, 2.
struct ControllerTest : ::testing::Test {
    ControllerTest() { model.Click(window::FieldTexts{"1", "0", "0", "0", "3", "1"}); }
    window::MainWindow model;
    Controller keys{model};
};

TEST_F(ControllerTest, WhatAKeyGoingDownDoes) {
    const struct {
        std::string_view focused;
        KeyInput key;
        Effects effects;
    } cases[] = {
        // Tab and Shift+Tab through the tab order, wrapping at both ends;
        // with Ctrl, Alt or the system key they belong to the system.
        {"bberechnungen", K(Key::Tab), FocusTo("btabloeschen")},
        {"btabloeschen", K(Key::Tab), FocusTo("lb_wertetab")},
        {"lb_wertetab", K(Key::Tab), FocusTo("e_x1")},
        {"e_sw", K(Key::Tab), FocusTo("e_a")},
        {"e_c", K(Key::Tab), FocusTo("BitBtn1")},
        {"BitBtn1", K(Key::Tab), FocusTo("bberechnungen")},
        {"bberechnungen", K(Key::Tab, kShift), FocusTo("BitBtn1")},
        {"e_x1", K(Key::Tab, kShift), FocusTo("lb_wertetab")},
        {"e_a", K(Key::Tab, kCtrl), kPass},
        {"e_a", K(Key::Tab, kAlt), kPass},
        {"e_a", K(Key::Tab, kMeta), kPass},
        // The arrows move from a button, plain only; in a field they are the field's.
        {"bberechnungen", K(Key::Right), FocusTo("btabloeschen")},
        {"bberechnungen", K(Key::Down), FocusTo("btabloeschen")},
        {"bberechnungen", K(Key::Left), FocusTo("BitBtn1")},
        {"btabloeschen", K(Key::Up), FocusTo("bberechnungen")},
        {"BitBtn1", K(Key::Right), FocusTo("bberechnungen")},
        {"btabloeschen", K(Key::Right, kShift), kPass},
        {"btabloeschen", K(Key::Right, kCtrl), kPass},
        {"e_x2", K(Key::Left), kPass},
        {"e_x2", K(Key::Down), kPass},
        // Enter arms a button; no default button, no cancel button.
        {"bberechnungen", K(Key::Enter), Effects{.handled = true, .button = C("bberechnungen"), .press = Press::Down}},
        {"BitBtn1", K(Key::Enter), Effects{.handled = true, .button = C("BitBtn1"), .press = Press::Down}},
        {"bberechnungen", K(Key::Enter, kShift), kPass},
        {"bberechnungen", K(Key::Enter, kCtrl), kPass},
        {"e_a", K(Key::Enter), kHandled},
        {"lb_wertetab", K(Key::Enter), kHandled},
        {"e_a", K(Key::Escape), kHandled},
        {"bberechnungen", K(Key::Escape, kShift), kHandled},
        // Space is the button's own: it presses as it goes down and clicks as it comes up.
        {"bberechnungen", K(Key::Space), kPass},
        // Alt+C closes from anywhere, in either case; AltGr (Ctrl+Alt) types.
        {"e_a", Ch(U'c', kAlt), Runs(Command::Close)},
        {"lb_wertetab", Ch(U'C', kAltShift), Runs(Command::Close)},
        {"bberechnungen", Ch(U'c', kAlt), Runs(Command::Close)},
        {"e_a", Ch(U'c', kCtrlAlt), kPass},
        {"e_a", Ch(U'c', Modifiers{.alt = true, .meta = true}), kPass},
        {"e_a", Ch(U'c'), kPass},
        {"e_a", Ch(U'x', kAlt), kPass},
        // Ctrl+S saves from anywhere; Ctrl+Shift+S and the rest are not the window's.
        {"e_a", Ch(U's', kCtrl), Runs(Command::SaveTable)},
        {"lb_wertetab", Ch(U'S', kCtrl), Runs(Command::SaveTable)},
        {"bberechnungen", Ch(U's', kCtrl), Runs(Command::SaveTable)},
        {"e_a", Ch(U'S', kCtrlShift), kPass},
        {"e_a", Ch(U's', kCtrlAlt), kPass},
        {"e_a", Ch(U's', kMeta), kPass},
        {"e_a", Ch(U's'), kPass},
        // Ctrl+P prints from anywhere, the same way.
        {"e_a", Ch(U'p', kCtrl), Runs(Command::Print)},
        {"lb_wertetab", Ch(U'P', kCtrl), Runs(Command::Print)},
        {"btabloeschen", Ch(U'p', kCtrl), Runs(Command::Print)},
        {"e_a", Ch(U'P', kCtrlShift), kPass},
        {"e_a", Ch(U'p', kCtrlAlt), kPass},
        {"e_a", Ch(U'p'), kPass},
        // The copy keys copy the whole list while it has the focus; a field copies its own text.
        {"lb_wertetab", Ch(U'c', kCtrl), Runs(Command::CopyTable)},
        {"lb_wertetab", Ch(U'C', kCtrl), Runs(Command::CopyTable)},
        {"lb_wertetab", K(Key::Insert, kCtrl), Runs(Command::CopyTable)},
        {"lb_wertetab", K(Key::Copy), Runs(Command::CopyTable)},
        {"lb_wertetab", Ch(U'c', kCtrlShift), kPass},
        {"lb_wertetab", Ch(U'c', kCtrlAlt), kPass},
        {"lb_wertetab", K(Key::Insert), kPass},
        {"e_a", Ch(U'c', kCtrl), kPass},
        {"e_a", K(Key::Insert, kCtrl), kPass},
        // The list's keys, from no selection: plain or with Ctrl; not with Shift, Alt or the system key.
        {"lb_wertetab", K(Key::Down), Row(0)},
        {"lb_wertetab", K(Key::Up), Row(0)},
        {"lb_wertetab", K(Key::End), Row(3)},
        {"lb_wertetab", K(Key::End, kCtrl), Row(3)},
        {"lb_wertetab", K(Key::PageDown), Row(0)},  // a page of one row
        {"lb_wertetab", K(Key::Home, kCtrl), Row(0)},
        {"lb_wertetab", K(Key::Down, kShift), kPass},
        {"lb_wertetab", K(Key::Down, kAlt), kPass},
        {"lb_wertetab", K(Key::End, kMeta), kPass},
        {"lb_wertetab", K(Key::Left), kHandled},  // never sideways
        {"lb_wertetab", K(Key::Right, kCtrl), kHandled},
        {"lb_wertetab", K(Key::Other), kPass},
        // The list's keys are the list's only.
        {"e_a", K(Key::End), kPass},
        {"bberechnungen", K(Key::Home), kPass},
    };
    for (const auto& c : cases) {
        Controller fresh{model};
        model.SelectEntry(std::nullopt);
        EXPECT_EQ(fresh.KeyDown(c.key, C(c.focused)), c.effects)
            << c.focused << " key " << static_cast<int>(c.key.key) << " '" << static_cast<char>(c.key.character) << "'";
    }
}

TEST_F(ControllerTest, TheFocusPassesOverWhatCannotTakeItAndAltCNeedsTheCloseButton) {
    keys.SetCanFocus([](std::size_t control) { return control != C("btabloeschen") && control != C("BitBtn1"); });
    EXPECT_EQ(keys.KeyDown(K(Key::Tab), C("bberechnungen")), FocusTo("lb_wertetab"));
    EXPECT_EQ(keys.KeyDown(K(Key::Tab), C("e_c")), FocusTo("bberechnungen"));
    EXPECT_EQ(keys.KeyDown(K(Key::Left), C("bberechnungen")), FocusTo("e_c"));
    EXPECT_EQ(keys.KeyDown(Ch(U'c', kAlt), C("e_a")), kPass);
    // Nothing focused: Tab starts at the first stop, Shift+Tab at the last.
    keys.SetCanFocus({});
    EXPECT_EQ(keys.KeyDown(K(Key::Tab), std::nullopt), FocusTo("bberechnungen"));
    EXPECT_EQ(keys.KeyDown(K(Key::Tab, kShift), std::nullopt), FocusTo("BitBtn1"));
}

// A run of events, each with the effects it must have.
struct Step {
    enum { Down, Up, Focus, Lost, Release, Click } what;
    std::string_view control;
    KeyInput key;
    FocusReason reason;
    Effects effects;
};

void Play(Controller& keys, std::initializer_list<Step> steps) {
    int n = 0;
    for (const Step& s : steps) {
        const std::size_t c = C(s.control);
        Effects got;
        switch (s.what) {
        case Step::Down: got = keys.KeyDown(s.key, c); break;
        case Step::Up: got = keys.KeyUp(s.key, c); break;
        case Step::Focus: got = keys.FocusTaken(c, s.reason); break;
        case Step::Lost: got = keys.FocusLost(c); break;
        case Step::Release: got = keys.MouseReleased(c); break;
        case Step::Click: got = keys.Clicked(c); break;
        }
        EXPECT_EQ(got, s.effects) << "step " << n << " on " << s.control;
        ++n;
    }
}

TEST_F(ControllerTest, EnterClicksAsItComesUpOnTheButtonItWentDownOn) {
    const KeyInput enter = K(Key::Enter);
    const auto down = [](std::string_view b) { return Effects{.handled = true, .button = C(b), .press = Press::Down}; };
    const auto up = [](std::string_view b, std::optional<Command> command = std::nullopt) {
        return Effects{.handled = true, .button = C(b), .press = Press::Up, .command = command};
    };
    Play(keys, {
        // Down and up on each button: its command, as the key comes up.
        {Step::Down, "bberechnungen", enter, {}, down("bberechnungen")},
        {Step::Down, "bberechnungen", KeyInput{.key = Key::Enter, .repeat = true}, {}, kHandled},
        {Step::Up, "bberechnungen", KeyInput{.key = Key::Enter, .repeat = true}, {}, kHandled},
        {Step::Up, "bberechnungen", enter, {}, up("bberechnungen", Command::Calculate)},
        {Step::Down, "btabloeschen", enter, {}, down("btabloeschen")},
        {Step::Up, "btabloeschen", enter, {}, up("btabloeschen", Command::ClearTable)},
        {Step::Down, "BitBtn1", enter, {}, down("BitBtn1")},
        {Step::Up, "BitBtn1", enter, {}, up("BitBtn1", Command::Close)},
        // Up without a down clicks nothing.
        {Step::Up, "bberechnungen", enter, {}, kHandled},
        // The focus leaves between down and up: the button comes up, nothing is clicked.
        {Step::Down, "bberechnungen", enter, {}, down("bberechnungen")},
        {Step::Lost, "bberechnungen", {}, {}, Effects{.button = C("bberechnungen"), .press = Press::Up}},
        {Step::Focus, "btabloeschen", {}, FocusReason::Keyboard, {}},
        {Step::Up, "btabloeschen", enter, {}, kHandled},
        // Down on a button, a mouse click into a field: the same.
        {Step::Down, "btabloeschen", enter, {}, down("btabloeschen")},
        {Step::Focus, "e_a", {}, FocusReason::Mouse,
         Effects{.button = C("btabloeschen"), .press = Press::Up, .selection = TextSelection::AllOnMouseRelease}},
        {Step::Up, "e_a", enter, {}, kHandled},
        // Down in a field, up on a button: nothing.
        {Step::Down, "e_a", enter, {}, kHandled},
        {Step::Up, "bberechnungen", enter, {}, kHandled},
        // Shift comes with the release: nothing is clicked, the button comes up.
        {Step::Down, "bberechnungen", enter, {}, down("bberechnungen")},
        {Step::Up, "bberechnungen", K(Key::Enter, kShift), {}, up("bberechnungen")},
        // A click by mouse or Space: the button's command at once.
        {Step::Click, "bberechnungen", {}, {}, Effects{.command = Command::Calculate}},
        {Step::Click, "BitBtn1", {}, {}, Effects{.command = Command::Close}},
        {Step::Click, "e_a", {}, {}, {}},
        // Other keys coming up are the controls'.
        {Step::Up, "bberechnungen", K(Key::Tab), {}, kPass},
        {Step::Up, "bberechnungen", K(Key::Space), {}, kPass},
    });
}

TEST_F(ControllerTest, AFieldSelectsItsTextByHowItTookTheFocus) {
    const Effects allNow{.selection = TextSelection::AllNow};
    const Effects onRelease{.selection = TextSelection::AllOnMouseRelease};
    Play(keys, {
        {Step::Focus, "e_a", {}, FocusReason::Keyboard, allNow},
        {Step::Focus, "e_b", {}, FocusReason::Program, allNow},
        {Step::Focus, "e_c", {}, FocusReason::WindowActivated, {}},  // after a dialog, say: as it was
        {Step::Release, "e_c", {}, {}, {}},
        // A click into a field: all of it as the button comes up, then the caret as usual.
        {Step::Focus, "e_x1", {}, FocusReason::Mouse, onRelease},
        {Step::Release, "e_x1", {}, {}, allNow},
        {Step::Release, "e_x1", {}, {}, {}},
        // Left before the button came up: nothing to select.
        {Step::Focus, "e_x2", {}, FocusReason::Mouse, onRelease},
        {Step::Lost, "e_x2", {}, {}, {}},
        {Step::Release, "e_x2", {}, {}, {}},
        // The button comes up over another control.
        {Step::Focus, "e_sw", {}, FocusReason::Mouse, onRelease},
        {Step::Release, "lb_wertetab", {}, {}, {}},
        // Controls that are no fields select nothing.
        {Step::Focus, "lb_wertetab", {}, FocusReason::Keyboard, {}},
        {Step::Focus, "bberechnungen", {}, FocusReason::Mouse, {}},
        {Step::Release, "bberechnungen", {}, {}, {}},
    });
}

TEST_F(ControllerTest, TheSelectionIsKeptHereAndStaysAsRowsAreAppended) {
    EXPECT_EQ(keys.SelectedRow(), std::nullopt);
    EXPECT_EQ(keys.SelectRow(2), Row(2));
    EXPECT_EQ(keys.SelectedRow(), 2u);
    EXPECT_EQ(model.MarkedEntry(), 2u);
    // Another click appends a table: the selection stays, the plot shows
    // the new table and so marks nothing.
    model.Click(window::FieldTexts{"2", "0", "0", "0", "2", "1"});
    ASSERT_EQ(model.Rows().Count(), 7u);
    EXPECT_EQ(keys.SelectedRow(), 2u);
    EXPECT_EQ(model.MarkedEntry(), std::nullopt);
    // The keys go on from the selection; its table comes back on the plot.
    keys.SetListPageRows(3);
    EXPECT_EQ(keys.KeyDown(K(Key::Down), C("lb_wertetab")), Row(3));
    EXPECT_EQ(model.MarkedEntry(), 3u);
    EXPECT_EQ(keys.KeyDown(K(Key::PageDown), C("lb_wertetab")), Row(5));
    EXPECT_EQ(keys.KeyDown(K(Key::Down), C("lb_wertetab")), Row(6));
    EXPECT_EQ(keys.KeyDown(K(Key::Down), C("lb_wertetab")), Row(6));
    // A header is selected, and marks nothing on the plot.
    EXPECT_EQ(keys.SelectRow(4), Row(4));
    EXPECT_EQ(keys.SelectedRow(), 4u);
    EXPECT_EQ(model.MarkedEntry(), std::nullopt);
    // A row beyond the list selects nothing new.
    EXPECT_EQ(keys.SelectRow(7), kHandled);
    EXPECT_EQ(keys.SelectedRow(), 4u);
    // The rows go, and the selection with them; the keys then do nothing.
    model.Clear();
    EXPECT_EQ(keys.SelectedRow(), std::nullopt);
    EXPECT_EQ(keys.KeyDown(K(Key::Down), C("lb_wertetab")), kHandled);
    EXPECT_EQ(keys.SelectedRow(), std::nullopt);
}

TEST_F(ControllerTest, TheContextMenusEntriesInOrder) {
    using controller::MenuEntry;
    const std::vector<MenuEntry> list{
        {Command::CopyTable, "Tabelle kopieren", true, std::nullopt, "Strg+C"},
        {Command::SaveTable, "Tabelle speichern\u2026", true, std::nullopt, "Strg+S"},
        {Command::Print, "Drucken\u2026", true, std::nullopt, "Strg+P"},
    };
    EXPECT_EQ(keys.ListMenu(), list);
    std::vector<MenuEntry> plot{
        {Command::ResetView, "Ansicht zur\u00fccksetzen", true, std::nullopt, ""},
        {Command::ShowAllTables, "Alle Tabellen zeigen", true, true, ""},
        {Command::FullScreen, "Vollbild", true, false, ""},
        {Command::SavePicture, "Bild speichern\u2026", true, std::nullopt, ""},
        {Command::CopyPicture, "Bild kopieren", true, std::nullopt, ""},
        {Command::Print, "Drucken\u2026", true, std::nullopt, "Strg+P"},
    };
    EXPECT_EQ(keys.PlotMenu(), plot);
    model.SetShowAllTables(false);
    plot[1].checked = false;
    EXPECT_EQ(keys.PlotMenu(), plot);
    // "Vollbild" reads as checked while the plot is shown full screen.
    keys.SetPlotFullScreen(true);
    plot[2].checked = true;
    EXPECT_EQ(keys.PlotMenu(), plot);
    keys.SetPlotFullScreen(false);
    // Each entry runs its command.
    for (const auto& menu : {keys.ListMenu(), keys.PlotMenu()})
        for (const MenuEntry& entry : menu) EXPECT_EQ(keys.Chosen(entry.command), Effects{.command = entry.command});
}

}  // namespace

TEST_F(ControllerTest, EscapeLeavesTheFullScreenPlotAndDoesNothingInTheWindow) {
    const Effects leave{.handled = true, .command = Command::FullScreen};
    // In the window Escape is taken and does nothing, wherever the focus is.
    for (const char* name : {"e_a", "lb_wertetab", "bberechnungen"})
        EXPECT_EQ(keys.KeyDown(K(Key::Escape), C(name)), kHandled) << name;
    // Before the plot is full screen, its keys are not the plot's.
    EXPECT_EQ(keys.FullScreenKeyDown(K(Key::Escape)), Effects{});
    keys.SetPlotFullScreen(true);
    struct Case {
        controller::KeyInput key;
        Effects effects;
    } const cases[] = {
        {K(Key::Escape), leave},
        {K(Key::Escape, kShift), Effects{}},
        {K(Key::Escape, kCtrl), Effects{}},
        {Ch(U'p', kCtrl), Effects{.handled = true, .command = Command::Print}},
        {Ch(U'P', kCtrl), Effects{.handled = true, .command = Command::Print}},
        {Ch(U'p'), Effects{}},
        {K(Key::Enter), Effects{}},
        {K(Key::Tab), Effects{}},
    };
    for (const Case& c : cases) EXPECT_EQ(keys.FullScreenKeyDown(c.key), c.effects) << static_cast<int>(c.key.key);
    // The menu's entry leaves as Escape does.
    EXPECT_EQ(keys.Chosen(Command::FullScreen), Effects{.command = Command::FullScreen});
    keys.SetPlotFullScreen(false);
    EXPECT_EQ(keys.FullScreenKeyDown(K(Key::Escape)), Effects{});
}
