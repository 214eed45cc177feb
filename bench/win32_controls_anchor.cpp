// The window the start-up benchmark measures kurvenblick.exe against: the
// same manifest (common controls 6, the same density awareness) and the same
// control kinds in the same places — statics, edits, push buttons, an
// owner-data list view and a plain child window for the plot, which paints
// its background and a frame. One font for all, created once; no icon, no
// model behind the controls. What kurvenblick.exe needs beyond this is its own.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "window/layout.h"

namespace {

constexpr wchar_t kClass[] = L"KbControlsAnchor";
constexpr wchar_t kPlotClass[] = L"KbControlsAnchorPlot";

std::wstring Wide(std::string_view s) {
    std::wstring out(s.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return out;
}

LRESULT CALLBACK PlotProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client{};
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);
    WNDCLASSW plot{};
    plot.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    plot.lpfnWndProc = PlotProc;
    plot.hInstance = instance;
    plot.hCursor = wc.hCursor;
    plot.lpszClassName = kPlotClass;
    RegisterClassW(&plot);

    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const auto scaled = [dpi](int v) { return MulDiv(v, dpi, layout::kDesignDpi); };

    const auto& w = layout::kMainWindow;
    constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame{0, 0, scaled(w.clientWidth), scaled(w.clientHeight)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    HWND hwnd = CreateWindowExW(0, kClass, L"Anchor", kStyle, w.left, w.top, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    HFONT font = CreateFontW(scaled(w.fontHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, L"Arial");

    int id = 100;
    for (const layout::Control& c : layout::kControls) {
        const wchar_t* cls = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE, exStyle = 0;
        switch (c.kind) {
        case layout::Kind::Label: style |= SS_LEFT | SS_NOPREFIX; break;
        case layout::Kind::InfoLabel: style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX; break;
        case layout::Kind::PushButton:
        case layout::Kind::CloseButton:
            cls = L"BUTTON";
            style |= WS_TABSTOP | BS_PUSHBUTTON;
            break;
        case layout::Kind::EntryField:
            cls = L"EDIT";
            style |= WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case layout::Kind::ListBox:
            cls = WC_LISTVIEWW;
            style |= WS_TABSTOP | WS_VSCROLL | LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SINGLESEL |
                     LVS_SHOWSELALWAYS;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case layout::Kind::Plot: cls = kPlotClass; break;
        }
        HWND child = CreateWindowExW(exStyle, cls, Wide(c.text).c_str(), style, scaled(c.left), scaled(c.top),
                                     scaled(c.width), scaled(c.height), hwnd,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (c.kind == layout::Kind::ListBox) {
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH;
            column.cx = scaled(c.width) - GetSystemMetrics(SM_CXVSCROLL);
            SendMessageW(child, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        }
    }

    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(hwnd, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DeleteObject(font);
    return 0;
}
