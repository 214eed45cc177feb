// The stored description of the main window: every place, size, text and
// tab position, in pixels at the design density of 96 dots per inch. The
// window is built from this table and nothing else.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace layout {

inline constexpr int kDesignDpi = 96;

enum class Kind {
    Label,
    PushButton,
    ListBox,
    EntryField,
    CloseButton,
    Plot,
    InfoLabel,  // two lines of text the program writes: fixed size, own font, cut at its right edge
};

struct Control {
    std::string_view name;
    Kind kind;
    int left, top, width, height;  // a label's size follows its text instead
    std::string_view text;         // UTF-8
    int tabOrder;                  // -1: takes no focus
};

struct Window {
    std::string_view name;
    std::string_view caption;
    int left, top;                  // on the screen; never scaled
    int clientWidth, clientHeight;
    std::string_view fontFamily;    // the font every control but the close button carries
    int fontHeight;                 // negative: character height in pixels
    int closeGlyphSize;             // the close button's picture
};

inline constexpr Window kMainWindow{"fkurvenblick", "Kurvenblick", 411, 283, 688, 452, "Arial", -19, 16};

inline constexpr std::array kControls{
    Control{"Label1", Kind::Label, 33, 6, 634, 22,
            "Funktionsanalyse einer quadratischen Funktion der Form y = f(x) = ax\u00b2+bx+c", -1},
    Control{"Label2", Kind::Label, 31, 41, 265, 22, "Eingabe der Koeffizienten a,b,c", -1},
    Control{"Label3", Kind::Label, 33, 72, 466, 22, "Berechnung der Funktionswerte und Anstieg im Intervall", -1},
    Control{"Label4", Kind::Label, 32, 102, 97, 22, "Schrittweite", -1},
    Control{"bberechnungen", Kind::PushButton, 31, 133, 130, 31, "Berechnungen", 0},
    Control{"btabloeschen", Kind::PushButton, 166, 133, 148, 31, "Tabelle l\u00f6schen", 1},
    Control{"lb_wertetab", Kind::ListBox, 35, 183, 279, 244, "", 2},
    Control{"e_x1", Kind::EntryField, 528, 72, 59, 30, "0", 3},
    Control{"e_x2", Kind::EntryField, 600, 72, 59, 30, "0", 4},
    Control{"e_sw", Kind::EntryField, 152, 97, 76, 30, "0", 5},
    Control{"e_a", Kind::EntryField, 320, 38, 57, 30, "0", 6},
    Control{"e_b", Kind::EntryField, 390, 38, 58, 30, "0", 7},
    Control{"e_c", Kind::EntryField, 460, 38, 62, 30, "0", 8},
    Control{"BitBtn1", Kind::CloseButton, 528, 397, 129, 30, "&Close", 9},
    Control{"pb_kurve", Kind::Plot, 330, 183, 327, 205, "", -1},
    Control{"lb_analyse", Kind::InfoLabel, 330, 133, 327, 45, "", -1},
};

// lb_analyse's font: the controls' family at a smaller height, so that two
// lines fit; scaled like every other font.
inline constexpr int kInfoFontHeight = -13;

// The font a control of this kind carries: the window's own (the close
// button keeps the system's user-interface font), the small one of the
// info label, or the one every other control shares.
enum class Font { Controls, Info, System };
constexpr Font FontOf(Kind kind) {
    return kind == Kind::CloseButton ? Font::System : kind == Kind::InfoLabel ? Font::Info : Font::Controls;
}

// The place in kControls of the control of this name, or nothing.
constexpr std::optional<std::size_t> Find(std::string_view name) {
    for (std::size_t i = 0; i < kControls.size(); ++i)
        if (kControls[i].name == name) return i;
    return std::nullopt;
}

// The controls that take the extra width of a window wider than designed,
// as places in kControls: the plot and the analysis above it, each keeping
// its right margin. Nothing grows downward, as BitBtn1 stands below the
// plot's right part.
inline constexpr std::array<std::size_t, 2> kGrowing{*Find("pb_kurve"), *Find("lb_analyse")};

// The same for a control the window builds: one without a stored
// description cannot be built.
inline std::size_t IndexOf(std::string_view name) {
    if (const std::optional<std::size_t> index = Find(name)) return *index;
    throw std::runtime_error("No stored layout for the control " + std::string(name));
}

// The controls that take the focus, as places in kControls, in the order
// Tab visits them.
inline constexpr std::size_t kTabStopCount = [] {
    std::size_t n = 0;
    for (const Control& c : kControls) n += c.tabOrder >= 0 ? 1 : 0;
    return n;
}();
inline constexpr std::array<std::size_t, kTabStopCount> kTabOrder = [] {
    std::array<std::size_t, kTabStopCount> order{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        if (kControls[i].tabOrder < 0) continue;
        // Insertion by tab position: a dozen controls, sorted once, at compile time.
        std::size_t at = n++;
        for (; at > 0 && kControls[order[at - 1]].tabOrder > kControls[i].tabOrder; --at) order[at] = order[at - 1];
        order[at] = i;
    }
    return order;
}();

// What a screen reader calls each entry field, and the label on its line
// that tells what it is for: the step width's label names it alone; the
// three coefficients share one label, as do the interval's two ends, so
// each of those is named by its own letter and described by the label.
struct FieldName {
    std::string_view field;
    std::string_view label;
    std::string_view name;
};
inline constexpr std::array kFieldNames{
    FieldName{"e_a", "Label2", "a"},   FieldName{"e_b", "Label2", "b"},   FieldName{"e_c", "Label2", "c"},
    FieldName{"e_x1", "Label3", "x1"}, FieldName{"e_x2", "Label3", "x2"}, FieldName{"e_sw", "Label4", "Schrittweite"},
};

// The label that heads the window: the page's top-level heading.
inline constexpr std::string_view kHeadingLabel = "Label1";

// What the plot is called while it shows no curve.
inline constexpr std::string_view kNoCurveText = "Keine Kurve";

// The one entry of lb_wertetab's context menu, also reached by the copy keys
// while the list has the focus. No access key: Alt+C belongs to BitBtn1.
inline constexpr std::string_view kCopyTableText = "Tabelle kopieren";

// The entry of pb_kurve's context menu that undoes zoom and pan, as a
// double click on the plot does.
inline constexpr std::string_view kResetViewText = "Ansicht zur\u00fccksetzen";

// The checked entry of pb_kurve's context menu that draws the other tables of
// the list too.
inline constexpr std::string_view kShowAllTablesText = "Alle Tabellen zeigen";

// The checked entry of pb_kurve's context menu that shows the plot alone on
// the whole screen, and the window again; Escape there does the same.
inline constexpr std::string_view kFullScreenText = "Vollbild";

// A press and release on the plot farther apart than this many pixels is a
// drag (it pans), not a click (which selects the row under it).
inline constexpr int kDragDistance = 3;

}  // namespace layout
