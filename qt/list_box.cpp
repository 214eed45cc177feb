/*
 * Draws text rows from a store it only points to, scrolls them by whole rows and presents them to
 * accessibility clients. After the store changes, RowsChanged compares its count with shown_ to
 * choose between the append and the removal path. The selection lives outside too: mouse presses
 * and drags go through setCurrentRow to the select_ callback, and painting asks selected_ through
 * currentRow. Repainting, scrolling and announcing a new selection are left to ShowSelection.
 */
#include "qt/list_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>


namespace {

// Space above and below a row's text.
constexpr int kRowPadding = 1;

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// ---------------------------------------------------------------------------
// Accessibility: the list as a list, each row as a list item with its text.
// Item interfaces are made when a client asks for one, never per row ahead.

class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(ListBox* list, int row) : list_(list), row_(row) {}

    // A client can hold an interface after its row has gone, so the row is checked against the
    // present count each time.
    bool isValid() const override { return list_ != nullptr && row_ < list_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_->window()->windowHandle(); }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? list_->RowText(row_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // RowRect is in viewport coordinates, while accessibility clients expect screen coordinates.
    QRect rect() const override {
        const QRect r = list_->RowRect(row_);
        return QRect(list_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        s.selected = list_->currentRow() == row_;
        s.focused = s.selected && list_->hasFocus();
        const QRect r = list_->RowRect(row_);
        s.invisible = !list_->isVisible();
        s.offscreen = !list_->viewport()->rect().intersects(r);
        return s;
    }
    int row() const { return row_; }

private:
    ListBox* list_;
    int row_;
};

// Only rows count as children, so a child index is a row number. Interfaces made by child() are
// registered with QAccessible and remembered by id in items_, so a second request for a row
// returns the same one. Forget must delete them through QAccessible, which owns them once
// registered.
class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(ListBox* list) : QAccessibleWidget(list, QAccessible::List) {}
    ~ListAccessible() override { Forget(); }

    int childCount() const override { return List()->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= List()->count()) return nullptr;
        const auto known = items_.find(index);
        if (known != items_.end()) return QAccessible::accessibleInterface(known->second);
        auto* item = new RowAccessible(List(), index);
        items_.emplace(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // A null pointer or an interface of another kind fails the cast and gives -1.
        const auto* item = dynamic_cast<const RowAccessible*>(child);
        return item != nullptr && item->isValid() ? item->row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const int row = List()->RowAt(List()->viewport()->mapFromGlobal(QPoint(x, y)));
        return row >= 0 ? child(row) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return List()->hasFocus() && List()->currentRow() >= 0 ? child(List()->currentRow()) : nullptr;
    }
    // The rows are gone: so are their interfaces.
    void Forget() {
        for (const auto& [row, id] : items_) QAccessible::deleteAccessibleInterface(id);
        items_.clear();
    }

private:
    ListBox* List() const { return static_cast<ListBox*>(widget()); }
    // Mutable because child() is const in Qt's interface but fills this on demand.
    mutable std::unordered_map<int, QAccessible::Id> items_;
};

// Qt offers each object's class name to the installed factories. The name check is what makes the
// cast to ListBox valid; nullptr lets Qt try elsewhere.
QAccessibleInterface* ListFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("ListBox") && object != nullptr && object->isWidgetType())
        return new ListAccessible(static_cast<ListBox*>(object));
    return nullptr;
}

// A row of -1 reports the event for the list itself. With no client active it returns before any
// event is built.
void Notify(ListBox* list, QAccessible::Event event, int row = -1) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent e(list, event);
    if (row >= 0) e.setChild(row);
    QAccessible::updateAccessibility(&e);
}

}  // namespace

ListBox::ListBox(QWidget* parent) : QAbstractScrollArea(parent) {
    // A static local, so the factory is installed once, with the first list box constructed.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(ListFactory);
        return true;
    }();
    (void)factoryInstalled;
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // The bar's value counts rows, not pixels, so one step is one row.
    verticalScrollBar()->setSingleStep(1);
    UpdateScrollRange();
}

ListBox::~ListBox() = default;

// Stands in for a null store, so that code reading rows_ needs no null check.
const window::RowsStore ListBox::kNoRows;

// The store is not copied, so it must outlive its use here. Setting shown_ to 0 sends a new store
// down the append path, whatever the old one held.
void ListBox::SetStore(const window::RowsStore* rows) {
    rows_ = rows != nullptr ? rows : &kNoRows;
    shown_ = 0;
    RowsChanged();
}

// Call it after each change to the store. Only counts are compared: if 5 rows were cleared and 8
// added before one call, it would pass for an append and the old scroll position would stay.
void ListBox::RowsChanged() {
    if (count() < shown_) RowsRemoved();
    else RowsAppended();
    shown_ = count();
}

void ListBox::RowsRemoved() {
    if (auto* a = dynamic_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(this))) a->Forget();
    // The selection went with the rows.
    verticalScrollBar()->setValue(0);
    UpdateScrollRange();
    viewport()->update();
    Notify(this, QAccessible::ObjectReorder);
}

// The index is not checked here; callers pass 0 to count() - 1.
QString ListBox::RowText(int row) const { return Utf8(rows_->Text(static_cast<std::size_t>(row))); }

QStringList ListBox::Rows() const {
    QStringList rows;
    rows.reserve(count());
    for (int i = 0; i < count(); ++i) rows.append(RowText(i));
    return rows;
}

int ListBox::RowHeight() const { return fontMetrics().height() + 2 * kRowPadding; }

// At least 1, so a viewport lower than one row still gives a usable page step.
int ListBox::VisibleRows() const { return std::max(1, viewport()->height() / RowHeight()); }

int ListBox::TopRow() const { return verticalScrollBar()->value(); }

// Negative y is refused first, since integer division would turn -5 / 18 into 0 and name the top
// row. With top row 10 and a row height of 18, y = 40 gives row 12.
int ListBox::RowAt(const QPoint& point) const {
    if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width()) return -1;
    const int row = TopRow() + point.y() / RowHeight();
    return row < count() ? row : -1;
}

// Not limited to rows in sight: a row above the top gets a negative y, which the offscreen test
// relies on.
QRect ListBox::RowRect(int row) const { return QRect(0, (row - TopRow()) * RowHeight(), viewport()->width(), RowHeight()); }

void ListBox::RowsAppended() {
    // The rows in sight and the selection stay as they were.
    UpdateScrollRange();
    viewport()->update();
    Notify(this, QAccessible::ObjectReorder);
}

// Depends on row count, viewport height and font, so a change to any of them must lead here. 20
// rows with 5 visible give values 0 to 15; 3 rows give only 0.
void ListBox::UpdateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    const int visible = VisibleRows();
    bar->setPageStep(visible);
    // Scrolled by whole rows: the last page shows the last row at its bottom.
    bar->setRange(0, std::max(0, count() - visible));
}

// Moves no further than needed. With top row 10 and 5 visible, row 14 changes nothing and row 15
// sets the top to 11.
void ListBox::ScrollToRow(int row) {
    if (row < 0 || row >= count()) return;
    const int top = TopRow();
    const int visible = VisibleRows();
    if (row < top) verticalScrollBar()->setValue(row);
    else if (row >= top + visible) verticalScrollBar()->setValue(row - visible + 1);
}

// Until both callbacks are set, currentRow gives -1 and setCurrentRow does nothing.
void ListBox::SetSelection(std::function<std::optional<std::size_t>()> selected, std::function<void(std::size_t)> select) {
    selected_ = std::move(selected);
    select_ = std::move(select);
}

int ListBox::currentRow() const {
    const std::optional<std::size_t> row = selected_ ? selected_() : std::nullopt;
    // A selected row beyond the store's end counts as no selection.
    return row && static_cast<int>(*row) < count() ? static_cast<int>(*row) : -1;
}

void ListBox::setCurrentRow(int row) {
    if (row < 0 || row >= count() || !select_) return;
    select_(static_cast<std::size_t>(row));
}

// With -1 the list is still repainted and the signal sent, but no accessibility event goes out and
// ScrollToRow ignores it.
void ListBox::ShowSelection(int row) {
    viewport()->update();
    if (row >= 0) {
        Notify(this, QAccessible::Selection, row);
        if (hasFocus()) Notify(this, QAccessible::Focus, row);
    }
    ScrollToRow(row);
    emit currentRowChanged(row);
}

void ListBox::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int height = RowHeight();
    const int first = TopRow();
    // Reaches past the full rows to include one cut off at the bottom. An empty list gives -1, so
    // the loop draws nothing.
    const int last = std::min(count() - 1, first + viewport()->height() / height + 1);
    const QPalette& colours = palette();
    const int current = currentRow();
    const int textLeft = fontMetrics().horizontalAdvance(QLatin1Char(' ')) / 2 + 1;
    for (int row = first; row <= last; ++row) {
        const QRect place = RowRect(row);
        const bool selected = row == current;
        if (selected) painter.fillRect(place, colours.brush(QPalette::Highlight));
        painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // No elision: a row wider than the list is simply cut at its edge.
        painter.drawText(place.adjusted(textLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, RowText(row));
        if (selected && hasFocus()) {
            painter.setPen(QPen(colours.color(QPalette::HighlightedText), 1, Qt::DotLine));
            // A one-pixel pen draws the right and bottom edges just outside the rectangle, hence
            // one less each way.
            painter.drawRect(place.adjusted(0, 0, -1, -1));
        }
    }
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        const int row = RowAt(event->position().toPoint());
        // A press below the last row gives -1 and leaves the selection alone.
        if (row >= 0) setCurrentRow(row);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void ListBox::mouseMoveEvent(QMouseEvent* event) {
    // Dragging with the left button held moves the selection along.
    if (event->buttons() & Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        // x is fixed and y clamped, so a drag that leaves the list still finds a row: y = -30
        // becomes 0, the top row.
        const int row = RowAt(QPoint(0, std::clamp(at.y(), 0, viewport()->height() - 1)));
        // Skips the callback while the pointer stays within the selected row.
        if (row >= 0 && row != currentRow()) setCurrentRow(row);
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ListBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

void ListBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // A new font changes RowHeight and with it the number of rows that fit.
    if (event->type() == QEvent::FontChange) UpdateScrollRange();
}

void ListBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The dotted frame is drawn only with focus, so gaining and losing it both need a repaint.
    viewport()->update();
}

void ListBox::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// The deltas are in rows, so they cannot shift pixels; paintEvent places the rows afresh from
// TopRow.
void ListBox::scrollContentsBy(int, int) { viewport()->update(); }
