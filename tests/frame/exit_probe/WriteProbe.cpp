// The program's writes of one kind, over and over, for the test that kills
// it at random moments and then starts the program again:
//   velt_write_probe <program folder> <drive root> <kind> <fixture folder>
// It opens the data files as the program's start does (its first writes:
// the journal mode, the mark), prints "ready", then writes the same way the
// windows do and prints "done <n>" after each write that was committed.
// With a fifth argument N, the probe kills itself (SIGKILL) just before the
// N-th write of any of SQLite's files, as a crash at that very moment would
// leave them; "done" then also counts the writes so far.
// Kinds:
//   store       quotation n stored under number n % 200 + 1 with 1 + n % 30
//               lines of 金額 n each, 合計 their sum; every 7th write
//               deletes another number, every 40th wipes the business data
//   settings    the settings tab's 登録: 自社名 "社<n>", 自社情報 "情報<n>"
//   work-lines  w明細 written with 1 + n % 100 lines named "<n>-<line>"
//   products    the product link import of productsA.db and productsB.db by
//               turns (w商品マスタ, the work file), then the list saved into
//               商品マスタ
//   customers   the customer link import of customersA.db and customersB.db
//               by turns (w顧客マスタ), then the list saved into 顧客マスタ
//   conversion  the data conversion of old-a.mdb and old-b.mdb by turns

#include "app/Maintenance.h"
#include "app/Session.h"
#include "app/StartupChecks.h"
#include "conversion/DataConversion.h"
#include "linkfile/LinkFile.h"
#include "masters/CustomerLink.h"
#include "masters/MasterWrite.h"
#include "masters/ProductLink.h"
#include "masters/ProductList.h"
#include "platform/Controls.h"
#include "platform/MessagePresenter.h"
#include "workspace/QuotationStore.h"
#include "workspace/settings_tab/SettingsTab.h"

#include <QApplication>
#include <QLineEdit>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sqlite3.h>

namespace {

// Every write of SQLite's files in this process (the data and work files,
// their journals and logs, the link files' scratch) passes through this
// file system: it counts them, and ends the process at the one asked for.
namespace killing {

sqlite3_vfs* real = nullptr;
sqlite3_vfs vfs;
long long writes = 0;
long long killAt = 0;

struct File {
    sqlite3_file shown;
    sqlite3_file* file;  // the real file, right behind this one
};

sqlite3_file* of(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f)->file;
}

const sqlite3_io_methods methods = {
    3,
    [](sqlite3_file* f) { return of(f)->pMethods->xClose(of(f)); },
    [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return of(f)->pMethods->xRead(of(f), b, n, at); },
    [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
        if (++writes == killAt) std::raise(SIGKILL);
        return of(f)->pMethods->xWrite(of(f), b, n, at);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return of(f)->pMethods->xTruncate(of(f), size); },
    [](sqlite3_file* f, int flags) { return of(f)->pMethods->xSync(of(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return of(f)->pMethods->xFileSize(of(f), size); },
    [](sqlite3_file* f, int lock) { return of(f)->pMethods->xLock(of(f), lock); },
    [](sqlite3_file* f, int lock) { return of(f)->pMethods->xUnlock(of(f), lock); },
    [](sqlite3_file* f, int* out) { return of(f)->pMethods->xCheckReservedLock(of(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return of(f)->pMethods->xFileControl(of(f), op, arg); },
    [](sqlite3_file* f) { return of(f)->pMethods->xSectorSize(of(f)); },
    [](sqlite3_file* f) { return of(f)->pMethods->xDeviceCharacteristics(of(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return of(f)->pMethods->xShmMap(of(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) { return of(f)->pMethods->xShmLock(of(f), offset, n, flags); },
    [](sqlite3_file* f) { of(f)->pMethods->xShmBarrier(of(f)); },
    [](sqlite3_file* f, int remove) { return of(f)->pMethods->xShmUnmap(of(f), remove); },
    [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return of(f)->pMethods->xFetch(of(f), at, n, out); },
    [](sqlite3_file* f, sqlite3_int64 at, void* p) { return of(f)->pMethods->xUnfetch(of(f), at, p); },
};

// Made the default before any connection opens.
void install(long long at)
{
    killAt = at;
    real = sqlite3_vfs_find(nullptr);
    vfs = *real;
    vfs.zName = "velt-write-probe";
    vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
    vfs.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* shown = reinterpret_cast<File*>(f);
        shown->file = reinterpret_cast<sqlite3_file*>(shown + 1);
        const int rc = real->xOpen(real, name, shown->file, flags, outFlags);
        shown->shown.pMethods = shown->file->pMethods ? &methods : nullptr;
        return rc;
    };
    sqlite3_vfs_register(&vfs, 1);
}

}  // namespace killing

void say(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

QuotationRecord quotation(int n)
{
    QuotationRecord q;
    q.header.伝票番号 = n % 200 + 1;
    q.header.日付 = QDate(2024, 4, 1).addDays(n % 30);
    q.header.顧客名 = QStringLiteral("顧客%1").arg(n % 17);
    const int lines = 1 + n % 30;
    for (int i = 0; i < lines; ++i) {
        QuotationLine line;
        line.品名 = QStringLiteral("品%1").arg(i % 9);
        line.数量 = Currency::fromWhole(1);
        line.単価 = Currency::fromWhole(n);
        line.金額 = Currency::fromWhole(n);
        line.単位 = QStringLiteral("個");
        q.lines.append(line);
    }
    q.header.合計 = Currency::fromWhole(qint64(n) * lines);
    return q;
}

// One write of the kind; false when it failed (the probe then ends).
using Write = std::function<bool(int n)>;

Write writeOf(const QString& kind, Session& session, const QString& fixtures, SettingsTab& settings)
{
    Database& data = session.DataDb();
    Database& work = session.WorkDb();
    const auto turn = [fixtures](const QString& name, int n) {
        return fixtures + QLatin1Char('/') + name.arg(n % 2 == 0 ? QStringLiteral("A") : QStringLiteral("B"));
    };
    if (kind == QLatin1String("store")) {
        return [&data](int n) {
            if (n % 40 == 39) return WipeBusinessData(data);
            if (n % 7 == 6) return DeleteQuotations(data, {(n * 13) % 200 + 1}).ok;
            const auto codes = [&data](const QString& kcode, const QString& value) { return AutoEntryCode(data, kcode, value); };
            return StoreQuotation(data, quotation(n), codes).ok;
        };
    }
    if (kind == QLatin1String("settings")) {
        return [&settings, &session](int n) {
            settings.findChild<QLineEdit*>(QStringLiteral("txt自社名"))->setText(QStringLiteral("社%1").arg(n));
            settings.findChild<MultiLineEdit*>(QStringLiteral("txt自社情報"))->setText(QStringLiteral("情報%1").arg(n));
            settings.Entry設定();
            return session.DataDb().lastError().isEmpty();
        };
    }
    if (kind == QLatin1String("work-lines")) {
        return [&work](int n) {
            QList<QuotationLine> lines;
            for (int i = 0; i <= n % 100; ++i) {
                QuotationLine line;
                line.品名 = QStringLiteral("%1-%2").arg(n).arg(i);
                lines.append(line);
            }
            return WriteWorkLines(work, lines);
        };
    }
    if (kind == QLatin1String("products")) {
        return [&data, &work, turn](int n) {
            const ProductLinkResult read =
                ImportProductLink(turn(QStringLiteral("products%1.db"), n), ProductLinkColumns(QStringLiteral("Dovan請求書")), work);
            return read.ok && SaveProductList(data, work);
        };
    }
    if (kind == QLatin1String("customers")) {
        return [&data, &work, turn](int n) {
            Failure error;
            LinkFile link;
            if (!link.open(turn(QStringLiteral("customers%1.db"), n))) return false;
            const auto linked = ReadLinkedCustomers(link, CustomerLinkFormat::Plain, &error);
            if (!linked || !ReplaceCustomerWorkList(work, *linked, false, &error)) return false;
            const auto listed = ReadCustomerWorkList(work, false, &error);
            return listed && WriteAllOrNothing(data, [&] { return WriteCustomers(data, *listed, error); });
        };
    }
    if (kind == QLatin1String("conversion")) {
        return [&data, turn](int n) {
            LinkFile Dbs;
            if (!Dbs.open(turn(QStringLiteral("old-%1.mdb"), n))) return false;
            DataConversion conversion(Dbs, data);
            bool ok = true;
            for (const TableOutcome& outcome : {conversion.CnvJisyaInfo(), conversion.CnvKokyaku(), conversion.CnvSyohin(),
                                                conversion.CnvCode(), conversion.CnvMitumoriHeader(), conversion.CnvMitumori()})
                ok = ok && outcome.failure.isEmpty();
            return ok;
        };
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 5) return 2;
    SessionOptions options;
    options.programFolder = QString::fromLocal8Bit(argv[1]);
    options.driveRoot = QString::fromLocal8Bit(argv[2]);
    const QString kind = QString::fromLocal8Bit(argv[3]);
    if (argc > 5) killing::install(std::atoll(argv[5]));
    RecordingPresenter messages;  // answers every question with はい
    Session session(options);
    session.messages().setPresenter(&messages);
    session.locateDataFolder();
    if (const auto problem = OpenDataFiles(session)) {
        say(QStringLiteral("refused: ") + problem->detail.logText());
        return 3;
    }
    SettingsTab settings(session);
    settings.Clear設定();
    settings.Read設定();
    const Write write = writeOf(kind, session, QString::fromLocal8Bit(argv[4]), settings);
    if (!write) {
        say(QStringLiteral("unknown kind"));
        return 2;
    }
    say(QStringLiteral("ready"));
    // Until the test kills it.
    for (int n = 0;; ++n) {
        if (!write(n)) {
            say(QStringLiteral("failed: %1 %2 %3")
                    .arg(n)
                    .arg(session.DataDb().lastError().logText(), session.WorkDb().lastError().logText()));
            return 1;
        }
        messages.clear();
        say(QStringLiteral("done %1 (%2 writes)").arg(n).arg(killing::writes));
    }
}
