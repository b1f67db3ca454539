#pragma once
// The quotations a data conversion leaves out whole, found before either
// quotation table is written: a quotation arrives with its header and all
// its lines, or not at all, and never takes the number of another one.
//
// A quotation is its number, its customer and its day. An older quotation
// whose number the current file holds is the same quotation, updated, only
// when the older file has one header under that number, of the customer
// and day of the current header (of the current lines, all of one customer
// and day, when the current file holds lines alone); and, when both files
// hold lines of it, each current line's customer and day is one of the
// older lines' (else the older lines would sit beside lines of another
// customer or day). Otherwise it is left out: NoHeader when the older file
// has no header under the number, TwoHeaders when it has more than one,
// else Conflict. A stale older line of the current customer does not make
// another customer's older quotation the current one. One that is the same
// is still left out when a line of it has an empty key or a key that does
// not fit (EmptyKey, BadKey).

#include "conversion/TableCopy.h"

#include <QHash>
#include <optional>
#include <utility>
#include <vector>

namespace tablecopy {

// The fields of a quotation rule (headers or lines) that the conflict
// check and the line look-ups read, found by their columns' names; -1 for
// one the rule lacks (a header has no kind or line number).
struct QuotationFields {
    explicit QuotationFields(const CopyRule& rule);
    qsizetype number, customer, date, kind, row;
};

// Who and when a stored quotation (header or line) belongs to: its customer
// (without regard to case, as Jet compared names) and the day of its date
// (the quotation tab stores a date without the time of day an older line
// may carry), Null told from an empty text.
using Identity = std::pair<QString, QString>;
Identity identity(const QVariant& customer, const QVariant& storedDate);
// The same of an older row's values.
Identity identity(const StoredValue& customer, const StoredValue& storedDate);

// The quotations the current file held before the copy, by number, and
// those of them whose older quotation is left out. Small per quotation: a
// file may hold a hundred thousand.
class HeldQuotations {
public:
    // Reads who and when each current quotation is. False (error set) when
    // the current file cannot be read.
    bool load(Database& data, Failure& error);

    // The older quotations under the numbers held that are left out, with
    // the reason. The older tables are read as the rules read them, over
    // the columns the copy found in them (a table that cannot be read adds
    // nothing: its copy fails on its own).
    QHash<qint64, LeftOut> leftOut(LinkFile& Dbs, const CopyRule& headerRule, const QStringList& headerColumns,
                                   const CopyRule& lineRule, const QStringList& lineColumns);

    bool holds(qint64 number) const { return held_.contains(number); }
    bool holdsLines(qint64 number) const;
    // The rowid of the current header of the number (the first one).
    std::optional<qint64> headerRowid(qint64 number) const;

private:
    // A customer and a day, each as a number given to its text (0 for Null).
    // Numbers keep a quotation held in a few bytes: holding the texts
    // themselves (as Identity), the run over converted data in
    // bench_conversion --sqlite 100000 peaked at 101 MB against 51 MB
    // (target 120), with the bench's short customer names.
    struct Who {
        quint32 customer = 0;
        quint32 day = 0;
        bool operator==(const Who&) const = default;
    };
    struct Held {
        qint64 headerRowid = 0;
        Who header;             // the current header's, when hasHeader
        Who line;               // a current line's, when hasLines
        quint32 moreLines = 0;  // 1 + the index in moreLines_ when the current lines have other ones too
        Who olderHeader;        // the older header's, when olderHeaders is 1
        quint8 olderHeaders = 0;  // older headers under the number, counted to 2
        bool hasHeader = false;
        bool hasLines = false;
        bool olderLines = false;  // the older file has lines of it
        bool lineSeen = false;    // an older line is of `line`'s customer and day
        std::optional<LeftOut> problem;  // an older line with an empty key or one that does not fit
    };
    // The number given to a text, made when asked; without `make`, a number
    // no text of the current file has when it has none.
    quint32 textNumber(QHash<QString, quint32>& numbers, const QString& text, bool make);
    Who who(const QVariant& customer, const QVariant& storedDate, bool make);
    void currentLine(Held& held, const Who& who);
    void olderLine(Held& held, const Who& who);
    // Whether the current file's quotation is the older one, updated.
    bool same(const Held& held) const;

    QHash<qint64, Held> held_;
    // The further customers and days of current lines, and whether an older
    // line has each: few quotations have lines of more than one.
    std::vector<std::vector<std::pair<Who, bool>>> moreLines_;
    QHash<QString, quint32> customers_, days_;  // while the current file is compared
};

}  // namespace tablecopy
