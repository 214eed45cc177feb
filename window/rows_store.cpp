#include "window/rows_store.h"

#include <algorithm>
#include <cassert>
#include <new>

namespace window {

void RowsStore::AppendHeader(numtext::NumberSettingsRecord separators, const table::SlopeValues& read) {
    tables_.push_back(TableRecord{entries_, separators, read});
    ++entries_;
}

void RowsStore::AppendRow(const table::SlopeRow& row) {
    assert(!tables_.empty());
    const std::size_t block = rows_ / kBlockRows;
    if (block == blocks_.size()) AddBlock();
    blocks_[block][rows_ % kBlockRows] = row;
    ++rows_;
    ++entries_;
}

// Once in kBlockRows rows, and apart from AppendRow, so that the rows
// between do without the registers this needs.
void RowsStore::AddBlock() {
    if (blocks_.size() >= blockLimit_) throw std::bad_alloc();
    // Room first, so that taking the new block's pointer cannot fail once
    // the block is allocated.
    if (blocks_.size() == blocks_.capacity()) blocks_.reserve(2 * blocks_.size() + 1);
    if (!keptBlocks_.empty()) {
        blocks_.push_back(std::move(keptBlocks_.back()));
        keptBlocks_.pop_back();
    } else {
        // Left uninitialised: a block's pages are only touched as rows arrive.
        blocks_.emplace_back(new table::SlopeRow[kBlockRows]);
    }
}

void RowsStore::Clear() noexcept {
    tables_.clear();
    tables_.shrink_to_fit();
    // The first blocks are kept, since they are the ones written to: the
    // others may never have had a page touched.
    for (std::size_t b = 0; b < blocks_.size() && keptBlocks_.size() < kKeptBlocks; ++b) {
        keptBlocks_.push_back(std::move(blocks_[b]));
    }
    blocks_.clear();
    blocks_.shrink_to_fit();
    entries_ = 0;
    rows_ = 0;
}

std::size_t RowsStore::TableOf(std::size_t entry) const {
    // The last table whose header is at or before entry.
    const auto after = std::upper_bound(tables_.begin(), tables_.end(), entry,
                                        [](std::size_t e, const TableRecord& t) { return e < t.firstEntry; });
    return static_cast<std::size_t>(after - tables_.begin()) - 1;
}

RowsStore::Entry RowsStore::At(std::size_t entry) const {
    const std::size_t t = TableOf(entry);
    const TableRecord& table = tables_[t];
    if (table.firstEntry == entry) return Entry{true, {}, table.separators};
    const std::size_t row = RowIndex(entry, t);
    return Entry{false, blocks_[row / kBlockRows][row % kBlockRows], table.separators};
}

RowsStore::TableInfo RowsStore::Table(std::size_t table) const {
    const TableRecord& t = tables_[table];
    const std::size_t end = table + 1 < tables_.size() ? tables_[table + 1].firstEntry : entries_;
    return TableInfo{t.firstEntry, end - t.firstEntry - 1, RowIndex(t.firstEntry + 1, table), t.separators, t.read};
}

std::string RowsStore::Text(std::size_t entry) const {
    std::string text;
    AppendText(entry, text);
    return text;
}

void RowsStore::AppendText(std::size_t entry, std::string& out) const {
    const Entry e = At(entry);
    if (e.header) {
        out += table::kHeader;
        return;
    }
    table::AppendRowText(e.numbers, e.separators, table::kColumnSeparator, out);
}

std::size_t RowsStore::MemoryBytes() const {
    return (blocks_.size() + keptBlocks_.size()) * kBlockRows * sizeof(table::SlopeRow) +
           (blocks_.capacity() + keptBlocks_.capacity()) * sizeof(blocks_[0]) +
           tables_.capacity() * sizeof(TableRecord);
}

void StoreSink::Header() {
    store_.AppendHeader(numtext::NumberSettings, read_);
    if (also_ != nullptr) also_->Header();
}

void StoreSink::Row(const table::SlopeRow& row) {
    store_.AppendRow(row);
    if (also_ != nullptr) also_->Row(row);
}

}  // namespace window
