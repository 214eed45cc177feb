// The list as a short text, for a link that hands it on: the clicks that
// made its tables, each as the six entry texts and the two separators they
// were typed in. Opening the link clicks them again, so the rows come from
// the same computation as the first time and are written in the opener's
// separators.
//
// The text, every character of it one that encodeURIComponent leaves as it
// is or a %XX escape:
//
//     kb1 ( "~" D T "!" a "!" b "!" c "!" x1 "!" x2 "!" sw )*
//
// "kb1" names the version. D and T are the decimal and the thousands
// separator, each one character or its escape; a to sw are the entry
// texts' UTF-8 bytes, those outside A–Z, a–z, 0–9 and - _ . * ' ( ) as %XX.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "numtext/numtext.h"
#include "table/slope_table.h"

namespace list_link {

inline constexpr std::string_view kVersionTag = "kb1";
// A link's text beyond this many bytes is not read: a whole list of a
// thousand clicks of short texts fits in it.
inline constexpr std::size_t kMaxBytes = 64 * 1024;
inline constexpr std::size_t kMaxClicks = 1000;
// The rows a link restores at most, over all its tables: a hundred tables
// of the most rows a click makes.
inline constexpr std::size_t kMaxRows = 100 * static_cast<std::size_t>(table::kMaxRows);

inline constexpr std::string_view kCopyLinkText = "Link kopieren";

// One click of the list: what was typed, and in which separators.
struct Click {
    table::SlopeInputs texts;
    numtext::NumberSettingsRecord separators;
    bool operator==(const Click& other) const {
        const auto& t = texts;
        const auto& o = other.texts;
        return t.a == o.a && t.b == o.b && t.c == o.c && t.x1 == o.x1 && t.x2 == o.x2 && t.sw == o.sw &&
               separators.DecimalSeparator == other.separators.DecimalSeparator &&
               separators.ThousandSeparator == other.separators.ThousandSeparator;
    }
};

// Why a link was read only up to some click.
enum class Fault {
    None,
    Malformed,      // a character or an escape that the text cannot hold there
    Newer,          // the version tag of a later version
    TooLong,        // more than kMaxBytes
    TooManyClicks,  // more than kMaxClicks
    TooManyRows,    // the tables together more than kMaxRows rows
    NoTable,        // a click that makes no table (a text that is no number, a step width that never ends)
    OutOfMemory,    // the rows did not fit into memory
};

// The clicks a text holds up to its first fault (all of them when it has none).
struct Reading {
    std::vector<Click> clicks;
    Fault fault = Fault::None;
};

std::string Write(const std::vector<Click>& clicks);
// Never raises for any text; reads at most kMaxBytes of it.
Reading Read(std::string_view text);

// What opening a link did: the clicks restored, and the fault that stopped it.
struct Restored {
    std::size_t clicks = 0;
    Fault fault = Fault::None;
    bool operator==(const Restored&) const = default;
};

// The one line that tells the user what a link left out; "" when it left
// out nothing.
std::string LeftOutLine(const Restored& restored);

}  // namespace list_link
