/*
 * Rebuilds each list row as a line of tab-parted cells, splitting at the table's own column
 * separator.
 */
#include "app/table_text.h"

#include "table/slope_table.h"

namespace table_text {

QString TabSeparated(const QStringList& rows) {
    const QString separator = QString::fromUtf8(table::kColumnSeparator.data(), static_cast<qsizetype>(table::kColumnSeparator.size()));
    QString text;
    for (const QString& row : rows) {
        // A row without the separator stays one cell and gets no tab; empty cells keep their
        // place.
        const QStringList cells = row.split(separator);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0) text += QLatin1Char('\t');
            text += cells[i].trimmed();
        }
        text += QLatin1Char('\n');
    }
    return text;
}

}  // namespace table_text
