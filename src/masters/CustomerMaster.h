#pragma once
// The customer master 顧客マスタ (data database) and its edit copy
// w顧客マスタ (work database), as the customer window and the link import read
// and write them. Plain routines over the two databases; the window adds the
// questions, the busy label and the messages.
//
// Values are text or Null; an empty text is written as Null.

#include "platform/Failure.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Database;

// Columns of w顧客マスタ, in their order, as the customer window's grid shows them.
namespace CustomerListColumn {
enum { 行 = 0, チェック = 1, 顧客名 = 2, 顧客情報 = 3, ふりがな = 4, 敬称 = 5 };
}

struct CustomerRow {
    QVariant 顧客名;
    QVariant 顧客情報;
    QVariant ふりがな;
    QVariant 敬称;
    // The rowid of the stored customer the row was read from; nothing for a
    // row of no stored customer (typed, or imported from a linked application).
    std::optional<qint64> stored;
};

// The customers whose 顧客名 contains nameText and whose ふりがな contains
// kanaText (an empty text leaves its field unfiltered), ordered by ふりがな
// in Japanese order (Null first), then as stored, each with its rowid. The
// texts are matched as substrings, "*" standing for any text and "?" for any
// one character ("%", "_" and quotes are plain characters; Latin letters in
// either case). Nothing when the query fails (error set).
std::optional<QList<CustomerRow>> FindCustomers(Database& data, const QString& nameText, const QString& kanaText,
                                                Failure* error = nullptr);

// Replaces every row of w顧客マスタ by rows, in their order, in one
// transaction: 行 = 1, 2, ... when numbered, else Null; チェック unticked;
// each row linked to its stored customer (masters/ListedRows.h). False
// (error set, the table as it was) when a statement fails.
bool ReplaceCustomerWorkList(Database& work, const QList<CustomerRow>& rows, bool numbered, Failure* error = nullptr);

// The rows of w顧客マスタ in table order, each with the stored customer it
// was read from; with ticked, only the ticked ones.
std::optional<QList<CustomerRow>> ReadCustomerWorkList(Database& work, bool tickedOnly, Failure* error = nullptr);

// Writes each row into 顧客マスタ by MasterRowWriter: a row read from a
// stored customer is written back to that very customer while it still has
// the row's 顧客名 (a name stored twice keeps both customers apart); any
// other row (typed, imported, or renamed in the list) is written under its
// 顧客名 exactly as it stands, the first stored customer of that name edited
// or one added, so that of two such rows with one name the later one's
// values remain. A customer that holds the row's values already is left as
// it is (a list saved without an edit changes nothing). Rows without 顧客名
// are skipped. No transaction of its own: the caller runs it inside one.
// False (error set) when a statement fails.
bool WriteCustomers(Database& data, const QList<CustomerRow>& rows, Failure& error);

// Deletes every customer of the rows' 顧客名 from 顧客マスタ (an empty name
// deletes nothing), except the customers in kept (KeptCustomers: those the
// list still shows); like WriteCustomers, inside the caller's transaction.
bool DeleteCustomers(Database& data, const QList<CustomerRow>& rows, const QSet<qint64>& kept, Failure& error);

// The rowids of the stored customers the unticked rows of w顧客マスタ were
// read from. Nothing (error set) when the list cannot be read.
std::optional<QSet<qint64>> KeptCustomers(Database& work, Failure* error = nullptr);
