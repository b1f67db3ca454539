#include "app/StartupChecks.h"

#include "app/MessageCatalog.h"
#include "app/Session.h"
#include "platform/SqliteFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace {

// The tables the windows bind their grids to: they address the columns by place.
bool boundByPlace(const QString& table)
{
    static const QStringList bound{u"w明細"_qs,     u"w商品参照"_qs,     u"w単位参照"_qs,
                                   u"w入数参照"_qs, u"w商品区分参照"_qs, u"w履歴リスト"_qs};
    return bound.contains(table);
}

QList<RequiredTable> shipped(const QList<std::pair<QString, QStringList>>& tables)
{
    QList<RequiredTable> out;
    for (const auto& [table, columns] : tables) out.append({table, columns, boundByPlace(table)});
    return out;
}

// Writing needs the file itself and, for SQLite's journal beside it, the folder.
bool canWriteFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable() && info.isExecutable();
}

}  // namespace

const QList<RequiredTable>& RequiredTables(Database::Role file)
{
    static const QList<RequiredTable> data = shipped({
#include "app/VeltData2KColumns.inc"
    });
    static const QList<RequiredTable> work = shipped({
#include "app/VeltWork2KColumns.inc"
    });
    return file == Database::Role::Data ? data : work;
}

ProgramDataFile ProgramDataFileKind(LinkFile& file)
{
    if (file.format() != LinkFile::Format::SQLite) return ProgramDataFile::No;
    if (file.ownFormat()) return ProgramDataFile::Marked;
    const QList<RequiredTable>& tables = RequiredTables(Database::Role::Data);
    const bool all = std::all_of(tables.begin(), tables.end(), [&file](const RequiredTable& t) { return file.hasTable(t.table); });
    if (!all) return ProgramDataFile::No;
    // The program declares its money columns INTEGER (ten-thousandths of a
    // yen); a file of the older tables declares them as Access has them
    // (CURRENCY) or as a decimal number (REAL, NUMERIC).
    const QString table = QStringLiteral("商品マスタ");
    const std::optional<QStringList> columns = file.columns(table);
    const std::optional<QList<ColumnKind>> kinds = file.columnKinds(table);
    if (!columns || !kinds) return ProgramDataFile::No;
    const qsizetype price = columns->indexOf(QStringLiteral("単価"));
    const bool integerPrice = price >= 0 && price < kinds->size() && kinds->at(price) == ColumnKind::Integer;
    return integerPrice ? ProgramDataFile::Unmarked : ProgramDataFile::No;
}

std::optional<Failure> CheckRequiredTables(Database& db, Database::Role file)
{
    // Every table with its columns, in one read of the schema.
    bool ok = false;
    QHash<QString, QStringList> present;
    for (const QSqlRecord& r :
         db.rows(QStringLiteral("select m.name, p.name from sqlite_master m, pragma_table_info(m.name) p "
                                "where m.type = 'table' order by m.name, p.cid"),
                 {}, &ok))
        present[r.value(0).toString()].append(r.value(1).toString());
    if (!ok) return db.lastError();

    const QList<RequiredTable>& required = RequiredTables(file);
    const bool none = std::none_of(required.begin(), required.end(),
                                   [&present](const RequiredTable& t) { return present.contains(t.table); });
    if (none) return Failure(QStringLiteral("このプログラムのデータベースではありません (必要なテーブルがありません)。"));

    for (const RequiredTable& t : required) {
        if (!present.contains(t.table)) return Failure(QStringLiteral("テーブル %1 がありません。").arg(t.table));
        const QStringList& columns = present[t.table];
        for (int i = 0; i < t.columns.size(); ++i) {
            if (t.byPlace && i < columns.size() && columns[i] == t.columns[i]) continue;
            // The first column missing is named; of a table bound by place,
            // the first place that holds another column names the column
            // that belongs there, as missing or as standing elsewhere.
            const qsizetype at = columns.indexOf(t.columns[i]);
            if (at < 0) return Failure(QStringLiteral("テーブル %1 に列 %2 がありません。").arg(t.table, t.columns[i]));
            if (!t.byPlace) continue;
            return Failure(QStringLiteral("テーブル %1 の列 %2 が %3 番目にあります (%4 番目にあるはずの列です)。")
                               .arg(t.table, t.columns[i])
                               .arg(at + 1)
                               .arg(i + 1));
        }
    }
    return std::nullopt;
}

void ShowStartupProblem(const MessageCatalog& messages, const StartupProblem& problem)
{
    MessageBoxSpec spec;
    spec.title = QStringLiteral("PrjVelt");
    spec.text = QStringLiteral("%1\n%2").arg(problem.headline, QDir::toNativeSeparators(problem.file));
    if (!problem.detail.said.isEmpty()) spec.text += QStringLiteral("\n\n") + problem.detail.said;
    spec.detail = problem.detail.engine;
    spec.icon = MessageBoxSpec::Icon::Critical;
    messages.show(spec);
}

std::optional<StartupProblem> OpenDataFiles(Session& session)
{
    const struct {
        Database* db;
        QString path;
        Database::Role role;
    } files[] = {{&session.DataDb(), session.DataDbPath(), Database::Role::Data},
                 {&session.WorkDb(), session.WorkDbPath(), Database::Role::Work}};

    // Every check before the first write: a file that is missing, that
    // cannot be written (or whose folder cannot take SQLite's journal), or
    // that is not the program's database ends the start-up, and neither file
    // has been changed.
    for (const auto& f : files) {
        if (!QFileInfo(f.path).isFile()) return StartupProblem{f.path, Failure::because(FailureReason::Missing)};
    }
    if (!canWriteFolder(session.DataFolder()))
        return StartupProblem{session.DataFolder(), Failure(QStringLiteral("このフォルダに書き込めません (読み取り専用です)。"))};
    for (const auto& f : files) {
        if (!QFileInfo(f.path).isWritable())
            return StartupProblem{f.path, Failure(QStringLiteral("このファイルに書き込めません (読み取り専用です)。"))};
    }
    // A journal left by a write that stopped (a crash, a power cut) is rolled
    // back first, as SQLite's own open would: until then the file can be
    // shorter than its header counts and yet whole. Then the length.
    for (const auto& f : files) {
        if (auto failed = SqliteFile::rollBackUnfinishedChange(f.path)) return StartupProblem{f.path, *failed};
        if (auto cut = SqliteFile::checkLength(f.path)) return StartupProblem{f.path, *cut};
    }

    const auto fail = [&session](const QString& file, const Failure& detail) {
        session.DataDb().close();
        session.WorkDb().close();
        return StartupProblem{file, detail};
    };
    // Opening and reading the schema write nothing.
    for (const auto& f : files) {
        if (!f.db->open(f.path, f.role, false)) return fail(f.path, f.db->lastError());
    }
    for (const auto& f : files) {
        if (const auto missing = CheckRequiredTables(*f.db, f.role)) return fail(f.path, *missing);
    }
    // From here on the files are the program's: their journals are set, and
    // a file of an earlier build gets the program's mark.
    for (const auto& f : files) {
        f.db->configure();
        SqliteFile::mark(*f.db);
    }
    return std::nullopt;
}

std::optional<StartupProblem> DamageMetByTheLoad(Session& session)
{
    for (Database* db : {&session.DataDb(), &session.WorkDb()}) {
        if (const std::optional<Failure>& damage = db->damageMet()) return StartupProblem{db->path(), *damage};
    }
    return std::nullopt;
}
