#pragma once
// Rules of 商品マスタ that the quotation tab and the product window share:
// the product name as a quotation line keeps it (trimmed, at most 50 bytes of
// Shift-JIS) and as the master keeps it (trimmed, any length), and the
// product-detail panel's store (one product and its new code values).

#include "platform/Currency.h"
#include "platform/Failure.h"
#include "platform/JapaneseText.h"

#include <QString>
#include <optional>

class Database;
struct SettingsRecord;

// 品名, in Shift-JIS bytes.
constexpr int kProductNameBytes = 50;
// A text cut to what a quotation line's 品名 holds (platform/JapaneseText.h).
inline QString CutToShiftJis(const QString& text)
{
    return CutToShiftJis(text, kProductNameBytes);
}


// The product name as a quotation line keeps it: leading and trailing blanks
// (half- and full-width) removed, then cut to its longest beginning of whole
// characters that fits in 50 bytes of Shift-JIS.
QString NormalizeProductName(const QString& name);

// The product name as 商品マスタ keeps a name typed or imported (the product
// window's list and panel, the link import): leading and trailing blanks
// (half- and full-width) removed, never cut, so that a product listed under
// a long name is edited under that name. Only a quotation line is limited
// to 50 bytes. A name stored with blanks at its ends (older data) stays a
// name of its own.
QString ProductMasterName(const QString& name);

// The " order by ..." clause of a product list by the 商品表示順 setting:
// 品名 then ふりがな for "品名順", otherwise ふりがな then 品名, both in
// Japanese order (platform/JapaneseOrder.h).
QString ProductListOrderBy(const QString& setting);

// The fields of the product-detail panel. There is no 非課税: an existing
// product keeps its flag, a new one takes the table's default.
struct ProductDetail {
    QString 品名;  // the name it is stored under, not empty
    QString 入数;
    std::optional<Currency> 単価;
    QString 単位;
    QString 商品区分;
    QString ふりがな;
};

// Stores the product (empty texts as Null): over the stored product whose
// rowid *row holds (when row is given and holds one: the product the panel
// shows) while that product is still named 品名 exactly, so that of a name
// stored twice the one shown is written; otherwise under 品名 exactly as
// given (edits the first row of that name or adds one). Offers its non-empty
// 入数, 単位 and 商品区分 to their code lists (入数 under the kind the
// 入数列タイトル setting names), all in one transaction on the data database.
// Once stored, *row holds the rowid of the product written. False, with the
// database's words in error and nothing written (row unchanged), when any of
// it failed.
bool StoreProductDetail(Database& data, const SettingsRecord& settings, const ProductDetail& product,
                        Failure* error = nullptr, std::optional<qint64>* row = nullptr);
