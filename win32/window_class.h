// Registering a window class of our own, once per process.
#pragma once

#include <windows.h>

namespace win32 {

struct WindowClassArgs {
    const wchar_t* name = nullptr;
    WNDPROC procedure = DefWindowProcW;
    UINT style = 0;
    const wchar_t* cursor = IDC_ARROW;
    HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
};

// Registers the class; a class of that name already registered is kept.
inline void RegisterWindowClass(const WindowClassArgs& args) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), args.name, &wc)) return;
    wc.style = args.style;
    wc.lpfnWndProc = args.procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, args.cursor);
    wc.hbrBackground = args.background;
    wc.lpszClassName = args.name;
    RegisterClassExW(&wc);
}

}  // namespace win32
