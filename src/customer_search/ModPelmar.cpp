#include "customer_search/ModPelmar.h"

#include "platform/FailureReason.h"
#include "platform/JapaneseOrder.h"
#include "platform/SearchPattern.h"
#include "platform/SqliteHandle.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

Q_LOGGING_CATEGORY(lcPelmar, "pelmar.search")

namespace ModPelmar {

QVariant RetVal;
QVariant DataPath;
QVariant DataMode;
QVariant ColorSet;
QList<CustomerRow> ResultArray;

const QString HiraganaTable = QStringLiteral("あいうえおかきくけこさしすせそたちつてと") + QStringLiteral("なにぬねのはひふへほまみむめも") +
                              QStringLiteral("やいゆえよらりるれろわいうゑをん");
const QString KatakanaTable = QStringLiteral("アイウエオカキクケコサシスセソタチツテト") + QStringLiteral("ナニヌネノハヒフヘホマミムメモ") +
                              QStringLiteral("ヤイユエヨラリルレロワイユヱヲン");
const QString HalfWidthTable = QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ") + QStringLiteral("ﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓ") +
                               QStringLiteral("ﾔｲﾕｴﾖﾗﾘﾙﾚﾛﾜｲｳｴｦﾝ");

const QStringList KanaButtonCaptions = {
    u"あ"_qs, u"い"_qs, u"う"_qs, u"え"_qs, u"お"_qs, u"か"_qs, u"き"_qs, u"く"_qs, u"け"_qs, u"こ"_qs,
    u"さ"_qs, u"し"_qs, u"す"_qs, u"せ"_qs, u"そ"_qs, u"た"_qs, u"ち"_qs, u"つ"_qs, u"て"_qs, u"と"_qs,
    u"な"_qs, u"に"_qs, u"ぬ"_qs, u"ね"_qs, u"の"_qs, u"は"_qs, u"ひ"_qs, u"ふ"_qs, u"へ"_qs, u"ほ"_qs,
    u"ま"_qs, u"み"_qs, u"む"_qs, u"め"_qs, u"も"_qs, u"や"_qs, u"い"_qs, u"ゆ"_qs, u"え"_qs, u"よ"_qs,
    u"ら"_qs, u"り"_qs, u"る"_qs, u"れ"_qs, u"ろ"_qs, u"わ"_qs, u"ゐ"_qs, u"ゑ"_qs, u"を"_qs, u"　"_qs,
};

namespace {

const QString kConnection = QStringLiteral("PrjPelmar");

QSqlDatabase connection()
{
    return QSqlDatabase::database(kConnection, false);
}

// The reason when nothing more precise is known.
QString cannotReadCustomers()
{
    return QStringLiteral("顧客マスタを読み込めません。");
}

// Why SQLite refused a read, in the program's words for the reason.
ReadFailure readFailure(const QSqlError& error, const QSqlDatabase& db)
{
    const int code = SqliteResultCode(error, SqliteHandle(db));
    const FailureReason reason = ReasonOfSqliteCode(code);
    // The connection only reads: a file it cannot open is one it cannot
    // read, whatever SQLite says about writing.
    const bool named = reason != FailureReason::None && reason != FailureReason::NotWritable;
    return ReadFailure{named ? ReasonSentence(reason) : cannotReadCustomers(), SqliteEngineWords(code, error.text())};
}

// A condition on one column, joined to the ones before it.
void addContains(SearchStatement& s, bool& first, const QString& column, const QString& typed)
{
    if (typed.isEmpty()) return;
    s.sql += (first ? QStringLiteral(" where ") : QStringLiteral(" and ")) + column + QStringLiteral(" like ? escape '\\'");
    s.binds << QStringLiteral("%") + LikeText(typed) + QStringLiteral("%");
    first = false;
}

QString limitClause()
{
    return QStringLiteral(" limit %1").arg(kMaxRows);
}

void showWarningBox(const QString& title, const QString& text, const QString& details)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title);
    box.setText(text);
    if (!details.isEmpty()) box.setDetailedText(details);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

MessageSink& messageSink()
{
    static MessageSink sink;
    return sink;
}

}  // namespace

void ConvertKanaInitial(const QString& letter, QVariant& katakana, QVariant& halfWidth)
{
    katakana = QVariant();
    halfWidth = QVariant();
    if (letter.size() != 1) return;
    const qsizetype at = HiraganaTable.indexOf(letter);
    if (at < 0) return;
    katakana = KatakanaTable.mid(at, 1);
    halfWidth = HalfWidthTable.mid(at, 1);
}

QString LikeText(const QString& typed)
{
    return SearchLikePattern(typed);
}

SearchStatement FreeTextStatement(const QString& かな, const QString& 電話番号, const QString& 顧客名, const QString& 住所)
{
    SearchStatement s{QStringLiteral("select 顧客名, 顧客情報 from 顧客マスタ"), {}};
    bool first = true;
    addContains(s, first, QStringLiteral("ふりがな"), かな);
    addContains(s, first, QStringLiteral("顧客情報"), 電話番号);
    addContains(s, first, QStringLiteral("顧客名"), 顧客名);
    addContains(s, first, QStringLiteral("顧客情報"), 住所);
    s.sql += QStringLiteral(" order by ふりがな collate japanese, rowid") + limitClause();
    return s;
}

SearchStatement KanaInitialStatement(const QString& letter)
{
    QVariant katakana, halfWidth;
    ConvertKanaInitial(letter, katakana, halfWidth);
    SearchStatement s{QStringLiteral("select 顧客名, 顧客情報 from 顧客マスタ where (ふりがな like ? escape '\\')"
                                     " or (ふりがな like ? escape '\\') or (ふりがな like ? escape '\\')"
                                     " order by ふりがな collate japanese, rowid") +
                          limitClause(),
                      {}};
    // A Null letter joins as the empty text: its condition matches every reading.
    for (const QVariant& v : {QVariant(letter), katakana, halfWidth})
        s.binds << LikeText(v.toString()) + QStringLiteral("%");
    return s;
}

bool OpenDatabase(const QString& path, ReadFailure* why)
{
    CloseDatabase();
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.isFile()) {
        qCWarning(lcPelmar).noquote() << "no data file:" << path;
        if (why) *why = ReadFailure{ReasonSentence(FailureReason::Missing), {}};
        return false;
    }
    ReadFailure failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        // Read-only, and never create a file that is not there.
        QUrl url = QUrl::fromLocalFile(fi.absoluteFilePath());
        url.setQuery(QStringLiteral("mode=ro"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        bool ok = db.open();
        if (!ok) failure = readFailure(db.lastError(), db);
        // Readings in Japanese order, as the program lists them.
        if (ok && !RegisterJapaneseCollation(db)) {
            failure = ReadFailure{cannotReadCustomers(), QStringLiteral("no Japanese order")};
            ok = false;
        }
        if (ok) {
            // SQLite opens lazily: a probe tells a data file from any other file.
            QSqlQuery probe(db);
            ok = probe.exec(QStringLiteral("select 顧客名, 顧客情報, ふりがな from 顧客マスタ limit 0"));
            if (!ok) failure = readFailure(probe.lastError(), db);
        }
        if (ok) return true;
        qCWarning(lcPelmar).noquote() << "cannot read customers of" << path << ":" << failure.reason << failure.engine;
    }
    CloseDatabase();
    if (why) *why = failure;
    return false;
}

QString CannotOpenMessage(const QString& path, const QString& reason)
{
    if (path.isEmpty()) return QStringLiteral("顧客データのファイルが指定されていません。");
    return QStringLiteral("顧客データのファイルを開けません。\n%1\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString SearchFailedMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("顧客を検索できませんでした。一覧は変更していません。\n%1\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

void SetMessageSink(MessageSink sink)
{
    messageSink() = std::move(sink);
}

void ShowWarning(const QString& text, const QString& details)
{
    const QString title = QStringLiteral("顧客参照");
    if (messageSink()) messageSink()(title, text, details);
    else showWarningBox(title, text, details);
}

void CloseDatabase()
{
    if (!QSqlDatabase::contains(kConnection)) return;
    {
        QSqlDatabase db = connection();
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(kConnection);
}

bool IsDatabaseOpen()
{
    return QSqlDatabase::contains(kConnection) && connection().isOpen();
}

std::optional<QList<CustomerRow>> ReadRows(const SearchStatement& statement, ReadFailure* why)
{
    if (!IsDatabaseOpen()) {
        qCWarning(lcPelmar) << "search without an open data file";
        if (why) *why = ReadFailure{cannotReadCustomers(), QStringLiteral("no open connection")};
        return std::nullopt;
    }
    const QSqlDatabase db = connection();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(statement.sql);
    for (const QVariant& b : statement.binds) q.addBindValue(b);
    ok = ok && q.exec();
    QList<CustomerRow> rows;
    rows.reserve(kMaxRows + 1);
    while (ok && rows.size() < kMaxRows && q.next()) rows.append(CustomerRow{q.value(0), q.value(1)});
    // next() is false both after the last row and at a row it cannot read;
    // only the second leaves an error.
    if (ok && q.lastError().isValid()) ok = false;
    if (!ok) {
        const ReadFailure failure = readFailure(q.lastError(), db);
        qCWarning(lcPelmar).noquote() << "search failed after" << rows.size() << "rows:" << failure.reason << failure.engine;
        if (why) *why = failure;
        return std::nullopt;
    }
    rows.append(CustomerRow{});  // the trailing empty row
    return rows;
}

}  // namespace ModPelmar
