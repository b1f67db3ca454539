// Opening, stepping through and deleting stored quotations on the quotation
// tab, end to end: previous and next across gaps, a number that is not one, a
// deletion of the number the load took, a load that is all or nothing, and a
// typed number loaded on Enter only.

#include "StoreLoadSupport.h"

class TestLoadBrowse : public QObject {
    Q_OBJECT
private slots:
    void previousNextAcrossGapsAndDelete();
    void notNumericNumberLoadsNothing();
    void deleteTakesTheNumberTheLoadTook_data();
    void deleteTakesTheNumberTheLoadTook();
    void loadIsAllOrNothing_data();
    void loadIsAllOrNothing();
    void typedNumberIsLoadedOnEnterOnly();
    void replacingAsksWhenTheScreenHoldsChanges_data();
    void replacingAsksWhenTheScreenHoldsChanges();
    void typedNumberAfterAKeptScreen_data();
    void typedNumberAfterAKeptScreen();
};

void TestLoadBrowse::previousNextAcrossGapsAndDelete()
{
    QuotationTabFixture f;
    QVERIFY(f.open());
    for (int n : {1, 2, 5}) {
        QuotationRecord q{header(n, QStringLiteral("顧客%1").arg(n)), {product(QStringLiteral("品%1").arg(n), n, 100)}};
        QVERIFY(StoreQuotation(f.data(), q, codesOf(f.data())).ok);
    }
    auto shown = [&] { return control<TextComboBox>(f.quotation(), "cmb顧客名")->text(); };
    auto firstLine = [&] { return dbv::text(ReadWorkLines(f.work())[0].品名); };

    control<QLineEdit>(f.quotation(), "txtNo")->setText(QStringLiteral("2"));
    control<HeaderPanel>(f.quotation(), "Header")->txtNo_Commit();
    QCOMPARE(shown(), QStringLiteral("顧客2"));
    control<QPushButton>(f.quotation(), "cmd次伝票")->click();
    QCOMPARE(control<QLineEdit>(f.quotation(), "txtNo")->text(), QStringLiteral("3"));
    QCOMPARE(shown(), QString());  // a gap: the screen is reset, the number stays
    QCOMPARE(firstLine(), QString());
    control<HeaderPanel>(f.quotation(), "Header")->cmd次伝票_Click();
    control<HeaderPanel>(f.quotation(), "Header")->cmd次伝票_Click();
    QCOMPARE(control<QLineEdit>(f.quotation(), "txtNo")->text(), QStringLiteral("5"));
    QCOMPARE(shown(), QStringLiteral("顧客5"));
    QCOMPARE(firstLine(), QStringLiteral("品5"));
    control<HeaderPanel>(f.quotation(), "Header")->cmd前伝票_Click();
    control<HeaderPanel>(f.quotation(), "Header")->cmd前伝票_Click();
    control<HeaderPanel>(f.quotation(), "Header")->cmd前伝票_Click();
    QCOMPARE(control<QLineEdit>(f.quotation(), "txtNo")->text(), QStringLiteral("2"));
    QCOMPARE(shown(), QStringLiteral("顧客2"));
    control<HeaderPanel>(f.quotation(), "Header")->cmd前伝票_Click();
    control<HeaderPanel>(f.quotation(), "Header")->cmd前伝票_Click();
    QCOMPARE(control<QLineEdit>(f.quotation(), "txtNo")->text(), QStringLiteral("1"));
    QCOMPARE(shown(), QStringLiteral("顧客1"));
    // Half numbers: 12.5 steps to 13.5, which opens 14.
    control<QLineEdit>(f.quotation(), "txtNo")->setText(QStringLiteral("0.5"));
    control<HeaderPanel>(f.quotation(), "Header")->cmd次伝票_Click();
    QCOMPARE(control<QLineEdit>(f.quotation(), "txtNo")->text(), QStringLiteral("1.5"));
    QCOMPARE(shown(), QStringLiteral("顧客2"));

    // Delete 2 (answered No, then Yes), then step back onto it from 3.
    control<QLineEdit>(f.quotation(), "txtNo")->setText(QStringLiteral("2"));
    control<HeaderPanel>(f.quotation(), "Header")->txtNo_Commit();
    f.messages.clear();
    f.messages.answerNext(MessageAnswer::No);
    control<QuotationKeeper>(f.quotation(), "QuotationKeeper")->cmd削除_Click();
    QCOMPARE(f.data().scalar(QStringLiteral("select count(*) from 見積書ヘッダ where 伝票番号 = 2")).toInt(), 1);
    f.messages.answerNext(MessageAnswer::Yes);
    control<QPushButton>(f.quotation(), "cmd削除")->click();
    QCOMPARE(titles(f.messages), (QStringList{QStringLiteral("削除の確認"), QStringLiteral("削除の確認")}));
    QVERIFY(f.messages.shown()[1].text.contains(QStringLiteral("伝票 2 ")));
    QCOMPARE(f.data().scalar(QStringLiteral("select count(*) from 見積書ヘッダ where 伝票番号 = 2")).toInt(), 0);
    QCOMPARE(f.data().scalar(QStringLiteral("select count(*) from 見積書 where 伝票番号 = 2")).toInt(), 0);
    control<QLineEdit>(f.quotation(), "txtNo")->setText(QStringLiteral("3"));
    control<HeaderPanel>(f.quotation(), "Header")->cmd前伝票_Click();
    QCOMPARE(control<QLineEdit>(f.quotation(), "txtNo")->text(), QStringLiteral("2"));
    QCOMPARE(shown(), QString());
    control<HeaderPanel>(f.quotation(), "Header")->cmd前伝票_Click();
    QCOMPARE(shown(), QStringLiteral("顧客1"));
    QCOMPARE(f.data().scalar(QStringLiteral("select count(*) from 見積書ヘッダ")).toInt(), 2);
}

void TestLoadBrowse::notNumericNumberLoadsNothing()
{
    QuotationTabFixture f;
    QVERIFY(f.open());
    QuotationRecord q{header(1, QStringLiteral("顧客1")), {product(QStringLiteral("品1"), 1, 100)}};
    QVERIFY(StoreQuotation(f.data(), q, codesOf(f.data())).ok);
    fillScreen(f, QStringLiteral("abc"));
    f.messages.clear();
    control<HeaderPanel>(f.quotation(), "Header")->txtNo_Commit();
    QCOMPARE(titles(f.messages), QStringList{QStringLiteral("入力注意")});
    QCOMPARE(control<QLineEdit>(f.quotation(), "txtNo")->text(), QString());
    // The lines and the header on screen stay.
    QCOMPARE(control<TextComboBox>(f.quotation(), "cmb顧客名")->text(), QStringLiteral("O'Hara 株式会社"));
    QCOMPARE(ReadWorkLines(f.work())[0].品名, QVariant(QStringLiteral("机")));
    // Setting the number from code and leaving the box loads nothing; an
    // empty commit does nothing.
    control<QLineEdit>(f.quotation(), "txtNo")->setText(QStringLiteral("1"));
    emit control<QLineEdit>(f.quotation(), "txtNo")->editingFinished();
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(control<QLineEdit>(f.quotation(), "txtNo"), &focusOut);
    QCOMPARE(control<TextComboBox>(f.quotation(), "cmb顧客名")->text(), QStringLiteral("O'Hara 株式会社"));
    control<QLineEdit>(f.quotation(), "txtNo")->setText(QString());
    control<HeaderPanel>(f.quotation(), "Header")->txtNo_Commit();
    QCOMPARE(control<TextComboBox>(f.quotation(), "cmb顧客名")->text(), QStringLiteral("O'Hara 株式会社"));
    QCOMPARE(f.messages.shown().size(), 1);
    // Typed and committed with Enter, the number loads (once the unsaved
    // screen may go).
    QTest::keyClicks(control<QLineEdit>(f.quotation(), "txtNo"), QStringLiteral("1"));
    QTest::keyClick(control<QLineEdit>(f.quotation(), "txtNo"), Qt::Key_Return);
    QCOMPARE(control<TextComboBox>(f.quotation(), "cmb顧客名")->text(), QStringLiteral("顧客1"));
    QCOMPARE(ReadWorkLines(f.work())[0].品名, QVariant(QStringLiteral("品1")));
    QCOMPARE(titles(f.messages), (QStringList{QStringLiteral("入力注意"), QStringLiteral("切替の確認")}));
}

void TestLoadBrowse::deleteTakesTheNumberTheLoadTook_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("deleted");  // 0: nothing can be deleted, a warning instead
    QTest::newRow("plain") << "2" << 2;
    QTest::newRow("with a decimal point") << "2.0" << 2;
    QTest::newRow("a half deletes nothing") << "2.5" << 0;
    QTest::newRow("12.5 deletes nothing") << "12.5" << 0;
    QTest::newRow("not a number") << "2a" << 0;
}

void TestLoadBrowse::deleteTakesTheNumberTheLoadTook()
{
    QFETCH(QString, typed);
    QFETCH(int, deleted);
    QuotationTabFixture f;
    QVERIFY(f.open());
    for (int n : {2, 3}) {
        QuotationRecord q{header(n, QStringLiteral("顧客%1").arg(n)), {product(QStringLiteral("品%1").arg(n), n, 100)}};
        QVERIFY(StoreQuotation(f.data(), q, codesOf(f.data())).ok);
    }
    control<QLineEdit>(f.quotation(), "txtNo")->setText(QStringLiteral("2"));
    control<HeaderPanel>(f.quotation(), "Header")->txtNo_Commit();
    control<QLineEdit>(f.quotation(), "txtNo")->setText(typed);
    f.messages.clear();
    f.messages.setDefaultAnswer(MessageAnswer::Yes);
    control<QuotationKeeper>(f.quotation(), "QuotationKeeper")->cmd削除_Click();
    auto count = [&f](int n) {
        return f.data().scalar(QStringLiteral("select count(*) from 見積書ヘッダ where 伝票番号 = ?"), {n}).toInt();
    };
    QCOMPARE(count(3), 1);
    if (deleted) {
        QCOMPARE(count(deleted), 0);
        QCOMPARE(titles(f.messages), QStringList{QStringLiteral("削除の確認")});
    } else {
        QCOMPARE(count(2), 1);
        QCOMPARE(titles(f.messages), QStringList{QStringLiteral("入力注意")});
        // The screen was not cleared, the number stays as typed.
        QCOMPARE(control<TextComboBox>(f.quotation(), "cmb顧客名")->text(), QStringLiteral("顧客2"));
        QCOMPARE(control<QLineEdit>(f.quotation(), "txtNo")->text(), typed);
        QCOMPARE(dbv::text(ReadWorkLines(f.work())[0].品名), QStringLiteral("品2"));
    }
}

// A quotation whose lines cannot be read, or cannot be written into w明細, is
// not half shown: the failure is said and the screen stays as the reset left
// it, so storing cannot replace the stored lines with nothing.
void TestLoadBrowse::loadIsAllOrNothing_data()
{
    QTest::addColumn<QString>("dataDamage");
    QTest::addColumn<QString>("workDamage");
    QTest::newRow("lines cannot be read") << "alter table 見積書 drop column ふりがな" << "";
    QTest::newRow("lines cannot be written into w明細")
        << "" << "create trigger refuse before update on w明細 when new.品名 = '品2' begin select raise(abort, 'refused'); end";
}

void TestLoadBrowse::loadIsAllOrNothing()
{
    QFETCH(QString, dataDamage);
    QFETCH(QString, workDamage);
    QuotationTabFixture f;
    QVERIFY(f.open());
    QuotationTab& q = f.quotation();
    QuotationRecord stored{header(7, QStringLiteral("甲社")),
                           {product(QStringLiteral("品1"), 1, 100), product(QStringLiteral("品2"), 2, 200)}};
    QVERIFY(StoreQuotation(f.data(), stored, codesOf(f.data())).ok);
    if (!dataDamage.isEmpty()) QVERIFY(f.data().exec(dataDamage));
    if (!workDamage.isEmpty()) QVERIFY(f.work().exec(workDamage));
    fillScreen(f, QString());
    const QStringList before = snapshot(f.data());
    f.messages.clear();

    QTest::keyClicks(control<QLineEdit>(q, "txtNo"), QStringLiteral("7"));
    QTest::keyClick(control<QLineEdit>(q, "txtNo"), Qt::Key_Return);

    // The unsaved screen was let go (Yes), then the load failed.
    QCOMPARE(titles(f.messages), (QStringList{QStringLiteral("切替の確認"), QStringLiteral("エラー")}));
    QVERIFY(f.messages.texts().last().contains(QStringLiteral("7")));
    QVERIFY(!control<QFrame>(q, "CnEntryMsg")->isVisible());
    // The reset screen: the number kept, no header, no lines, no totals.
    QCOMPARE(control<QLineEdit>(q, "txtNo")->text(), QStringLiteral("7"));
    QCOMPARE(control<TextComboBox>(q, "cmb顧客名")->text(), QString());
    QCOMPARE(control<QLineEdit>(q, "txt件名")->text(), QString());
    QVERIFY(control<NumberBox>(q, "num合計")->isNull());
    const QList<QuotationLine> lines = ReadWorkLines(f.work());
    QCOMPARE(lines.size(), 100);
    for (const QuotationLine& l : lines) QVERIFY(l.isBlank());
    QCOMPARE(control<WorkTableModel>(q, "wkDat")->text(0, DetailLine::品名), QString());

    // 登録 now asks for the customer and writes nothing.
    f.messages.clear();
    control<QuotationKeeper>(q, "QuotationKeeper")->cmd登録_Click();
    QCOMPARE(titles(f.messages), QStringList{QStringLiteral("入力項目のチェック")});
    QCOMPARE(snapshot(f.data()), before);
}

// A typed number loads on Enter alone: leaving the box by Tab or a click
// keeps what is on screen.
void TestLoadBrowse::typedNumberIsLoadedOnEnterOnly()
{
    QuotationTabFixture f;
    QVERIFY(f.open());
    QuotationTab& q = f.quotation();
    QVERIFY(f.activate());
    QuotationRecord five{header(5, QStringLiteral("顧客5")), {product(QStringLiteral("品5"), 5, 100)}};
    QVERIFY(StoreQuotation(f.data(), five, codesOf(f.data())).ok);
    fillScreen(f, QString());
    auto screenKept = [&] {
        return control<TextComboBox>(q, "cmb顧客名")->text() == QStringLiteral("O'Hara 株式会社") &&
               dbv::text(ReadWorkLines(f.work())[0].品名) == QStringLiteral("机");
    };

    control<QLineEdit>(q, "txtNo")->setFocus();
    QTest::keyClicks(control<QLineEdit>(q, "txtNo"), QStringLiteral("5"));
    QTest::keyClick(control<QLineEdit>(q, "txtNo"), Qt::Key_Tab);
    QVERIFY(!control<QLineEdit>(q, "txtNo")->hasFocus());
    QVERIFY(screenKept());
    control<QLineEdit>(q, "txtNo")->setFocus();
    QTest::mouseClick(control<QLineEdit>(q, "txt件名"), Qt::LeftButton);
    QTRY_VERIFY(control<QLineEdit>(q, "txt件名")->hasFocus());
    QVERIFY(screenKept());
    QVERIFY(f.messages.shown().isEmpty());

    control<QLineEdit>(q, "txtNo")->setFocus();
    QTest::keyClick(control<QLineEdit>(q, "txtNo"), Qt::Key_Return);
    QCOMPARE(control<TextComboBox>(q, "cmb顧客名")->text(), QStringLiteral("顧客5"));
    QCOMPARE(dbv::text(ReadWorkLines(f.work())[0].品名), QStringLiteral("品5"));
}

// Whatever replaces the quotation on screen (次, 前, a number and Enter,
// クリア, an open from the history list) asks first when the screen holds
// unsaved changes, as closing does (いいえ the default): No keeps the screen
// and its number, so the work is stored as it stands and reloads so; Yes, or
// a screen without changes (no question), shows the other quotation.
void TestLoadBrowse::replacingAsksWhenTheScreenHoldsChanges_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("work");     // on quotation 3 as loaded: "line", "subject", "cell" (still in its editor) or ""
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("replaced");  // the customer then shown

    QTest::newRow("次, a line's 金額 typed, No") << "次" << "line" << false << "";
    QTest::newRow("前, a line's 金額 typed, Yes") << "前" << "line" << true << "顧客2";
    QTest::newRow("a number and Enter, the subject typed, No") << "number" << "subject" << false << "";
    QTest::newRow("a number and Enter, the subject typed, Yes") << "number" << "subject" << true << "顧客4";
    QTest::newRow("クリア, a cell still being typed, No") << "クリア" << "cell" << false << "";
    QTest::newRow("クリア, a line's 金額 typed, Yes") << "クリア" << "line" << true << "";
    QTest::newRow("opened from 履歴, a line's 金額 typed, No") << "履歴" << "line" << false << "";
    QTest::newRow("opened from 履歴, unchanged: no question") << "履歴" << "" << true << "顧客4";
    QTest::newRow("次, unchanged: no question") << "次" << "" << true << "顧客4";
}

void TestLoadBrowse::replacingAsksWhenTheScreenHoldsChanges()
{
    QFETCH(QString, action);
    QFETCH(QString, work);
    QFETCH(bool, yes);
    QFETCH(QString, replaced);
    QuotationTabFixture f;
    QVERIFY(f.open());
    QVERIFY(f.activate());
    QuotationTab& q = f.quotation();
    for (int n : {2, 3, 4}) {
        QuotationRecord stored{header(n, QStringLiteral("顧客%1").arg(n)), {product(QStringLiteral("品%1").arg(n), 1, 100)}};
        QVERIFY(StoreQuotation(f.data(), stored, codesOf(f.data())).ok);
    }
    auto* number = control<QLineEdit>(q, "txtNo");
    number->setText(QStringLiteral("3"));
    control<HeaderPanel>(q, "Header")->txtNo_Commit();
    GridView* grid = control<GridView>(q, "Grid明細");
    WorkTableModel* lines = control<WorkTableModel>(q, "wkDat");
    const int amount = lines->columnOf(QStringLiteral("金額"));
    if (work == u"line") {
        QVERIFY(lines->editCell(0, amount, QStringLiteral("500")));
    } else if (work == u"subject") {
        control<QLineEdit>(q, "txt件名")->setText(QStringLiteral("追加工事"));
    } else if (work == u"cell") {
        grid->setFocus();
        grid->setCurrentCell(0, amount);
        QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, QStringLiteral("500"), Qt::NoModifier);
        QVERIFY(grid->isEditing());
    }
    f.messages.clear();
    f.messages.answerNext(yes ? MessageAnswer::Yes : MessageAnswer::No);

    if (action == u"number") {
        number->setFocus();
        number->selectAll();
        QTest::keyClicks(number, QStringLiteral("4"));
        QTest::keyClick(number, Qt::Key_Return);
    } else if (action == u"履歴") {
        q.openNumber(QStringLiteral("4"));
    } else {
        const char* button = action == u"次" ? "cmd次伝票" : action == u"前" ? "cmd前伝票" : "cmdクリア";
        QTest::mouseClick(control<QPushButton>(q, button), Qt::LeftButton);
    }

    const bool asked = !work.isEmpty();
    QCOMPARE(titles(f.messages), asked ? QStringList{QStringLiteral("切替の確認")} : QStringList{});
    if (asked) {
        QCOMPARE(f.messages.shown().first().text,
                 QStringLiteral("見積書の変更が登録されていません。登録せずに画面を切り替えます。よろしいですか"));
        QCOMPARE(f.messages.shown().first().defaultButton, MessageBoxSpec::Default::No);
    }
    const auto customer = [&] { return control<TextComboBox>(q, "cmb顧客名")->text(); };
    if (yes) {
        QCOMPARE(customer(), replaced);
        QVERIFY(!q.holdsUnsavedChanges());
        return;
    }
    // Kept: the quotation, its number and the work on it, which is stored as it stands and reloads so.
    QCOMPARE(number->text(), QStringLiteral("3"));
    QCOMPARE(customer(), QStringLiteral("顧客3"));
    const QString expected = work == u"subject" ? QStringLiteral("追加工事") : QStringLiteral("500");
    const auto shownWork = [&] {
        return work == u"subject" ? control<QLineEdit>(q, "txt件名")->text() : lines->text(0, amount);
    };
    QCOMPARE(shownWork(), expected);
    f.messages.clear();
    control<QPushButton>(q, "cmd登録")->click();  // answered Yes
    const std::optional<QuotationRecord> stored = LoadQuotation(f.data(), 3);
    QVERIFY(stored);
    QCOMPARE(work == u"subject" ? dbv::text(stored->header.件名) : stored->lines.value(0).金額->toPlainString(), expected);
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("3"));
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(customer(), QStringLiteral("顧客3"));
    QCOMPARE(shownWork(), expected);
}

// A number typed into txtNo and not yet committed, then 次, 前 or Enter
// that does not replace the screen: answered いいえ, the user chose the
// quotation on screen over the number, so its own number comes back (the
// box never names another quotation than the one shown); stopped by a value
// refused on screen, nothing was asked, so the typed number stays, still to
// be committed, and the focus stays on the refused value.
void TestLoadBrowse::typedNumberAfterAKeptScreen_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("refused");  // a refused 見積金額 pending instead of a line typed
    QTest::addColumn<QString>("number");  // txtNo afterwards

    QTest::newRow("次, answered No") << "次" << false << "3";
    QTest::newRow("前, answered No") << "前" << false << "3";
    QTest::newRow("Enter, answered No") << "Enter" << false << "3";
    QTest::newRow("次, a refusal pending") << "次" << true << "4";
    QTest::newRow("Enter, a refusal pending") << "Enter" << true << "4";
}

void TestLoadBrowse::typedNumberAfterAKeptScreen()
{
    QFETCH(QString, action);
    QFETCH(bool, refused);
    QFETCH(QString, number);
    QuotationTabFixture f;
    QVERIFY(f.open());
    QVERIFY(f.activate());
    QuotationTab& q = f.quotation();
    for (int n : {2, 3, 4, 5}) {
        QuotationRecord stored{header(n, QStringLiteral("顧客%1").arg(n)), {product(QStringLiteral("品%1").arg(n), 1, 100)}};
        QVERIFY(StoreQuotation(f.data(), stored, codesOf(f.data())).ok);
    }
    auto* box = control<QLineEdit>(q, "txtNo");
    box->setText(QStringLiteral("3"));
    control<HeaderPanel>(q, "Header")->txtNo_Commit();
    auto* amount = control<NumberBox>(q, "num見積金額");
    if (refused) {
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("12a"));
        QTest::keyClick(amount, Qt::Key_Return);
        QCoreApplication::processEvents();
    } else {
        QVERIFY(control<WorkTableModel>(q, "wkDat")->editCell(0, DetailLine::金額, QStringLiteral("500")));
    }
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("4"));
    f.messages.clear();
    f.messages.answerNext(MessageAnswer::No);

    if (action == u"Enter") QTest::keyClick(box, Qt::Key_Return);
    else QTest::mouseClick(control<QPushButton>(q, action == u"次" ? "cmd次伝票" : "cmd前伝票"), Qt::LeftButton);
    QCoreApplication::processEvents();

    // Asked only when nothing stopped it, else warned of the refused amount
    // (as the focus left it, or by the attempt); the screen is quotation 3 still.
    const QStringList shown = titles(f.messages);
    if (refused) {
        QVERIFY(!shown.isEmpty());
        for (const QString& title : shown) QCOMPARE(title, QStringLiteral("入力注意"));
    } else {
        QCOMPARE(shown, QStringList{QStringLiteral("切替の確認")});
    }
    QCOMPARE(control<TextComboBox>(q, "cmb顧客名")->text(), QStringLiteral("顧客3"));
    QCOMPARE(box->text(), number);
    if (!refused) return;
    QCOMPARE(amount->text(), QStringLiteral("12a"));
    QCOMPARE(QApplication::focusWidget(), amount);

    // Corrected, the number typed is still there to be committed: Enter
    // (the question answered Yes) opens it.
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("120"));
    QTest::keyClick(amount, Qt::Key_Return);
    f.messages.clear();
    f.messages.answerNext(MessageAnswer::Yes);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(titles(f.messages), QStringList{QStringLiteral("切替の確認")});
    QCOMPARE(control<TextComboBox>(q, "cmb顧客名")->text(), QStringLiteral("顧客4"));
}

QTEST_MAIN(TestLoadBrowse)
#include "tst_load_browse.moc"
