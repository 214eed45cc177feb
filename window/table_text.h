// The list's entries as plain text for other programs.
#pragma once

#include <string>

#include "window/rows_store.h"

namespace table_text {

// One line per entry, each ending in "\n" (the last one too); the columns
// that " | " parts in an entry are parted by a tab instead, each without the
// spaces around it, so the header becomes "x\ty\tm". A spreadsheet pastes it
// as three columns with the numbers as the rows show them. UTF-8.
std::string TabSeparated(const window::RowsStore& rows);

}  // namespace table_text
