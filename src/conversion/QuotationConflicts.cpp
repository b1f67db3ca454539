#include "conversion/QuotationConflicts.h"

#include <algorithm>
#include <limits>

namespace tablecopy {

namespace {

// The day of a stored date: 'YYYY-MM-DD', with or without a time of day.
QString dayOf(const QString& storedDate)
{
    return storedDate.left(10);
}

QVariant variantOf(const StoredValue& v)
{
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

// The number of an older text that no text of the current file has.
constexpr quint32 kUnknown = std::numeric_limits<quint32>::max();

}  // namespace

QuotationFields::QuotationFields(const CopyRule& rule)
    : number(rule.field(QStringLiteral("伝票番号"))), customer(rule.field(QStringLiteral("顧客名"))),
      date(rule.field(QStringLiteral("日付"))), kind(rule.field(QStringLiteral("伝票区分"))),
      row(rule.field(QStringLiteral("行番号")))
{
}

Identity identity(const QVariant& customer, const QVariant& storedDate)
{
    const auto part = [](const QVariant& v, bool date) {
        if (dbv::isNull(v)) return QStringLiteral("N");
        return QStringLiteral("T") + (date ? dayOf(v.toString()) : v.toString().toCaseFolded());
    };
    return {part(customer, false), part(storedDate, true)};
}

Identity identity(const StoredValue& customer, const StoredValue& storedDate)
{
    return identity(variantOf(customer), variantOf(storedDate));
}

quint32 HeldQuotations::textNumber(QHash<QString, quint32>& numbers, const QString& text, bool make)
{
    const auto it = numbers.constFind(text);
    if (it != numbers.cend()) return *it;
    if (!make) return kUnknown;
    const quint32 n = quint32(numbers.size()) + 1;
    numbers.insert(text, n);
    return n;
}

HeldQuotations::Who HeldQuotations::who(const QVariant& customer, const QVariant& storedDate, bool make)
{
    Who w;
    if (!dbv::isNull(customer)) w.customer = textNumber(customers_, customer.toString().toCaseFolded(), make);
    if (!dbv::isNull(storedDate)) w.day = textNumber(days_, dayOf(storedDate.toString()), make);
    return w;
}

void HeldQuotations::currentLine(Held& held, const Who& who)
{
    if (!held.hasLines) {
        held.hasLines = true;
        held.line = who;
        return;
    }
    if (held.line == who) return;
    if (held.moreLines == 0) {
        moreLines_.emplace_back();
        held.moreLines = quint32(moreLines_.size());
    }
    auto& more = moreLines_[held.moreLines - 1];
    if (std::none_of(more.cbegin(), more.cend(), [&](const auto& m) { return m.first == who; })) more.emplace_back(who, false);
}

void HeldQuotations::olderLine(Held& held, const Who& who)
{
    held.olderLines = true;
    if (!held.hasLines) return;
    if (held.line == who) held.lineSeen = true;
    if (held.moreLines == 0) return;
    for (auto& [line, seen] : moreLines_[held.moreLines - 1])
        if (line == who) seen = true;
}

bool HeldQuotations::same(const Held& held) const
{
    const Who& older = held.olderHeader;
    if (held.hasHeader ? !(held.header == older) : !(held.line == older && held.moreLines == 0)) return false;
    if (!held.hasLines || !held.olderLines) return true;
    if (!held.lineSeen) return false;
    if (held.moreLines == 0) return true;
    const auto& more = moreLines_[held.moreLines - 1];
    return std::all_of(more.cbegin(), more.cend(), [](const auto& m) { return m.second; });
}

bool HeldQuotations::load(Database& data, Failure& error)
{
    held_.clear();
    moreLines_.clear();
    customers_.clear();
    days_.clear();
    auto headers = data.query(QStringLiteral("select rowid, 伝票番号, 顧客名, 日付 from 見積書ヘッダ "
                                             "where 伝票番号 is not null order by rowid"));
    if (!headers) {
        error = data.lastError();
        return false;
    }
    while (headers->next()) {
        Held& h = held_[headers->value(1).toLongLong()];
        if (h.hasHeader) continue;  // the first header of a number is its header
        h.hasHeader = true;
        h.headerRowid = headers->value(0).toLongLong();
        h.header = who(headers->value(2), headers->value(3), true);
    }
    // A damaged page ends the walk part-way: the numbers held are then not known.
    if (headers->lastError().isValid()) {
        error = SqlFailure(headers->lastError(), data.connection());
        return false;
    }
    auto lines = data.query(QStringLiteral("select distinct 伝票番号, 顧客名, substr(日付, 1, 10) from 見積書 "
                                           "where 伝票番号 is not null"));
    if (!lines) {
        error = data.lastError();
        return false;
    }
    while (lines->next()) currentLine(held_[lines->value(0).toLongLong()], who(lines->value(1), lines->value(2), true));
    if (lines->lastError().isValid()) {
        error = SqlFailure(lines->lastError(), data.connection());
        return false;
    }
    return true;
}

bool HeldQuotations::holdsLines(qint64 number) const
{
    const auto it = held_.constFind(number);
    return it != held_.cend() && it->hasLines;
}

std::optional<qint64> HeldQuotations::headerRowid(qint64 number) const
{
    const auto it = held_.constFind(number);
    if (it == held_.cend() || !it->hasHeader) return std::nullopt;
    return it->headerRowid;
}

QHash<qint64, LeftOut> HeldQuotations::leftOut(LinkFile& Dbs, const CopyRule& headerRule,
                                               const QStringList& headerColumns, const CopyRule& lineRule,
                                               const QStringList& lineColumns)
{
    QHash<qint64, LeftOut> found;
    if (held_.isEmpty()) return found;

    // What the older file holds under the numbers held: its headers, and
    // its lines with whether one has an empty key or one that does not fit
    // (a row without a number takes no part). A customer or date the
    // current column refuses counts as Null, as a new row would hold it.
    const auto readOlder = [&](const QStringList& columns, const CopyRule& rule, bool header) {
        const Prepared p = prepare(rule, columns);
        const QuotationFields f(rule);
        QList<qsizetype> which = p.keys;  // the lines' keys hold the customer and the date already
        for (const qsizetype field : {f.customer, f.date})
            if (!which.contains(field)) which << field;
        int read = 0;
        forEachOldRow(Dbs, columns, rule, p, which, read, LinkFile::Order::Preferred, [&](const RowValues& rv, LinkCursor&) {
            const StoredValue& number = rv.values[size_t(f.number)];
            if (number.isNull()) return true;
            const auto it = held_.find(number.toLongLong());
            if (it == held_.end()) return true;
            Held& h = *it;
            const Who w = who(variantOf(rv.values[size_t(f.customer)]), variantOf(rv.values[size_t(f.date)]), false);
            if (header) {
                if (h.olderHeaders < 2) ++h.olderHeaders;
                h.olderHeader = w;
            } else if (hasRefusedKey(p, rv)) {
                if (!h.problem) h.problem = LeftOut::BadKey;
            } else if (hasEmptyKey(p, rv.values)) {
                if (!h.problem) h.problem = LeftOut::EmptyKey;
            } else {
                olderLine(h, w);
            }
            return true;
        });
    };
    readOlder(headerColumns, headerRule, true);
    readOlder(lineColumns, lineRule, false);

    // The older quotation is decided here, whole, as a copy that is under
    // way cannot take back what it changed in a current quotation.
    for (auto it = held_.cbegin(); it != held_.cend(); ++it) {
        const Held& h = *it;
        if (h.olderHeaders == 0 && !h.olderLines && !h.problem) continue;  // the older file has nothing of it
        if (h.olderHeaders == 0) found.insert(it.key(), LeftOut::NoHeader);
        else if (h.olderHeaders > 1) found.insert(it.key(), LeftOut::TwoHeaders);
        else if (!same(h)) found.insert(it.key(), LeftOut::Conflict);
        else if (h.problem) found.insert(it.key(), *h.problem);
    }
    // Only the numbers are needed from here on.
    customers_ = {};
    days_ = {};
    return found;
}

}  // namespace tablecopy
