#pragma once
// How the master windows write: a list save, a list deletion or a hint store
// is one write. Its statements run in one transaction on each database they
// touch, while the window's busy label shows and no other storing, loading or
// listing may start. When every statement and every commit succeeded the
// window's completion box follows (if it has one); otherwise everything is
// rolled back and a failure box says what did not happen, never the
// completion box.
//
//     MasterWrite w;
//     w.databases = {&session.DataDb()};
//     w.doneCategory = QStringLiteral("登録");
//     w.doneText = QStringLiteral("ヒント");
//     w.failure = QStringLiteral("ヒントを登録できませんでした。");
//     RunMasterWrite(session, w, [&](Failure& error) { return ...statements...; });

#include "platform/Database.h"
#include "platform/Failure.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class MessageCatalog;
class QFrame;
class QLabel;
class Session;
class WorkTableModel;

struct MasterWrite {
    // The databases the statements write, each in a transaction of its own.
    // They are committed in this order once every statement succeeded; a
    // failed commit rolls back the ones not yet committed. Empty: the
    // statements are a routine that keeps its own transaction (and sets
    // error when it fails).
    QList<Database*> databases;
    // The window's busy panel and label; without them only the guard works.
    QFrame* panel = nullptr;
    QLabel* label = nullptr;
    QString busyText = QStringLiteral("登録中です････");
    // The completion box ShowMessage(doneCategory, "完了", doneText); an empty
    // category shows none.
    QString doneCategory;
    QString doneText;
    // What did not happen, for the failure box ("… できませんでした。").
    QString failure;
    // Runs once everything is committed, before the completion box (the
    // window shows what was written).
    std::function<void()> afterCommit;
};

enum class WriteResult {
    Done,    // written and committed
    Failed,  // nothing written; the failure box was shown
    Busy,    // another operation runs: nothing done, nothing shown
};

// Runs the statements; they return false at the first failure and may set
// error (by default the failed database's own words are shown).
using WriteStatements = std::function<bool(Failure& error)>;
WriteResult RunMasterWrite(Session& session, const MasterWrite& write, const WriteStatements& statements);

// True while another storing, loading or listing runs: a button handler
// returns at once, before it asks anything.
bool MasterBusy(const Session& session);

// The transaction under every master write: runs writes() inside one
// transaction on db and commits when it returns true. False, with the
// database's words in error, when the transaction could not start, a write
// failed or the commit did; then it is rolled back and nothing of it stays.
bool WriteAllOrNothing(Database& db, const std::function<bool()>& writes, Failure* error = nullptr);

// Whether table holds a row whose field is exactly value (blanks and letter
// case included); nothing, with the database's words in error, when it
// cannot be read.
std::optional<bool> StoredUnder(Database& data, const QString& table, const QString& field, const QString& value,
                                Failure* error = nullptr);

// Whether the row of table whose rowid is row (it may be gone) holds exactly
// value in field; nothing, with the database's words in error, when it
// cannot be read.
std::optional<bool> StoredAt(Database& data, const QString& table, const QString& field, qint64 row,
                             const QString& value, Failure* error = nullptr);

// Writes master rows. A row read from a stored row is written back to that
// very row (writeAt) while the stored row holds the key the row is listed
// under: a name stored twice keeps both of its rows apart. Any other row
// (typed, imported, or listed under another name than it was read under) is
// written under its key exactly as given (a name with blanks at its ends is a
// name of its own, never taken for the one without them): a stored row of
// the key that holds the values already is left as it is, otherwise the first
// row of the key is edited, or a row is added. A row that holds the values
// already (an empty text counting as Null) is never written, so a list saved
// without an edit changes nothing. Its statements are prepared once, for
// lists of many rows; it runs inside the caller's transaction.
class MasterRowWriter {
public:
    // fields: the columns written besides the key, in the order write() takes their values.
    MasterRowWriter(Database& data, const QString& table, const QString& keyField, const QStringList& fields);

    enum class At {
        Written,   // the row holds the values now (or held them already)
        NotThere,  // the row is gone, or holds another key: nothing written
        Failed,    // a statement failed (error() says why)
    };
    // The values over the stored row whose rowid is row, while it holds key.
    At writeAt(qint64 row, const QString& key, const QVariantList& values);
    // The values under key (the first row of the key edited, or one added).
    // False (error() says why) when a statement failed.
    bool write(const QString& key, const QVariantList& values);
    // Over the stored row when given and it holds key, otherwise under key.
    bool write(const QString& key, const QVariantList& values, std::optional<qint64> row);
    const Failure& error() const { return error_; }

private:
    bool failed(const Statement& statement);

    Statement find_;
    Statement findAt_;
    Statement update_;
    Statement insert_;
    Failure error_;
};

// Deletes every stored row of each key, except the rows kept: those the
// list still shows (an unticked row of it was read from them), which a
// deletion of another list row of the same name never takes. Inside the
// caller's transaction; false (error set) when a statement failed.
bool DeleteMasterRows(Database& data, const QString& table, const QString& keyField, const QStringList& keys,
                      const QSet<qint64>& kept, Failure& error);

// Tells the user of every edit of a list grid's cell that did not reach its
// work table: the catalogue's input warning for a value the column refuses
// (letters in a number: "単価には数字以外使用できません"), the failure box for a
// write that failed. The cell keeps its old value; a button handler whose
// commitEdit() returns false stops without a word of its own, this one is shown.
void ShowRefusedEdits(WorkTableModel* model, const MessageCatalog& messages);

