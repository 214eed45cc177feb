#include "window/table_export.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>
#ifndef KB_NO_THREADS
#include <system_error>
#include <thread>
#endif

#include "numtext/numtext.h"
#include "table/slope_table.h"
#include "window/safe_file.h"
#include "window/table_text.h"

namespace table_export {

namespace {

// The entries formatted in one piece: about 1 MB of CSV. Large enough that
// handing a piece to the output or to another thread costs nothing beside
// the formatting, small enough to report progress often and to keep the
// memory a save needs small.
constexpr std::size_t kChunkEntries = std::size_t{1} << 15;
// Formatting ten million rows takes seconds on one core; with the pieces
// formatted side by side, a second core halves that. More threads would
// only add memory. A build without threads formats on its own one.
#ifdef KB_NO_THREADS
constexpr unsigned kMaxFormatters = 1;
#else
constexpr unsigned kMaxFormatters = 2;
#endif

// A CSV row's bytes at most: three quoted numbers with every character
// doubled, two field separators and the line end.
constexpr std::size_t kMaxCsvRowBytes = 3 * (2 * numtext::kMaxNumberTextLength + 2) + 2 + 2;

bool NeedsQuotes(char c) { return c == ',' || c == ';' || c == '\t' || c == '"' || c == '\r' || c == '\n'; }

// The number's text as a CSV cell at out; returns the end.
char* CsvNumberTo(float value, numtext::NumberSettingsRecord ungrouped, bool mayNeedQuotes, char* out) {
    if (!mayNeedQuotes) return out + numtext::WriteNumberTo(value, ungrouped, out);
    char text[numtext::kMaxNumberTextLength];
    const std::string_view cell(text, numtext::WriteNumberTo(value, ungrouped, text));
    if (std::none_of(cell.begin(), cell.end(), NeedsQuotes)) {
        return std::copy(cell.begin(), cell.end(), out);
    }
    *out++ = '"';
    for (const char c : cell) {
        if (c == '"') *out++ = '"';
        *out++ = c;
    }
    *out++ = '"';
    return out;
}

// The header's cells as CSV cells joined by separator: "x;y;m" and the like.
std::string CsvHeaderLine(char separator) {
    const std::vector<std::string_view> cells = table_text::HeaderCells();
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += separator;
        AppendCsvCell(cells[i], line);
    }
    return line.append("\r\n");
}

class CsvFormat {
public:
    CsvFormat(char decimalInForce, table_text::TableNames names)
        : field_(CsvFieldSeparator(decimalInForce)), header_(CsvHeaderLine(field_)), names_(std::move(names)) {}

    void operator()(const window::RowsStore& rows, std::size_t first, std::size_t last, std::string& text) const {
        for (std::size_t e = first; e < last; ++e) {
            const window::RowsStore::Entry entry = rows.At(e);
            if (entry.header) {
                // The title a text cell in the first column, the other two
                // left empty, so that every line has the header's three fields.
                const std::size_t table = rows.TableOf(e);
                AppendCsvCell(table_text::TitleLine(rows, table, table_text::NameOf(names_, table)), text);
                text += field_;
                text += field_;
                text += "\r\n";
                text += header_;
                continue;
            }
            // No thousands separator: the writer then groups nothing.
            const numtext::NumberSettingsRecord ungrouped{entry.separators.DecimalSeparator, '\0'};
            // A number's text is digits, a sign, "Nan", "+Inf" or "-Inf" and
            // the decimal separator: only that can ask for quotes.
            const bool mayNeedQuotes = NeedsQuotes(ungrouped.DecimalSeparator);
            char row[kMaxCsvRowBytes];
            char* end = CsvNumberTo(entry.numbers.x, ungrouped, mayNeedQuotes, row);
            *end++ = field_;
            end = CsvNumberTo(entry.numbers.y, ungrouped, mayNeedQuotes, end);
            *end++ = field_;
            end = CsvNumberTo(entry.numbers.m, ungrouped, mayNeedQuotes, end);
            *end++ = '\r';
            *end++ = '\n';
            text.append(row, static_cast<std::size_t>(end - row));
        }
    }

private:
    char field_;
    std::string header_;
    table_text::TableNames names_;
};

// The copy's text, piece by piece.
struct TextFormat {
    std::string_view lineEnd;
    table_text::TableNames names;
    void operator()(const window::RowsStore& rows, std::size_t first, std::size_t last, std::string& text) const {
        table_text::AppendTabSeparated(rows, first, last, lineEnd, text, names);
    }
};

// Hands a writer's pieces to out in order, telling progress after each.
bool WriteInPieces(Pieces& pieces, window::Output& out, const Progress& progress) {
    std::string piece;
    while (pieces.Next(piece)) {
        out.Write(piece);
        if (progress && !progress(pieces.Done())) return false;
    }
    return true;
}

}  // namespace

char CsvFieldSeparator(char decimalInForce) { return decimalInForce == ',' ? ';' : ','; }

unsigned FormattingThreads() {
#ifdef KB_NO_THREADS
    return 1;
#else
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxFormatters);
#endif
}

void AppendCsvCell(std::string_view cell, std::string& out) {
    if (std::none_of(cell.begin(), cell.end(), NeedsQuotes)) {
        out += cell;
        return;
    }
    out += '"';
    for (const char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

Pieces::Pieces(Format format, const window::RowsStore& rows, char decimalInForce, unsigned threads,
               std::string_view lineEnd, table_text::TableNames names)
    : rows_(rows), entries_(rows.Count()), round_(std::clamp(threads, 1u, kMaxFormatters)), ends_(round_.size()) {
    if (format == Format::Csv) {
        format_ = CsvFormat(decimalInForce, std::move(names));
    } else {
        format_ = TextFormat{lineEnd, std::move(names)};
    }
}

double Pieces::Done() const {
    return entries_ == 0 ? 1.0 : static_cast<double>(handed_) / static_cast<double>(entries_);
}

bool Pieces::Next(std::string& piece) {
    if (next_ == count_) {
        if (formatted_ == entries_) return false;
        FormatRound();
    }
    piece.swap(round_[next_]);  // the caller's buffer serves the next round
    handed_ = ends_[next_];
    ++next_;
    return true;
}

// The next pieces, as many side by side as there are threads to format them.
void Pieces::FormatRound() {
    const std::size_t first = formatted_;
    count_ = std::min(round_.size(), (entries_ - first + kChunkEntries - 1) / kChunkEntries);
    next_ = 0;
    std::vector<std::exception_ptr> errors(count_);
    const auto formatPiece = [&](std::size_t piece) {
        try {
            const std::size_t begin = first + piece * kChunkEntries;
            ends_[piece] = std::min(entries_, begin + kChunkEntries);
            round_[piece].clear();
            format_(rows_, begin, ends_[piece], round_[piece]);
        } catch (...) {
            errors[piece] = std::current_exception();
        }
    };
#ifdef KB_NO_THREADS
    for (std::size_t piece = 0; piece < count_; ++piece) formatPiece(piece);
#else
    std::vector<std::thread> helpers;
    for (std::size_t piece = 1; piece < count_; ++piece) {
        try {
            helpers.emplace_back(formatPiece, piece);
        } catch (const std::system_error&) {
            formatPiece(piece);  // no thread to be had: this one formats it
        }
    }
    formatPiece(0);
    for (std::thread& helper : helpers) helper.join();
#endif
    for (const std::exception_ptr& error : errors) {
        if (error) {
            count_ = 0;
            std::rethrow_exception(error);
        }
    }
    formatted_ = ends_[count_ - 1];
}

bool WriteCsv(const window::RowsStore& rows, char decimalInForce, window::Output& out, const Progress& progress,
              unsigned threads, const table_text::TableNames& names) {
    Pieces pieces(Format::Csv, rows, decimalInForce, threads, table_text::kSystemLineEnd, names);
    return WriteInPieces(pieces, out, progress);
}

bool WriteText(const window::RowsStore& rows, window::Output& out, const Progress& progress, unsigned threads,
               std::string_view lineEnd, const table_text::TableNames& names) {
    Pieces pieces(Format::Text, rows, '.', threads, lineEnd, names);
    return WriteInPieces(pieces, out, progress);
}

bool Write(Format format, const window::RowsStore& rows, char decimalInForce, window::Output& out,
           const Progress& progress, unsigned threads, const table_text::TableNames& names) {
    return format == Format::Csv ? WriteCsv(rows, decimalInForce, out, progress, threads, names)
                                 : WriteText(rows, out, progress, threads, table_text::kSystemLineEnd, names);
}

bool Save(const std::string& path, Format format, const window::RowsStore& rows, char decimalInForce,
          const Progress& progress, const table_text::TableNames& names) {
    return safe_file::Save(path,
                           [&](window::Output& out) { return Write(format, rows, decimalInForce, out, progress,
                                                                   FormattingThreads(), names); });
}

}  // namespace table_export
