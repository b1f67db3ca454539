#include "support/SqliteDamage.h"

#include <QFile>
#include <QtDebug>

#include <sqlite3.h>

namespace SqliteDamage {

bool cutShort(const QString& path, qint64 bytes)
{
    return QFile::resize(path, QFile(path).size() - bytes);
}

bool leaveUnfinished(const QString& path, const QStringList& change)
{
    // The change runs on a copy, whose file and journal are copied over the
    // file while the change is still open: that is what a kill leaves.
    const QString running = path + QStringLiteral(".running");
    QFile::remove(running);
    QFile::remove(running + QStringLiteral("-journal"));
    if (!QFile::copy(path, running)) return false;
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(running).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    // Without syncs the journal is marked as a journal from its first page
    // on; a small cache makes the change write pages into the file before
    // it ends.
    QStringList statements{QStringLiteral("pragma journal_mode = delete"), QStringLiteral("pragma synchronous = off"),
                           QStringLiteral("pragma cache_size = 10"), QStringLiteral("begin")};
    statements += change;
    for (const QString& s : statements) {
        if (!ok) break;
        ok = sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) qWarning() << s << sqlite3_errmsg(db);
    }
    if (ok) {
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        ok = QFile::copy(running, path) &&
             QFile::copy(running + QStringLiteral("-journal"), path + QStringLiteral("-journal"));
    }
    sqlite3_close_v2(db);  // rolls the copy back
    QFile::remove(running);
    QFile::remove(running + QStringLiteral("-journal"));
    return ok;
}

}  // namespace SqliteDamage
