#include "window/table_text.h"

#include <string_view>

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

std::string TabSeparated(const window::RowsStore& rows, std::string_view lineEnd) {
    std::string text;
    // A row is at most three numbers and two tabs; most are far shorter.
    text.reserve(rows.Count() * 24);
    AppendTabSeparated(rows, 0, rows.Count(), lineEnd, text);
    return text;
}

void AppendTabSeparated(const window::RowsStore& rows, std::size_t first, std::size_t last, std::string_view lineEnd,
                        std::string& text) {
    const std::string header = HeaderLine(lineEnd);
    for (std::size_t e = first; e < last; ++e) {
        const window::RowsStore::Entry entry = rows.At(e);
        if (entry.header) {
            text += header;
            continue;
        }
        // A number text holds no " | ", so the cells are the three numbers.
        table::AppendRowText(entry.numbers, entry.separators, "\t", text);
        text += lineEnd;
    }
}

}  // namespace table_text
