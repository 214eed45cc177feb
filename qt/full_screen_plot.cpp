/*
 * Fills a screen with one CurvePlot and keeps the plot's font in step with the view's size in
 * device pixels. ShowOn sets density, font and geometry before it shows the view; later size
 * changes reach FitFont through resizeEvent. Keys go to the installed handler first, and show and
 * hide events become shownChanged.
 */
#include "qt/full_screen_plot.h"

#include <QKeyEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "window/scaling.h"

FullScreenPlot::FullScreenPlot(QWidget* owner) : QWidget(owner, Qt::Window), plot_(new CurvePlot(this)) {
    setObjectName(QStringLiteral("vollbild"));
    setWindowTitle(owner != nullptr ? owner->windowTitle() : QString());
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Takes the keys itself: the plot it holds takes no focus.
    setFocusPolicy(Qt::StrongFocus);
    plot_->setObjectName(QStringLiteral("vollbild_kurve"));
}

void FullScreenPlot::ShowOn(QScreen* screen, const QFont& windowFont, int dpi) {
    dpi_ = dpi;
    plot_->SetDpi(dpi);
    plot_->setFont(windowFont);
    if (screen != nullptr) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
    // Needed here because setFont above replaced the fitted size, and no resize event follows if
    // the geometry is unchanged.
    FitFont();
    showFullScreen();
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void FullScreenPlot::FitFont() {
    // The layer counts in the screen's pixels; Qt's sizes are in its own,
    // devicePixelRatio of them to a pixel.
    const qreal ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    // At a ratio of 2 a view 1920 wide is passed as 3840, and a fontPixels of 60 becomes a pixel
    // size of 30.
    const curve::CanvasSize size =
        scaling::FullScreenPlot(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)), dpi_);
    QFont font = plot_->font();
    const int pixels = std::max(1, static_cast<int>(std::lround(size.fontPixels / ratio)));
    if (font.pixelSize() != pixels) {
        font.setPixelSize(pixels);
        plot_->setFont(font);
    }
}

void FullScreenPlot::keyPressEvent(QKeyEvent* event) {
    if (keyHandler_ && keyHandler_(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FullScreenPlot::resizeEvent(QResizeEvent* event) {
    plot_->setGeometry(rect());
    FitFont();
    QWidget::resizeEvent(event);
}

void FullScreenPlot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    emit shownChanged(true);
}

void FullScreenPlot::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit shownChanged(false);
}
