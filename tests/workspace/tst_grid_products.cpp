// Products in the detail grid: a typed name looked up in the product master,
// a pick from the product list, new code values registered, and the line
// recounted from a product's price however it was set.

#include "GridEditingSupport.h"
#include "StoreSamples.h"
#include "support/DamagedPages.h"

namespace {

// Puts product `name` into line 1 as a clerk does: "typed" (its 品名 typed),
// "list" (picked from the 品名 drop-down), "window" (the product window's
// pick) or "panel" (the product-detail panel's 登録); the last two with
// `price` (the product window gives a product without one as tax-exempt).
void putProduct(QuotationTabFixture& f, const QString& way, const QString& name, std::optional<Currency> price)
{
    QuotationTab& q = f.quotation();
    control<GridView>(q, "Grid明細")->setCurrentCell(0, 品名);
    if (way == u"typed") {
        QVERIFY(control<WorkTableModel>(q, "wkDat")->editCell(0, 品名, name));
    } else if (way == u"list") {
        WorkTableModel* list = control<WorkTableModel>(q, "dat商品参照");
        int row = 0;
        while (row < list->rowCount() && list->text(row, 0) != name) ++row;
        pickFromList(f, 0, row);
    } else if (way == u"window") {
        ProductPick pick;
        pick.品名 = name;
        pick.単価 = price;
        if (!price) pick.非課税 = true;
        QVERIFY(static_cast<QuotationPort&>(q).pickProduct(pick));
    } else {
        control<QPushButton>(q, "cmd商品詳細")->click();
        control<QLineEdit>(q, "txt品名詳細")->setText(name);
        control<NumberBox>(q, "num単価詳細")->setValue(price);
        control<QPushButton>(q, "cmd顧客詳細登録")->click();
    }
}

// Tax added on top, 5 %, halves rounded up.
void addTax(QuotationTabFixture& f)
{
    f.session.設定情報.税計算 = true;
    f.session.設定情報.税区分 = QStringLiteral("外税");
    f.shown.taxRounding = QStringLiteral("四捨五入");
}

}  // namespace

class TestGridProducts : public QObject {
    Q_OBJECT
private slots:
    void productLookup_data();
    void productLookup();
    void pickFromProductList_data();
    void pickFromProductList();
    void newCodesAreRegistered_data();
    void newCodesAreRegistered();
    void productPriceRecountsTheLine_data();
    void productPriceRecountsTheLine();
    void nameNotInTheMasterKeepsTheFigures_data();
    void nameNotInTheMasterKeepsTheFigures();
    void masterPriceIsTakenExactly_data();
    void masterPriceIsTakenExactly();
    void storingWritesOnlyWhatWasTypedIntoTheMaster_data();
    void storingWritesOnlyWhatWasTypedIntoTheMaster();
    void nameWithEndBlanksIsAProductOfItsOwn_data();
    void nameWithEndBlanksIsAProductOfItsOwn();
    void unreadMasterKeepsTheLine();
};

void TestGridProducts::productLookup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QStringList>("after");  // 品名, 単位, 単価, 非課税, ふりがな
    QTest::addColumn<QString>("amount");     // 金額 afterwards: 3 × the price found

    QTest::newRow("trimmed half- and full-width blanks")
        << QStringLiteral("　 鉛筆 　") << true << QStringList{"鉛筆", "本", "80", "0", "えんぴつ"} << "240";
    QTest::newRow("apostrophe in the name")
        << QStringLiteral(" O'Brien's ペン　") << true << QStringList{"O'Brien's ペン", "本", "150", "1", "NULL"} << "450";
    QTest::newRow("price 0 leaves 単価 empty")
        << QStringLiteral("見本") << true << QStringList{"見本", "個", "NULL", "0", "みほん"} << "NULL";
    // What the master holds nothing in keeps the line's: without a price the
    // line's money stays.
    QTest::newRow("no unit, no price in the master")
        << QStringLiteral("切手") << true << QStringList{"切手", "箱", "999", "1", "きって"} << "2997";
    QTest::newRow("no tax flag in the master")
        << QStringLiteral("印紙") << true << QStringList{"印紙", "枚", "200", "1", "NULL"} << "600";
    // A name the master does not hold keeps the line's unit, price, amount
    // and tax flag; only the master's reading goes.
    QTest::newRow("not found") << QStringLiteral("消しゴム") << false << QStringList{"消しゴム", "箱", "999", "1", "NULL"} << "2997";
    QTest::newRow("emptied") << QString() << false << QStringList{"NULL", "箱", "999", "1", "NULL"} << "2997";
    QTest::newRow("blanks only") << QStringLiteral("　 ") << false << QStringList{"NULL", "箱", "999", "1", "NULL"} << "2997";
    QTest::newRow("cut to 50 bytes, then looked up")
        << QStringLiteral("あ").repeated(26) << false << QStringList{QStringLiteral("あ").repeated(25), "箱", "999", "1", "NULL"} << "2997";
}

void TestGridProducts::productLookup()
{
    QFETCH(QString, typed);
    QFETCH(bool, found);
    QFETCH(QStringList, after);
    QFETCH(QString, amount);

    QuotationTabFixture f;
    QVERIFY(load(f));
    QVERIFY(f.data().exec(
        QStringLiteral("insert into 商品マスタ (品名, 単位, 単価, 非課税, ふりがな) values "
                       "('鉛筆', '本', 800000, 0, 'えんぴつ'), (?, '本', 1500000, 1, null), "
                       "('見本', '個', 0, 0, 'みほん'), ('切手', null, null, 1, 'きって'), "
                       "('印紙', '枚', 2000000, null, null)"),
        {QStringLiteral("O'Brien's ペン")}));
    // A line from an earlier look-up: nothing of it may survive the next one.
    setLine(f, 3, QStringLiteral("品名=旧品;単位=箱;数量=3;単価=999;金額=2997;非課税=1;ふりがな=きゅうひん;商品区分=文具;入数=12"));

    QVERIFY(control<WorkTableModel>(f.quotation(), "wkDat")->editCell(2, 品名, typed));

    QCOMPARE((QStringList{stored(f, 3, 品名), stored(f, 3, 単位), stored(f, 3, 単価), stored(f, 3, 非課税), stored(f, 3, ふりがな)}), after);
    // Quantity, category and pack quantity stay; the amount follows the price
    // of a product found (none without one), and the quotation amount
    // follows the total; a name not found changes no figure.
    QCOMPARE((QStringList{stored(f, 3, 数量), stored(f, 3, 金額), stored(f, 3, 商品区分), stored(f, 3, 入数)}),
             (QStringList{"3", amount, "文具", "12"}));
    QCOMPARE(control<DetailGrid>(f.quotation(), "DetailGrid")->detailsChanged(), found ? std::optional<bool>(true) : std::nullopt);
    QVERIFY(f.messages.shown().isEmpty());
    QCOMPARE(control<DetailGrid>(f.quotation(), "DetailGrid")->productLookupRecord().品名.toString(), after[0] == u"NULL" ? QString() : after[0]);
}

void TestGridProducts::pickFromProductList_data()
{
    QTest::addColumn<bool>("subtotal");
    QTest::newRow("ordinary line") << false;
    QTest::newRow("subtotal line") << true;
}

void TestGridProducts::pickFromProductList()
{
    QFETCH(bool, subtotal);
    QuotationTabFixture f;
    QVERIFY(load(f));
    // The list holds a price the master no longer has: the pick takes the list's row as it is.
    QVERIFY(f.data().exec(QStringLiteral(
        "insert into 商品マスタ (品名, 単位, 単価, 非課税, ふりがな) values ('鉛筆', '本', 800000, 0, 'えんぴつ')")));
    QVERIFY(f.work().exec(QStringLiteral(
        "insert into w商品参照 (品名, 商品区分, 入数, 単位, 単価, 非課税, ふりがな) values "
        "('定規', '文具', '10', '本', 1200000, 0, 'じょうぎ'), ('鉛筆', '文具', '12', 'ダース', 750000, 1, 'えんぴつ')")));
    QVERIFY(control<WorkTableModel>(f.quotation(), "dat商品参照")->refresh());
    setLine(f, 5, subtotal ? QStringLiteral("品名= 小 計;小計=1;金額=0")
                           : QStringLiteral("品名=旧品;数量=4;単価=10;金額=40"));
    const QStringList before = table(f);

    control<GridView>(f.quotation(), "Grid明細")->setFocus();
    control<GridView>(f.quotation(), "Grid明細")->setCurrentCell(4, 品名);
    QTest::keyClick(control<GridView>(f.quotation(), "Grid明細"), Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(control<GridView>(f.quotation(), "Grid明細")->editorWidget());
    QVERIFY(combo);
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    combo->view()->setCurrentIndex(control<WorkTableModel>(f.quotation(), "dat商品参照")->index(1, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QCoreApplication::processEvents();

    if (subtotal) {
        QCOMPARE(f.messages.texts(), QStringList{kSubtotalLineRefusal});
        QCOMPARE(table(f), before);
        return;
    }
    QVERIFY(f.messages.shown().isEmpty());
    QStringList cells;
    for (int c = 品名; c <= 小計; ++c) cells << stored(f, 5, c);
    // Seven cells from the list, nothing looked up again; the picked price
    // counts as a typed one: 4 × 75, and the totals follow.
    QCOMPARE(cells, (QStringList{"鉛筆", "文具", "12", "4", "ダース", "75", "300", "1", "えんぴつ", "0"}));
    QCOMPARE(control<DetailGrid>(f.quotation(), "DetailGrid")->detailsChanged(), std::optional<bool>(true));
    QCOMPARE(control<NumberBox>(f.quotation(), "num合計")->value(), Currency::fromWhole(300));
    QCOMPARE(control<GridView>(f.quotation(), "Grid明細")->currentRow(), 4);
    QCOMPARE(control<GridView>(f.quotation(), "Grid明細")->currentColumn(), int(数量));
}

void TestGridProducts::newCodesAreRegistered_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("title");   // 入数列タイトル
    QTest::addColumn<QString>("setup");   // SQL on the data database before the edit
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("filled");  // the kind's taken slots afterwards
    QTest::addColumn<QString>("list");       // the pick list of the column
    QTest::addColumn<QStringList>("listed");

    const QString fill = QStringLiteral("update コードマスタ set sname = 'x' || code where kcode = '単位'");
    QTest::newRow("new 単位") << 5 << "入数" << "" << "箱" << "単位" << QStringList{"01=箱"} << "w単位参照"
                              << QStringList{"箱"};
    QTest::newRow("単位 already there")
        << 5 << "入数" << "update コードマスタ set sname = '個' where kcode = '単位' and code = '03'" << "個" << "単位"
        << QStringList{"03=個"} << "w単位参照" << QStringList{"個"};
    QTest::newRow("no free 単位 slot") << 5 << "入数" << fill << "箱" << "単位" << QStringList{"01=x01", "02=x02"}
                                       << "w単位参照" << QStringList{"x01", "x02"};
    QTest::newRow("new 商品区分") << 2 << "入数" << "" << "文具" << "商品区分" << QStringList{"01=文具"}
                                  << "w商品区分参照" << QStringList{"文具"};
    QTest::newRow("new 入数") << 3 << "入数" << "" << "12" << "入数" << QStringList{"01=12"} << "w入数参照"
                              << QStringList{"12"};
    QTest::newRow("入数 under the kind its title names")
        << 3 << "規格"
        << "insert into コードマスタ (kcode, code, sname) select '規格', code, null from コードマスタ where kcode = '入数'"
        << "24" << "規格" << QStringList{"01=24"} << "w入数参照" << QStringList{"24"};
}

void TestGridProducts::newCodesAreRegistered()
{
    QFETCH(int, col);
    QFETCH(QString, title);
    QFETCH(QString, setup);
    QFETCH(QString, typed);
    QFETCH(QString, kind);
    QFETCH(QStringList, filled);
    QFETCH(QString, list);
    QFETCH(QStringList, listed);
    QuotationTabFixture f;
    QVERIFY(load(f));
    if (!setup.isEmpty()) QVERIFY(f.data().exec(setup));
    f.session.設定情報.入数列タイトル = title;
    f.quotation().Readコード表(QStringLiteral("すべて"));

    QVERIFY(control<WorkTableModel>(f.quotation(), "wkDat")->editCell(0, col, typed));

    QStringList taken;
    for (const QSqlRecord& r : f.data().rows(
             QStringLiteral("select code, sname from コードマスタ where kcode = ? and sname is not null order by code"), {kind}))
        taken << r.value(0).toString() + u'=' + r.value(1).toString();
    QCOMPARE(taken.mid(0, filled.size()), filled);
    if (filled.size() == 1) QCOMPARE(taken.size(), 1);
    QStringList shown;
    for (const QSqlRecord& r : f.work().rows(QStringLiteral("select sname from %1").arg(list)))
        shown << r.value(0).toString();
    QCOMPARE(shown.mid(0, listed.size()), listed);
    QVERIFY(f.messages.shown().isEmpty());
}

// However a line's product and price are set (its 品名 typed, a pick from the
// list, the product window, the product-detail panel), the line's 金額, the
// totals and what is stored follow the price alike: a line with a 数量 takes
// 数量 × 単価 (none without a price), a line of an amount alone keeps it.
void TestGridProducts::productPriceRecountsTheLine_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");    // line 1 before
    QTest::addColumn<QString>("after");   // 数量|単価|金額 of line 1 after
    QTest::addColumn<QString>("totals");  // 税抜計|消費税|合計|見積金額

    const QString priced = QStringLiteral("品名=見本;数量=2;単価=500;金額=1000");
    const QString lump = QStringLiteral("品名=工事一式;金額=50000");
    QTest::newRow("送料 typed after 数量 and 単価") << "typed" << "送料" << priced << "2|1000|2000" << "2000|100|2100|2100";
    QTest::newRow("a 品名 not in the master typed") << "typed" << "未登録品" << priced << "2|500|1000" << "1000|50|1050|1050";
    QTest::newRow("送料 picked from the list") << "list" << "送料" << priced << "2|1000|2000" << "2000|100|2100|2100";
    QTest::newRow("送料 from the product window") << "window" << "送料" << priced << "2|1000|2000" << "2000|100|2100|2100";
    QTest::newRow("送料 from the product-detail panel") << "panel" << "送料" << priced << "2|1000|2000" << "2000|100|2100|2100";
    QTest::newRow("送料 typed on a line of an amount alone") << "typed" << "送料" << lump << "|1000|50000" << "50000|2500|52500|52500";
    QTest::newRow("送料 picked on a line of an amount alone") << "list" << "送料" << lump << "|1000|50000" << "50000|2500|52500|52500";
    QTest::newRow("送料 from the window on a line of an amount alone") << "window" << "送料" << lump << "|1000|50000" << "50000|2500|52500|52500";
    // 切手 has no price in the master (and is tax-exempt): the line keeps its
    // price and its money, a 金額 typed beside a 数量 included.
    const QString typedAmount = QStringLiteral("品名=見本;数量=2;金額=700");
    QTest::newRow("切手 without a price typed on a priced line") << "typed" << "切手" << priced << "2|500|1000" << "1000|0|1000|1000";
    QTest::newRow("切手 without a price typed beside 数量 and 金額") << "typed" << "切手" << typedAmount << "2||700" << "700|0|700|700";
    QTest::newRow("切手 without a price picked from the list") << "list" << "切手" << typedAmount << "2||700" << "700|0|700|700";
    QTest::newRow("切手 without a price from the product window") << "window" << "切手" << priced << "2|500|1000" << "1000|0|1000|1000";
}

void TestGridProducts::productPriceRecountsTheLine()
{
    QFETCH(QString, way);
    QFETCH(QString, name);
    QFETCH(QString, line);
    QFETCH(QString, after);
    QFETCH(QString, totals);
    QuotationTabFixture f;
    QVERIFY(f.open());
    QVERIFY(f.activate());
    QuotationTab& q = f.quotation();
    addTax(f);
    QVERIFY(f.data().exec(QStringLiteral(
        "insert into 商品マスタ (品名, 単位, 単価, 非課税, ふりがな) values ('送料', '式', 10000000, 0, 'そうりょう'), "
        "('切手', null, null, 1, 'きって')")));
    control<DetailGrid>(q, "DetailGrid")->SetDD品名();
    setLine(f, 1, line);
    putProduct(f, way, name, name == u"切手" ? std::nullopt : std::optional(Currency::fromWhole(1000)));

    QCOMPARE(shownLine(f, 0), after);
    QCOMPARE(lines::shownTotals(q), totals);
    const QString number = control<QLineEdit>(q, "txtNo")->text();
    QCOMPARE(lines::storedAmounts(f, 0), after.section(u'|', 2) + u'|' + totals);
    lines::reopen(f.quotation(), number);
    QCOMPARE(shownLine(f, 0), after);
    QCOMPARE(lines::shownTotals(q), totals);
}

// Most lines of a quotation are free texts (工事費, 出張費, 部材一式): a 品名
// the master does not hold, typed over a line (a typo corrected), keeps the
// line's unit, price, amount and tax flag, and so the totals; only a name
// the master holds sets them and counts the line again. On a loaded
// quotation, stored again and reloaded.
void TestGridProducts::nameNotInTheMasterKeepsTheFigures_data()
{
    QTest::addColumn<QString>("line");    // line 1 of the stored quotation (line 2: 部材一式, 200)
    QTest::addColumn<QString>("typed");   // its 品名 typed anew
    QTest::addColumn<QString>("after");   // 数量|単価|金額 of line 1
    QTest::addColumn<QString>("unit");    // 単位|非課税|ふりがな of line 1
    QTest::addColumn<QString>("totals");  // 税抜計|消費税|合計|見積金額 (外税 5 %)

    QTest::newRow("a free text renamed") << "品名=取付工事;数量=1;単位=式;単価=100;金額=100;ふりがな=とりつけ"
                                         << "取付工事（追加）" << "1|100|100" << "式|0|NULL" << "300|15|315|315";
    QTest::newRow("an amount alone renamed") << "品名=工事一式;金額=50000" << "工事一式（二期）" << "||50000"
                                             << "NULL|0|NULL" << "50200|2510|52710|52710";
    QTest::newRow("a tax-exempt line keeps its flag") << "品名=印紙代;数量=1;単価=200;金額=200;非課税=1"
                                                     << "収入印紙代" << "1|200|200" << "NULL|1|NULL" << "400|10|410|410";
    QTest::newRow("renamed to a product of the master") << "品名=取付工事;数量=1;単位=式;単価=100;金額=100"
                                                        << "送料" << "1|1000|1000" << "便|0|そうりょう" << "1200|60|1260|1260";
}

void TestGridProducts::nameNotInTheMasterKeepsTheFigures()
{
    QFETCH(QString, line);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(QString, unit);
    QFETCH(QString, totals);
    QuotationTabFixture f;
    QVERIFY(f.open());
    QuotationTab& q = f.quotation();
    addTax(f);
    QVERIFY(f.data().exec(QStringLiteral(
        "insert into 商品マスタ (品名, 単位, 単価, 非課税, ふりがな) values ('送料', '便', 10000000, 0, 'そうりょう')")));
    // The quotation stored and opened again.
    setLine(f, 1, line);
    setLine(f, 2, QStringLiteral("品名=部材一式;金額=200"));
    control<DetailGrid>(q, "DetailGrid")->Calc明細();
    const QString number = control<QLineEdit>(q, "txtNo")->text();
    lines::storedAmounts(f, 0);
    lines::reopen(q, number);
    f.messages.clear();

    QVERIFY(control<WorkTableModel>(q, "wkDat")->editCell(0, 品名, typed));

    const auto screen = [&] {
        return QStringList{shownLine(f, 0), stored(f, 1, 単位) + u'|' + stored(f, 1, 非課税) + u'|' + stored(f, 1, ふりがな),
                           lines::shownTotals(q)};
    };
    const QStringList expected{after, unit, totals};
    QCOMPARE(screen(), expected);
    QVERIFY(f.messages.shown().isEmpty());
    QCOMPARE(lines::storedAmounts(f, 0), after.section(u'|', 2) + u'|' + totals);
    lines::reopen(q, number);
    QCOMPARE(screen(), expected);
}

// A price from the master goes into the line exactly as the master holds it,
// whatever the 小数 setting shows and however the product comes (its name
// typed, the list, the product window, the product-detail panel); storing the
// quotation leaves the master's price as it was, or makes it what the clerk
// typed for the line.
void TestGridProducts::masterPriceIsTakenExactly_data()
{
    QTest::addColumn<QString>("decimals");  // 小数
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("name");        // 小ねじ at 12.5 or 座金 at 0.1234 in the master
    QTest::addColumn<QString>("typedPrice");  // typed into the line's 単価 afterwards; "" none
    QTest::addColumn<QString>("after");       // 数量|単価|金額 of line 1
    QTest::addColumn<QString>("totals");      // 税抜計|消費税|合計|見積金額 (外税 5 %)
    QTest::addColumn<QString>("master");      // its 単価 in 商品マスタ after the store

    const QString screw = QStringLiteral("小ねじ");
    const QString kept = QStringLiteral("1000|12.5|12500");
    const QString keptTotals = QStringLiteral("12500|625|13125|13125");
    QTest::newRow("しない: its name typed") << "しない" << "typed" << screw << "" << kept << keptTotals << "12.5";
    QTest::newRow("しない: picked from the list") << "しない" << "list" << screw << "" << kept << keptTotals << "12.5";
    QTest::newRow("しない: from the product window") << "しない" << "window" << screw << "" << kept << keptTotals << "12.5";
    QTest::newRow("しない: from the product-detail panel") << "しない" << "panel" << screw << "" << kept << keptTotals << "12.5";
    QTest::newRow("数量+単価: its name typed") << "数量+単価" << "typed" << screw << "" << kept << keptTotals << "12.5";
    QTest::newRow("しない: a price of four places") << "しない" << "typed" << "座金" << "" << "1000|0.1234|123"
                                                    << "123|6|129|129" << "0.1234";
    QTest::newRow("the clerk types another price") << "しない" << "typed" << screw << "13.25" << "1000|13.25|13250"
                                                   << "13250|663|13913|13913" << "13.25";
}

void TestGridProducts::masterPriceIsTakenExactly()
{
    QFETCH(QString, decimals);
    QFETCH(QString, way);
    QFETCH(QString, name);
    QFETCH(QString, typedPrice);
    QFETCH(QString, after);
    QFETCH(QString, totals);
    QFETCH(QString, master);
    QuotationTabFixture f;
    QVERIFY(f.open());
    QVERIFY(f.activate());
    QuotationTab& q = f.quotation();
    f.session.設定情報.小数 = decimals;
    addTax(f);
    q.applyLayout(f.session.設定情報, nullptr);
    QVERIFY(f.data().exec(QStringLiteral("insert into 商品マスタ (品名, 単位, 単価, 非課税) values "
                                         "('小ねじ', '本', 125000, 0), ('座金', '枚', 1234, 0)")));
    control<DetailGrid>(q, "DetailGrid")->SetDD品名();
    setLine(f, 1, QStringLiteral("数量=1000"));
    const Currency price = *Currency::parse(QStringLiteral("12.5"));
    if (way == u"panel") {
        // The panel shows the price with its decimals.
        control<QPushButton>(q, "cmd商品詳細")->click();
        control<NumberBox>(q, "num単価詳細")->setValue(price);
        QCOMPARE(control<NumberBox>(q, "num単価詳細")->displayText(), QStringLiteral("12.5"));
    }
    putProduct(f, way, name, price);
    WorkTableModel* m = control<WorkTableModel>(q, "wkDat");
    if (!typedPrice.isEmpty()) QVERIFY(m->editCell(0, 単価, typedPrice));

    QCOMPARE(shownLine(f, 0), after);
    QCOMPARE(lines::shownTotals(q), totals);
    const QString number = control<QLineEdit>(q, "txtNo")->text();
    QCOMPARE(lines::storedAmounts(f, 0), after.section(u'|', 2) + u'|' + totals);
    QCOMPARE(Currency::fromDb(f.data().scalar(QStringLiteral("select 単価 from 商品マスタ where 品名 = ?"), {name}))->toPlainString(),
             master);
    lines::reopen(q, number);
    QCOMPARE(shownLine(f, 0), after);
    QCOMPARE(lines::shownTotals(q), totals);
}

namespace {

// The line of w明細 that first names `name`, as lines::cells joined by "|";
// "" when no line does.
QString lineNamed(QuotationTabFixture& f, const QString& name)
{
    const QList<QuotationLine> all = ReadWorkLines(f.work());
    for (int row = 0; row < all.size(); ++row)
        if (dbv::text(all[row].品名) == name) return lines::cells(f.work(), row).join(u'|');
    return QString();
}

// A product of 商品マスタ: 商品区分|入数|単位|単価|非課税|ふりがな.
QString masterRow(QuotationTabFixture& f, const QString& name)
{
    const auto r = f.data().firstRow(
        QStringLiteral("select 商品区分, 入数, 単位, 単価, 非課税, ふりがな from 商品マスタ where 品名 = ?"), {name});
    if (!r) return QStringLiteral("none");
    QStringList out;
    for (int c = 0; c < 6; ++c)
        out << (r->isNull(c) ? QStringLiteral("NULL") : c == 3 ? Currency::fromDb(r->value(c))->toPlainString() : r->value(c).toString());
    return out.join(u'|');
}

}  // namespace

// Storing a quotation changes a product the master holds only by what the
// clerk typed on its line since the quotation was loaded or the screen
// reset: an old quotation stored again never rolls the master back to its
// old line, and fields a line kept from an earlier product never reach the
// product put into it. Typed cells move with their lines; a cell emptied
// never empties the master.
void TestGridProducts::storingWritesOnlyWhatWasTypedIntoTheMaster_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("line");    // the first line of 小ねじ afterwards, shown, stored and reloaded
    QTest::addColumn<QString>("master");  // 小ねじ in 商品マスタ after the store

    // Quotation 7: line 1 旧品, line 2 小ねじ 100 × 12 from before the
    // master's price became 12.5.
    const QString asStored = QStringLiteral("小ねじ|<null>|<null>|100|本|12|1200|0|こねじ");
    const QString unchanged = QStringLiteral("金物|100|本|12.5|0|こねじ");
    const QString priced = QStringLiteral("小ねじ|<null>|<null>|100|本|13|1300|0|こねじ");
    const QString overOld = QStringLiteral("小ねじ|文具|12|4|本|12.5|50|0|こねじ");
    QTest::newRow("only 件名 changed") << "件名" << asStored << unchanged;
    QTest::newRow("its 数量 typed") << "4=200" << "小ねじ|<null>|<null>|200|本|12|2400|0|こねじ" << unchanged;
    QTest::newRow("its 単価 typed") << "6=13" << priced << "金物|100|本|13|0|こねじ";
    QTest::newRow("its 単価 typed, then line 1 deleted") << "6=13;delete" << priced << "金物|100|本|13|0|こねじ";
    QTest::newRow("its 単価 typed, then a subtotal above it") << "6=13;subtotal" << priced << "金物|100|本|13|0|こねじ";
    QTest::newRow("its 単位 emptied") << "5=" << "小ねじ|<null>|<null>|100|<null>|12|1200|0|こねじ" << unchanged;
    QTest::newRow("小ねじ typed over 旧品") << "1:1=小ねじ" << overOld << unchanged;
    QTest::newRow("小ねじ picked over 旧品") << "list" << "小ねじ|金物|100|4|本|12.5|50|0|こねじ" << unchanged;
    QTest::newRow("旧品's 入数 typed, then 小ねじ typed over it") << "1:3=24;1:1=小ねじ" << "小ねじ|文具|24|4|本|12.5|50|0|こねじ"
                                                          << unchanged;
    QTest::newRow("小ねじ typed over 旧品, then its 入数 typed") << "1:1=小ねじ;1:3=50" << "小ねじ|文具|50|4|本|12.5|50|0|こねじ"
                                                          << "金物|50|本|12.5|0|こねじ";
    QTest::newRow("a new quotation: 小ねじ and its 単価 typed") << "new" << "小ねじ|<null>|<null>|10|本|13|130|0|こねじ"
                                                          << "金物|100|本|13|0|こねじ";
}

void TestGridProducts::storingWritesOnlyWhatWasTypedIntoTheMaster()
{
    QFETCH(QString, way);
    QFETCH(QString, line);
    QFETCH(QString, master);
    QuotationTabFixture f;
    QVERIFY(f.open());
    QVERIFY(f.activate());
    QuotationTab& q = f.quotation();
    const QString screw = QStringLiteral("小ねじ");
    WorkTableModel* m = control<WorkTableModel>(q, "wkDat");
    GridView* grid = control<GridView>(q, "Grid明細");
    if (way != u"new") {
        QuotationRecord stored{samples::header(7, QStringLiteral("乙商店")), {lines::occupied(false)}};
        QuotationLine old;
        old.品名 = screw;
        old.数量 = samples::yen(100);
        old.単位 = QStringLiteral("本");
        old.単価 = samples::yen(12);
        old.金額 = samples::yen(1200);
        old.ふりがな = QStringLiteral("こねじ");
        stored.lines << old;
        QVERIFY(StoreQuotation(f.data(), stored, {}).ok);
    }
    // The master as it stands now.
    QVERIFY(f.data().exec(QStringLiteral("delete from 商品マスタ")));
    QVERIFY(f.data().exec(QStringLiteral(
        "insert into 商品マスタ (品名, 商品区分, 入数, 単位, 単価, 非課税, ふりがな) values "
        "('小ねじ', '金物', '100', '本', 125000, 0, 'こねじ'), ('旧品', '文具', '12', '箱', 100000, 0, 'じょうぎ')")));
    control<DetailGrid>(q, "DetailGrid")->SetDD品名();
    if (way == u"new") {
        for (const QString& cell : {QStringLiteral("1=小ねじ"), QStringLiteral("4=10"), QStringLiteral("6=13")})
            QVERIFY(m->editCell(0, cell.section(u'=', 0, 0).toInt(), cell.section(u'=', 1)));
    } else {
        lines::reopen(q, QStringLiteral("7"));
    }

    for (const QString& step : way.split(u';')) {
        if (step == u"件名") {
            control<QLineEdit>(q, "txt件名")->setText(QStringLiteral("件名だけ直す"));
        } else if (step == u"delete") {
            grid->setCurrentCell(0, 品名);
            control<QPushButton>(q, "cmd行削除")->click();
        } else if (step == u"subtotal") {
            grid->setCurrentCell(1, 品名);
            control<QPushButton>(q, "cmd小計")->click();
        } else if (step == u"list") {
            putProduct(f, step, screw, std::nullopt);
        } else if (step.contains(u'=')) {
            // "[line:]column=text", line 2 (小ねじ) unless given.
            const QString target = step.section(u'=', 0, 0);
            const int row = target.contains(u':') ? target.section(u':', 0, 0).toInt() - 1 : 1;
            QVERIFY(m->editCell(row, target.section(u':', -1).toInt(), step.section(u'=', 1)));
        }
    }
    QCOMPARE(lineNamed(f, screw), line);

    const QString number = control<QLineEdit>(q, "txtNo")->text();
    control<TextComboBox>(q, "cmb顧客名")->setText(QStringLiteral("乙商店"));
    control<QPushButton>(q, "cmd登録")->click();
    QCOMPARE(f.messages.texts().last(), QStringLiteral(" 乙商店 を登録しました。"));
    QCOMPARE(masterRow(f, screw), master);
    // What the line's old product holds is never touched either.
    QCOMPARE(masterRow(f, QStringLiteral("旧品")), QStringLiteral("文具|12|箱|10|0|じょうぎ"));
    lines::reopen(q, number);
    QCOMPARE(lineNamed(f, screw), line);
}

// Older data keeps names with blanks at their ends as products of their own
// (「小ねじ　」 beside 「小ねじ」): a line holding such a name, picked from
// the list or the product window, is that product when stored; a typed
// name loses its end blanks and is the other.
void TestGridProducts::nameWithEndBlanksIsAProductOfItsOwn_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("shown");   // 品名|単価 of line 1 before the price is typed
    QTest::addColumn<QString>("prices");  // 単価 of 「小ねじ」|「小ねじ　」 after the store

    QTest::newRow("picked from the list") << "list" << "小ねじ　|15" << "12.5|16";
    QTest::newRow("from the product window") << "window" << "小ねじ　|15" << "12.5|16";
    QTest::newRow("its name typed") << "typed" << "小ねじ|12.5" << "16|15";
}

void TestGridProducts::nameWithEndBlanksIsAProductOfItsOwn()
{
    QFETCH(QString, way);
    QFETCH(QString, shown);
    QFETCH(QString, prices);
    QuotationTabFixture f;
    QVERIFY(f.open());
    QVERIFY(f.activate());
    QuotationTab& q = f.quotation();
    const QString blanked = QStringLiteral("小ねじ　");
    QVERIFY(f.data().exec(QStringLiteral("insert into 商品マスタ (品名, 単位, 単価, 非課税) values "
                                         "('小ねじ', '本', 125000, 0), (?, '本', 150000, 0)"),
                          {blanked}));
    control<DetailGrid>(q, "DetailGrid")->SetDD品名();
    WorkTableModel* list = control<WorkTableModel>(q, "dat商品参照");
    int listRow = 0;
    while (listRow < list->rowCount() && list->text(listRow, 0) != blanked) ++listRow;
    QVERIFY(listRow < list->rowCount());
    setLine(f, 1, QStringLiteral("数量=10"));
    if (way == u"list")
        pickFromList(f, 0, listRow);
    else
        putProduct(f, way, blanked, Currency::fromWhole(15));
    WorkTableModel* m = control<WorkTableModel>(q, "wkDat");
    QCOMPARE(m->text(0, 品名) + u'|' + stored(f, 1, 単価), shown);
    QVERIFY(m->editCell(0, 単価, QStringLiteral("16")));

    const QString number = control<QLineEdit>(q, "txtNo")->text();
    QCOMPARE(lines::storedAmounts(f, 0), QStringLiteral("160|160|8|168|168"));
    QCOMPARE(masterRow(f, QStringLiteral("小ねじ")).section(u'|', 3, 3) + u'|' + masterRow(f, blanked).section(u'|', 3, 3), prices);
    QCOMPARE(f.data().scalar(QStringLiteral("select count(*) from 商品マスタ")).toInt(), 2);
    lines::reopen(q, number);
    QCOMPARE(shownLine(f, 0), QStringLiteral("10|16|160"));
}

// A product master that cannot be read says nothing of a typed name, so the
// line is not taken for a product not in the master: it keeps its unit,
// price, amount, tax flag and reading, and the user is told why.
void TestGridProducts::unreadMasterKeepsTheLine()
{
    QuotationTabFixture f;
    QVERIFY(load(f));
    QVERIFY(f.data().exec(QStringLiteral(
        "insert into 商品マスタ (品名, 単位, 単価, 非課税, ふりがな) values ('鉛筆', '本', 800000, 0, 'えんぴつ')")));
    setLine(f, 3, QStringLiteral("品名=旧品;単位=箱;数量=3;単価=999;金額=2997;非課税=1;ふりがな=きゅうひん"));
    f.data().close();
    QVERIFY(DamageTablePages(f.folder.dataDbPath(), QStringLiteral("商品マスタ")));
    QVERIFY(f.data().open(f.folder.dataDbPath()));

    QVERIFY(control<WorkTableModel>(f.quotation(), "wkDat")->editCell(2, 品名, QStringLiteral(" 鉛筆")));

    QStringList line;
    for (int col : {品名, 数量, 単位, 単価, 金額, 非課税, ふりがな}) line << stored(f, 3, col);
    QCOMPARE(line, (QStringList{"鉛筆", "3", "箱", "999", "2997", "1", "きゅうひん"}));
    QCOMPARE(lines::shownTotals(f.quotation()), QStringLiteral("2997|0|2997|"));  // counted as it stands
    QCOMPARE(f.messages.shown().size(), 1);
    const MessageBoxSpec& box = f.messages.shown().first();
    QVERIFY2(box.text.startsWith(QStringLiteral("商品マスタから「鉛筆」を読み込めませんでした。明細行の単位・単価・金額は変更していません。\n\n")),
             qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("ファイルが壊れている可能性があります")), qPrintable(box.text));
}

QTEST_MAIN(TestGridProducts)
#include "tst_grid_products.moc"
