#include "platform/SqliteFile.h"

#include "platform/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtEndian>

#include <sqlite3.h>

namespace {

// The first 100 bytes of an SQLite file; nothing for any other file.
std::optional<QByteArray> header(QFile& f)
{
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.read(100);
    if (bytes.size() < 100 || !bytes.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return std::nullopt;
    return bytes;
}

quint32 number(const QByteArray& header, int at)
{
    return qFromBigEndian<quint32>(header.constData() + at);
}

}  // namespace

namespace SqliteFile {

std::optional<Failure> checkLength(const QString& path)
{
    QFile f(path);
    const std::optional<QByteArray> head = header(f);
    if (!head) return std::nullopt;  // the open that follows says why
    const qint64 size = f.size();
    // The page size (1 stands for 65536) and, while the header's change
    // counter vouches for it, the number of pages the file holds.
    const quint32 stored = qFromBigEndian<quint16>(head->constData() + 16);
    const qint64 pageSize = stored == 1 ? 65536 : stored;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return std::nullopt;  // SQLite's open tells
    // (A write-ahead log beside a file in WAL mode, header byte 18 = 2, may
    // still hold pages a checkpoint had not yet written when it stopped: then
    // only the page size is checked. A file in rollback mode takes no log.)
    const quint32 pages = number(*head, 28);
    const bool walMode = quint8(head->at(18)) == 2;
    const bool pagesKnown = pages > 0 && number(*head, 24) == number(*head, 92) &&
                            !(walMode && QFileInfo(path + QStringLiteral("-wal")).size() > 0);
    if (size % pageSize == 0 && (!pagesKnown || qint64(pages) * pageSize <= size)) return std::nullopt;
    const QString expected = pagesKnown ? QStringLiteral("%1 バイトのはずが").arg(qint64(pages) * pageSize)
                                        : QStringLiteral("ページ（%1 バイト）の整数倍のはずが").arg(pageSize);
    return Failure::because(FailureReason::Damaged)
        .prepend(QStringLiteral("ファイルが途中で切れています（%1 %2 バイトしかありません）。").arg(expected).arg(size));
}

std::optional<Failure> rollBackUnfinishedChange(const QString& path)
{
    if (QFileInfo(path + QStringLiteral("-journal")).size() == 0) return std::nullopt;
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    std::optional<Failure> failed;
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        failed = Failure::sqlite(db);
    } else {
        sqlite3_busy_timeout(db, 5000);
        // Only the journal is dealt with here: a write-ahead log stays for
        // the program's own open, so that the length check still sees it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // The first read of the file rolls a hot journal back.
        if (sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
            failed = Failure::sqlite(db);
    }
    sqlite3_close_v2(db);
    if (failed) qCWarning(lcDb).noquote() << "rolling back the journal of" << path << ":" << *failed;
    return failed;
}

bool mark(Database& db)
{
    bool ok = false;
    if (db.scalar(QStringLiteral("pragma application_id"), {}, &ok).toLongLong() == kOwnApplicationId && ok) return true;
    // A pragma takes no bound value; the mark is the program's own number.
    return db.exec(QStringLiteral("pragma application_id = %1").arg(kOwnApplicationId));
}

}  // namespace SqliteFile
