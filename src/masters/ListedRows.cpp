#include "masters/ListedRows.h"

#include "app/CodeLists.h"
#include "platform/Database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The links of a work table: work_row (the list row's rowid) -> stored_row.
QString linkTable(const QString& table)
{
    return Database::quoteIdent(table + QStringLiteral("_stored"));
}

// Creates the links of the table when the connection has none yet. A row
// inserted into the work table loses whatever link its rowid had: only
// ReplaceListedRows links rows, after they are in.
bool ensureLinks(Database& work, const QString& table, Failure* error)
{
    const bool ok =
        work.exec(QStringLiteral("create temp table if not exists %1 (work_row integer primary key, stored_row integer not null)")
                      .arg(linkTable(table)))
        && work.exec(QStringLiteral("create temp trigger if not exists %1 after insert on main.%2 "
                                    "begin delete from %3 where work_row = new.rowid; end")
                         .arg(Database::quoteIdent(table + QStringLiteral("_stored_unlink")),
                              Database::quoteIdent(table), linkTable(table)));
    if (!ok && error) *error = work.lastError();
    return ok;
}

}  // namespace

bool ReplaceListedRows(Database& work, const QString& table, const QStringList& columns,
                       const QList<QVariantList>& rows, const QList<std::optional<qint64>>& stored, Failure* error)
{
    if (!ensureLinks(work, table, error)) return false;
    return ReplaceWorkRows(work, table, columns, rows, error, [&](const QList<qint64>& rowids, Failure& e) {
        // The links go in with one statement, as a list of [work_row, stored_row]
        // pairs: a list of thousands of rows is linked in a moment.
        QByteArray pairs("[");
        for (qsizetype i = 0; i < stored.size() && i < rowids.size(); ++i) {
            if (!stored[i]) continue;
            if (pairs.size() > 1) pairs += ',';
            pairs += '[' + QByteArray::number(rowids[i]) + ',' + QByteArray::number(*stored[i]) + ']';
        }
        pairs += ']';
        const bool ok = work.exec(QStringLiteral("delete from ") + linkTable(table))
                        && work.exec(QStringLiteral("insert into %1 (work_row, stored_row) "
                                                    "select json_extract(value, '$[0]'), json_extract(value, '$[1]') "
                                                    "from json_each(?)")
                                         .arg(linkTable(table)),
                                     {QString::fromLatin1(pairs)});
        if (!ok) e = work.lastError();
        return ok;
    });
}

std::optional<QList<ListedRow>> ReadListedRows(Database& work, const QString& table, const QStringList& columns,
                                               ListedTicks ticks, Failure* error)
{
    if (!ensureLinks(work, table, error)) return std::nullopt;
    QStringList selected;
    for (const QString& c : columns) selected << QStringLiteral("w.") + Database::quoteIdent(c);
    selected << QStringLiteral("s.stored_row");
    QString sql = QStringLiteral("select %1 from main.%2 w left join %3 s on s.work_row = w.rowid")
                      .arg(selected.join(QStringLiteral(", ")), Database::quoteIdent(table), linkTable(table));
    if (ticks == ListedTicks::Ticked) sql += QStringLiteral(" where w.チェック <> 0");
    if (ticks == ListedTicks::Unticked) sql += QStringLiteral(" where coalesce(w.チェック, 0) = 0");
    sql += QStringLiteral(" order by w.rowid");
    auto q = work.query(sql);
    if (!q) {
        if (error) *error = work.lastError();
        return std::nullopt;
    }
    const int n = int(columns.size());
    QList<ListedRow> rows;
    while (q->next()) {
        ListedRow row;
        row.values.reserve(n);
        for (int c = 0; c < n; ++c) row.values.append(q->value(c));
        if (!q->isNull(n)) row.stored = q->value(n).toLongLong();
        rows.append(std::move(row));
    }
    if (q->lastError().isValid()) {
        if (error) *error = SqlFailure(q->lastError(), work.connection());
        return std::nullopt;
    }
    return rows;
}

std::optional<QSet<qint64>> KeptStoredRows(Database& work, const QString& table, Failure* error)
{
    const std::optional<QList<ListedRow>> kept = ReadListedRows(work, table, {}, ListedTicks::Unticked, error);
    if (!kept) return std::nullopt;
    QSet<qint64> rows;
    for (const ListedRow& r : *kept)
        if (r.stored) rows.insert(*r.stored);
    return rows;
}

std::optional<qint64> StoredRowOf(Database& work, const QString& table, qint64 workRowid)
{
    if (!ensureLinks(work, table, nullptr)) return std::nullopt;
    const QVariant row =
        work.scalar(QStringLiteral("select stored_row from %1 where work_row = ?").arg(linkTable(table)), {workRowid});
    if (!row.isValid() || row.isNull()) return std::nullopt;
    return row.toLongLong();
}
