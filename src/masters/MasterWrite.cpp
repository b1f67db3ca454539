#include "masters/MasterWrite.h"

#include "app/BusyPanel.h"
#include "app/MessageCatalog.h"
#include "app/Session.h"
#include "app/CellWriteFailures.h"
#include "platform/Database.h"
#include "platform/WorkTableModel.h"

#include <QLoggingCategory>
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

std::optional<bool> StoredUnder(Database& data, const QString& table, const QString& field, const QString& value,
                                Failure* error)
{
    bool ok = false;
    const QVariant found = data.scalar(QStringLiteral("select 1 from %1 where %2 = ? limit 1")
                                           .arg(Database::quoteIdent(table), Database::quoteIdent(field)),
                                       {value}, &ok);
    if (!ok) {
        if (error) *error = data.lastError();
        return std::nullopt;
    }
    return found.isValid();
}

namespace {

QString findStatement(const QString& table, const QString& keyField, const QStringList& fields)
{
    // Each row of the key, first by rowid, and whether it holds the values.
    QStringList same{QStringLiteral("1")};
    for (const QString& f : fields)
        same << QStringLiteral("coalesce(%1, '') is coalesce(?, '')").arg(Database::quoteIdent(f));
    return QStringLiteral("select rowid, %1 from %2 where %3 = ? order by rowid")
        .arg(same.join(QStringLiteral(" and ")), Database::quoteIdent(table), Database::quoteIdent(keyField));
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
      update_(data, updateStatement(table, fields)),
      insert_(data, insertStatement(table, keyField, fields))
{
}

bool MasterRowWriter::failed(const Statement& statement)
{
    error_ = statement.error();
    return false;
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
