/*
 * Covers the owner's monitor with a frameless popup and fills it with one plot. The constructor
 * hands its own address to CreateWindowExW, WindowProc stores it at WM_NCCREATE, and from then on
 * messages go to Message first and to DefWindowProcW when it gives no answer. Window and object
 * can end separately: WM_NCDESTROY clears hwnd_ and calls onGone_, which the destructor empties
 * beforehand.
 */
#include "win32/full_screen.h"

#include <windowsx.h>

#include <stdexcept>

#include "win32/text.h"
#include "win32/window_class.h"
#include "window/error_report.h"
#include "window/scaling.h"

namespace win32 {

namespace {

constexpr wchar_t kFullScreenClass[] = L"KurvenblickFullScreen";
constexpr int kPlotId = 1;

// Takes the full monitor area, taskbar included, in virtual-screen coordinates: a monitor to the
// right of one 1920 pixels wide can start at left 1920, so width is right minus left. The primary
// screen's size is the fallback.
RECT MonitorOf(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) return info.rcMonitor;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace

FullScreenView::FullScreenView(FullScreenArgs args) : owner_(args.owner), onGone_(std::move(args.onGone)) {
    // The plot covers all of it: no background to erase.
    RegisterWindowClass(WindowClassArgs{.name = kFullScreenClass, .procedure = WindowProc, .background = nullptr});
    const RECT monitor = MonitorOf(owner_);
    const int width = monitor.right - monitor.left, height = monitor.bottom - monitor.top;
    wchar_t caption[256] = {};
    GetWindowTextW(owner_, caption, 256);
    // Messages already arrive during this call, before hwnd_ and plot_ are set; hence the null
    // checks on plot_ in Message.
    hwnd_ = CreateWindowExW(0, kFullScreenClass, caption, WS_POPUP | WS_CLIPCHILDREN, monitor.left, monitor.top, width,
                            height, owner_, nullptr, GetModuleHandleW(nullptr), this);
    if (hwnd_ == nullptr) throw std::runtime_error("cannot create the full-screen view");
    PlotArgs plot = args.plot;
    plot.control.parent = hwnd_;
    plot.control.id = kPlotId;
    plot.control.place = scaling::Rect{0, 0, width, height};
    plot.fontPixels = scaling::FullScreenPlot(width, height, args.dpi).fontPixels;
    plot_ = std::make_unique<PlotView>(plot);
    plot_->SetDensity(args.dpi);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    SetFocus(hwnd_);
    UpdateWindow(hwnd_);
}

FullScreenView::~FullScreenView() {
    // Dropped by its owner: nobody to tell any more.
    onGone_ = nullptr;
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

void FullScreenView::Close() {
    if (hwnd_ == nullptr) return;
    // Only an active view passes activation on, so closing it in the background does not pull the
    // owner forward. This comes before DestroyWindow, or Windows would choose the next active
    // window itself.
    if (owner_ != nullptr && GetActiveWindow() == hwnd_) {
        SetForegroundWindow(owner_);
        SetActiveWindow(owner_);
    }
    DestroyWindow(hwnd_);
}

LRESULT CALLBACK FullScreenView::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<FullScreenView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr) {
        std::optional<LRESULT> result;
        error_report::RunGuarded([&] { result = self->Message(msg, wParam, lParam); });
        if (result) return *result;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

std::optional<LRESULT> FullScreenView::Message(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        // The monitor's size changed under it: the plot fills it again.
        if (plot_ != nullptr) MoveWindow(plot_->Handle(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    // The view has the keyboard, the plot the pointer: the wheel and the
    // menu key go to the plot.
    case WM_MOUSEWHEEL:
        if (plot_ != nullptr) plot_->Wheel(wParam, lParam);
        return 0;
    case WM_CONTEXTMENU:
        // wParam names the window the menu is for, so the plot's handle replaces the view's; the
        // position in lParam stays.
        if (plot_ != nullptr) SendMessageW(plot_->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(plot_->Handle()), lParam);
        return 0;
    case WM_NCDESTROY: {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        hwnd_ = nullptr;
        // The copy keeps the running function alive if the callback drops this view, and the hwnd_
        // cleared above keeps the destructor from destroying the window again.
        const Handler gone = onGone_;
        if (gone) gone();
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

}  // namespace win32
