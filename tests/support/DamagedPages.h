#pragma once
// Damaged pages in an SQLite file whose header stays sound, as a disk fault
// or a torn copy leaves them: SQLite meets them only when a statement reads
// those pages, so the file opens and everything else reads as before.

#include "platform/Database.h"

#include <QFile>
#include <QSqlRecord>
#include <QtEndian>

// Overwrites the root page of the table and of each of its indexes with
// noise. The file must not be open in this process. False when the table
// has no pages or the file cannot be written.
inline bool DamageTablePages(const QString& path, const QString& table)
{
    QList<qint64> pages;
    {
        Database file;
        if (!file.open(path, Database::Role::Data, false)) return false;
        for (const QSqlRecord& r : file.rows(
                 QStringLiteral("select rootpage from sqlite_master where tbl_name = ? and rootpage > 0"), {table}))
            pages << r.value(0).toLongLong();
    }
    QFile f(path);
    if (pages.isEmpty() || !f.open(QIODevice::ReadWrite)) return false;
    const QByteArray header = f.read(18);
    if (header.size() != 18) return false;
    // The page size at offset 16, big-endian; 1 stands for 65536.
    const quint16 stored = qFromBigEndian<quint16>(header.constData() + 16);
    const qint64 size = stored == 1 ? 65536 : stored;
    for (const qint64 page : pages) {
        if (!f.seek((page - 1) * size) || f.write(QByteArray(size, '\x5a')) != size) return false;
    }
    return true;
}
