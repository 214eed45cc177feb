#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "numtext/numtext.h"
#include "numtext/tests/separators_fixture.h"
#include "table/slope_table.h"
#include "window/calculation.h"
#include "window/rows_store.h"
#include "window/table_text.h"

namespace {

using window::RowsStore;

using separators_fixture::kEnglish;
using separators_fixture::kGerman;

std::vector<std::string> Texts(const RowsStore& store) {
    std::vector<std::string> texts;
    for (std::size_t e = 0; e < store.Count(); ++e) texts.push_back(store.Text(e));
    return texts;
}

class RowsStoreTest : public ::testing::Test {
protected:
    // The table of the same inputs as text made straight from the
    // computation, each number written by WriteNumber in the separators in
    // force now: what the store's entries must read as.
    static std::vector<std::string> TextTable(const table::SlopeInputs& in) {
        struct TextSink final : table::TableSink {
            std::vector<std::string> rows;
            numtext::NumberSettingsRecord separators = numtext::NumberSettings;
            void Header() override { rows.emplace_back(table::kHeader); }
            void Row(const table::SlopeRow& r) override {
                rows.push_back(numtext::WriteNumber(r.x, separators) + " | " + numtext::WriteNumber(r.y, separators) +
                               " | " + numtext::WriteNumber(r.m, separators));
            }
        } sink;
        table::FillSlopeTable(in, sink);
        return sink.rows;
    }

    separators_fixture::WithSeparators separators_;  // each test sets its own
};

TEST_F(RowsStoreTest, EntriesReadAsTheTextTableWritesThem) {
    const table::SlopeInputs inputs[] = {
        {"1", "0", "0", "0", "3", "1"},
        {"1", "2", "-3", "-2", "2", "0,5"},
        {"1", "0", "0", "10000000000000000000", "20000000000000000000", "10000000000000000000"},
        {"nan", "0", "0", "0", "1", "0,25"},
        {"-0,004", "0", "-1234567,891", "-1", "1", "0,1"},
    };
    numtext::NumberSettings = kGerman;
    RowsStore store;
    std::vector<std::string> expected;
    for (const table::SlopeInputs& in : inputs) {
        const std::vector<std::string> rows = TextTable(in);
        expected.insert(expected.end(), rows.begin(), rows.end());
        window::Calculation result;
        window::Calculate(in, store, result);
        EXPECT_EQ(result.curves.RowCount(), rows.size() - 1);
    }
    EXPECT_EQ(Texts(store), expected);
    EXPECT_EQ(store.Text(0), " x   | y    | m ");
    EXPECT_EQ(store.Text(3), "2,00 | 4,00 | 4,00");
}

TEST_F(RowsStoreTest, OldTablesKeepTheSeparatorsOfTheirClick) {
    RowsStore store;
    window::Calculation result;
    numtext::NumberSettings = kGerman;
    window::Calculate({"1", "0", "0", "1234,5", "1235", "1"}, store, result);
    numtext::NumberSettings = kEnglish;
    window::Calculate({"1", "0", "0", "1234.5", "1235", "1"}, store, result);
    numtext::NumberSettings = {',', '\0'};
    EXPECT_EQ(Texts(store), (std::vector<std::string>{" x   | y    | m ", "1.234,50 | 1.523.990,25 | 2.469,00",
                                                      " x   | y    | m ", "1,234.50 | 1,523,990.25 | 2,469.00"}));
    EXPECT_TRUE(store.At(2).header);
    EXPECT_FALSE(store.At(3).header);
    EXPECT_EQ(store.At(1).separators.DecimalSeparator, ',');
    EXPECT_EQ(store.At(3).separators.DecimalSeparator, '.');
}

TEST_F(RowsStoreTest, RowsAcrossBlocksAndClear) {
    // Tables that straddle block edges, in odd sizes, with one-row tables between.
    RowsStore store;
    std::vector<table::SlopeRow> rows;
    std::vector<std::size_t> headers;
    const std::size_t sizes[] = {RowsStore::kBlockRows - 1, 1, 3, RowsStore::kBlockRows + 5, 1};
    float v = 0;
    for (const std::size_t n : sizes) {
        headers.push_back(store.Count());
        store.AppendHeader(kEnglish);
        for (std::size_t i = 0; i < n; ++i, v += 1) {
            rows.push_back({v, -v, v / 2});
            store.AppendRow(rows.back());
        }
    }
    ASSERT_EQ(store.Count(), rows.size() + headers.size());
    std::size_t next = 0;
    for (std::size_t e = 0; e < store.Count(); ++e) {
        const bool header = std::find(headers.begin(), headers.end(), e) != headers.end();
        ASSERT_EQ(store.At(e).header, header) << e;
        if (header) continue;
        const table::SlopeRow got = store.At(e).numbers;
        ASSERT_EQ(got.x, rows[next].x) << e;
        ASSERT_EQ(got.y, rows[next].y) << e;
        ASSERT_EQ(got.m, rows[next].m) << e;
        ++next;
    }
    // Twelve bytes a row and little beside them.
    EXPECT_LE(store.MemoryBytes(), 3 * RowsStore::kBlockRows * sizeof(table::SlopeRow) + 1024);
    // Clear keeps the blocks written to for the rows that follow, and only
    // those: the next rows fill them without taking more memory.
    const std::size_t held = store.MemoryBytes();
    store.Clear();
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_LE(store.MemoryBytes(), held);
    EXPECT_LE(store.MemoryBytes(), RowsStore::kKeptBlocks * RowsStore::kBlockRows * sizeof(table::SlopeRow) + 1024);
    const std::size_t kept = store.MemoryBytes();
    store.AppendHeader(kGerman);
    store.AppendRow({1, 2, 3});
    EXPECT_EQ(Texts(store), (std::vector<std::string>{" x   | y    | m ", "1,00 | 2,00 | 3,00"}));
    EXPECT_LE(store.MemoryBytes(), kept + 1024);  // a kept block, not a new one
}

TEST_F(RowsStoreTest, MemoryThatCannotBeHadLeavesTheRowsBefore) {
    // Room for one block only: the click that needs a second one fails as
    // an allocation failure would, after the rows that fitted.
    numtext::NumberSettings = kEnglish;
    RowsStore store(1);
    window::Calculation result;
    EXPECT_THROW(window::Calculate({"0", "1", "0", "0", "70000", "1"}, store, result), std::bad_alloc);
    EXPECT_EQ(store.Count(), 1 + RowsStore::kBlockRows);
    EXPECT_EQ(store.Text(RowsStore::kBlockRows), "65,535.00 | 65,535.00 | 1.00");
    EXPECT_EQ(result.curves.RowCount(), RowsStore::kBlockRows);
    // The store goes on: a table that fits still comes in whole.
    store.Clear();
    window::Calculate({"0", "1", "0", "0", "2", "1"}, store, result);
    EXPECT_EQ(store.Count(), 3u);
}

TEST_F(RowsStoreTest, CopyTextIsTabSeparatedPerEntry) {
    RowsStore store;
    EXPECT_EQ(table_text::TabSeparated(store), "");
    window::Calculation result;
    numtext::NumberSettings = kGerman;
    window::Calculate({"1", "0", "0", "1234", "1236", "1"}, store, result);
    numtext::NumberSettings = {'.', ' '};
    window::Calculate({"nan", "0", "0", "0", "1", "1"}, store, result);
    // Each table under its equation, named by its place unless names are given.
    EXPECT_EQ(table_text::TabSeparated(store, "\n"),
              "f(x) = x\u00b2\nx\ty\tm\n1.234,00\t1.522.756,00\t2.468,00\n1.235,00\t1.525.225,00\t2.470,00\n"
              "g(x) = NaN\u00b7x\u00b2\nx\ty\tm\n0.00\tNan\tNan\n");
    EXPECT_EQ(table_text::TabSeparated(store, "\r\n", [](std::size_t table) { return table == 0 ? "s" : "t"; }),
              "s(x) = x\u00b2\r\nx\ty\tm\r\n1.234,00\t1.522.756,00\t2.468,00\r\n1.235,00\t1.525.225,00\t2.470,00\r\n"
              "t(x) = NaN\u00b7x\u00b2\r\nx\ty\tm\r\n0.00\tNan\tNan\r\n");
}

}  // namespace
