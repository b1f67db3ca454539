// What the detail grid refuses or cannot write: refused numbers, amounts and
// dates said, kept on screen and never stored; a cell w明細 does not take,
// and one the disk has no room for.

#include "GridEditingSupport.h"

class TestGridRefusals : public QObject {
    Q_OBJECT
private slots:
    void cellThatCannotBeWrittenIsShown_data();
    void cellThatCannotBeWrittenIsShown();
    void cellOnAFullDiskSaysSo();
    void refusedInputIsSaidKeptAndNotStored_data();
    void refusedInputIsSaidKeptAndNotStored();
    void pendingRefusalStopsWhatReadsTheQuotation_data();
    void pendingRefusalStopsWhatReadsTheQuotation();
    void refusedHeaderValueIsToldOncePerReturn_data();
    void refusedHeaderValueIsToldOncePerReturn();
};

namespace {

const QString kQuantityDigits = QStringLiteral("数量には数字以外使用できません");
const QString kAmountDigits = QStringLiteral("見積金額には数字以外使用できません");
const QString kDateWrong = QStringLiteral("正しい日付が指定されていません。確認してください");

// The tab with one line (鉛筆 2 × 500) under a customer, dated, its quotation
// amount 1050, dates shown 西暦.
void openWithALine(QuotationTabFixture& f)
{
    QVERIFY(load(f));
    QVERIFY(f.activate());
    QuotationTab& q = f.quotation();
    f.session.設定情報.年号 = QStringLiteral("西暦");
    q.applyLayout(f.session.設定情報, nullptr);
    setLine(f, 1, QStringLiteral("品名=鉛筆;数量=2;単価=500;金額=1000"));
    control<TextComboBox>(q, "cmb顧客名")->setText(QStringLiteral("甲商店"));
    control<DateBox>(q, "dt日付")->setDate(QDate(2024, 6, 3));
    control<NumberBox>(q, "num見積金額")->setValue(Currency::fromWhole(1050));
}

// The box of a header field, or nothing for a grid cell.
QLineEdit* headerBox(QuotationTab& q, const QString& field)
{
    if (field == u"見積金額") return control<NumberBox>(q, "num見積金額");
    if (field == u"日付") return control<DateBox>(q, "dt日付")->lineEdit();
    return nullptr;
}

// Types `text` into a header box, or into the cell of line 1 whose column is
// `field` (into its editor when one is open), and Enter.
void typeAndEnter(QuotationTabFixture& f, const QString& field, const QString& text)
{
    QuotationTab& q = f.quotation();
    if (QLineEdit* box = headerBox(q, field)) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    } else {
        GridView* grid = control<GridView>(q, "Grid明細");
        if (grid->isEditing()) {
            qobject_cast<QLineEdit*>(grid->editorWidget())->setText(text);
        } else {
            grid->setFocus();
            grid->setCurrentCell(0, control<WorkTableModel>(q, "wkDat")->columnOf(field));
            QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, text, Qt::NoModifier);
        }
        QTest::keyClick(grid->editorWidget(), Qt::Key_Return);
    }
    QCoreApplication::processEvents();
}

// What the refused field shows: the header box's text, or the open cell editor's.
QString shownInField(QuotationTab& q, const QString& field)
{
    if (QLineEdit* box = headerBox(q, field)) return box->text();
    GridView* grid = control<GridView>(q, "Grid明細");
    return grid->isEditing() ? qobject_cast<QLineEdit*>(grid->editorWidget())->text() : QString();
}

}  // namespace

// A typed cell that w明細 does not take (here a trigger stands in for a full
// disk or a file made read-only) keeps its old value and says so in the
// failure box; nothing follows from the edit.
void TestGridRefusals::cellThatCannotBeWrittenIsShown_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::newRow("数量") << int(数量) << "3";
    QTest::newRow("単価") << int(単価) << "120";
    QTest::newRow("品名") << int(品名) << "机";
}

void TestGridRefusals::cellThatCannotBeWrittenIsShown()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QuotationTabFixture f;
    QVERIFY(load(f));
    QVERIFY(f.work().exec(QStringLiteral(
        "create temp trigger refuse before update on w明細 begin select raise(abort, 'the disk is full'); end")));
    const QStringList before = table(f);
    GridView* grid = control<GridView>(f.quotation(), "Grid明細");
    QVERIFY(QTest::qWaitForWindowExposed(&f.tab));
    grid->setFocus();

    grid->setCurrentCell(0, col);
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, typed, Qt::NoModifier);
    QVERIFY(grid->isEditing());
    QTest::keyClick(grid->editorWidget(), Qt::Key_Return);

    QTRY_COMPARE(f.messages.shown().size(), 1);
    const MessageBoxSpec& box = f.messages.shown().first();
    QCOMPARE(box.title, QStringLiteral("エラー"));
    QVERIFY2(box.text.contains(QStringLiteral("書き込めませんでした")), qPrintable(box.text));
    QVERIFY2(box.detail.contains(QStringLiteral("the disk is full")), qPrintable(box.text));
    QVERIFY(!grid->isEditing());
    QVERIFY(control<WorkTableModel>(f.quotation(), "wkDat")->isNull(0, col));
    QCOMPARE(table(f), before);
    QCoreApplication::processEvents();
    QCOMPARE(f.messages.shown().size(), 1);
}

// A cell whose write needs room the work file cannot get (SQLite's
// max_page_count holds it at its size; the write adds a large row beside
// it): the box says the disk is full, SQLite's words in its details.
void TestGridRefusals::cellOnAFullDiskSaysSo()
{
    QuotationTabFixture f;
    QVERIFY(load(f));
    QVERIFY(f.work().exec(QStringLiteral("PRAGMA max_page_count = %1")
                              .arg(f.work().scalar(QStringLiteral("PRAGMA page_count")).toLongLong())));
    QVERIFY(f.work().exec(QStringLiteral("create temp trigger grow after update on w明細 "
                                         "begin insert into w明細ソート (品名) values (zeroblob(200000)); end")));
    const QStringList before = table(f);
    GridView* grid = control<GridView>(f.quotation(), "Grid明細");
    QVERIFY(QTest::qWaitForWindowExposed(&f.tab));
    grid->setFocus();

    grid->setCurrentCell(0, 品名);
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, QStringLiteral("机"), Qt::NoModifier);
    QTest::keyClick(grid->editorWidget(), Qt::Key_Return);

    QTRY_COMPARE(f.messages.shown().size(), 1);
    const MessageBoxSpec& box = f.messages.shown().first();
    QCOMPARE(box.text, QStringLiteral("入力した値を書き込めませんでした。セルは元の値のままです。\n\n"
                                      "ディスクの空き容量が足りません。空き容量を増やしてから、もう一度やり直してください。"));
    QVERIFY2(box.detail.contains(QStringLiteral("database or disk is full")), qPrintable(box.detail));
    QCOMPARE(table(f), before);
    QCoreApplication::processEvents();
}

// What the grid's number cells, the quotation amount and the date refuse is
// said with the field's warning, stays on screen to be corrected, and is never
// stored: 登録 stops over it (and says it again). Corrected, it is taken,
// stored and reloaded.
void TestGridRefusals::refusedInputIsSaidKeptAndNotStored_data()
{
    QTest::addColumn<QString>("field");      // a grid column, "見積金額" or "日付"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("corrected");  // typed then
    QTest::addColumn<QString>("kept");       // what is stored and reloaded from it

    const QString qtyDigits = QStringLiteral("数量には数字以外使用できません");
    const QString date = QStringLiteral("正しい日付が指定されていません。確認してください");
    QTest::newRow("数量 12a") << "数量" << "12a" << qtyDigits << "3" << "3";
    QTest::newRow("数量 --5") << "数量" << "--5" << qtyDigits << "3" << "3";
    QTest::newRow("単価 --5") << "単価" << "--5" << "単価には数字以外使用できません" << "600" << "600";
    QTest::newRow("金額 12a") << "金額" << "12a" << "金額には数字以外使用できません" << "900" << "900";
    QTest::newRow("数量 over its limit")
        << "数量" << "1000000" << "数量には -999,999.99 から 999,999.99 までの数を入力してください" << "4" << "4";
    QTest::newRow("単価 over its limit")
        << "単価" << "100000000" << "単価には -99,999,999.99 から 99,999,999.99 までの数を入力してください" << "700" << "700";
    QTest::newRow("見積金額 12a") << "見積金額" << "12a" << "見積金額には数字以外使用できません" << "5000" << "5000";
    QTest::newRow("見積金額 --5") << "見積金額" << "--5" << "見積金額には数字以外使用できません" << "5000" << "5000";
    QTest::newRow("日付 2026/2/30") << "日付" << "2026/2/30" << date << "2026/2/28" << "2026-02-28";
    QTest::newRow("日付 2026/13/01") << "日付" << "2026/13/01" << date << "2026/12/01" << "2026-12-01";
    QTest::newRow("日付 0000/01/01") << "日付" << "0000/01/01" << date << "2001/01/01" << "2001-01-01";
}

void TestGridRefusals::refusedInputIsSaidKeptAndNotStored()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    QFETCH(QString, corrected);
    QFETCH(QString, kept);
    QuotationTabFixture f;
    openWithALine(f);
    QuotationTab& q = f.quotation();
    const QString number = control<QLineEdit>(q, "txtNo")->text();
    auto* amount = control<NumberBox>(q, "num見積金額");
    const int col = control<WorkTableModel>(q, "wkDat")->columnOf(field);
    const QStringList lines = table(f);

    typeAndEnter(f, field, typed);
    QCOMPARE(f.messages.texts(), QStringList{warning});
    // The typed text stays on screen; nothing of it was taken.
    const auto shownText = [&] { return shownInField(q, field); };
    QCOMPARE(shownText(), typed);
    QCOMPARE(table(f), lines);
    QCOMPARE(amount->value(), std::optional<Currency>(Currency::fromWhole(1050)));
    QCOMPARE(control<DateBox>(q, "dt日付")->date(), std::optional<QDate>(QDate(2024, 6, 3)));

    // 登録 stores nothing and says why again; the text stays.
    QTest::mouseClick(control<QPushButton>(q, "cmd登録"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(f.messages.texts(), (QStringList{warning, warning}));
    QCOMPARE(f.data().scalar(QStringLiteral("select count(*) from 見積書ヘッダ")).toInt(), 0);
    QCOMPARE(shownText(), typed);

    // Corrected, it is taken, stored and reloaded.
    typeAndEnter(f, field, corrected);
    f.messages.clear();
    QTest::mouseClick(control<QPushButton>(q, "cmd登録"), Qt::LeftButton);
    QCOMPARE(f.messages.texts().size(), 2);  // the question and 登録完了
    const auto saved = LoadQuotation(f.data(), number.toInt());
    QVERIFY(saved);
    const QuotationLine line = saved->lines.value(0);
    const QString storedValue = field == u"見積金額" ? saved->header.見積金額->toPlainString()
                                : field == u"日付"   ? saved->header.日付->toString(Qt::ISODate)
                                : field == u"数量"   ? line.数量->toPlainString()
                                : field == u"単価"   ? line.単価->toPlainString()
                                                     : line.金額->toPlainString();
    QCOMPARE(storedValue, kept);
    lines::reopen(f.quotation(), number);
    if (field == u"見積金額")
        QCOMPARE(amount->value()->toPlainString(), kept);
    else if (field == u"日付")
        QCOMPARE(control<DateBox>(q, "dt日付")->date()->toString(Qt::ISODate), kept);
    else
        QCOMPARE(stored(f, 1, col), kept);
}

// A refused value still shown for correction (a 数量 cell, the quotation
// amount, the date) stops whatever would read or change the quotation over
// it, with one warning for the attempt, and stays shown; corrected, the same
// action goes ahead. A line typed meanwhile never replaces a refused amount.
void TestGridRefusals::pendingRefusalStopsWhatReadsTheQuotation_data()
{
    QTest::addColumn<QString>("field");   // 数量 (line 1's cell), 見積金額 or 日付
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("stops");

    QTest::newRow("数量 12a, the panel's 登録") << "数量" << "12a" << kQuantityDigits << "panel 登録" << true;
    QTest::newRow("数量 12a, 商品詳細") << "数量" << "12a" << kQuantityDigits << "商品詳細" << true;
    QTest::newRow("数量 12a, 行削除") << "数量" << "12a" << kQuantityDigits << "行削除" << true;
    QTest::newRow("数量 12a, the product window's pick") << "数量" << "12a" << kQuantityDigits << "window" << true;
    QTest::newRow("数量 12a, 次") << "数量" << "12a" << kQuantityDigits << "次" << true;
    QTest::newRow("見積金額 12a, 行削除") << "見積金額" << "12a" << kAmountDigits << "行削除" << true;
    QTest::newRow("日付 2026/2/30, 行削除") << "日付" << "2026/2/30" << kDateWrong << "行削除" << true;
    QTest::newRow("見積金額 12a, 小計") << "見積金額" << "12a" << kAmountDigits << "小計" << true;
    QTest::newRow("見積金額 12a, the panel's 登録") << "見積金額" << "12a" << kAmountDigits << "panel 登録" << true;
    QTest::newRow("日付 2026/2/30, クリア") << "日付" << "2026/2/30" << kDateWrong << "クリア" << true;
    QTest::newRow("見積金額 12a, opened from 履歴") << "見積金額" << "12a" << kAmountDigits << "履歴" << true;
    QTest::newRow("見積金額 12a, a line's 数量 typed") << "見積金額" << "12a" << kAmountDigits << "数量 typed" << false;
}

void TestGridRefusals::pendingRefusalStopsWhatReadsTheQuotation()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    QFETCH(QString, action);
    QFETCH(bool, stops);
    QuotationTabFixture f;
    openWithALine(f);
    QuotationTab& q = f.quotation();
    QVERIFY(f.data().exec(QStringLiteral("update 自社情報 set 最大見積書番号 = 4")));
    GridView* grid = control<GridView>(q, "Grid明細");
    grid->setCurrentCell(action == u"小計" ? 1 : 0, 品名);
    if (action == u"panel 登録") {
        control<QPushButton>(q, "cmd商品詳細")->click();
        control<QLineEdit>(q, "txt品名詳細")->setText(QStringLiteral("送料"));
        control<NumberBox>(q, "num単価詳細")->setValue(Currency::fromWhole(1000));
    }
    // What the action would change: the lines, the masters and stored
    // quotations, the number, the panel.
    const auto state = [&] {
        return QStringList{table(f).join(u';'),
                           f.data().scalar(QStringLiteral("select group_concat(品名) from 商品マスタ")).toString(),
                           f.data().scalar(QStringLiteral("select count(*) from 見積書ヘッダ")).toString(),
                           control<QLineEdit>(q, "txtNo")->text(),
                           control<QFrame>(q, "Cn商品詳細")->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown")};
    };
    const auto act = [&] {
        if (action == u"window") {
            ProductPick pick;
            pick.品名 = QStringLiteral("送料");
            pick.単価 = Currency::fromWhole(1000);
            static_cast<QuotationPort&>(q).pickProduct(pick);
        } else if (action == u"履歴") {
            q.openNumber(QStringLiteral("5"));
        } else if (action == u"数量 typed") {
            grid->setFocus();
            grid->setCurrentCell(0, 数量);
            QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, QStringLiteral("3"), Qt::NoModifier);
            QTest::keyClick(grid->editorWidget(), Qt::Key_Return);
        } else {
            const char* button = action == u"panel 登録" ? "cmd顧客詳細登録"
                                 : action == u"商品詳細"  ? "cmd商品詳細"
                                 : action == u"行削除"    ? "cmd行削除"
                                 : action == u"小計"      ? "cmd小計"
                                 : action == u"次"        ? "cmd次伝票"
                                                          : "cmdクリア";
            QTest::mouseClick(control<QPushButton>(q, button), Qt::LeftButton);
        }
        QCoreApplication::processEvents();
    };

    typeAndEnter(f, field, typed);
    QCOMPARE(f.messages.texts(), QStringList{warning});
    QCOMPARE(shownInField(q, field), typed);
    const QStringList before = state();
    f.messages.clear();

    act();
    QCOMPARE(f.messages.texts(), QStringList{warning});  // once for the attempt, no question
    QCOMPARE(shownInField(q, field), typed);
    if (!stops) {
        // The line was taken and the total follows; the refused amount stays shown, its value as it was.
        QCOMPARE(lines::shownTotals(q).section(u'|', 2, 2), QStringLiteral("1575"));
        QCOMPARE(control<NumberBox>(q, "num見積金額")->value(), std::optional<Currency>(Currency::fromWhole(1050)));
        return;
    }
    QCOMPARE(state(), before);

    // Corrected, the same action goes ahead.
    typeAndEnter(f, field, field == u"日付" ? QStringLiteral("2026/2/28") : QStringLiteral("3"));
    const QStringList corrected = state();
    f.messages.clear();
    if (action == u"小計") grid->setCurrentCell(1, 品名);
    act();
    QVERIFY(state() != corrected);
}

// A refused quotation amount or date is told once for one Enter, also when
// the warning box takes the focus from the window; leaving the box for 行削除
// is the next attempt: told once more, and the line stays.
void TestGridRefusals::refusedHeaderValueIsToldOncePerReturn_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    QTest::newRow("見積金額 12a") << "見積金額" << "12a" << kAmountDigits;
    QTest::newRow("日付 2026/2/30") << "日付" << "2026/2/30" << kDateWrong;
}

void TestGridRefusals::refusedHeaderValueIsToldOncePerReturn()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    QuotationTabFixture f;
    openWithALine(f);
    QuotationTab& q = f.quotation();
    // Each box, open, takes the focus from the tab's window.
    QWidget box;
    f.messages.setOnShow([&](const MessageBoxSpec&) {
        activateAlone(box);
        box.hide();
        activateAlone(f.tab);
    });
    const QStringList lines = table(f);

    typeAndEnter(f, field, typed);
    QCoreApplication::processEvents();
    QCOMPARE(f.messages.texts(), QStringList{warning});
    QCOMPARE(shownInField(q, field), typed);

    control<GridView>(q, "Grid明細")->setCurrentCell(0, 品名);
    QTest::mouseClick(control<QPushButton>(q, "cmd行削除"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(f.messages.texts(), (QStringList{warning, warning}));
    QCOMPARE(shownInField(q, field), typed);
    QCOMPARE(table(f), lines);
    f.messages.setOnShow({});
}

QTEST_MAIN(TestGridRefusals)
#include "tst_grid_refusals.moc"
