// The decimals of 数量 and 単価 on the main window: a stored quotation shows
// and prints every decimal its lines hold whatever the 小数 setting says,
// and a 小数 stored on the settings tab reaches the detail grid and its
// product list at once. Typed decimals are tst_grid_editing.

#include "printing/PrintRoadSupport.h"
#include "platform/Controls.h"
#include "platform/GridView.h"
#include "platform/WorkTableModel.h"
#include "support/FindControl.h"
#include "support/MainWindowFixture.h"
#include "support/QuotationLines.h"
#include "workspace/DetailLines.h"
#include "workspace/QuotationStore.h"
#include "workspace/quotation_tab/QuotationTab.h"
#include "workspace/settings_tab/SettingsTab.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

using namespace DetailLine;

namespace {

// A main window whose print road hands its pages to a recorder.
struct Fixture : MainWindowFixture {
    RecordingOutput output;
    bool open()
    {
        if (!MainWindowFixture::open()) return false;
        window.printing().setOutput(&output);
        messages.clear();
        return true;
    }
    // The print panel's preview on `paper`: the 数量|単価 texts of its first
    // three rows, row by row ("2.5|101").
    QStringList printed(const QString& paper)
    {
        QuotationTab& q = quotation();
        control<QPushButton>(q, "cmd印刷")->click();
        control<PickOnlyComboBox>(q, "cmb用紙選択")->setText(paper);
        control<QPushButton>(q, "cmdプレビュー")->click();
        if (output.runs.isEmpty()) return {};
        const ReportPage& page = output.runs.last().pages->pages.first();
        QStringList rows;
        for (int i = 0; i < 3; ++i) {
            const ReportTextOp* quantity = page.text(QStringLiteral("txt数量"), i);
            const ReportTextOp* price = page.text(QStringLiteral("txt単価"), i);
            rows << (quantity ? quantity->text : QString()) + u'|' + (price ? price->text : QString());
        }
        return rows;
    }
};

QuotationLine line(const QString& name, const char* quantity, const char* price, qint64 amount)
{
    QuotationLine l;
    l.品名 = name;
    l.数量 = Currency::parse(QString::fromLatin1(quantity));
    l.単価 = Currency::parse(QString::fromLatin1(price));
    l.金額 = Currency::fromWhole(amount);
    return l;
}

// A quotation stored with decimals (by an older build, a converted file, or
// while decimals were shown): 2.5 m × 101, 0.29 kg × 1,000, 3 × 12.3456.
bool storeWithDecimals(Database& data, int number)
{
    QuotationRecord r;
    r.header.伝票番号 = number;
    r.header.日付 = QDate(2024, 6, 3);
    r.header.顧客名 = QStringLiteral("見本商店");
    r.header.税抜計 = Currency::fromWhole(580);
    r.header.合計 = Currency::fromWhole(580);
    r.lines << line(QStringLiteral("鋼材"), "2.5", "101", 253) << line(QStringLiteral("塩"), "0.29", "1000", 290)
            << line(QStringLiteral("ねじ"), "3", "12.3456", 37);
    return StoreQuotation(data, r, {}).ok;
}

// Lines 1 to 3 as the grid shows them: "数量|単価|金額" each.
QStringList shown(QuotationTab& q)
{
    WorkTableModel* m = control<WorkTableModel>(q, "wkDat");
    QStringList rows;
    for (int r = 0; r < 3; ++r) rows << m->text(r, 数量) + u'|' + m->text(r, 単価) + u'|' + m->text(r, 金額);
    return rows;
}

// 数量|単価 of the stored lines of quotation `number`, as kept.
QStringList storedLines(Database& data, int number)
{
    QStringList rows;
    for (const QuotationLine& l : LoadQuotationLines(data, number))
        rows << l.数量->toPlainString() + u'|' + l.単価->toPlainString();
    return rows;
}

void pick(PickOnlyComboBox* box, const QString& text)
{
    const int i = box->findText(text, Qt::MatchExactly);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    emit box->activated(i);
}

}  // namespace

class TestDecimalsShown : public QObject {
    Q_OBJECT
private slots:
    void storedDecimalsAreShownAndPrinted_data();
    void storedDecimalsAreShownAndPrinted();
    void storedSettingShowsAtOnce_data();
    void storedSettingShowsAtOnce();
};

// 小数 decides how whole values and the usual places look; it never hides a
// digit: on the screen, after a store and a reload, and on A4 and B5 paper.
void TestDecimalsShown::storedDecimalsAreShownAndPrinted_data()
{
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<QStringList>("screen");   // 数量|単価|金額 of lines 1 to 3
    QTest::addColumn<QStringList>("printed");  // 数量|単価 of rows 1 to 3

    QTest::newRow("しない") << "しない" << QStringList{"2.5|101|253", "0.29|1,000|290", "3|12.3456|37"}
                           << QStringList{"2.5|101", "0.29|1,000", "3|12.3456"};
    QTest::newRow("数量+単価") << "数量+単価" << QStringList{"2.50|101.00|253", "0.29|1,000.00|290", "3.00|12.3456|37"}
                              << QStringList{"2.50|101.00", "0.29|1,000.00", "3.00|12.3456"};
    QTest::newRow("数量") << "数量" << QStringList{"2.50|101|253", "0.29|1,000|290", "3.00|12.3456|37"}
                         << QStringList{"2.50|101", "0.29|1,000", "3.00|12.3456"};
    QTest::newRow("単価") << "単価" << QStringList{"2.5|101.00|253", "0.29|1,000.00|290", "3|12.3456|37"}
                         << QStringList{"2.5|101.00", "0.29|1,000.00", "3|12.3456"};
}

void TestDecimalsShown::storedDecimalsAreShownAndPrinted()
{
    QFETCH(QString, decimals);
    QFETCH(QStringList, screen);
    QFETCH(QStringList, printed);
    Fixture f;
    f.folder.prepare({QStringLiteral("UPDATE 自社情報 SET 小数 = '%1'").arg(decimals)});
    QVERIFY(f.open());
    QVERIFY(storeWithDecimals(f.data(), 7));
    QuotationTab& q = f.quotation();

    lines::reopen(q, QStringLiteral("7"));
    QCOMPARE(shown(q), screen);
    QCOMPARE(f.printed(QStringLiteral("A4白紙")), printed);
    QCOMPARE(f.printed(QStringLiteral("B5白紙")), printed);

    // Stored again as shown, nothing is lost; the reload shows the same.
    control<QPushButton>(q, "cmd登録")->click();
    QCOMPARE(storedLines(f.data(), 7), (QStringList{"2.5|101", "0.29|1000", "3|12.3456"}));
    lines::reopen(q, QStringLiteral("7"));
    QCOMPARE(shown(q), screen);
    QCOMPARE(f.printed(QStringLiteral("A4白紙")), printed);
}

// A 小数 stored on the settings tab shows in the grid and its product list
// at once, no restart; a question answered No leaves them as stored. The
// lines keep their values whatever is shown; a store and a reload show them
// by the new setting.
void TestDecimalsShown::storedSettingShowsAtOnce_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<bool>("yes");          // the settings question answered
    QTest::addColumn<QString>("line");      // 数量|単価|金額 of line 1 afterwards
    QTest::addColumn<QString>("listPrice");  // 単価 of the product list's 1,000

    QTest::newRow("しない to 数量+単価") << "しない" << "数量+単価" << true << "2.50|101.00|253" << "1,000.00";
    QTest::newRow("数量+単価 to しない") << "数量+単価" << "しない" << true << "2.5|101|253" << "1,000";
    QTest::newRow("しない to 単価") << "しない" << "単価" << true << "2.5|101.00|253" << "1,000.00";
    QTest::newRow("answered No") << "しない" << "数量+単価" << false << "2.5|101|253" << "1,000";
}

void TestDecimalsShown::storedSettingShowsAtOnce()
{
    QFETCH(QString, before);
    QFETCH(QString, picked);
    QFETCH(bool, yes);
    QFETCH(QString, line);
    QFETCH(QString, listPrice);
    Fixture f;
    f.folder.prepare({QStringLiteral("UPDATE 自社情報 SET 小数 = '%1'").arg(before),
                      QStringLiteral("INSERT INTO 商品マスタ (品名, 単位, 単価, 非課税) VALUES ('鋼材', 'm', 10000000, 0)")});
    QVERIFY(f.open());
    QuotationTab& q = f.quotation();
    WorkTableModel* m = control<WorkTableModel>(q, "wkDat");
    QVERIFY(m->editCell(0, 品名, QStringLiteral("見本")));
    QVERIFY(m->editCell(0, 数量, QStringLiteral("2.5")));
    QVERIFY(m->editCell(0, 単価, QStringLiteral("101")));

    pick(control<PickOnlyComboBox>(f.settings(), "cmb小数"), picked);
    f.messages.answerNext(yes ? MessageAnswer::Yes : MessageAnswer::No);
    control<QPushButton>(f.settings(), "cmd設定登録")->click();
    QCOMPARE(f.data().scalar(QStringLiteral("SELECT 小数 FROM 自社情報")).toString(), yes ? picked : before);

    const auto screen = [&] {
        return m->text(0, 数量) + u'|' + m->text(0, 単価) + u'|' + m->text(0, 金額);
    };
    QCOMPARE(screen(), line);
    WorkTableModel* list = control<WorkTableModel>(q, "dat商品参照");
    QCOMPARE(list->text(0, 4), listPrice);

    const QString number = control<QLineEdit>(q, "txtNo")->text();
    control<TextComboBox>(q, "cmb顧客名")->setText(QStringLiteral("見本商店"));
    control<QPushButton>(q, "cmd登録")->click();
    QCOMPARE(storedLines(f.data(), number.toInt()), QStringList{"2.5|101"});
    lines::reopen(q, number);
    QCOMPARE(screen(), line);
}

QTEST_MAIN(TestDecimalsShown)
#include "tst_decimals_shown.moc"
