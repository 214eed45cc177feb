// The plot alone on the whole monitor ("Vollbild"): a window of its own,
// without a frame, covering the monitor the main window is on, and in it a
// plot of the same kind as the window's, its fonts grown with the monitor.
#pragma once

#include <windows.h>

#include <memory>

#include "win32/controls.h"

namespace win32 {

struct FullScreenArgs {
    HWND owner = nullptr;         // the main window: its monitor; the view stays above it
    int dpi = layout::kDesignDpi;  // the density the main window is laid out for
    PlotArgs plot = {};           // as for the window's plot; its place, parent and size are the view's
    Handler onGone = {};          // the view's window is destroyed, by Close or by itself
};

class FullScreenView {
public:
    // Made and shown in front, with the keyboard.
    explicit FullScreenView(FullScreenArgs args);
    ~FullScreenView();
    FullScreenView(const FullScreenView&) = delete;
    FullScreenView& operator=(const FullScreenView&) = delete;

    // nullptr once the window is gone.
    HWND Handle() const { return hwnd_; }
    bool Shown() const { return hwnd_ != nullptr; }
    PlotView& Plot() { return *plot_; }
    // The owner active again (it gives the focus back where it was), then
    // the window destroyed; the object stays until its owner drops it.
    void Close();

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    std::optional<LRESULT> Message(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    HWND owner_ = nullptr;
    std::unique_ptr<PlotView> plot_;
    Handler onGone_;
};

}  // namespace win32
