#include "platform/Database.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestFolderbase : public QObject {
    Q_OBJECT
private slots:
    void openRefusesMissingAndForeignFiles_data();
    void openRefusesMissingAndForeignFiles();
    void boundTextRoundTrips();
    void failedStatementInTransactionLeavesFileAsItWas();
    void upsertEditsFirstRowOrAdds();
    void damagedPageMetPartWayIsAFailure();
    void commitNeedsTheFileInPlace_data();
    void commitNeedsTheFileInPlace();
    void logOfAFileGoneIsSetAside_data();
    void logOfAFileGoneIsSetAside();
};

void TestFolderbase::openRefusesMissingAndForeignFiles_data()
{
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a database") << QByteArray("this is a text file, not a database\n").repeated(200);
}

void TestFolderbase::openRefusesMissingAndForeignFiles()
{
    QFETCH(QByteArray, content);
    TestFolder data{QStringList{}};
    const QString path = data.dataFolder() + QStringLiteral("VeltWork2K.mdb");
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    Database db;
    QVERIFY(!db.open(path));
    QVERIFY(!db.isOpen());
    QVERIFY(!db.lastError().isEmpty());
    if (content.isEmpty()) {
        QVERIFY2(!QFile::exists(path), "opening a missing file must not create it");
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);  // untouched
    }
}

void TestFolderbase::boundTextRoundTrips()
{
    TestFolder data;
    Database db;
    QVERIFY(db.open(data.dataDbPath()));
    const QString name = QStringLiteral("O'Brien \"商会\"; drop table 顧客マスタ; --");
    QVERIFY(db.exec(QStringLiteral("insert into 顧客マスタ (顧客名, 敬称) values (?, ?)"), {name, QStringLiteral("様")}));
    const auto row = db.firstRow(QStringLiteral("select 顧客名, 敬称 from 顧客マスタ where 顧客名 = ?"), {name});
    QVERIFY(row.has_value());
    QCOMPARE(row->value(0).toString(), name);
    QVERIFY(db.hasTable(QStringLiteral("顧客マスタ")));
}

void TestFolderbase::failedStatementInTransactionLeavesFileAsItWas()
{
    TestFolder data;
    {
        Database db;
        QVERIFY(db.open(data.dataDbPath()));
        QVERIFY(db.exec(QStringLiteral("insert into 商品マスタ (品名, 単価) values ('鉛筆', 1000000)")));
        Transaction t(db);
        QVERIFY(t.started());
        QVERIFY(db.exec(QStringLiteral("delete from 商品マスタ")));
        QVERIFY(db.exec(QStringLiteral("insert into 商品マスタ (品名) values ('消しゴム')")));
        QVERIFY(!db.exec(QStringLiteral("insert into no_such_table values (1)")));
        // the guard goes out of scope without commit
    }
    Database again;
    QVERIFY(again.open(data.dataDbPath()));
    const auto rows = again.rows(QStringLiteral("select 品名, 単価 from 商品マスタ"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value(0).toString(), QStringLiteral("鉛筆"));
    QCOMPARE(rows[0].value(1).toLongLong(), 1000000LL);
}

void TestFolderbase::upsertEditsFirstRowOrAdds()
{
    TestFolder data;
    Database db;
    QVERIFY(db.open(data.dataDbPath()));
    const Fields key{{QStringLiteral("品名"), QStringLiteral("a'b")}};
    QVERIFY(db.upsert(QStringLiteral("商品マスタ"), key, {{QStringLiteral("単位"), QStringLiteral("個")}}));
    QVERIFY(db.upsert(QStringLiteral("商品マスタ"), key, {{QStringLiteral("単位"), QStringLiteral("箱")}}));
    const auto rows = db.rows(QStringLiteral("select 品名, 単位 from 商品マスタ"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value(1).toString(), QStringLiteral("箱"));
}

// A table whose first pages read and whose last page is damaged: a walk of
// its rows meets the damage after the first rows. That is a failure with the
// reason, never a shorter result taken for the whole table.
void TestFolderbase::damagedPageMetPartWayIsAFailure()
{
    TestFolder data;
    qint64 lastPage = 0;
    {
        Database db;
        QVERIFY(db.open(data.workDbPath(), Database::Role::Work));
        QVERIFY(db.exec(QStringLiteral("create table t (v text)")));
        QVERIFY(db.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 500) "
                                       "insert into t select printf('%05d', i) || zeroblob(200) from n")));
        lastPage = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        QVERIFY(db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong() == 4096);
    }
    {
        QFile f(data.workDbPath());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek((lastPage - 1) * 4096) && f.write(QByteArray(4096, '\x5a')) == 4096);
    }
    Database db;
    QVERIFY(db.open(data.workDbPath(), Database::Role::Work));
    const QString walk = QStringLiteral("select v from t order by rowid");
    bool ok = true;
    QVERIFY(db.rows(walk, {}, &ok).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(db.lastError().reason, FailureReason::Damaged);
    QVERIFY(db.damageMet());

    Statement s(db, walk);
    QVERIFY(s.run({}));
    int read = 0;
    while (s.next()) ++read;
    QVERIFY2(read > 0 && read < 500, qPrintable(QString::number(read)));
    QCOMPARE(s.error().reason, FailureReason::Damaged);
}

void TestFolderbase::commitNeedsTheFileInPlace_data()
{
    QTest::addColumn<bool>("work");     // the work file (no WAL) instead of the data file
    QTest::addColumn<QString>("what");  // done to the file after it was opened
    for (const bool work : {false, true}) {
        const char* file = work ? "work" : "data";
        QTest::addRow("%s, left in place", file) << work << "keep";
        QTest::addRow("%s, deleted", file) << work << "delete";
        QTest::addRow("%s, moved", file) << work << "move";
        QTest::addRow("%s, replaced by a copy", file) << work << "replace";
    }
}

void TestFolderbase::commitNeedsTheFileInPlace()
{
    QFETCH(bool, work);
    QFETCH(QString, what);
    TestFolder data;
    const QString path = work ? data.workDbPath() : data.dataDbPath();
    const QString moved = path + QStringLiteral(".moved");
    const QString table = work ? QStringLiteral("w商品マスタ") : QStringLiteral("商品マスタ");
    Database db;
    QVERIFY(db.open(path, work ? Database::Role::Work : Database::Role::Data));
    QVERIFY(db.exec(QStringLiteral("insert into %1 (品名) values ('鉛筆')").arg(table)));
    QVERIFY(QFile::copy(path, path + QStringLiteral(".copy")));

    if (what == u"delete") QVERIFY(QFile::remove(path));
    if (what == u"move") QVERIFY(QFile::rename(path, moved));
    if (what == u"replace") QVERIFY(QFile::remove(path) && QFile::rename(path + QStringLiteral(".copy"), path));

    Transaction tx(db);
    QVERIFY(tx.started());
    // SQLite itself refuses some writes into a moved file (a rollback journal);
    // the others it takes, and the commit refuses them.
    const bool wrote = db.exec(QStringLiteral("insert into %1 (品名) values ('消しゴム')").arg(table));
    if (what == u"keep") {
        QVERIFY(wrote);
        QVERIFY2(tx.commit(), qPrintable(db.lastError().logText()));
        QVERIFY(db.fileInPlace());
        return;
    }
    QVERIFY(!wrote || !tx.commit());
    QVERIFY2(db.lastError().logText().contains(QDir::toNativeSeparators(path)), qPrintable(db.lastError().logText()));
    QVERIFY(!db.fileInPlace());
    tx.rollback();
    QVERIFY(!db.inTransaction());
    // Rolled back: the moved file does not hold the write.
    if (what == u"move") {
        Database again;
        QVERIFY(again.open(moved));
        QCOMPARE(again.scalar(QStringLiteral("select count(*) from %1 where 品名 = '消しゴム'").arg(table)).toInt(), 0);
    }
}

void TestFolderbase::logOfAFileGoneIsSetAside_data()
{
    QTest::addColumn<bool>("putBackWhileOpen");
    QTest::newRow("a copy put back after the end") << false;
    QTest::newRow("a copy put back while the file is open") << true;
}

// The data file deleted while it is open: the write that finds it gone says
// so, and that its log (-wal, -shm) is set aside at the end, which close()
// then does. A backup copy put back under the file's name opens whole, with
// its own rows, and takes nothing of the gone file's log.
void TestFolderbase::logOfAFileGoneIsSetAside()
{
    QFETCH(bool, putBackWhileOpen);
    TestFolder data;
    const QString path = data.dataDbPath();
    const QString backup = data.root() + QStringLiteral("/backup.mdb");
    data.prepare({QStringLiteral("insert into 顧客マスタ (顧客名) values ('控えの顧客')")});
    QVERIFY(QFile::copy(path, backup));
    {
        Database db;
        QVERIFY(db.open(path, Database::Role::Data));
        for (int n = 1; n <= 300; ++n)
            QVERIFY(db.exec(QStringLiteral("insert into 見積書ヘッダ (伝票番号, 顧客名) values (?, '消えた顧客')"), {n}));
        QVERIFY(QFileInfo::exists(path + QStringLiteral("-wal")));
        QVERIFY(QFile::remove(path));

        Transaction tx(db);
        QVERIFY(tx.started());
        QVERIFY(!db.exec(QStringLiteral("insert into 顧客マスタ (顧客名) values ('新しい顧客')")) || !tx.commit());
        const QString said = db.lastError().said;
        QVERIFY2(said.contains(QStringLiteral("が開いたときの場所にありません（削除または移動されました）。")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("書き込み記録 VeltData2K.mdb-wal と VeltData2K.mdb-shm は、あとでこの場所に置かれるファイルに"
                                              "取り込まれないよう、プログラムの終了時に名前の後ろに「.orphaned-")),
                 qPrintable(said));
        tx.rollback();
        if (putBackWhileOpen) QVERIFY(QFile::copy(backup, path));
    }
    if (!putBackWhileOpen) QVERIFY(QFile::copy(backup, path));

    const QStringList files = QDir(data.dataFolder()).entryList({QStringLiteral("VeltData2K.mdb*")}, QDir::Files);
    QCOMPARE(files.size(), 3);
    QVERIFY2(files[1].startsWith(QStringLiteral("VeltData2K.mdb-shm.orphaned-")), qPrintable(files.join(u' ')));
    QVERIFY2(files[2].startsWith(QStringLiteral("VeltData2K.mdb-wal.orphaned-")), qPrintable(files.join(u' ')));
    QCOMPARE(files[1].mid(18), files[2].mid(18));
    Database copy;
    QVERIFY(copy.open(path, Database::Role::Data));
    QCOMPARE(copy.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(QueryCells(copy, QStringLiteral("select 顧客名 from 顧客マスタ")), QStringList{"'控えの顧客'"});
    QCOMPARE(copy.scalar(QStringLiteral("select count(*) from 見積書ヘッダ")).toInt(), 0);
}

QTEST_MAIN(TestFolderbase)
#include "tst_database.moc"
