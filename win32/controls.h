// One small wrapper per control kind. Each wrapper creates its window from a
// struct of named arguments, takes its own messages through a subclass, and
// gets back the notifications (WM_COMMAND, WM_NOTIFY) that its parent
// receives from it: the parent only reflects them, it decides nothing.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

#include "window/controller.h"
#include "window/layout.h"
#include "window/main_window.h"
#include "window/rows_store.h"
#include "window/scaling.h"

namespace win32 {

using Handler = std::function<void()>;

// What every control is made with: its parent, its id, where the layout
// puts it and its font. The first field of each kind's arguments below.
struct ControlArgs {
    HWND parent = nullptr;
    int id = 0;
    scaling::Rect place = {};
    HFONT font = nullptr;
};

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    HWND Handle() const { return hwnd_; }
    int Id() const { return GetDlgCtrlID(hwnd_); }
    // For the layout, which is applied before the window is shown: neither redraws.
    void Place(const scaling::Rect& r);
    // For a window on the screen whose size changed: moved and redrawn.
    void Move(const scaling::Rect& r);
    void SetFont(HFONT font);
    HFONT Font() const { return reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)); }
    bool CanFocus() const { return IsWindowVisible(hwnd_) && IsWindowEnabled(hwnd_); }

    // The wrapper of a window made by one of these classes, or nullptr.
    static Control* FromHandle(HWND hwnd);
    // A parent's WM_COMMAND and WM_NOTIFY, handed to the control they came
    // from; nullopt when it is none of ours.
    static std::optional<LRESULT> ReflectCommand(WPARAM wParam, LPARAM lParam);
    static std::optional<LRESULT> ReflectNotify(LPARAM lParam);
    // Told of every control's WM_SETFOCUS, WM_KILLFOCUS and WM_LBUTTONUP,
    // after the control handled it: the window's keyboard rules follow the focus.
    static void SetFocusObserver(std::function<void(HWND control, UINT msg)> observer);

protected:
    Control() = default;
    // Made where the layout puts it, in its font: a control moved or given
    // its font after it is made works its own layout out again.
    void Create(const wchar_t* windowClass, const ControlArgs& control, std::string_view text, DWORD style,
                DWORD exStyle);
    // The part of the layout's r the control takes with this text in this
    // font: all of r, unless its kind sizes itself.
    virtual scaling::Rect Fitted(const scaling::Rect& r, HFONT /*font*/, const std::wstring& /*text*/) const { return r; }
    // After a move, for what the control lays out inside itself.
    virtual void Placed() {}

    virtual void Command(WORD /*code*/) {}
    // header is the first member of the notification's own structure,
    // which the control may fill in (as LVN_GETDISPINFO asks).
    virtual LRESULT Notify(NMHDR& /*header*/) { return 0; }
    // A message to the control itself; nullopt leaves it to the control's own procedure.
    virtual std::optional<LRESULT> Message(UINT /*msg*/, WPARAM, LPARAM) { return std::nullopt; }
    LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam) { return CallWindowProcW(ownProcedure_, hwnd_, msg, wParam, lParam); }

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_ = nullptr;
    WNDPROC ownProcedure_ = nullptr;
};

// --- Labels: one line of text; the size follows the text in its font.
struct LabelArgs {
    ControlArgs control = {};
    std::string_view text = {};
};

class Label final : public Control {
public:
    explicit Label(const LabelArgs& args);

private:
    // Left and top from r; width and height those of the text.
    scaling::Rect Fitted(const scaling::Rect& r, HFONT font, const std::wstring& text) const override;
};

// --- Single-line entry fields without a length limit.
struct EditArgs {
    ControlArgs control = {};
    std::string_view text = {};
};

class EditField final : public Control {
public:
    explicit EditField(const EditArgs& args);
    std::string Text() const;

private:
    // Left, top and width from r; the height is the one the font needs.
    scaling::Rect Fitted(const scaling::Rect& r, HFONT font, const std::wstring& text) const override;
};

// --- Push buttons.
struct ButtonArgs {
    ControlArgs control = {};
    std::string_view text = {};
    Handler onClick = {};
};

class PushButton : public Control {
public:
    explicit PushButton(const ButtonArgs& args);
    void Click() const {
        if (onClick_) onClick_();
    }

private:
    void Command(WORD code) override;
    Handler onClick_;
};

// --- The close button: a push button with the stock close glyph left of its caption.
struct CloseButtonArgs {
    ControlArgs control = {};
    std::string_view text = {};  // "&Close"
    Handler onClick = {};
};

class CloseButton final : public PushButton {
public:
    explicit CloseButton(const CloseButtonArgs& args);
    ~CloseButton() override;
    // The glyph for a display density: 16, 24 or 32 pixels.
    void SetGlyphFor(int dpi);

private:
    HICON glyph_ = nullptr;
};

// --- The value-table list: a list view in owner-data mode over the rows
// store. It holds only the count; each visible row's text is asked for when
// it is drawn (or read by a screen reader), so a row costs the list nothing.
using EntryHandler = std::function<void(std::optional<std::size_t> entry)>;
// A context menu's entries, asked for as it opens, and the command of the one chosen.
using MenuEntries = std::function<std::vector<controller::MenuEntry>()>;
using CommandHandler = std::function<void(controller::Command)>;

struct ListArgs {
    ControlArgs control = {};
    const window::RowsStore* rows = nullptr;  // the window's store, which outlives the list
    MenuEntries menu = {};                    // the context menu
    CommandHandler onChoose = {};
    EntryHandler onSelect = {};               // a row pressed with the mouse
    std::function<std::optional<std::size_t>()> selected = {};  // the selection, which the list does not keep
};

class ListView final : public Control {
public:
    explicit ListView(const ListArgs& args);
    // The store's count changed: rows shown and selection stay as they are.
    void RowsChanged();
    // The selection is now entry: shown, and scrolled into view.
    void ShowSelection(std::size_t entry);
    // The rows in sight at once.
    std::size_t PageRows() const;

private:
    void Placed() override;
    LRESULT Notify(NMHDR& header) override;
    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw);
    std::optional<LRESULT> Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void ContextMenu(LPARAM where);
    std::optional<std::size_t> Selected() const { return selected_ ? selected_() : std::nullopt; }

    const window::RowsStore* rows_;
    MenuEntries menu_;
    CommandHandler onChoose_;
    EntryHandler onSelect_;
    std::function<std::optional<std::size_t>()> selected_;
    std::optional<std::size_t> shown_;    // the row the list view holds selected
    bool showing_ = false;                // while the list view's state follows the selection
    bool paintingFocused_ = false;        // whether the list had the focus as this paint began
    std::wstring rowText_;  // the text handed out by the last LVN_GETDISPINFO
};

// --- A picture in memory for GDI to draw into, of one size at a time.
class MemoryPicture {
public:
    MemoryPicture() = default;
    ~MemoryPicture();
    MemoryPicture(const MemoryPicture&) = delete;
    MemoryPicture& operator=(const MemoryPicture&) = delete;
    // Ready to hold a picture of this size in the screen's format (like:
    // the window's device context); false where the memory for it cannot
    // be had. A picture of the same size is kept as it is.
    bool Fit(HDC like, SIZE size);
    bool Holds(SIZE size) const { return bitmap_ != nullptr && size.cx == size_.cx && size.cy == size_.cy; }
    HDC Dc() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ original_ = nullptr;  // the bitmap the context came with
    SIZE size_{};
};

// --- The plot: walks the drawing the window layer makes for it, with GDI.

// The plot's two fonts in a face: the plot font, fontPixels high (its
// characters; 0: the face's own height), and the small one derived from it,
// in which every text is drawn; the small one selected into dc while they live.
class PlotFonts {
public:
    PlotFonts(HDC dc, HFONT face, int fontPixels = 0);
    ~PlotFonts();
    PlotFonts(const PlotFonts&) = delete;
    PlotFonts& operator=(const PlotFonts&) = delete;

    // The plot font's character height.
    int Pixels() const { return characters_; }
    // Measured on dc in the small font.
    curve::FontMetrics Metrics() const;

private:
    HDC dc_;
    HGDIOBJ old_;
    HFONT regular_, small_;
    double em_ = 0, smallHeight_ = 0;
    int characters_ = 0;
};

// Paints a drawing of the layer's, laid out for fonts of face fontPixels
// high (as PlotFonts makes them), on any device context: a bitmap, a
// printer's page, a metafile.
void PaintDrawing(HDC dc, const curve::Drawing& drawing, HFONT face, int fontPixels);

struct PlotArgs {
    ControlArgs control = {};
    window::MainWindow* model = nullptr;  // the window whose plot it shows; outlives the control
    MenuEntries menu = {};                // the context menu
    CommandHandler onChoose = {};
    EntryHandler onEntryClicked = {};  // a click (not a drag) chose this entry's row
    int fontPixels = 0;  // the plot font's character height; 0: the control's font's own
};

// A picture of the plot: width * height pixels 0x00RRGGBB, the top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

class PlotView final : public Control {
public:
    explicit PlotView(const PlotArgs& args);
    ~PlotView() override;
    // The layer's drawing changed: painted again, and the window text (what
    // a screen reader says of the plot) is what it marks.
    void Changed();
    // The wheel over the plot, whichever window has the focus.
    void Wheel(WPARAM wParam, LPARAM lParam);
    // The plot as a saved or copied picture shows it, laid out for a canvas
    // of this size (curve::PictureSize) and painted there: what it shows for
    // the list's selection, without what follows the pointer (the read-out,
    // the guide and the ring).
    Picture Render(const curve::CanvasSize& size);
    // The control's size, density and font, before they are measured.
    curve::CanvasSize ScreenSize();
    // The size, font metrics and density the layer lays the plot out for,
    // valid while use runs: the control's, or a canvas of this size with
    // the plot's fonts at its font's size.
    void WithCanvas(const std::function<void(const curve::Canvas&)>& use);
    void WithCanvas(const curve::CanvasSize& size, const std::function<void(const curve::Canvas&)>& use);
    // The density the window is laid out for (at first the design one).
    void SetDensity(int dpi) { dpi_ = dpi; }

private:
    std::optional<LRESULT> Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc, const RECT& client);
    void PaintMessage();
    // The plot as on screen into the back picture, its base from base_
    // where that is kept; screen: the window's device context.
    void PaintOverBase(HDC screen, const RECT& client, SIZE size);
    void MouseMove(POINT at, bool leftDown);
    void ButtonUp(POINT at);
    void ContextMenu(LPARAM where);

    window::MainWindow* model_;
    MenuEntries menu_;
    CommandHandler onChoose_;
    EntryHandler onEntryClicked_;
    HFONT font_ = nullptr;
    int fontPixels_ = 0;
    int dpi_ = layout::kDesignDpi;
    // The picture is drawn here first, so that a repaint does not flicker;
    // kept from one paint to the next, as a new one costs more under Wine
    // than the drawing (a device context of the window server's, and every
    // page of the bitmap touched afresh).
    MemoryPicture back_;
    // The drawing's base (the axes, the grid, the curves) as last painted,
    // while the layer's base version, the size and the font stay: a pointer
    // move paints only what follows the pointer over it.
    MemoryPicture base_;
    std::optional<std::size_t> baseVersion_, paintedVersion_;
    HFONT baseFont_ = nullptr;
    std::optional<POINT> pressedAt_, draggedTo_;
    bool tracking_ = false;  // asked to be told when the pointer leaves
    int wheelDelta_ = 0;     // WHEEL_DELTA a notch
};

// --- Two lines of text the program writes, cut at the right edge.
struct InfoLabelArgs {
    ControlArgs control = {};
};

class InfoLabel final : public Control {
public:
    explicit InfoLabel(const InfoLabelArgs& args);
    void SetText(std::string_view utf8);
};

}  // namespace win32
