/*
 * Builds the main window's controls from the layout table, places them for the display's density
 * and carries commands from them to the model. A button click is looked up in keys_ and goes to
 * Perform; commands from WindowInput enter through Run, which turns those with a button into a
 * click, so they too reach Perform. Results come back through ShowChanges, which the model calls
 * with what has changed. controls_ and layout::kControls share one index, so the controls must
 * exist before layout, tab order or input touch them. Saving and printing block in modal dialogs,
 * reached through the function members askForFile_ and askForPrinter_.
 */
#include "qt/fkurvenblick.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QProgressDialog>
#include <QApplication>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <memory>
#include <cstdlib>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "window/error_report.h"
#include "window/worksheet.h"
#include "qt/print.h"
#include "window/save_flow.h"
#include "window/window_keys.h"

// Set by the constructor and cleared by the destructor, so it is null outside the window's life.
// The error dialog takes it as owner when no window is active.
Tfkurvenblick* fkurvenblick = nullptr;

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The casts trust kind to match the widget's real class, which Create's callers have to ensure.
// Labels are set to plain text so that nothing in them is read as markup; the list and the plot
// have no text of their own.
void SetText(QWidget* w, layout::Kind kind, const QString& text) {
    switch (kind) {
    case layout::Kind::Label:
    case layout::Kind::InfoLabel:
        static_cast<QLabel*>(w)->setTextFormat(Qt::PlainText);
        static_cast<QLabel*>(w)->setText(text);
        break;
    case layout::Kind::PushButton:
    case layout::Kind::CloseButton:
        static_cast<QPushButton*>(w)->setText(text);
        break;
    case layout::Kind::EntryField:
        static_cast<QLineEdit*>(w)->setText(text);
        break;
    case layout::Kind::ListBox:
    case layout::Kind::Plot:
        break;
    }
}

// The controls' own font draws in black.
void SetBlackText(QWidget* w) {
    QPalette palette = w->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, Qt::black);
    w->setPalette(palette);
}

}  // namespace

Tfkurvenblick::Tfkurvenblick(QWidget* parent) : QWidget(parent) {
    fkurvenblick = this;
    setObjectName(FromUtf8(layout::kMainWindow.name));
    setWindowTitle(FromUtf8(layout::kMainWindow.caption));

    // ApplyLayout goes through the whole control table without checking for null, so each entry
    // must have been created by then, with a class that fits its kind.
    bberechnungen = Create<PushButton>("bberechnungen");
    BitBtn1 = Create<CloseButton>("BitBtn1");
    btabloeschen = Create<PushButton>("btabloeschen");
    e_x1 = Create<EntryField>("e_x1");
    e_x2 = Create<EntryField>("e_x2");
    e_sw = Create<EntryField>("e_sw");
    e_a = Create<EntryField>("e_a");
    e_b = Create<EntryField>("e_b");
    e_c = Create<EntryField>("e_c");
    Label1 = Create<QLabel>("Label1");
    Label2 = Create<QLabel>("Label2");
    Label3 = Create<QLabel>("Label3");
    Label4 = Create<QLabel>("Label4");
    lb_wertetab = Create<ListBox>("lb_wertetab");
    pb_kurve = Create<CurvePlot>("pb_kurve");
    lb_analyse = Create<QLabel>("lb_analyse");
    lb_analyse->setFocusPolicy(Qt::NoFocus);
    lb_analyse->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lb_analyse->setWordWrap(false);

    // The list is given the model's rows by address, so the model must keep them in place;
    // ShowChanges tells the list when they have changed.
    lb_wertetab->SetStore(&model_.Rows());
    // The first save dialog of the run opens in the user's documents folder.
    model_.SetDocumentsFolder([] { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString(); });
    // The selection lives in keys_: the list asks for it here and reports a chosen row there, so
    // keys and mouse work on one state. The callback uses input_, which is created only further
    // down, so it must not run before that.
    lb_wertetab->SetSelection([this] { return keys_.SelectedRow(); },
                              [this](std::size_t row) { error_report::RunGuarded([&] { input_->Apply(keys_.SelectRow(row)); }); });
    // Alt+C is the controller's, as every key: the caption's mnemonic grabs nothing.
    BitBtn1->setShortcut(QKeySequence());
    pb_kurve->SetModel(&model_);

    // Laid out at the design density for now; the display's own is applied when the window is
    // first shown.
    ApplyLayout(layout::kDesignDpi);
    move(layout::kMainWindow.left, layout::kMainWindow.top);
    SetTabOrder();
    // isVisibleTo asks whether the control would show if the window did, so this already answers
    // correctly while the window is still hidden.
    keys_.SetCanFocus([this](std::size_t control) {
        const QWidget* w = controls_[control];
        return w != nullptr && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus) != 0;
    });
    // Created once controls_ is filled. The callbacks set up earlier reach it through the member
    // when they run, not when they are made.
    input_ = new WindowInput(
        keys_, controls_, [this](controller::Command command) { Run(command); },
        [this](std::size_t row) { lb_wertetab->ShowSelection(static_cast<int>(row)); },
        [this] { return static_cast<std::size_t>(lb_wertetab->PageRows()); }, this);
    // The captured field tells input_ which of the six the mouse was released in.
    for (EntryField* field : {e_x1, e_x2, e_sw, e_a, e_b, e_c})
        field->SetOnLeftRelease([this, field] { input_->MouseReleased(field); });
    NameForScreenReaders();
    AddCopyAction();
    WireSignals();
}

void Tfkurvenblick::NameForScreenReaders() {
    // Each field by the label on its line: that label's text where it names
    // the field alone, else the field's letter, described by the label.
    for (const layout::FieldName& f : layout::kFieldNames) {
        QWidget* field = controls_[layout::IndexOf(f.field)];
        auto* label = static_cast<QLabel*>(controls_[layout::IndexOf(f.label)]);
        field->setAccessibleName(FromUtf8(f.name));
        if (label->text() == FromUtf8(f.name))
            label->setBuddy(field);
        else
            field->setAccessibleDescription(label->text());
    }
    pb_kurve->setAccessibleName(FromUtf8(model_.PlotDescription()));
}

Tfkurvenblick::~Tfkurvenblick() {
    // The full-screen plot goes first, while the window it reports to is whole.
    if (fullScreen_ != nullptr) {
        // Deleting the full-screen window could otherwise still signal shownChanged and call
        // FullScreenShown on a window that is being torn down.
        disconnect(fullScreen_, nullptr, this, nullptr);
        delete fullScreen_;
    }
    // Left alone if another window has registered itself since.
    if (fkurvenblick == this) fkurvenblick = nullptr;
}

// Makes the control as a child of the window, which therefore deletes it, and enters it in
// controls_ at the index its name has in the layout table. The object name is set from the same
// table, and WireSignals finds the index again by it.
template <class T>
T* Tfkurvenblick::Create(std::string_view name) {
    const std::size_t index = layout::IndexOf(name);
    const layout::Control& stored = layout::kControls[index];
    T* control = new T(this);
    control->setObjectName(FromUtf8(stored.name));
    SetText(control, stored.kind, FromUtf8(stored.text));
    if (stored.kind != layout::Kind::CloseButton) SetBlackText(control);
    controls_[index] = control;
    return control;
}

// Fonts come before places, because a label's size and an entry field's height follow from the
// font. dpi_ is set first of all, since Place reads it.
void Tfkurvenblick::ApplyLayout(int dpi) {
    dpi_ = dpi;
    const auto fontOf = [dpi](layout::Font kind) {
        QFont font(FromUtf8(layout::kMainWindow.fontFamily));
        // setPixelSize accepts only sizes above zero, so the sign of the scaled height is dropped.
        font.setPixelSize(std::abs(scaling::ScaledFontHeight(kind, dpi)));
        return font;
    };
    pb_kurve->SetDpi(dpi);
    for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
        // The close button keeps the window's font.
        const layout::Font font = layout::FontOf(layout::kControls[i].kind);
        if (font != layout::Font::System) controls_[i]->setFont(fontOf(font));
    }
    BitBtn1->SetGlyphSize(scaling::ScaleHalfEven(layout::kMainWindow.closeGlyphSize, dpi));

    const scaling::Rect client = scaling::ScaledClientArea(dpi);
    resize(client.width, client.height);
    // Every control is placed here because the resize event places only the growing ones, and for
    // a hidden window it comes later.
    for (std::size_t i = 0; i < layout::kControls.size(); ++i) Place(i);
}

// Works from dpi_ and the window's present width and height, so both must be up to date before the
// call.
void Tfkurvenblick::Place(std::size_t index) {
    const layout::Control& stored = layout::kControls[index];
    QWidget* w = controls_[index];
    const scaling::Rect place = scaling::PlaceAt(stored, dpi_, width(), height());
    switch (stored.kind) {
    case layout::Kind::Label:
        // A label's size follows its text, an entry field's height its font.
        w->adjustSize();
        w->move(place.left, place.top);
        break;
    case layout::Kind::EntryField:
        w->setGeometry(place.left, place.top, place.width, EntryField::HeightFor(w->font()));
        break;
    case layout::Kind::PushButton:
    case layout::Kind::CloseButton:
    case layout::Kind::ListBox:
    case layout::Kind::Plot:
    case layout::Kind::InfoLabel:
        w->setGeometry(place.left, place.top, place.width, place.height);
        break;
    }
}

// Replaces Qt's own Tab handling: the next stop comes from window_keys, which is given the current
// stop, the direction and a test of whether a stop can take the focus. Stops count positions in
// kTabOrder, and each entry there is in turn an index into controls_.
bool Tfkurvenblick::focusNextPrevChild(bool next) {
    // Stays empty when the focus is on none of the stops.
    std::optional<std::size_t> focused;
    for (std::size_t stop = 0; stop < layout::kTabOrder.size(); ++stop)
        if (controls_[layout::kTabOrder[stop]] == QApplication::focusWidget()) focused = stop;
    const std::optional<std::size_t> stop = window_keys::NextTabStop(focused, next ? 1 : -1, [this](std::size_t s) {
        const QWidget* w = controls_[layout::kTabOrder[s]];
        return w != nullptr && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) != 0;
    });
    // With no stop to go to, the focus stays where it is and Qt is told that it was not moved.
    if (!stop) return false;
    controls_[layout::kTabOrder[*stop]]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void Tfkurvenblick::SetTabOrder() {
    // Links neighbours in pairs, hence the start at 1: for stops A, B, C it sets A before B, then
    // B before C.
    for (std::size_t k = 1; k < layout::kTabOrder.size(); ++k)
        QWidget::setTabOrder(controls_[layout::kTabOrder[k - 1]], controls_[layout::kTabOrder[k]]);
}

void Tfkurvenblick::AddMenu(QWidget* control, const std::vector<controller::MenuEntry>& entries) {
    for (const controller::MenuEntry& entry : entries) {
        // The key beside the text, as a menu shows it; the key itself is the controller's.
        QString text = FromUtf8(entry.text);
        if (!entry.keyText.empty()) text += QLatin1Char('\t') + FromUtf8(entry.keyText);
        auto* action = new QAction(text, control);
        action->setEnabled(entry.enabled);
        // No value means an entry without a check mark; a value of false means one that can be
        // checked but is not at present.
        if (entry.checked) {
            action->setCheckable(true);
            action->setChecked(*entry.checked);
        }
        // A copy for the lambda, which lives on after the entry is gone.
        const controller::Command command = entry.command;
        connect(action, &QAction::triggered, this,
                [this, command] { error_report::RunGuarded([&] { input_->Apply(keys_.Chosen(command)); }); });
        // Actions are added in the order of the entries, and UpdateMenus relies on that to pair
        // them again by position.
        control->addAction(action);
    }
    control->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Carries only the enabled and checked states over to the existing actions. Texts and order stay
// as AddMenu made them, so the controller's menus must keep the same entries in the same order.
// The loop ends with the shorter of the two lists.
void Tfkurvenblick::UpdateMenus() {
    const auto update = [](QWidget* control, const std::vector<controller::MenuEntry>& entries) {
        const QList<QAction*> actions = control->actions();
        for (qsizetype i = 0; i < actions.size() && i < static_cast<qsizetype>(entries.size()); ++i) {
            actions[i]->setEnabled(entries[static_cast<std::size_t>(i)].enabled);
            if (entries[static_cast<std::size_t>(i)].checked) actions[i]->setChecked(*entries[static_cast<std::size_t>(i)].checked);
        }
    };
    update(lb_wertetab, keys_.ListMenu());
    update(pb_kurve, keys_.PlotMenu());
    // The full-screen plot has actions of its own, made from the same entries, and would otherwise
    // show old states.
    if (fullScreen_ != nullptr) update(fullScreen_->Plot(), keys_.PlotMenu());
}

void Tfkurvenblick::AddCopyAction() {
    AddMenu(lb_wertetab, keys_.ListMenu());
    AddMenu(pb_kurve, keys_.PlotMenu());

    askForPrinter_ = [this](QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
        QPrintPreviewDialog dialog(&printer, DialogOwner());
        // A failure to paint leaves Qt's signal first and is thrown on
        // once the dialog has closed.
        std::exception_ptr failed;
        // The preview may ask for the pages many times while it is open. The local variables can
        // be captured by reference because exec() below does not return before the dialog is
        // closed.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
            // After a failure the dialog is on its way out, and painting again would only
            // overwrite the first error.
            if (failed) return;
            try {
                paint(*target);
            } catch (...) {
                failed = std::current_exception();
                dialog.reject();
            }
        });
        dialog.exec();
        if (failed) std::rethrow_exception(failed);
    };
    askForFile_ = [this](std::string_view title, std::span<const save_types::FileType> types, std::size_t offered,
                         const std::string& folder, const std::string& name)
        -> std::optional<FileChoice> {
        QStringList filters;
        for (const save_types::FileType& t : types)
            filters << FromUtf8(t.label) + QStringLiteral(" (*.") + FromUtf8(t.extension) + QLatin1Char(')');
        // Goes in as the filter to preselect and comes back as the one the user chose. offered
        // must be a valid index into types.
        QString chosen = filters.at(static_cast<qsizetype>(offered));
        // The suggested name in the folder, which is the root's "/" or has no separator at its end.
        const std::string start = folder.empty() ? name : folder.back() == '/' ? folder + name : folder + '/' + name;
        const QString path = QFileDialog::getSaveFileName(DialogOwner(), FromUtf8(title), FromUtf8(start), filters.join(QStringLiteral(";;")),
                                                          &chosen);
        // An empty path is how Qt reports a cancelled dialog.
        if (path.isEmpty()) return std::nullopt;
        // If the dialog gives back a filter that is not in the list, indexOf is -1 and the first
        // type is taken.
        return FileChoice{path.toStdString(), static_cast<std::size_t>(std::max<qsizetype>(0, filters.indexOf(chosen)))};
    };
}

void Tfkurvenblick::WireSignals() {
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{bberechnungen, btabloeschen, BitBtn1}) {
        // Looked up once, when wiring, through the object name that Create took from the table.
        const std::size_t index = layout::IndexOf(button->objectName().toStdString());
        connect(button, &QAbstractButton::clicked, this, [this, index] {
            error_report::RunGuarded([&] {
                // The controller may answer a click without a command, and then nothing is done.
                // It must be Perform here and not Run, which would click the button again.
                if (const std::optional<controller::Command> command = keys_.Clicked(index).command) Perform(*command);
            });
        });
    }
    // A click on the plot selects its row in the list, which then shows it.
    connect(pb_kurve, &CurvePlot::entryClicked, this, [this](int entry) { lb_wertetab->setCurrentRow(entry); });
    model_.SetChangeHandler([this](const window::Changes& changes) { ShowChanges(changes); });
}

void Tfkurvenblick::Run(controller::Command command) {
    using controller::Command;
    // A button's command by a key is a click of the button, as by the mouse.
    switch (command) {
    // click() runs the handler from WireSignals, with its error guard and its question to keys_,
    // and does nothing while the button is disabled.
    case Command::Calculate: bberechnungen->click(); return;
    case Command::ClearTable: btabloeschen->click(); return;
    case Command::Close: BitBtn1->click(); return;
    default: Perform(command);
    }
}

// Carries out a command directly, without going through a button. The switch has no default, so
// that a compiler can warn when a new command is left out.
void Tfkurvenblick::Perform(controller::Command command) {
    using controller::Command;
    switch (command) {
    case Command::Calculate: bberechnungenClick(); break;
    case Command::ClearTable: btabloeschenClick(); break;
    case Command::Close: BitBtn1->CloseHoldingWindow(); break;
    case Command::CopyTable: lb_wertetabCopy(); break;
    case Command::SaveTable: SaveTableClick(); break;
    case Command::ResetView: model_.ResetView(); break;
    // Works as a switch: each call turns the present setting round.
    case Command::ShowAllTables: model_.SetShowAllTables(!model_.ShowsAllTables()); break;
    case Command::SavePicture: SavePictureClick(); break;
    case Command::CopyPicture: CopyPictureClick(); break;
    // A link hands on a page's address; the desktop's menu never offers it.
    case Command::CopyLink: break;
    case Command::Print: PrintClick(); break;
    case Command::FullScreen: FullScreenClick(); break;
    }
    // Nearly any command can change what is enabled or checked, so the menus are brought up to
    // date after each one, even one that ended in a cancelled dialog.
    UpdateMenus();
}

// Each flag renews only its own part of the window, so a mere change of the plot leaves the list
// and the analysis text untouched.
void Tfkurvenblick::ShowChanges(const window::Changes& changes) {
    if (changes.list) lb_wertetab->RowsChanged();
    if (changes.plot) {
        // The plot behind the full-screen one is painted again once it shows.
        if (!keys_.PlotFullScreen()) pb_kurve->update();
        // The description follows the curves, so a screen reader would otherwise read out the old
        // one. The full-screen plot takes over the same text.
        pb_kurve->setAccessibleName(FromUtf8(model_.PlotDescription()));
        if (fullScreen_ != nullptr) {
            if (keys_.PlotFullScreen()) fullScreen_->Plot()->update();
            fullScreen_->Plot()->setAccessibleName(pb_kurve->accessibleName());
        }
    }
    if (changes.info) lb_analyse->setText(FromUtf8(model_.InfoText("\n")));
}

void Tfkurvenblick::ScaleToDensity(int dpi) {
    // scaleOnce_ decides whether the layout has to be applied again; without a value the present
    // one stays.
    if (const std::optional<int> to = scaleOnce_.WhenShown(dpi)) ApplyLayout(*to);
}

void Tfkurvenblick::bberechnungenClick() {
    // The texts are matched by position: a, b, c, then the two x fields and e_sw. All come from
    // the same method, so a swapped pair would still compile and calculate with the wrong values.
    model_.Click(window::FieldTexts{e_a->Utf8Text(), e_b->Utf8Text(), e_c->Utf8Text(), e_x1->Utf8Text(),
                                    e_x2->Utf8Text(), e_sw->Utf8Text()});
}

void Tfkurvenblick::btabloeschenClick() { model_.Clear(); }

void Tfkurvenblick::lb_wertetabCopy() {
    // An empty list leaves the clipboard as it is.
    if (const std::optional<std::string> text = model_.CopyText()) QGuiApplication::clipboard()->setText(FromUtf8(*text));
}

namespace {

// The steps of a save that need Qt: the dialog, the picture and the progress.
class QtSave final : public save_flow::Desktop {
public:
    // Lives on the stack for a single save and keeps ask by reference, so the function given must
    // outlast it.
    QtSave(QWidget* owner, const Tfkurvenblick::FileAsker& ask, CurvePlot* plot) : owner_(owner), ask_(ask), plot_(plot) {}

    std::optional<Choice> AskForFile(const save_flow::Step& step) override {
        const std::optional<Tfkurvenblick::FileChoice> file = ask_(step.title, step.types, step.type, step.folder, step.suggestedName);
        if (!file) return std::nullopt;
        return Choice{file->path, file->type};
    }
    std::string RenderPng(int scale) override {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Lays the plot out anew for the scaled size instead of enlarging a screen picture, so
        // lines and texts stay sharp. A failed encoding is thrown, as an empty result would pass
        // for a picture.
        if (!plot_->Render(curve::PictureSize(plot_->ScreenSize(), scale)).save(&buffer, "PNG")) throw std::runtime_error("Cannot make the picture");
        return bytes.toStdString();
    }
    // Answers whether the save should go on. The dialog is created on the call with first set, so
    // that call has to come before any other.
    bool ShowProgress(double done, bool first) override {
        if (first) {
            // How far a long save got, with a way to stop it.
            progress_ = std::make_unique<QProgressDialog>(FromUtf8(save_types::kSavingText), FromUtf8(save_types::kCancelText),
                                                          0, 1000, owner_);
            progress_->setWindowModality(Qt::WindowModal);
            // Shown at once; by default Qt waits some seconds before it shows a progress dialog.
            progress_->setMinimumDuration(0);
            // Without this the dialog would reset and hide itself on reaching 1000. It is to stay
            // until CloseProgress.
            progress_->setAutoReset(false);
            progress_->show();
        }
        // done is a fraction from 0 to 1 on a scale of 1000 steps, so 0.25 shows as 250.
        progress_->setValue(static_cast<int>(done * 1000));
        // The save runs on the interface's own thread, so events are handled here to repaint the
        // dialog and to let a click on Cancel arrive before it is asked about.
        QCoreApplication::processEvents();
        return !progress_->wasCanceled();
    }
    void CloseProgress() override { progress_.reset(); }

private:
    QWidget* owner_;
    const Tfkurvenblick::FileAsker& ask_;
    CurvePlot* plot_;
    std::unique_ptr<QProgressDialog> progress_;
};

}  // namespace

void Tfkurvenblick::SaveTableClick() {
    save_flow::Flow flow = model_.SaveTableFlow();
    QtSave save(DialogOwner(), askForFile_, pb_kurve);
    // Returns only when the save is over, so the flow and its helper may be local.
    save_flow::RunBlocking(flow, save);
}

void Tfkurvenblick::SavePictureClick() {
    // The flow gets the canvas of a picture at the default scale; RenderPng works out the size
    // again for the scale it is asked for.
    save_flow::Flow flow = model_.SavePictureFlow(pb_kurve->Canvas(curve::PictureSize(pb_kurve->ScreenSize())));
    QtSave save(DialogOwner(), askForFile_, pb_kurve);
    save_flow::RunBlocking(flow, save);
}

void Tfkurvenblick::PrintClick() {
    // With nothing to print, no dialog opens at all.
    if (!worksheet::Printable(model_)) return;
    QPrinter printer(QPrinter::HighResolution);
    // The lambda may run several times for one print, once for each time the preview wants its
    // pages, so it must not change the model.
    askForPrinter_(printer, [this](QPrinter& target) { qt_print::PrintWorksheet(model_, target, pb_kurve->font()); });
}

void Tfkurvenblick::FullScreenClick() {
    // The same command leaves the full screen again. Only the close is started here; keys_ and the
    // menus follow when shownChanged reports it.
    if (keys_.PlotFullScreen()) {
        if (fullScreen_ != nullptr) fullScreen_->close();
        return;
    }
    if (fullScreen_ == nullptr) {
        // Made on first use and then kept for the next time, so its plot, menu and connections are
        // set up only once.
        fullScreen_ = new FullScreenPlot(this);
        CurvePlot* plot = fullScreen_->Plot();
        // Both plots show the one model, so a pan or zoom in either is seen in the other.
        plot->SetModel(&model_);
        plot->setAccessibleName(pb_kurve->accessibleName());
        AddMenu(plot, keys_.PlotMenu());
        connect(plot, &CurvePlot::entryClicked, this, [this](int entry) { lb_wertetab->setCurrentRow(entry); });
        connect(fullScreen_, &FullScreenPlot::shownChanged, this, [this](bool shown) { FullScreenShown(shown); });
        fullScreen_->SetKeyHandler([this](const QKeyEvent& event) { return input_->FullScreenKeyPress(event); });
    }
    // Opens on the screen the window is on. Font and density are handed over on each showing, as
    // they may have changed since the last.
    fullScreen_->ShowOn(screen(), pb_kurve->font(), dpi_);
}

void Tfkurvenblick::FullScreenShown(bool shown) {
    // Comes first, because UpdateMenus, ShowChanges and DialogOwner all go by this state.
    keys_.SetPlotFullScreen(shown);
    UpdateMenus();
    if (shown) {
        fullScreen_->Plot()->update();
        return;
    }
    // Back to the window as it was: its plot painted anew, the focus where it
    // was (the window keeps its focus widget while another is active).
    pb_kurve->update();
    // A window that is hidden must not be brought forward by the full-screen plot closing.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

// A dialog owned by the window would open behind the full-screen plot while that covers it.
QWidget* Tfkurvenblick::DialogOwner() {
    if (fullScreen_ != nullptr && keys_.PlotFullScreen()) return fullScreen_;
    return this;
}

// Copied at the size seen on screen, while a saved picture takes its size from curve::PictureSize.
void Tfkurvenblick::CopyPictureClick() { QGuiApplication::clipboard()->setImage(pb_kurve->Render(pb_kurve->ScreenSize())); }

void Tfkurvenblick::showEvent(QShowEvent* event) {
    // Done on showing and not in the constructor, because only then is it settled which screen the
    // window is on. Later showings keep the layout, and with it a size the user has chosen.
    if (!scaleOnce_.Done()) {
        const QScreen* display = screen();
        // The density Qt reports may be fractional, so 143.9 counts as 144. Without a screen the
        // design density is used.
        ScaleToDensity(display != nullptr ? qRound(display->logicalDotsPerInch()) : layout::kDesignDpi);
    }
    QWidget::showEvent(event);
}

void Tfkurvenblick::resizeEvent(QResizeEvent* event) {
    // Only the controls that follow the window's size are placed again; the others keep their
    // places from ApplyLayout.
    for (const std::size_t i : layout::kGrowing) Place(i);
    QWidget::resizeEvent(event);
}

void Tfkurvenblick::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) model_.RegionalSettingsChanged();
    QWidget::changeEvent(event);
}

#ifdef Q_OS_WIN
bool Tfkurvenblick::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    // Windows sends this message for many kinds of settings, so the model may be told when its
    // number format is unchanged. The message still goes on to the base class, so Qt sees it as
    // well.
    if (eventType == "windows_generic_MSG" && static_cast<MSG*>(message)->message == WM_SETTINGCHANGE)
        model_.RegionalSettingsChanged();
    return QWidget::nativeEvent(eventType, message, result);
}
#endif
