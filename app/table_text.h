// The list's rows as plain text for other programs.
#pragma once

#include <QString>
#include <QStringList>

namespace table_text {

// One line per row, each ending in "\n" (the last one too); the columns that
// " | " parts in a row are parted by a tab instead, each without the spaces
// around it, so the header becomes "x\ty\tm". A spreadsheet pastes it as
// three columns with the numbers as the rows show them.
QString TabSeparated(const QStringList& rows);

}  // namespace table_text
