/*
 * Turns key, focus and mouse-release messages into calls on the controller and carries its Effects
 * out on the controls. Keys come in through PreTranslate or PreTranslateView before dispatch,
 * focus changes and releases through Observe; all of them end in Apply. A control's position in
 * args_.controls is the number the controller knows it by, so that order must match the
 * controller's.
 */
#include "win32/keyboard.h"

#include "window/error_report.h"

namespace win32 {

namespace {

// The high bit marks a held key and makes the SHORT negative. GetKeyState follows the messages
// already taken from the queue, so it fits the key message being translated.
bool Down(int key) { return GetKeyState(key) < 0; }

controller::KeyInput InputOf(const MSG& msg) {
    using controller::Key;
    controller::KeyInput input;
    input.modifiers = {Down(VK_SHIFT), Down(VK_CONTROL), Down(VK_MENU) || (HIWORD(msg.lParam) & KF_ALTDOWN) != 0,
                       Down(VK_LWIN) || Down(VK_RWIN)};
    // KF_REPEAT tells that the key was down before, which is also set on every release; so it
    // counts for presses only.
    input.repeat = (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && (HIWORD(msg.lParam) & KF_REPEAT) != 0;
    const auto key = static_cast<int>(msg.wParam);
    switch (key) {
    case VK_TAB: input.key = Key::Tab; break;
    case VK_LEFT: input.key = Key::Left; break;
    case VK_UP: input.key = Key::Up; break;
    case VK_RIGHT: input.key = Key::Right; break;
    case VK_DOWN: input.key = Key::Down; break;
    case VK_RETURN: input.key = Key::Enter; break;
    case VK_SPACE: input.key = Key::Space; break;
    case VK_ESCAPE: input.key = Key::Escape; break;
    case VK_PRIOR: input.key = Key::PageUp; break;
    case VK_NEXT: input.key = Key::PageDown; break;
    case VK_HOME: input.key = Key::Home; break;
    case VK_END: input.key = Key::End; break;
    case VK_INSERT: input.key = Key::Insert; break;
    // Other keys, digits for instance, leave input.key at its default. Shift does not alter a
    // letter: S and Shift+S both give 'S', and differ in modifiers.
    default:
        // A letter's virtual key is its upper-case character.
        if (key >= 'A' && key <= 'Z') {
            input.key = Key::Character;
            input.character = static_cast<char32_t>(key);
        }
        break;
    }
    return input;
}

}  // namespace

Keyboard::Keyboard(KeyboardArgs args) : args_(std::move(args)) {
    // The callback holds this object's address, so the Keyboard must not move or end while the
    // controller may still ask.
    args_.keys->SetCanFocus([this](std::size_t control) {
        return control < args_.controls.size() && args_.controls[control] != nullptr && args_.controls[control]->CanFocus();
    });
}

std::optional<std::size_t> Keyboard::IndexOf(HWND hwnd) const {
    for (std::size_t i = 0; i < args_.controls.size(); ++i)
        if (args_.controls[i] != nullptr && args_.controls[i]->Handle() == hwnd) return i;
    return std::nullopt;
}

void Keyboard::FocusBy(HWND control, controller::FocusReason reason) {
    focusReason_ = reason;
    // SetFocus sends WM_SETFOCUS before it returns, so Observe reads focusReason_ during this
    // call. The reset keeps the reason from sticking to a later focus change.
    SetFocus(control);
    focusReason_.reset();
}

// The command runs last, once button, focus, selection and row are up to date. AllNow selects the
// text of target, not of the control that effects.focus names.
void Keyboard::Apply(const controller::Effects& effects, HWND target) {
    const auto handle = [this](std::optional<std::size_t> c) -> HWND {
        return c && *c < args_.controls.size() && args_.controls[*c] != nullptr ? args_.controls[*c]->Handle() : nullptr;
    };
    if (HWND button = handle(effects.button); button != nullptr && effects.press != controller::Press::Unchanged)
        SendMessageW(button, BM_SETSTATE, effects.press == controller::Press::Down, 0);
    if (HWND to = handle(effects.focus)) FocusBy(to, controller::FocusReason::Keyboard);
    if (effects.selection == controller::TextSelection::AllNow && target != nullptr) SendMessageW(target, EM_SETSEL, 0, -1);
    if (effects.selectRow && args_.showRow) args_.showRow(*effects.selectRow);
    if (effects.command && args_.run) args_.run(*effects.command);
}

void Keyboard::Observe(HWND control, UINT msg) {
    const std::optional<std::size_t> index = IndexOf(control);
    if (!index) return;
    controller::Controller& keys = *args_.keys;
    switch (msg) {
    case WM_SETFOCUS: {
        controller::FocusReason reason = controller::FocusReason::Program;
        // A reason set by FocusBy wins; otherwise a held left button means a click brought the
        // focus, and anything else counts as the program's doing.
        if (focusReason_) reason = *focusReason_;
        else if (Down(VK_LBUTTON)) reason = controller::FocusReason::Mouse;
        Apply(keys.FocusTaken(*index, reason), control);
        break;
    }
    case WM_KILLFOCUS: Apply(keys.FocusLost(*index), control); break;
    case WM_LBUTTONUP: Apply(keys.MouseReleased(*index), control); break;
    default: break;
    }
}

bool Keyboard::PreTranslate(const MSG& msg) {
    if (msg.hwnd != args_.window && !IsChild(args_.window, msg.hwnd)) return false;
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        const std::optional<std::size_t> focused = IndexOf(GetFocus());
        // Asked anew at each press, so the controller works with the number of rows the list shows
        // now.
        if (down && args_.pageRows) args_.keys->SetListPageRows(args_.pageRows());
        bool handled = false;
        error_report::RunGuarded([&] {
            const controller::Effects effects =
                down ? args_.keys->KeyDown(InputOf(msg), focused) : args_.keys->KeyUp(InputOf(msg), focused);
            // Noted before Apply, so a key whose effect throws is still recorded as taken.
            handled = effects.handled;
            Apply(effects, GetFocus());
        });
        return handled;
    }
    // WM_CHAR comes from TranslateMessage, which the event loop skips for keys already taken; this
    // stops the characters of those the controller left. Ctrl+I, which also types a tab, is
    // stopped too.
    case WM_CHAR:
        // Tab, Enter and Escape type nothing in the window's controls.
        return msg.wParam == L'\t' || msg.wParam == L'\r' || msg.wParam == 0x1b;
    default:
        return false;
    }
}

bool Keyboard::PreTranslateView(const MSG& msg, HWND view) {
    if (view == nullptr || (msg.hwnd != view && !IsChild(view, msg.hwnd))) return false;
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    bool handled = false;
    error_report::RunGuarded([&] {
        // No focused control is passed and Apply gets no target, so a text selection has no effect
        // here. Releases and characters were turned away above and are dispatched as usual.
        const controller::Effects effects = args_.keys->FullScreenKeyDown(InputOf(msg));
        handled = effects.handled;
        Apply(effects);
    });
    return handled;
}

}  // namespace win32
