// What the main window wires between its tabs, end to end: its load lays
// both tabs out by the stored settings and shows a fresh quotation; the history tab
// opens a quotation on the quotation tab; the quotation tab empties the
// history list and fills its customer filter; the quotation tab reads the
// settings tab's boxes as they show, stored or not. Each tab alone is tested
// in tests/workspace on stand-ins for the others.

#include "workspace/settings_tab/SettingsTab.h"
#include "platform/GridView.h"
#include "platform/WorkTableModel.h"
#include "platform/NumberFormat.h"
#include "support/FindControl.h"
#include "support/MainWindowFixture.h"
#include "support/WidgetText.h"
#include "workspace/HistoryTab.h"
#include "workspace/QuotationStore.h"
#include "workspace/quotation_tab/QuotationKeeper.h"
#include "workspace/quotation_tab/QuotationTab.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// Quotation `number` for `customer`, one line, dated in May 2024.
bool store(Database& data, int number, const QString& customer)
{
    QuotationRecord q;
    q.header.伝票番号 = number;
    q.header.日付 = QDate(2024, 5, number);
    q.header.顧客名 = customer;
    q.header.件名 = QStringLiteral("件名%1").arg(number);
    QuotationLine l;
    l.品名 = QStringLiteral("品%1").arg(number);
    q.lines << l;
    return StoreQuotation(data, q, {}).ok;
}

QList<int> storedNumbers(Database& data)
{
    QList<int> out;
    for (const QSqlRecord& r : data.rows(QStringLiteral("select 伝票番号 from 見積書ヘッダ order by 伝票番号")))
        out << r.value(0).toInt();
    return out;
}

}  // namespace

class TestTabLinks : public QObject {
    Q_OBJECT
private slots:
    void loadLaysOutTheTabsAndShowsAFreshQuotation();
    void historyOpensAndQuotationDeleteEmptiesTheList();
    void quotationTabReadsTheSettingsTabAsShown();
    void cellTypedBeforeTheHistoryTabIsNotDropped_data();
    void cellTypedBeforeTheHistoryTabIsNotDropped();
};

// Each rule of the layout is tested on the tab alone (tst_layout); here one
// setting of each kind shows the load hands the stored settings to both tabs.
void TestTabLinks::loadLaysOutTheTabsAndShowsAFreshQuotation()
{
    MainWindowFixture f;
    f.folder.prepare({QStringLiteral("UPDATE 自社情報 SET 年号 = '西暦', 小数 = '数量', 入数列タイトル = '規格', "
                                     "自社名 = '自社', 最大見積書番号 = 41, 印鑑タイトル2 = '承認'"),
                      QStringLiteral("UPDATE 印刷情報 SET 自社名フォント = 'ＭＳ 明朝', 自社名サイズ = 20 WHERE 型番 = 'MA4'")});
    QVERIFY(f.open());

    QuotationTab& q = f.quotation();
    QCOMPARE(control<DateBox>(q, "dt日付")->headingFormat(), QStringLiteral("yyyy年mm月"));
    QCOMPARE(control<DateBox>(q, "dt日付")->date(), QDate::currentDate());
    QCOMPARE(NumberFormat::format(Currency::fromWhole(3), control<WorkTableModel>(q, "wkDat")->column(4).format), QStringLiteral("3.00"));
    QCOMPARE(control<WorkTableModel>(q, "wkDat")->headerData(3, Qt::Horizontal).toString(), QStringLiteral("規　格"));
    QCOMPARE(control<QLabel>(q, "lbl自社名")->text(), QStringLiteral("自社"));
    QCOMPARE(control<QLabel>(q, "lbl自社名")->font().family(), QStringLiteral("ＭＳ 明朝"));
    QCOMPARE(control<QLabel>(q, "lbl自社名")->font().pointSizeF(), 20.0);
    QCOMPARE(control<DateBox>(f.history(), "txt開始")->headingFormat(), QStringLiteral("yyyy年 mm月"));
    QCOMPARE(control<WorkTableModel>(f.history(), "dat履歴")->rowCount(), 0);
    // A fresh quotation: the next number, 100 blank lines, the seal titles as the settings tab shows them.
    QCOMPARE(control<QLineEdit>(q, "txtNo")->text(), QStringLiteral("42"));
    QCOMPARE(control<WorkTableModel>(q, "wkDat")->rowCount(), 100);
    QCOMPARE(control<QLineEdit>(q, "txt印鑑(1)")->text(), QStringLiteral("承認"));
    QVERIFY(f.messages.shown().isEmpty());
}

void TestTabLinks::historyOpensAndQuotationDeleteEmptiesTheList()
{
    MainWindowFixture f;
    QVERIFY(f.open());
    QVERIFY(store(f.data(), 3, QStringLiteral("甲商事")));
    QVERIFY(store(f.data(), 4, QStringLiteral("乙's 工業")));
    HistoryTab& h = f.history();
    control<QTabWidget>(f.window, "SSTab1")->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    control<DateBox>(h, "txt終了")->setDate(QDate(2024, 12, 31));
    control<QPushButton>(h, "cmd読込")->click();
    QCOMPARE(control<WorkTableModel>(h, "dat履歴")->rowCount(), 2);
    QCOMPARE(control<WorkTableModel>(h, "dat履歴")->value(0, 1).toInt(), 4);  // newest first

    // A click on a row (not its tick) opens that quotation on the quotation tab.
    const QRect cell = control<GridView>(h, "Grid履歴リスト")->visualRect(control<WorkTableModel>(h, "dat履歴")->index(0, 3));
    QVERIFY(cell.isValid());
    QTest::mouseClick(control<GridView>(h, "Grid履歴リスト")->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(control<QTabWidget>(f.window, "SSTab1")->currentIndex(), 0);
    QCOMPARE(control<QLineEdit>(f.quotation(), "txtNo")->text(), QStringLiteral("4"));
    QCOMPARE(control<TextComboBox>(f.quotation(), "cmb顧客名")->text(), QStringLiteral("乙's 工業"));
    QCOMPARE(control<QLineEdit>(f.quotation(), "txt件名")->text(), QStringLiteral("件名4"));
    QCOMPARE(dbv::text(ReadWorkLines(f.work())[0].品名), QStringLiteral("品4"));

    // Deleting it on the quotation tab empties the history list; its filter and count stay.
    f.messages.answerNext(MessageAnswer::Yes);
    control<QuotationKeeper>(f.quotation(), "QuotationKeeper")->cmd削除_Click();
    QCOMPARE(storedNumbers(f.data()), QList<int>{3});
    QCOMPARE(control<WorkTableModel>(h, "dat履歴")->rowCount(), 0);
    QCOMPARE(control<DateBox>(h, "txt終了")->date(), std::optional<QDate>(QDate(2024, 12, 31)));
    QCOMPARE(control<NumberBox>(h, "num登録件数")->value(), std::optional<Currency>(Currency::fromWhole(2)));
}

void TestTabLinks::quotationTabReadsTheSettingsTabAsShown()
{
    MainWindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.data().exec(QStringLiteral("insert into 顧客マスタ (顧客名, ふりがな) values ('新顧客', 'しん')")));
    f.session.設定情報.税計算 = true;
    f.session.設定情報.税区分 = QStringLiteral("外税");

    // The tax rounding of the settings tab's box, not stored.
    control<PickOnlyComboBox>(f.settings(), "cmb税端数")->setText(QStringLiteral("切り捨て"));
    WorkTableModel* lines = control<WorkTableModel>(f.quotation(), "wkDat");
    const int amount = lines->columnOf(QStringLiteral("金額"));
    QVERIFY(lines->editCell(0, amount, QStringLiteral("810")));
    QCOMPARE(control<NumberBox>(f.quotation(), "num消費税")->value(), Currency::fromWhole(40));
    control<PickOnlyComboBox>(f.settings(), "cmb税端数")->setText(QStringLiteral("四捨五入"));
    QVERIFY(lines->editCell(0, amount, QStringLiteral("810")));
    QCOMPARE(control<NumberBox>(f.quotation(), "num消費税")->value(), Currency::fromWhole(41));

    // A full reset takes the seal titles typed there, and hands the customer
    // names to the history tab's filter.
    for (int i = 0; i < 4; ++i)
        control<QLineEdit>(f.settings(), QStringLiteral("txt印鑑タイトル%1").arg(i + 1))->setText(QStringLiteral("印%1").arg(i + 1));
    control<QPushButton>(f.quotation(), "cmdクリア")->click();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(control<QLineEdit>(f.quotation(), QStringLiteral("txt印鑑(%1)").arg(i))->text(), QStringLiteral("印%1").arg(i + 1));
    QVERIFY(items(control<TextComboBox>(f.history(), "cmb履歴顧客名")).contains(QStringLiteral("新顧客")));
    // Only the question whether the typed line may go (answered Yes).
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.shown().first().title, QStringLiteral("切替の確認"));
}

// A cell still being typed when the user goes to the history tab is taken
// as the grid is left, or refused and told then; opening a quotation from
// the list does not drop it. A taken value is unsaved work: asked about
// (No keeps it). A refused text goes back into its cell once the quotation
// tab shows, and stops the open (told once more).
void TestTabLinks::cellTypedBeforeTheHistoryTabIsNotDropped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("told");  // the boxes, in order: on leaving, then on opening

    const QString refused = QStringLiteral("数量には数字以外使用できません");
    QTest::newRow("数量 7, taken: the question, answered No")
        << "7" << QStringList{QStringLiteral("見積書の変更が登録されていません。登録せずに画面を切り替えます。よろしいですか")};
    QTest::newRow("数量 12a, refused: told, back in its cell, the open stopped") << "12a" << QStringList{refused, refused};
}

void TestTabLinks::cellTypedBeforeTheHistoryTabIsNotDropped()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, told);
    MainWindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.activate());
    QVERIFY(store(f.data(), 4, QStringLiteral("乙商店")));
    QuotationTab& q = f.quotation();
    WorkTableModel* lines = control<WorkTableModel>(q, "wkDat");
    QVERIFY(lines->editCell(0, 1, QStringLiteral("机")));
    GridView* grid = control<GridView>(q, "Grid明細");
    grid->setFocus();
    grid->setCurrentCell(0, 4);
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, typed, Qt::NoModifier);
    QVERIFY(grid->isEditing());
    f.messages.clear();
    f.messages.setDefaultAnswer(MessageAnswer::No);

    // To the history tab by its tab, the list read, a row clicked.
    auto* tabs = control<QTabWidget>(f.window, "SSTab1");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    QCOMPARE(tabs->currentIndex(), 1);
    control<DateBox>(f.history(), "txt終了")->setDate(QDate(2024, 12, 31));
    control<QPushButton>(f.history(), "cmd読込")->click();
    GridView* list = control<GridView>(f.history(), "Grid履歴リスト");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 3)).center());
    QCoreApplication::processEvents();

    QCOMPARE(f.messages.texts(), told);
    // The quotation tab, its line as typed: in w明細, or back in its cell's editor.
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(lines->text(0, 1), QStringLiteral("机"));
    if (typed == u"12a") {
        QVERIFY(grid->isEditing());
        QCOMPARE(qobject_cast<QLineEdit*>(grid->editorWidget())->text(), typed);
        QVERIFY(lines->isNull(0, 4));
    } else {
        QCOMPARE(lines->text(0, 4), typed);
    }
    QVERIFY(q.holdsUnsavedChanges());
}

QTEST_MAIN(TestTabLinks)
#include "tst_tab_links.moc"
