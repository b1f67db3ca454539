#pragma once
// How a table copy writes its rows: the update and the insert of one set of
// the fields it writes, run through SQLite directly (one statement per row
// of a long copy).

#include "conversion/TableCopy.h"
#include "platform/SqliteStatement.h"

#include <optional>

namespace tablecopy {

class RowWriter {
public:
    RowWriter(Database& data, const CopyRule& rule, const QList<qsizetype>& fields);

    // Updates the row at rowid, or adds one when there is none (and sets
    // rowid to the new row's).
    bool write(const Slots& values, std::optional<qint64>& rowid, Failure& error);

private:
    QList<qsizetype> fields_;
    SqliteStatement update_, insert_;
};

}  // namespace tablecopy
