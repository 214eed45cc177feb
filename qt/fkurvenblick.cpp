#include "qt/fkurvenblick.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "window/error_report.h"
#include "window/scaling.h"
#include "window/table_text.h"
#include "numtext/numtext.h"
#include "table/slope_table.h"
#include "window/analysis.h"
#include "window/calculation.h"

Tfkurvenblick* fkurvenblick = nullptr;

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::size_t IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < layout::kControls.size(); ++i)
        if (layout::kControls[i].name == name) return i;
    // A control without a stored description cannot be built.
    throw std::runtime_error("No stored layout for the control " + std::string(name));
}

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

    ApplyLayout(layout::kDesignDpi);
    move(layout::kMainWindow.left, layout::kMainWindow.top);
    SetTabOrder();
    AddCopyAction();
    WireSignals();
}

Tfkurvenblick::~Tfkurvenblick() {
    if (fkurvenblick == this) fkurvenblick = nullptr;
}

template <class T>
T* Tfkurvenblick::Create(std::string_view name) {
    const std::size_t index = IndexOf(name);
    const layout::Control& stored = layout::kControls[index];
    T* control = new T(this);
    control->setObjectName(FromUtf8(stored.name));
    SetText(control, stored.kind, FromUtf8(stored.text));
    if (stored.kind != layout::Kind::CloseButton) SetBlackText(control);
    controls_[index] = control;
    return control;
}

void Tfkurvenblick::ApplyLayout(int dpi) {
    using scaling::ScaleHalfEven;
    QFont font(FromUtf8(layout::kMainWindow.fontFamily));
    font.setPixelSize(std::abs(scaling::ScaleHalfAway(layout::kMainWindow.fontHeight, dpi)));

    for (std::size_t i = 0; i < layout::kControls.size(); ++i) {
        const layout::Control& stored = layout::kControls[i];
        QWidget* w = controls_[i];
        const int left = ScaleHalfEven(stored.left, dpi);
        const int top = ScaleHalfEven(stored.top, dpi);
        const int width = ScaleHalfEven(stored.width, dpi);
        const int height = ScaleHalfEven(stored.height, dpi);
        switch (stored.kind) {
        case layout::Kind::Label:
            w->setFont(font);
            w->adjustSize();
            w->move(left, top);
            break;
        case layout::Kind::EntryField:
            w->setFont(font);
            w->setGeometry(left, top, width, EntryField::HeightFor(font));
            break;
        case layout::Kind::PushButton:
        case layout::Kind::ListBox:
        case layout::Kind::Plot:
            w->setFont(font);
            w->setGeometry(left, top, width, height);
            break;
        case layout::Kind::InfoLabel: {
            QFont small = font;
            small.setPixelSize(std::abs(scaling::ScaleHalfAway(layout::kInfoFontHeight, dpi)));
            w->setFont(small);
            w->setGeometry(left, top, width, height);
            break;
        }
        case layout::Kind::CloseButton:
            // Keeps the window's font.
            w->setGeometry(left, top, width, height);
            static_cast<CloseButton*>(w)->SetGlyphSize(ScaleHalfEven(layout::kMainWindow.closeGlyphSize, dpi));
            break;
        }
    }
    resize(ScaleHalfEven(layout::kMainWindow.clientWidth, dpi), ScaleHalfEven(layout::kMainWindow.clientHeight, dpi));
}

void Tfkurvenblick::SetTabOrder() {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < layout::kControls.size(); ++i)
        if (layout::kControls[i].tabOrder >= 0) order.push_back(i);
    std::sort(order.begin(), order.end(),
              [](std::size_t l, std::size_t r) { return layout::kControls[l].tabOrder < layout::kControls[r].tabOrder; });
    for (std::size_t k = 1; k < order.size(); ++k) QWidget::setTabOrder(controls_[order[k - 1]], controls_[order[k]]);
}

void Tfkurvenblick::AddCopyAction() {
    copyTable_ = new QAction(FromUtf8(layout::kCopyTableText), lb_wertetab);
    // Every copy key of the platform, in place of the list's own copy of the current row.
    copyTable_->setShortcuts(QKeySequence::Copy);
    copyTable_->setShortcutContext(Qt::WidgetShortcut);
    lb_wertetab->addAction(copyTable_);
    lb_wertetab->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void Tfkurvenblick::WireSignals() {
    using error_report::Guarded;
    connect(bberechnungen, &QAbstractButton::clicked, this, Guarded([this] { bberechnungenClick(); }));
    connect(btabloeschen, &QAbstractButton::clicked, this, Guarded([this] { btabloeschenClick(); }));
    connect(copyTable_, &QAction::triggered, this, Guarded([this] { lb_wertetabCopy(); }));
}

void Tfkurvenblick::ScaleToDensity(int dpi) {
    if (scaled_) return;
    scaled_ = true;
    if (dpi != layout::kDesignDpi) ApplyLayout(dpi);
}

void Tfkurvenblick::bberechnungenClick() {
    const table::SlopeInputs texts{e_a->Utf8Text(), e_b->Utf8Text(), e_c->Utf8Text(),
                                   e_x1->Utf8Text(), e_x2->Utf8Text(), e_sw->Utf8Text()};
    window::Calculation result;
    result.curves = pb_kurve->Recycled();
    // The plot and the analysis show what this click did, also when an error ended it.
    const auto showResult = qScopeGuard([&] {
        analysis::KeyPoints points = analysis::Analyse(result.read, numtext::NumberSettings);
        lb_analyse->setText(FromUtf8(points.Text("\n")));
        pb_kurve->ShowTable(std::move(result.curves), std::move(points.marks));
    });
    lb_wertetab->Append([&](window::RowsStore& rows) { window::Calculate(texts, rows, result); });
}

void Tfkurvenblick::btabloeschenClick() {
    lb_wertetab->Clear();
    pb_kurve->Clear();
    lb_analyse->clear();
}

void Tfkurvenblick::lb_wertetabCopy() {
    // An empty list leaves the clipboard as it is.
    if (lb_wertetab->count() == 0) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(table_text::TabSeparated(lb_wertetab->Store())));
}

void Tfkurvenblick::showEvent(QShowEvent* event) {
    if (!scaled_) {
        const QScreen* display = screen();
        ScaleToDensity(display != nullptr ? qRound(display->logicalDotsPerInch()) : layout::kDesignDpi);
    }
    QWidget::showEvent(event);
}

void Tfkurvenblick::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) numtext::LoadNumberSettings();
    QWidget::changeEvent(event);
}

#ifdef Q_OS_WIN
bool Tfkurvenblick::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (eventType == "windows_generic_MSG" && static_cast<MSG*>(message)->message == WM_SETTINGCHANGE)
        numtext::LoadNumberSettings();
    return QWidget::nativeEvent(eventType, message, result);
}
#endif
