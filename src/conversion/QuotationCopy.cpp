#include "conversion/QuotationCopy.h"

#include "app/CodeLists.h"
#include "conversion/QuotationConflicts.h"
#include "platform/JetValue.h"
#include "platform/SqliteStatement.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <tuple>
#include <vector>

namespace tablecopy {

namespace {

// A row's quotation number as the older file holds it, for one that is no
// whole number.
QString numberAsHeld(LinkCursor& older, const Prepared& p, qsizetype number)
{
    return older.value(p.source[number]).value_or(QVariant()).toString();
}

// The quotation numbers of an older quotation table (rows without one take
// no part; one that is no whole number goes to `unread`, as the file holds
// it); nothing when it cannot be read. `read` counts its rows.
std::optional<QSet<qint64>> oldNumbers(LinkFile& Dbs, const QStringList& columns, const CopyRule& rule, int& read,
                                       QSet<QString>& unread)
{
    const Prepared p = prepare(rule, columns);
    const qsizetype number = QuotationFields(rule).number;
    QSet<qint64> numbers;
    const bool ok = forEachOldRow(Dbs, columns, rule, p, {number}, read, LinkFile::Order::Preferred,
                                  [&](const RowValues& rv, LinkCursor& older) {
        if (rv.refused.contains(number)) unread.insert(numberAsHeld(older, p, number));
        else if (!rv.values[size_t(number)].isNull()) numbers.insert(rv.values[size_t(number)].toLongLong());
        return true;
    });
    if (!ok) return std::nullopt;
    return numbers;
}

// The quotation headers: a header is found by its number among those the
// current file held. A number's second older header never reaches the
// look-up (the quotation is left out), so the headers this copy adds need
// not be found.
class HeaderKeys final : public KeyIndex {
public:
    HeaderKeys(const CopyRule& headerRule, const HeldQuotations& held) : number_(QuotationFields(headerRule).number), held_(held) {}

    bool find(const Slots& values, std::optional<qint64>& rowid, Failure&) override
    {
        rowid = held_.headerRowid(values[size_t(number_)].toLongLong());
        return true;
    }
    void added(const Slots&, qint64) override {}

private:
    const qsizetype number_;
    const HeldQuotations& held_;
};

// The quotation lines, too many to hold their keys. An older line updates a
// line the current file held before the copy: one in the same place (the
// same number, kind and line number, Null matching Null), of the same
// customer (without regard to case) and on the same day (the quotation tab
// stores a line without its time of day), the one at the same second
// first. Each current line is taken by one older line at most, and a line
// this copy wrote is never found again: every older line arrives as a line
// of its own, and as many lines are stored as the copy counts. Only the
// numbers the current file held lines of are looked up; the older lines of
// one place come one after another (the lines are read in the order of
// their places), so only the lines taken in the current place are kept.
class LineKeys final : public KeyIndex {
public:
    LineKeys(Database& data, const CopyRule& lineRule, const HeldQuotations& held)
        : f_(lineRule),
          last_(data, QStringLiteral("select max(rowid) from 見積書")),
          find_(data, QStringLiteral("select rowid, 顧客名, 日付 from 見積書 where 伝票番号 = ? and "
                                     "伝票区分 is ? and 行番号 is ? and rowid <= ? order by rowid")),
          held_(held)
    {
    }

    // Marks the lines the current file holds now as those held before the
    // copy. False (error set) when they cannot be read.
    bool start(Failure& error)
    {
        if (!last_.run({})) {
            error = last_.error();
            return false;
        }
        before_ = last_.first().toLongLong();  // 0 for an empty table
        return true;
    }

    bool find(const Slots& values, std::optional<qint64>& rowid, Failure& error) override
    {
        rowid.reset();
        if (!held_.holdsLines(values[size_t(f_.number)].toLongLong())) return true;
        const Place place{values[size_t(f_.number)].toLongLong(), whole(values[size_t(f_.kind)]),
                          whole(values[size_t(f_.row)])};
        if (place != place_) {
            place_ = place;
            taken_.clear();
        }
        int at = 0;
        bool ok = find_.reset();
        for (qsizetype i : {f_.number, f_.kind, f_.row}) ok = ok && find_.bind(++at, values[size_t(i)]);
        ok = ok && find_.bind(++at, before_);
        if (!ok || !find_.run()) {
            error = find_.error();
            return false;
        }
        const StoredValue& date = values[size_t(f_.date)];
        const Identity wanted = identity(values[size_t(f_.customer)], date);
        const QString second = date.isNull() ? QString() : secondOf(date.toString());
        std::optional<qint64> sameDay;
        while (find_.next()) {
            const qint64 id = find_.value(0).toLongLong();
            if (taken_.contains(id) || identity(find_.value(1), find_.value(2)) != wanted) continue;
            if (secondOf(find_.value(2).toString()) == second) {
                rowid = id;
                break;
            }
            if (!sameDay) sameDay = id;
        }
        if (!rowid) rowid = sameDay;
        if (rowid) taken_.append(*rowid);
        return true;
    }
    void added(const Slots&, qint64) override {}

private:
    struct Place {
        qint64 number = 0;
        std::optional<qint64> kind, row;
        bool operator==(const Place&) const = default;
    };
    static std::optional<qint64> whole(const StoredValue& v)
    {
        return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
    }
    // A stored date to the whole second: a plain date is at midnight.
    static QString secondOf(const QString& storedDate)
    {
        return storedDate.size() == 10 ? storedDate + QStringLiteral(" 00:00:00") : storedDate.left(19);
    }

    const QuotationFields f_;
    Statement last_;
    SqliteStatement find_;
    const HeldQuotations& held_;
    qint64 before_ = 0;  // the highest rowid before the copy: the rows after it are the copy's
    Place place_;
    QList<qint64> taken_;  // the current lines of place_ taken by an older line
};

// Raises the quotation counter 最大見積書番号 to the highest quotation number
// stored (headers and lines), so that a new quotation is never proposed a
// number already stored, which storing would replace. It is never lowered.
// False (error set) when it cannot be read or written.
bool RaiseCounterToStoredNumbers(Database& data, Failure& error)
{
    Statement highest(data, QStringLiteral("select max(n) from (select max(伝票番号) as n from 見積書ヘッダ "
                                           "union all select max(伝票番号) from 見積書)"));
    if (!highest.run({})) {
        error = highest.error();
        return false;
    }
    const QVariant highestStored = highest.first();
    const std::optional<qint64> top = dbv::isNull(highestStored) ? std::nullopt : JetValue::wholeNumber(highestStored);
    if (!top) return true;  // no quotation stored
    return RaiseQuotationCounter(data, *top, error);
}

// The quotations left out, as the outcomes name them.
QMap<LeftOut, QList<qint64>> byReason(const QHash<qint64, LeftOut>& left)
{
    QMap<LeftOut, QList<qint64>> named;
    for (auto it = left.cbegin(); it != left.cend(); ++it) named[it.value()] << it.key();
    for (QList<qint64>& numbers : named) std::sort(numbers.begin(), numbers.end());
    return named;
}

// Both tables into `headers` and `lines`, outcomes made for them.
void copyBoth(LinkFile& Dbs, Database& data, const CopyRule& headerRule, const CopyRule& lineRule, TableOutcome& headers,
              TableOutcome& lines)
{
    const QString linesHeldBack = QStringLiteral("見積書ヘッダを変換できないため、明細も書き込んでいません");
    const QString headersHeldBack = QStringLiteral("見積書（明細）を変換できないため、ヘッダも書き込んでいません");
    QHash<qint64, LeftOut> left;  // the quotations left out whole, by number
    QSet<QString> unread;         // and those whose number is no whole number
    const auto name = [&] {
        headers.quotationsLeftOut = lines.quotationsLeftOut = byReason(left);
        QStringList texts(unread.cbegin(), unread.cend());
        texts.sort();
        headers.unreadNumbers = lines.unreadNumbers = texts;
    };
    // A table whose quotations cannot arrive whole, as the other table cannot
    // be read: nothing of it is written, and its quotations are named.
    const auto holdBack = [&](const CopyRule& rule, const QStringList& columns, TableOutcome& out, LeftOut why,
                              const QString& reason) {
        out = TableOutcome(rule.table);
        const auto numbers = oldNumbers(Dbs, columns, rule, out.read, unread);
        if (!numbers) return fail(out, Dbs.failure());
        if (out.read == 0) return;
        fail(out, reason);
        for (qint64 n : *numbers) left.insert(n, why);
    };

    const auto headerColumns = oldColumns(Dbs, headerRule, headers);
    const auto lineColumns = oldColumns(Dbs, lineRule, lines);
    if (!headerColumns || !lineColumns) {
        if (headerColumns) holdBack(headerRule, *headerColumns, headers, LeftOut::NoLines, headersHeldBack);
        if (lineColumns) holdBack(lineRule, *lineColumns, lines, LeftOut::NoHeader, linesHeldBack);
        return name();
    }

    const auto failBoth = [&](const Failure& error) {
        fail(headers, error);
        fail(lines, error);
    };
    // Headers, lines and the counter in one transaction.
    Transaction tx(data);
    if (!tx.started()) return failBoth(data.lastError());
    Failure error;
    HeldQuotations held;
    if (!held.load(data, error)) return failBoth(error);
    left = held.leftOut(Dbs, headerRule, *headerColumns, lineRule, *lineColumns);
    const QuotationFields headerFields(headerRule), lineFields(lineRule);
    const Prepared headerPlaces = prepare(headerRule, *headerColumns), linePlaces = prepare(lineRule, *lineColumns);
    const auto numberOf = [](const RowValues& rv, const QuotationFields& f) {
        return rv.values[size_t(f.number)].toLongLong();
    };
    // A quotation found incomplete on the way (only one the current file did
    // not hold, whose rows this copy added) goes again at the end, with the
    // values its rows left unwritten.
    QSet<qint64> found;
    QHash<qint64, int> refusedHeaders, refusedLines;  // of numbers not held, where any
    const auto leave = [&](qint64 n, LeftOut why) {
        if (left.contains(n)) return;
        left.insert(n, why);
        if (!held.holds(n)) found.insert(n);
    };
    // A row whose number is no whole number: its quotation is named by the
    // number as the older file holds it.
    const auto unreadNumber = [&](const RowValues& rv, const QuotationFields& f, const Prepared& p, LinkCursor& older) {
        if (!rv.refused.contains(f.number)) return false;
        unread.insert(numberAsHeld(older, p, f.number));
        return true;
    };

    std::vector<qint64> withHeader;  // numbers of the older headers, ascending
    const RowCheck headerCheck = [&](const RowValues& rv, KeyIndex&, Failure&) {
        const qint64 n = numberOf(rv, headerFields);
        const auto at = std::lower_bound(withHeader.begin(), withHeader.end(), n);
        // Two headers under one number are two quotations: neither is taken for the other.
        if (at != withHeader.end() && *at == n) leave(n, LeftOut::TwoHeaders);
        else withHeader.insert(at, n);
        if (left.contains(n)) return Verdict::LeftOut;
        if (!rv.refused.isEmpty() && !held.holds(n)) refusedHeaders[n] += int(rv.refused.size());
        return Verdict::Copy;
    };
    const KeySkip headerKeySkip = [&](const RowValues& rv, Verdict, LinkCursor& older) {
        return unreadNumber(rv, headerFields, headerPlaces, older);
    };
    const RowCheck lineCheck = [&](const RowValues& rv, KeyIndex&, Failure&) {
        const qint64 n = numberOf(rv, lineFields);
        if (!std::binary_search(withHeader.cbegin(), withHeader.cend(), n)) leave(n, LeftOut::NoHeader);
        if (left.contains(n)) return Verdict::LeftOut;
        if (!rv.refused.isEmpty() && !held.holds(n)) refusedLines[n] += int(rv.refused.size());
        return Verdict::Copy;
    };
    int lineNumbersUnread = 0;  // lines whose 行番号 does not fit
    const KeySkip lineKeySkip = [&](const RowValues& rv, Verdict why, LinkCursor& older) {
        if (rv.refused.contains(lineFields.row)) ++lineNumbersUnread;
        if (unreadNumber(rv, lineFields, linePlaces, older)) return true;
        if (rv.values[size_t(lineFields.number)].isNull()) return false;  // a line of no quotation
        const qint64 n = numberOf(rv, lineFields);
        // A number the current file holds was decided before: it has none.
        if (!held.holds(n)) leave(n, why == Verdict::BadKey ? LeftOut::BadKey : LeftOut::EmptyKey);
        return left.contains(n);
    };

    HeaderKeys headerKeys(headerRule, held);
    LineKeys lineKeys(data, lineRule, held);
    if (!lineKeys.start(error)) return failBoth(error);
    const RowsCopied headersCopied =
        copyRows(data, Dbs, *headerColumns, headerRule, headerKeys, headers, headerCheck, headerKeySkip);
    if (headersCopied != RowsCopied::All) {
        left.clear();
        if (headersCopied == RowsCopied::ReadFailed) {
            holdBack(lineRule, *lineColumns, lines, LeftOut::NoHeader, linesHeldBack);
        } else {
            unread.clear();
            fail(lines, linesHeldBack);
        }
        return name();
    }
    RowsCopied linesCopied = copyRows(data, Dbs, *lineColumns, lineRule, lineKeys, lines, lineCheck, lineKeySkip);
    // A table none of whose line numbers can be read is damaged, or not a
    // table of quotation lines: lines cannot be told apart.
    if (linesCopied == RowsCopied::All && lines.read > 0 && lineNumbersUnread == lines.read) {
        fail(lines, QStringLiteral("旧データの見積書の行番号がどの明細からも読めません。ファイルが壊れている可能性があります"));
        linesCopied = RowsCopied::ReadFailed;
    }
    if (linesCopied != RowsCopied::All) {
        left.clear();
        fail(headers, headersHeldBack);
        if (linesCopied == RowsCopied::ReadFailed)
            for (qint64 n : withHeader) left.insert(n, LeftOut::NoLines);
        else
            unread.clear();
        return name();
    }

    // The quotations found incomplete on the way: what was written of them
    // goes again.
    Statement dropHeader(data, QStringLiteral("delete from 見積書ヘッダ where 伝票番号 = ?"));
    Statement dropLines(data, QStringLiteral("delete from 見積書 where 伝票番号 = ?"));
    for (qint64 n : std::as_const(found)) {
        for (auto [drop, out, refused] : {std::tuple{&dropHeader, &headers, refusedHeaders.value(n)},
                                          std::tuple{&dropLines, &lines, refusedLines.value(n)}}) {
            if (!drop->run({n})) {
                left.clear();
                unread.clear();
                return failBoth(drop->error());
            }
            const int rows = drop->query().numRowsAffected();
            out->copied -= rows;
            out->leftOut += rows;
            out->refused -= refused;
        }
    }
    // The counter ends above every number stored.
    if (!RaiseCounterToStoredNumbers(data, error) || !tx.commit()) {
        left.clear();
        unread.clear();
        return failBoth(error.isEmpty() ? data.lastError() : error);
    }
    name();
}

}  // namespace

QuotationOutcomes CopyQuotations(LinkFile& Dbs, Database& data, const CopyRule& headerRule, const CopyRule& lineRule)
{
    QuotationOutcomes outcomes{TableOutcome(headerRule.table), TableOutcome(lineRule.table)};
    copyBoth(Dbs, data, headerRule, lineRule, outcomes.headers, outcomes.lines);
    return outcomes;
}

}  // namespace tablecopy
