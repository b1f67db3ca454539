#pragma once
// SQLite files as a crash or an incomplete copy leaves them, for the tests
// of what the program does with such a file: a file cut short, and a file
// whose program was killed while it wrote, so that the unfinished change's
// journal lies beside it.

#include <QString>
#include <QStringList>

namespace SqliteDamage {

// Cuts `bytes` off the end of the file. False when it could not.
bool cutShort(const QString& path, qint64 bytes);

// Leaves the SQLite file at path as its program leaves it when it is killed
// in the middle of `change` (statements run in one transaction): the pages
// the change wrote so far in the file, the journal that undoes them beside
// it (hot: no program holds the file). False when a statement failed.
bool leaveUnfinished(const QString& path, const QStringList& change);

}  // namespace SqliteDamage
