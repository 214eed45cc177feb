// The window's keyboard rules, the same in every front end: what a key does
// given its modifiers and the kind of control that has the focus. A front
// end turns its key events into these terms, does what the answer says and
// keeps for itself only where Enter went down.
//
// Tab and Shift+Tab move through the tab order and wrap around; while a
// button has the focus the plain arrow keys move too; Enter without Shift,
// Ctrl or Alt clicks the focused button as it comes up, only if it went
// down there; there is no default and no cancel button; Alt+C clicks the
// close button from anywhere; a field that takes the focus from the
// keyboard selects its whole text, one clicked into as the button comes up.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace window_keys {

enum class Key { Tab, Left, Up, Right, Down, Enter, Escape, Other };

struct Modifiers {
    bool shift = false, control = false, alt = false;
    bool None() const { return !shift && !control && !alt; }
};

// The kind of the control that has the focus.
enum class Focused { Button, Field, List, Other };

enum class Action {
    Pass,           // not a key of these rules: the control does with it what it does
    Ignore,         // the key does nothing at all (it goes to no control)
    FocusNext,      // to the next control of the tab order, wrapping around
    FocusPrevious,  // to the previous one
    ArmEnter,       // Enter went down on this button: shown pressed, it clicks as Enter comes up here
    Click,          // the focused button is clicked
};

// A key going down; autoRepeat for the repeats of a key held down.
Action OnKeyDown(Key key, Modifiers modifiers, Focused focused, bool autoRepeat);
// A key coming up; wentDownHere: Enter went down on the focused control
// (ArmEnter) and the focus has not left it since.
Action OnKeyUp(Key key, Modifiers modifiers, Focused focused, bool wentDownHere);

// The close button's access key: Alt with C in either case, without Ctrl.
// It clicks the close button from anywhere, where that button can take the focus.
bool ClicksCloseButton(char32_t character, Modifiers modifiers);

// The tab stop (a place in layout::kTabOrder) that the focus moves to from
// the focused one (nothing: no stop has it) by step (+1 next, -1 previous),
// wrapping around and passing over the stops that cannot take the focus now
// (canFocus); nothing where none can.
std::optional<std::size_t> NextTabStop(std::optional<std::size_t> focused, int step,
                                       const std::function<bool(std::size_t stop)>& canFocus);

// How an entry field took the focus, and what it then selects.
enum class FocusReason { Keyboard, Mouse, Program, WindowActivated };
enum class Selection {
    AllNow,             // its whole text at once
    AllOnMouseRelease,  // its whole text as the left mouse button comes up
    Unchanged,          // as it was (its window came back, after a dialog say)
};
Selection OnFieldFocus(FocusReason reason);

}  // namespace window_keys
