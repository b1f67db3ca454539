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

// Overwrites the table's last page of rows (the right-most child of its root)
// with noise, so that a walk of the table reads its first rows and then
// meets the damage. The file must not be open in this process. False when
// the table fits on its root page or the file cannot be written.
inline bool DamageLastTablePage(const QString& path, const QString& table)
{
    qint64 root = 0;
    {
        Database file;
        if (!file.open(path, Database::Role::Data, false)) return false;
        root = file.scalar(QStringLiteral("select rootpage from sqlite_master where type = 'table' and name = ?"), {table})
                   .toLongLong();
    }
    QFile f(path);
    if (root <= 0 || !f.open(QIODevice::ReadWrite)) return false;
    const QByteArray header = f.read(18);
    if (header.size() != 18) return false;
    const quint16 stored = qFromBigEndian<quint16>(header.constData() + 16);
    const qint64 size = stored == 1 ? 65536 : stored;
    // The b-tree header follows the file header on page 1; 0x05 marks an
    // interior page of a table, its right-most child at offset 8.
    const qint64 at = (root - 1) * size + (root == 1 ? 100 : 0);
    if (!f.seek(at)) return false;
    const QByteArray node = f.read(12);
    if (node.size() != 12 || quint8(node[0]) != 0x05) return false;
    const qint64 last = qFromBigEndian<quint32>(node.constData() + 8);
    return last > 1 && f.seek((last - 1) * size) && f.write(QByteArray(size, '\x5a')) == size;
}
