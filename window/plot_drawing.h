// The plot as a list of things to paint, in the widget's pixels: worked out
// here once, from the frame, the widget's size and the front end's font
// metrics, so that every painter (QPainter, GDI) only walks the list and the
// plots of the front ends cannot differ.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "window/curve_data.h"
#include "window/plot_look.h"

namespace curve {

// What the layer needs to know of the front end's fonts.
struct FontMetrics {
    double em = 0;           // the line height of the plot's own font (the controls' font)
    double smallHeight = 0;  // the line height of the small font, in which every text is drawn
    // The advance of a UTF-8 text in the small font.
    std::function<double(std::string_view)> smallWidth;
};

// The small font's character height in pixels, for a plot font whose
// characters are fontPixels high.
int SmallFontPixels(double fontPixels);

// The widget a plot is painted on, at its display's density.
struct Canvas {
    int width = 0, height = 0;
    FontMetrics metrics;
    int dpi = 96;
    // The room left of the area for the y labels: the window layer's to
    // fill in, from the labels of the shown table's full extent, so that
    // panning and zooming never reshape the area.
    double yLabelRoom = 0;
};

// A canvas before the front end has measured its fonts: its size in
// pixels, the density they are at, and the character height of the plot's
// font (the controls'), from which the small one, in which every text is
// drawn, follows (SmallFontPixels). A front end makes its fonts at
// fontPixels and measures them into a Canvas of the same size and dpi.
struct CanvasSize {
    int width = 0, height = 0;
    int dpi = 96;
    int fontPixels = 0;
    bool operator==(const CanvasSize&) const = default;
};

// A saved picture is laid out anew at this many times the plot's pixels.
inline constexpr int kSavedPictureScale = 2;
// A picture of the plot laid out at scale times the pixels of the plot on
// screen (and at scale times its density): its texts grow a fifth as much
// as its pixels (1.2 times the screen's at twice the size), so that they
// read well in the larger picture and leave its legend room for three
// times the names; the curves, rings and dashes follow the texts (they are
// sized from the font), lines of one pixel stay one pixel. At scale 1 the
// screen's own.
CanvasSize PictureSize(const CanvasSize& screen, int scale = kSavedPictureScale);

// The room the widest of these y labels needs left of the area.
double YLabelRoom(const FontMetrics& metrics, const std::vector<Tick>& ticks);

// The widths a front end measured, kept for the canvas's font: a text's
// width is asked of the front end once, not at every repaint (shaping a
// text costs more than drawing it).
class WidthMemo {
public:
    // The canvas, its widths answered from the memo where known.
    Canvas Measured(const Canvas& canvas);

private:
    struct Font {
        double em, smallHeight;
        int dpi;
        bool operator==(const Font&) const = default;
    };
    static constexpr std::size_t kMostTexts = 4096;  // then forgotten and begun again
    std::optional<Font> font_;
    std::unordered_map<std::string, double> widths_;
};

// Where the curves are drawn: the widget less its margins, the room for
// the labels of y at the left and of x below, and a band above, two lines
// high, for the legend and the read-out where no corner of the area is free.
Area PlotArea(const Canvas& canvas);

// Axis-parallel rectangle; a stroked one is the path of a pen's middle.
struct Box {
    double left, top, width, height;
    bool operator==(const Box&) const = default;
};

struct Line {
    Point from, to;
    look::Rgb colour;
    double width;
    int dash = 0;  // a pattern of look::kDashes; 0 solid, look::kSecantDash the secant's
    bool operator==(const Line&) const = default;
};
struct Polyline {
    std::vector<Point> points;
    look::Rgb colour;
    double width;
    int dash = 0;  // a pattern of look::kDashes, in pen widths; 0 solid
    bool operator==(const Polyline&) const = default;
};
// A circle, smoothed: a filled dot, or a ring over a fill.
struct Circle {
    Point centre;
    double radius;
    std::optional<look::Rgb> fill;
    std::optional<look::Rgb> stroke;
    double strokeWidth = 0;
    bool operator==(const Circle&) const = default;
};
struct Rectangle {
    Box box;
    std::optional<look::Rgb> fill;
    std::optional<look::Rgb> stroke;  // one pixel wide
    bool operator==(const Rectangle&) const = default;
};
// One line of text in the small font, its box's top left corner at topLeft
// (the box is as wide and high as the metrics said), placed in its box and
// on its halo as look says (look::TextLineTop, look::kHalo).
struct Text {
    std::string text;  // UTF-8
    Point topLeft;
    double width, height;
    look::Rgb colour;
    // Each word after the first (what follows a blank): its first byte in
    // text and how far right of the box's left edge it begins, as measured.
    // Only a picture for other programs has them (see PlaceWords).
    struct Word {
        std::size_t at;
        double left;
        bool operator==(const Word&) const = default;
    };
    std::vector<Word> words = {};
    // false: on the bare paper of a printed page, with nothing to stand out from.
    bool halo = true;
    bool operator==(const Text&) const = default;
};
// What follows is cut to box; nothing cuts it with no box.
struct Clip {
    std::optional<Box> box;
    bool operator==(const Clip&) const = default;
};

// How far a text's halo reaches beyond its glyphs (look::HaloWidth).
using look::HaloWidth;

using Primitive = std::variant<Rectangle, Line, Polyline, Circle, Text, Clip>;
using Drawing = std::vector<Primitive>;

// The pen width of curves and marks, and the radius of a single point's dot
// and of a mark's ring, for a plot font of line height em.
double LineWidth(double em);
double DotRadius(double em);
double RingRadius(double em);

// What the plot marks besides the table, in pixels: the row the list has
// selected (its point on f and on m, and the secant through it), and the
// row nearest the pointer (its points, a vertical guide and the read-out).
struct Overlay {
    struct Row {
        std::optional<Point> onFunction, onSlope;
    };
    std::optional<Row> selected;
    std::optional<std::array<Point, 2>> secant;
    std::optional<Row> hovered;
    std::optional<double> guideAt;  // the guide's pixel column
    std::string readout;            // UTF-8; empty: none
};

// The other tables of the list on the plot, and every table's name in the
// legend.
struct PlotTables {
    // A table's f other than the shown one's, beneath it, thinner.
    struct Curve {
        std::size_t table;  // its place among the list's tables
        std::vector<std::vector<Point>> pieces;
        look::Rgb colour;
        int dash = 0;
    };
    std::vector<Curve> others;
    // The shown table's own colour and dashes for its f.
    look::Rgb functionColour = look::kSeriesColour[0];
    int functionDash = 0;
    // The legend's lines: the shown table's f and m first, then the others;
    // without any, "f(x)" and "m".
    struct Entry {
        std::string text;  // UTF-8
        look::Rgb colour;
        int dash = 0;
    };
    std::vector<Entry> legend;
};

// The legend's last line where not all of its entries fit: "… und k weitere".
std::string MoreEntriesText(std::size_t left);

// Everything painted for the frame laid out in the canvas's plot area: the
// background, the area's border and, when the frame shows anything, grid,
// axes, the curves and the rows as dots, the marks; the tick labels outside
// the area (one that would overlap another or leave its room is left out);
// the legend and, above the overlay, the read-out, each in a corner of the
// area where it covers no curve, dot or mark, else in the band above; each
// mark's label in the nearest free place around its mark, or left out. No
// text is cut, none covers another, none is crossed by a curve.
//
// Everything before *baseEnd, when asked for, depends on the view, the
// canvas and the tables alone, never on the selection or the pointer: a
// painter may keep a picture of it while the pointer moves.
Drawing Draw(const Frame& frame, const Canvas& canvas, const Overlay& overlay = {}, const PlotTables& tables = {},
             std::size_t* baseEnd = nullptr);

// Each text's words with where they begin, measured in these metrics: for a
// picture that another program renders, perhaps in a face wider than the
// one measured, which places each word where it was measured to begin, so
// that such a face runs past the text's box by no more than its last word
// is too wide.
void PlaceWords(Drawing& drawing, const FontMetrics& metrics);

// The legend's box for the frame in the canvas, and the read-out's.
Box LegendBox(const Frame& frame, const Canvas& canvas, const PlotTables& tables = {});

}  // namespace curve
