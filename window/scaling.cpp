/*
 * Converts places and font heights from the design density of 96 dpi to a screen's, in device
 * pixels or in CSS pixels. Both kinds of place go through ScaledPlace and so round alike. Places
 * round an exact half to the even neighbour, font heights away from zero, both from the exact
 * integer quotient that Divide returns.
 */
#include "window/scaling.h"

#include <algorithm>
#include <cmath>

namespace scaling {

namespace {

// Exact integer quotient and remainder of value * dpi / 96, with the
// remainder's sign made non-negative so both rounding rules read alike.
struct Quotient {
    long long whole;
    long long rest;  // 0 <= rest < 96
};

// Integer division truncates towards zero, so a negative remainder is moved up and the whole part
// down by one: -1 at 120 dpi is -120 / 96, first -1 rest -24, then -2 rest 72. The product is
// taken in long long so that it cannot overflow an int.
Quotient Divide(int value, int dpi) {
    const long long n = static_cast<long long>(value) * dpi;
    long long whole = n / layout::kDesignDpi;
    long long rest = n % layout::kDesignDpi;
    if (rest < 0) {
        rest += layout::kDesignDpi;
        whole -= 1;
    }
    return {whole, rest};
}

}  // namespace

// An exact half goes to the even neighbour: at 120 dpi, 2 gives 2.5 and becomes 2, 6 gives 7.5 and
// becomes 8.
int ScaleHalfEven(int value, int dpi) {
    const Quotient q = Divide(value, dpi);
    const long long twice = 2 * q.rest;
    if (twice > layout::kDesignDpi || (twice == layout::kDesignDpi && q.whole % 2 != 0)) return static_cast<int>(q.whole + 1);
    return static_cast<int>(q.whole);
}

int ScaleHalfAway(int value, int dpi) {
    const Quotient q = Divide(value, dpi);
    const long long twice = 2 * q.rest;
    // Below zero the whole part is already the lower neighbour, so an exact
    // half stays there (away from zero); above zero it moves up.
    if (twice > layout::kDesignDpi || (twice == layout::kDesignDpi && q.whole >= 0)) return static_cast<int>(q.whole + 1);
    return static_cast<int>(q.whole);
}

Rect ScaledPlace(const layout::Control& control, int dpi) {
    return Rect{ScaleHalfEven(control.left, dpi), ScaleHalfEven(control.top, dpi), ScaleHalfEven(control.width, dpi),
                ScaleHalfEven(control.height, dpi)};
}

Rect PlaceAt(const layout::Control& control, int dpi, int clientWidth, int /*clientHeight*/) {
    Rect place = ScaledPlace(control, dpi);
    const int extra = clientWidth - ScaledClientArea(dpi).width;
    const bool grows = std::any_of(layout::kGrowing.begin(), layout::kGrowing.end(),
                                   [&](std::size_t i) { return layout::kControls[i].name == control.name; });
    // A window narrower than the scaled design leaves the width as it is.
    if (grows && extra > 0) place.width += extra;
    return place;
}

int ScaledFontHeight(int dpi) { return ScaleHalfAway(layout::kMainWindow.fontHeight, dpi); }

int ScaledFontHeight(layout::Font font, int dpi) {
    switch (font) {
    case layout::Font::Controls: return ScaledFontHeight(dpi);
    case layout::Font::Info: return ScaleHalfAway(layout::kInfoFontHeight, dpi);
    case layout::Font::System: break;
    }
    return 0;
}

Rect ScaledClientArea(int dpi) {
    return Rect{0, 0, ScaleHalfEven(layout::kMainWindow.clientWidth, dpi), ScaleHalfEven(layout::kMainWindow.clientHeight, dpi)};
}

curve::CanvasSize FullScreenPlot(int width, int height, int dpi) {
    const int window = -ScaledFontHeight(dpi);
    const long long grown = std::llround(static_cast<double>(-layout::kMainWindow.fontHeight) * std::max(0, height) /
                                         layout::kMainWindow.clientHeight);
    // The font grows in proportion to the height but stays at least as large as the window's. The
    // upper limit is raised to window where that is larger, because std::clamp needs its low bound
    // not above its high one.
    return curve::CanvasSize{std::max(0, width), std::max(0, height), dpi,
                          static_cast<int>(std::clamp<long long>(grown, window, std::max(window, 1000)))};
}

int DpiOfPixelRatio(double devicePixelRatio) {
    const double dpi = std::round(layout::kDesignDpi * devicePixelRatio);
    // A ratio that is no number or no screen's: the design density.
    return std::isfinite(dpi) && dpi >= 1 && dpi <= 100 * layout::kDesignDpi ? static_cast<int>(dpi) : layout::kDesignDpi;
}

// Rounds to device pixels first and divides back after, so edges fall on whole device pixels: at a
// ratio of 1.25, a left of 2 becomes 2 device pixels, or 1.6 CSS pixels.
CssRect CssPlace(const layout::Control& control, double devicePixelRatio) {
    const int dpi = DpiOfPixelRatio(devicePixelRatio);
    const Rect device = ScaledPlace(control, dpi);
    const double ratio = static_cast<double>(dpi) / layout::kDesignDpi;
    return CssRect{device.left / ratio, device.top / ratio, device.width / ratio, device.height / ratio};
}

CssRect CssPlaceAt(const layout::Control& control, double devicePixelRatio, double cssWidth, double cssHeight) {
    const int dpi = DpiOfPixelRatio(devicePixelRatio);
    const double ratio = static_cast<double>(dpi) / layout::kDesignDpi;
    // Floored, so a device pixel only partly inside the page does not widen a control.
    const Rect device = PlaceAt(control, dpi, static_cast<int>(std::floor(cssWidth * ratio)),
                                static_cast<int>(std::floor(cssHeight * ratio)));
    return CssRect{device.left / ratio, device.top / ratio, device.width / ratio, device.height / ratio};
}

}  // namespace scaling
