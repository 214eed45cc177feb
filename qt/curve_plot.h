// The plot beside the list: paints what the window layer lays out for it,
// and nothing else. Takes no focus.
#pragma once

#include <QFont>
#include <QWidget>

#include <vector>

#include "window/main_window.h"

class CurvePlot : public QWidget {
    Q_OBJECT
public:
    explicit CurvePlot(QWidget* parent = nullptr);

    // The window whose plot this shows; it outlives the widget.
    void SetModel(window::MainWindow* model);

    const curve::TableCurves& Table() const;
    // The marks the plot shows at its present size, in pixels.
    const std::vector<analysis::Mark>& MarksInView();
    // Where the curves are drawn at the present size.
    curve::Area PlotArea() const { return curve::PlotArea(Canvas()); }
    // The widget's size and the metrics of its fonts, as the layer needs them.
    curve::Canvas Canvas() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The labels and the legend: smaller than the control's own font, scaled with it.
    QFont SmallFont() const;

    window::MainWindow* model_ = nullptr;
};
