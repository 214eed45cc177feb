#include "win32/fkurvenblick.h"
#include "win32/print.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "win32/png_encoder.h"
#include "win32/save_dialog.h"
#include "win32/text.h"
#include "window/error_report.h"
#include "window/layout.h"
#include "window/save_flow.h"

Tfkurvenblick* fkurvenblick = nullptr;

namespace {

constexpr wchar_t kWindowClass[] = L"Tfkurvenblick";
constexpr int kFirstControlId = 100;  // a control's id: this plus its place in the layout
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

}  // namespace

void Tfkurvenblick::RegisterWindowClass() {
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Tfkurvenblick::WindowProc;
        wc.hInstance = Instance();
        // The application icon: the group's image for the large and the small icon size.
        wc.hIcon = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                 GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
        wc.hIconSm = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kWindowClass;
        return RegisterClassExW(&wc);
    }();
    if (atom == 0) throw std::runtime_error("cannot register the main window's class");
}

namespace {

HFONT ControlsFont(int height) {
    // "Arial", black (the controls' default text colour), variable pitch,
    // the ANSI character set, draft quality.
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH | FF_DONTCARE,
                       win32::Wide(layout::kMainWindow.fontFamily).c_str());
}

// RAII end of a click: runs also when the click leaves with an error.
template <class F>
struct AtExit {
    F fn;
    ~AtExit() { fn(); }
};
template <class F>
AtExit(F) -> AtExit<F>;

// The clipboard is one for all programs, and any of them may hold it open for
// a moment (a clipboard manager reading what was just copied, say): a copy
// tries again for up to half a second before it fails.
bool OpenClipboardPatiently(HWND owner) {
    constexpr int kTries = 50;
    constexpr DWORD kPauseMilliseconds = 10;
    for (int i = 0; i < kTries; ++i) {
        if (OpenClipboard(owner)) return true;
        Sleep(kPauseMilliseconds);
    }
    return false;
}

}  // namespace

Tfkurvenblick::Tfkurvenblick() {
    fkurvenblick = this;
    RegisterWindowClass();
    const auto& w = layout::kMainWindow;
    RECT frame{0, 0, w.clientWidth, w.clientHeight};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
    hwnd_ = CreateWindowExW(0, kWindowClass, win32::Wide(w.caption).c_str(), kWindowStyle, w.left, w.top,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, Instance(), this);
    if (hwnd_ == nullptr) throw std::runtime_error("cannot create the main window");

    messages_[WM_COMMAND] = [](WPARAM wp, LPARAM lp) { return win32::Control::ReflectCommand(wp, lp).value_or(0); };
    messages_[WM_NOTIFY] = [](WPARAM, LPARAM lp) { return win32::Control::ReflectNotify(lp).value_or(0); };
    messages_[WM_SETTINGCHANGE] = [this](WPARAM wp, LPARAM lp) {
        // Whatever changed: the separators are read again from the thread locale.
        model_.RegionalSettingsChanged();
        return DefWindowProcW(hwnd_, WM_SETTINGCHANGE, wp, lp);
    };
    messages_[WM_ACTIVATE] = [this](WPARAM wp, LPARAM) -> LRESULT {
        if (LOWORD(wp) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(hwnd_, focus)) lastFocus_ = focus;
        } else if (HIWORD(wp) == 0) {  // not minimised
            const HWND to = lastFocus_ != nullptr && IsWindow(lastFocus_) ? lastFocus_ : bberechnungen->Handle();
            if (keyboard_) keyboard_->FocusBy(to, controller::FocusReason::WindowActivated);
            else SetFocus(to);
        }
        return 0;
    };
    messages_[WM_DESTROY] = [](WPARAM, LPARAM) -> LRESULT {
        // The main window is gone: the application ends after this message.
        error_report::ErrorReport::Current().MarkTerminated();
        PostQuitMessage(0);
        return 0;
    };

    CreateControls();
    // A wider window widens the plot and the analysis above it; nothing else moves.
    messages_[WM_SIZE] = [this](WPARAM wp, LPARAM lp) -> LRESULT {
        if (wp != SIZE_MINIMIZED) PlaceGrowing(LOWORD(lp), HIWORD(lp));
        return 0;
    };
    // The first save dialog of the run opens in the user's documents folder.
    model_.SetDocumentsFolder([] { return win32::DocumentsFolder(); });
    model_.SetChangeHandler([this](const window::Changes& changes) { ShowChanges(changes); });
}

Tfkurvenblick::~Tfkurvenblick() {
    fullScreen_.reset();
    controls_.clear();
    if (hwnd_ != nullptr && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    for (HFONT f : {controlFont_, infoFont_, windowFont_})
        if (f != nullptr) DeleteObject(f);
    if (fkurvenblick == this) fkurvenblick = nullptr;
}

LRESULT CALLBACK Tfkurvenblick::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Tfkurvenblick*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr) {
        const auto handler = self->messages_.find(msg);
        if (handler != self->messages_.end()) {
            LRESULT result = 0;
            error_report::RunGuarded([&] { result = handler->second(wParam, lParam); });
            return result;
        }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void Tfkurvenblick::CreateControls() {
    // Each control is made in its place and font at the design density,
    // which is laid out once for the display's when the window is shown.
    MakeFonts(layout::kDesignDpi);
    // The controls the window keeps by name, found in the layout.
    const auto named = [](std::string_view name) { return layout::IndexOf(name); };
    const std::size_t compute = named("bberechnungen");
    // A click, by the mouse or the button's own Space: the command the controller names for it.
    const auto clicked = [this](std::size_t index) {
        return win32::Handler([this, index] {
            if (const std::optional<controller::Command> command = keys_.Clicked(index).command) Perform(*command);
        });
    };
    const std::pair<std::size_t, win32::Label**> labels[] = {
        {named("Label1"), &Label1}, {named("Label2"), &Label2}, {named("Label3"), &Label3}, {named("Label4"), &Label4}};
    const std::pair<std::size_t, win32::EditField**> fields[] = {{named("e_x1"), &e_x1}, {named("e_x2"), &e_x2},
                                                                 {named("e_sw"), &e_sw}, {named("e_a"), &e_a},
                                                                 {named("e_b"), &e_b},   {named("e_c"), &e_c}};
    RECT client{};
    GetClientRect(hwnd_, &client);
    for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
        const layout::Control& c = layout::kControls[i];
        const int id = kFirstControlId + static_cast<int>(i);
        const win32::ControlArgs control{
            .parent = hwnd_, .id = id, .place = scaling::PlaceAt(c, layout::kDesignDpi, client.right, client.bottom),
            .font = FontOf(c.kind)};
        std::unique_ptr<win32::Control> made;
        switch (c.kind) {
        case layout::Kind::Label: {
            auto label = std::make_unique<win32::Label>(win32::LabelArgs{.control = control, .text = c.text});
            for (const auto& [index, member] : labels)
                if (index == i) *member = label.get();
            made = std::move(label);
            break;
        }
        case layout::Kind::PushButton: {
            auto button = std::make_unique<win32::PushButton>(win32::ButtonArgs{
                .control = control, .text = c.text,
                .onClick = clicked(i)});
            (i == compute ? bberechnungen : btabloeschen) = button.get();
            made = std::move(button);
            break;
        }
        case layout::Kind::CloseButton: {
            auto button = std::make_unique<win32::CloseButton>(win32::CloseButtonArgs{
                .control = control, .text = c.text,
                .onClick = clicked(i)});
            BitBtn1 = button.get();
            made = std::move(button);
            break;
        }
        case layout::Kind::EntryField: {
            auto field = std::make_unique<win32::EditField>(win32::EditArgs{.control = control, .text = c.text});
            for (const auto& [index, member] : fields)
                if (index == i) *member = field.get();
            made = std::move(field);
            break;
        }
        case layout::Kind::ListBox: {
            auto list = std::make_unique<win32::ListView>(win32::ListArgs{
                .control = control, .rows = &model_.Rows(), .menu = [this] { return keys_.ListMenu(); },
                .onChoose = [this](controller::Command command) { keyboard_->Apply(keys_.Chosen(command)); },
                .onSelect = [this](std::optional<std::size_t> entry) {
                    if (entry) keyboard_->Apply(keys_.SelectRow(*entry));
                },
                .selected = [this] { return keys_.SelectedRow(); }});
            lb_wertetab = list.get();
            made = std::move(list);
            break;
        }
        case layout::Kind::Plot: {
            auto plot = std::make_unique<win32::PlotView>(PlotArgsWith(control));
            pb_kurve = plot.get();
            made = std::move(plot);
            break;
        }
        case layout::Kind::InfoLabel: {
            auto info = std::make_unique<win32::InfoLabel>(win32::InfoLabelArgs{.control = control});
            lb_analyse = info.get();
            made = std::move(info);
            break;
        }
        }
        controls_.push_back(std::move(made));
    }
    if (bberechnungen == nullptr || btabloeschen == nullptr || BitBtn1 == nullptr || lb_wertetab == nullptr ||
        e_a == nullptr || e_b == nullptr || e_c == nullptr || e_x1 == nullptr || e_x2 == nullptr || e_sw == nullptr)
        throw std::runtime_error("the stored layout lacks a control of the main window");

    // A screen reader names an edit control by the static control before it
    // in the z-order: each field comes right after the label on its line.
    for (const layout::FieldName& f : layout::kFieldNames)
        SetWindowPos(controls_[named(f.field)]->Handle(), controls_[named(f.label)]->Handle(), 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);

    // The keys, the focus and the list's selection, as the controller decides them.
    win32::KeyboardArgs keys{.window = hwnd_, .keys = &keys_, .controls = {},
                             .run = [this](controller::Command command) { Run(command); },
                             .showRow = [this](std::size_t row) { lb_wertetab->ShowSelection(row); },
                             .pageRows = [this] { return lb_wertetab->PageRows(); }};
    for (const auto& c : controls_) keys.controls.push_back(c.get());
    keyboard_.emplace(std::move(keys));
    win32::Control::SetFocusObserver([this](HWND control, UINT msg) {
        if (keyboard_) keyboard_->Observe(control, msg);
    });
    BitBtn1->SetGlyphFor(layout::kDesignDpi);
}

win32::PlotArgs Tfkurvenblick::PlotArgsWith(const win32::ControlArgs& control) {
    return win32::PlotArgs{
        .control = control, .model = &model_, .menu = [this] { return keys_.PlotMenu(); },
        .onChoose = [this](controller::Command command) { keyboard_->Apply(keys_.Chosen(command)); },
        // A click on the plot selects its row in the list, which then shows it.
        .onEntryClicked = [this](std::optional<std::size_t> entry) {
            if (entry) keyboard_->Apply(keys_.SelectRow(*entry));
        }};
}

int Tfkurvenblick::Density() const {
    // The monitor's density where the system tells it, else the screen's.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr) {
        const UINT dpi = getDpiForWindow(hwnd_);
        if (dpi != 0) return static_cast<int>(dpi);
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : layout::kDesignDpi;
}

std::array<HFONT, 3> Tfkurvenblick::MakeFonts(int dpi) {
    const std::array<HFONT, 3> before{controlFont_, infoFont_, windowFont_};
    controlFont_ = ControlsFont(scaling::ScaledFontHeight(layout::Font::Controls, dpi));
    infoFont_ = ControlsFont(scaling::ScaledFontHeight(layout::Font::Info, dpi));
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    windowFont_ = CreateFontIndirectW(&ncm.lfMessageFont);  // the system's user-interface font
    return before;
}

HFONT Tfkurvenblick::FontOf(layout::Kind kind) const {
    switch (layout::FontOf(kind)) {
    case layout::Font::Controls: return controlFont_;
    case layout::Font::Info: return infoFont_;
    case layout::Font::System: return windowFont_;
    }
    return nullptr;
}

// Only ever before the window is first shown: the controls are placed and
// given their fonts without a redraw.
void Tfkurvenblick::ApplyLayout(int dpi) {
    dpi_ = dpi;
    const std::array<HFONT, 3> replaced = MakeFonts(dpi);
    // The client area follows the density; the position on the screen does not.
    const scaling::Rect area = scaling::ScaledClientArea(dpi);
    RECT frame{0, 0, area.width, area.height};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    RECT client{};
    GetClientRect(hwnd_, &client);
    for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
        const layout::Control& c = layout::kControls[i];
        win32::Control& control = *controls_[i];
        control.SetFont(FontOf(c.kind));
        control.Place(scaling::PlaceAt(c, dpi, client.right, client.bottom));
    }
    BitBtn1->SetGlyphFor(dpi);
    if (pb_kurve != nullptr) pb_kurve->SetDensity(dpi);
    for (HFONT f : replaced)
        if (f != nullptr) DeleteObject(f);
}

void Tfkurvenblick::PlaceGrowing(int clientWidth, int clientHeight) {
    for (const std::size_t i : layout::kGrowing)
        controls_[i]->Move(scaling::PlaceAt(layout::kControls[i], dpi_, clientWidth, clientHeight));
}

void Tfkurvenblick::Show() {
    if (!scaleOnce_.Done()) {
        if (const std::optional<int> dpi = scaleOnce_.WhenShown(Density())) ApplyLayout(*dpi);
    }
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    UpdateWindow(hwnd_);
}

bool Tfkurvenblick::PreTranslate(const MSG& msg) {
    // The wheel goes to the window with the focus, which the plot never
    // has: over the plot, it is the plot's.
    const bool fullScreen = fullScreen_ != nullptr && fullScreen_->Shown();
    if (msg.message == WM_MOUSEWHEEL && pb_kurve != nullptr) {
        const POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        win32::PlotView* plot = fullScreen ? &fullScreen_->Plot() : pb_kurve;
        if (WindowFromPoint(at) == plot->Handle()) {
            plot->Wheel(msg.wParam, msg.lParam);
            return true;
        }
    }
    if (fullScreen && keyboard_ && keyboard_->PreTranslateView(msg, fullScreen_->Handle())) return true;
    return keyboard_ && keyboard_->PreTranslate(msg);
}

namespace {

// The steps of a save that need the system: the dialog, the picture and the progress.
class Win32Save final : public save_flow::Desktop {
public:
    Win32Save(HWND owner, win32::PlotView* plot) : owner_(owner), plot_(plot) {}

    std::optional<Choice> AskForFile(const save_flow::Step& step) override {
        const std::optional<win32::SaveChoice> file = win32::AskForSaveFile(
            win32::SaveDialogArgs{.owner = owner_, .title = step.title, .types = step.types, .folder = step.folder,
                                  .name = step.suggestedName, .type = step.type});
        if (!file) return std::nullopt;
        return Choice{file->path, file->type};
    }
    std::string RenderPng(int scale) override {
        // Encoded by the system into memory; the layer writes the bytes to the file.
        const win32::Picture picture = plot_->Render(curve::PictureSize(plot_->ScreenSize(), scale));
        return win32::EncodePng(picture.width, picture.height, picture.pixels);
    }
    bool ShowProgress(double done, bool) override {
        if (!progress_) progress_ = std::make_unique<win32::SaveProgress>(owner_);
        return progress_->Step(done);
    }
    void CloseProgress() override { progress_.reset(); }

private:
    HWND owner_;
    win32::PlotView* plot_;
    std::unique_ptr<win32::SaveProgress> progress_;
};

}  // namespace

void Tfkurvenblick::SaveTableClick() {
    save_flow::Flow flow = model_.SaveTableFlow();
    Win32Save save(Front(), pb_kurve);
    save_flow::RunBlocking(flow, save);
}

void Tfkurvenblick::SavePictureClick() {
    pb_kurve->WithCanvas(curve::PictureSize(pb_kurve->ScreenSize()), [&](const curve::Canvas& canvas) {
        save_flow::Flow flow = model_.SavePictureFlow(canvas);
        Win32Save save(Front(), pb_kurve);
        save_flow::RunBlocking(flow, save);
    });
}

void Tfkurvenblick::CopyPictureClick() {
    const win32::Picture picture = pb_kurve->Render(pb_kurve->ScreenSize());
    // A device-independent bitmap: its header, then the rows from the bottom up.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = picture.width;
    header.biHeight = picture.height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof header + rowBytes * picture.height);
    if (memory == nullptr) throw std::bad_alloc();
    auto* target = static_cast<unsigned char*>(GlobalLock(memory));
    std::memcpy(target, &header, sizeof header);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(target + sizeof header + rowBytes * (picture.height - 1 - y),
                    picture.pixels.data() + static_cast<std::size_t>(y) * picture.width, rowBytes);
    GlobalUnlock(memory);
    if (!OpenClipboardPatiently(hwnd_)) {
        GlobalFree(memory);
        throw std::runtime_error("Cannot open the clipboard");
    }
    AtExit close{[] { CloseClipboard(); }};
    EmptyClipboard();
    if (SetClipboardData(CF_DIB, memory) == nullptr) {
        GlobalFree(memory);
        throw std::runtime_error("Cannot put the picture on the clipboard");
    }
}

void Tfkurvenblick::Run(controller::Command command) {
    using controller::Command;
    switch (command) {
    case Command::Calculate: bberechnungen->Click(); break;
    case Command::ClearTable: btabloeschen->Click(); break;
    case Command::Close: BitBtn1->Click(); break;
    default: Perform(command);
    }
}

void Tfkurvenblick::Perform(controller::Command command) {
    using controller::Command;
    switch (command) {
    case Command::Calculate: bberechnungenClick(); break;
    case Command::ClearTable: btabloeschenClick(); break;
    case Command::Close: BitBtn1Click(); break;
    case Command::CopyTable: lb_wertetabCopy(); break;
    case Command::SaveTable: SaveTableClick(); break;
    // The model tells its change handler, which paints the plot again.
    case Command::ResetView: model_.ResetView(); break;
    case Command::ShowAllTables: model_.SetShowAllTables(!model_.ShowsAllTables()); break;
    case Command::SavePicture: SavePictureClick(); break;
    case Command::CopyPicture: CopyPictureClick(); break;
    // A link hands on a page's address; the desktop's menu never offers it.
    case Command::CopyLink: break;
    case Command::Print: win32::PrintWorksheet(Front(), model_, pb_kurve->Font()); break;
    case Command::FullScreen: FullScreenClick(); break;
    }
}

HWND Tfkurvenblick::Front() const { return fullScreen_ != nullptr && fullScreen_->Shown() ? fullScreen_->Handle() : hwnd_; }

void Tfkurvenblick::FullScreenClick() {
    if (keys_.PlotFullScreen()) {
        // Its window's end tells the controller and repaints the window's plot.
        if (fullScreen_ != nullptr && fullScreen_->Shown()) fullScreen_->Close();
        else keys_.SetPlotFullScreen(false);
        return;
    }
    fullScreen_.reset();
    fullScreen_ = std::make_unique<win32::FullScreenView>(win32::FullScreenArgs{
        .owner = hwnd_, .dpi = dpi_,
        .plot = PlotArgsWith(win32::ControlArgs{.font = pb_kurve->Font()}),
        .onGone = [this] {
            keys_.SetPlotFullScreen(false);
            // The pointer was over the other plot; the window's shows the view as it is now.
            model_.PointerLeft();
            pb_kurve->Changed();
        }});
    keys_.SetPlotFullScreen(fullScreen_->Shown());
}

void Tfkurvenblick::ShowChanges(const window::Changes& changes) {
    if (changes.list) lb_wertetab->RowsChanged();
    // While the plot is full screen only that one is seen; the window's
    // is painted again as the view goes.
    if (changes.plot) {
        if (fullScreen_ != nullptr && fullScreen_->Shown()) fullScreen_->Plot().Changed();
        else pb_kurve->Changed();
    }
    if (changes.info) lb_analyse->SetText(model_.InfoText("\r\n"));
}

void Tfkurvenblick::bberechnungenClick() {
    model_.Click(window::FieldTexts{e_a->Text(), e_b->Text(), e_c->Text(), e_x1->Text(), e_x2->Text(), e_sw->Text()});
}

void Tfkurvenblick::btabloeschenClick() { model_.Clear(); }

void Tfkurvenblick::BitBtn1Click() {
    // The close kind: closes the window that holds it, which ends the program.
    SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void Tfkurvenblick::lb_wertetabCopy() {
    const std::optional<std::string> copy = model_.CopyText();
    if (!copy) return;  // an empty list leaves the clipboard as it is
    const std::wstring text = win32::Wide(*copy);
    if (!OpenClipboardPatiently(hwnd_)) throw std::runtime_error("Cannot open the clipboard");
    AtExit close{[] { CloseClipboard(); }};
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) throw std::bad_alloc();
    auto* target = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, target);
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        GlobalFree(memory);
        throw std::runtime_error("Cannot put the table on the clipboard");
    }
}
