// The program killed (kill -9) at random moments of each kind of write
// (velt_write_probe), then started again: every start after such a crash
// goes through (a journal the crash left beside a file is rolled back, a log
// is taken in), both files are whole, and every write is there whole or not
// at all, nothing half. And a data file deleted under the running program:
// a copy put back under its name starts whole, without the gone file's log.

#include "app/Session.h"
#include "frame/Velt.h"
#include "platform/Controls.h"
#include "platform/Database.h"
#include "platform/WorkTableModel.h"
#include "support/FindControl.h"
#include "support/MainWindowFixture.h"
#include "support/OldDataFile.h"
#include "support/SessionFixture.h"
#include "support/TestFolder.h"
#include "workspace/quotation_tab/QuotationTab.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QtEndian>
#include <QtTest>

namespace {

bool run(const QString& path, const QStringList& statements)
{
    Database db;
    if (!db.open(path, Database::Role::Data, false)) return false;
    for (const QString& s : statements)
        if (!db.exec(s)) return false;
    return true;
}

bool makeSqliteFile(const QString& path, const QStringList& statements)
{
    QFile::remove(path);
    if (!QFile(path).open(QIODevice::WriteOnly)) return false;  // Database opens existing files only
    return run(path, statements);
}

const QString kRows = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ");

// The files a kind of write reads, in the fixture folder: two versions of
// each, told apart by a value every row of them holds.
bool makeFixtures(const QString& kind, const QString& folder)
{
    for (const QString& version : {QStringLiteral("A"), QStringLiteral("B")}) {
        const QString value = version == QLatin1String("A") ? QStringLiteral("100") : QStringLiteral("200");
        bool ok = true;
        if (kind == QLatin1String("products")) {
            ok = makeSqliteFile(folder + QStringLiteral("/products%1.db").arg(version),
                                {QStringLiteral("create table 商品マスタ (品名 TEXT, 入数 TEXT, 単位 TEXT, 単価 CURRENCY, "
                                                "非課税 YESNO, ふりがな TEXT)"),
                                 QStringLiteral("insert into 商品マスタ ") + kRows.arg(20000) +
                                     QStringLiteral("select '商品' || i, '10', '個', %1, 0, 'しょうひん' || i from n").arg(value)});
        } else if (kind == QLatin1String("customers")) {
            ok = makeSqliteFile(folder + QStringLiteral("/customers%1.db").arg(version),
                                {QStringLiteral("create table 顧客マスタ (顧客名 TEXT, 顧客情報 TEXT, ふりがな TEXT, 敬称 TEXT)"),
                                 QStringLiteral("insert into 顧客マスタ ") + kRows.arg(20000) +
                                     QStringLiteral("select '顧客' || i, '%1', 'こきゃく' || i, '様' from n").arg(version)});
        } else if (kind == QLatin1String("conversion")) {
            // 300 quotations of 20 lines, each line 金額 100 (A) or 200 (B).
            ok = OldDataFile::create(
                folder + QStringLiteral("/old-%1.mdb").arg(version),
                {QStringLiteral("insert into 自社情報 (自社名, 最大見積書番号) values ('旧%1', 300)").arg(version),
                 QStringLiteral("insert into 顧客マスタ ") + kRows.arg(50) +
                     QStringLiteral("select '顧客' || i, '%1', 'こきゃく' || i, '様' from n").arg(version),
                 QStringLiteral("insert into 見積書ヘッダ (伝票番号, 顧客名, 日付, 合計) ") + kRows.arg(300) +
                     QStringLiteral("select i, '顧客' || (i % 50 + 1), '2004-03-09', 20 * %1 from n").arg(value),
                 QStringLiteral("insert into 見積書 (顧客名, 日付, 伝票番号, 伝票区分, 行番号, 品名, 数量, 単価, 金額) ") +
                     kRows.arg(6000) +
                     QStringLiteral("select '顧客' || ((i - 1) / 20 % 50 + 1), '2004-03-09', (i - 1) / 20 + 1, 1, "
                                    "(i - 1) % 20, '品', 1, %1, %1 from n")
                         .arg(value)});
        }
        if (!ok) return false;
    }
    return true;
}

// A copy of the data folder as the crash left it, the journals and logs
// beside the files included, in a program folder of its own: the start
// runs on it, before any read of the test's own could settle a journal.
QString copyAsLeft(const TestFolder& folder, int round)
{
    const QString program = folder.root() + QStringLiteral("/start-%1").arg(round);
    const QString data = program + QStringLiteral("/data/");
    QDir().mkpath(data);
    for (const QString& name : QDir(folder.dataFolder()).entryList(QDir::Files))
        QFile::copy(folder.dataFolder() + name, data + name);
    return program;
}

// Starts the program in the program folder as a user would: the main
// window's load. The boxes the start showed; none when it started.
QStringList boxesOfAStart(const TestFolder& folder, const QString& program)
{
    RecordingPresenter messages;
    SessionOptions options = SessionFixture::optionsFor(folder);
    options.programFolder = program;
    Session session(options);
    session.messages().setPresenter(&messages);
    {
        Velt window(session);
        if (!window.Form_Load() && messages.shown().isEmpty()) return {QStringLiteral("the load failed without a box")};
        window.Form_Unload();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    session.close();
    return messages.texts();
}

// The first thing wrong with the rows of the files a kind writes; empty
// when everything written is there whole. lastDone: the last write the
// probe said was committed (-1: none), which must not be lost.
QString wrongRows(const QString& kind, const TestFolder& folder, int lastDone)
{
    Database data, work;
    if (!data.open(folder.dataDbPath(), Database::Role::Data, false)) return data.lastError().logText();
    if (!work.open(folder.workDbPath(), Database::Role::Work, false)) return work.lastError().logText();
    for (Database* db : {&data, &work}) {
        const QString check = db->scalar(QStringLiteral("pragma integrity_check")).toString();
        if (check != QLatin1String("ok")) return db->path() + QStringLiteral(": ") + check;
    }
    const auto one = [](Database& db, const QString& sql) { return db.scalar(sql).toLongLong(); };
    // Every stored quotation has its lines, of one version, and a total
    // that is theirs; no line is without its header.
    const auto quotationsWhole = [&]() -> QString {
        const qint64 torn = one(data, QStringLiteral(
            "select count(*) from (select h.合計 as total, count(m.伝票番号) as lines, min(m.金額) as low, "
            "max(m.金額) as high, sum(m.金額) as sum from 見積書ヘッダ h left join 見積書 m on m.伝票番号 = h.伝票番号 "
            "group by h.伝票番号) where lines = 0 or low <> high or sum <> total"));
        if (torn) return QStringLiteral("%1 quotations not whole").arg(torn);
        if (one(data, QStringLiteral("select count(*) from 見積書 where 伝票番号 not in (select 伝票番号 from 見積書ヘッダ)")))
            return QStringLiteral("lines without their header");
        return {};
    };
    // The rows of a list: none, or all of one version.
    const auto oneVersion = [&](Database& db, const QString& table, const QString& where, const QString& column,
                                qint64 rows) -> QString {
        const qint64 count = one(db, QStringLiteral("select count(*) from %1 where %2").arg(table, where));
        const qint64 versions = one(db, QStringLiteral("select count(distinct %1) from %2 where %3").arg(column, table, where));
        if ((count == 0 && versions == 0) || (count == rows && versions == 1)) return {};
        return QStringLiteral("%1: %2 rows of %3 versions").arg(table).arg(count).arg(versions);
    };
    if (kind == QLatin1String("store")) return quotationsWhole();
    if (kind == QLatin1String("conversion")) {
        const QString torn = quotationsWhole();
        if (!torn.isEmpty()) return torn;
        return oneVersion(data, QStringLiteral("見積書ヘッダ"), QStringLiteral("1"), QStringLiteral("合計"), 300);
    }
    if (kind == QLatin1String("settings")) {
        const auto row = data.firstRow(QStringLiteral("select 自社名, 自社情報 from 自社情報"));
        if (!row) return QStringLiteral("no settings row");
        const QString name = row->value(0).toString(), info = row->value(1).toString();
        if (name.mid(1) != info.mid(2)) return QStringLiteral("the settings row is half of two: %1 %2").arg(name, info);
        if (name.mid(1).toInt() < lastDone) return QStringLiteral("the settings of write %1 lost: %2").arg(lastDone).arg(name);
        return {};
    }
    if (kind == QLatin1String("work-lines")) {
        if (one(work, QStringLiteral("select count(*) from w明細")) != 100 ||
            one(work, QStringLiteral("select count(distinct 行番号) from w明細 where 行番号 between 1 and 100")) != 100)
            return QStringLiteral("w明細 does not hold its 100 lines");
        const QStringList names = [&] {
            QStringList out;
            for (const QSqlRecord& r : work.rows(QStringLiteral("select 品名 from w明細 where 品名 is not null order by 行番号")))
                out << r.value(0).toString();
            return out;
        }();
        if (names.isEmpty()) return lastDone < 0 ? QString() : QStringLiteral("w明細 lost its lines");
        const int version = names.first().section(QLatin1Char('-'), 0, 0).toInt();
        QStringList whole;
        for (int i = 0; i <= version % 100; ++i) whole << QStringLiteral("%1-%2").arg(version).arg(i);
        if (names != whole) return QStringLiteral("w明細 is not one write whole: ") + names.join(u' ');
        if (version < lastDone) return QStringLiteral("the lines of write %1 lost").arg(lastDone);
        return {};
    }
    if (kind == QLatin1String("products")) {
        const QString list = oneVersion(work, QStringLiteral("w商品マスタ"), QStringLiteral("1"), QStringLiteral("単価"), 20000);
        return list.isEmpty() ? oneVersion(data, QStringLiteral("商品マスタ"), QStringLiteral("品名 like '商品%'"),
                                           QStringLiteral("単価"), 20000)
                              : list;
    }
    if (kind == QLatin1String("customers")) {
        const QString list = oneVersion(work, QStringLiteral("w顧客マスタ"), QStringLiteral("1"), QStringLiteral("顧客情報"), 20000);
        return list.isEmpty() ? oneVersion(data, QStringLiteral("顧客マスタ"), QStringLiteral("顧客名 like '顧客%'"),
                                           QStringLiteral("顧客情報"), 20000)
                              : list;
    }
    return QStringLiteral("unknown kind");
}

// The last "done <n>" of the probe's output; -1 when none.
int lastDone(const QString& output)
{
    const qsizetype at = output.lastIndexOf(QStringLiteral("done "));
    return at < 0 ? -1 : output.mid(at + 5).section(QLatin1Char('\n'), 0, 0).toInt();
}

}  // namespace

class TestCrashRecovery : public QObject {
    Q_OBJECT
private slots:
    void killedWriteThenStart_data();
    void killedWriteThenStart();
    void workFileKilledInsideACommitStarts();
    void dataFileGoneWhileOpenThenACopyPutBack();
};

void TestCrashRecovery::killedWriteThenStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<int>("longestMs");  // the latest moment of a kill after the probe started
    QTest::addColumn<int>("writes");     // the latest write a kill comes before
    QTest::newRow("quotations stored, deleted, wiped") << "store" << 6 << 1500 << 20000;
    QTest::newRow("settings saved") << "settings" << 4 << 1200 << 600;
    QTest::newRow("work lines written") << "work-lines" << 4 << 1200 << 10000;
    QTest::newRow("product link import and list save") << "products" << 6 << 2500 << 6000;
    QTest::newRow("customer link import and list save") << "customers" << 6 << 2500 << 6000;
    QTest::newRow("conversion") << "conversion" << 6 << 2500 << 8000;
}

// By turns, the kill comes from outside at a random moment, or the probe
// kills itself just before a random write of SQLite's files (so that kills
// land inside the short writes of a commit too).
void TestCrashRecovery::killedWriteThenStart()
{
    QFETCH(QString, kind);
    QFETCH(int, rounds);
    QFETCH(int, longestMs);
    QFETCH(int, writes);
    TestFolder folder;
    const QString fixtures = folder.root() + QStringLiteral("/fixtures");
    QVERIFY(QDir().mkpath(fixtures));
    QVERIFY(makeFixtures(kind, fixtures));

    int journals = 0;
    for (int round = 0; round < rounds; ++round) {
        QRandomGenerator* random = QRandomGenerator::global();
        const bool atWrite = round % 2 == 1;
        const int moment = atWrite ? 4 * longestMs : random->bounded(longestMs);
        const int write = 1 + random->bounded(writes);
        QStringList arguments{folder.programFolder(), folder.driveRoot(), kind, fixtures};
        if (atWrite) arguments << QString::number(write);
        QProcess probe;
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(QStringLiteral(WRITE_PROBE), arguments);
        QVERIFY(probe.waitForStarted());
        if (!probe.waitForFinished(moment)) {
            probe.kill();  // SIGKILL
            QVERIFY(probe.waitForFinished());
        }
        const QString output = QString::fromUtf8(probe.readAll());
        QVERIFY2(probe.exitStatus() == QProcess::CrashExit && !output.contains(QStringLiteral("failed")) &&
                     !output.contains(QStringLiteral("refused")),
                 qPrintable(output));
        const QString where = QStringLiteral("round %1, killed %2, %3 writes done")
                                  .arg(round)
                                  .arg(atWrite ? QStringLiteral("before write %1").arg(write)
                                               : QStringLiteral("after %1 ms").arg(moment))
                                  .arg(lastDone(output) + 1);
        for (const QString& file : {folder.dataDbPath(), folder.workDbPath()})
            if (QFileInfo(file + QStringLiteral("-journal")).size() > 0) ++journals;

        const QStringList boxes = boxesOfAStart(folder, copyAsLeft(folder, round));
        QVERIFY2(boxes.isEmpty(), qPrintable(where + QStringLiteral(": ") + boxes.join(u'\n')));
        const QString wrong = wrongRows(kind, folder, lastDone(output));
        QVERIFY2(wrong.isEmpty(), qPrintable(where + QStringLiteral(": ") + wrong));
    }
    qInfo().noquote() << kind << ":" << journals << "of" << rounds << "kills left a journal beside a file";
}

// The crash that stopped every later start: the work file killed while the
// commit of a link import writes its pages, so that the file is shorter
// than its header already counts, with the journal of the change beside it.
// The start rolls the change back (the file is whole and as long as its
// header says again) and goes on; the list is the one before the import.
void TestCrashRecovery::workFileKilledInsideACommitStarts()
{
    TestFolder folder;
    const QString fixtures = folder.root() + QStringLiteral("/fixtures");
    QVERIFY(QDir().mkpath(fixtures));
    QVERIFY(makeFixtures(QStringLiteral("products"), fixtures));
    const auto pagesInHeader = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? qFromBigEndian<quint32>(f.read(32).constData() + 28) * qint64(4096) : -1;
    };
    // The import's first commit into the shipped work file grows it: a kill
    // before its 150th write of SQLite's files falls inside that commit.
    QProcess probe;
    probe.start(QStringLiteral(WRITE_PROBE),
                {folder.programFolder(), folder.driveRoot(), QStringLiteral("products"), fixtures, QStringLiteral("150")});
    QVERIFY(probe.waitForFinished());
    QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
    const QString work = folder.workDbPath();
    QVERIFY(QFileInfo(work + QStringLiteral("-journal")).size() > 0);
    QVERIFY2(QFileInfo(work).size() < pagesInHeader(work),
             qPrintable(QStringLiteral("%1 bytes, %2 in the header").arg(QFileInfo(work).size()).arg(pagesInHeader(work))));

    QCOMPARE(boxesOfAStart(folder, folder.programFolder()), QStringList{});

    QVERIFY(!QFileInfo::exists(work + QStringLiteral("-journal")));
    QCOMPARE(QFileInfo(work).size(), pagesInHeader(work));
    QCOMPARE(wrongRows(QStringLiteral("products"), folder, -1), QString());
    Database db;
    QVERIFY(db.open(work, Database::Role::Work, false));
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from w商品マスタ")).toInt(), 0);
}

// The data file deleted while the program runs: the store that finds it gone
// says so, and that the file's log is set aside as the program ends; a
// backup copy put back under the name afterwards starts whole with its own
// rows, none of the gone file's quotations laid over it.
void TestCrashRecovery::dataFileGoneWhileOpenThenACopyPutBack()
{
    MainWindowFixture f;
    const QString path = f.folder.dataDbPath();
    const QString backup = f.folder.root() + QStringLiteral("/backup.mdb");
    f.folder.prepare({QStringLiteral("insert into 顧客マスタ (顧客名) values ('控えの顧客')")});
    QVERIFY(QFile::copy(path, backup));
    QVERIFY(f.open());
    QuotationTab& q = f.quotation();
    auto* lines = q.findChild<WorkTableModel*>(QStringLiteral("wkDat"));
    const auto store = [&](const QString& number) {
        control<QLineEdit>(q, "txtNo")->setText(number);
        control<TextComboBox>(q, "cmb顧客名")->setText(QStringLiteral("乙商店"));
        QVERIFY(lines->editCell(0, lines->columnOf(QStringLiteral("金額")), QStringLiteral("500")));
        control<QPushButton>(q, "cmd登録")->click();  // answered Yes
    };
    for (const QString& number : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) store(number);
    QCOMPARE(f.data().scalar(QStringLiteral("select count(*) from 見積書ヘッダ")).toInt(), 3);
    QVERIFY(QFile::remove(path));
    f.messages.clear();

    store(QStringLiteral("4"));

    const QString box = f.messages.texts().join(u'\n');
    QVERIFY2(box.contains(QStringLiteral("が開いたときの場所にありません（削除または移動されました）。")), qPrintable(box));
    QVERIFY2(box.contains(QStringLiteral("VeltData2K.mdb-wal と VeltData2K.mdb-shm は、あとでこの場所に置かれるファイルに取り込まれないよう、"
                                         "プログラムの終了時に名前の後ろに「.orphaned-")),
             qPrintable(box));
    f.window.close();
    QVERIFY(QFile::copy(backup, path));

    QCOMPARE(boxesOfAStart(f.folder, f.folder.programFolder()), QStringList{});
    Database data;
    QVERIFY(data.open(path, Database::Role::Data, false));
    QCOMPARE(data.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(QueryCells(data, QStringLiteral("select 顧客名 from 顧客マスタ")), QStringList{"'控えの顧客'"});
    QCOMPARE(data.scalar(QStringLiteral("select count(*) from 見積書ヘッダ")).toInt(), 0);
    QCOMPARE(QDir(f.folder.dataFolder()).entryList({QStringLiteral("VeltData2K.mdb-*.orphaned-*")}, QDir::Files).size(), 2);
}

QTEST_MAIN(TestCrashRecovery)
#include "tst_crash_recovery.moc"
