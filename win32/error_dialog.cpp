/*
 * Puts an error report on screen as a modal dialog and returns the answer as one of the request's
 * button ids or its cancelResult. ShowErrorDialog picks an owner and tries the system's task
 * dialog; without that function it hands the same request and owner to ShowPromptWindow, which
 * builds a window and runs its own message loop. PromptProc and that loop share a Prompt on the
 * stack: the procedure writes the answer, and the loop ends once it is no longer 0. Both routes
 * note the active window and the focus, disable the thread's windows, and undo this in the reverse
 * direction afterwards.
 */
#include "win32/error_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win32/text.h"
#include "win32/window_class.h"

namespace win32 {

namespace {

using TaskDialogIndirectFn = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// TaskDialogIndirect exists only in version 6 of comctl32, which the
// manifest asks for; it is looked up rather than linked, so that the program
// still starts where it is missing and shows the prompt window instead.
TaskDialogIndirectFn TaskDialogFunction() {
    HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
    // A reference taken here is not released, so the returned function pointer stays valid.
    if (comctl == nullptr) comctl = LoadLibraryW(L"comctl32.dll");
    if (comctl == nullptr) return nullptr;
    return reinterpret_cast<TaskDialogIndirectFn>(reinterpret_cast<void*>(GetProcAddress(comctl, "TaskDialogIndirect")));
}

// The windows of this thread that the dialog disables for its time and
// enables again afterwards: exactly those that were visible and enabled.
struct DisabledWindows {
    std::vector<HWND> windows;

    void DisableAll() {
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND hwnd, LPARAM self) -> BOOL {
                if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd))
                    reinterpret_cast<DisabledWindows*>(self)->windows.push_back(hwnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(this));
        // Disabling starts only after the enumeration has finished. Windows that were already
        // disabled are not in the list, so EnableAgain leaves them disabled.
        for (HWND hwnd : windows) EnableWindow(hwnd, FALSE);
    }
    void EnableAgain() {
        // A window can be destroyed while the dialog's message loop runs, hence the IsWindow test.
        for (HWND hwnd : windows)
            if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
    }
};

HWND OwnerWindow(HWND mainWindow) {
    HWND active = GetActiveWindow();
    DWORD process = 0;
    if (active != nullptr) GetWindowThreadProcessId(active, &process);
    return active != nullptr && process == GetCurrentProcessId() ? active : mainWindow;
}

}  // namespace

int ShowErrorDialog(const error_report::DialogRequest& request, HWND mainWindow) {
    const HWND owner = OwnerWindow(mainWindow);
    TaskDialogIndirectFn taskDialog = TaskDialogFunction();
    if (taskDialog == nullptr) return ShowPromptWindow(request, owner);

    // Both are read before DisableAll, since disabling a window can take the focus away from it.
    const HWND active = GetActiveWindow();
    const HWND focus = GetFocus();
    DisabledWindows disabled;
    disabled.DisableAll();

    const std::wstring title = Wide(request.title);
    const std::wstring content = Wide(request.text);
    // All captions are stored before any c_str() is taken: a growing vector moves its strings,
    // which could leave pointers in the buttons dangling. The strings must also outlive the
    // taskDialog call.
    std::vector<std::wstring> captions;
    for (const auto& b : request.buttons) captions.push_back(Wide(b.caption));
    std::vector<TASKDIALOG_BUTTON> buttons;
    for (std::size_t i = 0; i < request.buttons.size(); ++i) buttons.push_back({request.buttons[i].id, captions[i].c_str()});

    TASKDIALOGCONFIG config{};
    // cbSize tells comctl32 which layout it is given, so a build with another structure size stops
    // here.
    static_assert(sizeof(TASKDIALOGCONFIG) == 160, "the 64-bit TASKDIALOGCONFIG");
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.hInstance = GetModuleHandleW(nullptr);
    // Lets Escape and the close box end the dialog even without a cancel button; the answer is
    // then IDCANCEL.
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = content.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    // A negative index becomes a huge unsigned value and fails the range check, just like one past
    // the end; 0 then leaves the first button as the default.
    const auto defaultIndex = static_cast<std::size_t>(request.defaultIndex);
    config.nDefaultButton = defaultIndex < request.buttons.size() ? request.buttons[defaultIndex].id : 0;

    int answer = IDCANCEL;
    taskDialog(&config, &answer, nullptr, nullptr);  // a dialog that cannot be shown leaves IDCANCEL

    disabled.EnableAgain();
    if (active != nullptr && IsWindow(active)) SetActiveWindow(active);
    if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
    // IDCANCEL is translated, so a request button that itself has the id IDCANCEL also yields
    // cancelResult.
    return answer == IDCANCEL ? request.cancelResult : answer;
}

// --- The prompt window: caption, error picture, the body and one button per
// answer, centred on the screen, in a modal loop of its own.

namespace {

constexpr wchar_t kPromptClass[] = L"KurvenblickPrompt";
// Control ids count from here by position, clear of IDOK (1) and IDCANCEL (2), whatever ids the
// request gives its buttons.
constexpr int kFirstButtonId = 1000;

struct Prompt {
    const error_report::DialogRequest* request;
    int answer = 0;  // 0: still open
};

LRESULT CALLBACK PromptProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null until WM_NCCREATE has stored the pointer passed to CreateWindowExW; earlier messages go
    // to DefWindowProcW.
    auto* prompt = reinterpret_cast<Prompt*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (prompt != nullptr && msg == WM_COMMAND) {
        const int id = LOWORD(wParam);
        const auto& buttons = prompt->request->buttons;
        // Enter and Escape (IDOK, IDCANCEL from the dialog keys) both mean the default button.
        if (id == IDOK || id == IDCANCEL) {
            // With an index outside the buttons, negative ones included, these keys give
            // cancelResult.
            const auto d = static_cast<std::size_t>(prompt->request->defaultIndex);
            prompt->answer = d < buttons.size() ? buttons[d].id : prompt->request->cancelResult;
        } else if (id >= kFirstButtonId && id < kFirstButtonId + static_cast<int>(buttons.size())) {
            // Turns the position back into the request's id: control 1001 answers with
            // buttons[1].id. That id must not be 0, which means still open.
            prompt->answer = buttons[static_cast<std::size_t>(id - kFirstButtonId)].id;
        }
        return 0;
    } else if (prompt != nullptr && msg == WM_CLOSE) {
        // Only records the answer. Returning 0 keeps DefWindowProcW from destroying the window,
        // which ShowPromptWindow does after its loop.
        prompt->answer = prompt->request->cancelResult;
        return 0;
    } else if (msg == WM_GETDLGCODE) {
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

int ShowPromptWindow(const error_report::DialogRequest& request, HWND owner) {
    RegisterWindowClass(WindowClassArgs{.name = kPromptClass, .procedure = PromptProc});

    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    HFONT font = CreateFontIndirectW(&ncm.lfMessageFont);

    const std::wstring body = Wide(request.text);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    const int unit = tm.tmHeight;
    RECT textRect{0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 0};
    // Only measures: textRect receives the size of the text, wrapped at half the screen's width.
    DrawTextW(dc, body.c_str(), static_cast<int>(body.size()), &textRect, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);

    const int iconSize = GetSystemMetrics(SM_CXICON);
    const int buttonWidth = unit * 6, buttonHeight = unit * 2, gap = unit;
    const int buttonCount = static_cast<int>(request.buttons.size());
    // The wider of the text row and the button row wins. With unit 16, a 32-pixel icon, text 200
    // wide and three buttons: 280 against 16 + 3 * 112 = 352, so 352.
    const int clientWidth = std::max<int>(gap + iconSize + gap + textRect.right + gap,
                                          gap + buttonCount * (buttonWidth + gap));
    const int textHeight = std::max<int>(iconSize, textRect.bottom);
    const int clientHeight = gap + textHeight + gap + buttonHeight + gap;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;

    DisabledWindows disabled;
    const HWND active = GetActiveWindow();
    const HWND focus = GetFocus();
    disabled.DisableAll();

    Prompt prompt{&request};
    const std::wstring title = Wide(request.title);
    // Created after DisableAll, so it is not among the disabled windows, and without WS_VISIBLE,
    // so it appears only when its controls are in place.
    HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, kPromptClass, title.c_str(), style,
                                  (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h,
                                  owner, nullptr, GetModuleHandleW(nullptr), &prompt);
    if (window == nullptr) {
        disabled.EnableAgain();
        DeleteObject(font);
        return request.cancelResult;
    }
    HWND icon = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, gap, gap, iconSize, iconSize,
                                window, nullptr, nullptr, nullptr);
    // A shared system icon, which must not be destroyed here.
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_ERROR)), 0);
    HWND text = CreateWindowExW(0, L"STATIC", body.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                gap + iconSize + gap, gap, textRect.right, textRect.bottom, window, nullptr, nullptr, nullptr);
    SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Aligns the row to the right, one gap from the edge: at client width 480 with three buttons
    // of 96 and gaps of 16, it starts at 144 and ends at 464.
    const int buttonsLeft = clientWidth - buttonCount * (buttonWidth + gap);
    HWND first = nullptr;
    for (int i = 0; i < buttonCount; ++i) {
        const bool isDefault = i == request.defaultIndex;
        const std::wstring caption = Wide(request.buttons[static_cast<std::size_t>(i)].caption);
        HWND b = CreateWindowExW(0, L"BUTTON", caption.c_str(),
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                                 buttonsLeft + i * (buttonWidth + gap), gap + textHeight + gap, buttonWidth, buttonHeight,
                                 window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstButtonId + i)), nullptr, nullptr);
        SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (isDefault) first = b;
    }
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    if (first != nullptr) SetFocus(first);

    MSG msg;
    while (prompt.answer == 0) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // WM_QUIT was meant for the outer message loop, so it is posted again with its exit
            // code; a GetMessageW error (-1) just cancels.
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            prompt.answer = request.cancelResult;
            break;
        }
        // Tab, Enter and Escape are handled here; a message it has processed must not be
        // dispatched a second time.
        if (IsDialogMessageW(window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The windows are enabled before the prompt goes, so that Windows can activate one of them
    // rather than another program's. The font is deleted last because the controls use it without
    // owning it.
    disabled.EnableAgain();
    DestroyWindow(window);
    DeleteObject(font);
    if (active != nullptr && IsWindow(active)) SetActiveWindow(active);
    if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
    return prompt.answer;
}

}  // namespace win32
