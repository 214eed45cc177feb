#include "win32/controls.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "win32/text.h"
#include "win32/window_class.h"
#include "window/error_report.h"
#include "window/layout.h"

namespace win32 {

namespace {

constexpr wchar_t kPlotClass[] = L"KurvenblickPlot";

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// One memory device context of the screen for all the measuring of text
// the layout does, kept for the program's run: its fonts measure as on the
// screen, and unlike a window's it asks the system for no visible region
// each time, which costs more under Wine than the measuring itself.
HDC MeasuringDC() {
    static const HDC dc = CreateCompatibleDC(nullptr);
    return dc;
}

SIZE TextExtent(HFONT font, const std::wstring& text) {
    SIZE size{};
    HDC dc = MeasuringDC();
    HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    size.cy = metrics.tmHeight;
    SelectObject(dc, old);
    return size;
}

int FontCellHeight(HFONT font) { return TextExtent(font, L"").cy; }

}  // namespace

// --- Control

Control::~Control() {
    if (hwnd_ != nullptr && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

namespace {

// The wrappers of the windows made here, by handle. The process's own memory
// is asked, for every message: a window property, and the subclass data of
// the common controls that lives in one, is a request to the window server
// under Wine, which made every message to a control cost a round trip.
std::vector<std::pair<HWND, Control*>>& Wrappers() {
    static std::vector<std::pair<HWND, Control*>> wrappers;
    return wrappers;
}

std::function<void(HWND, UINT)>& FocusObserver() {
    static std::function<void(HWND, UINT)> observer;
    return observer;
}

// A context menu of the controller's entries at a point of the screen
// (where: -1 from the keyboard, at the control's corner); the command of
// the one chosen, if any.
std::optional<controller::Command> TrackMenu(HWND owner, LPARAM where, const std::vector<controller::MenuEntry>& entries) {
    POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    if (where == -1) {
        RECT r{};
        GetWindowRect(owner, &r);
        at = {r.left, r.top};
    }
    HMENU menu = CreatePopupMenu();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const controller::MenuEntry& entry = entries[i];
        // The key beside the text, as a menu shows it.
        std::wstring text = Wide(entry.text);
        if (!entry.keyText.empty()) text += L"\t" + Wide(entry.keyText);
        UINT flags = MF_STRING;
        if (entry.checked) flags |= *entry.checked ? MF_CHECKED : MF_UNCHECKED;
        if (!entry.enabled) flags |= MF_GRAYED;
        AppendMenuW(menu, flags, i + 1, text.c_str());
    }
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
    DestroyMenu(menu);
    if (chosen == 0 || chosen > entries.size()) return std::nullopt;
    return entries[chosen - 1].command;
}

}  // namespace

void Control::Create(const wchar_t* windowClass, const ControlArgs& control, std::string_view text, DWORD style,
                     DWORD exStyle) {
    Wrappers().reserve(Wrappers().size() + 1);  // so that keeping the new window cannot fail
    const std::wstring wide = Wide(text);
    const scaling::Rect r = Fitted(control.place, control.font, wide);
    hwnd_ = CreateWindowExW(exStyle, windowClass, wide.c_str(), WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.width,
                            r.height, control.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)),
                            Instance(), nullptr);
    if (hwnd_ == nullptr) throw std::runtime_error("cannot create a control");
    Wrappers().emplace_back(hwnd_, this);
    // The control's own procedure, called for what the wrapper leaves to it.
    ownProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Control::WindowProc)));
    // Only now, through the wrapper: a control of our own class keeps its font itself.
    if (control.font != nullptr) SetFont(control.font);
}

LRESULT CALLBACK Control::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Control* self = FromHandle(hwnd);
    if (self == nullptr) return DefWindowProcW(hwnd, msg, wParam, lParam);  // none of ours
    const WNDPROC own = self->ownProcedure_;
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        auto& wrappers = Wrappers();
        std::erase_if(wrappers, [hwnd](const auto& wrapper) { return wrapper.first == hwnd; });
        self->hwnd_ = nullptr;
        return CallWindowProcW(own, hwnd, msg, wParam, lParam);
    }
    // Whatever the control's own handling raises goes to the error report
    // here, where the message was delivered, and the delivery returns normally.
    std::optional<LRESULT> result;
    error_report::RunGuarded([&] { result = self->Message(msg, wParam, lParam); });
    const LRESULT done = result ? *result : CallWindowProcW(own, hwnd, msg, wParam, lParam);
    if ((msg == WM_SETFOCUS || msg == WM_KILLFOCUS || msg == WM_LBUTTONUP) && FocusObserver())
        error_report::RunGuarded([&] { FocusObserver()(hwnd, msg); });
    return done;
}

void Control::SetFocusObserver(std::function<void(HWND, UINT)> observer) { FocusObserver() = std::move(observer); }

Control* Control::FromHandle(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    for (const auto& [handle, control] : Wrappers())
        if (handle == hwnd) return control;
    return nullptr;
}

std::optional<LRESULT> Control::ReflectCommand(WPARAM wParam, LPARAM lParam) {
    Control* control = FromHandle(reinterpret_cast<HWND>(lParam));
    if (control == nullptr) return std::nullopt;
    error_report::RunGuarded([&] { control->Command(HIWORD(wParam)); });
    return 0;
}

std::optional<LRESULT> Control::ReflectNotify(LPARAM lParam) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    Control* control = FromHandle(header->hwndFrom);
    if (control == nullptr) return std::nullopt;
    LRESULT result = 0;
    error_report::RunGuarded([&] { result = control->Notify(*header); });
    return result;
}

// Neither redraws: the window lays its controls out before it is first
// shown, and each redraw asked for would still be a request to the window
// server under Wine.
void Control::Place(const scaling::Rect& r) {
    const scaling::Rect fitted = Fitted(r, Font(), WindowText(hwnd_));
    MoveWindow(hwnd_, fitted.left, fitted.top, fitted.width, fitted.height, FALSE);
    Placed();
}

void Control::Move(const scaling::Rect& r) {
    const scaling::Rect fitted = Fitted(r, Font(), WindowText(hwnd_));
    MoveWindow(hwnd_, fitted.left, fitted.top, fitted.width, fitted.height, TRUE);
    Placed();
}

void Control::SetFont(HFONT font) { SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE); }

// --- Label

Label::Label(const LabelArgs& args) {
    Create(L"STATIC", args.control, args.text, SS_LEFT | SS_NOPREFIX, 0);
}

scaling::Rect Label::Fitted(const scaling::Rect& r, HFONT font, const std::wstring& text) const {
    const SIZE size = TextExtent(font, text);
    return {r.left, r.top, size.cx, size.cy};
}

// --- EditField

EditField::EditField(const EditArgs& args) {
    Create(L"EDIT", args.control, args.text, WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);  // 0: the largest the control allows
}

std::string EditField::Text() const { return Utf8(WindowText(Handle())); }

scaling::Rect EditField::Fitted(const scaling::Rect& r, HFONT font, const std::wstring& /*text*/) const {
    // The font's cell height plus the sunken border and the inner margins
    // (8 pixels at 96 dpi, 22 + 8 = 30 for the controls' font).
    const int dpi = GetDeviceCaps(MeasuringDC(), LOGPIXELSY);
    return {r.left, r.top, r.width, FontCellHeight(font) + scaling::ScaleHalfEven(8, dpi)};
}

// --- PushButton

PushButton::PushButton(const ButtonArgs& args) : onClick_(args.onClick) {
    Create(L"BUTTON", args.control, args.text, WS_TABSTOP | BS_PUSHBUTTON, 0);
}

void PushButton::Command(WORD code) {
    if (code == BN_CLICKED) Click();
}

// --- CloseButton

CloseButton::CloseButton(const CloseButtonArgs& args)
    : PushButton(ButtonArgs{.control = args.control, .text = args.text, .onClick = args.onClick}) {}

CloseButton::~CloseButton() {
    if (glyph_ != nullptr) DestroyIcon(glyph_);
}

void CloseButton::SetGlyphFor(int dpi) {
    // 100 %, 150 % and 200 % pictures; the nearest one that is not larger.
    const wchar_t* name = dpi >= 192 ? L"BTN_CLOSE_200" : dpi >= 144 ? L"BTN_CLOSE_150" : L"BTN_CLOSE";
    const int size = dpi >= 192 ? 32 : dpi >= 144 ? 24 : 16;
    HICON glyph = static_cast<HICON>(LoadImageW(Instance(), name, IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (glyph == nullptr) return;
    SendMessageW(Handle(), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(glyph));
    if (glyph_ != nullptr) DestroyIcon(glyph_);
    glyph_ = glyph;
}

// --- ListView

ListView::ListView(const ListArgs& args)
    : rows_(args.rows), menu_(args.menu), onChoose_(args.onChoose), onSelect_(args.onSelect), selected_(args.selected) {
    Create(WC_LISTVIEWW, args.control, "",
           WS_TABSTOP | WS_VSCROLL | LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
           WS_EX_CLIENTEDGE);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    SendMessageW(Handle(), LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    Placed();
}

void ListView::RowsChanged() {
    if (shown_ && *shown_ >= rows_->Count()) shown_.reset();  // its row is gone with the list
    SendMessageW(Handle(), LVM_SETITEMCOUNT, rows_->Count(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    InvalidateRect(Handle(), nullptr, TRUE);
}

void ListView::Placed() {
    // One column as wide as the list inside its border and its scroll bar:
    // a longer row is cut at the right edge instead of scrolling sideways.
    RECT client{};
    GetClientRect(Handle(), &client);
    const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    const bool hasBar = (GetWindowLongW(Handle(), GWL_STYLE) & WS_VSCROLL) != 0;
    const int width = std::max<int>(1, client.right - (hasBar ? 0 : scrollBar));
    SendMessageW(Handle(), LVM_SETCOLUMNWIDTH, 0, width);
}

void ListView::ShowSelection(std::size_t entry) {
    if (entry >= rows_->Count()) return;
    showing_ = true;
    // The row shown selected before gives its state up first: the list then
    // has no other row to look for, however many it holds.
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    if (shown_ && *shown_ != entry && *shown_ < rows_->Count()) {
        item.state = 0;
        SendMessageW(Handle(), LVM_SETITEMSTATE, *shown_, reinterpret_cast<LPARAM>(&item));
    }
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(Handle(), LVM_SETITEMSTATE, entry, reinterpret_cast<LPARAM>(&item));
    shown_ = entry;
    showing_ = false;
    SendMessageW(Handle(), LVM_ENSUREVISIBLE, entry, FALSE);
    InvalidateRect(Handle(), nullptr, FALSE);
}

std::size_t ListView::PageRows() const {
    return static_cast<std::size_t>(std::max<LRESULT>(1, SendMessageW(Handle(), LVM_GETCOUNTPERPAGE, 0, 0)));
}

LRESULT ListView::Notify(NMHDR& header) {
    if (header.code == NM_CUSTOMDRAW) return CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW&>(header));
    if (header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // An owner-data list tells of a change to every row at once with item -1: the selection is asked for.
        if ((change.uChanged & LVIF_STATE) != 0 && ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) != 0) {
            // One row selected or deselected says which; only a change of all rows at once needs the search.
            if (showing_) return 0;  // the list view following the selection
            int selected = -1;
            if (change.iItem >= 0) selected = (change.uNewState & LVIS_SELECTED) != 0 ? change.iItem : -1;
            else selected = static_cast<int>(SendMessageW(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
            // A row pressed selects it; what the list view deselects on the
            // way is set right once the press is handled (Message).
            if (selected >= 0) {
                shown_ = static_cast<std::size_t>(selected);
                if (onSelect_) onSelect_(static_cast<std::size_t>(selected));
            }
        }
        return 0;
    }
    if (header.code != LVN_GETDISPINFOW) return 0;
    auto& info = reinterpret_cast<NMLVDISPINFOW&>(header);
    const auto entry = static_cast<std::size_t>(info.item.iItem);
    if ((info.item.mask & LVIF_TEXT) != 0 && info.item.pszText != nullptr && info.item.cchTextMax > 0 &&
        entry < rows_->Count()) {
        rowText_ = Wide(rows_->Text(entry));
        const std::size_t n = std::min<std::size_t>(rowText_.size(), static_cast<std::size_t>(info.item.cchTextMax) - 1);
        std::copy_n(rowText_.data(), n, info.item.pszText);
        info.item.pszText[n] = L'\0';
    }
    return 0;
}

LRESULT ListView::CustomDraw(NMLVCUSTOMDRAW& draw) {
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
        // Asked once a paint, not for each row: under Wine it is a request to the window server.
        paintingFocused_ = GetFocus() == Handle();
        return CDRF_NOTIFYITEMDRAW;
    }
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    // Each row drawn here: the list view would end a row too wide for the
    // list with an ellipsis, where the row is to be cut at the right edge.
    const auto entry = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
    if (entry >= rows_->Count()) return CDRF_DODEFAULT;
    RECT row{};
    row.left = LVIR_BOUNDS;
    SendMessageW(Handle(), LVM_GETITEMRECT, entry, reinterpret_cast<LPARAM>(&row));
    const UINT state = static_cast<UINT>(SendMessageW(Handle(), LVM_GETITEMSTATE, entry, LVIS_FOCUSED));
    const bool selected = Selected() == entry;
    const bool focused = paintingFocused_;
    HDC dc = draw.nmcd.hdc;
    FillRect(dc, &row, GetSysColorBrush(selected ? (focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected && focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::wstring text = Wide(rows_->Text(entry));
    RECT place = row;
    place.left += 2 * GetSystemMetrics(SM_CXEDGE);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focused && (state & LVIS_FOCUSED) != 0) DrawFocusRect(dc, &row);
    return CDRF_SKIPDEFAULT;
}

std::optional<LRESULT> ListView::Message(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CONTEXTMENU:
        ContextMenu(lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        const LRESULT result = Default(msg, wParam, lParam);
        // A press beside the rows leaves the selection as it was.
        const std::optional<std::size_t> kept = Selected();
        const auto native = static_cast<int>(SendMessageW(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        if (kept && native != static_cast<int>(*kept)) {
            shown_.reset();
            ShowSelection(*kept);
        }
        return result;
    }
    default:
        return std::nullopt;
    }
}

void ListView::ContextMenu(LPARAM where) {
    if (!menu_) return;
    if (const std::optional<controller::Command> chosen = TrackMenu(Handle(), where, menu_()); chosen && onChoose_)
        onChoose_(*chosen);
}

// --- PlotView

PlotView::PlotView(const PlotArgs& args)
    : model_(args.model), menu_(args.menu), onChoose_(args.onChoose), onEntryClicked_(args.onEntryClicked),
      fontPixels_(args.fontPixels) {
    // Double clicks reach the plot: they show the table's full extent again.
    RegisterWindowClass(
        WindowClassArgs{.name = kPlotClass, .style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, .background = nullptr});
    // Its text is what a screen reader calls it: what it shows.
    Create(kPlotClass, args.control, model_ != nullptr ? model_->PlotDescription() : std::string(), 0, 0);
}

void PlotView::Changed() {
    InvalidateRect(Handle(), nullptr, FALSE);
    if (model_ != nullptr) SetWindowTextW(Handle(), Wide(model_->PlotDescription()).c_str());
}

void PlotView::MouseMove(POINT at, bool leftDown) {
    if (!tracking_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
        tracking_ = TrackMouseEvent(&track) != FALSE;
    }
    WithCanvas([&](const curve::Canvas& canvas) {
        if (pressedAt_ && leftDown) {
            const int moved = std::abs(at.x - pressedAt_->x) + std::abs(at.y - pressedAt_->y);
            const bool dragging = moved > layout::kDragDistance || draggedTo_->x != pressedAt_->x || draggedTo_->y != pressedAt_->y;
            if (dragging) {
                model_->Pan(canvas, at.x - draggedTo_->x, at.y - draggedTo_->y);
                draggedTo_ = at;
            }
        }
        model_->PointerMoved(canvas, curve::Point{static_cast<double>(at.x), static_cast<double>(at.y)});
    });
}

void PlotView::ButtonUp(POINT at) {
    if (!pressedAt_) return;
    const bool click = draggedTo_->x == pressedAt_->x && draggedTo_->y == pressedAt_->y &&
                       std::abs(at.x - pressedAt_->x) + std::abs(at.y - pressedAt_->y) <= layout::kDragDistance;
    pressedAt_.reset();
    draggedTo_.reset();
    if (GetCapture() == Handle()) ReleaseCapture();
    if (!click || !onEntryClicked_) return;
    std::optional<std::size_t> entry;
    WithCanvas([&](const curve::Canvas& canvas) {
        entry = model_->EntryAt(canvas, curve::Point{static_cast<double>(at.x), static_cast<double>(at.y)});
    });
    if (entry) onEntryClicked_(entry);
}

void PlotView::Wheel(WPARAM wParam, LPARAM lParam) {
    if (model_ == nullptr) return;
    wheelDelta_ += GET_WHEEL_DELTA_WPARAM(wParam);
    const int notches = wheelDelta_ / WHEEL_DELTA;
    wheelDelta_ -= notches * WHEEL_DELTA;
    if (notches == 0) return;
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};  // on the screen
    ScreenToClient(Handle(), &at);
    WithCanvas([&](const curve::Canvas& canvas) {
        model_->Zoom(canvas, curve::Point{static_cast<double>(at.x), static_cast<double>(at.y)}, notches);
    });
}

void PlotView::ContextMenu(LPARAM where) {
    if (!menu_) return;
    if (const std::optional<controller::Command> chosen = TrackMenu(Handle(), where, menu_()); chosen && onChoose_)
        onChoose_(*chosen);
}

std::optional<LRESULT> PlotView::Message(UINT msg, WPARAM wParam, LPARAM lParam) {
    // A window class of our own: DefWindowProc keeps no font, so the plot
    // keeps the one it is given, as the standard controls do.
    switch (msg) {
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam) != 0) InvalidateRect(Handle(), nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintMessage();
        return 0;
    case WM_MOUSEMOVE:
        if (model_ != nullptr) MouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, (wParam & MK_LBUTTON) != 0);
        return 0;
    case WM_MOUSELEAVE:
        tracking_ = false;
        if (model_ != nullptr) model_->PointerLeft();
        return 0;
    case WM_LBUTTONDOWN:
        pressedAt_ = draggedTo_ = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        SetCapture(Handle());
        return 0;
    case WM_LBUTTONUP:
        if (model_ != nullptr) ButtonUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONDBLCLK:
        if (model_ != nullptr) model_->ResetView();
        return 0;
    case WM_CAPTURECHANGED:
        pressedAt_.reset();
        draggedTo_.reset();
        return std::nullopt;
    case WM_MOUSEWHEEL:
        Wheel(wParam, lParam);
        return 0;
    case WM_CONTEXTMENU:
        ContextMenu(lParam);
        return 0;
    default:
        return std::nullopt;
    }
}

PlotView::~PlotView() = default;

// --- InfoLabel

InfoLabel::InfoLabel(const InfoLabelArgs& args) {
    Create(L"STATIC", args.control, "", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0);
}

void InfoLabel::SetText(std::string_view utf8) { SetWindowTextW(Handle(), Wide(utf8).c_str()); }

}  // namespace win32
