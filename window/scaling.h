// Converting layout values from the design density to a display's density.
#pragma once

#include <optional>

#include "window/layout.h"
#include "window/plot_drawing.h"

namespace scaling {

// value * dpi / 96, rounded to the nearest integer, halves to the even one.
// For places and sizes.
int ScaleHalfEven(int value, int dpi);

// value * dpi / 96, rounded to the nearest integer, halves away from zero.
// For font heights, which are negative when they give the character height.
int ScaleHalfAway(int value, int dpi);

// A place and a size in pixels.
struct Rect {
    int left, top, width, height;
    bool operator==(const Rect&) const = default;
};

// A control's place and size at dpi, from its stored values. A label's size
// and an entry field's height follow its font instead: the front end
// measures those.
Rect ScaledPlace(const layout::Control& control, int dpi);

// The height of the font every control but the close button carries, at
// dpi (negative: the character height in pixels).
int ScaledFontHeight(int dpi);

// The window's client width and height at dpi.
Rect ScaledClientArea(int dpi);

// A control's place in a client area of clientWidth x clientHeight at dpi:
// ScaledPlace, except that a client area wider than ScaledClientArea(dpi)
// widens the controls of layout::kGrowing by the difference. A narrower or
// lower one changes nothing (what lies outside is hidden), nor does a
// higher one. The label and entry field sizes the front end measures stay
// its own.
Rect PlaceAt(const layout::Control& control, int dpi, int clientWidth, int clientHeight);

// The character height (negative) of a font of the layout at dpi; the
// system's font (Font::System) is the front end's own and gives 0.
int ScaledFontHeight(layout::Font font, int dpi);

// The plot shown alone on a screen of width x height pixels at dpi
// ("Vollbild"): its font (the canvas's fontPixels, which its small font,
// its pens and its rings follow) grown by as much as the screen is taller
// than the window, never smaller than the window's own at dpi. On a screen
// of 1080 pixels that is 45 pixels at any density: 2.4 times the design's
// 19.
curve::CanvasSize FullScreenPlot(int width, int height, int dpi);

// A page's screen has a devicePixelRatio where the desktop has a density:
// 96 dots per inch times the ratio, to the nearest whole one.
int DpiOfPixelRatio(double devicePixelRatio);

// A place in CSS pixels, which a page lays its controls out in.
struct CssRect {
    double left, top, width, height;
    bool operator==(const CssRect&) const = default;
};

// Where a page puts a control so that it covers the device pixels the
// desktop gives it at the same density: ScaledPlace at DpiOfPixelRatio,
// divided by the ratio. At a ratio of 1.5 lb_wertetab lies at 52, 274
// device pixels, as on a desktop of 144 dpi.
CssRect CssPlace(const layout::Control& control, double devicePixelRatio);
// The same in a page's window of cssWidth x cssHeight CSS pixels: PlaceAt
// for the device pixels that window covers, divided by the ratio.
CssRect CssPlaceAt(const layout::Control& control, double devicePixelRatio, double cssWidth, double cssHeight);

// A window is scaled once, when it is first shown, and not at all at the
// design density.
class ScaleOnce {
public:
    // The density to lay the window out for now, or nothing: at the first
    // call the display's density unless it is the design one, afterwards
    // never.
    std::optional<int> WhenShown(int displayDpi) {
        if (done_) return std::nullopt;
        done_ = true;
        if (displayDpi == layout::kDesignDpi) return std::nullopt;
        return displayDpi;
    }
    bool Done() const { return done_; }

private:
    bool done_ = false;
};

}  // namespace scaling
