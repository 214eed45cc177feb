#include "qt/curve_plot.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <type_traits>

namespace {

QColor Colour(curve::look::Rgb c) { return QColor(c.red, c.green, c.blue); }

QPointF ToQt(const curve::Point& p) { return QPointF(p.x, p.y); }

QRectF ToQt(const curve::Box& b) { return QRectF(b.left, b.top, b.width, b.height); }

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// One primitive of the layer's drawing. Curves and circles are smoothed;
// lines, boxes and texts sit on whole pixels as laid out.
class Walker {
public:
    explicit Walker(QPainter& painter) : painter_(painter) {}

    void operator()(const curve::Rectangle& r) {
        Smooth(false);
        if (r.fill) painter_.fillRect(ToQt(r.box), Colour(*r.fill));
        if (r.stroke) {
            painter_.setPen(QPen(Colour(*r.stroke), 1));
            painter_.setBrush(Qt::NoBrush);
            painter_.drawRect(ToQt(r.box));
        }
    }
    void operator()(const curve::Line& l) {
        Smooth(false);
        painter_.setPen(QPen(Colour(l.colour), l.width));
        painter_.drawLine(ToQt(l.from), ToQt(l.to));
    }
    void operator()(const curve::Polyline& l) {
        Smooth(true);
        polyline_.clear();
        polyline_.reserve(static_cast<qsizetype>(l.points.size()));
        for (const curve::Point& p : l.points) polyline_ << ToQt(p);
        // Bevel joins: round ones cost several times as much to stroke on
        // a line of a thousand points and look the same at this width.
        painter_.setPen(QPen(Colour(l.colour), l.width, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        painter_.drawPolyline(polyline_);
    }
    void operator()(const curve::Circle& c) {
        Smooth(true);
        painter_.setPen(c.stroke ? QPen(Colour(*c.stroke), c.strokeWidth) : QPen(Qt::NoPen));
        painter_.setBrush(c.fill ? QBrush(Colour(*c.fill)) : QBrush(Qt::NoBrush));
        painter_.drawEllipse(ToQt(c.centre), c.radius, c.radius);
        painter_.setBrush(Qt::NoBrush);
    }
    void operator()(const curve::Text& t) {
        painter_.setPen(Colour(t.colour));
        // A little wider than measured, so that rounding never wraps or cuts the last glyph.
        painter_.drawText(QRectF(t.topLeft.x, t.topLeft.y, t.width + 2, t.height), Qt::AlignLeft | Qt::AlignVCenter,
                          FromUtf8(t.text));
    }
    void operator()(const curve::Clip& c) {
        if (c.box) painter_.setClipRect(ToQt(*c.box));
        else painter_.setClipping(false);
    }

private:
    void Smooth(bool on) { painter_.setRenderHint(QPainter::Antialiasing, on); }

    QPainter& painter_;
    QPolygonF polyline_;
};

}  // namespace

CurvePlot::CurvePlot(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CurvePlot::SetModel(window::MainWindow* model) {
    model_ = model;
    update();
}

const curve::TableCurves& CurvePlot::Table() const {
    static const curve::TableCurves kNothing;
    return model_ != nullptr ? model_->PlotTable() : kNothing;
}

const std::vector<analysis::Mark>& CurvePlot::MarksInView() {
    static const std::vector<analysis::Mark> kNone;
    return model_ != nullptr ? model_->PlotFrame(Canvas()).marks : kNone;
}

QFont CurvePlot::SmallFont() const {
    QFont small = font();
    const int pixels = font().pixelSize() > 0 ? font().pixelSize() : QFontMetrics(font()).height();
    small.setPixelSize(curve::SmallFontPixels(pixels));
    return small;
}

curve::Canvas CurvePlot::Canvas() const {
    const QFontMetricsF small(SmallFont());
    return curve::Canvas{width(), height(),
                         curve::FontMetrics{QFontMetricsF(font()).height(), small.height(), [small](std::string_view text) {
                                                return small.horizontalAdvance(QString::fromUtf8(
                                                    text.data(), static_cast<qsizetype>(text.size())));
                                            }}};
}

void CurvePlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (model_ == nullptr) {
        painter.fillRect(rect(), Colour(curve::look::kBackground));
        return;
    }
    painter.setFont(SmallFont());
    Walker walk(painter);
    for (const curve::Primitive& p : model_->PlotDrawing(Canvas())) std::visit(walk, p);
}
