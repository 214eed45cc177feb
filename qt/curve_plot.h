// The plot beside the list: paints what the window layer lays out for it,
// and nothing else. Takes no focus.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QWidget>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "window/main_window.h"

class QPaintDevice;
class QPainter;

// How a text stands out from the lines under it: its halo as copies of the
// text in the halo's colour moved a pixel or so each way (on screen and in
// pictures), or as the text's outline stroked wide, for a document whose
// texts are read back (a PDF), where each text must be there once.
enum class Halo { Copies, Outline };

class CurvePlot : public QWidget {
    Q_OBJECT
public:
    explicit CurvePlot(QWidget* parent = nullptr);

    // The window whose plot this shows; it outlives the widget.
    void SetModel(window::MainWindow* model);
    // The display's density the window is laid out for.
    void SetDpi(int dpi) { dpi_ = dpi; }

    const curve::TableCurves& Table() const;
    // The marks the plot shows at its present size, in pixels.
    const std::vector<analysis::Mark>& MarksInView();
    // Where the curves are drawn at the present size.
    curve::Area PlotArea() const { return model_ != nullptr ? model_->PlotArea(Canvas()) : curve::PlotArea(Canvas()); }
    // The widget's size, density and font, before they are measured.
    curve::CanvasSize ScreenSize() const;
    // The widget's size and the metrics of its fonts, as the layer needs them.
    curve::Canvas Canvas() const { return Canvas(ScreenSize()); }
    // A canvas of this size with the plot's fonts at its font's size, measured.
    curve::Canvas Canvas(const curve::CanvasSize& size) const;
    // The plot as a saved or copied picture shows it, laid out for a canvas
    // of this size (curve::PictureSize) and painted there.
    QImage Render(const curve::CanvasSize& size);
    // Paints a drawing of the layer's, laid out for a canvas whose plot font
    // is fontPixels high, on any device (an image, a printer's page).
    void Paint(QPainter& painter, const curve::Drawing& drawing, int fontPixels) const {
        Paint(painter, drawing, font(), fontPixels, Halo::Copies);
    }

    // The same for any plot whose fonts are of font's family: the plot's
    // font at pixels, the smaller one of its labels and legend (every text
    // is painted in it), their metrics as the layer lays out with them,
    // measured for device (nullptr: the screen), and the drawing painted.
    static QFont PlotFont(const QFont& font, int pixels);
    static QFont SmallFont(const QFont& font, int pixels);
    static curve::FontMetrics Metrics(const QFont& font, int pixels, const QPaintDevice* device = nullptr);
    static void Paint(QPainter& painter, const curve::Drawing& drawing, const QFont& font, int fontPixels, Halo halo);

    // The texts painted, laid out once for the small font.
    using Texts = std::unordered_map<std::string, QStaticText>;
    static constexpr std::size_t kMostTexts = 4096;  // then forgotten and begun again

signals:
    // A click (not a drag) on the plot chose the row of this entry.
    void entryClicked(int entry);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int dpi_ = 96;
    // The plot's font at this size: the control's own on screen.
    QFont FontAt(int pixels) const;
    // The labels and the legend: smaller than the plot's font, scaled with it.
    QFont SmallFont() const { return SmallFont(font(), ScreenSize().fontPixels); }

    window::MainWindow* model_ = nullptr;
    std::optional<QPointF> pressedAt_, draggedTo_;  // the left button's press, and the drag so far
    int wheelEighths_ = 0;                          // a notch is 120 eighths of a degree
    Texts texts_;
    QFont textsFont_;
    // A picture of the drawing's base, and the base's version it shows; the
    // version painted last.
    QImage base_;
    std::size_t baseVersion_ = 0, paintedVersion_ = static_cast<std::size_t>(-1);
};
