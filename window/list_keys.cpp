/*
 * Turns a navigation key into a row index by clamped arithmetic, so that no key leads past either
 * end of a list with rows.
 */
#include "window/list_keys.h"

#include <algorithm>

namespace list_keys {

std::size_t RowAfter(Move move, std::optional<std::size_t> selected, std::size_t count, std::size_t pageRows) {
    if (count == 0) return 0;
    const std::size_t last = count - 1;
    const std::size_t from = selected ? std::min(*selected, last) : 0;
    const std::size_t pageStep = std::max<std::size_t>(pageRows, 1) - 1;
    switch (move) {
    case Move::Down: return selected ? std::min(last, from + 1) : 0;
    case Move::Up: return from > 0 ? from - 1 : 0;
    // With 10 rows, 4 in sight and row 7 selected, 2 > 3 fails and row 9 is chosen.
    case Move::PageDown: return last - from > pageStep ? from + pageStep : last;
    case Move::PageUp: return from > pageStep ? from - pageStep : 0;
    case Move::Home: return 0;
    case Move::End: return last;
    }
    return from;
}

}  // namespace list_keys
