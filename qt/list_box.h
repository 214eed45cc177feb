// The list box lb_wertetab: a view of its own over the rows store that
// paints only the rows in sight, so that a list of millions of rows costs
// its numbers and nothing per row beside them. One row selectable at a time
// (the current row), rows in the order appended, never scrolled sideways (a
// long row is cut at the right edge), a vertical scroll bar once the rows no
// longer fit. Appending moves neither the view nor the selection. A screen
// reader finds a list whose items are the rows.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>

#include "window/rows_store.h"

class ListBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);
    ~ListBox() override;

    // The rows shown: the window's store, which outlives the list.
    void SetStore(const window::RowsStore* rows);
    const window::RowsStore& Store() const { return *rows_; }
    // The store's rows changed: rows appended leave the rows in sight and
    // the selection as they were; rows removed take the selection with them.
    void RowsChanged();

    int count() const { return static_cast<int>(rows_->Count()); }
    QString RowText(int row) const;
    // Every row's text, in order.
    QStringList Rows() const;

    // Where the selection is kept (the window's controller: the list keeps
    // none of its own) and how a row is selected there.
    void SetSelection(std::function<std::optional<std::size_t>()> selected, std::function<void(std::size_t row)> select);
    // The selected row, or -1.
    int currentRow() const;
    // Selects row as a press on it does.
    void setCurrentRow(int row);
    // The selection is now row: shown, and scrolled into view.
    void ShowSelection(int row);
    // The rows in sight at once.
    int PageRows() const { return VisibleRows(); }
    // The row at a point of the viewport, or -1.
    int RowAt(const QPoint& point) const;
    // A row's place in the viewport, as wide as the viewport.
    QRect RowRect(int row) const;
    // The first row in sight.
    int TopRow() const;
    int RowHeight() const;
    // Scrolls so that row is in sight, moving as little as needed.
    void ScrollToRow(int row);

signals:
    // The selected row changed (-1: none), by the user or by setCurrentRow.
    void currentRowChanged(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void RowsAppended();
    void RowsRemoved();
    void UpdateScrollRange();
    int VisibleRows() const;

    static const window::RowsStore kNoRows;
    const window::RowsStore* rows_ = &kNoRows;
    int shown_ = 0;  // the rows the view last took in
    std::function<std::optional<std::size_t>()> selected_;
    std::function<void(std::size_t)> select_;
};
