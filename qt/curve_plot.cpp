/*
 * Turns the layer's drawing, a list of primitives already laid out in pixels, into QPainter calls,
 * and mouse input on the widget into calls on the model. Walker visits the primitives in the
 * drawing's order, so later ones cover earlier ones and a clip holds until the next clip. The
 * screen, pictures and other devices share that Walker; they differ in how texts are kept and how
 * halos are made. Layouts and hit tests get their size and font metrics from Canvas(), so that
 * pointer positions and painted positions agree. On screen, the front part of the drawing, its
 * base, may be kept as an image between repaints.
 */
#include "qt/curve_plot.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStaticText>
#include <QWheelEvent>

#include <algorithm>
#include <type_traits>

#include "window/error_report.h"
#include "window/layout.h"

namespace {

QColor Colour(curve::look::Rgb c) { return QColor(c.red, c.green, c.blue); }

QPointF ToQt(const curve::Point& p) { return QPointF(p.x, p.y); }

QRectF ToQt(const curve::Box& b) { return QRectF(b.left, b.top, b.width, b.height); }

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// One primitive of the layer's drawing. Curves and circles are smoothed;
// lines, boxes and texts sit on whole pixels as laid out.
class Walker {
public:
    // With texts, each text is laid out once and kept there for the next
    // repaint; without, laid out anew (a scaled picture). Halos as halo says.
    explicit Walker(QPainter& painter, CurvePlot::Texts* texts = nullptr, Halo halo = Halo::Copies)
        : painter_(painter), texts_(texts), outlineHalos_(halo == Halo::Outline) {}

    // The fill goes first so that the frame stays visible on top of it. With a pen one pixel wide,
    // drawRect reaches one pixel past the box on the right and at the bottom.
    void operator()(const curve::Rectangle& r) {
        Smooth(false);
        if (r.fill) painter_.fillRect(ToQt(r.box), Colour(*r.fill));
        if (r.stroke) {
            painter_.setPen(QPen(Colour(*r.stroke), 1));
            // drawRect also fills with the current brush, which would cover the fill just painted.
            painter_.setBrush(Qt::NoBrush);
            painter_.drawRect(ToQt(r.box));
        }
    }
    void operator()(const curve::Line& l) {
        const auto dash = curve::look::DashFor(l.dash, l.width);
        // A dashed line is the exception among lines: it is smoothed, a solid one is not.
        Smooth(dash.has_value());
        QPen pen(Colour(l.colour), l.width, Qt::SolidLine, Cap(curve::look::kLineCap));
        if (dash) pen.setDashPattern(Dashes(*dash, l.width));
        painter_.setPen(pen);
        painter_.drawLine(ToQt(l.from), ToQt(l.to));
    }
    void operator()(const curve::Polyline& l) {
        Smooth(true);
        // The points go through a member, so that its memory can serve the next curve too.
        polyline_.clear();
        polyline_.reserve(static_cast<qsizetype>(l.points.size()));
        for (const curve::Point& p : l.points) polyline_ << ToQt(p);
        // Bevel joins: round ones cost several times as much to stroke on
        // a line of a thousand points and look the same at this width.
        QPen pen(Colour(l.colour), l.width, Qt::SolidLine, Cap(curve::look::kCurveCap), Qt::BevelJoin);
        if (const auto dash = curve::look::DashFor(l.dash, l.width)) pen.setDashPattern(Dashes(*dash, l.width));
        painter_.setPen(pen);
        painter_.drawPolyline(polyline_);
    }
    void operator()(const curve::Circle& c) {
        Smooth(true);
        painter_.setPen(c.stroke ? QPen(Colour(*c.stroke), c.strokeWidth) : QPen(Qt::NoPen));
        painter_.setBrush(c.fill ? QBrush(Colour(*c.fill)) : QBrush(Qt::NoBrush));
        painter_.drawEllipse(ToQt(c.centre), c.radius, c.radius);
        // The brush is state of the painter and would outlast this circle.
        painter_.setBrush(Qt::NoBrush);
    }
    // A text on its halo: the text in the halo's colour moved a pixel or so
    // each way, then the text, its line placed in its box as look says.
    void operator()(const curve::Text& t) {
        const double halo = curve::look::HaloWidth(t.height);
        const QFontMetricsF metrics(painter_.font());
        const QPointF at(t.topLeft.x, curve::look::TextLineTop(t.topLeft.y, t.height, metrics.height()));
        // Runs paint once for each halo direction and then once at the text's own place. The order
        // matters: the text has to cover the halo copies that fall on it.
        const auto draw = [&](const auto& paint) {
            painter_.setPen(Colour(curve::look::kHalo));
            if (t.halo)
                for (const auto& d : curve::look::kHaloDirections) paint(at + QPointF(d[0] * halo, d[1] * halo));
            painter_.setPen(Colour(t.colour));
            paint(at);
        };
        // With a cache this branch draws the text and returns, so the choice between copies and
        // outline below counts only without one.
        if (texts_ != nullptr) {
            // Emptied before the new text goes in, so the entry taken next stays valid while it is
            // drawn. The map can reach 4097 texts; the text after that finds it over 4096 and
            // starts it again.
            if (texts_->size() > CurvePlot::kMostTexts) texts_->clear();
            // The key is the text alone, without its font. Whoever owns the cache must empty it
            // when the font changes, as paintEvent does.
            const auto [kept, added] = texts_->try_emplace(t.text);
            if (added) {
                kept->second.setText(FromUtf8(t.text));
                // By default QStaticText guesses whether a text is markup; a label with angle
                // brackets must appear as typed.
                kept->second.setTextFormat(Qt::PlainText);
                kept->second.prepare(QTransform(), painter_.font());
            }
            draw([&](const QPointF& topLeft) { painter_.drawStaticText(topLeft, kept->second); });
            return;
        }
        const QString text = FromUtf8(t.text);
        // drawText places a text by its baseline, drawStaticText by its top left corner. Adding
        // the ascent puts both at the same height.
        const double ascent = metrics.ascent();
        if (outlineHalos_ || !t.halo) {
            if (t.halo) {
                QPainterPath outline;
                outline.addText(at + QPointF(0, ascent), painter_.font(), text);
                Smooth(true);
                // The pen is centred on the outline, so only half its width shows outside the
                // letters. For a halo of 1 the pen is 2 wide: 1 outside, and 1 inside that the
                // text then covers.
                painter_.strokePath(outline, QPen(Colour(curve::look::kHalo), 2 * halo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            }
            painter_.setPen(Colour(t.colour));
            painter_.drawText(at + QPointF(0, ascent), text);
            return;
        }
        draw([&](const QPointF& topLeft) { painter_.drawText(topLeft + QPointF(0, ascent), text); });
    }
    void operator()(const curve::Clip& c) {
        // A new box replaces the clip before it, it does not narrow it; no box ends clipping.
        if (c.box) painter_.setClipRect(ToQt(*c.box));
        else painter_.setClipping(false);
    }

private:
    void Smooth(bool on) { painter_.setRenderHint(QPainter::Antialiasing, on); }
    static Qt::PenCapStyle Cap(curve::look::Cap cap) { return cap == curve::look::Cap::Square ? Qt::SquareCap : Qt::FlatCap; }
    // A pattern in pixels as Qt counts it: in the pen's widths (a pen of no
    // width is a pixel wide).
    static QList<qreal> Dashes(const curve::look::DashLengths& dash, double width) {
        // A dash of 6 pixels and a gap of 3 with a pen 1.5 wide become 4 and 2.
        const double unit = width > 0 ? width : 1;
        return {dash.on / unit, dash.off / unit};
    }

    QPainter& painter_;
    CurvePlot::Texts* texts_;
    bool outlineHalos_;
    QPolygonF polyline_;
};

}  // namespace

CurvePlot::CurvePlot(QWidget* parent) : QWidget(parent) {
    // Out of the tab order: keyboard users reach the plot through the list.
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves arrive without a pressed button too, which PointerMoved needs to follow the pointer.
    setMouseTracking(true);
}

namespace {

curve::Point ToLayer(const QPointF& p) { return curve::Point{p.x(), p.y()}; }

}  // namespace

void CurvePlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Both points start out equal, and equal means that no drag has begun. The move and
        // release handlers rely on this.
        pressedAt_ = draggedTo_ = event->position();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CurvePlot::mouseMoveEvent(QMouseEvent* event) {
    if (model_ == nullptr) return;
    const QPointF at = event->position();
    error_report::RunGuarded([&] {
        if (pressedAt_ && (event->buttons() & Qt::LeftButton)) {
            // The threshold only holds back the start of a drag. Once draggedTo_ has left the
            // press point, the second condition lets even a move of one pixel pan.
            const bool dragging = (at - *pressedAt_).manhattanLength() > layout::kDragDistance || *draggedTo_ != *pressedAt_;
            if (dragging) {
                // Pans by the step since the last pan. The first step includes the distance held
                // back: pressed at x = 100 and past the threshold at 108, it pans by 8, and a move
                // on to 110 pans by 2.
                model_->Pan(Canvas(), at.x() - draggedTo_->x(), at.y() - draggedTo_->y());
                draggedTo_ = at;
            }
        }
        model_->PointerMoved(Canvas(), ToLayer(at));
    });
}

void CurvePlot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressedAt_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Worked out before the two points are reset, as it reads both. The release position is
    // checked as well, since the pointer may have jumped without a move event in between.
    const bool click = *draggedTo_ == *pressedAt_ && (event->position() - *pressedAt_).manhattanLength() <= layout::kDragDistance;
    pressedAt_.reset();
    draggedTo_.reset();
    if (!click || model_ == nullptr) return;
    if (const std::optional<std::size_t> entry = model_->EntryAt(Canvas(), ToLayer(event->position())))
        emit entryClicked(static_cast<int>(*entry));
}

// Qt sends this in place of the second press, and it is not passed on to the base class, which
// would treat it as a press. So pressedAt_ stays empty and the second release emits no further
// click.
void CurvePlot::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && model_ != nullptr) error_report::RunGuarded([this] { model_->ResetView(); });
}

void CurvePlot::wheelEvent(QWheelEvent* event) {
    if (model_ == nullptr) return;
    // Fine wheels and touchpads send parts of a notch, which are summed here. Three events of 50
    // make 150: one notch is used and 30 are kept. The division rounds towards zero, so scrolling
    // the other way works alike with negative sums.
    wheelEighths_ += event->angleDelta().y();
    const int notches = wheelEighths_ / 120;
    wheelEighths_ -= notches * 120;
    if (notches != 0) error_report::RunGuarded([&] { model_->Zoom(Canvas(), ToLayer(event->position()), notches); });
    event->accept();
}

void CurvePlot::leaveEvent(QEvent* event) {
    if (model_ != nullptr) model_->PointerLeft();
    QWidget::leaveEvent(event);
}

void CurvePlot::SetModel(window::MainWindow* model) {
    model_ = model;
    update();
}

const curve::TableCurves& CurvePlot::Table() const {
    // Returned by reference, so the empty table has to outlive the call.
    static const curve::TableCurves kNothing;
    return model_ != nullptr ? model_->PlotTable() : kNothing;
}

const std::vector<analysis::Mark>& CurvePlot::MarksInView() {
    static const std::vector<analysis::Mark> kNone;
    return model_ != nullptr ? model_->PlotFrame(Canvas()).marks : kNone;
}

curve::CanvasSize CurvePlot::ScreenSize() const {
    // A font set in points reports a pixel size of -1; its measured height stands in for it.
    const int pixels = font().pixelSize() > 0 ? font().pixelSize() : QFontMetrics(font()).height();
    return curve::CanvasSize{width(), height(), dpi_, pixels};
}

QFont CurvePlot::PlotFont(const QFont& font, int pixels) {
    QFont sized = font;
    sized.setPixelSize(pixels);
    return sized;
}

QFont CurvePlot::SmallFont(const QFont& font, int pixels) {
    QFont small = font;
    small.setPixelSize(curve::SmallFontPixels(pixels));
    return small;
}

QFont CurvePlot::FontAt(int pixels) const { return pixels == ScreenSize().fontPixels ? font() : PlotFont(font(), pixels); }

curve::FontMetrics CurvePlot::Metrics(const QFont& font, int pixels, const QPaintDevice* device) {
    const auto measured = [device](const QFont& f) { return device != nullptr ? QFontMetricsF(f, device) : QFontMetricsF(f); };
    const QFontMetricsF small = measured(SmallFont(font, pixels));
    // The lambda holds its own copy of the small font's metrics, because the result is used after
    // this function has returned. Text widths are measured in the small font, the one texts are
    // painted in.
    return curve::FontMetrics{measured(PlotFont(font, pixels)).height(), small.height(), [small](std::string_view text) {
                                  return small.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
                              }};
}

curve::Canvas CurvePlot::Canvas(const curve::CanvasSize& size) const {
    curve::FontMetrics metrics = Metrics(font(), size.fontPixels);
    // The control's own font where it is at that size (it may be set in points).
    if (size.fontPixels == ScreenSize().fontPixels) metrics.em = QFontMetricsF(font()).height();
    return curve::Canvas{size.width, size.height, std::move(metrics), size.dpi};
}

void CurvePlot::Paint(QPainter& painter, const curve::Drawing& drawing, const QFont& font, int fontPixels, Halo halo) {
    // Walker takes its font from the painter, so it must be set before the walk.
    painter.setFont(SmallFont(font, fontPixels));
    Walker walk(painter, nullptr, halo);
    for (const curve::Primitive& p : drawing) std::visit(walk, p);
}

QImage CurvePlot::Render(const curve::CanvasSize& size) {
    // An image with a side of zero would be null and could not be painted on, hence at least one
    // pixel each way.
    QImage image(std::max(1, size.width), std::max(1, size.height), QImage::Format_RGB32);
    image.fill(Colour(curve::look::kBackground));
    if (model_ == nullptr) return image;
    QPainter painter(&image);
    Paint(painter, model_->PictureDrawing(Canvas(size)), size.fontPixels);
    return image;
}

void CurvePlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (model_ == nullptr) {
        painter.fillRect(rect(), Colour(curve::look::kBackground));
        return;
    }
    const QFont small = SmallFont();
    // Both the laid-out texts and the kept picture hold the old font, so they go together.
    if (small != textsFont_) {
        texts_.clear();
        base_ = QImage();
        textsFont_ = small;
    }
    painter.setFont(small);
    const curve::Drawing& drawing = model_->PlotDrawing(Canvas());
    // The clamp keeps the loops below within the drawing.
    const std::size_t baseEnd = std::min(model_->PlotBaseEnd(), drawing.size());
    const std::size_t version = model_->PlotBaseVersion();
    const qreal ratio = devicePixelRatioF();
    // The picture is kept in device pixels to stay sharp: a widget of 400 by 300 at a ratio of 1.5
    // needs 600 by 450.
    const QSize pixels = size() * ratio;
    std::size_t from = 0;
    // A changed view, size or screen density each makes the kept picture useless. For a new
    // version 7, the first paint draws directly, the second makes the picture, and the third and
    // later ones reuse it.
    const bool kept = !base_.isNull() && baseVersion_ == version && base_.size() == pixels && base_.devicePixelRatio() == ratio;
    if (kept) {
        painter.drawImage(QPointF(0, 0), base_);
        from = baseEnd;
    } else if (baseEnd > 0 && paintedVersion_ == version) {
        // The same base twice in a row: the pointer is moving over a still
        // view, so keep a picture of the base for the paints to come. (While
        // the view changes, painting it directly costs less.)
        base_ = QImage(pixels, QImage::Format_RGB32);
        // Set before a painter opens on the image, so that the primitives can be drawn in the same
        // logical coordinates as on the widget.
        base_.setDevicePixelRatio(ratio);
        QPainter picture(&base_);
        picture.setFont(small);
        Walker walkBase(picture, &texts_);
        for (std::size_t i = 0; i < baseEnd; ++i) std::visit(walkBase, drawing[i]);
        // Painting on base_ must be finished before it is drawn itself.
        picture.end();
        baseVersion_ = version;
        painter.drawImage(QPointF(0, 0), base_);
        from = baseEnd;
    }
    paintedVersion_ = version;
    Walker walk(painter, &texts_);
    // Paints all, or only what lies above the base. A clip still set at the base's end does not
    // reach this walker when the base came as a picture, so the rest must set its own.
    for (std::size_t i = from; i < drawing.size(); ++i) std::visit(walk, drawing[i]);
}
