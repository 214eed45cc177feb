// Painting the plot with GDI: a walk over the drawing the window layer
// makes for the control's size and fonts.
#include <algorithm>
#include <stdexcept>
#include <cmath>
#include <optional>
#include <variant>
#include <vector>

#include "win32/controls.h"
#include "win32/text.h"

namespace win32 {

namespace {

COLORREF Colour(curve::look::Rgb c) { return RGB(c.red, c.green, c.blue); }

int Round(double v) { return static_cast<int>(std::lround(v)); }

struct Gdi {
    HGDIOBJ object;
    explicit Gdi(HGDIOBJ o) : object(o) {}
    ~Gdi() { DeleteObject(object); }
    Gdi(const Gdi&) = delete;
    Gdi& operator=(const Gdi&) = delete;
};

// A pixel box from the layer's box: a stroke's path lies on pixel
// centres, so the pixels it covers start half a pixel before it.
RECT Pixels(const curve::Box& b) {
    return RECT{static_cast<LONG>(std::floor(b.left)), static_cast<LONG>(std::floor(b.top)),
                static_cast<LONG>(std::floor(b.left + b.width)) + 1, static_cast<LONG>(std::floor(b.top + b.height)) + 1};
}

// One primitive of the layer's drawing at a time, on a device context that
// has the small font selected.
class Walker {
public:
    explicit Walker(HDC dc) : dc_(dc) {
        XFORM transform{};
        scaled_ = GetGraphicsMode(dc_) == GM_ADVANCED && GetWorldTransform(dc_, &transform) &&
                  (transform.eM11 != 1 || transform.eM22 != 1);
        SetBkMode(dc_, TRANSPARENT);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc_, &metrics);
        lineHeight_ = metrics.tmHeight;
        oldPen_ = SelectObject(dc_, GetStockObject(NULL_PEN));
        oldBrush_ = SelectObject(dc_, GetStockObject(NULL_BRUSH));
    }
    ~Walker() {
        if (clipSaved_ != 0) RestoreDC(dc_, clipSaved_);
        SelectObject(dc_, oldBrush_);
        SelectObject(dc_, oldPen_);
    }
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    void operator()(const curve::Rectangle& r) {
        if (r.fill) {
            const RECT fill{Round(r.box.left), Round(r.box.top), Round(r.box.left + r.box.width), Round(r.box.top + r.box.height)};
            Gdi brush(CreateSolidBrush(Colour(*r.fill)));
            FillRect(dc_, &fill, static_cast<HBRUSH>(brush.object));
        }
        if (r.stroke) {
            const RECT edge = Pixels(r.box);
            Gdi pen(CreatePen(PS_SOLID, 1, Colour(*r.stroke)));
            SelectObject(dc_, pen.object);
            SelectObject(dc_, GetStockObject(NULL_BRUSH));
            ::Rectangle(dc_, edge.left, edge.top, edge.right, edge.bottom);
            SelectObject(dc_, GetStockObject(NULL_PEN));
        }
    }
    void operator()(const curve::Line& l) {
        if (const auto dash = curve::look::DashFor(l.dash, l.width)) {
            points_.assign({POINT{Round(l.from.x), Round(l.from.y)}, POINT{Round(l.to.x), Round(l.to.y)}});
            Stroke(l.colour, l.width, *dash, curve::look::kLineCap);
            return;
        }
        Gdi pen(CreatePen(PS_SOLID, Round(l.width), Colour(l.colour)));
        SelectObject(dc_, pen.object);
        MoveToEx(dc_, Round(l.from.x), Round(l.from.y), nullptr);
        LineTo(dc_, Round(l.to.x), Round(l.to.y));
        SelectObject(dc_, GetStockObject(NULL_PEN));
    }
    void operator()(const curve::Polyline& l) {
        points_.clear();
        points_.reserve(l.points.size());
        for (const curve::Point& p : l.points) points_.push_back({Round(p.x), Round(p.y)});
        Stroke(l.colour, l.width, curve::look::DashFor(l.dash, l.width), curve::look::kCurveCap);
    }
    void operator()(const curve::Circle& c) {
        const int x = Round(c.centre.x), y = Round(c.centre.y), r = Round(c.radius);
        Gdi pen(c.stroke ? CreatePen(PS_SOLID, Round(c.strokeWidth), Colour(*c.stroke)) : GetStockObject(NULL_PEN));
        Gdi brush(c.fill ? CreateSolidBrush(Colour(*c.fill)) : GetStockObject(NULL_BRUSH));
        SelectObject(dc_, pen.object);
        SelectObject(dc_, brush.object);
        Ellipse(dc_, x - r, y - r, x + r + 1, y + r + 1);
        SelectObject(dc_, GetStockObject(NULL_PEN));
        SelectObject(dc_, GetStockObject(NULL_BRUSH));
    }
    // A text on its halo: the text in the halo's colour moved a pixel or so
    // each way, then the text, its line placed in its box as look says.
    void operator()(const curve::Text& t) {
        const std::wstring text = Wide(t.text);
        const int x = Round(t.topLeft.x), y = Round(curve::look::TextLineTop(t.topLeft.y, t.height, lineHeight_));
        const int halo = Round(curve::look::HaloWidth(t.height));
        SetTextColor(dc_, Colour(curve::look::kHalo));
        if (t.halo)
            for (const auto& d : curve::look::kHaloDirections)
                TextOutW(dc_, x + d[0] * halo, y + d[1] * halo, text.c_str(), static_cast<int>(text.size()));
        SetTextColor(dc_, Colour(t.colour));
        TextOutW(dc_, x, y, text.c_str(), static_cast<int>(text.size()));
    }
    // The box in the drawing's own units, which a world transform
    // scales (a clipping region would be in the device's pixels): the state
    // before it saved, and restored when the clip ends or another replaces it.
    void operator()(const curve::Clip& c) {
        if (clipSaved_ != 0) {
            RestoreDC(dc_, clipSaved_);
            clipSaved_ = 0;
        }
        if (!c.box) return;
        const curve::Box& b = *c.box;
        clipSaved_ = SaveDC(dc_);
        IntersectClipRect(dc_, Round(b.left), Round(b.top), Round(b.left + b.width), Round(b.top + b.height));
    }

private:
    // The path in points_ with a geometric pen of this width, its ends as
    // cap says and its pieces joined bevelled, solid or in dashes whose
    // lengths are the pattern's whole pixels.
    void Stroke(curve::look::Rgb colour, double penWidth, std::optional<curve::look::DashLengths> dash, curve::look::Cap cap) {
        const int width = std::max(1, Round(penWidth));
        const DWORD end = cap == curve::look::Cap::Square ? PS_ENDCAP_SQUARE : PS_ENDCAP_FLAT;
        LOGBRUSH brush{BS_SOLID, Colour(colour), 0};
        if (!dash) {
            Gdi pen(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | end | PS_JOIN_BEVEL, width, &brush, 0, nullptr));
            SelectObject(dc_, pen.object);
            Polyline(dc_, points_.data(), static_cast<int>(points_.size()));
            SelectObject(dc_, GetStockObject(NULL_PEN));
            return;
        }
        const DWORD pattern[2] = {static_cast<DWORD>(std::max(1, Round(dash->on))),
                                  static_cast<DWORD>(std::max(1, Round(dash->off)))};
        if (scaled_) {
            DashedPieces(width, end, brush, pattern);
            return;
        }
        Gdi pen(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | end | PS_JOIN_BEVEL, width, &brush, 2, pattern));
        SelectObject(dc_, pen.object);
        Polyline(dc_, points_.data(), static_cast<int>(points_.size()));
        SelectObject(dc_, GetStockObject(NULL_PEN));
    }

    // A dashed curve under a scaling world transform (points_): Wine widens a user-style pen
    // by the world transform but keeps its dashes as long as on screen, so
    // the dashes are cut out here one by one, along the curve as the pen
    // counts them, each drawn with a solid pen with the path's ends that the
    // transform scales like everything else.
    void DashedPieces(int width, DWORD end, const LOGBRUSH& brush, const DWORD pattern[2]) {
        Gdi pen(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | end | PS_JOIN_BEVEL, width, &brush, 0, nullptr));
        SelectObject(dc_, pen.object);
        std::vector<POINT> dash;
        const auto draw = [&] {
            if (dash.size() > 1) Polyline(dc_, dash.data(), static_cast<int>(dash.size()));
            dash.clear();
        };
        bool on = true;
        double left = pattern[0];  // of the dash or gap under way
        if (!points_.empty()) dash.push_back(points_.front());
        for (std::size_t i = 1; i < points_.size(); ++i) {
            const POINT a = points_[i - 1], b = points_[i];
            const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
            double done = 0;
            while (length - done >= left) {
                done += left;
                // The end of a dash, or the start of the next one.
                dash.push_back(POINT{Round(a.x + dx * done / length), Round(a.y + dy * done / length)});
                if (on) draw();
                on = !on;
                left = pattern[on ? 0 : 1];
            }
            left -= length - done;
            if (on) dash.push_back(b);
        }
        if (on) draw();
        SelectObject(dc_, GetStockObject(NULL_PEN));
    }

    HDC dc_;
    bool scaled_ = false;  // a world transform that scales is in force
    double lineHeight_ = 0;  // the small font's
    HGDIOBJ oldPen_, oldBrush_;
    int clipSaved_ = 0;  // SaveDC's level while a clip is in force
    std::vector<POINT> points_;
};

}  // namespace

// Both are copies of the face that ask for smoothed glyphs: the controls
// keep their draft quality, which is no quality for the plot's small
// figures ("0,00" read as "0,()()").
PlotFonts::PlotFonts(HDC dc, HFONT face, int fontPixels) : dc_(dc) {
    LOGFONTW log{};
    GetObjectW(face != nullptr ? face : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), sizeof log, &log);
    log.lfQuality = ANTIALIASED_QUALITY;
    if (fontPixels > 0) {
        // Negative: the characters' height, as the other front ends size the font.
        log.lfHeight = -fontPixels;
        log.lfWidth = 0;
    }
    regular_ = CreateFontIndirectW(&log);
    old_ = SelectObject(dc_, regular_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc_, &metrics);
    em_ = metrics.tmHeight;
    // lfHeight is the character height when negative, the cell height otherwise.
    characters_ = log.lfHeight < 0 ? -log.lfHeight : metrics.tmHeight - metrics.tmInternalLeading;
    log.lfHeight = -curve::SmallFontPixels(characters_);
    small_ = CreateFontIndirectW(&log);
    SelectObject(dc_, small_);
    GetTextMetricsW(dc_, &metrics);
    smallHeight_ = metrics.tmHeight;
}

PlotFonts::~PlotFonts() {
    SelectObject(dc_, old_);
    DeleteObject(small_);
    DeleteObject(regular_);
}

curve::FontMetrics PlotFonts::Metrics() const {
    HDC dc = dc_;
    return curve::FontMetrics{em_, smallHeight_, [dc](std::string_view text) {
                                  const std::wstring wide = Wide(text);
                                  SIZE size{};
                                  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
                                  return static_cast<double>(size.cx);
                              }};
}

void PaintDrawing(HDC dc, const curve::Drawing& drawing, HFONT face, int fontPixels) {
    const PlotFonts fonts(dc, face, fontPixels);
    Walker walk(dc);
    for (const curve::Primitive& p : drawing) std::visit(walk, p);
}

curve::CanvasSize PlotView::ScreenSize() {
    RECT client{};
    GetClientRect(Handle(), &client);
    HDC dc = GetDC(Handle());
    int pixels = 0;
    {
        const PlotFonts fonts(dc, Font(), fontPixels_);
        pixels = fonts.Pixels();
    }
    ReleaseDC(Handle(), dc);
    return curve::CanvasSize{static_cast<int>(client.right), static_cast<int>(client.bottom), dpi_, pixels};
}

void PlotView::WithCanvas(const std::function<void(const curve::Canvas&)>& use) {
    if (model_ == nullptr) return;
    WithCanvas(ScreenSize(), use);
}

void PlotView::WithCanvas(const curve::CanvasSize& size, const std::function<void(const curve::Canvas&)>& use) {
    if (model_ == nullptr) return;
    HDC dc = GetDC(Handle());
    {
        const PlotFonts fonts(dc, Font(), size.fontPixels);
        use(curve::Canvas{size.width, size.height, fonts.Metrics(), size.dpi});
    }
    ReleaseDC(Handle(), dc);
}

Picture PlotView::Render(const curve::CanvasSize& size) {
    Picture picture;
    picture.width = std::max(1, size.width);
    picture.height = std::max(1, size.height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;  // the top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(Handle());
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(Handle(), screen);
    if (bitmap == nullptr || bits == nullptr) {
        DeleteDC(dc);
        throw std::runtime_error("Cannot make the picture");
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    {
        const RECT all{0, 0, picture.width, picture.height};
        Gdi background(CreateSolidBrush(Colour(curve::look::kBackground)));
        FillRect(dc, &all, static_cast<HBRUSH>(background.object));
    }
    if (model_ != nullptr) {
        // Measured and painted in the picture's own fonts.
        const PlotFonts fonts(dc, Font(), size.fontPixels);
        const curve::Canvas canvas{size.width, size.height, fonts.Metrics(), size.dpi};
        Walker walk(dc);
        for (const curve::Primitive& p : model_->PictureDrawing(canvas)) std::visit(walk, p);
    }
    GdiFlush();
    // A 32-bit DIB holds blue, green, red and a spare byte: 0x00RRGGBB as a number.
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    picture.pixels.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height);
    for (std::uint32_t& p : picture.pixels) p &= 0xFFFFFF;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return picture;
}

MemoryPicture::~MemoryPicture() {
    if (dc_ == nullptr) return;
    if (bitmap_ != nullptr) {
        SelectObject(dc_, original_);
        DeleteObject(bitmap_);
    }
    DeleteDC(dc_);
}

bool MemoryPicture::Fit(HDC like, SIZE size) {
    if (dc_ == nullptr) dc_ = CreateCompatibleDC(like);
    if (dc_ == nullptr) return false;
    if (Holds(size)) return true;
    // A bitmap in the window's format, not the memory context's (that one
    // would be black and white).
    HBITMAP bitmap = CreateCompatibleBitmap(like, size.cx, size.cy);
    if (bitmap == nullptr) return false;
    HGDIOBJ replaced = SelectObject(dc_, bitmap);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    else original_ = replaced;
    bitmap_ = bitmap;
    size_ = size;
    return true;
}

void PlotView::PaintMessage() {
    PAINTSTRUCT ps;
    HDC target = BeginPaint(Handle(), &ps);
    RECT client{};
    GetClientRect(Handle(), &client);
    const SIZE size{std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom)};
    if (model_ != nullptr && back_.Fit(target, size)) {
        PaintOverBase(target, client, size);
        BitBlt(target, 0, 0, client.right, client.bottom, back_.Dc(), 0, 0, SRCCOPY);
    } else {
        Paint(target, client);  // no memory for the picture: drawn straight on the screen
    }
    EndPaint(Handle(), &ps);
}

void PlotView::PaintOverBase(HDC screen, const RECT& client, SIZE size) {
    HDC dc = back_.Dc();
    const PlotFonts fonts(dc, Font(), fontPixels_);
    const curve::Canvas canvas{static_cast<int>(client.right), static_cast<int>(client.bottom), fonts.Metrics(), dpi_};
    const curve::Drawing& drawing = model_->PlotDrawing(canvas);
    const std::size_t baseEnd = std::min(model_->PlotBaseEnd(), drawing.size());
    const std::size_t version = model_->PlotBaseVersion();
    bool kept = baseVersion_ == version && baseFont_ == Font() && base_.Holds(size);
    // The same base twice in a row: the pointer moves over a still view,
    // so a picture of the base is kept for the paints to come. (While the
    // view changes, painting it straight costs less.)
    if (!kept && baseEnd > 0 && paintedVersion_ == version && base_.Fit(screen, size)) {
        const PlotFonts baseFonts(base_.Dc(), Font(), fontPixels_);
        Walker walkBase(base_.Dc());
        for (std::size_t i = 0; i < baseEnd; ++i) std::visit(walkBase, drawing[i]);
        baseVersion_ = version;
        baseFont_ = Font();
        kept = true;
    }
    paintedVersion_ = version;
    std::size_t from = 0;
    if (kept) {
        BitBlt(dc, 0, 0, size.cx, size.cy, base_.Dc(), 0, 0, SRCCOPY);
        from = baseEnd;
    }
    Walker walk(dc);
    for (std::size_t i = from; i < drawing.size(); ++i) std::visit(walk, drawing[i]);
}

void PlotView::Paint(HDC dc, const RECT& client) {
    if (model_ == nullptr) {
        Gdi background(CreateSolidBrush(Colour(curve::look::kBackground)));
        FillRect(dc, &client, static_cast<HBRUSH>(background.object));
        return;
    }
    const PlotFonts fonts(dc, Font(), fontPixels_);
    const curve::Canvas canvas{static_cast<int>(client.right), static_cast<int>(client.bottom), fonts.Metrics(), dpi_};
    Walker walk(dc);
    for (const curve::Primitive& p : model_->PlotDrawing(canvas)) std::visit(walk, p);
}

}  // namespace win32
