// The window the start-up benchmark measures kurvenblick.exe against: the
// same manifest (common controls 6, the same density awareness) and the same
// control kinds in the same places — statics, edits, push buttons, an
// owner-data list view and a plain child window for the plot, which paints
// its background and a frame. One font for all, created once; no icon, no
// model behind the controls. What kurvenblick.exe needs beyond this is its own.
//
// The compute button does the least a click of the same size asks of these
// controls, so that the click benchmark has the same floor: it adds 100001
// rows to the owner-data list (the clear button empties it), invalidates the
// list and has the plot draw one line through a point per pixel column. A
// row's text is its number.
#include <windows.h>
#include <commctrl.h>

#include <cwchar>
#include <string>
#include <vector>

#include "window/layout.h"

namespace {

constexpr wchar_t kClass[] = L"KbControlsAnchor";
constexpr wchar_t kPlotClass[] = L"KbControlsAnchorPlot";
constexpr int kFirstControlId = 100;  // as kurvenblick.exe's, so the benchmark's driver finds the same controls
constexpr std::size_t kRowsPerClick = 100001;

int IdOf(std::string_view name) { return kFirstControlId + static_cast<int>(layout::IndexOf(name)); }

HWND list = nullptr;
HWND plot = nullptr;
std::size_t rows = 0;

void RowsChanged() {
    SendMessageW(list, LVM_SETITEMCOUNT, rows, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    InvalidateRect(list, nullptr, TRUE);
    InvalidateRect(plot, nullptr, FALSE);
}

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
        if (rows > 0 && client.right > 2 && client.bottom > 2) {
            // y = x² over the width, its top at the top edge.
            std::vector<POINT> line(static_cast<std::size_t>(client.right - 2));
            const double half = (client.right - 2) / 2.0;
            for (std::size_t i = 0; i < line.size(); ++i) {
                const double x = (static_cast<double>(i) - half) / half;
                line[i] = {static_cast<LONG>(i + 1), static_cast<LONG>(1 + (client.bottom - 3) * (1 - x * x))};
            }
            Polyline(dc, line.data(), static_cast<int>(line.size()));
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IdOf("bberechnungen") || LOWORD(wParam) == IdOf("btabloeschen"))) {
            rows = LOWORD(wParam) == IdOf("bberechnungen") ? rows + kRowsPerClick : 0;
            RowsChanged();
            return 0;
        }
        break;
    case WM_NOTIFY: {
        auto& info = *reinterpret_cast<NMLVDISPINFOW*>(lParam);
        if (info.hdr.hwndFrom == list && info.hdr.code == LVN_GETDISPINFOW && (info.item.mask & LVIF_TEXT) != 0 &&
            info.item.cchTextMax > 0)
            std::swprintf(info.item.pszText, static_cast<std::size_t>(info.item.cchTextMax), L"%d", info.item.iItem);
        return 0;
    }
    case WM_DESTROY:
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
    WNDCLASSW plotClass{};
    plotClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    plotClass.lpfnWndProc = PlotProc;
    plotClass.hInstance = instance;
    plotClass.hCursor = wc.hCursor;
    plotClass.lpszClassName = kPlotClass;
    RegisterClassW(&plotClass);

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

    int id = kFirstControlId;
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
        if (c.kind == layout::Kind::Plot) plot = child;
        if (c.kind == layout::Kind::ListBox) {
            list = child;
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH;
            // As wide as the list inside its border and a vertical scroll
            // bar, so that rows never bring a horizontal one.
            RECT client{};
            GetClientRect(child, &client);
            column.cx = client.right - GetSystemMetrics(SM_CXVSCROLL);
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
