// The key points of the last click's quadratic: vertex and real roots, as
// the two lines of text that lb_analyse shows and as marks for the plot.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numtext/numtext.h"
#include "table/slope_table.h"

namespace analysis {

// A point to mark on the f(x) curve, with its short label (UTF-8: "S",
// "N\u2081", "N\u2082" or "N").
struct Mark {
    std::string label;
    double x, y;
};

struct KeyPoints {
    std::string firstLine, secondLine;  // UTF-8; both empty when nothing is known
    std::vector<Mark> marks;            // vertex first, then the roots from the smallest

    // The label's whole text: both lines parted by lineBreak, or nothing
    // when nothing is known.
    std::string Text(std::string_view lineBreak) const {
        if (firstLine.empty() && secondLine.empty()) return {};
        std::string text = firstLine;
        text += lineBreak;
        text += secondLine;
        return text;
    }
};

// For the a, b and c of a click whose six fields were read; numbers written
// with the given separators as the table writes them. Never raises and never traps.
KeyPoints Analyse(const table::SlopeValues& read, numtext::NumberSettingsRecord separators);

// Nothing read (start, "Tabelle löschen", a field that was no number): empty.
inline KeyPoints Analyse(const std::optional<table::SlopeValues>& read, numtext::NumberSettingsRecord separators) {
    return read ? Analyse(*read, separators) : KeyPoints{};
}

}  // namespace analysis
