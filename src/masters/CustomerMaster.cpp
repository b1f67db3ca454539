#include "masters/CustomerMaster.h"

#include "masters/ListedRows.h"
#include "masters/MasterWrite.h"
#include "platform/SearchCondition.h"
#include "platform/Database.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>

Q_LOGGING_CATEGORY(lcCustomers, "velt.customers")

namespace {

void setError(Failure* out, const Failure& failure)
{
    qCWarning(lcCustomers).noquote() << failure;
    if (out) *out = failure;
}

const QString kList = QStringLiteral("w顧客マスタ");
const QString kCustomers = QStringLiteral("顧客マスタ");
const QString kName = QStringLiteral("顧客名");
const QStringList kListFields{QStringLiteral("顧客名"), QStringLiteral("顧客情報"), QStringLiteral("ふりがな"),
                              QStringLiteral("敬称")};

}  // namespace

std::optional<QList<CustomerRow>> FindCustomers(Database& data, const QString& nameText, const QString& kanaText,
                                                Failure* error)
{
    QStringList conditions;
    QVariantList binds;
    AddContainsCondition(conditions, binds, QStringLiteral("顧客名"), nameText);
    AddContainsCondition(conditions, binds, QStringLiteral("ふりがな"), kanaText);
    QString sql = QStringLiteral("select 顧客名, 顧客情報, ふりがな, 敬称, rowid from 顧客マスタ");
    if (!conditions.isEmpty()) sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by ふりがな collate japanese, rowid");
    auto q = data.query(sql, binds);
    if (!q) {
        setError(error, data.lastError());
        return std::nullopt;
    }
    QList<CustomerRow> rows;
    while (q->next())
        rows.append({q->value(0), q->value(1), q->value(2), q->value(3), q->value(4).toLongLong()});
    // A row part-way that cannot be read fails the whole search.
    if (q->lastError().isValid()) {
        setError(error, SqlFailure(q->lastError()));
        return std::nullopt;
    }
    return rows;
}

bool ReplaceCustomerWorkList(Database& work, const QList<CustomerRow>& rows, bool numbered, Failure* error)
{
    QList<QVariantList> values;
    QList<std::optional<qint64>> stored;
    values.reserve(rows.size());
    stored.reserve(rows.size());
    qlonglong number = 0;
    for (const CustomerRow& r : rows) {
        values.append({numbered ? QVariant(++number) : QVariant(), dbv::fromBool(false), dbv::textOrNull(r.顧客名),
                       dbv::textOrNull(r.顧客情報), dbv::textOrNull(r.ふりがな), dbv::textOrNull(r.敬称)});
        stored.append(r.stored);
    }
    return ReplaceListedRows(work, kList, QStringList{QStringLiteral("行"), QStringLiteral("チェック")} + kListFields, values,
                             stored, error);
}

std::optional<QList<CustomerRow>> ReadCustomerWorkList(Database& work, bool tickedOnly, Failure* error)
{
    Failure failure;
    const std::optional<QList<ListedRow>> listed =
        ReadListedRows(work, kList, kListFields, tickedOnly ? ListedTicks::Ticked : ListedTicks::All, &failure);
    if (!listed) {
        setError(error, failure);
        return std::nullopt;
    }
    QList<CustomerRow> rows;
    rows.reserve(listed->size());
    for (const ListedRow& r : *listed) rows.append({r.values[0], r.values[1], r.values[2], r.values[3], r.stored});
    return rows;
}

bool WriteCustomers(Database& data, const QList<CustomerRow>& rows, Failure& error)
{
    MasterRowWriter writer(data, kCustomers, kName, kListFields.mid(1));
    for (const CustomerRow& r : rows) {
        const QString name = dbv::text(r.顧客名);
        if (name.isEmpty()) continue;
        if (!writer.write(name, {dbv::textOrNull(r.顧客情報), dbv::textOrNull(r.ふりがな), dbv::textOrNull(r.敬称)}, r.stored)) {
            error = writer.error();
            return false;
        }
    }
    return true;
}

bool DeleteCustomers(Database& data, const QList<CustomerRow>& rows, const QSet<qint64>& kept, Failure& error)
{
    QStringList names;
    for (const CustomerRow& r : rows)
        if (!dbv::text(r.顧客名).isEmpty()) names << dbv::text(r.顧客名);
    return DeleteMasterRows(data, kCustomers, kName, names, kept, error);
}

std::optional<QSet<qint64>> KeptCustomers(Database& work, Failure* error)
{
    return KeptStoredRows(work, kList, error);
}
