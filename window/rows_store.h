// The rows of the value-table list, held as numbers. Each click adds a
// table: its header entry and one entry per row, each row as the three
// 32-bit numbers x, y and m, together with the separators in force when the
// table was made. An entry's text is made only when someone asks for it, so
// the list costs about 12 bytes a row, and an old table keeps its text after
// the regional format changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "numtext/numtext.h"
#include "table/slope_table.h"

namespace window {

class RowsStore {
public:
    // Rows are kept in blocks of this many, so that growing never copies the
    // rows already held nor leaves half of a reallocated buffer unused.
    static constexpr std::size_t kBlockRows = std::size_t{1} << 16;
    static constexpr std::size_t kNoBlockLimit = std::numeric_limits<std::size_t>::max();

    // Blocks that Clear keeps for the rows that follow, about six clicks of
    // the largest table. A block this large (768 KiB) is memory of its own
    // to the system's heap, on Windows at least: freed, its pages go back to
    // the system, and taken again they are faulted in afresh, page by page,
    // which costs a click more than filling them does.
    static constexpr std::size_t kKeptBlocks = 8;

    // blockLimit bounds the blocks the store takes; a row beyond them fails
    // with std::bad_alloc as if the memory could not be had.
    explicit RowsStore(std::size_t blockLimit = kNoBlockLimit) : blockLimit_(blockLimit) {
        keptBlocks_.reserve(kKeptBlocks);  // so that Clear cannot fail to keep one
    }

    // Every entry: headers and rows.
    std::size_t Count() const { return entries_; }
    bool Empty() const { return entries_ == 0; }

    // Starts a new table whose rows are written with these separators, for
    // the six values its click read. Fails with std::bad_alloc and changes
    // nothing when memory runs out.
    void AppendHeader(numtext::NumberSettingsRecord separators, const table::SlopeValues& read = {});
    // Adds a row to the last table (there must be one). Fails with
    // std::bad_alloc and changes nothing when memory runs out.
    void AppendRow(const table::SlopeRow& row);
    void Clear() noexcept;

    struct Entry {
        bool header;
        table::SlopeRow numbers;                   // a row's x, y and m; zeros for a header
        numtext::NumberSettingsRecord separators;  // those of the entry's table
    };
    // Everything about one entry, from one lookup of its table.
    Entry At(std::size_t entry) const;

    // The tables, in the order of their clicks.
    struct TableInfo {
        std::size_t header;  // the header's entry; its rows follow it
        std::size_t rows;    // the rows after the header
        std::size_t firstRow;  // where its rows lie among all rows
        numtext::NumberSettingsRecord separators;
        table::SlopeValues read;  // the values its click read
    };
    std::size_t TableCount() const { return tables_.size(); }
    TableInfo Table(std::size_t table) const;
    // The table an entry belongs to (there must be one).
    std::size_t TableOf(std::size_t entry) const;
    // A table's row by its place among the table's rows.
    const table::SlopeRow& Row(const TableInfo& table, std::size_t row) const {
        const std::size_t index = table.firstRow + row;
        return blocks_[index / kBlockRows][index % kBlockRows];
    }

    // The entry's text as the list shows it: the header, or
    // "x | y | m" with the numbers written in the table's separators.
    std::string Text(std::size_t entry) const;
    // The same, added to the end of out.
    void AppendText(std::size_t entry, std::string& out) const;

    // The bytes the store holds for its rows and tables, blocks kept for
    // later rows included.
    std::size_t MemoryBytes() const;

private:
    struct TableRecord {
        std::size_t firstEntry;  // the header's index
        numtext::NumberSettingsRecord separators;
        table::SlopeValues read;
    };
    // Entries before the table's header that are rows, plus its own rows
    // before entry: where the entry's numbers lie among all rows.
    std::size_t RowIndex(std::size_t entry, std::size_t table) const { return entry - table - 1; }
    // A block more for the rows; std::bad_alloc, with nothing changed, past the limit or out of memory.
    [[gnu::noinline]] void AddBlock();

    std::vector<TableRecord> tables_;
    std::vector<std::unique_ptr<table::SlopeRow[]>> blocks_;
    std::vector<std::unique_ptr<table::SlopeRow[]>> keptBlocks_;  // from Clear, taken before new ones
    std::size_t entries_ = 0;
    std::size_t rows_ = 0;
    std::size_t blockLimit_;
};

// Feeds one click's table into a store (and, when given, each row to
// another sink): the header with the separators in force at the start.
class StoreSink final : public table::TableSink {
public:
    StoreSink(RowsStore& store, table::TableSink* also = nullptr) : store_(store), also_(also) {}
    void Read(const table::SlopeValues& values) override {
        read_ = values;
        if (also_ != nullptr) also_->Read(values);
    }
    void Expect(long rows) override {
        if (also_ != nullptr) also_->Expect(rows);
    }
    void Header() override;
    void Row(const table::SlopeRow& row) override;

private:
    RowsStore& store_;
    table::TableSink* also_;
    table::SlopeValues read_{};
};

}  // namespace window
