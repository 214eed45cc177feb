#include "window/window_keys.h"

#include "window/layout.h"

namespace window_keys {

Action OnKeyDown(Key key, Modifiers modifiers, Focused focused, bool autoRepeat) {
    switch (key) {
    case Key::Tab:
        // Ctrl+Tab and Alt+Tab belong to the system and the desktop.
        if (modifiers.control || modifiers.alt) return Action::Pass;
        return modifiers.shift ? Action::FocusPrevious : Action::FocusNext;
    case Key::Left:
    case Key::Up:
    case Key::Right:
    case Key::Down:
        // In the fields and the list the arrows keep their meaning there.
        if (focused != Focused::Button || !modifiers.None()) return Action::Pass;
        return key == Key::Right || key == Key::Down ? Action::FocusNext : Action::FocusPrevious;
    case Key::Enter:
        if (!modifiers.None()) return Action::Pass;
        // No default button: in a field or the list Enter does nothing.
        return focused == Focused::Button && !autoRepeat ? Action::ArmEnter : Action::Ignore;
    case Key::Escape:
        return Action::Ignore;  // no cancel button
    case Key::Other:
        return Action::Pass;
    }
    return Action::Pass;
}

Action OnKeyUp(Key key, Modifiers modifiers, Focused focused, bool wentDownHere) {
    if (key != Key::Enter) return Action::Pass;
    return focused == Focused::Button && wentDownHere && modifiers.None() ? Action::Click : Action::Ignore;
}

bool ClicksCloseButton(char32_t character, Modifiers modifiers) {
    return modifiers.alt && !modifiers.control && (character == U'c' || character == U'C');
}

std::optional<std::size_t> NextTabStop(std::optional<std::size_t> focused, int step,
                                       const std::function<bool(std::size_t stop)>& canFocus) {
    constexpr auto n = static_cast<long>(layout::kTabStopCount);
    if (n == 0 || step == 0) return std::nullopt;
    // Without a focused stop, Tab starts at the first and Shift+Tab at the last.
    const long from = focused && *focused < layout::kTabStopCount ? static_cast<long>(*focused) : (step > 0 ? n - 1 : 0);
    const long direction = step > 0 ? 1 : -1;
    for (long tried = 1; tried <= n; ++tried) {
        const auto stop = static_cast<std::size_t>(((from + direction * tried) % n + n) % n);
        if (!canFocus || canFocus(stop)) return stop;
    }
    return std::nullopt;
}

Selection OnFieldFocus(FocusReason reason) {
    switch (reason) {
    case FocusReason::Keyboard:
    case FocusReason::Program:
        return Selection::AllNow;
    case FocusReason::Mouse:
        return Selection::AllOnMouseRelease;
    case FocusReason::WindowActivated:
        return Selection::Unchanged;
    }
    return Selection::Unchanged;
}

}  // namespace window_keys
