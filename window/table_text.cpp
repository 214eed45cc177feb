#include "window/table_text.h"

#include <string_view>

#include "table/slope_table.h"

namespace table_text {

namespace {

// The header's cells without the spaces around them.
std::string HeaderLine() {
    std::string line;
    std::string_view rest = table::kHeader;
    while (true) {
        const std::size_t cut = rest.find(table::kColumnSeparator);
        std::string_view cell = rest.substr(0, cut);
        const std::size_t first = cell.find_first_not_of(' ');
        const std::size_t last = cell.find_last_not_of(' ');
        if (first != std::string_view::npos) line += cell.substr(first, last - first + 1);
        if (cut == std::string_view::npos) break;
        line += '\t';
        rest.remove_prefix(cut + table::kColumnSeparator.size());
    }
    return line + '\n';
}

}  // namespace

std::string TabSeparated(const window::RowsStore& rows) {
    const std::string header = HeaderLine();
    std::string text;
    // A row is at most three numbers and two tabs; most are far shorter.
    text.reserve(rows.Count() * 24);
    for (std::size_t e = 0; e < rows.Count(); ++e) {
        const window::RowsStore::Entry entry = rows.At(e);
        if (entry.header) {
            text += header;
            continue;
        }
        // A number text holds no " | ", so the cells are the three numbers.
        table::AppendRowText(entry.numbers, entry.separators, "\t", text);
        text += '\n';
    }
    return text;
}

}  // namespace table_text
