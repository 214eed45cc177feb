// Painting the curve frame with GDI. The layer lays out the frame (lines,
// axes, ticks and labels in pixels); this only draws it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "win32/controls.h"
#include "window/plot_look.h"
#include "win32/text.h"

namespace win32 {

namespace {

namespace look = curve::look;

COLORREF Colour(look::Rgb c) { return RGB(c.red, c.green, c.blue); }

int Round(double v) { return static_cast<int>(std::lround(v)); }

struct Gdi {
    HGDIOBJ object;
    explicit Gdi(HGDIOBJ o) : object(o) {}
    ~Gdi() { DeleteObject(object); }
    Gdi(const Gdi&) = delete;
    Gdi& operator=(const Gdi&) = delete;
};

void Line(HDC dc, double x1, double y1, double x2, double y2) {
    MoveToEx(dc, Round(x1), Round(y1), nullptr);
    LineTo(dc, Round(x2), Round(y2));
}

int TextWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

}  // namespace

void PlotView::Paint(HDC dc, const RECT& client) {
    HBRUSH background = CreateSolidBrush(Colour(look::kBackground));
    FillRect(dc, &client, background);
    DeleteObject(background);

    LOGFONTW controlFont{};
    GetObjectW(Font() != nullptr ? Font() : GetStockObject(DEFAULT_GUI_FONT), sizeof controlFont, &controlFont);
    HGDIOBJ oldFont = SelectObject(dc, Font() != nullptr ? Font() : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const double em = metrics.tmHeight;
    LOGFONTW smallLog = controlFont;
    smallLog.lfHeight = -std::max(1, Round(em * look::kSmallFont));
    Gdi small(CreateFontIndirectW(&smallLog));
    SelectObject(dc, small.object);
    GetTextMetricsW(dc, &metrics);
    const int smallHeight = metrics.tmHeight;

    const int margin = Round(em * look::kMargin);
    const curve::Area area{static_cast<double>(margin), static_cast<double>(margin),
                           std::max<int>(0, client.right - 2 * margin),
                           std::max<int>(0, client.bottom - 2 * margin - smallHeight)};
    const RECT box{margin, margin, margin + area.width, margin + area.height};
    const int lineWidth = std::max(1, Round(em * look::kLineWidth));

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Colour(look::kText));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    {
        Gdi border(CreatePen(PS_SOLID, 1, Colour(look::kBorder)));
        SelectObject(dc, border.object);
        Rectangle(dc, box.left - 1, box.top - 1, box.right + 1, box.bottom + 1);
        SelectObject(dc, GetStockObject(NULL_PEN));
    }

    const curve::Frame& frame = plot_.FrameFor(area);
    if (!frame.Empty()) {
        HRGN clip = CreateRectRgn(box.left, box.top, box.right, box.bottom);
        SelectClipRgn(dc, clip);
        {
            Gdi grid(CreatePen(PS_SOLID, 1, Colour(look::kGrid)));
            SelectObject(dc, grid.object);
            for (const curve::Tick& t : frame.yTicks) Line(dc, box.left, t.at, box.right, t.at);
            for (const curve::Tick& t : frame.xTicks) Line(dc, t.at, box.top, t.at, box.bottom);
            Gdi axis(CreatePen(PS_SOLID, 1, Colour(look::kAxis)));
            SelectObject(dc, axis.object);
            if (frame.xAxisAt) Line(dc, box.left, *frame.xAxisAt, box.right, *frame.xAxisAt);
            if (frame.yAxisAt) Line(dc, *frame.yAxisAt, box.top, *frame.yAxisAt, box.bottom);
            SelectObject(dc, GetStockObject(NULL_PEN));
        }
        const int pad = std::max(1, smallHeight / 6);
        for (const curve::Tick& t : frame.yTicks) {
            const std::wstring label = Wide(t.label);
            const int top = Round(t.at) - smallHeight;
            if (top < box.top) continue;
            TextOutW(dc, box.left + pad, top, label.c_str(), static_cast<int>(label.size()));
        }
        SelectClipRgn(dc, nullptr);
        int freeFrom = 0;  // an x label that would overlap the one before is left out
        for (const curve::Tick& t : frame.xTicks) {
            const std::wstring label = Wide(t.label);
            const int w = TextWidth(dc, label);
            const int left = std::clamp(Round(t.at) - w / 2, 0, std::max<int>(0, client.right - w));
            if (left < freeFrom) continue;
            TextOutW(dc, left, box.bottom + pad / 2, label.c_str(), static_cast<int>(label.size()));
            freeFrom = left + w + TextWidth(dc, L" ");
        }

        SelectClipRgn(dc, clip);
        for (std::size_t s = 0; s < curve::kSeriesCount; ++s) {
            const std::vector<curve::Point>& line = frame.lines[s];
            if (line.empty()) continue;
            if (line.size() == 1) {
                const int r = std::max(2, Round(em * look::kDotRadius));
                Gdi brush(CreateSolidBrush(Colour(look::kSeriesColour[s])));
                SelectObject(dc, brush.object);
                Ellipse(dc, Round(line[0].x) - r, Round(line[0].y) - r, Round(line[0].x) + r + 1, Round(line[0].y) + r + 1);
                SelectObject(dc, GetStockObject(NULL_BRUSH));
                continue;
            }
            std::vector<POINT> points;
            points.reserve(line.size());
            for (const curve::Point& p : line) points.push_back({Round(p.x), Round(p.y)});
            LOGBRUSH lb{BS_SOLID, Colour(look::kSeriesColour[s]), 0};
            Gdi pen(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, lineWidth, &lb, 0, nullptr));
            SelectObject(dc, pen.object);
            Polyline(dc, points.data(), static_cast<int>(points.size()));
            SelectObject(dc, GetStockObject(NULL_PEN));
        }
        // Vertex and roots: a ring on the f(x) curve with its label beside it.
        const int ring = std::max(3, Round(em * look::kMarkRadius));
        {
            Gdi pen(CreatePen(PS_SOLID, lineWidth, Colour(look::kMark)));
            Gdi fill(CreateSolidBrush(Colour(look::kBackground)));
            SetTextColor(dc, Colour(look::kMark));
            for (const analysis::Mark& m : frame.marks) {
                const int x = Round(m.x), y = Round(m.y);
                SelectObject(dc, pen.object);
                SelectObject(dc, fill.object);
                Ellipse(dc, x - ring, y - ring, x + ring + 1, y + ring + 1);
                const std::wstring label = Wide(m.label);
                TextOutW(dc, x + ring, y - ring - smallHeight, label.c_str(), static_cast<int>(label.size()));
            }
            SetTextColor(dc, Colour(look::kText));
            SelectObject(dc, GetStockObject(NULL_PEN));
            SelectObject(dc, GetStockObject(NULL_BRUSH));
        }
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);

        // The legend in the top right corner.
        const int sample = Round(em * look::kLegendSample);
        int nameWidth = 0;
        for (const char* name : look::kSeriesName) nameWidth = std::max(nameWidth, TextWidth(dc, Wide(name)));
        const int legendWidth = nameWidth + sample + 3 * pad;
        const RECT legend{box.right - legendWidth - pad, box.top + pad, box.right - pad,
                          box.top + pad + static_cast<int>(curve::kSeriesCount) * smallHeight + pad};
        HBRUSH fill = CreateSolidBrush(Colour(look::kBackground));
        FillRect(dc, &legend, fill);
        DeleteObject(fill);
        {
            Gdi border(CreatePen(PS_SOLID, 1, Colour(look::kBorder)));
            SelectObject(dc, border.object);
            Rectangle(dc, legend.left, legend.top, legend.right, legend.bottom);
            SelectObject(dc, GetStockObject(NULL_PEN));
        }
        for (std::size_t s = 0; s < curve::kSeriesCount; ++s) {
            const int top = legend.top + pad / 2 + static_cast<int>(s) * smallHeight;
            const int middle = top + smallHeight / 2;
            Gdi pen(CreatePen(PS_SOLID, lineWidth, Colour(look::kSeriesColour[s])));
            SelectObject(dc, pen.object);
            Line(dc, legend.left + pad, middle, legend.left + pad + sample, middle);
            SelectObject(dc, GetStockObject(NULL_PEN));
            const std::wstring name = Wide(look::kSeriesName[s]);
            TextOutW(dc, legend.left + 2 * pad + sample, top, name.c_str(), static_cast<int>(name.size()));
        }
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
}

}  // namespace win32
