#include "qt/curve_plot.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "window/plot_look.h"

namespace {

namespace look = curve::look;

QColor Colour(look::Rgb c) { return QColor(c.red, c.green, c.blue); }

QPointF ToQt(const curve::Point& p) { return QPointF(p.x, p.y); }

}  // namespace

CurvePlot::CurvePlot(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CurvePlot::ShowTable(curve::TableCurves table, std::vector<analysis::Mark> marks) noexcept {
    plot_.Show(std::move(table), std::move(marks));
    update();
}

void CurvePlot::Clear() noexcept {
    plot_.Clear();
    update();
}

QFont CurvePlot::SmallFont() const {
    QFont small = font();
    const int height = font().pixelSize() > 0 ? font().pixelSize() : QFontMetrics(font()).height();
    small.setPixelSize(std::max(1, static_cast<int>(std::lround(height * look::kSmallFont))));
    return small;
}

curve::Area CurvePlot::PlotArea() const {
    const double em = QFontMetricsF(font()).height();
    const int margin = static_cast<int>(std::lround(em * look::kMargin));
    const int labels = static_cast<int>(std::ceil(QFontMetricsF(SmallFont()).height()));
    return curve::Area{static_cast<double>(margin), static_cast<double>(margin), std::max(0, width() - 2 * margin),
                       std::max(0, height() - 2 * margin - labels)};
}

void CurvePlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Colour(look::kBackground));
    const curve::Area area = PlotArea();
    const QRectF box(area.left, area.top, area.width, area.height);
    const double em = QFontMetricsF(font()).height();
    const double lineWidth = std::max(1.0, std::round(em * look::kLineWidth));

    painter.setPen(QPen(Colour(look::kBorder), 1));
    painter.drawRect(box.adjusted(-0.5, -0.5, 0.5, 0.5));
    const curve::Frame& frame = plot_.FrameFor(area);
    if (frame.Empty()) return;

    const QFont small = SmallFont();
    const QFontMetricsF metrics(small);
    painter.setFont(small);
    const QColor text = palette().color(QPalette::WindowText);

    // Grid and tick labels: y at the left inside the box, x in the strip below it.
    painter.setClipRect(box);
    painter.setPen(QPen(Colour(look::kGrid), 1));
    for (const curve::Tick& t : frame.yTicks) painter.drawLine(QPointF(box.left(), t.at), QPointF(box.right(), t.at));
    for (const curve::Tick& t : frame.xTicks) painter.drawLine(QPointF(t.at, box.top()), QPointF(t.at, box.bottom()));
    painter.setPen(QPen(Colour(look::kAxis), 1));
    if (frame.xAxisAt) painter.drawLine(QPointF(box.left(), *frame.xAxisAt), QPointF(box.right(), *frame.xAxisAt));
    if (frame.yAxisAt) painter.drawLine(QPointF(*frame.yAxisAt, box.top()), QPointF(*frame.yAxisAt, box.bottom()));

    painter.setPen(text);
    const double pad = metrics.height() / 6;
    for (const curve::Tick& t : frame.yTicks) {
        const QString label = QString::fromStdString(t.label);
        const QRectF place(box.left() + pad, t.at - metrics.height(), metrics.horizontalAdvance(label), metrics.height());
        if (place.top() < box.top()) continue;
        painter.fillRect(place, Colour(look::kBackground));
        painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter, label);
    }
    painter.setClipping(false);
    double freeFrom = 0;  // x labels that would overlap the one before are left out
    for (const curve::Tick& t : frame.xTicks) {
        const QString label = QString::fromStdString(t.label);
        const double w = metrics.horizontalAdvance(label);
        const double left = std::clamp(t.at - w / 2, 0.0, std::max(0.0, width() - w));
        if (left < freeFrom) continue;
        painter.drawText(QRectF(left, box.bottom() + pad / 2, w, metrics.height()), Qt::AlignCenter, label);
        freeFrom = left + w + metrics.horizontalAdvance(QLatin1Char(' '));
    }

    // The curves, drawn in the order of the series, each a line or a single dot.
    painter.setClipRect(box);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t s = 0; s < curve::kSeriesCount; ++s) {
        const std::vector<curve::Point>& line = frame.lines[s];
        const QColor colour = Colour(look::kSeriesColour[s]);
        if (line.size() == 1) {
            const double r = std::max(2.0, em * look::kDotRadius);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(ToQt(line.front()), r, r);
            painter.setBrush(Qt::NoBrush);
            continue;
        }
        QPolygonF polyline;
        polyline.reserve(static_cast<qsizetype>(line.size()));
        for (const curve::Point& p : line) polyline << ToQt(p);
        // Bevel joins: round ones cost several times as much to stroke on
        // a line of a thousand points and look the same at this width.
        painter.setPen(QPen(colour, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        painter.drawPolyline(polyline);
    }

    // Vertex and roots: a ring on the f(x) curve with its label beside it.
    const double ring = std::max(3.0, em * look::kMarkRadius);
    for (const analysis::Mark& m : frame.marks) {
        const QPointF at = ToQt(curve::Point{m.x, m.y});
        painter.setPen(QPen(Colour(look::kMark), lineWidth));
        painter.setBrush(Colour(look::kBackground));
        painter.drawEllipse(at, ring, ring);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Colour(look::kMark));
        const QString label = QString::fromStdString(m.label);
        painter.drawText(QRectF(at.x() + ring, at.y() - ring - metrics.height(), metrics.horizontalAdvance(label) + 2, metrics.height()),
                         Qt::AlignLeft | Qt::AlignBottom, label);
    }

    // The legend in the top right corner.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double sample = em * look::kLegendSample;
    double legendWidth = 0;
    for (const char* name : look::kSeriesName) legendWidth = std::max(legendWidth, metrics.horizontalAdvance(QLatin1String(name)));
    legendWidth += sample + 3 * pad;
    const QRectF legend(box.right() - legendWidth - pad, box.top() + pad, legendWidth, curve::kSeriesCount * metrics.height() + pad);
    painter.fillRect(legend, Colour(look::kBackground));
    painter.setPen(QPen(Colour(look::kBorder), 1));
    painter.drawRect(legend);
    for (std::size_t s = 0; s < curve::kSeriesCount; ++s) {
        const double middle = legend.top() + pad / 2 + (s + 0.5) * metrics.height();
        painter.setPen(QPen(Colour(look::kSeriesColour[s]), lineWidth));
        painter.drawLine(QPointF(legend.left() + pad, middle), QPointF(legend.left() + pad + sample, middle));
        painter.setPen(text);
        painter.drawText(QRectF(legend.left() + 2 * pad + sample, middle - metrics.height() / 2, legendWidth, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QLatin1String(look::kSeriesName[s]));
    }
}
