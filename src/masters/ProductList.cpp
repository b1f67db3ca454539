#include "masters/ProductList.h"

#include "app/CodeLists.h"
#include "app/ProductMaster.h"
#include "platform/SearchCondition.h"
#include "masters/MasterWrite.h"
#include "platform/Database.h"

#include <QSqlError>
#include <QSqlRecord>

namespace {

// The seven product fields, in the order of both tables.
const QStringList kFields{QStringLiteral("品名"), QStringLiteral("商品区分"), QStringLiteral("入数"),
                          QStringLiteral("単位"), QStringLiteral("単価"), QStringLiteral("非課税"),
                          QStringLiteral("ふりがな")};
const QString kFieldList = kFields.join(QStringLiteral(", "));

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
    QString sql = QStringLiteral("select ") + kFieldList + QStringLiteral(" from 商品マスタ");
    if (!conditions.isEmpty()) sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    sql += ProductListOrderBy(order);

    // Read first; the list changes only when everything was read.
    auto products = data.query(sql, binds);
    if (!products) {
        if (error) *error = data.lastError();
        return false;
    }
    QList<QVariantList> rows;
    while (products->next()) {
        QVariantList row;
        row.reserve(7);
        for (int c = 0; c < 7; ++c) row.append(products->value(c));
        rows.append(std::move(row));
    }
    if (products->lastError().isValid()) {
        if (error) *error = SqlFailure(products->lastError());
        return false;
    }
    return ReplaceWorkRows(work, QStringLiteral("w商品マスタ"), kFields, rows, error);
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
    bool ok = false;
    const QList<QSqlRecord> rows =
        work.rows(QStringLiteral("select ") + kFieldList + QStringLiteral(" from w商品マスタ order by rowid"), {}, &ok);
    if (!ok) {
        if (error) *error = work.lastError();
        return false;
    }
    Failure writeError;
    const bool done = WriteAllOrNothing(data, [&] {
        MasterRowWriter writer(data, QStringLiteral("商品マスタ"), kFields.first(), kFields.mid(1));
        for (const QSqlRecord& r : rows) {
            const QString listed = dbv::text(r.value(0));
            const QString typed = ProductMasterName(listed);
            if (typed.isEmpty()) continue;
            // A name without blanks at its ends is written as it stands.
            std::optional<ProductName> name{ProductName{listed}};
            if (typed != listed) name = ProductNameToWrite(data, listed);
            if (!name) return false;
            QVariantList values;
            for (int c = 1; c < r.count(); ++c) values.append(r.value(c));
            if (!writer.write(name->name, values)) {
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
    bool ok = false;
    const QList<QSqlRecord> ticked =
        work.rows(QStringLiteral("select 品名 from w商品マスタ where チェック <> 0"), {}, &ok);
    if (!ok) {
        if (error) *error = work.lastError();
        return false;
    }
    if (ticked.isEmpty()) return true;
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
            for (const QSqlRecord& r : ticked) {
                if (dbv::isNull(r.value(0))) continue;  // a row without a name names no product
                if (!data.exec(QStringLiteral("delete from 商品マスタ where 品名 = ?"), {r.value(0).toString()})) {
                    statementError = data.lastError();
                    return false;
                }
            }
            if (work.exec(QStringLiteral("delete from w商品マスタ where チェック <> 0"))) return true;
            statementError = work.lastError();
            return false;
        }, &workError);
    }, &dataError);
    if (!done && error) *error = !statementError.isEmpty() ? statementError : !listDone ? workError : dataError;
    return done;
}
