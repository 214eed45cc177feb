// The window's behaviour towards the user, the same in every front end: what
// a key, a change of focus, a click or a menu entry does. A front end
// translates its toolkit's events into these terms in one place, does what
// the answer (Effects) says and keeps no rule of its own: it moves the focus
// where the answer says, shows a button pressed or not, selects a field's
// text, runs the command, shows the list's selection (which it never keeps
// itself) and builds the context menus from the entries given here.
//
// Controls are named by their place in layout::kControls.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace window {
class MainWindow;
}

namespace controller {

// The keys these rules know; every other key is Other. Character: a key
// that types a character, given as character (upper or lower case).
enum class Key { Tab, Left, Up, Right, Down, Enter, Space, Escape, PageUp, PageDown, Home, End, Insert, Copy, Character, Other };

struct Modifiers {
    // control: the platform's command key (Cmd on a Mac's browser).
    bool shift = false, control = false, alt = false, meta = false;
    bool None() const { return !shift && !control && !alt && !meta; }
    bool operator==(const Modifiers&) const = default;
};

struct KeyInput {
    Key key = Key::Other;
    char32_t character = 0;  // Key::Character only
    Modifiers modifiers = {};
    bool repeat = false;     // a repeat of a key held down
};

// What a command does is the front end's (it reads its fields, opens its
// dialogs, writes its clipboard); when it runs is decided here.
enum class Command {
    Calculate,      // bberechnungen
    ClearTable,     // btabloeschen
    Close,          // BitBtn1, Alt+C
    CopyTable,      // the list's menu and copy keys
    SaveTable,      // the list's menu and Ctrl+S
    ResetView,      // the plot's menu (and a double click on the plot)
    ShowAllTables,  // the plot's menu: toggles MainWindow::ShowsAllTables
    SavePicture,
    CopyPicture,
    CopyLink,       // the list's menu, where the front end offers it: the list as a link
    Print,          // both menus and Ctrl+P: the worksheet of the list and the plot
    FullScreen,     // the plot's menu: the plot alone on the whole screen, or back to the window
};

// How a control took the focus.
enum class FocusReason { Keyboard, Mouse, Program, WindowActivated };

// What an entry field does with its text.
enum class TextSelection {
    Unchanged,          // as it was
    AllNow,             // its whole text at once
    AllOnMouseRelease,  // its whole text as the left mouse button comes up
};

// A button's pressed look, for the one named in Effects::button.
enum class Press { Unchanged, Down, Up };

struct Effects {
    // The key goes no further: not to the control, not to the toolkit.
    // false: the control does with it what it does.
    bool handled = false;
    std::optional<std::size_t> focus;  // the control that gets the focus
    std::optional<std::size_t> button;  // shown pressed or released (press)
    Press press = Press::Unchanged;
    TextSelection selection = TextSelection::Unchanged;  // of the control the event names
    std::optional<Command> command;                     // to run, after the rest
    std::optional<std::size_t> selectRow;               // the list's row now selected: show it, bring it into sight
    bool operator==(const Effects&) const = default;
};

// An entry of a context menu.
struct MenuEntry {
    Command command;
    std::string_view text;      // UTF-8, as shown
    bool enabled = true;
    std::optional<bool> checked;  // a check item, and whether it is checked
    std::string_view keyText;   // the key that does the same, "" for none
    bool operator==(const MenuEntry&) const = default;
};

// The control of this name, a place in layout::kControls.
std::size_t ControlNamed(std::string_view name);

class Controller {
public:
    // model: the window whose list's selection this keeps; it outlives the controller.
    explicit Controller(window::MainWindow& model);

    // Whether a control can take the focus now (shown and enabled): every
    // one unless the front end says otherwise.
    void SetCanFocus(std::function<bool(std::size_t control)> canFocus) { canFocus_ = std::move(canFocus); }
    // Whether the list's menu offers "Link kopieren": a front end with an
    // address of its own to hand on (a page) says so; off at first.
    void SetOffersLink(bool offers) { offersLink_ = offers; }
    // Whether the plot is shown alone on the whole screen ("Vollbild"): the
    // front end says so as its full-screen view comes and goes, also when
    // it goes by itself (a browser leaving full screen on its own key).
    // Command::FullScreen brings that view when it is off, the window back
    // when it is on.
    void SetPlotFullScreen(bool shown) { plotFullScreen_ = shown; }
    bool PlotFullScreen() const { return plotFullScreen_; }
    // The rows the list shows at once, for Page Up and Page Down.
    void SetListPageRows(std::size_t rows) { pageRows_ = rows; }

    // A key going down and coming up; focused: the control with the focus, if any.
    Effects KeyDown(const KeyInput& key, std::optional<std::size_t> focused);
    Effects KeyUp(const KeyInput& key, std::optional<std::size_t> focused);
    // A control took the focus, lost it, saw the left mouse button come up.
    Effects FocusTaken(std::size_t control, FocusReason reason);
    Effects FocusLost(std::size_t control);
    Effects MouseReleased(std::size_t control);
    // A key going down in the full-screen plot, which has no controls:
    // Escape brings the window back (in the window itself it does nothing);
    // Ctrl+P prints as in the window; every other key is the toolkit's.
    Effects FullScreenKeyDown(const KeyInput& key) const;
    // A button clicked by the mouse (or the toolkit's own Space), a menu entry chosen.
    Effects Clicked(std::size_t control);
    Effects Chosen(Command command);

    // The list's selection: a row pressed in the list (either mouse button),
    // or the row a click on the plot chose. The model shows its table.
    Effects SelectRow(std::size_t row);
    std::optional<std::size_t> SelectedRow() const;

    // The context menus' entries, in order.
    std::vector<MenuEntry> ListMenu() const;
    std::vector<MenuEntry> PlotMenu() const;

private:
    std::optional<std::size_t> NextStop(std::optional<std::size_t> focused, int step) const;
    Effects Release(Effects effects);

    window::MainWindow& model_;
    std::function<bool(std::size_t)> canFocus_;
    std::size_t pageRows_ = 1;
    bool offersLink_ = false;
    bool plotFullScreen_ = false;
    std::optional<std::size_t> armed_;         // the button Enter went down on
    std::optional<std::size_t> selectOnRelease_;  // the field clicked into
};

}  // namespace controller
