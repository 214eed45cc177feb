#include "window/plot_drawing.h"

#include <algorithm>
#include <cmath>

namespace curve {

int SmallFontPixels(double fontPixels) {
    return std::max(1, static_cast<int>(std::lround(fontPixels * look::kSmallFont)));
}

Area PlotArea(const Canvas& canvas) {
    const int margin = static_cast<int>(std::lround(canvas.metrics.em * look::kMargin));
    const int labels = static_cast<int>(std::ceil(canvas.metrics.smallHeight));
    return Area{static_cast<double>(margin), static_cast<double>(margin), std::max(0, canvas.width - 2 * margin),
                std::max(0, canvas.height - 2 * margin - labels)};
}

double LineWidth(double em) { return std::max(1.0, std::round(em * look::kLineWidth)); }
double DotRadius(double em) { return std::max(2.0, em * look::kDotRadius); }
double RingRadius(double em) { return std::max(3.0, em * look::kMarkRadius); }

namespace {

// Appends to a drawing, with the measures every part shares.
class Painter {
public:
    Painter(Drawing& out, const Canvas& canvas)
        : out_(out), metrics_(canvas.metrics), lineHeight_(canvas.metrics.smallHeight), pad_(lineHeight_ / 6) {}

    double Width(std::string_view text) const { return metrics_.smallWidth ? metrics_.smallWidth(text) : 0; }
    double LineHeight() const { return lineHeight_; }
    double Pad() const { return pad_; }
    double Em() const { return metrics_.em; }

    void Fill(const Box& box, look::Rgb colour) { out_.push_back(Rectangle{box, colour, std::nullopt}); }
    void Frame(const Box& box, look::Rgb colour) { out_.push_back(Rectangle{box, std::nullopt, colour}); }
    void FilledFrame(const Box& box, look::Rgb fill, look::Rgb stroke) { out_.push_back(Rectangle{box, fill, stroke}); }
    void DrawLine(Point from, Point to, look::Rgb colour, double width = 1) { out_.push_back(Line{from, to, colour, width}); }
    void Write(std::string text, Point topLeft, double width, look::Rgb colour) {
        out_.push_back(Text{std::move(text), topLeft, width, lineHeight_, colour});
    }
    void ClipTo(std::optional<Box> box) { out_.push_back(Clip{box}); }
    void Push(Primitive p) { out_.push_back(std::move(p)); }

private:
    Drawing& out_;
    const FontMetrics& metrics_;
    double lineHeight_;
    double pad_;
};

void GridAndAxes(Painter& p, const Frame& frame, const Box& box) {
    const double right = box.left + box.width, bottom = box.top + box.height;
    for (const Tick& t : frame.yTicks) p.DrawLine({box.left, t.at}, {right, t.at}, look::kGrid);
    for (const Tick& t : frame.xTicks) p.DrawLine({t.at, box.top}, {t.at, bottom}, look::kGrid);
    if (frame.xAxisAt) p.DrawLine({box.left, *frame.xAxisAt}, {right, *frame.xAxisAt}, look::kAxis);
    if (frame.yAxisAt) p.DrawLine({*frame.yAxisAt, box.top}, {*frame.yAxisAt, bottom}, look::kAxis);
}

// y labels at the left inside the area, above their grid line, each on a
// patch of background; one that would reach above the area is left out.
void YLabels(Painter& p, const Frame& frame, const Box& box) {
    for (const Tick& t : frame.yTicks) {
        const double width = p.Width(t.label);
        const Box place{box.left + p.Pad(), t.at - p.LineHeight(), width, p.LineHeight()};
        if (place.top < box.top) continue;
        p.Fill(place, look::kBackground);
        p.Write(t.label, {place.left, place.top}, width, look::kText);
    }
}

// x labels in the strip below the area, centred on their tick but kept
// inside the widget; one that would overlap the label before it is left out.
void XLabels(Painter& p, const Frame& frame, const Box& box, int canvasWidth) {
    const double gap = p.Width(" ");
    double freeFrom = 0;
    for (const Tick& t : frame.xTicks) {
        const double width = p.Width(t.label);
        const double left = std::clamp(t.at - width / 2, 0.0, std::max(0.0, canvasWidth - width));
        if (left < freeFrom) continue;
        p.Write(t.label, {left, box.top + box.height + p.Pad() / 2}, width, look::kText);
        freeFrom = left + width + gap;
    }
}

// Each series a line through its points, or a dot where it has one.
void Curves(Painter& p, const Frame& frame) {
    const double lineWidth = LineWidth(p.Em());
    for (std::size_t s = 0; s < kSeriesCount; ++s) {
        const std::vector<Point>& line = frame.lines[s];
        if (line.empty()) continue;
        if (line.size() == 1) {
            p.Push(Circle{line.front(), DotRadius(p.Em()), look::kSeriesColour[s], std::nullopt, 0});
            continue;
        }
        p.Push(Polyline{line, look::kSeriesColour[s], lineWidth});
    }
}

// Vertex and roots: a ring on the f(x) curve with its label above and right of it.
void Marks(Painter& p, const Frame& frame) {
    const double ring = RingRadius(p.Em());
    for (const analysis::Mark& m : frame.marks) {
        p.Push(Circle{{m.x, m.y}, ring, look::kBackground, look::kMark, LineWidth(p.Em())});
        p.Write(m.label, {m.x + ring, m.y - ring - p.LineHeight()}, p.Width(m.label), look::kMark);
    }
}

void Legend(Painter& p, const Box& box) {
    const double sample = p.Em() * look::kLegendSample;
    double names = 0;
    for (const char* name : look::kSeriesName) names = std::max(names, p.Width(name));
    const double width = names + sample + 3 * p.Pad();
    const Box legend{box.left + box.width - width - p.Pad(), box.top + p.Pad(), width,
                     kSeriesCount * p.LineHeight() + p.Pad()};
    p.FilledFrame(legend, look::kBackground, look::kBorder);
    for (std::size_t s = 0; s < kSeriesCount; ++s) {
        const double middle = legend.top + p.Pad() / 2 + (static_cast<double>(s) + 0.5) * p.LineHeight();
        p.DrawLine({legend.left + p.Pad(), middle}, {legend.left + p.Pad() + sample, middle}, look::kSeriesColour[s],
                   LineWidth(p.Em()));
        p.Write(look::kSeriesName[s], {legend.left + 2 * p.Pad() + sample, middle - p.LineHeight() / 2},
                p.Width(look::kSeriesName[s]), look::kText);
    }
}

}  // namespace

Drawing Draw(const Frame& frame, const Canvas& canvas) {
    Drawing out;
    Painter p(out, canvas);
    p.Fill(Box{0, 0, static_cast<double>(canvas.width), static_cast<double>(canvas.height)}, look::kBackground);
    const Area area = PlotArea(canvas);
    const Box box{area.left, area.top, static_cast<double>(area.width), static_cast<double>(area.height)};
    // A one-pixel border just outside the area.
    p.Frame(Box{box.left - 0.5, box.top - 0.5, box.width + 1, box.height + 1}, look::kBorder);
    if (frame.Empty()) return out;

    p.ClipTo(box);
    GridAndAxes(p, frame, box);
    YLabels(p, frame, box);
    p.ClipTo(std::nullopt);
    XLabels(p, frame, box, canvas.width);
    p.ClipTo(box);
    Curves(p, frame);
    Marks(p, frame);
    p.ClipTo(std::nullopt);
    Legend(p, box);
    return out;
}

}  // namespace curve
