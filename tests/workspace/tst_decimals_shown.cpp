// The decimals and digits of the numbers on the main window: a stored
// quotation shows and prints every decimal its lines, amounts and totals
// hold whatever the 小数 setting says, every digit shows at the designed
// widths, and a 小数 stored on the settings tab reaches the detail grid and
// its product list at once. Typed decimals are tst_grid_editing.

#include "printing/PrintRoadSupport.h"
#include "platform/Controls.h"
#include "platform/GridView.h"
#include "platform/WorkTableModel.h"
#include "support/FindControl.h"
#include "support/MainWindowFixture.h"
#include "support/PaintedText.h"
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

// A quotation of one line as stored by converted data: its amount, totals
// and quotation amount as given (text, "" for none), 税抜計 the amount.
bool storeOneLine(Database& data, int number, const char* quantity, const char* price, const char* amount,
                  const char* quoted)
{
    QuotationRecord r;
    r.header.伝票番号 = number;
    r.header.日付 = QDate(2024, 6, 3);
    r.header.顧客名 = QStringLiteral("見本商店");
    r.header.税抜計 = Currency::parse(QString::fromLatin1(amount));
    r.header.合計 = r.header.税抜計;
    r.header.見積金額 = Currency::parse(QString::fromLatin1(quoted));
    QuotationLine l = line(QStringLiteral("鋼材"), quantity, price, 0);
    l.金額 = Currency::parse(QString::fromLatin1(amount));
    r.lines << l;
    return StoreQuotation(data, r, {}).ok;
}

// The one text painted within cell (row, col) of the grid, or nothing.
std::optional<PaintedText> paintedCell(GridView* grid, int row, int col, QRect& cell)
{
    cell = grid->visualRect(grid->model()->index(row, col));
    std::optional<PaintedText> found;
    for (const PaintedText& t : PaintedTexts(grid->viewport())) {
        const bool inRow = t.at.y() > cell.top() && t.at.y() <= cell.bottom() + 1;
        if (inRow && t.right() > cell.left() && t.left() < cell.right()) {
            if (found) return std::nullopt;
            found = t;
        }
    }
    return found;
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
    void storedAmountsShowEveryDecimal_data();
    void storedAmountsShowEveryDecimal();
    void everyDigitShowsAtTheDesignedWidths_data();
    void everyDigitShowsAtTheDesignedWidths();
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

// An amount, total or quotation amount that holds decimals (converted data:
// 2.5 × 101.4 = 253.5) shows and prints them all, so that the shown line
// multiplies out and the totals add up; whole amounts look as they always
// did. 小数 has no say over amounts.
void TestDecimalsShown::storedAmountsShowEveryDecimal_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("amount");  // stored 金額, 税抜計 and 合計
    QTest::addColumn<QString>("quoted");  // stored 見積金額
    QTest::addColumn<QString>("shown");   // as the screen and the print show the amount
    QTest::addColumn<QString>("shownQuoted");

    QTest::newRow("a half yen") << "101.4" << "253.5" << "253.5" << "253.5" << "253.5";
    QTest::newRow("four places, a whole quotation amount") << "1234.5678" << "3086.4195" << "3000"
                                                          << "3,086.4195" << "3,000";
    QTest::newRow("whole yen") << "101" << "253" << "253" << "253" << "253";
}

void TestDecimalsShown::storedAmountsShowEveryDecimal()
{
    QFETCH(QString, price);
    QFETCH(QString, amount);
    QFETCH(QString, quoted);
    QFETCH(QString, shown);
    QFETCH(QString, shownQuoted);
    Fixture f;
    f.folder.prepare({QStringLiteral("UPDATE 自社情報 SET 小数 = 'しない', 税計算 = 0")});
    QVERIFY(f.open());
    QVERIFY(storeOneLine(f.data(), 7, "2.5", price.toLatin1().constData(), amount.toLatin1().constData(),
                         quoted.toLatin1().constData()));
    QuotationTab& q = f.quotation();
    const auto screen = [&] {
        QStringList out{control<WorkTableModel>(q, "wkDat")->text(0, 金額)};
        for (const char* box : {"num合計", "num見積金額"}) out << control<NumberBox>(q, box)->text();
        return out;
    };
    const QStringList expected{shown, shown, shownQuoted};

    for (int pass = 0; pass < 2; ++pass) {
        // As loaded, and once stored as shown and loaded again.
        lines::reopen(q, QStringLiteral("7"));
        QCOMPARE(screen(), expected);
        for (const QString& paper : {QStringLiteral("A4白紙"), QStringLiteral("B5白紙")}) {
            f.printed(paper);
            const ReportPage& page = f.output.runs.last().pages->pages.first();
            QStringList printed;
            for (const QString& field : {QStringLiteral("txt金額"), QStringLiteral("txt小計"), QStringLiteral("txt合計金額")})
                printed << (page.text(field) ? page.text(field)->text : QStringLiteral("<none>"));
            QCOMPARE(printed, (QStringList{shown, shown, QStringLiteral("\u00A5") + shownQuoted}));
        }
        control<QPushButton>(q, "cmd登録")->click();
        const std::optional<QuotationRecord> stored = LoadQuotation(f.data(), 7);
        QVERIFY(stored);
        QCOMPARE(stored->lines.value(0).金額, Currency::parse(amount));
        QCOMPARE(stored->header.見積金額, Currency::parse(quoted));
    }
}

// Every digit shows at the designed widths: a number wider than its grid
// cell or total box is condensed into it, never elided or scrolled out of
// sight (", 773,398,133" for 1,773,398,133); a number that fits looks as it
// always did, and a box being edited shows its text as typed.
void TestDecimalsShown::everyDigitShowsAtTheDesignedWidths_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("quoted");
    QTest::addColumn<QStringList>("shown");  // 数量, 単価, 金額, then 税抜計, 合計, 見積金額 (内税)
    QTest::addColumn<bool>("fits");          // everything fits in the boxes' own font

    QTest::newRow("wide") << "8000.25" << "1234567.8912" << "9876851771.5728" << "1773398133"
                          << QStringList{"8,000.25", "1,234,567.8912", "9,876,851,771.5728", "9,406,525,496.5728",
                                         "9,876,851,771.5728", "1,773,398,133"}
                          << false;
    QTest::newRow("usual") << "2.5" << "101" << "253" << "253" << QStringList{"2.5", "101", "253", "241", "253", "253"}
                           << true;
}

void TestDecimalsShown::everyDigitShowsAtTheDesignedWidths()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, amount);
    QFETCH(QString, quoted);
    QFETCH(QStringList, shown);
    QFETCH(bool, fits);
    Fixture f;
    f.folder.prepare({QStringLiteral("UPDATE 自社情報 SET 小数 = 'しない', 税計算 = 1, 税区分 = '内税'")});
    QVERIFY(f.open());
    QVERIFY(f.activate());
    QVERIFY(storeOneLine(f.data(), 7, quantity.toLatin1().constData(), price.toLatin1().constData(),
                         amount.toLatin1().constData(), quoted.toLatin1().constData()));
    QuotationTab& q = f.quotation();
    lines::reopen(q, QStringLiteral("7"));

    GridView* grid = control<GridView>(q, "Grid明細");
    const int columns[] = {数量, 単価, 金額};
    for (int i = 0; i < 3; ++i) {
        QRect cell;
        const std::optional<PaintedText> t = paintedCell(grid, 0, columns[i], cell);
        QVERIFY2(t, qPrintable(shown[i]));
        QCOMPARE(t->text, shown[i]);
        QVERIFY2(t->left() >= cell.left() && t->right() <= cell.right() + 1,
                 qPrintable(QStringLiteral("%1: %2..%3 in %4..%5").arg(t->text).arg(t->left()).arg(t->right())
                                .arg(cell.left()).arg(cell.right())));
        if (fits) QCOMPARE(t->font, grid->font());
    }
    const char* boxes[] = {"num税抜計", "num合計", "num見積金額"};
    for (int i = 0; i < 3; ++i) {
        NumberBox* box = control<NumberBox>(q, boxes[i]);
        const QList<PaintedText> texts = PaintedTexts(box);
        QCOMPARE(texts.size(), 1);
        const PaintedText& t = texts.first();
        QCOMPARE(t.text, shown[3 + i]);
        QVERIFY2(t.left() >= 0 && t.right() <= box->width(),
                 qPrintable(QStringLiteral("%1: %2..%3 in 0..%4").arg(t.text).arg(t.left()).arg(t.right()).arg(box->width())));
        if (fits) QCOMPARE(t.font, box->font());
    }

    // Being edited, the box shows its plain value as typed, in its own font.
    NumberBox* total = control<NumberBox>(q, "num見積金額");
    total->setFocus();
    QTRY_VERIFY(total->hasFocus());
    const QList<PaintedText> editing = PaintedTexts(total);
    QVERIFY(!editing.isEmpty());
    for (const PaintedText& t : editing) {  // the selection draws it once more
        QCOMPARE(t.text, quoted);
        QCOMPARE(t.font, total->font());
    }
}

QTEST_MAIN(TestDecimalsShown)
#include "tst_decimals_shown.moc"
