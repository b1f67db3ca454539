#include "masters/MasterWrite.h"

#include "app/BusyPanel.h"
#include "app/MessageCatalog.h"
#include "app/Session.h"
#include "app/CellWriteFailures.h"
#include "platform/Database.h"
#include "platform/WorkTableModel.h"

#include <QLoggingCategory>
#include <QSqlRecord>
#include <limits>

Q_LOGGING_CATEGORY(lcMasters, "velt.masters")

bool MasterBusy(const Session& session)
{
    return session.operationRunning();
}

WriteResult RunMasterWrite(Session& session, const MasterWrite& write, const WriteStatements& statements)
{
    Failure error;
    bool ok = false;
    {
        BusyPanel busy(session, write.panel, write.label, write.busyText);
        if (!busy.active()) return WriteResult::Busy;

        // One WriteAllOrNothing per database, each around the next: the
        // statements run innermost, inside every transaction, and the first
        // database listed is committed first. A failure anywhere rolls back
        // every transaction not yet committed.
        Failure statementError;
        Failure dbError;  // the first database's failure, in the order listed
        std::function<bool()> writes = [&] { return statements(statementError); };
        for (int i = 0; i < write.databases.size(); ++i) {
            writes = [i, db = write.databases[i], inner = std::move(writes), &dbError] {
                bool innerDone = false;
                Failure e;
                if (WriteAllOrNothing(*db, [&] { return innerDone = inner(); }, &e)) return true;
                if (innerDone && i > 0) qCWarning(lcMasters) << "a write was committed to one database but not to the next";
                if (dbError.isEmpty()) dbError = e;
                return false;
            };
        }
        ok = writes();
        if (!ok) error = statementError.isEmpty() ? dbError : statementError;
        // Nothing uncommitted is left when the busy label goes, before the box shows.
    }
    if (!ok) {
        qCWarning(lcMasters).noquote() << write.failure << error;
        session.messages().ShowFailure(write.failure, error);
        return WriteResult::Failed;
    }
    if (write.afterCommit) write.afterCommit();
    if (!write.doneCategory.isEmpty()) session.messages().ShowMessage(write.doneCategory, QStringLiteral("完了"), write.doneText);
    return WriteResult::Done;
}

bool WriteAllOrNothing(Database& db, const std::function<bool()>& writes, Failure* error)
{
    Transaction tx(db);
    const bool ok = tx.started() && writes() && tx.commit();
    if (!ok) {
        if (error) *error = db.lastError();
        tx.rollback();
    }
    return ok;
}

namespace {

// Whether a row of table holds exactly value in field; with row, the row of that rowid.
std::optional<bool> holds(Database& data, const QString& table, const QString& field, const QString& value,
                          std::optional<qint64> row, Failure* error)
{
    bool ok = false;
    QVariantList binds{value};
    if (row) binds << *row;
    const QVariant found = data.scalar(QStringLiteral("select 1 from %1 where %2 = ?%3 limit 1")
                                           .arg(Database::quoteIdent(table), Database::quoteIdent(field),
                                                row ? QStringLiteral(" and rowid = ?") : QString()),
                                       binds, &ok);
    if (!ok) {
        if (error) *error = data.lastError();
        return std::nullopt;
    }
    return found.isValid();
}

}  // namespace

std::optional<bool> StoredUnder(Database& data, const QString& table, const QString& field, const QString& value,
                                Failure* error)
{
    return holds(data, table, field, value, std::nullopt, error);
}

std::optional<bool> StoredAt(Database& data, const QString& table, const QString& field, qint64 row,
                             const QString& value, Failure* error)
{
    return holds(data, table, field, value, row, error);
}

namespace {

// Whether the row holds the values: "1 and <field> is <value> and ...".
QString holdsValues(const QStringList& fields)
{
    QStringList same{QStringLiteral("1")};
    for (const QString& f : fields)
        same << QStringLiteral("coalesce(%1, '') is coalesce(?, '')").arg(Database::quoteIdent(f));
    return same.join(QStringLiteral(" and "));
}

QString findStatement(const QString& table, const QString& keyField, const QStringList& fields)
{
    // Each row of the key, first by rowid, and whether it holds the values.
    return QStringLiteral("select rowid, %1 from %2 where %3 = ? order by rowid")
        .arg(holdsValues(fields), Database::quoteIdent(table), Database::quoteIdent(keyField));
}

QString findAtStatement(const QString& table, const QString& keyField, const QStringList& fields)
{
    // The row of that rowid while it holds the key, and whether it holds the values.
    return QStringLiteral("select %1 from %2 where rowid = ? and %3 = ?")
        .arg(holdsValues(fields), Database::quoteIdent(table), Database::quoteIdent(keyField));
}

QString updateStatement(const QString& table, const QStringList& fields)
{
    QStringList sets;
    for (const QString& f : fields) sets << Database::quoteIdent(f) + QStringLiteral(" = ?");
    return QStringLiteral("update %1 set %2 where rowid = ?").arg(Database::quoteIdent(table), sets.join(QLatin1Char(',')));
}

QString insertStatement(const QString& table, const QString& keyField, const QStringList& fields)
{
    QStringList columns{Database::quoteIdent(keyField)};
    for (const QString& f : fields) columns << Database::quoteIdent(f);
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(Database::quoteIdent(table), columns.join(QLatin1Char(',')),
             QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
}

}  // namespace

MasterRowWriter::MasterRowWriter(Database& data, const QString& table, const QString& keyField,
                                 const QStringList& fields)
    : find_(data, findStatement(table, keyField, fields)),
      findAt_(data, findAtStatement(table, keyField, fields)),
      update_(data, updateStatement(table, fields)),
      insert_(data, insertStatement(table, keyField, fields))
{
}

bool MasterRowWriter::failed(const Statement& statement)
{
    error_ = statement.error();
    return false;
}

MasterRowWriter::At MasterRowWriter::writeAt(qint64 row, const QString& key, const QVariantList& values)
{
    bool found = false;
    bool held = false;
    if (findAt_.run(values + QVariantList{row, key})) {
        found = findAt_.next();
        held = found && findAt_.query().value(0).toBool();
    }
    if (!findAt_.error().isEmpty()) {
        failed(findAt_);
        return At::Failed;
    }
    findAt_.query().finish();
    if (!found) return At::NotThere;
    if (!held && !update_.run(values + QVariantList{row})) {
        failed(update_);
        return At::Failed;
    }
    return At::Written;
}

bool MasterRowWriter::write(const QString& key, const QVariantList& values, std::optional<qint64> row)
{
    const At at = row ? writeAt(*row, key, values) : At::NotThere;
    return at == At::NotThere ? write(key, values) : at == At::Written;
}

bool MasterRowWriter::write(const QString& key, const QVariantList& values)
{
    if (!find_.run(values + QVariantList{key})) return failed(find_);
    QVariant first;
    bool held = false;
    while (!held && find_.next()) {
        if (!first.isValid()) first = find_.query().value(0);
        held = find_.query().value(1).toBool();
    }
    if (!find_.error().isEmpty()) return failed(find_);
    find_.query().finish();
    if (held) return true;
    if (first.isValid()) return update_.run(values + QVariantList{first}) || failed(update_);
    return insert_.run(QVariantList{key} + values) || failed(insert_);
}

bool DeleteMasterRows(Database& data, const QString& table, const QString& keyField, const QStringList& keys,
                      const QSet<qint64>& kept, Failure& error)
{
    const QString rowsOfKey =
        QStringLiteral("select rowid from %1 where %2 = ?").arg(Database::quoteIdent(table), Database::quoteIdent(keyField));
    const QString byRow = QStringLiteral("delete from %1 where rowid = ?").arg(Database::quoteIdent(table));
    for (const QString& key : keys) {
        bool ok = false;
        const QList<QSqlRecord> rows = data.rows(rowsOfKey, {key}, &ok);
        for (qsizetype i = 0; ok && i < rows.size(); ++i) {
            const QVariant row = rows[i].value(0);
            ok = kept.contains(row.toLongLong()) || data.exec(byRow, {row});
        }
        if (!ok) {
            error = data.lastError();
            return false;
        }
    }
    return true;
}

void ShowRefusedEdits(WorkTableModel* model, const MessageCatalog& messages)
{
    ShowCellWriteFailures(model, messages);
    // Queued, as the failure box is: the grid is still closing the editor.
    QObject::connect(
        model, &WorkTableModel::editRefused, model,
        [model, &messages](int, int col, const QString& text) {
            const WorkTableModel::Column& c = model->column(col);
            const QString name = c.caption.isEmpty() ? c.field : c.caption;
            if (c.kind == WorkTableModel::Kind::Money || c.kind == WorkTableModel::Kind::Integer)
                messages.ShowRefusedNumber(name, text, Currency::fromRaw(std::numeric_limits<int64_t>::min()),
                                           Currency::fromRaw(std::numeric_limits<int64_t>::max()),
                                           c.kind == WorkTableModel::Kind::Integer ? 0 : Currency::kDecimals);
            else
                messages.ShowFailure(QStringLiteral("「%1」には入力した値を使えません。セルは元の値のままです。").arg(name),
                                     Failure(MessageCatalog::ShortValue(text)));
        },
        Qt::QueuedConnection);
}
