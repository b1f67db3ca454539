#include "masters/ProductList.h"

#include "app/CodeLists.h"
#include "app/ProductMaster.h"
#include "platform/SearchCondition.h"
#include "masters/ListedRows.h"
#include "masters/MasterWrite.h"
#include "platform/Database.h"

#include <QSqlError>

namespace {

// The seven product fields, in the order of both tables.
const QStringList kFields{QStringLiteral("品名"), QStringLiteral("商品区分"), QStringLiteral("入数"),
                          QStringLiteral("単位"), QStringLiteral("単価"), QStringLiteral("非課税"),
                          QStringLiteral("ふりがな")};
const QString kFieldList = kFields.join(QStringLiteral(", "));
const QString kProducts = QStringLiteral("商品マスタ");
const QString kList = QStringLiteral("w商品マスタ");

}  // namespace

bool FillProductList(Database& data, Database& work, const ProductFilter& filter, const QString& order, Failure* error)
{
    QStringList conditions;
    QVariantList binds;
    AddContainsCondition(conditions, binds, QStringLiteral("品名"), filter.品名);
    AddContainsCondition(conditions, binds, QStringLiteral("ふりがな"), filter.かな);
    if (!filter.商品区分.isEmpty()) {
        conditions << QStringLiteral("商品区分 = ?");
        binds << filter.商品区分;
    }
    QString sql = QStringLiteral("select rowid, ") + kFieldList + QStringLiteral(" from 商品マスタ");
    if (!conditions.isEmpty()) sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    sql += ProductListOrderBy(order);

    // Read first; the list changes only when everything was read.
    auto products = data.query(sql, binds);
    if (!products) {
        if (error) *error = data.lastError();
        return false;
    }
    QList<QVariantList> rows;
    QList<std::optional<qint64>> stored;
    while (products->next()) {
        QVariantList row;
        row.reserve(7);
        for (int c = 1; c <= 7; ++c) row.append(products->value(c));
        rows.append(std::move(row));
        stored.append(products->value(0).toLongLong());
    }
    if (products->lastError().isValid()) {
        if (error) *error = SqlFailure(products->lastError());
        return false;
    }
    return ReplaceListedRows(work, kList, kFields, rows, stored, error);
}

std::optional<ProductName> ProductNameToWrite(Database& data, const QString& text, Failure* error)
{
    const QString product = QStringLiteral("商品マスタ");
    const QString field = QStringLiteral("品名");
    const std::optional<bool> exact = StoredUnder(data, product, field, text, error);
    if (!exact) return std::nullopt;
    const QString typed = ProductMasterName(text);
    if (*exact || typed == text) return ProductName{text, *exact};
    const std::optional<bool> stored = StoredUnder(data, product, field, typed, error);
    if (!stored) return std::nullopt;
    return ProductName{typed, *stored};
}

bool SaveProductList(Database& data, Database& work, Failure* error)
{
    const std::optional<QList<ListedRow>> rows = ReadListedRows(work, kList, kFields, ListedTicks::All, error);
    if (!rows) return false;
    Failure writeError;
    const bool done = WriteAllOrNothing(data, [&] {
        MasterRowWriter writer(data, kProducts, kFields.first(), kFields.mid(1));
        for (const ListedRow& r : *rows) {
            const QString listed = dbv::text(r.values.first());
            const QString typed = ProductMasterName(listed);
            if (typed.isEmpty()) continue;
            const QVariantList values = r.values.mid(1);
            // Back to the product the row was read from, while it has the listed name.
            const MasterRowWriter::At at =
                r.stored ? writer.writeAt(*r.stored, listed, values) : MasterRowWriter::At::NotThere;
            if (at == MasterRowWriter::At::Written) continue;
            // A name without blanks at its ends is written as it stands.
            std::optional<ProductName> name{ProductName{listed}};
            if (at == MasterRowWriter::At::NotThere && typed != listed) name = ProductNameToWrite(data, listed);
            if (!name) return false;
            if (at == MasterRowWriter::At::Failed || !writer.write(name->name, values)) {
                writeError = writer.error();
                return false;
            }
        }
        return true;
    }, error);
    if (!done && error && !writeError.isEmpty()) *error = writeError;
    return done;
}

bool DeleteTickedProducts(Database& data, Database& work, Failure* error)
{
    const std::optional<QList<ListedRow>> ticked = ReadListedRows(work, kList, {kFields.first()}, ListedTicks::Ticked, error);
    if (!ticked) return false;
    if (ticked->isEmpty()) return true;
    const std::optional<QSet<qint64>> kept = KeptStoredRows(work, kList, error);
    if (!kept) return false;
    QStringList names;
    for (const ListedRow& r : *ticked)
        if (!dbv::isNull(r.values.first())) names << r.values.first().toString();  // a row without a name names no product
    // The list's rows go in a transaction of the work file that is committed
    // before the products' deletion: a list that cannot lose them leaves the
    // products stored (a later 登録 must not write deleted products back),
    // and a deletion that fails after the list lost them only hides stored
    // products until the next 読込.
    Failure statementError;
    Failure workError;
    Failure dataError;
    bool listDone = false;
    const bool done = WriteAllOrNothing(data, [&] {
        return listDone = WriteAllOrNothing(work, [&] {
            if (!DeleteMasterRows(data, kProducts, kFields.first(), names, *kept, statementError)) return false;
            if (work.exec(QStringLiteral("delete from w商品マスタ where チェック <> 0"))) return true;
            statementError = work.lastError();
            return false;
        }, &workError);
    }, &dataError);
    if (!done && error) *error = !statementError.isEmpty() ? statementError : !listDone ? workError : dataError;
    return done;
}
