#include "window/table_export.h"

#include <string_view>
#include <vector>

#include "numtext/numtext.h"
#include "table/slope_table.h"
#include "window/safe_file.h"
#include "window/table_text.h"

namespace table_export {

namespace {

// Text is handed to the output in blocks of about this size: large enough
// that a write call costs nothing beside the formatting, small enough to
// report progress often and to keep the memory a save needs small.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
// A CSV row's bytes at most: three quoted numbers with all of their
// characters doubled, two field separators and the line end.
constexpr std::size_t kMaxRowBytes = 3 * (2 * numtext::kMaxNumberTextLength + 2) + 2 + 2;

bool NeedsQuotes(char c, char fieldSeparator) { return c == fieldSeparator || c == '"' || c == '\r' || c == '\n'; }

// Collects the text and hands it on block by block, reporting the entries done.
class BlockWriter {
public:
    BlockWriter(window::Output& out, const Progress& progress, std::size_t entries)
        : out_(out), progress_(progress), entries_(entries) {
        text_.reserve(kBlockBytes + kMaxRowBytes);
    }
    std::string& Text() { return text_; }
    // After entry `done` - 1: false when progress asked to stop.
    bool EntriesDone(std::size_t done) {
        if (text_.size() < kBlockBytes) return true;
        return Hand(done);
    }
    bool Finish() { return Hand(entries_); }

private:
    bool Hand(std::size_t done) {
        out_.Write(text_);
        text_.clear();
        return !progress_ || progress_(entries_ == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(entries_));
    }

    window::Output& out_;
    const Progress& progress_;
    std::size_t entries_;
    std::string text_;
};

void AppendCsvNumber(float value, numtext::NumberSettingsRecord ungrouped, bool mayNeedQuotes, char fieldSeparator,
                     std::string& out) {
    char text[numtext::kMaxNumberTextLength];
    const std::size_t length = numtext::WriteNumberTo(value, ungrouped, text);
    if (mayNeedQuotes) {
        AppendCsvCell(std::string_view(text, length), fieldSeparator, out);
    } else {
        out.append(text, length);
    }
}

}  // namespace

char CsvFieldSeparator(char decimalInForce) { return decimalInForce == ',' ? ';' : ','; }

void AppendCsvCell(std::string_view cell, char fieldSeparator, std::string& out) {
    bool quote = false;
    for (const char c : cell) quote = quote || NeedsQuotes(c, fieldSeparator);
    if (!quote) {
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

bool WriteCsv(const window::RowsStore& rows, char decimalInForce, window::Output& out, const Progress& progress) {
    const char field = CsvFieldSeparator(decimalInForce);
    const std::vector<std::string_view> cells = table_text::HeaderCells();
    std::string header;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) header += field;
        AppendCsvCell(cells[i], field, header);
    }
    header += "\r\n";

    BlockWriter writer(out, progress, rows.Count());
    std::string& text = writer.Text();
    for (std::size_t e = 0; e < rows.Count(); ++e) {
        const window::RowsStore::Entry entry = rows.At(e);
        if (entry.header) {
            text += header;
        } else {
            // No thousands separator: the writer then groups nothing.
            const numtext::NumberSettingsRecord ungrouped{entry.separators.DecimalSeparator, '\0'};
            // A number's text is digits, a sign, "Nan", "+Inf" or "-Inf" and
            // the decimal separator: only that can ask for quotes.
            const bool mayNeedQuotes = NeedsQuotes(ungrouped.DecimalSeparator, field);
            AppendCsvNumber(entry.numbers.x, ungrouped, mayNeedQuotes, field, text);
            text += field;
            AppendCsvNumber(entry.numbers.y, ungrouped, mayNeedQuotes, field, text);
            text += field;
            AppendCsvNumber(entry.numbers.m, ungrouped, mayNeedQuotes, field, text);
            text += "\r\n";
        }
        if (!writer.EntriesDone(e + 1)) return false;
    }
    return writer.Finish();
}

bool WriteText(const window::RowsStore& rows, window::Output& out, const Progress& progress) {
    const std::vector<std::string_view> cells = table_text::HeaderCells();
    std::string header;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) header += '\t';
        header += cells[i];
    }
    header += '\n';

    BlockWriter writer(out, progress, rows.Count());
    std::string& text = writer.Text();
    for (std::size_t e = 0; e < rows.Count(); ++e) {
        const window::RowsStore::Entry entry = rows.At(e);
        if (entry.header) {
            text += header;
        } else {
            table::AppendRowText(entry.numbers, entry.separators, "\t", text);
            text += '\n';
        }
        if (!writer.EntriesDone(e + 1)) return false;
    }
    return writer.Finish();
}

bool Write(Format format, const window::RowsStore& rows, char decimalInForce, window::Output& out,
           const Progress& progress) {
    return format == Format::Csv ? WriteCsv(rows, decimalInForce, out, progress) : WriteText(rows, out, progress);
}

bool Save(const std::string& path, Format format, const window::RowsStore& rows, char decimalInForce,
          const Progress& progress) {
    return safe_file::Save(path, [&](window::Output& out) { return Write(format, rows, decimalInForce, out, progress); });
}

}  // namespace table_export
