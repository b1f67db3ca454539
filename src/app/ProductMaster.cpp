#include "app/ProductMaster.h"

#include "app/CodeLists.h"
#include "app/SettingsRecord.h"
#include "platform/Database.h"

QString NormalizeProductName(const QString& name)
{
    return CutToShiftJis(TrimBlanks(name));
}

QString ProductMasterName(const QString& name)
{
    return TrimBlanks(name);
}

QString ProductListOrderBy(const QString& setting)
{
    return setting == QStringLiteral("品名順") ? QStringLiteral(" order by 品名 collate japanese, ふりがな collate japanese")
                                             : QStringLiteral(" order by ふりがな collate japanese, 品名 collate japanese");
}

bool StoreProductDetail(Database& data, const SettingsRecord& settings, const ProductDetail& product, Failure* error,
                        std::optional<qint64>* row)
{
    // Afterwards a code value is in its list, or the list has no free slot
    // left; a list that could not be written fails the store.
    auto offer = [&data](const QString& kcode, const QString& value) {
        return value.isEmpty() || AutoEntryCode(data, kcode, value) != CodeEntry::Failed;
    };
    const Fields values{{QStringLiteral("品名"), product.品名},
                        {QStringLiteral("入数"), dbv::textOrNull(product.入数)},
                        {QStringLiteral("単価"), Currency::toDb(product.単価)},
                        {QStringLiteral("単位"), dbv::textOrNull(product.単位)},
                        {QStringLiteral("商品区分"), dbv::textOrNull(product.商品区分)},
                        {QStringLiteral("ふりがな"), dbv::textOrNull(product.ふりがな)}};
    // The row shown while it holds the name; otherwise the first of the name, or a new one.
    auto store = [&]() -> std::optional<qint64> {
        if (row && *row) {
            QStringList sets;
            QVariantList binds;
            for (const auto& [c, v] : values) {
                sets << Database::quoteIdent(c) + QStringLiteral(" = ?");
                binds << v;
            }
            if (!data.exec(QStringLiteral("update 商品マスタ set %1 where rowid = ? and 品名 = ?").arg(sets.join(QLatin1Char(','))),
                           binds + QVariantList{**row, product.品名}))
                return std::nullopt;
            if (data.changes() > 0) return **row;
        }
        if (!data.upsert(QStringLiteral("商品マスタ"), {{QStringLiteral("品名"), product.品名}}, values)) return std::nullopt;
        bool ok = false;
        const QVariant first = data.scalar(QStringLiteral("select rowid from 商品マスタ where 品名 = ? order by rowid limit 1"),
                                         {product.品名}, &ok);
        if (!ok) return std::nullopt;
        return first.toLongLong();
    };
    Transaction tx(data);
    std::optional<qint64> stored;
    const bool ok = tx.started() && !product.品名.isEmpty() && (stored = store())
                    && offer(PackCodeKind(settings), product.入数) && offer(QStringLiteral("単位"), product.単位)
                    && offer(QStringLiteral("商品区分"), product.商品区分) && tx.commit();
    if (!ok) {
        if (error) *error = data.lastError();
        tx.rollback();
        return false;
    }
    if (row) *row = stored;
    return true;
}
