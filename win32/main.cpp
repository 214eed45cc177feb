// kurvenblick.exe: start-up, the event loop and shut-down of the Win32 front end.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "win32/error_dialog.h"
#include "win32/fkurvenblick.h"
#include "win32/text.h"
#include "window/error_report.h"
#include "window/main_window.h"

namespace {

std::string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return win32::Utf8(path);
        }
        path.resize(path.size() * 2);
    }
}

// The windows of this thread that stay on top: lowered to the normal level,
// and what lifts them again.
std::function<void()> LowerStayOnTop() {
    std::vector<HWND> lowered;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM list) -> BOOL {
            if ((GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0)
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&lowered));
    constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    for (HWND hwnd : lowered) SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
    return [lowered] {
        for (HWND hwnd : lowered)
            if (IsWindow(hwnd)) SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, kFlags);
    };
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The user's default locale for this thread, and its separators.
    window::LoadSeparators();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);

    error_report::ErrorReport& report = error_report::ErrorReport::Current();
    report.SetExecutablePath(ExecutablePath);
    report.SetCaptureRelease([] {
        if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
    });
    report.SetStayOnTopLowering(LowerStayOnTop);
    report.SetDialogService([](const error_report::DialogRequest& request) {
        return win32::ShowErrorDialog(request, fkurvenblick != nullptr ? fkurvenblick->Handle() : nullptr);
    });
    report.MarkInitialised();

    try {
        Tfkurvenblick window;  // hidden until the loop starts
        window.Show();
        // Each step of the loop inside its own guard; it ends with WM_QUIT,
        // which the main window's end posts.
        bool running = true;
        while (running) {
            error_report::RunGuarded([&] {
                MSG msg;
                const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
                if (got <= 0) {
                    running = false;
                    report.MarkTerminated();
                    return;
                }
                if (window.PreTranslate(msg)) return;
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            });
        }
    } catch (...) {
        // The window could not be built: it is never shown, the loop never runs.
    }
    return 0;
}
