#include "platform/Failure.h"

#include <sqlite3.h>

Failure Failure::sqlite(int resultCode, const QString& text)
{
    return because(ReasonOfSqliteCode(resultCode), SqliteEngineWords(resultCode, text));
}

Failure Failure::sqlite(sqlite3* connection)
{
    if (!connection) return Failure({}, QStringLiteral("no SQLite connection"));
    return sqlite(sqlite3_extended_errcode(connection), QString::fromUtf8(sqlite3_errmsg(connection)));
}

Failure Failure::because(FailureReason reason, const QString& engineWords)
{
    return Failure(ReasonSentence(reason), engineWords, reason);
}

Failure& Failure::prepend(const QString& words)
{
    if (words.isEmpty()) return *this;
    said = said.isEmpty() ? words : words + QLatin1Char('\n') + said;
    return *this;
}

QString Failure::logText() const
{
    QString line = said;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!engine.isEmpty()) line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('[') + engine + QLatin1Char(']');
    return line;
}

QDebug operator<<(QDebug debug, const Failure& failure)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << failure.logText();
    return debug;
}
