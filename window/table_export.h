// The list's tables as a file for other programs, written block by block so
// that a list of millions of rows is never held as text all at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "window/output.h"
#include "window/rows_store.h"
#include "window/table_text.h"

namespace table_export {

enum class Format {
    // For a spreadsheet in the user's region: every cell a number that
    // region reads as one, lines ending in CR LF (RFC 4180).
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

// Writes every entry of rows to out: a table's header as "x;y;m" (or
// "x,y,m"), a row as its three numbers, each in its own table's decimal
// separator with no grouping, every line ending in CR LF. Returns false when
// progress asked to stop; what was written before stays in out. threads
// (at least 1, at most FormattingThreads()) format the pieces side by side;
// the bytes are the same for any number of them.
bool WriteCsv(const window::RowsStore& rows, char decimalInForce, window::Output& out, const Progress& progress = {},
              unsigned threads = FormattingThreads());
// The same entries as table_text::TabSeparated makes them, lines ending in lineEnd.
bool WriteText(const window::RowsStore& rows, window::Output& out, const Progress& progress = {},
               unsigned threads = FormattingThreads(), std::string_view lineEnd = table_text::kSystemLineEnd);
bool Write(Format format, const window::RowsStore& rows, char decimalInForce, window::Output& out,
           const Progress& progress = {}, unsigned threads = FormattingThreads());

// Saves the rows as path (UTF-8) through safe_file::Save: returns false when
// progress stopped it, the old file then left as it was; a failure raises
// safe_file::SaveError.
bool Save(const std::string& path, Format format, const window::RowsStore& rows, char decimalInForce,
          const Progress& progress = {});

}  // namespace table_export
