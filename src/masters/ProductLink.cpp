#include "masters/ProductLink.h"

#include "app/CodeLists.h"
#include "app/ProductMaster.h"
#include "app/StartupChecks.h"
#include "linkfile/LinkFile.h"
#include "platform/Database.h"

#include <QFileInfo>
#include <optional>

namespace {

const QString kTable = QStringLiteral("商品マスタ");

// A link yes/no value as 0/1 (Jet keeps yes as -1); Null stays Null;
// nothing for a value that is no yes/no.
std::optional<QVariant> yesNoValue(const QVariant& v)
{
    if (dbv::isNull(v)) return QVariant();
    if (v.typeId() == QMetaType::Bool) return dbv::fromBool(v.toBool());
    bool ok = false;
    const double n = v.toString().toDouble(&ok);
    if (!ok) return std::nullopt;
    return dbv::fromBool(n != 0);
}

Failure badValue(const QString& column, const QVariant& v)
{
    return Failure(QStringLiteral("テーブル「%1」の列「%2」の値「%3」を読み込めません。").arg(kTable, column, v.toString()));
}

// A price as the file holds it: ten-thousandths of a yen in a file of the
// program's own (as it stores them), yen in any other.
std::optional<Currency> price(const QVariant& v, bool ownFormat)
{
    if (!ownFormat) return LinkFile::toCurrency(v);
    if (!dbv::isIntegral(v)) return std::nullopt;
    return Currency::fromRaw(v.toLongLong());
}

}  // namespace

QStringList ProductLinkColumns(const QString& application)
{
    if (application == u"Dovan請求書" || application == u"Tesra請求書" || application == u"Tesra納品書")
        return {QStringLiteral("品名"), QStringLiteral("入数"), QStringLiteral("単位"), QStringLiteral("単価"),
                QStringLiteral("非課税"), QStringLiteral("ふりがな")};
    if (application == u"Grevo請求書")
        return {QStringLiteral("品名"), QStringLiteral("単位"), QStringLiteral("単価"), QStringLiteral("非課税"),
                QStringLiteral("ふりがな")};
    return {};
}

ProductLinkResult ImportProductLink(const QString& path, const QStringList& columns, Database& work)
{
    ProductLinkResult result;
    LinkFile link;
    if (!link.open(path)) {
        result.error = link.failure();
        return result;
    }
    const ProgramDataFile kind = ProgramDataFileKind(link);
    // An unmarked data file of the program: whether its 単価 holds yen or
    // ten-thousandths cannot be told, so it is not read; one start of this
    // build on that file marks it.
    if (kind == ProgramDataFile::Unmarked) {
        result.error = Failure(QStringLiteral("「%1」は、このプログラムの以前の版のデータファイルのようです。単価が円で書かれているかを"
                                              "確かめられないため、読み込みません。そのファイルを使っているパソコンで、この版のプログラムを"
                                              "一度起動してから、もう一度やり直してください。")
                                   .arg(QFileInfo(path).fileName()));
        return result;
    }
    const bool ownFormat = kind == ProgramDataFile::Marked;
    const std::optional<LinkTable> table = link.rows(kTable, {QStringLiteral("ふりがな")});
    if (!table) {
        result.error = link.failure();
        return result;
    }
    for (const QString& c : columns) {
        if (!table->hasColumn(c)) {
            result.error = Failure(QStringLiteral("テーブル「%1」に列「%2」がありません。").arg(table->name, c));
            return result;
        }
    }
    const bool withPack = columns.contains(QStringLiteral("入数"));

    // Every row converted before the list is touched.
    QList<QVariantList> rows;
    rows.reserve(table->rows.size());
    for (const LinkRow& r : table->rows) {
        const QVariant stated = r.value(QStringLiteral("単価"));
        const std::optional<Currency> amount = dbv::isNull(stated) ? std::nullopt : price(stated, ownFormat);
        if (!dbv::isNull(stated) && !amount) {
            result.error = badValue(QStringLiteral("単価"), stated);
            return result;
        }
        const QVariant flag = r.value(QStringLiteral("非課税"));
        const std::optional<QVariant> taxFree = yesNoValue(flag);
        if (!taxFree) {
            result.error = badValue(QStringLiteral("非課税"), flag);
            return result;
        }
        rows.append({dbv::textOrNull(ProductMasterName(dbv::text(r.value(QStringLiteral("品名"))))),
                     withPack ? dbv::textOrNull(r.value(QStringLiteral("入数"))) : QVariant(),
                     dbv::textOrNull(r.value(QStringLiteral("単位"))), Currency::toDb(amount), *taxFree,
                     dbv::textOrNull(r.value(QStringLiteral("ふりがな")))});
    }

    result.ok = ReplaceWorkRows(work, QStringLiteral("w商品マスタ"),
                                {QStringLiteral("品名"), QStringLiteral("入数"), QStringLiteral("単位"),
                                 QStringLiteral("単価"), QStringLiteral("非課税"), QStringLiteral("ふりがな")},
                                rows, &result.error);
    if (result.ok) result.rows = static_cast<int>(rows.size());
    return result;
}
