/*
 * Turns key, focus, mouse, button and menu events into an Effects value for the caller to carry
 * out. KeyDown tries the window's letter keys first, then the list's own keys, and leaves the rest
 * to window_keys. Two members tie separate calls together: armed_ spans Enter going down and
 * coming up, and selectOnRelease_ spans a click into a field and the mouse button's release.
 * Events must therefore be passed on in the order they happen, focus changes included. The list's
 * selection is kept in the model, which also supplies the row count.
 */
#include "window/controller.h"

#include <stdexcept>

#include "window/layout.h"
#include "window/list_keys.h"
#include "window/list_link.h"
#include "window/main_window.h"
#include "window/save_types.h"
#include "window/window_keys.h"

// Effects are written with the members that happen named; the others keep
// their defaults, which is what GCC's warning would have spelt out.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace controller {

namespace {

// The key texts the menus show: the window's texts are German.
constexpr std::string_view kCopyKeyText = "Strg+C";
constexpr std::string_view kSaveKeyText = "Strg+S";
constexpr std::string_view kPrintKeyText = "Strg+P";

// The system key is lost here, so callers must deal with meta themselves: KeyDown returns early on
// it and KeyUp counts it in wentDownHere.
window_keys::Modifiers Basic(const Modifiers& m) { return {m.shift, m.control, m.alt}; }

// Control must equal the argument and the other three must be up, so a shortcut with one modifier
// too many does not match.
bool Only(const Modifiers& m, bool control) { return !m.shift && !m.alt && !m.meta && m.control == control; }

// upper must be a capital from A to Z, since the small letter is found by offset: 'C' is 67, and
// 67 - 65 + 97 = 99 is 'c'. Caps Lock thus makes no difference.
bool IsLetter(const KeyInput& key, char32_t upper) {
    return key.key == Key::Character && (key.character == upper || key.character == upper - U'A' + U'a');
}

// No focus, or an index past the table, counts as a Label, which FocusedKind turns into Other; the
// table is not read out of bounds.
layout::Kind KindOf(std::optional<std::size_t> control) {
    return control && *control < layout::kControls.size() ? layout::kControls[*control].kind : layout::Kind::Label;
}

window_keys::Focused FocusedKind(std::optional<std::size_t> control) {
    switch (KindOf(control)) {
    case layout::Kind::PushButton:
    case layout::Kind::CloseButton: return window_keys::Focused::Button;
    case layout::Kind::EntryField: return window_keys::Focused::Field;
    case layout::Kind::ListBox: return window_keys::Focused::List;
    default: return window_keys::Focused::Other;
    }
}

window_keys::Key BasicKey(Key key) {
    switch (key) {
    case Key::Tab: return window_keys::Key::Tab;
    case Key::Left: return window_keys::Key::Left;
    case Key::Up: return window_keys::Key::Up;
    case Key::Right: return window_keys::Key::Right;
    case Key::Down: return window_keys::Key::Down;
    case Key::Enter: return window_keys::Key::Enter;
    case Key::Escape: return window_keys::Key::Escape;
    default: return window_keys::Key::Other;
    }
}

std::optional<list_keys::Move> ListMove(Key key) {
    switch (key) {
    case Key::Down: return list_keys::Move::Down;
    case Key::Up: return list_keys::Move::Up;
    case Key::PageDown: return list_keys::Move::PageDown;
    case Key::PageUp: return list_keys::Move::PageUp;
    case Key::Home: return list_keys::Move::Home;
    case Key::End: return list_keys::Move::End;
    default: return std::nullopt;
    }
}

// Looked up at compile time: a layout without this name stops the build instead of failing at run
// time.
constexpr std::size_t kCloseButton = *layout::Find("BitBtn1");

Effects Handled() { return Effects{.handled = true}; }

}  // namespace

std::size_t ControlNamed(std::string_view name) { return layout::IndexOf(name); }

Controller::Controller(window::MainWindow& model) : model_(model) {}

// Translates between two numberings: focused and the result are places in kControls, while
// NextTabStop counts places in kTabOrder. from stays empty when nothing has the focus or the
// focused control is no tab stop.
std::optional<std::size_t> Controller::NextStop(std::optional<std::size_t> focused, int step) const {
    std::optional<std::size_t> from;
    for (std::size_t s = 0; s < layout::kTabOrder.size(); ++s)
        if (focused && layout::kTabOrder[s] == *focused) from = s;
    const std::optional<std::size_t> stop = window_keys::NextTabStop(
        from, step, [this](std::size_t s) { return !canFocus_ || canFocus_(layout::kTabOrder[s]); });
    // With no stop to go to, KeyDown still answers handled but leaves focus empty, so the focus
    // stays where it is.
    if (!stop) return std::nullopt;
    return layout::kTabOrder[*stop];
}

Effects Controller::KeyDown(const KeyInput& key, std::optional<std::size_t> focused) {
    const Modifiers& m = key.modifiers;
    // Keys of the whole window, whichever control has the focus. Alt+C
    // clicks the close button where it can take the focus (AltGr, which is
    // Ctrl+Alt, types a character instead).
    if (IsLetter(key, U'C') && m.alt && !m.control && !m.meta) {
        // Unhandled, so the key goes on to the control. Shift is not tested: Alt+Shift+C takes the
        // same path as Alt+C.
        if (canFocus_ && !canFocus_(kCloseButton)) return Effects{};
        return Effects{.handled = true, .command = Command::Close};
    }
    // Ctrl+S saves the list; Ctrl+Shift+S is no key of the window's.
    if (IsLetter(key, U'S') && Only(m, true)) return Effects{.handled = true, .command = Command::SaveTable};
    // Ctrl+P prints the worksheet, in place of a browser's print of the screen.
    if (IsLetter(key, U'P') && Only(m, true)) return Effects{.handled = true, .command = Command::Print};

    // The list's keys must be dealt with before OnKeyDown, which can answer an arrow key with a
    // move of the focus.
    const layout::Kind kind = KindOf(focused);
    if (kind == layout::Kind::ListBox) {
        // The copy keys copy the whole list, in place of a toolkit's copy of one row.
        if (((IsLetter(key, U'C') || key.key == Key::Insert) && Only(m, true)) || (key.key == Key::Copy && m.None()))
            return Effects{.handled = true, .command = Command::CopyTable};
        // The keys that move the selection, plain or with Ctrl alike (one row
        // is selected at a time); with Shift, Alt or the system key they are not ours.
        if (const std::optional<list_keys::Move> move = ListMove(key.key); move && !m.shift && !m.alt && !m.meta) {
            // An empty list has no row to move to; the key is swallowed all the same, so RowAfter
            // is asked only with a count of at least 1.
            const std::size_t count = model_.Rows().Count();
            if (count == 0) return Handled();
            return SelectRow(list_keys::RowAfter(*move, SelectedRow(), count, pageRows_));
        }
        // The list never scrolls sideways.
        if ((key.key == Key::Left || key.key == Key::Right) && !m.alt && !m.meta) return Handled();
    }

    // The system key belongs to the system with every key.
    if (m.meta && key.key != Key::Escape) return Effects{};
    // Escape is the one key that gets here with the system key down, and as Basic drops that
    // modifier it is judged like Escape without it.
    switch (window_keys::OnKeyDown(BasicKey(key.key), Basic(m), FocusedKind(focused), key.repeat)) {
    case window_keys::Action::Pass: return Effects{};
    case window_keys::Action::Ignore: {
        Effects effects = Handled();
        // Enter went down elsewhere: a button armed before clicks on nothing.
        if (key.key == Key::Enter && !key.repeat && armed_) {
            // Clearing armed_ makes the later KeyUp find wentDownHere false. Repeats are excluded
            // above so that holding Enter down does not disarm its own button.
            effects.button = armed_;
            effects.press = Press::Up;
            armed_.reset();
        }
        return effects;
    }
    case window_keys::Action::FocusNext:
    case window_keys::Action::FocusPrevious: {
        // The direction is read from the key, not from the action, so both cases share it:
        // Shift+Tab gives -1, Tab, Right and Down give 1, Left and Up give -1.
        const int step = key.key == Key::Tab ? (m.shift ? -1 : 1) : (key.key == Key::Right || key.key == Key::Down ? 1 : -1);
        return Effects{.handled = true, .focus = NextStop(focused, step)};
    }
    case window_keys::Action::ArmEnter:
        // Nothing runs yet: the button is only shown pressed, and KeyUp decides whether this
        // becomes a click.
        armed_ = focused;
        return Effects{.handled = true, .button = focused, .press = Press::Down};
    case window_keys::Action::Click: return Handled();
    }
    return Effects{};
}

Effects Controller::KeyUp(const KeyInput& key, std::optional<std::size_t> focused) {
    if (key.key != Key::Enter) return Effects{};
    // The key is still held down, so armed_ is kept for the real release.
    if (key.repeat) return Handled();
    // Enter clicks as it comes up, plain, on the button it went down on.
    const bool wentDownHere = armed_ && focused == armed_ && !key.modifiers.meta;
    const window_keys::Action action =
        window_keys::OnKeyUp(window_keys::Key::Enter, Basic(key.modifiers), FocusedKind(focused), wentDownHere);
    // The button is shown released whatever the action was. wentDownHere has to be worked out
    // before this call, which clears armed_.
    Effects effects = Release(Handled());
    // Just the command is taken from Clicked, so that handled, button and press survive: Enter on
    // bberechnungen answers handled, that button, Up and Calculate together.
    if (action == window_keys::Action::Click && focused) effects.command = Clicked(*focused).command;
    return effects;
}

// Adds the button's release to the effects passed in and leaves their other members alone. With
// nothing armed it changes nothing, so a second call is harmless.
Effects Controller::Release(Effects effects) {
    if (armed_) {
        effects.button = armed_;
        effects.press = Press::Up;
        armed_.reset();
    }
    return effects;
}

Effects Controller::FocusTaken(std::size_t control, FocusReason reason) {
    Effects effects;
    // Enter that went down on another control clicks nothing as it comes up here.
    if (armed_ && *armed_ != control) effects = Release(effects);
    // A selection still waiting for the mouse belongs to the previous focus change and must not
    // fire after this one.
    selectOnRelease_.reset();
    if (KindOf(control) != layout::Kind::EntryField) return effects;
    window_keys::FocusReason basic = window_keys::FocusReason::WindowActivated;
    switch (reason) {
    case FocusReason::Keyboard: basic = window_keys::FocusReason::Keyboard; break;
    case FocusReason::Mouse: basic = window_keys::FocusReason::Mouse; break;
    case FocusReason::Program: basic = window_keys::FocusReason::Program; break;
    case FocusReason::WindowActivated: basic = window_keys::FocusReason::WindowActivated; break;
    }
    switch (window_keys::OnFieldFocus(basic)) {
    case window_keys::Selection::AllNow: effects.selection = TextSelection::AllNow; break;
    case window_keys::Selection::AllOnMouseRelease:
        effects.selection = TextSelection::AllOnMouseRelease;
        // Remembered so that MouseReleased can answer AllNow for this field, once.
        selectOnRelease_ = control;
        break;
    case window_keys::Selection::Unchanged: break;
    }
    return effects;
}

// An empty optional equals no control, so both tests fail when nothing is pending. If the focus
// leaves a button while Enter is held, the button comes up here and the later KeyUp clicks
// nothing.
Effects Controller::FocusLost(std::size_t control) {
    if (selectOnRelease_ == control) selectOnRelease_.reset();
    return armed_ == control ? Release(Effects{}) : Effects{};
}

Effects Controller::MouseReleased(std::size_t control) {
    // A release over another control leaves the pending field as it is.
    if (selectOnRelease_ != control) return Effects{};
    // Further clicks while the field keeps the focus place the caret as usual.
    selectOnRelease_.reset();
    return Effects{.selection = TextSelection::AllNow};
}

// Gives the command of a button, for the mouse and for KeyUp alike. Controls without a command,
// and indexes past the table, give empty effects.
Effects Controller::Clicked(std::size_t control) {
    if (control >= layout::kControls.size()) return Effects{};
    const std::string_view name = layout::kControls[control].name;
    if (name == "bberechnungen") return Effects{.command = Command::Calculate};
    if (name == "btabloeschen") return Effects{.command = Command::ClearTable};
    if (control == kCloseButton) return Effects{.command = Command::Close};
    return Effects{};
}

// Both menus are built afresh, so the enabled flags are those of this moment. A command listed in
// both, such as Print, is refused if either entry is disabled; one listed in neither, such as
// Calculate, passes through.
Effects Controller::Chosen(Command command) {
    for (const auto& menu : {ListMenu(), PlotMenu()})
        for (const MenuEntry& entry : menu)
            if (entry.command == command && !entry.enabled) return Effects{};
    return Effects{.command = command};
}

Effects Controller::FullScreenKeyDown(const KeyInput& key) const {
    if (!plotFullScreen_) return Effects{};
    // plotFullScreen_ is not changed here: it holds until the front end reports the new state
    // through SetPlotFullScreen.
    if (key.key == Key::Escape && key.modifiers.None()) return Effects{.handled = true, .command = Command::FullScreen};
    if (IsLetter(key, U'P') && Only(key.modifiers, true)) return Effects{.handled = true, .command = Command::Print};
    return Effects{};
}

Effects Controller::SelectRow(std::size_t row) {
    // Rows count from 0, so with 5 rows, row 5 is already refused. The selection then stays as it
    // was and selectRow stays empty.
    if (row >= model_.Rows().Count()) return Effects{.handled = true};
    model_.SelectEntry(row);
    return Effects{.handled = true, .selectRow = row};
}

std::optional<std::size_t> Controller::SelectedRow() const { return model_.SelectedEntry(); }

std::vector<MenuEntry> Controller::ListMenu() const {
    std::vector<MenuEntry> menu{
        MenuEntry{.command = Command::CopyTable, .text = layout::kCopyTableText, .keyText = kCopyKeyText},
        MenuEntry{.command = Command::SaveTable, .text = save_types::kSaveTableText, .keyText = kSaveKeyText},
        MenuEntry{.command = Command::Print, .text = save_types::kPrintText, .keyText = kPrintKeyText},
    };
    // Added at the end, so the entries before it keep their places whether or not the link is
    // offered.
    if (offersLink_) menu.push_back(MenuEntry{.command = Command::CopyLink, .text = list_link::kCopyLinkText});
    return menu;
}

// Setting checked, even to false, makes an entry a check item; the entries that leave it empty are
// plain ones. The states are read at each call, so a menu kept from earlier can be out of date.
std::vector<MenuEntry> Controller::PlotMenu() const {
    return {
        MenuEntry{.command = Command::ResetView, .text = layout::kResetViewText},
        MenuEntry{.command = Command::ShowAllTables, .text = layout::kShowAllTablesText, .checked = model_.ShowsAllTables()},
        MenuEntry{.command = Command::FullScreen, .text = layout::kFullScreenText, .checked = plotFullScreen_},
        MenuEntry{.command = Command::SavePicture, .text = save_types::kSavePictureText},
        MenuEntry{.command = Command::CopyPicture, .text = save_types::kCopyPictureText},
        MenuEntry{.command = Command::Print, .text = save_types::kPrintText, .keyText = kPrintKeyText},
    };
}

}  // namespace controller
