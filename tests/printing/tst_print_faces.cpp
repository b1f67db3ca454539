// The faces a quotation prints in: its text reads back from the PDF as typed
// in every face the print settings offer for Japanese, regular and bold, each
// character from the face the text is set in; a face kept in the cache folder
// that is not the one the program made is made again, and nothing done to the
// kept file while the program runs reaches a print.
//
// Each print runs in a process of its own (this program started with
// --print), as one run of the program does: a process takes a derived face
// from the cache folder once.
#include "PrintSamples.h"
#include "platform/Fonts.h"
#include "printing/ReportRender.h"
#include "printing/RptQuotationA4.h"

#include <QApplication>
#include <QFontDatabase>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>
#include <cstdio>

namespace {

// Names as a shop and Windows data write them: 隆 (U+F9DC) and 﨣 (U+FA23)
// from the compatibility block, and a Kangxi radical.
const QString kCustomer = u"長谷川見本用品店 \uF9DC \uFA23 ⾒"_qs;  // 顧客名, regular
const QString kCompany = u"長谷川見本工房 \uF9DC \uFA23 ⾒"_qs;     // 自社名, bold

// ---------------------------------------------------------------- the printing process

// Prints the sample quotation to `pdf`; with `family`, its customer and
// company names (kCustomer, kCompany) in that face.
bool printSample(const QString& pdf, const QString& family)
{
    PrintSample s = PrintSamples::quotation(12);
    if (!family.isEmpty()) {
        s.print.顧客名フォント = s.print.自社名フォント = family;
        s.data.顧客名 = kCustomer;
        s.settings.自社名 = kCompany;
    }
    Rpt見積書A401 report(s.data, s.print, s.settings);
    QString error;
    if (ReportRender::writePdf(report.build(s.lines), pdf, &error)) return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

// --print <pdf> [--family <family>] [--again-after-truncating <pdf>]
// With a family, it says for regular and bold the families text of it
// prints in ("families", bold, the families joined by '|') and the face each
// character of the names prints from ("face", bold, character, family).
// Truncating cuts every kept face in the cache folder in half, in place, and
// prints once more.
int printingProcess(const QStringList& args)
{
    const auto value = [&](const QString& option) {
        const qsizetype i = args.indexOf(option);
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    const QString family = value(u"--family"_qs);
    if (!printSample(value(u"--print"_qs), family)) return 1;
    if (!family.isEmpty()) {
        QTextStream out(stdout);
        for (const bool bold : {false, true}) {
            out << "families\t" << int(bold) << '\t' << Fonts::printFamilies(family, bold).join(u'|') << '\n';
            const QString text = QString(bold ? kCompany : kCustomer).remove(u' ');
            for (const QChar c : text) {
                const ReportFont font{family, 14, bold};
                const auto lines = ReportText::layout(QString(c), font, QSizeF(4000, 600), Qt::AlignLeft, false);
                const QString face = lines.isEmpty() || lines[0].glyphs.size() != 1
                                         ? QString()
                                         : lines[0].glyphs[0].rawFont().familyName();
                out << "face\t" << int(bold) << '\t' << c << '\t' << face << '\n';
            }
        }
    }
    const QString again = value(u"--again-after-truncating"_qs);
    if (again.isEmpty()) return 0;
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/PrjVelt/fonts"_qs);
    for (const QString& name : folder.entryList({u"*.otf"_qs}, QDir::Files)) {
        QFile kept(folder.filePath(name));
        if (!kept.resize(kept.size() / 2)) return 1;
    }
    return printSample(again, family) ? 0 : 1;
}

// ---------------------------------------------------------------- the test's side

struct Run {
    bool ok = false;
    QString output;
};

// This program as a printing process, with `cache` as the user's cache folder.
Run print(const QString& cache, const QStringList& args)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_CACHE_HOME"_qs, cache);
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList{u"--print"_qs} + args);
    Run run;
    run.ok = child.waitForFinished(120000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    run.output = QString::fromUtf8(child.readAllStandardOutput());
    if (!run.ok)
        run.output += u"\nexit status %1, code %2: "_qs.arg(int(child.exitStatus())).arg(child.exitCode()) +
                      QString::fromLocal8Bit(child.readAllStandardError());
    return run;
}

// The words of a PDF's first page, without the blanks between them.
QString textOf(const QString& pdf)
{
    QString text;
    for (const PdfProbe::Word& w : PdfProbe::words(pdf))
        if (w.page == 1) text += w.text;
    return text;
}

// The kept derived faces of a cache folder.
QStringList keptFaces(const QString& cache)
{
    QDir folder(cache + u"/PrjVelt/fonts"_qs);
    QStringList out;
    for (const QString& name : folder.entryList({u"*.otf"_qs}, QDir::Files)) out << folder.filePath(name);
    return out;
}

}  // namespace

class TestPrintFaces : public QObject {
    Q_OBJECT
private slots:
    void textInEachFace_data();
    void textInEachFace();
    void damagedKeptFace_data();
    void damagedKeptFace();
    void keptFaceTruncatedWhileTheProgramRuns();
};

void TestPrintFaces::textInEachFace_data()
{
    QTest::addColumn<QString>("family");
    for (const QString& family : Fonts::offeredFamilies())
        if (QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese))
            QTest::newRow(qPrintable(family)) << family;
}

// The customer's name (regular) and the company's (bold) in a face the lists
// offer read back from the PDF as typed (隆 may come back as its unified
// twin, canonically the same); each of their characters prints from the
// face derived from the face of the text where there is one, but the radical,
// which prints from that face itself.
void TestPrintFaces::textInEachFace()
{
    QFETCH(QString, family);
    QTemporaryDir dir;
    // The derived faces are made in memory: the cache folder lies under a file.
    QFile file(dir.filePath(u"file"_qs));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString pdf = dir.filePath(u"faces.pdf"_qs);
    const Run run = print(file.fileName() + u"/cache"_qs, {pdf, u"--family"_qs, family});
    QVERIFY2(run.ok, qPrintable(run.output));

    const QString text = textOf(pdf).normalized(QString::NormalizationForm_C);
    for (const QString& typed : {kCustomer, kCompany}) {
        const QString expected = QString(typed).remove(u' ').normalized(QString::NormalizationForm_C);
        QVERIFY2(text.contains(expected), qPrintable(expected + u" in: "_qs + text));
    }

    QHash<int, QStringList> families;
    int checked = 0;
    for (const QString& line : run.output.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        if (f.size() == 3 && f[0] == u"families"_qs) families[f[1].toInt()] = f[2].split(u'|');
        if (f.size() != 4 || f[0] != u"face"_qs) continue;
        const QStringList& print = families[f[1].toInt()];
        const auto derived = std::find_if(print.begin(), print.end(), [](const QString& n) { return n.startsWith(u"Velt "_qs); });
        const bool radical = f[2] == u"⾒"_qs;
        if (derived == print.end() && radical) continue;  // drawn wherever the face has it
        const QString expected = derived == print.end() ? print.first() : radical ? print.last() : *derived;
        QVERIFY2(f[3] == expected, qPrintable(line + u" (expected from "_qs + expected + u")"_qs));
        ++checked;
    }
    QVERIFY2(checked >= 2 * 10, qPrintable(run.output));
    // A face that reaches a kanji's glyph from a radical prints through a derived one.
    if (family.startsWith(u"Noto "_qs)) QCOMPARE(families[0].first(), u"Velt "_qs + family);
}

void TestPrintFaces::damagedKeptFace_data()
{
    QTest::addColumn<bool>("random");
    QTest::newRow("4 MB zeroed in the middle") << false;
    QTest::newRow("4 MB of random bytes in the middle") << true;
}

// A kept face damaged on disk (a disk error, a partly restored home folder)
// is not used: the quotation prints as from a sound one, dot for dot, and the
// face is kept sound again.
void TestPrintFaces::damagedKeptFace()
{
    QFETCH(bool, random);
    if (!QFontDatabase::families().contains(u"Noto Serif CJK JP"_qs)) QSKIP("Noto CJK is not installed");
    QTemporaryDir dir;
    const QString cache = dir.filePath(u"cache"_qs);
    const QString sound = dir.filePath(u"sound.pdf"_qs), damaged = dir.filePath(u"damaged.pdf"_qs);
    Run run = print(cache, {sound});
    QVERIFY2(run.ok, qPrintable(run.output));
    const QStringList kept = keptFaces(cache);
    QCOMPARE(kept.size(), 2);  // the bold of Mincho and of Gothic

    QList<QByteArray> made;
    for (const QString& path : kept) {
        QFile face(path);
        QVERIFY(face.open(QIODevice::ReadWrite));
        made << face.readAll();
        QByteArray block(4 << 20, '\0');
        if (random)
            for (char& b : block) b = char(QRandomGenerator::global()->generate());
        face.seek(made.last().size() / 2 - block.size() / 2);
        face.write(block);
    }
    run = print(cache, {damaged});
    QVERIFY2(run.ok, qPrintable(run.output));

    QString error;
    const QImage expected = PdfProbe::page(sound, 1, 150, &error);
    QVERIFY2(!expected.isNull(), qPrintable(error));
    QVERIFY(PdfProbe::page(damaged, 1, 150) == expected);
    QCOMPARE(keptFaces(cache), kept);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        QFile face(kept[i]);
        QVERIFY(face.open(QIODevice::ReadOnly));
        QVERIFY(face.readAll() == made[i]);
    }
}

// A kept face cut short in place while the program runs (a sync tool, a
// restore) does not touch the prints that follow: the program took its bytes
// into memory, and prints the same page again.
void TestPrintFaces::keptFaceTruncatedWhileTheProgramRuns()
{
    if (!QFontDatabase::families().contains(u"Noto Serif CJK JP"_qs)) QSKIP("Noto CJK is not installed");
    QTemporaryDir dir;
    const QString cache = dir.filePath(u"cache"_qs);
    const QString first = dir.filePath(u"first.pdf"_qs), second = dir.filePath(u"second.pdf"_qs);
    Run run = print(cache, {dir.filePath(u"keeps.pdf"_qs)});  // the faces kept by an earlier run
    QVERIFY2(run.ok, qPrintable(run.output));
    QCOMPARE(keptFaces(cache).size(), 2);
    run = print(cache, {first, u"--again-after-truncating"_qs, second});
    QVERIFY2(run.ok, qPrintable(run.output));
    QString error;
    const QImage expected = PdfProbe::page(first, 1, 150, &error);
    QVERIFY2(!expected.isNull(), qPrintable(error));
    QVERIFY(PdfProbe::page(second, 1, 150) == expected);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && args[1] == u"--print"_qs) return printingProcess(args);
    TestPrintFaces test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print_faces.moc"
