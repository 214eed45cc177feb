// The main window: coefficients and interval in, value table and its curve out.
#pragma once

#include <QAction>
#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qt/controls.h"
#include "qt/curve_plot.h"
#include "qt/full_screen_plot.h"
#include "qt/list_box.h"
#include "qt/window_input.h"
#include "window/controller.h"
#include "window/layout.h"
#include "window/main_window.h"
#include "window/scaling.h"

class QPrinter;

class Tfkurvenblick : public QWidget {
    Q_OBJECT
public:
    explicit Tfkurvenblick(QWidget* parent = nullptr);
    ~Tfkurvenblick() override;

    // Scales the layout from the design density to dpi. Only the first call
    // acts: the window is scaled once, when it is first shown.
    void ScaleToDensity(int dpi);

    // Appends the value table of the six fields to lb_wertetab and shows
    // the rows it appended in pb_kurve.
    void bberechnungenClick();
    // Removes every row of lb_wertetab and empties pb_kurve.
    void btabloeschenClick();
    // Puts the whole of lb_wertetab on the clipboard, tab-separated.
    void lb_wertetabCopy();

    // "Tabelle speichern…" (and Ctrl+S anywhere in the window), "Bild
    // speichern…" and "Bild kopieren".
    void SaveTableClick();
    void SavePictureClick();
    void CopyPictureClick();
    // "Drucken…" and Ctrl+P: the print dialog, then the worksheet printed.
    void PrintClick();
    // "Vollbild" (and Escape there): the plot alone on the screen this
    // window is on, or back to the window.
    void FullScreenClick();
    // The full-screen plot, once it has been shown; nullptr before.
    FullScreenPlot* FullScreen() const { return fullScreen_; }

    // The file a save dialog chose, and the type chosen with it.
    struct FileChoice {
        std::string path;  // UTF-8
        std::size_t type;  // a place in the types offered
    };
    // The dialog opens in folder (empty: the system's choice) with name
    // suggested and the type at offered (a place in types) selected.
    using FileAsker = std::function<std::optional<FileChoice>(std::string_view title, std::span<const save_types::FileType> types,
                                                              std::size_t offered, const std::string& folder,
                                                              const std::string& name)>;
    // The save dialog: QFileDialog unless a test puts its own in place.
    void SetFileAsker(FileAsker asker) { askForFile_ = std::move(asker); }

    // The print dialog with its preview on printer: it has paint draw the
    // pages for the preview and again for the printer the user chose.
    // QPrintPreviewDialog unless a test puts its own in place.
    using PrinterAsker = std::function<void(QPrinter& printer, const std::function<void(QPrinter&)>& paint)>;
    void SetPrinterAsker(PrinterAsker asker) { askForPrinter_ = std::move(asker); }

    // The window's state and rules, apart from the widgets.
    window::MainWindow& Model() { return model_; }
    // Carries out a command of the window's controller: a button's, a menu
    // entry's or a key's.
    void Run(controller::Command command);
    // What a command does.
    void Perform(controller::Command command);

    // The controls, each named as its objectName.
    PushButton* bberechnungen;
    CloseButton* BitBtn1;
    PushButton* btabloeschen;
    EntryField* e_x1;
    EntryField* e_x2;
    EntryField* e_sw;
    EntryField* e_a;
    EntryField* e_b;
    EntryField* e_c;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    ListBox* lb_wertetab;
    CurvePlot* pb_kurve;
    QLabel* lb_analyse;  // vertex and roots of the last click's function

protected:
    // Tab, Shift+Tab and a button's arrow keys: the next tab stop as the
    // window's keyboard rules give it.
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    // A wider window widens the plot and the analysis; nothing else moves.
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private:
    template <class T>
    T* Create(std::string_view name);
    void ApplyLayout(int dpi);
    // Puts the control at this place in layout::kControls where the layer
    // places it in the window's client area now.
    void Place(std::size_t index);
    void SetTabOrder();
    void AddCopyAction();
    // A context menu's actions from the controller's entries, in order.
    void AddMenu(QWidget* control, const std::vector<controller::MenuEntry>& entries);
    // The check marks as the controller's entries have them.
    void UpdateMenus();
    void WireSignals();
    void NameForScreenReaders();
    // Shows again what the layer says an action changed.
    void ShowChanges(const window::Changes& changes);
    // The full-screen plot came (true) or went.
    void FullScreenShown(bool shown);
    // The window a dialog belongs to: the full-screen plot while it is
    // shown, else this one.
    QWidget* DialogOwner();

    // The widget built for each entry of layout::kControls, at the same index.
    std::array<QWidget*, layout::kControls.size()> controls_{};
    FileAsker askForFile_;
    PrinterAsker askForPrinter_;
    scaling::ScaleOnce scaleOnce_;
    int dpi_ = layout::kDesignDpi;  // the density the window is laid out for
    window::MainWindow model_;
    controller::Controller keys_{model_};
    WindowInput* input_ = nullptr;
    FullScreenPlot* fullScreen_ = nullptr;
};

// The one main window.
extern Tfkurvenblick* fkurvenblick;
