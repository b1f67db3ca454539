#include "conversion/RowWriter.h"

namespace tablecopy {

namespace {

// The SQL of the update and the insert of the fields.
std::pair<QString, QString> statements(const CopyRule& rule, const QList<qsizetype>& fields)
{
    QStringList sets, columns, marks;
    for (qsizetype i : fields) {
        const QString c = Database::quoteIdent(rule.fields[i].column);
        sets << c + QStringLiteral(" = ?");
        columns << c;
        marks << QStringLiteral("?");
    }
    const QString table = Database::quoteIdent(rule.table);
    return {QStringLiteral("update %1 set %2 where rowid = ?").arg(table, sets.join(QStringLiteral(", "))),
            QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))};
}

}  // namespace

RowWriter::RowWriter(Database& data, const CopyRule& rule, const QList<qsizetype>& fields)
    : fields_(fields), update_(data, statements(rule, fields).first), insert_(data, statements(rule, fields).second)
{
}

bool RowWriter::write(const Slots& values, std::optional<qint64>& rowid, Failure& error)
{
    SqliteStatement& s = rowid ? update_ : insert_;
    int place = 0;
    bool ok = s.reset();
    for (qsizetype i : fields_) ok = ok && s.bind(++place, values[size_t(i)]);
    if (rowid) ok = ok && s.bind(++place, *rowid);
    ok = ok && s.run();
    if (!ok) {
        error = s.error();
        return false;
    }
    if (!rowid) rowid = s.lastInsertRowid();
    return true;
}

}  // namespace tablecopy
