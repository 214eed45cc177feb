// The window's keyboard rules, applied to each key message before it is
// dispatched: Tab and Shift+Tab through the tab order with wrap-around,
// arrow keys between the buttons, Enter clicking the focused button on
// release, no default and no cancel button, and the close button's access key.
#pragma once

#include <windows.h>

#include <vector>

#include "win32/controls.h"

namespace win32 {

struct KeyboardArgs {
    HWND window;                              // the top-level window whose children these are
    std::vector<const Control*> tabOrder;     // the controls that take the focus, in tab order
    std::vector<const PushButton*> buttons;   // Enter and the arrow keys act on these
    const PushButton* accessKeyButton;        // clicked by Alt + accessKey from anywhere
    wchar_t accessKey;                        // upper case
};

class Keyboard {
public:
    explicit Keyboard(KeyboardArgs args) : args_(std::move(args)) {}
    // true: the message was a key of these rules and is not to be dispatched.
    bool PreTranslate(const MSG& msg);

private:
    void MoveFocus(int step);
    const PushButton* ButtonAt(HWND hwnd) const;

    KeyboardArgs args_;
    HWND enterWentDownIn_ = nullptr;
};

}  // namespace win32
