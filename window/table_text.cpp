#include "window/table_text.h"

#include <string_view>

#include "numtext/equation.h"
#include "table/slope_table.h"

namespace table_text {

namespace {

std::string HeaderLine(std::string_view lineEnd) {
    const std::vector<std::string_view> cells = HeaderCells();
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += '\t';
        line += cells[i];
    }
    return line.append(lineEnd);
}

}  // namespace

std::string TableName(std::size_t serial) {
    // Letters a reader takes for functions: none of x, y, m, which the plot
    // uses, nor of i, j, k, l, n, o, which read as indices or digits.
    static constexpr std::string_view kLetters = "fghpqrstuvw";
    if (serial < kLetters.size()) return std::string(1, kLetters[serial]);
    // f₁, f₂, …: the subscript digits U+2080 to U+2089.
    const std::string digits = std::to_string(serial - kLetters.size() + 1);
    std::string name = "f";
    for (const char d : digits) name += std::string("\xE2\x82") + static_cast<char>(0x80 + (d - '0'));
    return name;
}

std::string NameOf(const TableNames& names, std::size_t table) { return names ? names(table) : TableName(table); }

std::string TitleLine(const window::RowsStore& rows, std::size_t table, std::string_view name) {
    const window::RowsStore::TableInfo info = rows.Table(table);
    return numtext::WriteEquation(name, info.read.a, info.read.b, info.read.c, info.separators);
}

std::vector<std::string_view> HeaderCells() {
    std::vector<std::string_view> cells;
    std::string_view rest = table::kHeader;
    while (true) {
        const std::size_t cut = rest.find(table::kColumnSeparator);
        const std::string_view cell = rest.substr(0, cut);
        const std::size_t first = cell.find_first_not_of(' ');
        cells.push_back(first == std::string_view::npos ? std::string_view()
                                                        : cell.substr(first, cell.find_last_not_of(' ') - first + 1));
        if (cut == std::string_view::npos) return cells;
        rest.remove_prefix(cut + table::kColumnSeparator.size());
    }
}

std::string TabSeparated(const window::RowsStore& rows, std::string_view lineEnd, const TableNames& names) {
    std::string text;
    // A row is at most three numbers and two tabs; most are far shorter.
    text.reserve(rows.Count() * 24);
    AppendTabSeparated(rows, 0, rows.Count(), lineEnd, text, names);
    return text;
}

void AppendTabSeparated(const window::RowsStore& rows, std::size_t first, std::size_t last, std::string_view lineEnd,
                        std::string& text, const TableNames& names) {
    const std::string header = HeaderLine(lineEnd);
    for (std::size_t e = first; e < last; ++e) {
        const window::RowsStore::Entry entry = rows.At(e);
        if (entry.header) {
            const std::size_t table = rows.TableOf(e);
            text += TitleLine(rows, table, NameOf(names, table));
            text += lineEnd;
            text += header;
            continue;
        }
        // A number text holds no " | ", so the cells are the three numbers.
        table::AppendRowText(entry.numbers, entry.separators, "\t", text);
        text += lineEnd;
    }
}

}  // namespace table_text
