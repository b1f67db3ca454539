// Numbers typed into the number boxes of the main window and the product
// window: taken exactly as typed, up to the places each box takes (a price
// four, an amount in whole yen none). A number with more places is refused
// as the box is left for the button that would store it: one warning saying
// how many places the box takes, nothing stored, and the box shows its old
// value again (the quotation amount keeps the typed text for correction).
// The catalogue's wording is tst_catalogue; the grid's cells tst_grid_editing.

#include "masters/FrmProduct.h"
#include "platform/Controls.h"
#include "platform/GridView.h"
#include "platform/WorkTableModel.h"
#include "support/FindControl.h"
#include "support/MainWindowFixture.h"
#include "support/QuotationLines.h"
#include "workspace/DetailLines.h"
#include "workspace/quotation_tab/QuotationTab.h"

#include <QPushButton>
#include <QtTest>

using namespace DetailLine;

class TestTypedPlaces : public QObject {
    Q_OBJECT
private slots:
    void typedNumberKeepsItsPlaces_data();
    void typedNumberKeepsItsPlaces();
};

namespace {

QString money(const QVariant& stored)
{
    const auto c = Currency::fromDb(stored);
    return c ? c->toPlainString() : QString();
}

}  // namespace

void TestTypedPlaces::typedNumberKeepsItsPlaces_data()
{
    QTest::addColumn<QString>("box");      // "panel" (the quotation tab's), "product window", "見積金額" or "合計"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");  // "" when the box takes the number
    QTest::addColumn<bool>("kept");        // a refused text stays shown (else the old value comes back)
    QTest::addColumn<QString>("stored");   // afterwards: the panels' 商品マスタ|line 単価, the stored header value

    const QString price = QStringLiteral("単価には小数点以下 4 桁までの数を入力してください");
    QTest::newRow("panel, five places") << "panel" << "12.34567" << price << true << "|500";
    QTest::newRow("panel, four places") << "panel" << "12.3456" << "" << false << "12.3456|12.3456";
    QTest::newRow("panel, trailing zeros") << "panel" << "1,200.50000" << "" << false << "1200.5|1200.5";
    QTest::newRow("product window, five places") << "product window" << "0.00001" << price << true << "";
    QTest::newRow("product window, four places") << "product window" << "0.0001" << "" << false << "0.0001";
    QTest::newRow("見積金額, a fraction")
        << "見積金額" << "300.5" << "見積金額には整数を入力してください" << true << "";
    QTest::newRow("見積金額, zero decimals") << "見積金額" << "1,200.00" << "" << false << "1200";
    QTest::newRow("合計, a fraction") << "合計" << "300.5" << "合計には整数を入力してください" << false << "";
}

void TestTypedPlaces::typedNumberKeepsItsPlaces()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    QFETCH(bool, kept);
    QFETCH(QString, stored);
    MainWindowFixture f;
    QVERIFY(f.open());
    QVERIFY(f.activate());
    QuotationTab& q = f.quotation();
    // Line 1: 鉛筆 2 × 500, its amount and the totals computed as typed.
    auto* wkDat = control<WorkTableModel>(q, "wkDat");
    QVERIFY(wkDat->setValues(0, {{品名, QStringLiteral("鉛筆")}, {単価, QVariant::fromValue(Currency::fromWhole(500))}}));
    auto* grid = control<GridView>(q, "Grid明細");
    grid->setFocus();
    grid->setCurrentCell(0, 数量);
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, QStringLiteral("2"), Qt::NoModifier);
    QTest::keyClick(grid->editorWidget(), Qt::Key_Return);
    QCOMPARE(wkDat->money(0, 金額), std::optional<Currency>(Currency::fromWhole(1000)));
    control<TextComboBox>(q, "cmb顧客名")->setText(QStringLiteral("甲商店"));
    const QVariant number = control<QLineEdit>(q, "txtNo")->text().toInt();

    // The box, the button pressed over it, and what that button stores.
    NumberBox* b = nullptr;
    QPushButton* save = nullptr;
    std::function<QString()> storedNow;
    const auto product = [&f] {
        return money(f.data().scalar(QStringLiteral("select 単価 from 商品マスタ where 品名 = '送料'")));
    };
    if (box == u"panel") {
        grid->setCurrentCell(0, 品名);
        control<QPushButton>(q, "cmd商品詳細")->click();
        control<QLineEdit>(q, "txt品名詳細")->setText(QStringLiteral("送料"));
        b = control<NumberBox>(q, "num単価詳細");
        save = control<QPushButton>(q, "cmd顧客詳細登録");
        storedNow = [&, product] { return product() + u'|' + lines::cells(f.work(), 0).value(5); };
    } else if (box == u"product window") {
        control<QPushButton>(q, "cmd商品")->click();
        auto* w = qobject_cast<FrmProduct*>(f.session.windows().find(QStringLiteral("Frm商品情報")));
        QVERIFY(w);
        w->cmd新規_Click();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        control<QLineEdit>(*w, "txt品名詳細")->setText(QStringLiteral("送料"));
        b = control<NumberBox>(*w, "num単価詳細");
        save = control<QPushButton>(*w, "cmd顧客詳細登録");
        storedNow = product;
    } else {
        b = control<NumberBox>(q, box == u"合計" ? "num合計" : "num見積金額");
        save = control<QPushButton>(q, "cmd登録");
        const QString column = box;
        storedNow = [&f, number, column] {
            return money(f.data().scalar(QStringLiteral("select %1 from 見積書ヘッダ where 伝票番号 = ?").arg(column), {number}));
        };
    }
    const std::optional<Currency> before = b->value();
    f.messages.clear();

    b->setFocus();
    b->selectAll();
    QTest::keyClicks(b, typed);
    QTest::mouseClick(save, Qt::LeftButton);
    QCoreApplication::processEvents();

    if (warning.isEmpty()) {
        // Taken as typed: only the questions of storing are asked.
        for (const QString& text : f.messages.texts()) QVERIFY2(!text.contains(u"入力してください"), qPrintable(text));
    } else {
        QCOMPARE(f.messages.texts(), QStringList{warning});
        QCOMPARE(f.messages.shown().first().title, QStringLiteral("入力注意"));
        QCOMPARE(b->value(), before);
        if (kept)
            QCOMPARE(b->text(), typed);
        else
            QVERIFY(!b->holdsUntakenText());  // its own value again
    }
    QCOMPARE(storedNow(), stored);
}

QTEST_MAIN(TestTypedPlaces)
#include "tst_typed_places.moc"
