#include "win32/keyboard.h"

#include <algorithm>
#include <optional>

#include "window/error_report.h"
#include "window/window_keys.h"

namespace win32 {

namespace {

bool Down(int key) { return GetKeyState(key) < 0; }

window_keys::Modifiers HeldModifiers() { return {Down(VK_SHIFT), Down(VK_CONTROL), Down(VK_MENU)}; }

window_keys::Key KeyOf(int key) {
    switch (key) {
    case VK_TAB: return window_keys::Key::Tab;
    case VK_LEFT: return window_keys::Key::Left;
    case VK_UP: return window_keys::Key::Up;
    case VK_RIGHT: return window_keys::Key::Right;
    case VK_DOWN: return window_keys::Key::Down;
    case VK_RETURN: return window_keys::Key::Enter;
    case VK_ESCAPE: return window_keys::Key::Escape;
    default: return window_keys::Key::Other;
    }
}

}  // namespace

const PushButton* Keyboard::ButtonAt(HWND hwnd) const {
    for (const PushButton* b : args_.buttons)
        if (b->Handle() == hwnd) return b;
    return nullptr;
}

void Keyboard::MoveFocus(int step) {
    const auto& order = args_.tabOrder;
    std::optional<std::size_t> focused;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i]->Handle() == GetFocus()) focused = i;
    const std::optional<std::size_t> next =
        window_keys::NextTabStop(focused, step, [&order](std::size_t stop) { return stop < order.size() && order[stop]->CanFocus(); });
    if (next && *next < order.size()) SetFocus(order[*next]->Handle());
}

bool Keyboard::PreTranslate(const MSG& msg) {
    using window_keys::Action;
    if (msg.hwnd != args_.window && !IsChild(args_.window, msg.hwnd)) return false;
    const auto key = static_cast<int>(msg.wParam);
    const window_keys::Focused focused = ButtonAt(GetFocus()) != nullptr ? window_keys::Focused::Button : window_keys::Focused::Other;
    switch (msg.message) {
    case WM_SYSKEYDOWN: {
        // Alt + the access key (either case: a virtual key is the upper-case letter).
        window_keys::Modifiers held = HeldModifiers();
        held.alt = held.alt || (HIWORD(msg.lParam) & KF_ALTDOWN) != 0;
        if (key == args_.accessKey && window_keys::ClicksCloseButton(static_cast<char32_t>(key), held)) {
            if (args_.accessKeyButton != nullptr && args_.accessKeyButton->CanFocus())
                error_report::RunGuarded([&] { args_.accessKeyButton->Click(); });
            return true;
        }
        return false;
    }
    case WM_SYSCHAR:
        // The character of Alt + the access key has been handled as a key.
        return towupper(static_cast<wint_t>(msg.wParam)) == static_cast<wint_t>(args_.accessKey);
    case WM_KEYDOWN: {
        const bool repeat = (HIWORD(msg.lParam) & KF_REPEAT) != 0;
        const window_keys::Key k = KeyOf(key);
        switch (window_keys::OnKeyDown(k, HeldModifiers(), focused, repeat)) {
        case Action::FocusNext:
            MoveFocus(1);
            return true;
        case Action::FocusPrevious:
            MoveFocus(-1);
            return true;
        case Action::ArmEnter:
            // Remembered where it went down; the click waits for the release.
            enterWentDownIn_ = GetFocus();
            return true;
        case Action::Ignore:
            // Enter in a field or the list goes down nowhere (no default button).
            if (k == window_keys::Key::Enter && !repeat) enterWentDownIn_ = nullptr;
            return true;
        case Action::Click:
        case Action::Pass:
            return false;
        }
        return false;
    }
    case WM_KEYUP: {
        const window_keys::Key k = KeyOf(key);
        const bool wentDownHere = enterWentDownIn_ != nullptr && enterWentDownIn_ == GetFocus();
        const Action action = window_keys::OnKeyUp(k, HeldModifiers(), focused, wentDownHere);
        if (action == Action::Pass) return false;
        enterWentDownIn_ = nullptr;
        if (action == Action::Click) {
            const PushButton* button = ButtonAt(GetFocus());
            if (button != nullptr) error_report::RunGuarded([&] { button->Click(); });
        }
        return true;
    }
    case WM_CHAR:
        return msg.wParam == L'\t' || msg.wParam == L'\r' || msg.wParam == 0x1b;
    default:
        return false;
    }
}

}  // namespace win32
