#include "conversion/TableOutcome.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

// Quotation numbers as the message names them: "伝票番号 7、295", all of
// them, or the first few of a long list and the count of the rest.
QString numberList(const QStringList& numbers, qsizetype shown)
{
    QString text = QStringLiteral("伝票番号 ") + numbers.first(std::min(shown, numbers.size())).join(QStringLiteral("、"));
    if (numbers.size() > shown) text += QStringLiteral(" ほか%1件").arg(numbers.size() - shown);
    return text;
}

QString reasonText(LeftOut why)
{
    switch (why) {
    case LeftOut::EmptyKey: return QStringLiteral("顧客名が空の明細がある");
    case LeftOut::BadKey: return QStringLiteral("キーを変換できない明細がある");
    case LeftOut::Conflict: return QStringLiteral("別の見積書が登録済みの番号");
    case LeftOut::TwoHeaders: return QStringLiteral("同じ番号の見積書ヘッダが複数ある");
    case LeftOut::NoHeader: return QStringLiteral("見積書ヘッダがない");
    case LeftOut::NoLines: return QStringLiteral("明細を読み込めない");
    }
    return {};
}

// The quotations the outcomes left out whole, a line per reason: the reason,
// then the numbers (`shown` of them at most).
QStringList leftOutLines(const QList<TableOutcome>& outcomes, qsizetype shown)
{
    QMap<LeftOut, QSet<qint64>> byReason;
    QSet<QString> unread;
    for (const TableOutcome& o : outcomes) {
        for (auto it = o.quotationsLeftOut.cbegin(); it != o.quotationsLeftOut.cend(); ++it)
            byReason[it.key()].unite(QSet<qint64>(it.value().cbegin(), it.value().cend()));
        unread.unite(QSet<QString>(o.unreadNumbers.cbegin(), o.unreadNumbers.cend()));
    }
    QStringList lines;
    for (auto it = byReason.cbegin(); it != byReason.cend(); ++it) {
        QList<qint64> numbers(it.value().cbegin(), it.value().cend());
        std::sort(numbers.begin(), numbers.end());
        QStringList texts;
        texts.reserve(numbers.size());
        for (qint64 n : numbers) texts << QString::number(n);
        lines << reasonText(it.key()) + QStringLiteral("：") + numberList(texts, shown);
    }
    if (!unread.isEmpty()) {
        QStringList texts(unread.cbegin(), unread.cend());
        texts.sort();
        lines << QStringLiteral("伝票番号を変換できない：") + numberList(texts, shown);
    }
    return lines;
}

const QString kLeftOutOpening = QStringLiteral("次の見積書はヘッダも明細も変換していません。");

}  // namespace

bool TableOutcome::complete() const
{
    return !missing && failure.isEmpty() && emptyKeys == 0 && badKeys == 0 && badCodes == 0 && leftOut == 0 &&
           quotationsLeftOut.isEmpty() && unreadNumbers.isEmpty() && refused == 0;
}

QString TableOutcome::summaryLine() const
{
    if (!failure.isEmpty()) {
        QString why = QString(failure.said).remove(QLatin1Char('\n'));
        if (why.endsWith(u'。')) why.chop(1);
        return QStringLiteral("%1：変換できませんでした%2。このテーブルは変更していません")
            .arg(table, why.isEmpty() ? QString() : QStringLiteral("（%1）").arg(why));
    }
    if (missing) return QStringLiteral("%1：旧データにテーブルがありません").arg(table);
    QString line = QStringLiteral("%1：読込 %2件、変換 %3件").arg(table).arg(read).arg(copied);
    if (emptyKeys) line += QStringLiteral("、キーが空のためスキップ %1件").arg(emptyKeys);
    if (badKeys) line += QStringLiteral("、キーを変換できないためスキップ %1件").arg(badKeys);
    if (badCodes) line += QStringLiteral("、コードが01～99以外のためスキップ %1件").arg(badCodes);
    if (leftOut) line += QStringLiteral("、変換しなかった見積書のためスキップ %1件").arg(leftOut);
    if (refused) line += QStringLiteral("、変換できない値 %1件（その項目は書き込んでいません）").arg(refused);
    return line;
}

QString ConversionMessage(const QList<TableOutcome>& outcomes)
{
    QString text = QStringLiteral("コンバートが終了しました");
    const bool complete = std::all_of(outcomes.cbegin(), outcomes.cend(), [](const TableOutcome& o) { return o.complete(); });
    if (complete) return text;
    text += QStringLiteral("\n\n変換できなかったデータがあります。\n");
    QStringList lines;
    for (const TableOutcome& o : outcomes) lines << o.summaryLine();
    const QStringList leftOut = leftOutLines(outcomes, 10);
    if (!leftOut.isEmpty()) lines << QString() << kLeftOutOpening << leftOut;
    return text + lines.join(QLatin1Char('\n'));
}

QString ConversionDetails(const QList<TableOutcome>& outcomes)
{
    QStringList parts;
    const QStringList leftOut = leftOutLines(outcomes, std::numeric_limits<qsizetype>::max());
    if (!leftOut.isEmpty()) parts << (QStringList{kLeftOutOpening} + leftOut).join(QLatin1Char('\n'));
    QStringList engine;
    for (const TableOutcome& o : outcomes)
        if (!o.failure.engine.isEmpty()) engine << o.table + QStringLiteral(": ") + o.failure.engine;
    if (!engine.isEmpty()) parts << engine.join(QLatin1Char('\n'));
    return parts.join(QStringLiteral("\n\n"));
}
