// The list's tables as a file for other programs, written block by block so
// that a list of millions of rows is never held as text all at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "window/output.h"
#include "window/rows_store.h"
#include "window/table_text.h"

namespace table_export {

enum class Format {
    // For a spreadsheet in the user's region: each table under a line
    // naming it (a text cell), every other cell a number that region reads
    // as one, lines ending in CR LF (RFC 4180).
    Csv,
    // Exactly what the copy puts on the clipboard (table_text::TabSeparated),
    // in the system's line ends.
    Text,
};

// Told the fraction of the list written so far (0 to 1) after every few
// megabytes, on the caller's thread; returns false to stop.
using Progress = std::function<bool(double done)>;

// The CSV's field separator: ';' where the decimal separator in force is
// ',', as a spreadsheet of such a region expects, and ',' otherwise.
char CsvFieldSeparator(char decimalInForce);

// One cell as RFC 4180 wants it: in quotes, with its quotes doubled, when it
// holds a comma, a semicolon, a tab, a quote, a CR or an LF; else as it is.
// Not only the field separator in use: a spreadsheet's stock import (Calc's
// takes ",", ";" and tab at once) would cut "-4,00" in two at its comma.
// Quoted, a number is still read as a number.
void AppendCsvCell(std::string_view cell, std::string& out);

// How many threads format a big list: two where the build has threads, one
// where it has none (the browser's). The one place that decides it.
unsigned FormattingThreads();

// The file's bytes handed out a piece at a time, on request: a front end
// whose file takes each piece in a later event (a page's) writes one, awaits
// it and asks for the next; Write and the safe save use the same pieces.
// A piece holds the entries of about a megabyte of text; the pieces of a
// round are formatted side by side on threads (at most FormattingThreads())
// while the next is asked for. rows must stay as they are until the last.
class Pieces {
public:
    // The tables are named as names says (table_text::TableNames).
    Pieces(Format format, const window::RowsStore& rows, char decimalInForce, unsigned threads = FormattingThreads(),
           std::string_view lineEnd = table_text::kSystemLineEnd, table_text::TableNames names = {});
    // The next piece into piece (what it held is replaced); false, and piece
    // as it was, once every entry went out.
    bool Next(std::string& piece);
    // The fraction of the entries handed out so far: 0 to 1, 1 for no entries.
    double Done() const;

private:
    void FormatRound();

    const window::RowsStore& rows_;
    std::size_t entries_;
    std::function<void(const window::RowsStore&, std::size_t, std::size_t, std::string&)> format_;
    std::vector<std::string> round_;  // the pieces of a round
    std::vector<std::size_t> ends_;   // the entry each of them ends before
    std::size_t count_ = 0, next_ = 0;  // pieces in the round, and the next to hand out
    std::size_t formatted_ = 0, handed_ = 0;  // entries
};

// Writes every entry of rows to out: a table's header as its title line
// (table_text::TitleLine) in one cell, quoted as AppendCsvCell quotes, and
// two empty ones, then "x;y;m" (or "x,y,m"); a row as its three numbers, each
// in its own table's decimal separator with no grouping; every line ending
// in CR LF. Returns false when progress asked to stop; what was written
// before stays in out. threads (at least 1, at most FormattingThreads())
// format the pieces side by side; the bytes are the same for any number of them.
bool WriteCsv(const window::RowsStore& rows, char decimalInForce, window::Output& out, const Progress& progress = {},
              unsigned threads = FormattingThreads(), const table_text::TableNames& names = {});
// The same entries as table_text::TabSeparated makes them, lines ending in lineEnd.
bool WriteText(const window::RowsStore& rows, window::Output& out, const Progress& progress = {},
               unsigned threads = FormattingThreads(), std::string_view lineEnd = table_text::kSystemLineEnd,
               const table_text::TableNames& names = {});
bool Write(Format format, const window::RowsStore& rows, char decimalInForce, window::Output& out,
           const Progress& progress = {}, unsigned threads = FormattingThreads(),
           const table_text::TableNames& names = {});

// Saves the rows as path (UTF-8) through safe_file::Save: returns false when
// progress stopped it, the old file then left as it was; a failure raises
// safe_file::SaveError.
bool Save(const std::string& path, Format format, const window::RowsStore& rows, char decimalInForce,
          const Progress& progress = {}, const table_text::TableNames& names = {});

}  // namespace table_export
