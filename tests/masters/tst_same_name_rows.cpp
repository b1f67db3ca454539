// A name stored twice (older data holds two products 座金, two customers
// 山田): the product and customer windows write each stored row back from the
// list row or the 詳細 panel that was read from it, and a tick deletes the
// row ticked, never its twin.

#include "CustomerWindowSupport.h"
#include "ProductWindowSupport.h"

#include "masters/ProductLink.h"

#include "platform/Controls.h"
#include "platform/GridView.h"

#include <QLineEdit>

namespace {

const QString kProducts = QStringLiteral("商品マスタ");
const QString kCustomers = QStringLiteral("顧客マスタ");

// 座金 at 200 yen, then 座金 at 300 yen (非課税), then another product.
QString product(const QString& name, int yen, int taxFree)
{
    return QStringLiteral("商品マスタ|'%1'|'部品'|<null>|'個'|%2|%3|'ざがね'").arg(name).arg(qint64(yen) * 10000).arg(taxFree);
}
const QString kOtherProduct = QStringLiteral("商品マスタ|'ナット'|'部品'|<null>|'個'|500000|0|'なっと'");

// 山田 with the block A, then 山田 with the block B (御中), then another customer.
QString customer(const QString& name, const QString& block, const QString& honorific)
{
    return QStringLiteral("顧客マスタ|'%1'|'%2'|'やまだ'|'%3'").arg(name, block, honorific);
}
const QString kOtherCustomer = QStringLiteral("顧客マスタ|'青木'|<null>|'あおき'|'様'");

// One of the two windows over its master with a name stored twice.
struct Twins {
    explicit Twins(bool products)
        : products(products)
    {
        f.folder.prepare({products ? QStringLiteral("insert into 商品マスタ values "
                                                    "('座金', '部品', NULL, '個', 2000000, 0, 'ざがね'), "
                                                    "('座金', '部品', NULL, '個', 3000000, 1, 'ざがね'), "
                                                    "('ナット', '部品', NULL, '個', 500000, 0, 'なっと')")
                                   : QStringLiteral("insert into 顧客マスタ values ('山田', 'A', 'やまだ', '様'), "
                                                    "('山田', 'B', 'やまだ', '御中'), ('青木', NULL, 'あおき', '様')")});
        if (!f.open()) return;
        f.session.設定情報.商品表示順 = QStringLiteral("品名順");
        f.messages.setDefaultAnswer(MessageAnswer::Yes);
        if (products)
            w = openProductWindow(f, f.quotation);
        else
            w = openCustomerWindow(f);
    }
    WorkTableModel* list() const { return control<WorkTableModel>(*w, products ? "dat商品" : "dat顧客"); }
    // The list row read from the second 座金 or 山田 (its price or block tells it).
    int second() const
    {
        const int col = products ? ProductColumn::単価 : CustomerListColumn::顧客情報;
        const QString value = products ? QStringLiteral("300") : QStringLiteral("B");
        for (int r = 0; r < list()->rowCount(); ++r)
            if (list()->editText(r, col) == value) return r;
        return -1;
    }
    void click(const char* button) { control<QPushButton>(*w, button)->click(); }
    QStringList master() { return TableSnapshot(f.data(), {products ? kProducts : kCustomers}); }

    bool products;
    CustomerWindowFixture f;
    QWidget* w = nullptr;
};

}  // namespace

class TestSameNameRows : public QObject {
    Q_OBJECT
private slots:
    void secondOfTwo_data();
    void secondOfTwo();
    void panelOfADeletedRowAsks_data();
    void panelOfADeletedRowAsks();
    void importedRowsAreWrittenByName();
};

void TestSameNameRows::secondOfTwo_data()
{
    QTest::addColumn<bool>("products");
    QTest::addColumn<QString>("through");  // "list" or "panel" (詳細 on the second)
    QTest::addColumn<QString>("action");   // "none", "edit", "rename" or "delete"
    QTest::addColumn<QStringList>("after");

    const QString 座金 = QStringLiteral("座金");
    const QStringList products{product(座金, 200, 0), product(座金, 300, 1), kOtherProduct};
    const QString 山田 = QStringLiteral("山田");
    const QStringList customers{customer(山田, "A", "様"), customer(山田, "B", "御中"), kOtherCustomer};

    for (const QString& through : {QStringLiteral("list"), QStringLiteral("panel")}) {
        const QByteArray on = through.toLatin1() + ": ";
        QTest::newRow(on + "products, no edit") << true << through << "none" << products;
        QTest::newRow(on + "products, the second's price")
            << true << through << "edit" << QStringList{products[0], product(座金, 350, 1), kOtherProduct};
        // Listed under another name: a product of that name; both 座金 stay.
        // (The panel writes no 非課税: a new product takes the default.)
        QTest::newRow(on + "products, the second renamed")
            << true << through << "rename"
            << (products + QStringList{product(QStringLiteral("座金大"), 300, through == u"list" ? 1 : 0)});
        QTest::newRow(on + "customers, no edit") << false << through << "none" << customers;
        QTest::newRow(on + "customers, the second's block")
            << false << through << "edit" << QStringList{customers[0], customer(山田, "B2", "御中"), kOtherCustomer};
        QTest::newRow(on + "customers, the second renamed")
            << false << through << "rename" << (customers + QStringList{customer(QStringLiteral("山田二"), "B", "御中")});
    }
    QTest::newRow("list: products, the second deleted") << true << "list" << "delete" << QStringList{products[0], kOtherProduct};
    QTest::newRow("list: customers, the second deleted")
        << false << "list" << "delete" << QStringList{customers[0], kOtherCustomer};
}

void TestSameNameRows::secondOfTwo()
{
    QFETCH(bool, products);
    QFETCH(QString, through);
    QFETCH(QString, action);
    QFETCH(QStringList, after);
    Twins x(products);
    QVERIFY(x.w);
    const int row = x.second();
    QVERIFY(row >= 0);
    const QString renamed = products ? QStringLiteral("座金大") : QStringLiteral("山田二");

    if (through == u"list") {
        using namespace CustomerListColumn;
        const int nameCol = products ? ProductColumn::品名 : 顧客名;
        if (action == u"edit")
            QVERIFY(products ? x.list()->editCell(row, ProductColumn::単価, QStringLiteral("350"))
                             : x.list()->editCell(row, 顧客情報, QStringLiteral("B2")));
        if (action == u"rename") QVERIFY(x.list()->editCell(row, nameCol, renamed));
        if (action == u"delete") {
            QVERIFY(x.list()->setValue(row, products ? ProductColumn::チェック : チェック, true));
            x.click("cmd削除");
        } else {
            x.click("cmd登録");
        }
    } else {
        control<GridView>(*x.w, products ? "Grid商品マスタ" : "Grid顧客マスタ")->setCurrentCell(row, 2);
        x.click("cmd詳細");
        if (action == u"edit") {
            if (products)
                control<NumberBox>(*x.w, "num単価詳細")->setValue(Currency::fromWhole(350));
            else
                control<MultiLineEdit>(*x.w, "txt顧客情報")->setText(QStringLiteral("B2"));
        }
        if (action == u"rename") control<QLineEdit>(*x.w, products ? "txt品名詳細" : "txt顧客名詳細")->setText(renamed);
        x.click("cmd顧客詳細登録");
    }

    QCOMPARE(x.master(), after);
    // Asked once, and nothing failed.
    QCOMPARE(x.f.messages.shown().size(), 1);
}

// The panel opened on the second, which is then deleted through the list:
// its 登録 would now land on the first, so it asks as 追加 under a stored
// name does (No by default), and No changes nothing.
void TestSameNameRows::panelOfADeletedRowAsks_data()
{
    QTest::addColumn<bool>("products");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("products") << true << QStringList{product(QStringLiteral("座金"), 200, 0), kOtherProduct};
    QTest::newRow("customers") << false << QStringList{customer(QStringLiteral("山田"), "A", "様"), kOtherCustomer};
}

void TestSameNameRows::panelOfADeletedRowAsks()
{
    QFETCH(bool, products);
    QFETCH(QStringList, after);
    Twins x(products);
    QVERIFY(x.w);
    const int row = x.second();
    control<GridView>(*x.w, products ? "Grid商品マスタ" : "Grid顧客マスタ")->setCurrentCell(row, 2);
    x.click("cmd詳細");
    QVERIFY(x.list()->setValue(row, products ? ProductColumn::チェック : CustomerListColumn::チェック, true));
    x.click("cmd削除");
    QCOMPARE(x.master(), after);
    x.f.messages.clear();
    x.f.messages.answerNext(MessageAnswer::No);

    x.click("cmd顧客詳細登録");

    QCOMPARE(x.f.messages.texts().size(), 1);
    QVERIFY2(x.f.messages.texts().first().contains(QStringLiteral("登録済みの内容を画面の内容で置き換えます")),
             qPrintable(x.f.messages.texts().first()));
    QCOMPARE(x.f.messages.shown().first().defaultButton, MessageBoxSpec::Default::No);
    QCOMPARE(x.master(), after);
}

// A list that a link import replaced stands for no stored row, although its
// rows take the places of the rows read before: each is written under its
// name, the first product of that name edited.
void TestSameNameRows::importedRowsAreWrittenByName()
{
    TestFolder folder;
    folder.prepare({QStringLiteral("insert into 商品マスタ values ('座金', NULL, NULL, NULL, 2000000, 0, 'ざがねb'), "
                                   "('座金', NULL, NULL, NULL, 3000000, 0, 'ざがねa')")});
    Database data;
    Database work;
    QVERIFY(data.open(folder.dataDbPath(), Database::Role::Data));
    QVERIFY(work.open(folder.workDbPath(), Database::Role::Work));
    // Listed by reading: the second stored 座金 comes first.
    QVERIFY(FillProductList(data, work, {}, QStringLiteral("ふりがな順")));
    const QString path = folder.root() + QStringLiteral("/link.mdb");
    samples::writeLinkFile(folder, path,
                           {QStringLiteral("create table 商品マスタ (品名 TEXT, 入数 TEXT, 単位 TEXT, 単価 CURRENCY, "
                                           "非課税 YESNO, ふりがな TEXT)"),
                            QStringLiteral("insert into 商品マスタ values ('座金', NULL, '個', 999, 0, 'ざがね')")});
    QVERIFY(ImportProductLink(path, ProductLinkColumns(QStringLiteral("Dovan請求書")), work).ok);

    Failure error;
    QVERIFY2(SaveProductList(data, work, &error), qPrintable(error.logText()));
    QCOMPARE(TableSnapshot(data, {kProducts}), (QStringList{"商品マスタ|'座金'|<null>|<null>|'個'|9990000|0|'ざがね'",
                                                            "商品マスタ|'座金'|<null>|<null>|<null>|3000000|0|'ざがねa'"}));
}

QTEST_MAIN(TestSameNameRows)
#include "tst_same_name_rows.moc"
