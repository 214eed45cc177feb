#include "window/list_keys.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

namespace {

using list_keys::Move;
using list_keys::RowAfter;

struct KeyCase {
    Move move;
    std::optional<std::size_t> selected;
    std::size_t count, pageRows, expected;
};

TEST(ListKeys, EachKeySelectsItsRowAndStopsAtTheEnds) {
    constexpr std::optional<std::size_t> none;
    const KeyCase cases[] = {
        // Nothing selected: every key starts from the first row.
        {Move::Down, none, 100, 10, 0},
        {Move::Up, none, 100, 10, 0},
        {Move::PageDown, none, 100, 10, 9},
        {Move::PageUp, none, 100, 10, 0},
        {Move::Home, none, 100, 10, 0},
        {Move::End, none, 100, 10, 99},
        // A row in the middle.
        {Move::Down, 50, 100, 10, 51},
        {Move::Up, 50, 100, 10, 49},
        {Move::PageDown, 50, 100, 10, 59},
        {Move::PageUp, 50, 100, 10, 41},
        {Move::Home, 50, 100, 10, 0},
        {Move::End, 50, 100, 10, 99},
        // At and near the ends, the selection stops there.
        {Move::Down, 99, 100, 10, 99},
        {Move::Up, 0, 100, 10, 0},
        {Move::PageDown, 95, 100, 10, 99},
        {Move::PageDown, 90, 100, 10, 99},
        {Move::PageDown, 89, 100, 10, 98},
        {Move::PageUp, 5, 100, 10, 0},
        {Move::PageUp, 9, 100, 10, 0},
        {Move::PageUp, 10, 100, 10, 1},
        // A selection past the end (the list shrank) counts as the last row.
        {Move::Up, 500, 100, 10, 98},
        {Move::Down, 500, 100, 10, 99},
        // A page of one row or none: the page keys keep the row.
        {Move::PageDown, 50, 100, 1, 50},
        {Move::PageUp, 50, 100, 0, 50},
        // One row.
        {Move::Down, none, 1, 10, 0},
        {Move::PageDown, 0, 1, 10, 0},
        {Move::End, none, 1, 10, 0},
        // Far more rows than a 32-bit count holds: no overflow near the end.
        {Move::PageDown, std::size_t{1} << 40, (std::size_t{1} << 40) + 3, 10, (std::size_t{1} << 40) + 2},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "move " << static_cast<int>(c.move) << " from "
                                        << (c.selected ? std::to_string(*c.selected) : "none") << " of " << c.count
                                        << ", page " << c.pageRows);
        EXPECT_EQ(RowAfter(c.move, c.selected, c.count, c.pageRows), c.expected);
    }
}

}  // namespace
