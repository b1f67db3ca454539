#pragma once
// The reasons a failure can have, the Japanese sentence a box says for each,
// and how SQLite's result codes and words become a reason and a box's
// details. Header-only, so that the customer-search component, which links
// nothing of the program, tells its failures in the program's own words.

#include <QSqlError>
#include <QString>

#include <sqlite3.h>

enum class FailureReason {
    None,         // no reason known beyond the words
    DiskFull,     // SQLITE_FULL
    InUse,        // SQLITE_BUSY, SQLITE_LOCKED: another program holds the file
    Damaged,      // SQLITE_CORRUPT, SQLITE_NOTADB, a damaged Jet file
    NotWritable,  // SQLITE_READONLY, SQLITE_CANTOPEN, SQLITE_PERM
    Missing,      // no file at the path
    // SQLITE_READONLY_ROLLBACK, SQLITE_READONLY_RECOVERY: a file read
    // read-only still holds a change its own program did not finish (a hot
    // journal, a log that needs recovery); only a write can settle it.
    UnfinishedChange,
};

// The Japanese sentence of a reason: what happened and what the user can do.
inline QString ReasonSentence(FailureReason reason)
{
    switch (reason) {
    case FailureReason::None:
        return {};
    case FailureReason::DiskFull:
        return QStringLiteral("ディスクの空き容量が足りません。空き容量を増やしてから、もう一度やり直してください。");
    case FailureReason::InUse:
        return QStringLiteral("ファイルがほかのプログラムで使用中です。そのプログラムを閉じてから、もう一度やり直してください。");
    case FailureReason::Damaged:
        return QStringLiteral("ファイルが壊れている可能性があります。バックアップのコピーから元に戻してください。");
    case FailureReason::NotWritable:
        return QStringLiteral("ファイルまたはフォルダに書き込めません。読み取り専用になっていないか、書き込みの権限を確かめてください。");
    case FailureReason::Missing:
        return QStringLiteral("ファイルが見つかりません。");
    case FailureReason::UnfinishedChange:
        return QStringLiteral("ファイルを書き込んでいたプログラムが途中で終了したため、ファイルに終わっていない変更が残っています。"
                              "そのプログラムを一度起動してから、もう一度やり直してください。");
    }
    return {};
}

// The reason an SQLite result code (primary or extended) names.
inline FailureReason ReasonOfSqliteCode(int resultCode)
{
    // A file moved away under the program: its own sentence says so.
    if (resultCode == SQLITE_READONLY_DBMOVED) return FailureReason::None;
    // A page read short: the file ends before its pages do.
    if (resultCode == SQLITE_IOERR_SHORT_READ) return FailureReason::Damaged;
    // Read-only, yet the file needs its unfinished change rolled back or its
    // log recovered: not a matter of permissions.
    if (resultCode == SQLITE_READONLY_ROLLBACK || resultCode == SQLITE_READONLY_RECOVERY)
        return FailureReason::UnfinishedChange;
    switch (resultCode & 0xff) {
    case SQLITE_FULL:
        return FailureReason::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return FailureReason::InUse;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return FailureReason::Damaged;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return FailureReason::NotWritable;
    default:
        return FailureReason::None;
    }
}

// The result code of a failure of Qt's SQLite driver: the code the driver
// reports, made the connection's extended code when that one refines it
// (the driver reports primary codes only). SQLITE_ERROR when the driver
// gives no code.
inline int SqliteResultCode(const QSqlError& error, sqlite3* connection)
{
    bool ok = false;
    int code = error.nativeErrorCode().toInt(&ok);
    if (!ok) return SQLITE_ERROR;
    if (connection) {
        const int extended = sqlite3_extended_errcode(connection);
        if ((extended & 0xff) == code) code = extended;
    }
    return code;
}

// What SQLite said, for a box's details and the log: its result code and words.
inline QString SqliteEngineWords(int resultCode, const QString& text)
{
    return QStringLiteral("SQLite %1: %2").arg(resultCode).arg(text.trimmed());
}
