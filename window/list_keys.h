// The keys that move the selection in the value-table list, the same in
// every front end: the row each of them selects.
#pragma once

#include <cstddef>
#include <optional>

namespace list_keys {

enum class Move { Down, Up, PageDown, PageUp, Home, End };

// The row a key selects in a list of count rows (count > 0) with pageRows
// rows in sight, from the selected row, if any (one past the end counts as
// the last). Without a selection every key starts from the first row, and
// Down selects that row itself. Page Down and Page Up move by a page less
// one row, so that the row at the page's edge stays in sight.
std::size_t RowAfter(Move move, std::optional<std::size_t> selected, std::size_t count, std::size_t pageRows);

}  // namespace list_keys
