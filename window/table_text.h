// The list's entries as plain text for other programs.
#pragma once

#include <cstddef>
#include <functional>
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

// A table's name for the run by its serial, the first click's 0: "f", then
// "g", "h", "p" … "w", then "f₁", "f₂", … (UTF-8).
std::string TableName(std::size_t serial);

// The names of a store's tables by their place in it; an empty one names
// each by its place as its serial (what the window does until "Tabelle
// löschen", which starts both at 0 again). Called from the formatting
// threads: it must only read.
using TableNames = std::function<std::string(std::size_t table)>;
std::string NameOf(const TableNames& names, std::size_t table);

// The line that opens a table in the copy and in the files, as the plot's
// legend names it: its equation in the table's own separators,
// "f(x) = 0,5x² − 2x − 6" (UTF-8). It begins with the name's letter, so no
// spreadsheet takes it for a number or a formula.
std::string TitleLine(const window::RowsStore& rows, std::size_t table, std::string_view name);

// Per table its title line, then one line per entry, each ending in lineEnd
// (the last one too); the columns that " | " parts in an entry are parted by
// a tab instead, each without the spaces around it, so the header becomes
// "x\ty\tm". A spreadsheet pastes it as three columns with the numbers as the
// rows show them, each table under its name. UTF-8.
std::string TabSeparated(const window::RowsStore& rows, std::string_view lineEnd = kSystemLineEnd,
                         const TableNames& names = {});
// The entries first to last (not included) as TabSeparated writes them,
// added to text: what a file of the same text is written in pieces of.
void AppendTabSeparated(const window::RowsStore& rows, std::size_t first, std::size_t last, std::string_view lineEnd,
                        std::string& text, const TableNames& names = {});

// The header's cells without the spaces around them: "x", "y", "m".
std::vector<std::string_view> HeaderCells();

}  // namespace table_text
