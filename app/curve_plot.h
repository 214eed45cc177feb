// The plot beside the list: paints one value table as laid out by
// curve::Layout, and nothing else. Takes no focus.
#pragma once

#include <QFont>
#include <QWidget>

#include <utility>

#include "app/curve_data.h"

class CurvePlot : public QWidget {
    Q_OBJECT
public:
    explicit CurvePlot(QWidget* parent = nullptr);

    // Shows this table in place of the one shown.
    void ShowTable(curve::TableCurves table) noexcept;
    // Shows nothing.
    void Clear() noexcept;

    const curve::TableCurves& Table() const { return table_; }
    // Where the curves are drawn: the widget less its margins and the strip
    // for the labels of x.
    curve::Area PlotArea() const;

    // Gathers the rows of one table and shows them when it goes out of scope,
    // also when the scope is left by an error.
    class Batch {
    public:
        explicit Batch(CurvePlot& plot) : plot_(plot) {}
        ~Batch() { plot_.ShowTable(std::move(table_)); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        void Add(const table::SlopeRow& row) { table_.Add(row); }

    private:
        CurvePlot& plot_;
        curve::TableCurves table_;
    };

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The labels and the legend: smaller than the control's own font, scaled with it.
    QFont SmallFont() const;

    curve::TableCurves table_;
};
