// The main window: built from the stored layout, scaled once when first
// shown, its controls wired to the layer's click, clear and copy.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "win32/controls.h"
#include "win32/full_screen.h"
#include "win32/keyboard.h"
#include "window/controller.h"
#include "window/main_window.h"
#include "window/scaling.h"

class Tfkurvenblick {
public:
    Tfkurvenblick();
    ~Tfkurvenblick();
    Tfkurvenblick(const Tfkurvenblick&) = delete;
    Tfkurvenblick& operator=(const Tfkurvenblick&) = delete;

    HWND Handle() const { return hwnd_; }
    // Scales the layout to the window's density (the first time only),
    // shows the window and brings it to the front.
    void Show();
    // The keyboard rules; true when msg was one of their keys.
    bool PreTranslate(const MSG& msg);

    // The controls, in the order the window declares them.
    win32::PushButton* bberechnungen = nullptr;
    win32::CloseButton* BitBtn1 = nullptr;
    win32::PushButton* btabloeschen = nullptr;
    win32::EditField *e_x1 = nullptr, *e_x2 = nullptr, *e_sw = nullptr, *e_a = nullptr, *e_b = nullptr, *e_c = nullptr;
    win32::Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    win32::ListView* lb_wertetab = nullptr;
    win32::PlotView* pb_kurve = nullptr;
    win32::InfoLabel* lb_analyse = nullptr;

    void bberechnungenClick();
    void btabloeschenClick();
    void BitBtn1Click();
    void lb_wertetabCopy();
    // "Tabelle speichern…" (and Ctrl+S anywhere in the window), "Bild
    // speichern…" and "Bild kopieren".
    void SaveTableClick();
    void SavePictureClick();
    void CopyPictureClick();

    // The window's state and rules, apart from the controls.
    window::MainWindow& Model() { return model_; }
    // Carries out a command of the window's controller: a key's or a menu
    // entry's (a button's command by a key is a click of the button).
    void Run(controller::Command command);
    // What a command does.
    void Perform(controller::Command command);

private:
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    static void RegisterWindowClass();
    void CreateControls();
    // A plot's arguments, for the window's and the full-screen one: the
    // same menu, and a click selecting the row in the list.
    win32::PlotArgs PlotArgsWith(const win32::ControlArgs& control);
    void ApplyLayout(int dpi);
    // Moves the controls that grow with the window to where the layer
    // places them in a client area of this size.
    void PlaceGrowing(int clientWidth, int clientHeight);
    // The fonts for a density; gives back the ones they replace, for deleting
    // once no control uses them.
    std::array<HFONT, 3> MakeFonts(int dpi);
    HFONT FontOf(layout::Kind kind) const;
    int Density() const;
    // Shows again what the layer says an action changed.
    void ShowChanges(const window::Changes& changes);
    // "Vollbild": the plot alone on the monitor, or the window back.
    void FullScreenClick();
    // The window in front: the full-screen view while it is shown, else the main window.
    HWND Front() const;

    HWND hwnd_ = nullptr;
    std::unordered_map<UINT, MessageHandler> messages_;
    std::vector<std::unique_ptr<win32::Control>> controls_;  // in the layout's order
    std::optional<win32::Keyboard> keyboard_;
    window::MainWindow model_;
    controller::Controller keys_{model_};
    HFONT controlFont_ = nullptr, infoFont_ = nullptr, windowFont_ = nullptr;
    HWND lastFocus_ = nullptr;
    scaling::ScaleOnce scaleOnce_;
    int dpi_ = layout::kDesignDpi;  // the density the window is laid out for
    // The full-screen view, once shown; kept after its window is gone until
    // the next one replaces it.
    std::unique_ptr<win32::FullScreenView> fullScreen_;
};

extern Tfkurvenblick* fkurvenblick;
