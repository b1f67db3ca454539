#pragma once
// The stored row behind each row of a master list (w顧客マスタ, w商品マスタ).
//
// A list read from 顧客マスタ or 商品マスタ is written back row by row to the
// very rows it was read from: older data can hold one name twice (two
// products 座金, two customers 山田), and an edit of the second must never
// land on the first, nor a deletion take both. Rows a list gets from anywhere
// else (a link import) stand for no stored row and are written by name.
//
// The link of a list row to its stored row (the stored row's rowid) is kept
// in the work connection's temporary schema, never in the work file, whose
// tables keep their layout: it lasts as long as the connection and is gone
// at the next start. Any row that enters the work table by other means than
// ReplaceListedRows starts without a link.

#include "platform/Failure.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Database;

// Replaces every row of the work table by rows (values of columns), as
// ReplaceWorkRows does, and links row i to the stored row whose rowid is
// stored[i] (nothing: a row of no stored row); stored is as long as rows or
// empty. One transaction: false, with the database's words in error, when
// anything failed, and then the table and its links are as they were.
bool ReplaceListedRows(Database& work, const QString& table, const QStringList& columns,
                       const QList<QVariantList>& rows, const QList<std::optional<qint64>>& stored,
                       Failure* error = nullptr);

// A row of a master list: the values of the columns asked for, in their
// order, and the rowid of the stored row it was read from, if any.
struct ListedRow {
    QVariantList values;
    std::optional<qint64> stored;
};

// Which rows of a list to read, by their tick (チェック).
enum class ListedTicks { All, Ticked, Unticked };

// The rows of the work table in table order, those of ticks only. Nothing,
// with the database's words in error, when they cannot be read.
std::optional<QList<ListedRow>> ReadListedRows(Database& work, const QString& table, const QStringList& columns,
                                               ListedTicks ticks = ListedTicks::All, Failure* error = nullptr);

// The stored rows the unticked rows of the list were read from: the rows the
// list still shows once its ticked rows are deleted. Nothing, with the
// database's words in error, when they cannot be read.
std::optional<QSet<qint64>> KeptStoredRows(Database& work, const QString& table, Failure* error = nullptr);

// The rowid of the stored row the work table's row workRowid was read from;
// nothing for a row of no stored row (or when the link cannot be read).
std::optional<qint64> StoredRowOf(Database& work, const QString& table, qint64 workRowid);
