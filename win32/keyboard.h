// The window's input as the layer's controller takes it: each key message
// before it is dispatched, and each control's change of focus and left
// button release, translated here and nowhere else; the controller's answer
// carried out on the controls.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "win32/controls.h"
#include "window/controller.h"

namespace win32 {

struct KeyboardArgs {
    HWND window = nullptr;                         // the top-level window whose children these are
    controller::Controller* keys = nullptr;        // outlives the keyboard
    std::vector<Control*> controls = {};           // the control of each entry of layout::kControls
    std::function<void(controller::Command)> run = {};  // carries a command out
    std::function<void(std::size_t row)> showRow = {};  // shows the list's new selection
    std::function<std::size_t()> pageRows = {};         // the rows the list shows at once
};

class Keyboard {
public:
    explicit Keyboard(KeyboardArgs args);
    // true: the message was a key of the controller's and is not to be dispatched.
    bool PreTranslate(const MSG& msg);
    // The same for a key message to view (the full-screen plot, which has
    // no controls) or a window in it.
    bool PreTranslateView(const MSG& msg, HWND view);
    // A control's WM_SETFOCUS, WM_KILLFOCUS or WM_LBUTTONUP, after the control handled it.
    void Observe(HWND control, UINT msg);
    // Gives a control the focus for this reason (the window coming back, say).
    void FocusBy(HWND control, controller::FocusReason reason);
    // Carries out what the controller answered; target: the control the event named.
    void Apply(const controller::Effects& effects, HWND target = nullptr);

private:
    std::optional<std::size_t> IndexOf(HWND hwnd) const;

    KeyboardArgs args_;
    std::optional<controller::FocusReason> focusReason_;  // while the focus is being given
};

}  // namespace win32
