#pragma once
// SQLite files as they lie on disk, looked at before their pages are
// trusted: the program's own data and work files at start, and every SQLite
// file read as a link file or an older data file.
//
// - A file that ends inside a page, or before the last page its header
//   counts, was cut short (an incomplete copy): SQLite would read the missing
//   bytes as zeros without a word, so such a file is refused before it is
//   read.
// - A rollback journal beside a file may hold the unfinished change of a
//   program that stopped while it wrote (a crash, a power cut): until SQLite
//   has rolled that change back, the file itself is not what its header says
//   (a file killed while its change was being written can be shorter than
//   its header counts, and is whole again once rolled back).
// - The program's own files carry its mark in their header (SQLite's
//   application_id, set by data/*.sql and at start): their money columns hold
//   INTEGER ten-thousandths, where other files hold yen.

#include "platform/Failure.h"

#include <QString>
#include <optional>

class Database;

namespace SqliteFile {

// The mark of the program's own SQLite files ("VELT", 1447382100 as
// data/*.sql write it).
inline constexpr qint32 kOwnApplicationId = 0x56454C54;

// Nothing when the SQLite file at path is as long as its header says; else
// that it is cut short (Damaged), with the length it should have. While a
// write-ahead log lies beside it (its pages may still wait there for the
// file), only whole pages are asked for. A file that is no SQLite file, or
// cannot be read, is left to the open that follows.
std::optional<Failure> checkLength(const QString& path);

// When a rollback journal lies beside the file, SQLite opens it read-write
// and reads it once, which rolls back the unfinished change the journal
// holds; the file is closed again without a checkpoint. Nothing when there
// is no journal or SQLite has dealt with it; else why it could not.
std::optional<Failure> rollBackUnfinishedChange(const QString& path);

// Puts the program's mark into the header of an open file of the program's
// that lacks it (a file made by an earlier build). False (logged, with the
// database's lastError()) when it could not be written.
bool mark(Database& db);

}  // namespace SqliteFile
