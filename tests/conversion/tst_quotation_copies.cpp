// The quotation copies of the conversion: headers and lines in the current
// forms, lines matched on their day, numbers another quotation holds, a
// quotation that arrives whole or not at all, a quotation table that cannot
// be read, and older files of hard cases (SQLite and Jet 3) whose every line
// is stored or named.

#include "ConversionFolder.h"

#include "platform/ColumnValue.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// The quotations of an older file: header and line rows by column, and
// columns declared of another kind (OldDataFile::schema).
struct Older {
    QList<QVariantHash> headers, lines;
    QHash<QString, QString> declared = {};
};

// A value as an SQL literal of the older SQLite file.
QString literal(const QVariant& v)
{
    if (v.isNull()) return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::QString: return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    case QMetaType::QDate: return literal(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QDateTime: return literal(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    default: return v.toString();
    }
}

bool writeOlder(const QString& path, bool jet, const Older& older)
{
    if (jet) {
        QList<jet::Table> tables = OldDataFile::jetTables(older.declared);
        for (const QVariantHash& h : older.headers) tables[4].rows << OldDataFile::jetRow(tables[4], h);
        for (const QVariantHash& l : older.lines) tables[5].rows << OldDataFile::jetRow(tables[5], l);
        return OldDataFile::createJet3(path, tables);
    }
    QStringList statements = OldDataFile::schema(older.declared);
    for (const auto& [table, rows] : {std::pair{QStringLiteral("見積書ヘッダ"), older.headers}, std::pair{QStringLiteral("見積書"), older.lines}})
        for (const QVariantHash& row : rows) {
            QStringList values;
            for (const QVariant& v : row) values << literal(v);
            statements << QStringLiteral("insert into %1 (%2) values (%3)")
                              .arg(table, row.keys().join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
        }
    return OldDataFile::create(path, statements, false);
}

// What the copy should store of an older line or header: its number (when
// whole), then the fields that tell it apart, in their stored forms.
std::optional<qint64> numberOf(const QVariantHash& row)
{
    const QVariant n = row.value(QStringLiteral("伝票番号"));
    if (n.metaType().id() == QMetaType::QString || n.toDouble() != double(n.toLongLong())) return std::nullopt;
    return n.toLongLong();
}
QString storedLine(const QVariantHash& l)
{
    const auto cell = [&](const char* column, ColumnKind kind) {
        const QVariant v = ColumnValue::stored(l.value(QString::fromUtf8(column)), kind).value_or(QVariant());
        return v.isNull() ? QStringLiteral("<null>") : kind == ColumnKind::Text || kind == ColumnKind::Date ? literal(v) : v.toString();
    };
    return QStringList{cell("伝票区分", ColumnKind::Integer), cell("行番号", ColumnKind::Integer), cell("顧客名", ColumnKind::Text),
                       cell("日付", ColumnKind::Date), cell("品名", ColumnKind::Text)}.join(QLatin1Char('|'));
}

// The numbers the closing message's details name, by reason.
QStringList detailNumbers(const QString& details)
{
    QStringList numbers;
    static const QRegularExpression line(QStringLiteral("^[^：\n]+：伝票番号 (.+)$"), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(details); it.hasNext();) numbers << it.next().captured(1).split(QStringLiteral("、"));
    return numbers;
}

}  // namespace

Q_DECLARE_METATYPE(Older)

class TestQuotationCopies : public QObject {
    Q_OBJECT
private slots:
    void quotationsInTheCurrentForms();
    void linesMatchedOnTheirDay();
    void quotationNumberHeldByAnotherQuotation_data();
    void quotationNumberHeldByAnotherQuotation();
    void quotationArrivesWholeOrNotAtAll_data();
    void quotationArrivesWholeOrNotAtAll();
    void quotationTableThatCannotBeRead_data();
    void quotationTableThatCannotBeRead();
    void everyOlderLineStoredOrNamed_data();
    void everyOlderLineStoredOrNamed();
};

void TestQuotationCopies::quotationsInTheCurrentForms()
{
    Folder f;
    QVERIFY(f.opened);
    QVERIFY(f.makeOld({
        // A Jet file gives every date with its time of day, midnight for a plain date.
        QStringLiteral("insert into 見積書ヘッダ values (12, 'A社', '2004-03-09 00:00:00', 500, 10000, 10500, 10500.25, '様', -1, "
                       "'東京都' || char(13, 10) || '千代田区', '件名', NULL, '月末', '30日', '即納', '担当', '', '', NULL, 'メモ')"),
        QStringLiteral("insert into 見積書 values ('A社', '2004-03-09 13:05:59.500', 12, 1, 0, 'ペン', '区分', '10', '本', 1.5, "
                       "100, 150, 0, 'ぺん', 0, '備考')"),
        QStringLiteral("insert into 見積書 values ('A社', '2004-03-09 13:05:59.500', 12, 1, 1, ' 小 計', NULL, NULL, NULL, NULL, "
                       "NULL, 150, 0, NULL, -1, NULL)"),
    }));
    const QList<TableOutcome> out = f.run({&DataConversion::CnvMitumoriHeader, &DataConversion::CnvMitumori});
    QVERIFY(out[0].complete() && out[1].complete());
    QCOMPARE(TableSnapshot(f.data, {QStringLiteral("見積書ヘッダ")}),
             QStringList{QStringLiteral("見積書ヘッダ|12|'2004-03-09'|'A社'|'東京都\r\n千代田区'|'様'|'メモ'|'件名'|'30日'|'月末'|"
                                        "<null>|'即納'|5000000|100000000|105000000|105002500|'担当'|''|''|<null>|1")});
    // The line's date keeps its time of day; 商品区分 and 備考 are Null.
    QCOMPARE(TableSnapshot(f.data, {QStringLiteral("見積書")}),
             (QStringList{QStringLiteral("見積書|12|'A社'|'2004-03-09 13:05:59.500'|0|1|'ペン'|<null>|15000|'10'|'本'|"
                                         "1000000|1500000|0|'ぺん'|0|<null>"),
                          QStringLiteral("見積書|12|'A社'|'2004-03-09 13:05:59.500'|1|1|' 小 計'|<null>|<null>|<null>|"
                                         "<null>|<null>|1500000|0|<null>|1|<null>")}));
}

void TestQuotationCopies::linesMatchedOnTheirDay()
{
    // A line an earlier conversion stored at the whole second: the older
    // line of the same day updates it.
    Folder f({QStringLiteral("insert into 見積書ヘッダ (伝票番号, 日付, 顧客名) values (12, '2004-03-09', 'A社')"),
              QStringLiteral("insert into 見積書 (伝票番号, 顧客名, 日付, 行番号, 伝票区分, 品名) "
                             "values (12, 'A社', '2004-03-09 13:05:59', 0, 1, '旧品名')")});
    QVERIFY(f.opened);
    QVERIFY(f.makeOld({QStringLiteral("insert into 見積書ヘッダ (伝票番号, 顧客名, 日付) values (12, 'A社', '2004-03-09')"),
                       QStringLiteral("insert into 見積書 (顧客名, 日付, 伝票番号, 伝票区分, 行番号, 品名) "
                                      "values ('A社', '2004-03-09 13:05:59.750', 12, 1, 0, '新品名')")}));
    const QString lines = QStringLiteral("select 日付, 品名 from 見積書");
    for (int run = 1; run <= 2; ++run) {
        const QList<TableOutcome> out = f.run({&DataConversion::CnvMitumoriHeader, &DataConversion::CnvMitumori});
        QVERIFY2(out[1].complete(), qPrintable(out[1].summaryLine()));
        QCOMPARE(QueryCells(f.data, lines), QStringList{QStringLiteral("'2004-03-09 13:05:59.750'|'新品名'")});
    }
}

void TestQuotationCopies::quotationNumberHeldByAnotherQuotation_data()
{
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<bool>("conflict");

    const auto header = [](const char* customer, const char* date) {
        return QStringLiteral("insert into 見積書ヘッダ (伝票番号, 顧客名, 日付, 件名) values (12, '%1', '%2', '今の件名')")
            .arg(QString::fromUtf8(customer), QString::fromUtf8(date));
    };
    const auto line = [](const char* customer, const char* date) {
        return QStringLiteral("insert into 見積書 (伝票番号, 顧客名, 日付, 行番号, 伝票区分, 品名) "
                              "values (12, '%1', '%2', 0, 1, '今の品名')")
            .arg(QString::fromUtf8(customer), QString::fromUtf8(date));
    };
    QTest::newRow("another customer") << QStringList{header("B社", "2004-03-09"), line("B社", "2004-03-09 10:15:00")} << true;
    QTest::newRow("another date") << QStringList{header("A社", "2004-03-10"), line("A社", "2004-03-10 10:15:00")} << true;
    QTest::newRow("header of another customer only") << QStringList{header("B社", "2004-03-09")} << true;
    QTest::newRow("lines of another customer only") << QStringList{line("B社", "2004-03-09 10:15:00")} << true;
    // Stored again by the quotation tab, the lines' time of day gone: the
    // same customer on the same day is the same quotation, updated.
    QTest::newRow("lines at another time of the day") << QStringList{header("A社", "2004-03-09"), line("A社", "2004-03-09")}
                                                      << false;
    QTest::newRow("the same quotation") << QStringList{header("A社", "2004-03-09"), line("A社", "2004-03-09 10:15:00")}
                                        << false;
    QTest::newRow("the same header without lines") << QStringList{header("A社", "2004-03-09")} << false;
}

void TestQuotationCopies::quotationNumberHeldByAnotherQuotation()
{
    QFETCH(QStringList, current);
    QFETCH(bool, conflict);
    Folder f(current);
    QVERIFY(f.opened);
    QVERIFY(f.makeOld({
        QStringLiteral("insert into 見積書ヘッダ (伝票番号, 顧客名, 日付, 件名) values (12, 'A社', '2004-03-09', '旧件名'), "
                       "(13, 'C社', '2004-04-01', '別件')"),
        QStringLiteral("insert into 見積書 (顧客名, 日付, 伝票番号, 伝票区分, 行番号, 品名) values "
                       "('A社', '2004-03-09 10:15:00', 12, 1, 0, '旧品名1'), ('A社', '2004-03-09 10:15:00', 12, 1, 1, '旧品名2'), "
                       "('C社', '2004-04-01', 13, 1, 0, '別品名')"),
    }));
    const auto of12 = [&] {
        return QueryCells(f.data, QStringLiteral("select * from 見積書ヘッダ where 伝票番号 = 12")) +
               QueryCells(f.data, QStringLiteral("select * from 見積書 where 伝票番号 = 12 order by rowid"));
    };
    const QStringList before = of12();

    const QList<TableOutcome> out = f.run({&DataConversion::CnvMitumoriHeader, &DataConversion::CnvMitumori});
    // The other quotation is copied either way.
    QCOMPARE(QueryCells(f.data, QStringLiteral("select 件名 from 見積書ヘッダ where 伝票番号 = 13")), QStringList{"'別件'"});
    QCOMPARE(QueryCells(f.data, QStringLiteral("select count(*) from 見積書 where 伝票番号 = 13")), QStringList{"1"});

    if (conflict) {
        QCOMPARE(of12(), before);
        const QMap<LeftOut, QList<qint64>> named{{LeftOut::Conflict, {12}}};
        QCOMPARE(out[0].quotationsLeftOut, named);
        QCOMPARE(out[0].leftOut, 1);
        QCOMPARE(out[1].quotationsLeftOut, named);
        QCOMPARE(out[1].leftOut, 2);
        QCOMPARE(out[1].copied, 1);
        QVERIFY2(ConversionMessage(out).endsWith(QStringLiteral("\n\n次の見積書はヘッダも明細も変換していません。\n"
                                                                "別の見積書が登録済みの番号：伝票番号 12")),
                 qPrintable(ConversionMessage(out)));
    } else {
        QVERIFY(out[0].complete() && out[1].complete());
        QCOMPARE(QueryCells(f.data, QStringLiteral("select 顧客名, 日付, 件名 from 見積書ヘッダ where 伝票番号 = 12")),
                 QStringList{QStringLiteral("'A社'|'2004-03-09'|'旧件名'")});
        QCOMPARE(QueryCells(f.data, QStringLiteral("select 行番号, 品名 from 見積書 where 伝票番号 = 12 order by 行番号")),
                 (QStringList{QStringLiteral("0|'旧品名1'"), QStringLiteral("1|'旧品名2'")}));
    }
}

void TestQuotationCopies::quotationArrivesWholeOrNotAtAll_data()
{
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<QStringList>("old");
    QTest::addColumn<QStringList>("quotations");  // kQuotations after the run
    QTest::addColumn<QString>("named");           // the message's lines naming what was left out
    QTest::addColumn<QString>("counter");         // 最大見積書番号 after the run

    const auto header = [](int n, const char* customer, const char* date) {
        return QStringLiteral("insert into 見積書ヘッダ (伝票番号, 顧客名, 日付) values (%1, %2, %3)")
            .arg(n)
            .arg(QString::fromUtf8(customer), QString::fromUtf8(date));
    };
    // Lines 0, 1, ... of a quotation, a customer and a date each (SQL literals).
    const auto lines = [](int n, const QList<std::pair<const char*, const char*>>& rows) {
        QStringList values;
        for (qsizetype i = 0; i < rows.size(); ++i)
            values << QStringLiteral("(%1, %2, %3, 1, %4, '品%4')")
                          .arg(QString::fromUtf8(rows[i].first), QString::fromUtf8(rows[i].second))
                          .arg(n)
                          .arg(i);
        return QStringLiteral("insert into 見積書 (顧客名, 日付, 伝票番号, 伝票区分, 行番号, 品名) values ") +
               values.join(QStringLiteral(", "));
    };
    const QStringList whole1{header(1, "'A社'", "'2004-03-09'"), lines(1, {{"'A社'", "'2004-03-09 10:00:00'"}})};
    const QStringList current5{
        header(5, "'A社'", "'2004-03-09'"),
        QStringLiteral("insert into 見積書 (伝票番号, 顧客名, 日付, 行番号, 伝票区分, 品名) values (5, 'A社', '2004-03-09', 0, 1, '今の品名')")};

    QTest::newRow("a Null date, header and lines")
        << QStringList{} << QStringList{header(1, "'A社'", "NULL"), lines(1, {{"'A社'", "NULL"}, {"'A社'", "NULL"}})}
        << QStringList{"1|'A社'|2|'品0'"} << QString() << "1";
    QTest::newRow("a Null customer, header and lines")
        << QStringList{} << whole1 + QStringList{header(2, "NULL", "'2004-03-09'"), lines(2, {{"NULL", "'2004-03-09'"}, {"NULL", "'2004-03-09'"}})}
        << QStringList{"1|'A社'|1|'品0'"} << "顧客名が空の明細がある：伝票番号 2" << "1";
    // Line 0 is written before line 1 is read: it goes again.
    QTest::newRow("an empty customer on a later line")
        << QStringList{}
        << whole1 + QStringList{header(3, "'A社'", "'2004-03-09'"),
                                lines(3, {{"'A社'", "'2004-03-09'"}, {"''", "'2004-03-09'"}, {"'A社'", "'2004-03-09'"}})}
        << QStringList{"1|'A社'|1|'品0'"} << "顧客名が空の明細がある：伝票番号 3" << "1";
    QTest::newRow("lines without a header")
        << QStringList{} << whole1 + QStringList{lines(10000000, {{"'A社'", "'2004-03-09'"}})}
        << QStringList{"1|'A社'|1|'品0'"} << "見積書ヘッダがない：伝票番号 10000000" << "1";
    // The current file holds quotation 5 as the older one is: it stays as it is.
    QTest::newRow("a quotation held by the current file, a line without a customer")
        << current5
        << QStringList{header(5, "'A社'", "'2004-03-09'"), lines(5, {{"'A社'", "'2004-03-09 10:00:00'"}, {"NULL", "'2004-03-09'"}})}
        << QStringList{"5|'A社'|1|'今の品名'"} << "顧客名が空の明細がある：伝票番号 5" << "5";
    QTest::newRow("a quotation held by the current file, older lines without a header")
        << current5 << QStringList{lines(5, {{"'A社'", "'2004-03-09 10:00:00'"}, {"'A社'", "'2004-03-09 10:00:00'"}})}
        << QStringList{"5|'A社'|1|'今の品名'"} << "見積書ヘッダがない：伝票番号 5" << "5";
    QStringList many;
    for (int n = 1; n <= 12; ++n) many << header(n, "'A社'", "'2004-03-09'") << lines(n, {{"''", "'2004-03-09'"}});
    QTest::newRow("a long list is cut") << QStringList{} << many << QStringList{}
                                        << "顧客名が空の明細がある：伝票番号 1、2、3、4、5、6、7、8、9、10 ほか2件" << "<null>";
    QTest::newRow("reasons in their order")
        << QStringList{header(7, "'B社'", "'2004-03-09'")}
        << QStringList{header(7, "'A社'", "'2004-03-09'"), lines(7, {{"'A社'", "'2004-03-09'"}}), lines(8, {{"'A社'", "'2004-03-09'"}}),
                       header(9, "'A社'", "'2004-03-09'"), lines(9, {{"NULL", "'2004-03-09'"}})}
        << QStringList{"7|'B社'|0|<null>"}
        << "顧客名が空の明細がある：伝票番号 9\n別の見積書が登録済みの番号：伝票番号 7\n見積書ヘッダがない：伝票番号 8" << "7";
}

void TestQuotationCopies::quotationArrivesWholeOrNotAtAll()
{
    QFETCH(QStringList, current);
    QFETCH(QStringList, old);
    QFETCH(QStringList, quotations);
    QFETCH(QString, named);
    QFETCH(QString, counter);
    Folder f(current);
    QVERIFY(f.opened);
    QVERIFY(f.makeOld(old));
    const QStringList before = brokenQuotations(f.data);
    QStringList first;
    for (int run = 1; run <= 2; ++run) {
        const QList<TableOutcome> out = f.runAll();
        QCOMPARE(QueryCells(f.data, kQuotations), quotations);
        QCOMPARE(brokenQuotations(f.data), before);
        QCOMPARE(namedPart(out), named);
        QCOMPARE(QueryCells(f.data, QStringLiteral("select 最大見積書番号 from 自社情報")), QStringList{counter});
        // Every row read is counted once: copied, or skipped for a reason.
        for (const TableOutcome& o : out.mid(4))
            QVERIFY2(o.read == o.copied + o.leftOut + o.emptyKeys + o.badKeys, qPrintable(o.summaryLine()));
        // The second run changes nothing.
        const QStringList now = TableSnapshot(f.data, kAllTables);
        if (run == 1) first = now;
        else QCOMPARE(now, first);
    }
}

void TestQuotationCopies::quotationTableThatCannotBeRead_data()
{
    QTest::addColumn<QStringList>("old");  // with no schema of the quotation tables
    QTest::addColumn<int>("table");        // 0 headers, 1 lines: the one that cannot be read
    QTest::addColumn<QString>("reason");   // in its outcome
    QTest::addColumn<QString>("named");

    const QStringList schema = OldDataFile::schema();
    const QString headers = schema.filter(QStringLiteral("create table 見積書ヘッダ ")).value(0);
    const QString lines = schema.filter(QStringLiteral("create table 見積書 ")).value(0);
    const QString twoHeaders = QStringLiteral("insert into 見積書ヘッダ (伝票番号, 顧客名, 日付) values (1, 'A社', '2004-03-09'), "
                                              "(2, 'A社', '2004-03-09')");
    const QString threeLines = QStringLiteral("insert into 見積書 (顧客名, 日付, 伝票番号, 伝票区分, 行番号, 品名) values "
                                              "('A社', '2004-03-09', 1, 1, 0, 'ペン'), ('A社', '2004-03-09', 2, 1, 0, 'ペン'), "
                                              "('A社', '2004-03-09', 2, 1, 1, 'ペン')");

    QTest::newRow("no header table") << QStringList{lines, threeLines} << 0 << QString() << "見積書ヘッダがない：伝票番号 1、2";
    QTest::newRow("a header table without its date")
        << QStringList{QStringLiteral("create table 見積書ヘッダ (伝票番号 LONG, 顧客名 TEXT)"),
                       QStringLiteral("insert into 見積書ヘッダ values (1, 'A社'), (2, 'A社')"), lines, threeLines}
        << 0 << "旧データの見積書ヘッダに日付の項目がありません" << "見積書ヘッダがない：伝票番号 1、2";
    // Views whose row of quotation 2 SQLite cannot compute.
    const auto failingView = [](const QString& table, const QString& columns) {
        return QStringList{QStringLiteral("alter table %1 rename to 旧%1").arg(table),
                           QStringLiteral("create view %1 as select %2, case when 伝票番号 = 2 then abs(-9223372036854775808) "
                                          "end as 消費税 from 旧%1").arg(table, columns)};
    };
    QTest::newRow("a header that cannot be read")
        << QStringList{headers, twoHeaders} + failingView(QStringLiteral("見積書ヘッダ"), QStringLiteral("伝票番号, 顧客名, 日付")) +
               QStringList{lines, threeLines}
        << 0 << "integer overflow" << "見積書ヘッダがない：伝票番号 1、2";
    QTest::newRow("no line table") << QStringList{headers, twoHeaders} << 1 << QString() << "明細を読み込めない：伝票番号 1、2";
    QTest::newRow("a line table without the fields the copy reads")
        << QStringList{headers, twoHeaders, QStringLiteral("create table 見積書 (番号 LONG, 内容 TEXT)"),
                       QStringLiteral("insert into 見積書 values (1, 'ペン')")}
        << 1 << "旧データの見積書に顧客名、日付、伝票番号、伝票区分、行番号の項目がありません" << "明細を読み込めない：伝票番号 1、2";
    // Read after the headers were written: they go back.
    QTest::newRow("a line that cannot be read")
        << QStringList{headers, twoHeaders, lines, threeLines} +
               failingView(QStringLiteral("見積書"), QStringLiteral("顧客名, 日付, 伝票番号, 伝票区分, 行番号, 品名"))
        << 1 << "integer overflow" << "明細を読み込めない：伝票番号 1、2";
}

void TestQuotationCopies::quotationTableThatCannotBeRead()
{
    QFETCH(QStringList, old);
    QFETCH(int, table);
    QFETCH(QString, reason);
    QFETCH(QString, named);
    Folder f({QStringLiteral("insert into 見積書ヘッダ (伝票番号, 顧客名, 日付) values (40, 'Z社', '2020-01-06')"),
              QStringLiteral("insert into 見積書 (伝票番号, 顧客名, 日付, 行番号, 伝票区分, 品名) values (40, 'Z社', '2020-01-06', 0, 1, '今')")});
    QVERIFY(f.opened);
    QVERIFY(f.makeOld(old, false));
    const QStringList before = TableSnapshot(f.data, kAllTables);
    const QList<TableOutcome> out = f.run({&DataConversion::CnvMitumoriHeader, &DataConversion::CnvMitumori});
    QCOMPARE(TableSnapshot(f.data, kAllTables), before);

    const TableOutcome& unread = out[table];
    const TableOutcome& heldBack = out[1 - table];
    if (reason.isEmpty()) QVERIFY(unread.missing);
    else QVERIFY2(unread.failure.logText().contains(reason), qPrintable(unread.failure.logText()));
    QCOMPARE(heldBack.failure.said, table == 0 ? QStringLiteral("見積書ヘッダを変換できないため、明細も書き込んでいません")
                                          : QStringLiteral("見積書（明細）を変換できないため、ヘッダも書き込んでいません"));
    QVERIFY(heldBack.summaryLine().endsWith(QStringLiteral("このテーブルは変更していません")));
    QCOMPARE(namedPart(out), named);
}

void TestQuotationCopies::everyOlderLineStoredOrNamed_data()
{
    QTest::addColumn<bool>("jet");
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<Older>("older");
    QTest::addColumn<QString>("named");   // the message's lines naming what was left out
    QTest::addColumn<QString>("reason");  // a part of the message, when one is expected

    const QDate day(2005, 4, 3);
    const QDateTime at10(day, QTime(10, 0)), at11(day, QTime(11, 0));
    const auto header = [&](const QVariant& n, const char* customer) {
        return QVariantHash{{"伝票番号", n}, {"顧客名", QString::fromUtf8(customer)}, {"日付", day}, {"合計", 100}};
    };
    const auto line = [](const QVariant& n, const QVariant& row, const char* customer, const QDateTime& at, const char* name) {
        return QVariantHash{{"伝票番号", n}, {"伝票区分", 1}, {"行番号", row}, {"顧客名", customer ? QVariant(QString::fromUtf8(customer)) : QVariant()},
                            {"日付", at}, {"品名", QString::fromUtf8(name)}, {"数量", 1}};
    };
    const auto currentQuotation = [](int n, const char* customer, const char* name) {
        return QStringList{QStringLiteral("insert into 見積書ヘッダ (伝票番号, 顧客名, 日付, 合計) values (%1, '%2', '2005-04-03', 1000000)")
                               .arg(n).arg(QString::fromUtf8(customer)),
                           // as the quotation tab stores a line: the header's date, no time of day
                           QStringLiteral("insert into 見積書 (伝票番号, 伝票区分, 行番号, 顧客名, 日付, 品名) "
                                          "values (%1, 1, 0, '%2', '2005-04-03', '%3')")
                               .arg(n).arg(QString::fromUtf8(customer), QString::fromUtf8(name))};
    };

    const Older sameDay{{header(27, "A社")}, {line(27, 0, "A社", at10, "一"), line(27, 0, "A社", at11, "二"), line(27, 1, "A社", at10, "三")}};
    const Older stale{{header(13, "鈴木商店"), header(14, "鈴木商店")},
                      {line(13, 0, "鈴木商店", at10, "鈴木の品"), line(13, 1, "山田商店", at10, "古い行"), line(14, 0, "鈴木商店", at10, "品")}};
    const Older twoHeaders{{header(44, "山田商店"), header(44, "鈴木商店"), header(45, "鈴木商店")},
                           {line(44, 0, "山田商店", at10, "山田の品"), line(44, 0, "鈴木商店", at10, "鈴木の品"),
                            line(45, 0, "鈴木商店", at10, "品")}};
    const Older twoQuotations{{header(1, "A社"), header(2, "B社")}, {line(1, 0, "A社", at10, "一"), line(2, 0, "B社", at10, "二")}};
    Older doubleNumbers = twoQuotations;
    doubleNumbers.declared = {{"見積書ヘッダ.伝票番号", "DOUBLE"}};
    Older textNumbers = twoQuotations;
    textNumbers.declared = {{"見積書.伝票番号", "TEXT"}};
    for (QVariantHash& l : textNumbers.lines) l["伝票番号"] = l["伝票番号"].toString();
    Older many;
    for (int n = 101; n <= 112; ++n) many.headers << header(n, "A社"), many.lines << line(n, 0, nullptr, at10, "品");

    for (const bool jet : {false, true}) {
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", jet ? "Jet 3" : "SQLite", name) << jet;
        };
        row("two same-day lines in one place") << QStringList{} << sameDay << QString() << QString();
        row("two same-day lines over the line the quotation tab stored")
            << currentQuotation(27, "A社", "今") << sameDay << QString() << QString();
        row("a stale line of the current customer under another customer's header")
            << currentQuotation(13, "山田商店", "山田の品") << stale << "別の見積書が登録済みの番号：伝票番号 13" << QString();
        row("two headers with one number") << QStringList{} << twoHeaders << "同じ番号の見積書ヘッダが複数ある：伝票番号 44" << QString();
        row("two headers with a number the current file holds")
            << currentQuotation(44, "山田商店", "山田の品") << twoHeaders << "同じ番号の見積書ヘッダが複数ある：伝票番号 44" << QString();
        row("the headers' 伝票番号 not a whole-number column")
            << currentQuotation(1, "A社", "今") << doubleNumbers << "見積書ヘッダがない：伝票番号 1、2"
            << "旧データの見積書ヘッダの伝票番号が整数の項目ではありません";
        row("the lines' 伝票番号 a text column")
            << QStringList{} << textNumbers << "明細を読み込めない：伝票番号 1、2" << "旧データの見積書の伝票番号が整数の項目ではありません";
        row("more than ten quotations left out")
            << QStringList{} << many << "顧客名が空の明細がある：伝票番号 101、102、103、104、105、106、107、108、109、110 ほか2件"
            << QString();
    }
    // Values of another kind than their columns: only an SQLite file holds them.
    QVariantHash textQuantity = line(7, 0, "A社", at10, "一");
    textQuantity["数量"] = "abc";
    const Older stray{{header(7, "A社"), header(8, "A社"), header(41.5, "A社")},
                      {textQuantity, line(7, 1, "A社", at10, "二"),
                       line(8, 0, "A社", at10, "三"), line(8, "x", "A社", at10, "四"), line(41.5, 0, "A社", at10, "五")}};
    QTest::newRow("SQLite, stray values in number columns")
        << false << QStringList{} << stray << "キーを変換できない明細がある：伝票番号 8\n伝票番号を変換できない：伝票番号 41.5"
        << "変換できない値 1件";
    const Older noLineNumbers{twoQuotations.headers, {line(1, "x", "A社", at10, "一"), line(2, "y", "B社", at10, "二")}};
    QTest::newRow("SQLite, no line number readable")
        << false << currentQuotation(1, "A社", "今") << noLineNumbers << "明細を読み込めない：伝票番号 1、2"
        << "旧データの見積書の行番号がどの明細からも読めません";
}

void TestQuotationCopies::everyOlderLineStoredOrNamed()
{
    QFETCH(bool, jet);
    QFETCH(QStringList, current);
    QFETCH(Older, older);
    QFETCH(QString, named);
    QFETCH(QString, reason);
    Folder f(current);
    QVERIFY(f.opened);
    QVERIFY(writeOlder(f.oldPath(), jet, older));
    QSet<qint64> numbers;
    for (const QVariantHash& r : older.headers + older.lines)
        if (const auto n = numberOf(r)) numbers << *n;
    const auto of = [&](qint64 n) {
        return QueryCells(f.data, QStringLiteral("select * from 見積書ヘッダ where 伝票番号 = %1").arg(n)) +
               QueryCells(f.data, QStringLiteral("select * from 見積書 where 伝票番号 = %1 order by rowid").arg(n));
    };
    QHash<qint64, QStringList> before;
    for (qint64 n : numbers) before[n] = of(n);

    QStringList first;
    for (int run = 1; run <= 2; ++run) {
        const QList<TableOutcome> out = f.run({&DataConversion::CnvMitumoriHeader, &DataConversion::CnvMitumori});
        const QString message = ConversionMessage(out);
        QCOMPARE(namedPart(out), named);
        if (!reason.isEmpty()) QVERIFY2(message.contains(reason), qPrintable(message));
        // The details name every quotation left out, the message's cut list too.
        QSet<QString> left(out[1].unreadNumbers.cbegin(), out[1].unreadNumbers.cend());
        for (const QList<qint64>& byReason : out[1].quotationsLeftOut)
            for (qint64 n : byReason) left << QString::number(n);
        const QStringList inDetails = detailNumbers(ConversionDetails(out));
        QCOMPARE(QSet<QString>(inDetails.cbegin(), inDetails.cend()), left);
        QCOMPARE(inDetails.size(), left.size());

        // A quotation left out is as the current file held it; every other
        // one holds the older header and exactly the older lines, each a
        // row of its own, and the counts are those of the rows stored.
        int headersStored = 0, linesStored = 0;
        for (qint64 n : numbers) {
            if (left.contains(QString::number(n))) {
                QCOMPARE(of(n), before[n]);
                continue;
            }
            QStringList olderLines, olderHeaders;
            for (const QVariantHash& l : older.lines)
                if (numberOf(l) == n) olderLines << storedLine(l);
            for (const QVariantHash& h : older.headers)
                if (numberOf(h) == n) olderHeaders << literal(h.value("顧客名"));
            olderLines.sort();
            QCOMPARE(QueryCells(f.data, QStringLiteral("select 伝票区分, 行番号, 顧客名, 日付, 品名 from 見積書 "
                                                       "where 伝票番号 = %1 order by 1, 2, 3, 4, 5").arg(n)),
                     olderLines);
            QCOMPARE(QueryCells(f.data, QStringLiteral("select 顧客名 from 見積書ヘッダ where 伝票番号 = %1").arg(n)), olderHeaders);
            headersStored += int(olderHeaders.size());
            linesStored += int(olderLines.size());
        }
        QCOMPARE(out[0].copied, headersStored);
        QCOMPARE(out[1].copied, linesStored);
        for (const TableOutcome& o : out)
            if (o.failure.isEmpty()) QVERIFY2(o.read == o.copied + o.leftOut + o.emptyKeys + o.badKeys, qPrintable(o.summaryLine()));
        // The second run changes nothing.
        const QStringList now = TableSnapshot(f.data, kAllTables);
        if (run == 1) first = now;
        else QCOMPARE(now, first);
    }
}

QTEST_GUILESS_MAIN(TestQuotationCopies)
#include "tst_quotation_copies.moc"
