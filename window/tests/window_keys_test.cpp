// The window's keyboard rules as the front ends ask them.
#include "window/window_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "window/layout.h"

namespace {

using window_keys::Action;
using window_keys::Focused;
using window_keys::Key;
using window_keys::Modifiers;

// The three flags stand in the order Shift, Ctrl, Alt, so a literal such as {true, false, true}
// further down means Shift+Alt.
constexpr Modifiers kNone{}, kShift{true, false, false}, kCtrl{false, true, false}, kAlt{false, false, true};

// OnKeyDown is asked afresh for each row and gets all it needs as arguments, so no row depends on
// the one before it. Pass is expected where the key is left to the system, Ignore where it is to
// have no effect at all.
TEST(WindowKeys, WhatAKeyGoingDownDoes) {
    const struct {
        Key key;
        Modifiers modifiers;
        Focused focused;
        // True for a key-down that comes from the key being held. Tab then goes on moving the
        // focus, while Enter on a button must not arm it a second time.
        bool repeat;
        Action action;
    } cases[] = {
        // Tab and Shift+Tab from every kind of control; Ctrl and Alt leave it to the system.
        {Key::Tab, kNone, Focused::Field, false, Action::FocusNext},
        {Key::Tab, kShift, Focused::List, false, Action::FocusPrevious},
        {Key::Tab, kNone, Focused::Button, true, Action::FocusNext},
        {Key::Tab, kCtrl, Focused::Field, false, Action::Pass},
        {Key::Tab, kAlt, Focused::Button, false, Action::Pass},
        // The arrows move the focus from a button only, and only plain.
        {Key::Right, kNone, Focused::Button, false, Action::FocusNext},
        {Key::Down, kNone, Focused::Button, false, Action::FocusNext},
        {Key::Left, kNone, Focused::Button, false, Action::FocusPrevious},
        {Key::Up, kNone, Focused::Button, false, Action::FocusPrevious},
        {Key::Right, kShift, Focused::Button, false, Action::Pass},
        {Key::Up, kCtrl, Focused::Button, false, Action::Pass},
        {Key::Down, kNone, Focused::List, false, Action::Pass},
        {Key::Left, kNone, Focused::Field, false, Action::Pass},
        // Enter arms a button; elsewhere, and held down, it does nothing; with a modifier it is not ours.
        {Key::Enter, kNone, Focused::Button, false, Action::ArmEnter},
        {Key::Enter, kNone, Focused::Button, true, Action::Ignore},
        {Key::Enter, kNone, Focused::Field, false, Action::Ignore},
        {Key::Enter, kNone, Focused::List, false, Action::Ignore},
        {Key::Enter, kShift, Focused::Button, false, Action::Pass},
        {Key::Enter, kAlt, Focused::Button, false, Action::Pass},
        // No cancel button.
        {Key::Escape, kNone, Focused::Field, false, Action::Ignore},
        {Key::Escape, kShift, Focused::Button, false, Action::Ignore},
        {Key::Other, kNone, Focused::Button, false, Action::Pass},
    };
    for (const auto& c : cases) {
        // The message gives key and focus as their enum numbers but neither modifiers nor repeat:
        // the four rows of Enter on a button print the same text and are told apart only by their
        // expected action.
        EXPECT_EQ(window_keys::OnKeyDown(c.key, c.modifiers, c.focused, c.repeat), c.action)
            << "key " << static_cast<int>(c.key) << " focused " << static_cast<int>(c.focused);
    }
}

// The last argument of OnKeyUp says whether Enter was armed by its key-down on this button. A
// click needs all of it: Enter, no modifier, a button focused, and armed.
TEST(WindowKeys, EnterClicksAsItComesUpWhereItWentDown) {
    EXPECT_EQ(window_keys::OnKeyUp(Key::Enter, kNone, Focused::Button, true), Action::Click);
    EXPECT_EQ(window_keys::OnKeyUp(Key::Enter, kNone, Focused::Button, false), Action::Ignore);
    // Shift held as Enter comes up calls off the click even though the button was armed. The
    // answer is Ignore here, while the same keys going down give Pass.
    EXPECT_EQ(window_keys::OnKeyUp(Key::Enter, kShift, Focused::Button, true), Action::Ignore);
    EXPECT_EQ(window_keys::OnKeyUp(Key::Enter, kNone, Focused::Field, true), Action::Ignore);
    EXPECT_EQ(window_keys::OnKeyUp(Key::Tab, kNone, Focused::Button, true), Action::Pass);
    // Escape is ignored going down but passed on coming up; only Enter has a meaning on release.
    EXPECT_EQ(window_keys::OnKeyUp(Key::Escape, kNone, Focused::Button, false), Action::Pass);
}

TEST(WindowKeys, AltCClicksTheCloseButton) {
    EXPECT_TRUE(window_keys::ClicksCloseButton(U'c', kAlt));
    // With Shift held as well the character arrives as a capital, and it must still click.
    EXPECT_TRUE(window_keys::ClicksCloseButton(U'C', Modifiers{true, false, true}));
    EXPECT_FALSE(window_keys::ClicksCloseButton(U'c', kNone));
    EXPECT_FALSE(window_keys::ClicksCloseButton(U'c', Modifiers{false, true, true}));  // AltGr is Ctrl+Alt
    EXPECT_FALSE(window_keys::ClicksCloseButton(U'x', kAlt));
}

// NextTabStop works on positions in layout::kTabOrder, not on control indexes. It steps by 1 or -1
// from the given position until the predicate accepts one, wrapping at both ends.
TEST(WindowKeys, TabWrapsAroundAndPassesOverWhatCannotTakeTheFocus) {
    const std::size_t n = layout::kTabStopCount;
    // Positions 1 and 2 are used by number below, and n - 1 must be a stop other than 0.
    ASSERT_GE(n, 3u);
    const auto any = [](std::size_t) { return true; };
    EXPECT_EQ(window_keys::NextTabStop(0, 1, any), 1u);
    EXPECT_EQ(window_keys::NextTabStop(n - 1, 1, any), 0u);       // from BitBtn1 to bberechnungen
    EXPECT_EQ(window_keys::NextTabStop(0, -1, any), n - 1);      // and back
    // With no stop focused, going forward enters at the first stop and going back at the last.
    EXPECT_EQ(window_keys::NextTabStop(std::nullopt, 1, any), 0u);
    EXPECT_EQ(window_keys::NextTabStop(std::nullopt, -1, any), n - 1);
    // Ties the bare positions to real controls: kTabOrder holds indexes into kControls, so a
    // reordered layout shows up here.
    EXPECT_EQ(layout::kControls[layout::kTabOrder[0]].name, "bberechnungen");
    EXPECT_EQ(layout::kControls[layout::kTabOrder[n - 1]].name, "BitBtn1");
    // A disabled or hidden stop is passed over; with none that can, nothing.
    EXPECT_EQ(window_keys::NextTabStop(0, 1, [](std::size_t s) { return s != 1; }), 2u);
    // Back from 1, stop 0 refuses, so the search wraps past it to the last stop.
    EXPECT_EQ(window_keys::NextTabStop(1, -1, [&](std::size_t s) { return s != 0; }), n - 1);
    // When only the starting stop can take the focus, the search comes all the way round and gives
    // that same stop back.
    EXPECT_EQ(window_keys::NextTabStop(2, 1, [](std::size_t s) { return s == 2; }), 2u);
    // If every stop refuses, the search must end after one round with no result instead of
    // circling on.
    EXPECT_EQ(window_keys::NextTabStop(2, 1, [](std::size_t) { return false; }), std::nullopt);
    // Around the whole order, each stop once.
    std::vector<std::size_t> visited;
    std::optional<std::size_t> at = 0;
    // Each result is the start of the next step, and may be dereferenced because the predicate
    // accepts every stop. From 0 with three stops this collects 1, 2, 0.
    for (std::size_t i = 0; i < n; ++i) visited.push_back(*(at = window_keys::NextTabStop(at, 1, any)));
    EXPECT_EQ(visited.back(), 0u);
    for (std::size_t i = 0; i + 1 < n; ++i) EXPECT_EQ(visited[i], i + 1);
}

TEST(WindowKeys, AFieldSelectsItsTextAsItTakesTheFocus) {
    using window_keys::FocusReason;
    using window_keys::Selection;
    EXPECT_EQ(window_keys::OnFieldFocus(FocusReason::Keyboard), Selection::AllNow);
    EXPECT_EQ(window_keys::OnFieldFocus(FocusReason::Program), Selection::AllNow);
    // A mouse press sets the caret in the field, which would undo a selection made at once, so the
    // selection waits for the release.
    EXPECT_EQ(window_keys::OnFieldFocus(FocusReason::Mouse), Selection::AllOnMouseRelease);
    // Coming back to the window must leave whatever was selected in the field as it was.
    EXPECT_EQ(window_keys::OnFieldFocus(FocusReason::WindowActivated), Selection::Unchanged);
}

}  // namespace
