// The plot's texts as a reader meets them, checked on the drawing list over
// seeded random cases (tables, several tables, zooms, pans, the pointer, a
// selection, canvases from the design size to four times it): no text
// leaves the canvas, no two texts overlap, and no text's box is crossed by
// a drawn segment of a curve or covered by a dot or a mark; a mark's label
// (S, N, N₁, N₂) stands in its mark's colour no farther from a ring of it
// than the label is high, and off the axes. A failure prints its seed;
// KB_LABEL_SEED=n runs that case alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "numtext/numtext.h"
#include "numtext/tests/separators_fixture.h"
#include "window/main_window.h"

namespace {

using curve::Box;
using curve::Point;

// A font whose every character is 0.55 of the line height wide, as a
// sans-serif one about is.
curve::Canvas CanvasOf(int width, int height, int dpi) {
    const double em = 22.0 * dpi / 96, small = 14.0 * dpi / 96;
    return curve::Canvas{width, height,
                         curve::FontMetrics{em, small,
                                            [small](std::string_view text) {
                                                double characters = 0;
                                                for (const unsigned char c : text) characters += (c & 0xC0) != 0x80;
                                                return characters * small * 0.55;
                                            }},
                         dpi};
}

bool Overlap(const Box& a, const Box& b) {
    constexpr double kSlack = 1e-6;
    return a.left + kSlack < b.left + b.width && b.left + kSlack < a.left + a.width && a.top + kSlack < b.top + b.height &&
           b.top + kSlack < a.top + a.height;
}

// Whether the segment from a to b passes through the box's inside.
bool Crosses(Point a, Point b, const Box& box) {
    double enter = 0, leave = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const auto clip = [&](double denominator, double numerator) {
        if (denominator == 0) return numerator > 0;
        const double t = numerator / denominator;
        if (denominator < 0) enter = std::max(enter, t);
        else leave = std::min(leave, t);
        return enter < leave;
    };
    const Box inner{box.left + 0.01, box.top + 0.01, box.width - 0.02, box.height - 0.02};
    return clip(-dx, a.x - inner.left) && clip(dx, inner.left + inner.width - a.x) && clip(-dy, a.y - inner.top) &&
           clip(dy, inner.top + inner.height - a.y);
}

// The segment's part inside the clip, or nothing.
std::optional<std::array<Point, 2>> Clipped(Point a, Point b, const std::optional<Box>& clip) {
    if (!clip) return std::array<Point, 2>{a, b};
    double enter = 0, leave = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const auto side = [&](double denominator, double numerator) {
        if (denominator == 0) return numerator >= 0;
        const double t = numerator / denominator;
        if (denominator < 0) enter = std::max(enter, t);
        else leave = std::min(leave, t);
        return enter <= leave;
    };
    if (!side(-dx, a.x - clip->left) || !side(dx, clip->left + clip->width - a.x) || !side(-dy, a.y - clip->top) ||
        !side(dy, clip->top + clip->height - a.y))
        return std::nullopt;
    return std::array<Point, 2>{Point{a.x + enter * dx, a.y + enter * dy}, Point{a.x + leave * dx, a.y + leave * dy}};
}

// What is wrong with the drawing's texts, or nothing.
std::string Faults(const curve::Drawing& drawing, const curve::Canvas& canvas) {
    std::vector<std::pair<std::string, Box>> texts;
    for (const curve::Primitive& p : drawing)
        if (const auto* t = std::get_if<curve::Text>(&p)) texts.push_back({t->text, Box{t->topLeft.x, t->topLeft.y, t->width, t->height}});
    std::ostringstream faults;
    for (const auto& [text, box] : texts)
        if (box.left < 0 || box.top < 0 || box.left + box.width > canvas.width || box.top + box.height > canvas.height)
            faults << "'" << text << "' leaves the canvas; ";
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (Overlap(texts[i].second, texts[j].second))
                faults << "'" << texts[i].first << "' overlaps '" << texts[j].first << "'; ";
    std::optional<Box> clip;
    for (const curve::Primitive& p : drawing) {
        if (const auto* c = std::get_if<curve::Clip>(&p)) clip = c->box;
        std::vector<std::array<Point, 2>> segments;
        if (const auto* l = std::get_if<curve::Polyline>(&p))
            for (std::size_t i = 1; i < l->points.size(); ++i) segments.push_back({l->points[i - 1], l->points[i]});
        // The grid and the axes lie beneath every text's halo; the secant,
        // the guide and the legend's samples are lines too and keep clear.
        if (const auto* l = std::get_if<curve::Line>(&p))
            if (!(l->colour == curve::look::kGrid) && !(l->colour == curve::look::kAxis)) segments.push_back({l->from, l->to});
        for (const auto& s : segments)
            if (const auto seen = Clipped(s[0], s[1], clip))
                for (const auto& [text, box] : texts)
                    if (Crosses((*seen)[0], (*seen)[1], box)) {
                        faults << "a line crosses '" << text << "'; ";
                        break;
                    }
        if (const auto* c = std::get_if<curve::Circle>(&p)) {
            const double r = c->radius + c->strokeWidth / 2;
            Box around{c->centre.x - r, c->centre.y - r, 2 * r, 2 * r};
            if (clip) {  // only its part inside the clip is drawn
                const double left = std::max(around.left, clip->left), top = std::max(around.top, clip->top);
                const double right = std::min(around.left + around.width, clip->left + clip->width);
                const double bottom = std::min(around.top + around.height, clip->top + clip->height);
                if (!(left < right && top < bottom)) continue;
                around = Box{left, top, right - left, bottom - top};
            }
            for (const auto& [text, box] : texts)
                if (Overlap(around, box)) faults << "a dot or mark covers '" << text << "'; ";
        }
    }
    // Each mark's label beside a ring of its colour, off the axes.
    std::vector<const curve::Circle*> rings;
    std::vector<const curve::Line*> axes;
    for (const curve::Primitive& p : drawing) {
        if (const auto* c = std::get_if<curve::Circle>(&p))
            if (c->fill && *c->fill == curve::look::kBackground && c->stroke) rings.push_back(c);
        if (const auto* l = std::get_if<curve::Line>(&p))
            if (l->colour == curve::look::kAxis) axes.push_back(l);
    }
    for (const curve::Primitive& p : drawing) {
        const auto* t = std::get_if<curve::Text>(&p);
        if (t == nullptr || !(t->text == "S" || t->text == "N" || t->text == "N\u2081" || t->text == "N\u2082")) continue;
        const Box box{t->topLeft.x, t->topLeft.y, t->width, t->height};
        const bool beside = std::any_of(rings.begin(), rings.end(), [&](const curve::Circle* ring) {
            const double dx = std::max({box.left - ring->centre.x, 0.0, ring->centre.x - box.left - box.width});
            const double dy = std::max({box.top - ring->centre.y, 0.0, ring->centre.y - box.top - box.height});
            return *ring->stroke == t->colour && std::hypot(dx, dy) <= ring->radius + ring->strokeWidth + t->height + 1e-6;
        });
        if (!beside) faults << "'" << t->text << "' stands farther from its mark than it is high; ";
        for (const curve::Line* axis : axes)
            if (Crosses(axis->from, axis->to, box)) faults << "'" << t->text << "' stands on an axis; ";
    }
    return faults.str();
}

std::string German(double v) {
    std::string text = std::to_string(v);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// One random case: its tables, what the user did, and the canvas.
struct Case {
    window::MainWindow model;
    curve::Canvas canvas;
};

void MakeCase(unsigned seed, Case& c) {
    std::mt19937 random(seed);
    const auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const int scale = 1 + pick(4);  // the density, as a multiple of the design one
    const int dpi = 96 * scale;
    const int width = static_cast<int>(327 * scale * uniform(1, 4.0 / scale + 0.001));
    const int height = static_cast<int>(205 * scale * uniform(1, 4.0 / scale + 0.001));
    c.canvas = CanvasOf(width, height, dpi);
    const int tables = 1 + pick(pick(2) == 0 ? 2 : 6);
    for (int t = 0; t < tables; ++t) {
        const double magnitude = std::pow(10.0, pick(7) - 2);
        const double a = std::round(uniform(-5, 5) * 4) / 4 * (pick(6) == 0 ? 0 : 1);
        const double b = std::round(uniform(-10, 10)) * (pick(3) == 0 ? magnitude : 1);
        const double cc = std::round(uniform(-10, 10)) * magnitude;
        const double x1 = std::round(uniform(-20, 5));
        const double x2 = x1 + std::round(uniform(0, 30)) + 1;
        const double steps[] = {0.25, 0.5, 1, 2, (x2 - x1) / 1500};
        c.model.Click({German(a), German(b), German(cc), German(x1), German(x2), German(steps[pick(5)])});
    }
    const curve::Area area = c.model.PlotArea(c.canvas);
    const auto inArea = [&] { return Point{area.left + uniform(0, area.width), area.top + uniform(0, area.height)}; };
    const int actions = pick(4);
    for (int k = 0; k < actions; ++k) {
        switch (pick(3)) {
        case 0:
            c.model.Zoom(c.canvas, inArea(), pick(7) - 3);
            break;
        case 1:
            c.model.Pan(c.canvas, uniform(-area.width / 2.0, area.width / 2.0), uniform(-area.height / 2.0, area.height / 2.0));
            break;
        default:
            c.model.SelectEntry(static_cast<std::size_t>(pick(static_cast<int>(c.model.Rows().Count()))));
            break;
        }
    }
    if (pick(3) != 0) c.model.PointerMoved(c.canvas, inArea());
}

class PlotLabels : public ::testing::Test {
protected:
    separators_fixture::WithSeparators separators_{separators_fixture::kGerman};
};

TEST_F(PlotLabels, NoTextIsCutCoveredOrCrossedInRandomCases) {
    std::vector<unsigned> seeds;
    if (const char* one = std::getenv("KB_LABEL_SEED")) {
        seeds.push_back(static_cast<unsigned>(std::strtoul(one, nullptr, 10)));
    } else {
        for (unsigned s = 1; s <= 400; ++s) seeds.push_back(s);
    }
    int failures = 0;
    for (const unsigned seed : seeds) {
        Case c;
        try {
            MakeCase(seed, c);
        } catch (const std::exception&) {
            continue;  // a table the reader refuses: nothing new on the plot
        }
        for (const bool picture : {false, true}) {
            const curve::Drawing drawing = picture ? c.model.PictureDrawing(c.canvas) : c.model.PlotDrawing(c.canvas);
            const std::string faults = Faults(drawing, c.canvas);
            if (!faults.empty() && ++failures <= 10)
                ADD_FAILURE() << "seed " << seed << (picture ? " (picture)" : " (screen)") << ", canvas " << c.canvas.width
                              << " x " << c.canvas.height << " at " << c.canvas.dpi << " dpi: " << faults;
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace

namespace {

// The plots new users found hard to read, each now legible: every label
// named here drawn whole, and nothing cut, covered or crossed.
TEST_F(PlotLabels, ThePlotsNewUsersMetAreLegible) {
    struct Case {
        const char* name;
        window::FieldTexts fields;
        int zoomNotches;                  // at the area's middle
        std::optional<double> pointerAt;  // x of the row to point at
        std::vector<std::string> shown;   // texts that must be drawn
    };
    const std::vector<Case> cases{
        {"a table from 0 to 100000: its top y label whole", {"1", "0", "0", "0", "100000", "1"}, 0, std::nullopt,
         {"10.000.000.000,00", "f(x) = x\u00b2"}},
        {"zoomed in: more than one y label, none on a point", {"1", "2", "-3", "-4", "2", "0,5"}, 3, std::nullopt, {}},
        {"-5,00 and 0,00 beside points, not under them", {"0", "2,5", "0", "-2", "2", "0,25"}, 0, std::nullopt,
         {"-5,00", "0,00"}},
        {"N\u2082 beside the curve", {"1", "2", "-3", "-4", "3", "0,5"}, 0, std::nullopt, {"S", "N\u2081", "N\u2082"}},
        {"the read-out near the vertex", {"1", "2", "-3", "-4", "3", "0,5"}, 0, -1.0, {"x = -1,00  y = -4,00  m = 0,00"}},
        {"the legend off the end of f and its last point", {"0,5", "-2", "-6", "-4", "8", "0,5"}, 0, std::nullopt,
         {"f(x) = 0,5x\u00b2 \u2212 2x \u2212 6", "m"}},
    };
    for (const int dpi : {96, 144}) {
        const curve::Canvas canvas = CanvasOf(327 * dpi / 96, 205 * dpi / 96, dpi);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(dpi) + " dpi");
            window::MainWindow model;
            model.Click(c.fields);
            const curve::Area area = model.PlotArea(canvas);
            const Point middle{area.left + area.width / 2.0, area.top + area.height / 2.0};
            if (c.zoomNotches != 0) model.Zoom(canvas, middle, c.zoomNotches);
            if (c.pointerAt) {
                const curve::View view = *model.PlotView();
                model.PointerMoved(canvas, curve::ToPixel(view, area, {*c.pointerAt, view.v.low}));
            }
            const curve::Drawing& drawing = model.PlotDrawing(canvas);
            EXPECT_EQ(Faults(drawing, canvas), "");
            std::vector<std::string> texts;
            std::size_t yLabels = 0;
            for (const curve::Primitive& p : drawing)
                if (const auto* t = std::get_if<curve::Text>(&p)) {
                    texts.push_back(t->text);
                    yLabels += t->topLeft.x + t->width < area.left && t->topLeft.y < area.top + area.height;
                }
            for (const std::string& wanted : c.shown)
                EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end()) << wanted;
            EXPECT_GE(yLabels, 2u);
        }
    }
}

}  // namespace
