#include "window/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "numtext/bit_cast.h"

namespace curve {

namespace {

// The small font's line height, which a Text's box has, against its size
// (em): sans-serif faces take about 1.15 em from the ascent to the descent.
// The baseline of a line as high as the box lies about 0.81 of the box's
// height below the line's top.
constexpr double kLineHeightPerEm = 1.15;
constexpr double kBaselinePerHeight = 0.81;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The faces the layout measures its texts in (Arial's widths, which
// Liberation Sans shares); where none of them is at hand, DejaVu's narrow
// sans, nearer their widths than DejaVu Sans, which many systems take for
// the generic family.
constexpr std::string_view kFontFamily = "'Liberation Sans', Arial, Helvetica, 'DejaVu Sans Condensed', sans-serif";

bool Finite(double v) { return std::isfinite(v); }
bool Finite(Point p) { return Finite(p.x) && Finite(p.y); }
bool Finite(const Box& b) { return Finite(b.left) && Finite(b.top) && Finite(b.width) && Finite(b.height); }

// The decimal digits of the integer m * 2^e (m < 2^53, 0 <= e <= 971):
// base 10^9 limbs, least significant first, doubled e times.
void AppendWholeNumber(std::uint64_t m, int e, std::string& out) {
    constexpr std::uint32_t kLimb = 1000000000;
    std::vector<std::uint32_t> limbs;
    for (; m != 0; m /= kLimb) limbs.push_back(static_cast<std::uint32_t>(m % kLimb));
    for (int i = 0; i < e; ++i) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint32_t doubled = limb * 2 + carry;
            carry = doubled >= kLimb ? 1 : 0;
            limb = doubled - carry * kLimb;
        }
        if (carry != 0) limbs.push_back(carry);
    }
    if (limbs.empty()) limbs.push_back(0);
    out += std::to_string(limbs.back());
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        const std::string digits = std::to_string(limbs[i]);
        out.append(9 - digits.size(), '0').append(digits);
    }
}

void AppendAttribute(std::string_view name, double value, std::string& out) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendSvgNumber(value, out);
    out += '"';
}

void AppendColour(std::string_view name, const look::Rgb& colour, std::string& out) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    out += ' ';
    out += name;
    out += "=\"";
    out += text;
    out += '"';
}

void AppendPaint(std::string_view name, const std::optional<look::Rgb>& colour, std::string& out) {
    if (colour) {
        AppendColour(name, *colour, out);
    } else {
        out += ' ';
        out += name;
        out += "=\"none\"";
    }
}

void AppendDashes(const look::DashLengths& dash, std::string& out) {
    out += " stroke-dasharray=\"";
    AppendSvgNumber(dash.on, out);
    out += ',';
    AppendSvgNumber(dash.off, out);
    out += '"';
}

void AppendCap(look::Cap cap, std::string& out) {
    out += cap == look::Cap::Square ? " stroke-linecap=\"square\"" : " stroke-linecap=\"butt\"";
}

// A box with a negative width or height is an error in SVG: the same area
// with its corner moved.
Box Normalised(Box b) {
    if (b.width < 0) b = {b.left + b.width, b.top, -b.width, b.height};
    if (b.height < 0) b = {b.left, b.top + b.height, b.width, -b.height};
    return b;
}

// A text's words as placed, each with its measured left and width: the
// whole text alone where it has no words placed, or they do not follow one
// another inside it.
struct Piece {
    std::string_view text;
    double left, width;
};
std::vector<Piece> Pieces(const Text& t) {
    const std::string_view text = t.text;
    std::vector<Piece> pieces;
    std::size_t from = 0;
    double left = 0;
    for (const Text::Word& w : t.words) {
        if (w.at <= from || w.at >= text.size() || !Finite(w.left) || w.left < left || w.left > t.width)
            return {Piece{text, 0, t.width}};
        pieces.push_back({text.substr(from, w.at - from), left, w.left - left});
        from = w.at;
        left = w.left;
    }
    pieces.push_back({text.substr(from), left, t.width - left});
    return pieces;
}

void AppendLength(const Piece& piece, std::string& out) {
    if (!Finite(piece.width) || piece.width <= 0) return;
    AppendAttribute("textLength", piece.width, out);
    out += " lengthAdjust=\"spacingAndGlyphs\"";
}

void AppendBox(const Box& box, std::string& out) {
    const Box b = Normalised(box);
    AppendAttribute("x", b.left, out);
    AppendAttribute("y", b.top, out);
    AppendAttribute("width", b.width, out);
    AppendAttribute("height", b.height, out);
}

// The number of bytes of the valid UTF-8 sequence of an XML character at
// the start of text, or 0.
std::size_t XmlCharacterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
    std::size_t length;
    std::uint32_t code;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    const std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10FFFF) return 0;
    // Surrogates are no characters; U+FFFE and U+FFFF are not allowed in XML.
    if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) return 0;
    return length;
}

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void operator()(const Rectangle& r) {
        if (!Finite(r.box) || (!r.fill && !r.stroke)) return;
        out_ += "<rect";
        AppendBox(r.box, out_);
        AppendPaint("fill", r.fill, out_);
        if (r.stroke) {
            AppendColour("stroke", *r.stroke, out_);
            out_ += " stroke-width=\"1\"";
        }
        // The painters draw boxes on whole pixels, without smoothing.
        out_ += " shape-rendering=\"crispEdges\"/>\n";
    }
    void operator()(const Line& l) {
        if (!Finite(l.from) || !Finite(l.to) || !Finite(l.width) || l.width < 0) return;
        out_ += "<line";
        AppendAttribute("x1", l.from.x, out_);
        AppendAttribute("y1", l.from.y, out_);
        AppendAttribute("x2", l.to.x, out_);
        AppendAttribute("y2", l.to.y, out_);
        AppendColour("stroke", l.colour, out_);
        AppendAttribute("stroke-width", l.width, out_);
        // Its ends and dashes as look has them; unsmoothed like the
        // painters' grid and axes, a dashed line (a secant) smoothed.
        AppendCap(look::kLineCap, out_);
        if (const auto dash = look::DashFor(l.dash, l.width)) {
            AppendDashes(*dash, out_);
            out_ += "/>\n";
        } else {
            out_ += " shape-rendering=\"crispEdges\"/>\n";
        }
    }
    void operator()(const Polyline& l) {
        if (l.points.empty() || !Finite(l.width) || l.width < 0) return;
        for (const Point& p : l.points) {
            if (!Finite(p)) return;
        }
        out_ += "<polyline points=\"";
        for (std::size_t i = 0; i < l.points.size(); ++i) {
            if (i > 0) out_ += ' ';
            AppendSvgNumber(l.points[i].x, out_);
            out_ += ',';
            AppendSvgNumber(l.points[i].y, out_);
        }
        out_ += "\" fill=\"none\"";
        AppendColour("stroke", l.colour, out_);
        AppendAttribute("stroke-width", l.width, out_);
        if (const auto dash = look::DashFor(l.dash, l.width)) AppendDashes(*dash, out_);
        AppendCap(look::kCurveCap, out_);
        out_ += " stroke-linejoin=\"bevel\"/>\n";
    }
    void operator()(const Circle& c) {
        if (!Finite(c.centre) || !Finite(c.radius) || c.radius < 0 || !Finite(c.strokeWidth) ||
            c.strokeWidth < 0) {
            return;
        }
        if (!c.fill && !c.stroke) return;
        out_ += "<circle";
        AppendAttribute("cx", c.centre.x, out_);
        AppendAttribute("cy", c.centre.y, out_);
        AppendAttribute("r", c.radius, out_);
        AppendPaint("fill", c.fill, out_);
        if (c.stroke) {
            AppendColour("stroke", *c.stroke, out_);
            AppendAttribute("stroke-width", c.strokeWidth, out_);
        }
        out_ += "/>\n";
    }
    // Each text on its halo: SVG 1.1 has no paint-order, so a copy stroked
    // in the halo's colour lies beneath.
    void operator()(const Text& t) {
        if (!Finite(t.topLeft) || !Finite(t.height) || t.height <= 0) return;
        for (const bool halo : {true, false}) {
            if (halo && !t.halo) continue;
            out_ += "<text";
            AppendAttribute("x", t.topLeft.x, out_);
            // The line as high as the box (the face's own line height is
            // not known here), its baseline where a centred line's lies.
            AppendAttribute("y", look::TextLineTop(t.topLeft.y, t.height, t.height) + kBaselinePerHeight * t.height, out_);
            out_ += " font-family=\"";
            out_ += kFontFamily;
            out_ += "\"";
            AppendAttribute("font-size", t.height / kLineHeightPerEm, out_);
            // Held to the width it was measured in: a wider face, where none
            // of those is at hand, is narrowed to it instead of running into
            // what stands beside the text, by a renderer that can; one that
            // cannot still places each word where it was measured to begin.
            const std::vector<Piece> pieces = Pieces(t);
            if (pieces.size() == 1) AppendLength(pieces[0], out_);
            if (halo) {
                AppendColour("fill", look::kHalo, out_);
                AppendColour("stroke", look::kHalo, out_);
                AppendAttribute("stroke-width", 2 * look::HaloWidth(t.height), out_);
                out_ += " stroke-linejoin=\"round\"";
            } else {
                AppendColour("fill", t.colour, out_);
            }
            // Every space as it is, as the painters draw it.
            out_ += " xml:space=\"preserve\">";
            if (pieces.size() == 1) {
                AppendXmlEscaped(t.text, out_);
            } else {
                for (const Piece& piece : pieces) {
                    out_ += "<tspan";
                    AppendAttribute("x", t.topLeft.x + piece.left, out_);
                    AppendLength(piece, out_);
                    out_ += '>';
                    AppendXmlEscaped(piece.text, out_);
                    out_ += "</tspan>";
                }
            }
            out_ += "</text>\n";
        }
    }
    void operator()(const Clip& c) {
        if (c.box && !Finite(*c.box)) return;
        EndClip();
        if (!c.box) return;
        const std::string id = "clip" + std::to_string(++clips_);
        out_ += "<clipPath id=\"" + id + "\"><rect";
        AppendBox(*c.box, out_);
        out_ += "/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
        inClip_ = true;
    }
    void EndClip() {
        if (inClip_) out_ += "</g>\n";
        inClip_ = false;
    }

private:
    std::string& out_;
    int clips_ = 0;
    bool inClip_ = false;
};

}  // namespace

void AppendSvgNumber(double value, std::string& out) {
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
        return;
    }
    // Beyond 10^15 a double holds no hundredths, and times 100 it could overflow.
    double rounded = std::abs(value) < 1e15 ? std::round(value * 100) / 100 : value;
    if (rounded == 0) rounded = 0.0;  // no "-0"
    const auto bits = numtext::BitCast<std::uint64_t>(rounded);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    // rounded = m * 2^e exactly.
    const std::uint64_t m = biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
    const int e = (biased == 0 ? 1 : biased) - 1075;
    if (bits >> 63) out += '-';
    if (e >= 0) {
        AppendWholeNumber(m, e, out);  // a whole number: its ".00" is dropped
        return;
    }
    // The hundredths, 100 * m / 2^-e, rounded to the nearest whole one, ties
    // to even; 100 * m < 2^60. Past 2^61 the quotient is below a half.
    const int shift = -e;
    std::uint64_t hundredths = 0;
    if (shift <= 61) {
        const std::uint64_t scaled = 100 * m;
        hundredths = scaled >> shift;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (hundredths & 1) != 0)) ++hundredths;
    }
    out += std::to_string(hundredths / 100);
    const unsigned cents = static_cast<unsigned>(hundredths % 100);
    if (cents != 0) {
        out += '.';
        out += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) out += static_cast<char>('0' + cents % 10);
    }
}

void AppendXmlEscaped(std::string_view text, std::string& out) {
    while (!text.empty()) {
        switch (text.front()) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: {
                const std::size_t length = XmlCharacterLength(text);
                if (length == 0) {
                    out += kReplacement;
                    text.remove_prefix(1);
                } else {
                    out += text.substr(0, length);
                    text.remove_prefix(length);
                }
                continue;
            }
        }
        text.remove_prefix(1);
    }
}

std::string Svg(const Drawing& drawing, int width, int height) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    AppendAttribute("width", width, out);
    AppendAttribute("height", height, out);
    out += " viewBox=\"0 0 " + std::to_string(width) + ' ' + std::to_string(height) + "\">\n";
    Writer writer(out);
    for (const Primitive& p : drawing) std::visit(writer, p);
    writer.EndClip();
    out += "</svg>\n";
    return out;
}

}  // namespace curve
