// "Vollbild": the plot alone on the whole screen, in a window of its own
// over the main window. It holds a second view of the same plot (the same
// exploring, the same context menu), its texts grown with the screen as the
// layer says, and tells when it comes and when it goes, however it goes.
#pragma once

#include <QWidget>

#include <functional>

#include "qt/curve_plot.h"

class QScreen;

class FullScreenPlot : public QWidget {
    Q_OBJECT
public:
    // A window of its own, kept with owner (and closed with it).
    explicit FullScreenPlot(QWidget* owner);

    CurvePlot* Plot() const { return plot_; }
    // Shows the plot full screen on screen, its font of windowFont's
    // family at the size the layer gives that screen at dpi.
    void ShowOn(QScreen* screen, const QFont& windowFont, int dpi);

    // A key pressed in the view; true where it was taken.
    using KeyHandler = std::function<bool(const QKeyEvent&)>;
    void SetKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }

signals:
    // The view came on screen (true) or went (false: closed, hidden or by
    // the window system).
    void shownChanged(bool shown);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The plot fills the view; its font follows the view's size in pixels.
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FitFont();

    CurvePlot* plot_;
    int dpi_ = 96;
    KeyHandler keyHandler_;
};
