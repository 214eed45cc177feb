// The list's entries as plain text for other programs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "window/rows_store.h"

namespace table_text {

// How a text's lines end on the system the program runs on: CR LF on
// Windows, LF elsewhere. The copy and the text file end theirs so.
#ifdef _WIN32
inline constexpr std::string_view kSystemLineEnd = "\r\n";
#else
inline constexpr std::string_view kSystemLineEnd = "\n";
#endif

// One line per entry, each ending in lineEnd (the last one too); the columns
// that " | " parts in an entry are parted by a tab instead, each without the
// spaces around it, so the header becomes "x\ty\tm". A spreadsheet pastes it
// as three columns with the numbers as the rows show them. UTF-8.
std::string TabSeparated(const window::RowsStore& rows, std::string_view lineEnd = kSystemLineEnd);
// The entries first to last (not included) as TabSeparated writes them,
// added to text: what a file of the same text is written in pieces of.
void AppendTabSeparated(const window::RowsStore& rows, std::size_t first, std::size_t last, std::string_view lineEnd,
                        std::string& text);

// The header's cells without the spaces around them: "x", "y", "m".
std::vector<std::string_view> HeaderCells();

}  // namespace table_text
