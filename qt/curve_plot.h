// The plot beside the list: paints one value table as laid out by
// curve::Layout, and nothing else. Takes no focus.
#pragma once

#include <QFont>
#include <QWidget>

#include <utility>
#include <vector>

#include "window/curve_data.h"

class CurvePlot : public QWidget {
    Q_OBJECT
public:
    explicit CurvePlot(QWidget* parent = nullptr);

    // Shows this table, with these marks on its f(x) curve, in place of the one shown.
    void ShowTable(curve::TableCurves table, std::vector<analysis::Mark> marks = {}) noexcept;
    // Shows nothing.
    void Clear() noexcept;
    // An empty table with the buffers of the one shown before: see curve::Plot.
    curve::TableCurves Recycled() noexcept { return plot_.Recycled(); }

    const curve::TableCurves& Table() const { return plot_.Table(); }
    // The marks the plot shows at its present size, in pixels.
    const std::vector<analysis::Mark>& MarksInView() { return plot_.FrameFor(PlotArea()).marks; }
    // Where the curves are drawn: the widget less its margins and the strip
    // for the labels of x.
    curve::Area PlotArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The labels and the legend: smaller than the control's own font, scaled with it.
    QFont SmallFont() const;

    curve::Plot plot_;
};
