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

namespace damaged {

// The children of the table's root page, in key order (the right-most last),
// and the file's page size; nothing when the root is no interior page (the
// table fits on it). The file must not be open in this process.
inline QList<qint64> rootChildren(const QString& path, const QString& table, qint64& pageSize)
{
    qint64 root = 0;
    {
        Database file;
        if (!file.open(path, Database::Role::Data, false)) return {};
        root = file.scalar(QStringLiteral("select rootpage from sqlite_master where type = 'table' and name = ?"), {table})
                   .toLongLong();
    }
    QFile f(path);
    if (root <= 0 || !f.open(QIODevice::ReadOnly)) return {};
    const QByteArray header = f.read(18);
    if (header.size() != 18) return {};
    const quint16 stored = qFromBigEndian<quint16>(header.constData() + 16);
    pageSize = stored == 1 ? 65536 : stored;
    // The b-tree header follows the file header on page 1; 0x05 marks an
    // interior page of a table: its cell count at offset 3, its right-most
    // child at 8, then the cells' offsets, each cell starting with its child.
    const qint64 start = (root - 1) * pageSize;
    if (!f.seek(start)) return {};
    const QByteArray page = f.read(pageSize);
    const qint64 at = root == 1 ? 100 : 0;
    if (page.size() != pageSize || quint8(page[at]) != 0x05) return {};
    const int cells = qFromBigEndian<quint16>(page.constData() + at + 3);
    QList<qint64> children;
    for (int i = 0; i < cells; ++i) {
        const quint16 cell = qFromBigEndian<quint16>(page.constData() + at + 12 + 2 * i);
        children << qFromBigEndian<quint32>(page.constData() + cell);
    }
    children << qFromBigEndian<quint32>(page.constData() + at + 8);
    return children;
}

inline bool overwrite(const QString& path, qint64 page, qint64 pageSize)
{
    QFile f(path);
    return page > 1 && f.open(QIODevice::ReadWrite) && f.seek((page - 1) * pageSize) &&
           f.write(QByteArray(pageSize, '\x5a')) == pageSize;
}

}  // namespace damaged

// Overwrites the table's last page of rows (the right-most child of its root)
// with noise, so that a walk of the table reads its first rows and then
// meets the damage. The file must not be open in this process. False when
// the table fits on its root page or the file cannot be written.
inline bool DamageLastTablePage(const QString& path, const QString& table)
{
    qint64 size = 0;
    const QList<qint64> children = damaged::rootChildren(path, table, size);
    return !children.isEmpty() && damaged::overwrite(path, children.last(), size);
}

// Overwrites the table's second page of rows with noise: a walk of the table
// reads its first rows and then meets the damage, while a row can still be
// added at its end. False when the table has fewer than three pages of rows
// or the file cannot be written.
inline bool DamageInnerTablePage(const QString& path, const QString& table)
{
    qint64 size = 0;
    const QList<qint64> children = damaged::rootChildren(path, table, size);
    return children.size() >= 3 && damaged::overwrite(path, children[1], size);
}
