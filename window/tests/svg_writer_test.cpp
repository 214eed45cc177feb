/*
 * Holds what curve::Svg writes for a drawing, and the two appenders beneath it for numbers and
 * escaped text, to strings spelled out by hand. Small helpers give a test just the part it is
 * about: one number, one escaped text, or the elements without the frame around them, so a single
 * test spells out the XML declaration and the root. The second half ties the SVG to the look: the
 * dash, halo and line-top functions are first held to fixed values, then attributes read back from
 * the SVG are held to those functions. The tests share no changing state, and the random values
 * come from a fixed seed.
 */
#include "window/svg_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "numtext/bit_cast.h"

namespace {

using curve::Svg;

std::string Escaped(std::string_view text) {
    std::string out;
    curve::AppendXmlEscaped(text, out);
    return out;
}

// U+FFFD in UTF-8. The cases below expect one for each byte that cannot be taken, not one for the
// whole faulty sequence: a surrogate's three bytes give three of them.
const std::string kReplacement = "\xEF\xBF\xBD";

// The document's elements between the root's start and end tags.
std::string Body(const curve::Drawing& drawing) {
    const std::string svg = Svg(drawing, 300, 200);
    // The search begins at the root's tag because the XML declaration before it ends in the same
    // two characters, which the 2 then steps over. For an empty drawing start and end fall
    // together and the result is empty.
    const std::size_t start = svg.find(">\n", svg.find("<svg")) + 2;
    // The last end tag is the root's own; behind it stands only the document's final newline.
    const std::size_t end = svg.rfind("</svg>");
    return svg.substr(start, end - start);
}

// The appender adds to what a string already holds, so a fresh one gives the number alone. The
// look's tests use it too, to write the lengths they expect as the SVG does.
std::string SvgNumber(double value) {
    std::string out;
    curve::AppendSvgNumber(value, out);
    return out;
}

TEST(SvgWriter, NumbersAreHundredthsWithoutTrailingZeros) {
    const struct {
        double value;
        std::string text;
    } cases[] = {
        {0, "0"}, {-0.0, "0"}, {-0.004, "0"}, {3, "3"}, {12.5, "12.5"}, {-0.25, "-0.25"}, {0.005, "0.01"},
        {-0.005, "-0.01"}, {1234.5678, "1234.57"}, {99999.995, "100000"}, {1e15 - 0.5, "999999999999999.5"},
        {1e15, "1000000000000000"}, {1e15 + 0.125, "1000000000000000.12"}, {1e15 + 0.375, "1000000000000000.38"},
        {-(1e15 + 0.625), "-1000000000000000.62"}, {123456789012345678.0, "123456789012345680"},
        {std::numeric_limits<double>::denorm_min(), "0"}, {1e-7, "0"},
        {std::numeric_limits<double>::max(),
         "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863276687817154045895351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586850845513394230458323690322294816580855933212334827479782620414472316873817718091929988125040402618412485836"
         "8"},
    };
    for (const auto& c : cases) EXPECT_EQ(SvgNumber(c.value), c.text) << c.value;
}

// The digits are those of the standard library's fixed form, made with
// integers only (a build without the floating-point std::to_chars writes the
// same), over random values of every size and sign.
TEST(SvgWriter, NumbersAreTheStandardFixedFormsDigits) {
#if !defined(__cpp_lib_to_chars)
    // Skipping rather than passing lets the test report show that the comparison was not made in
    // this build.
    GTEST_SKIP() << "no floating-point std::to_chars here; the golden files hold its digits";
#else
    // Builds the expected text in the order round, print, strip, with the standard library doing
    // the digits.
    const auto standard = [](double value) {
        // The longest text is the largest negative double: a sign, 309 digits, the point and two
        // decimals, 313 characters, so there is room for any finite value.
        char text[400];
        // Rounding first settles the halves: 1.125 becomes 112.5, then 113, then 1.13, where
        // std::to_chars alone would go to the even 1.12.
        const double rounded = std::abs(value) < 1e15 ? std::round(value * 100) / 100 : value;
        // The comparison with 0 also holds for -0.0, which a small negative value rounds to;
        // without the exchange the text would begin with a minus.
        const auto [end, error] =
            std::to_chars(text, text + sizeof text, rounded == 0 ? 0.0 : rounded, std::chars_format::fixed, 2);
        // Two decimals are printed even for whole numbers, so the point stops the stripping of
        // zeros: 100.00 loses its last two, then the point, and keeps the zeros of 100.
        std::string_view number(text, static_cast<std::size_t>(end - text));
        while (number.back() == '0') number.remove_suffix(1);
        if (number.back() == '.') number.remove_suffix(1);
        return std::string(number);
    };
    std::mt19937_64 random(20261217);
    for (int i = 0; i < 300000; ++i) {
        // Any finite bit pattern, and values near the sizes a plot has.
        double value = numtext::BitCast<double>(random());
        // A random pattern whose exponent bits are all set is an infinity or a NaN, which has no
        // digits to compare; that turn is given up.
        if (!std::isfinite(value)) continue;
        // On even turns the pattern gives way to a plot-sized value: the top 53 bits over 2^53
        // make a fraction from 0 up to but not including 1, scaled by a power of two from -20 to
        // 49. The result stays below 2^49, about 5.6e14, and so within the range that rounds to
        // hundredths. Every other such value is negative.
        if (i % 2 == 0) value = std::ldexp(static_cast<double>(random() >> 11) / 9007199254740992.0, static_cast<int>(random() % 70) - 20) * (i % 4 == 0 ? -1 : 1);
        // The hexadecimal form names the failing double exactly, which a shortened decimal would
        // not. ASSERT ends the test at the first difference instead of printing thousands.
        ASSERT_EQ(SvgNumber(value), standard(value)) << std::hexfloat << value;
    }
    // The rule changes at 1e15, so each double from 4 below to 4 above is tried. They lie 0.125
    // apart there, which makes 64 values, the exact halves such as .125 and .375 among them.
    for (double v = 1e15 - 4; v < 1e15 + 4; v = std::nextafter(v, 1e300)) ASSERT_EQ(SvgNumber(v), standard(v)) << v;
#endif
}

// After a byte that cannot be taken, reading goes on with the very next one: the cut-short \xC3 is
// replaced, but the bracket behind it is kept. A tab passes, other control characters do not, and
// a NUL inside the text does not end it, which is why that case gives its length of 5. U+FFFF is
// well-formed UTF-8 but no XML character, so its bytes are replaced as well.
TEST(SvgWriter, EscapesTextAndReplacesWhatXmlCannotHold) {
    const struct {
        std::string text, escaped;
    } cases[] = {
        {"f(x)", "f(x)"},
        {"a<b & c>d", "a&lt;b &amp; c&gt;d"},
        {"\"1'5\"", "&quot;1&apos;5&quot;"},
        {"Übung ½ € 𝑥", "Übung ½ € 𝑥"},
        {"tab\there", "tab\there"},
        {"bell\x07", "bell" + kReplacement},
        {std::string("nul\0!", 5), "nul" + kReplacement + "!"},
        {"\xC3", kReplacement},                                          // cut short
        {"\xC3(", kReplacement + "("},
        {"\xC0\xAF", kReplacement + kReplacement},                       // overlong
        {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},    // a surrogate
        {"\xEF\xBF\xBF", kReplacement + kReplacement + kReplacement},    // U+FFFF
        {"\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},  // beyond U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(Escaped(c.text), c.escaped) << c.text;
}

// An empty drawing leaves only the frame. Body depends on this form: it looks for the newline
// right after the root's start tag.
TEST(SvgWriter, IsAnSvg11DocumentOfTheCanvasSize) {
    const std::string svg = Svg({}, 640, 480);
    EXPECT_EQ(svg,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"640\" height=\"480\" "
              "viewBox=\"0 0 640 480\">\n</svg>\n");
}

// Each primitive is drawn alone and compared to the byte, the order of attributes included. A
// rectangle with negative sizes is turned round: x 10 with width -5 becomes x 5 with width 5, and
// y 20 with height -4 becomes y 16 with height 4.
TEST(SvgWriter, EachPrimitiveBecomesItsElement) {
    const curve::look::Rgb blue{31, 95, 191};
    // In the text cases the baseline lies 18.63 below the top for a height of 23, so a top of 100
    // gives y 118.63. The halo's stroke of 4 is twice the halo width of 2 that this height has.
    const struct {
        // A text's words are pairs of where the word begins in the string and how far from the
        // text's left edge. With x 12, width 40 and words {5, 22} and {7, 30.5}, the spans start
        // at 12, 12 + 22 = 34 and 12 + 30.5 = 42.5, and are 22, 30.5 - 22 = 8.5 and 40 - 30.5 =
        // 9.5 wide.
        curve::Primitive primitive;
        // Includes the newline after each element. A text makes two elements, the halo's first,
        // since SVG paints later elements over earlier ones.
        std::string element;
    } cases[] = {
        {curve::Rectangle{{10, 20, 30.5, 40}, curve::look::Rgb{255, 255, 255}, std::nullopt},
         "<rect x=\"10\" y=\"20\" width=\"30.5\" height=\"40\" fill=\"#ffffff\" shape-rendering=\"crispEdges\"/>\n"},
        {curve::Rectangle{{10, 20, -5, -4}, std::nullopt, curve::look::Rgb{160, 160, 160}},
         "<rect x=\"5\" y=\"16\" width=\"5\" height=\"4\" fill=\"none\" stroke=\"#a0a0a0\" stroke-width=\"1\" "
         "shape-rendering=\"crispEdges\"/>\n"},
        {curve::Line{{0.5, 1.125}, {100, -2.004}, blue, 1},
         "<line x1=\"0.5\" y1=\"1.13\" x2=\"100\" y2=\"-2\" stroke=\"#1f5fbf\" stroke-width=\"1\" "
         "stroke-linecap=\"square\" shape-rendering=\"crispEdges\"/>\n"},
        {curve::Line{{0, 10}, {300, 20}, blue, 1.5, curve::look::kSecantDash},
         "<line x1=\"0\" y1=\"10\" x2=\"300\" y2=\"20\" stroke=\"#1f5fbf\" stroke-width=\"1.5\" "
         "stroke-linecap=\"square\" stroke-dasharray=\"6,3\"/>\n"},
        {curve::Line{{0, 10}, {300, 20}, blue, 0.5, curve::look::kSecantDash},
         "<line x1=\"0\" y1=\"10\" x2=\"300\" y2=\"20\" stroke=\"#1f5fbf\" stroke-width=\"0.5\" "
         "stroke-linecap=\"square\" stroke-dasharray=\"4,2\"/>\n"},
        {curve::Polyline{{{0, 0}, {1.5, 2}, {3, -0.001}}, blue, 1.3},
         "<polyline points=\"0,0 1.5,2 3,0\" fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"1.3\" "
         "stroke-linecap=\"butt\" stroke-linejoin=\"bevel\"/>\n"},
        {curve::Circle{{50, 60}, 2.5, curve::look::Rgb{255, 255, 255}, curve::look::Rgb{0, 120, 60}, 1.5},
         "<circle cx=\"50\" cy=\"60\" r=\"2.5\" fill=\"#ffffff\" stroke=\"#00783c\" stroke-width=\"1.5\"/>\n"},
        {curve::Circle{{50, 60}, 2, blue, std::nullopt, 0},
         "<circle cx=\"50\" cy=\"60\" r=\"2\" fill=\"#1f5fbf\"/>\n"},
        // On a halo: a copy stroked in the background's colour beneath it.
        {curve::Text{"1.000,5 <m>", {12, 100}, 40, 23, {0, 0, 0}},
         "<text x=\"12\" y=\"118.63\" font-family=\"'Liberation Sans', Arial, Helvetica, 'DejaVu Sans Condensed', sans-serif\" font-size=\"20\" "
         "textLength=\"40\" lengthAdjust=\"spacingAndGlyphs\" fill=\"#ffffff\" stroke=\"#ffffff\" stroke-width=\"4\" "
         "stroke-linejoin=\"round\" xml:space=\"preserve\">1.000,5 &lt;m&gt;</text>\n"
         "<text x=\"12\" y=\"118.63\" font-family=\"'Liberation Sans', Arial, Helvetica, 'DejaVu Sans Condensed', sans-serif\" font-size=\"20\" "
         "textLength=\"40\" lengthAdjust=\"spacingAndGlyphs\" fill=\"#000000\" xml:space=\"preserve\">1.000,5 &lt;m&gt;</text>\n"},
        // With its words placed: each where it was measured to begin, held to its own width.
        {curve::Text{"f(x) = <1", {12, 100}, 40, 23, {0, 0, 0}, {{5, 22}, {7, 30.5}}},
         "<text x=\"12\" y=\"118.63\" font-family=\"'Liberation Sans', Arial, Helvetica, 'DejaVu Sans Condensed', sans-serif\" "
         "font-size=\"20\" fill=\"#ffffff\" stroke=\"#ffffff\" stroke-width=\"4\" stroke-linejoin=\"round\" xml:space=\"preserve\">"
         "<tspan x=\"12\" textLength=\"22\" lengthAdjust=\"spacingAndGlyphs\">f(x) </tspan>"
         "<tspan x=\"34\" textLength=\"8.5\" lengthAdjust=\"spacingAndGlyphs\">= </tspan>"
         "<tspan x=\"42.5\" textLength=\"9.5\" lengthAdjust=\"spacingAndGlyphs\">&lt;1</tspan></text>\n"
         "<text x=\"12\" y=\"118.63\" font-family=\"'Liberation Sans', Arial, Helvetica, 'DejaVu Sans Condensed', sans-serif\" "
         "font-size=\"20\" fill=\"#000000\" xml:space=\"preserve\">"
         "<tspan x=\"12\" textLength=\"22\" lengthAdjust=\"spacingAndGlyphs\">f(x) </tspan>"
         "<tspan x=\"34\" textLength=\"8.5\" lengthAdjust=\"spacingAndGlyphs\">= </tspan>"
         "<tspan x=\"42.5\" textLength=\"9.5\" lengthAdjust=\"spacingAndGlyphs\">&lt;1</tspan></text>\n"},
        // Words out of order, past the text's end or beyond its width: the text whole.
        {curve::Text{"a b", {0, 0}, 10, 23, {0, 0, 0}, {{2, 11}}},
         "<text x=\"0\" y=\"18.63\" font-family=\"'Liberation Sans', Arial, Helvetica, 'DejaVu Sans Condensed', sans-serif\" "
         "font-size=\"20\" textLength=\"10\" lengthAdjust=\"spacingAndGlyphs\" fill=\"#ffffff\" stroke=\"#ffffff\" "
         "stroke-width=\"4\" stroke-linejoin=\"round\" xml:space=\"preserve\">a b</text>\n"
         "<text x=\"0\" y=\"18.63\" font-family=\"'Liberation Sans', Arial, Helvetica, 'DejaVu Sans Condensed', sans-serif\" "
         "font-size=\"20\" textLength=\"10\" lengthAdjust=\"spacingAndGlyphs\" fill=\"#000000\" xml:space=\"preserve\">a b</text>\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Body({c.primitive}), c.element);
}

// A clip opens a group that the next clip, or the document's end, must close, or the XML would not
// be well formed. A clip without a box only closes. Ids count the clips that have a box, so the
// one after the empty clip is clip3, not clip4.
TEST(SvgWriter, AClipHoldsWhatFollowsItUntilTheNext) {
    const curve::Line line{{0, 0}, {10, 10}, {0, 0, 0}, 1};
    // The line's own text is tested above; here it only marks where the lines fall among the
    // groups.
    const std::string lineElement = Body({line});
    const curve::Drawing drawing = {line, curve::Clip{curve::Box{5, 6, 100, 50}}, line, line,
                                    curve::Clip{curve::Box{0, 0, 1, 1}}, line, curve::Clip{}, line,
                                    curve::Clip{curve::Box{1, 2, 3, 4}}, line};
    EXPECT_EQ(Body(drawing),
              lineElement +
                  "<clipPath id=\"clip1\"><rect x=\"5\" y=\"6\" width=\"100\" height=\"50\"/></clipPath>\n"
                  "<g clip-path=\"url(#clip1)\">\n" +
                  lineElement + lineElement +
                  "</g>\n<clipPath id=\"clip2\"><rect x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></clipPath>\n"
                  "<g clip-path=\"url(#clip2)\">\n" +
                  lineElement + "</g>\n" + lineElement +
                  "<clipPath id=\"clip3\"><rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/></clipPath>\n"
                  "<g clip-path=\"url(#clip3)\">\n" +
                  lineElement + "</g>\n");
}

// A coordinate that is not finite has no spelling as an SVG number, so the whole element goes, not
// just the attribute. A negative radius, a shape with neither fill nor stroke and a polyline
// without points leave nothing either.
TEST(SvgWriter, LeavesOutWhatCannotBeDrawn) {
    const double nan = std::nan(""), inf = INFINITY;
    const curve::look::Rgb black{0, 0, 0};
    // One drawing holds all the cases, so a failure prints the element that came through. The clip
    // stands last with nothing to hold, which shows that a box with a NaN does not even open an
    // empty group.
    const curve::Drawing nothing = {
        curve::Line{{nan, 0}, {1, 1}, black, 1},
        curve::Line{{0, 0}, {1, inf}, black, 1},
        curve::Polyline{{{0, 0}, {nan, 1}}, black, 1},
        curve::Polyline{{}, black, 1},
        curve::Circle{{0, 0}, -1, black, std::nullopt, 0},
        curve::Circle{{0, 0}, 1, std::nullopt, std::nullopt, 0},
        curve::Rectangle{{0, 0, inf, 1}, black, std::nullopt},
        curve::Rectangle{{0, 0, 1, 1}, std::nullopt, std::nullopt},
        curve::Text{"x", {0, -inf}, 1, 1, black},
        curve::Clip{curve::Box{nan, 0, 1, 1}},
    };
    EXPECT_EQ(Body(nothing), "");
    // Far out, but finite: written in full, never as an exponent.
    const std::string far = Body({curve::Line{{1e300, -1e20}, {0, 0}, black, 1}});
    // The 4 is the length of the text searched for, which puts x1 on the first character of the
    // value.
    const std::size_t x1 = far.find("x1=\"") + 4;
    const std::string digits = far.substr(x1, far.find('"', x1) - x1);
    // 1e300 has 301 digits. They are counted rather than compared, because the nearest double is
    // not exactly a one with 300 zeros.
    EXPECT_EQ(digits.size(), 301u) << far;
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << far;
    // 1e20 is held exactly by a double, so here the digits can be spelled out.
    EXPECT_NE(far.find("y1=\"-100000000000000000000\""), std::string::npos) << far;
}

}  // namespace

namespace {

namespace look = curve::look;

// The value of an attribute of the first element of svg that has it, or "".
std::string Attribute(const std::string& svg, const std::string& name) {
    // The leading space keeps a name from matching the end of a longer one, as width would in
    // stroke-width; the equals sign and quote keep stroke from matching the start of it.
    const std::string key = ' ' + name + "=\"";
    const std::size_t at = svg.find(key);
    // A missing attribute and an empty one look the same to the caller. The dash test below counts
    // on this: a solid line has no stroke-dasharray, and the pattern it expects is empty.
    if (at == std::string::npos) return {};
    const std::size_t from = at + key.size();
    return svg.substr(from, svg.find('"', from) - from);
}

TEST(PlotLook, TheDashPatternsAndTheHaloAreWhatTheirDefinitionsSay) {
    // The first pattern solid, every other one a dash and a gap of its own;
    // the tables' first kDashCount, the secant's apart from them.
    ASSERT_EQ(look::kDashes[0][0], 0);
    ASSERT_EQ(look::kDashes[0][1], 0);
    for (int i = 1; i < look::kDashPatternCount; ++i) {
        EXPECT_GT(look::kDashes[i][0], 0) << i;
        EXPECT_GT(look::kDashes[i][1], 0) << i;
        // Comparing with the earlier patterns only takes each pair once. Pattern 0 is left out,
        // since its zero lengths already differ from the positive ones just checked.
        for (int k = 1; k < i; ++k)
            EXPECT_FALSE(look::kDashes[i][0] == look::kDashes[k][0] && look::kDashes[i][1] == look::kDashes[k][1]) << i << k;
    }
    EXPECT_LE(look::kDashCount, look::kDashPatternCount);
    EXPECT_GE(look::kSecantDash, look::kDashCount);
    EXPECT_LT(look::kSecantDash, look::kDashPatternCount);
    // In pixels: the pattern's lengths times the pen's width, a pen thinner
    // than a pixel counting as one; none for solid or for no pattern.
    const struct {
        int dash;
        double width;
        // Indices just outside the table, -1 and kDashPatternCount, are answered like the solid
        // pattern. The secant's 4 and 2 become 6 and 3 with a pen of 1.5, but stay 4 and 2 with
        // one of 0.25, which counts as 1.
        std::optional<look::DashLengths> lengths;
    } dashes[] = {{0, 1, std::nullopt},         {-1, 1, std::nullopt},      {look::kDashPatternCount, 1, std::nullopt},
                  {1, 1, look::DashLengths{6, 3}}, {1, 2, look::DashLengths{12, 6}}, {2, 0.5, look::DashLengths{1.5, 3}},
                  {3, 3, look::DashLengths{30, 9}}, {look::kSecantDash, 1, look::DashLengths{4, 2}},
                  {look::kSecantDash, 0.25, look::DashLengths{4, 2}}, {look::kSecantDash, 1.5, look::DashLengths{6, 3}}};
    for (const auto& d : dashes) EXPECT_EQ(look::DashFor(d.dash, d.width), d.lengths) << d.dash << ' ' << d.width;
    // A pixel of halo up to texts 18 pixels high, then a twelfth of the height, rounded.
    const struct {
        // Halves round up: 18 / 12 = 1.5 gives 2 and 30 / 12 = 2.5 gives 3, while 29.9 stays just
        // under and gives 2.
        double height, halo;
    } halos[] = {{8, 1}, {13, 1}, {17.9, 1}, {18, 2}, {23, 2}, {29.9, 2}, {30, 3}, {42, 4}};
    for (const auto& h : halos) EXPECT_EQ(look::HaloWidth(h.height), h.halo) << h.height;
    // A line lower than its box is centred in it.
    EXPECT_EQ(look::TextLineTop(10, 20, 16), 12);
    // With no height to spare the line starts at the box's top; the line of 16 above has 4 to
    // spare and starts half of that lower, at 12.
    EXPECT_EQ(look::TextLineTop(10, 20, 20), 10);
}

// The SVG's lines, curves and texts take their dashes, ends and halo from
// the look, for every pattern and pen.
TEST(PlotLook, TheSvgDrawsWhatTheLookSays) {
    const look::Rgb grey{90, 90, 90};
    for (int dash = 0; dash < look::kDashPatternCount; ++dash) {
        // The pen of 0.5 brings in the rule that a pen thinner than a pixel counts as one for the
        // dashes.
        for (const double width : {0.5, 1.0, 2.0, 3.5}) {
            const std::string line = Body({curve::Line{{0, 0}, {100, 50}, grey, width, dash}});
            const std::string curve = Body({curve::Polyline{{{0, 0}, {50, 20}, {100, 0}}, grey, width, dash}});
            std::string pattern;
            if (const auto lengths = look::DashFor(dash, width)) pattern = SvgNumber(lengths->on) + ',' + SvgNumber(lengths->off);
            EXPECT_EQ(Attribute(line, "stroke-dasharray"), pattern) << dash << ' ' << width;
            EXPECT_EQ(Attribute(curve, "stroke-dasharray"), pattern) << dash << ' ' << width;
            // Lines and curves have separate end settings, so each is held to its own constant;
            // changing one in the look alone must show in the SVG.
            EXPECT_EQ(Attribute(line, "stroke-linecap"), look::kLineCap == look::Cap::Square ? "square" : "butt");
            EXPECT_EQ(Attribute(curve, "stroke-linecap"), look::kCurveCap == look::Cap::Square ? "square" : "butt");
        }
    }
    // These heights give halos of 1, 2 and 3 pixels, so strokes of 2, 4 and 6 are expected.
    for (const double height : {13.0, 19.0, 31.0}) {
        const std::string text = Body({curve::Text{"m", {5, 40}, 10, height, {0, 0, 0}}});
        // Exactly enough for the hash sign, six hex digits and the closing null.
        char halo[8];
        std::snprintf(halo, sizeof halo, "#%02x%02x%02x", look::kHalo.red, look::kHalo.green, look::kHalo.blue);
        EXPECT_EQ(Attribute(text, "stroke"), halo);
        EXPECT_EQ(Attribute(text, "fill"), halo);  // the halo's copy first
        // An SVG stroke is centred on the outline, half of it inside the letter, so it must be
        // twice as wide as the halo that shows.
        EXPECT_EQ(Attribute(text, "stroke-width"), SvgNumber(2 * look::HaloWidth(height)));
        EXPECT_EQ(Attribute(text, "x"), "5");
    }
}

}  // namespace
