#include "win32/keyboard.h"

#include <algorithm>

#include "window/error_report.h"

namespace win32 {

namespace {

bool Down(int key) { return GetKeyState(key) < 0; }
bool NoModifier() { return !Down(VK_SHIFT) && !Down(VK_CONTROL) && !Down(VK_MENU); }

}  // namespace

const PushButton* Keyboard::ButtonAt(HWND hwnd) const {
    for (const PushButton* b : args_.buttons)
        if (b->Handle() == hwnd) return b;
    return nullptr;
}

void Keyboard::MoveFocus(int step) {
    const auto& order = args_.tabOrder;
    if (order.empty()) return;
    const HWND focus = GetFocus();
    const auto n = static_cast<int>(order.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (order[static_cast<std::size_t>(i)]->Handle() == focus) at = i;
    if (at < 0) at = step > 0 ? n - 1 : 0;
    for (int tried = 1; tried <= n; ++tried) {
        const Control* next = order[static_cast<std::size_t>(((at + step * tried) % n + n) % n)];
        if (next->CanFocus()) {
            SetFocus(next->Handle());
            return;
        }
    }
}

bool Keyboard::PreTranslate(const MSG& msg) {
    if (msg.hwnd != args_.window && !IsChild(args_.window, msg.hwnd)) return false;
    const auto key = static_cast<int>(msg.wParam);
    switch (msg.message) {
    case WM_SYSKEYDOWN:
        // Alt + the access key (either case: a virtual key is the upper-case letter).
        if (key == args_.accessKey && (HIWORD(msg.lParam) & KF_ALTDOWN) != 0 && !Down(VK_CONTROL)) {
            if (args_.accessKeyButton != nullptr && args_.accessKeyButton->CanFocus())
                error_report::RunGuarded([&] { args_.accessKeyButton->Click(); });
            return true;
        }
        return false;
    case WM_SYSCHAR:
        // The character of Alt + the access key has been handled as a key.
        return towupper(static_cast<wint_t>(msg.wParam)) == static_cast<wint_t>(args_.accessKey);
    case WM_KEYDOWN:
        switch (key) {
        case VK_TAB:
            if (Down(VK_CONTROL) || Down(VK_MENU)) return false;
            MoveFocus(Down(VK_SHIFT) ? -1 : 1);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (ButtonAt(GetFocus()) == nullptr || !NoModifier()) return false;
            MoveFocus(key == VK_RIGHT || key == VK_DOWN ? 1 : -1);
            return true;
        case VK_RETURN:
            if (!NoModifier()) return false;
            // Remembered where it went down; the click waits for the release.
            // Elsewhere (fields, list) Enter does nothing: there is no default button.
            if ((HIWORD(msg.lParam) & KF_REPEAT) == 0) enterWentDownIn_ = ButtonAt(GetFocus()) ? GetFocus() : nullptr;
            return true;
        case VK_ESCAPE:
            return true;  // no cancel button
        default:
            return false;
        }
    case WM_KEYUP:
        if (key == VK_RETURN) {
            const HWND wentDownIn = std::exchange(enterWentDownIn_, nullptr);
            const PushButton* button = ButtonAt(GetFocus());
            if (button != nullptr && button->Handle() == wentDownIn && NoModifier())
                error_report::RunGuarded([&] { button->Click(); });
            return true;
        }
        return false;
    case WM_CHAR:
        return msg.wParam == L'\t' || msg.wParam == L'\r' || msg.wParam == 0x1b;
    default:
        return false;
    }
}

}  // namespace win32
