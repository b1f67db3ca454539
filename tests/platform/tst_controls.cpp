#include "platform/Controls.h"
#include "platform/NumberFormat.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// A pick-only combo box changes its text only by a pick from its list, and
// reports a pick only when the entry really changed (a handler that proposes a
// default for the picked entry must not run on a key that moved nowhere).
class TestControls : public QObject {
    Q_OBJECT
private slots:
    void pickOnlyComboReportsRealPicksOnly_data();
    void pickOnlyComboReportsRealPicksOnly();
    void numberBoxRefusesWhatItCannotHold_data();
    void numberBoxRefusesWhatItCannotHold();
    void numberBoxTakesItsPlaces_data();
    void numberBoxTakesItsPlaces();
};

void TestControls::pickOnlyComboReportsRealPicksOnly_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");  // what the box shows afterwards
    QTest::addColumn<int>("picks");
    QTest::newRow("down moves") << "A" << int(Qt::Key_Down) << "B" << 1;
    QTest::newRow("up moves") << "C" << int(Qt::Key_Up) << "B" << 1;
    QTest::newRow("down on the last entry") << "C" << int(Qt::Key_Down) << "C" << 0;
    QTest::newRow("up on the first entry") << "A" << int(Qt::Key_Up) << "A" << 0;
    QTest::newRow("home") << "B" << int(Qt::Key_Home) << "B" << 0;
    QTest::newRow("end") << "B" << int(Qt::Key_End) << "B" << 0;
    QTest::newRow("delete") << "B" << int(Qt::Key_Delete) << "B" << 0;
    QTest::newRow("backspace") << "B" << int(Qt::Key_Backspace) << "B" << 0;
    QTest::newRow("a letter") << "B" << int(Qt::Key_X) << "B" << 0;
}

void TestControls::pickOnlyComboReportsRealPicksOnly()
{
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, picks);
    PickOnlyComboBox box;
    box.setItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    box.setText(start);
    box.show();
    QSignalSpy spy(&box, &PickOnlyComboBox::picked);
    QTest::keyClick(&box, Qt::Key(key));
    QCOMPARE(box.text(), text);
    QCOMPARE(spy.count(), picks);
}

namespace {

// A window with a number box, a button to press over it and another box.
struct BoxWindow {
    BoxWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{box, button, other}) layout->addWidget(w);
    }
    bool activate()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    QWidget window;
    NumberBox* box = new NumberBox;
    QPushButton* button = new QPushButton(QStringLiteral("登録"));
    QLineEdit* other = new QLineEdit;
};

}  // namespace

// A number box refuses text it cannot hold as the user leaves it: it says so
// (refused) and keeps its old value. A button pressed over the refusal (the
// focus went to it) learns of it from commitTyped() once, and only while the
// focus stays there.
void TestControls::numberBoxRefusesWhatItCannotHold_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<qint64>("whole");  // the value afterwards
    QTest::newRow("letters") << "abc" << false << qint64(7);
    QTest::newRow("an exponent") << "1e400" << false << qint64(7);
    QTest::newRow("twenty digits") << "12345678901234567890" << false << qint64(7);
    QTest::newRow("above the range") << "100000" << false << qint64(7);
    QTest::newRow("below the range") << "-5" << false << qint64(7);
    QTest::newRow("within the range") << "99999" << true << qint64(99999);
}

void TestControls::numberBoxRefusesWhatItCannotHold()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    QFETCH(qint64, whole);
    BoxWindow w;
    NumberBox* box = w.box;
    QPushButton* button = w.button;
    QLineEdit* other = w.other;
    box->setDisplayFormat(QStringLiteral("####0"));
    box->setRange(Currency::fromWhole(0), Currency::fromWhole(99999));
    box->setValue(Currency::fromWhole(7));
    QVERIFY(w.activate());
    QSignalSpy refused(box, &NumberBox::refused);

    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, typed);
    button->setFocus();  // the press on the button takes the focus first

    QCOMPARE(refused.count(), taken ? 0 : 1);
    if (!taken) QCOMPARE(refused.first().first().toString(), typed);
    QCOMPARE(box->value(), std::optional<Currency>(Currency::fromWhole(whole)));
    QCOMPARE(box->text(), QString::number(whole));
    // The button's handler stops over a refusal; the next press goes on.
    QCOMPARE(box->commitTyped(), taken);
    QVERIFY(box->commitTyped());

    // Refused again; the focus moves on before any handler asks.
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("x"));
    button->setFocus();
    other->setFocus();
    QVERIFY(box->commitTyped());
    // Enter refuses in the box itself; the focus stays.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("x"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(refused.count(), taken ? 2 : 3);
    QCOMPARE(box->value(), std::optional<Currency>(Currency::fromWhole(whole)));
}

// A typed number is taken exactly as typed, with as many places as the box
// takes (by default those its display format shows at most; an owner's
// limit, never beyond what a Currency keeps); more places are refused, never
// rounded. A value the program set keeps all its places, also when the box
// is entered and left without typing.
void TestControls::numberBoxTakesItsPlaces_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("places");  // the owner's limit; -1 for none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");  // afterwards, plain; "refused" keeps the old one
    const QString price = NumberFormat::everyDecimal(QStringLiteral("##,###,###"));
    QTest::newRow("whole, a fraction") << "####0" << -1 << "12.5" << "refused";
    QTest::newRow("whole, zero decimals") << "####0" << -1 << "12.000" << "12";
    QTest::newRow("Standard, three places") << "Standard" << -1 << "0.291" << "refused";
    QTest::newRow("every decimal, four places") << price << -1 << "1,234.5678" << "1234.5678";
    QTest::newRow("every decimal, five places") << price << -1 << "1.23456" << "refused";
    QTest::newRow("every decimal, five with a trailing zero") << price << -1 << "1.23450" << "1.2345";
    QTest::newRow("owner's two places") << "#,###" << 2 << "0.29" << "0.29";
    QTest::newRow("owner's two places, three typed") << "#,###" << 2 << "-0.291" << "refused";
    QTest::newRow("owner's six places stop at four") << "#,###" << 6 << "0.00001" << "refused";
}

void TestControls::numberBoxTakesItsPlaces()
{
    QFETCH(QString, format);
    QFETCH(int, places);
    QFETCH(QString, typed);
    QFETCH(QString, value);
    BoxWindow w;
    NumberBox* box = w.box;
    QLineEdit* other = w.other;
    box->setDisplayFormat(format);
    if (places >= 0) box->setPlaces(places);
    QVERIFY(w.activate());
    QSignalSpy refused(box, &NumberBox::refused);

    // Set by the program with more places than typing may give: kept whole.
    const Currency set = *Currency::parse(QStringLiteral("7.1234"));
    box->setValue(set);
    box->setFocus();
    other->setFocus();
    QCOMPARE(box->value(), std::optional<Currency>(set));
    QCOMPARE(refused.count(), 0);

    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, typed);
    other->setFocus();
    const bool taken = value != u"refused";
    QCOMPARE(refused.count(), taken ? 0 : 1);
    QCOMPARE(box->value()->toPlainString(), taken ? value : set.toPlainString());
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
