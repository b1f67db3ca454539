#include "platform/Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QProcess>
#include <QRandomGenerator>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

using CharacterMap = Fonts::CharacterMap;

namespace {

// A face read by FreeType, from a file or from bytes.
class FreeTypeFace {
public:
    FreeTypeFace(const QString& file, int index)
    {
        FT_Init_FreeType(&library_);
        if (FT_New_Face(library_, QFile::encodeName(file).constData(), index, &face_)) face_ = nullptr;
    }
    explicit FreeTypeFace(const QByteArray& bytes) : bytes_(bytes)
    {
        FT_Init_FreeType(&library_);
        if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes_.constData()), FT_Long(bytes_.size()), 0,
                               &face_))
            face_ = nullptr;
    }
    ~FreeTypeFace()
    {
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    FT_Face face() const { return face_; }

    // The subtable of a platform and encoding made current, and its format; -1 when the face has none.
    int select(int platform, int encoding)
    {
        for (FT_Int i = 0; i < face_->num_charmaps; ++i) {
            FT_CharMap map = face_->charmaps[i];
            if (map->platform_id != platform || map->encoding_id != encoding) continue;
            const int format = int(FT_Get_CMap_Format(map));
            if (format != 14 && FT_Set_Charmap(face_, map)) return -1;
            return format;
        }
        return -1;
    }

    // Every character of the current subtable with its glyph.
    CharacterMap characters() const
    {
        CharacterMap map;
        FT_UInt glyph = 0;
        for (FT_ULong c = FT_Get_First_Char(face_, &glyph); glyph != 0; c = FT_Get_Next_Char(face_, c, &glyph))
            map.append({char32_t(c), quint32(glyph)});
        return map;
    }

    // The Windows English text of a name ID; empty when none.
    QString name(int id) const
    {
        for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face_); ++i) {
            FT_SfntName n;
            if (FT_Get_Sfnt_Name(face_, i, &n) || n.name_id != id || n.platform_id != 3 || n.language_id != 0x409) continue;
            QString text;
            for (FT_UInt j = 0; j + 1 < n.string_len; j += 2) text.append(QChar(n.string[j] << 8 | n.string[j + 1]));
            return text;
        }
        return {};
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    QByteArray bytes_;
};

// The installed face fontconfig gives for a family and style: its file and index.
std::optional<std::pair<QString, int>> installedFile(const QString& family, const QString& style)
{
    QProcess fc;
    fc.start(u"fc-match"_qs, {u"--format=%{file}\n%{index}"_qs, family + u":style="_qs + style});
    if (!fc.waitForFinished(10000) || fc.exitCode() != 0) return std::nullopt;
    const QStringList lines = QString::fromUtf8(fc.readAllStandardOutput()).split(u'\n');
    if (lines.size() < 2) return std::nullopt;
    return std::pair(lines[0], lines[1].toInt());
}

QRawFont rawFace(const QString& family, bool bold)
{
    QFont font(family);
    font.setBold(bold);
    return QRawFont::fromFont(font, QFontDatabase::Japanese);
}

// The family the glyph of `c` is taken from in text of these families.
QString faceOf(const QStringList& families, bool bold, char32_t c)
{
    QFont font;
    font.setFamilies(families);
    font.setBold(bold);
    QTextLayout layout(QString::fromUcs4(&c, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 ? runs.first().rawFont().familyName() : QString();
}

}  // namespace

// Stored print settings and window designs name Windows fonts;
// they must land on the Japanese fonts installed here, not on a Latin fallback.
class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowsNamesResolveToIpaFonts_data();
    void windowsNamesResolveToIpaFonts();
    void derivedCharacterMap_data();
    void derivedCharacterMap();
    void facesThatNeedADerivedOne_data();
    void facesThatNeedADerivedOne();
    void printFamilies_data();
    void printFamilies();
    void derivedFacesAreNotOffered();
    void derivedFaceReadByFreeType_data();
    void derivedFaceReadByFreeType();
    void keptFaceIsTheOneMade_data();
    void keptFaceIsTheOneMade();
    void derivedFaceWithoutACacheFolder();
};

// The faces this test derives are kept in a cache folder of its own.
void TestFonts::initTestCase()
{
    static QTemporaryDir cache;
    QVERIFY(cache.isValid());
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    Fonts::installSubstitutions();
}

void TestFonts::windowsNamesResolveToIpaFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ＭＳ Ｐゴシック") << "ＭＳ Ｐゴシック" << "IPAPGothic";
    QTest::newRow("ＭＳ ゴシック") << "ＭＳ ゴシック" << "IPAGothic";
    QTest::newRow("ＭＳ Ｐ明朝") << "ＭＳ Ｐ明朝" << "IPAPMincho";
    QTest::newRow("ＭＳ 明朝") << "ＭＳ 明朝" << "IPAMincho";
    QTest::newRow("MS PGothic") << "MS PGothic" << "IPAPGothic";
}

void TestFonts::windowsNamesResolveToIpaFonts()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    if (!QFontDatabase::families().contains(expected)) QSKIP("IPA fonts are not installed");
    QCOMPARE(QFontInfo(QFont(name)).family(), expected);
}

// A PDF names a glyph by the lowest character of the basic plane that reaches
// it: a character below the one Japanese text is written in leaves the map;
// one above it stays, and is named as that one.
void TestFonts::derivedCharacterMap_data()
{
    QTest::addColumn<CharacterMap>("map");
    QTest::addColumn<CharacterMap>("expected");
    QTest::newRow("a kanji and its Kangxi radical") << CharacterMap{{0x2F92, 7}, {0x898B, 7}} << CharacterMap{{0x898B, 7}};
    QTest::newRow("a kanji and a radical supplement form")
        << CharacterMap{{0x2E8C, 8}, {0x5C0F, 8}} << CharacterMap{{0x5C0F, 8}};
    QTest::newRow("隆 and its compatibility ideograph stay")
        << CharacterMap{{0x9686, 9}, {0xF9DC, 9}} << CharacterMap{{0x9686, 9}, {0xF9DC, 9}};
    QTest::newRow("﨣, a unified ideograph of the compatibility block, names its glyph")
        << CharacterMap{{0x2F00, 5}, {0xFA23, 5}, {0x27EAF, 5}} << CharacterMap{{0xFA23, 5}, {0x27EAF, 5}};
    QTest::newRow("a rarer kanji gives way to the common one")
        << CharacterMap{{0x3ADA, 4}, {0x66F6, 4}} << CharacterMap{{0x66F6, 4}};
    QTest::newRow("the em space below the ideographic space")
        << CharacterMap{{0x2003, 3}, {0x3000, 3}} << CharacterMap{{0x3000, 3}};
    QTest::newRow("the angle bracket below its CJK form")
        << CharacterMap{{0x2329, 6}, {0x3008, 6}} << CharacterMap{{0x3008, 6}};
    QTest::newRow("the non-breaking hyphen above the hyphen-minus")
        << CharacterMap{{0x2D, 14}, {0xAD, 14}, {0x2011, 14}} << CharacterMap{{0x2D, 14}, {0xAD, 14}, {0x2011, 14}};
    QTest::newRow("a Hangul compatibility letter and its half-width form")
        << CharacterMap{{0x3131, 20}, {0xFFA1, 20}} << CharacterMap{{0x3131, 20}, {0xFFA1, 20}};
    QTest::newRow("the tab below the space") << CharacterMap{{0x09, 1}, {0x20, 1}, {0xA0, 1}}
                                             << CharacterMap{{0x20, 1}, {0xA0, 1}};
    QTest::newRow("a supplementary character never names a glyph")
        << CharacterMap{{0x2F800, 2}, {0x4E3D, 2}, {0x20000, 3}} << CharacterMap{{0x4E3D, 2}, {0x20000, 3}, {0x2F800, 2}};
    QTest::newRow("a radical of its own glyph stays")
        << CharacterMap{{0x2F00, 2}, {0x4E00, 6}} << CharacterMap{{0x2F00, 2}, {0x4E00, 6}};
    QTest::newRow("sorted by character") << CharacterMap{{0x898B, 7}, {0x41, 3}} << CharacterMap{{0x41, 3}, {0x898B, 7}};
}

void TestFonts::derivedCharacterMap()
{
    QFETCH(CharacterMap, map);
    QFETCH(CharacterMap, expected);
    QCOMPARE(Fonts::derivedCharacterMap(map), expected);
}

void TestFonts::facesThatNeedADerivedOne_data()
{
    QTest::addColumn<CharacterMap>("map");
    QTest::addColumn<bool>("shares");
    QTest::newRow("見 and ⾒ on one glyph") << CharacterMap{{0x2F92, 7}, {0x898B, 7}} << true;
    QTest::newRow("﨣 and a radical on one glyph") << CharacterMap{{0x2E80, 7}, {0xFA23, 7}} << true;
    QTest::newRow("見 and ⾒ on glyphs of their own") << CharacterMap{{0x2F92, 8}, {0x898B, 7}} << false;
    QTest::newRow("a compatibility ideograph and its twin") << CharacterMap{{0x9686, 9}, {0xF9DC, 9}} << false;
    QTest::newRow("no radicals") << CharacterMap{{0x41, 3}, {0x898B, 7}} << false;
}

void TestFonts::facesThatNeedADerivedOne()
{
    QFETCH(CharacterMap, map);
    QFETCH(bool, shares);
    QCOMPARE(Fonts::sharesKanjiWithRadicals(map), shares);
}

void TestFonts::printFamilies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("source");  // the face the derived one is made from; empty: none
    QTest::newRow("ＭＳ Ｐ明朝") << "ＭＳ Ｐ明朝" << false << "";
    QTest::newRow("ＭＳ Ｐ明朝 bold") << "ＭＳ Ｐ明朝" << true << "Noto Serif CJK JP";
    QTest::newRow("ＭＳ 明朝 bold") << "ＭＳ 明朝" << true << "Noto Serif CJK JP";
    QTest::newRow("ＭＳ Ｐゴシック bold") << "ＭＳ Ｐゴシック" << true << "Noto Sans CJK JP";
    QTest::newRow("IPAGothic bold") << "IPAGothic" << true << "Noto Sans CJK JP";
    QTest::newRow("Noto Sans CJK JP") << "Noto Sans CJK JP" << false << "Noto Sans CJK JP";
    QTest::newRow("Noto Serif CJK JP bold") << "Noto Serif CJK JP" << true << "Noto Serif CJK JP";
    QTest::newRow("Noto Serif CJK KR") << "Noto Serif CJK KR" << false << "Noto Serif CJK KR";
    QTest::newRow("a stored derived name") << "Velt Noto Serif CJK JP" << false << "Noto Serif CJK JP";
    QTest::newRow("a stored derived name, bold") << "Velt Noto Sans CJK JP" << true << "Noto Sans CJK JP";
}

// A face that reaches a kanji's glyph from a radical prints through the face
// derived from it, in the weight asked for, and a radical from the source
// face; the IPA faces print in themselves, bold in the Noto CJK bold. The same
// families come back every time.
void TestFonts::printFamilies()
{
    QFETCH(QString, name);
    QFETCH(bool, bold);
    QFETCH(QString, source);
    if (!QFontDatabase::families().contains(u"Noto Sans CJK JP"_qs)) QSKIP("Noto CJK is not installed");
    const QStringList families = Fonts::printFamilies(name, bold);
    QCOMPARE(Fonts::printFamilies(name, bold), families);
    if (source.isEmpty()) {
        QCOMPARE(families, QStringList{name});
        return;
    }
    const QString derived = u"Velt "_qs + source;
    QCOMPARE(families, (QStringList{derived, source}));
    for (const char32_t c : {U'見', U'隆', U'\uF9DC', U'\uFA23', U'長', U'あ', U'A', U'\u3000'})
        QVERIFY2(faceOf(families, bold, c) == derived, qPrintable(QString::fromUcs4(&c, 1)));
    QCOMPARE(faceOf(families, bold, U'⾒'), source);
    QCOMPARE(faceOf(families, bold, U'\u2003'), source);

    QFont font;
    font.setFamilies(families);
    font.setBold(bold);
    const QRawFont raw = QRawFont::fromFont(font);
    QCOMPARE(raw.familyName(), derived);
    QCOMPARE(raw.styleName(), bold ? u"Bold"_qs : u"Regular"_qs);
    QVERIFY(raw.supportsCharacter(U'見') && !raw.supportsCharacter(U'⾒'));
    // The same outlines as the face it is made from.
    QCOMPARE(raw.glyphIndexesForString(u"見積書"_qs), rawFace(source, bold).glyphIndexesForString(u"見積書"_qs));
}

// The lists of faces to choose from never offer a derived face, though the
// program has registered some; the name of one stands for its source.
void TestFonts::derivedFacesAreNotOffered()
{
    if (!QFontDatabase::families().contains(u"Noto Serif CJK JP"_qs)) QSKIP("Noto CJK is not installed");
    Fonts::printFamilies(u"Noto Serif CJK JP"_qs, false);
    QVERIFY(QFontDatabase::families().contains(u"Velt Noto Serif CJK JP"_qs));
    const QStringList offered = Fonts::offeredFamilies();
    QVERIFY(offered.contains(u"Noto Serif CJK JP"_qs) && offered.contains(u"IPAPMincho"_qs));
    for (const QString& f : offered) QVERIFY2(!f.startsWith(u"Velt "_qs), qPrintable(f));
    QCOMPARE(Fonts::sourceFamily(u"Velt Noto Serif CJK JP"_qs), u"Noto Serif CJK JP"_qs);
    QCOMPARE(Fonts::sourceFamily(u"Noto Serif CJK JP"_qs), u"Noto Serif CJK JP"_qs);
    QCOMPARE(Fonts::sourceFamily(u"Velt Not Installed"_qs), u"Velt Not Installed"_qs);
}

void TestFonts::derivedFaceReadByFreeType_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Noto Serif CJK JP Bold") << "Noto Serif CJK JP" << true;
    QTest::newRow("Noto Sans CJK JP Regular") << "Noto Sans CJK JP" << false;
}

// The derived face read by FreeType, a reader other than the program's: a
// format 4 subtable holds its map of the basic plane and a format 12 one all
// of it, both the source's map less the characters that would take a
// glyph's name (as FreeType reads the source); the variation sequences are
// the source's, and so are the copyright, trademark and licence.
void TestFonts::derivedFaceReadByFreeType()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    const auto file = installedFile(family, bold ? u"Bold"_qs : u"Regular"_qs);
    if (!file || !file->first.contains(u"Noto"_qs)) QSKIP("Noto CJK is not installed");
    FreeTypeFace source(file->first, file->second);
    QVERIFY(source.face());
    QCOMPARE(source.select(3, 10), 12);
    const CharacterMap expected = Fonts::derivedCharacterMap(source.characters());

    const QByteArray bytes = Fonts::derivedFace(rawFace(family, bold));
    QVERIFY(!bytes.isEmpty());
    FreeTypeFace derived(bytes);
    QVERIFY(derived.face());
    QCOMPARE(derived.face()->num_glyphs, source.face()->num_glyphs);
    QCOMPARE(QString::fromLatin1(derived.face()->family_name), u"Velt "_qs + family);

    // The map FreeType takes by itself: the full one.
    QVERIFY(!FT_Select_Charmap(derived.face(), FT_ENCODING_UNICODE));
    QCOMPARE(FT_Get_CMap_Format(derived.face()->charmap), 12);
    QCOMPARE(derived.select(3, 10), 12);
    const CharacterMap all = derived.characters();
    QCOMPARE(all.size(), expected.size());
    QVERIFY(all == expected);
    QCOMPARE(derived.select(3, 1), 4);
    CharacterMap plane = expected;
    plane.removeIf([](const auto& e) { return e.first >= 0xFFFF; });
    QVERIFY(derived.characters() == plane);
    for (const auto& [c, glyph] : plane)
        if (FT_Get_Char_Index(derived.face(), c) != glyph) QFAIL(qPrintable(u"U+%1"_qs.arg(quint32(c), 4, 16, QChar(u'0'))));
    const auto glyphOf = [](FreeTypeFace& face, char32_t c) { return FT_Get_Char_Index(face.face(), c); };
    QVERIFY(glyphOf(derived, U'見') != 0 && glyphOf(derived, U'見') == glyphOf(source, U'見'));
    QCOMPARE(glyphOf(derived, U'⾒'), 0u);
    for (const char32_t c : {U'\uF9DC', U'\uFA23'}) {  // 隆 and 﨣, from Windows data
        QVERIFY(glyphOf(derived, c) != 0);
        QCOMPARE(glyphOf(derived, c), glyphOf(source, c));
    }

    // Variation sequences: 葛 with its two forms of the Adobe-Japan1 collection.
    QCOMPARE(derived.select(0, 5), 14);
    for (const FT_UInt32 selector : {0xE0100u, 0xE0101u}) {
        const FT_UInt glyph = FT_Face_GetCharVariantIndex(source.face(), 0x845B, selector);
        QVERIFY(glyph != 0);
        QCOMPARE(FT_Face_GetCharVariantIndex(derived.face(), 0x845B, selector), glyph);
    }

    for (const int id : {0, 7, 13, 14}) {
        QVERIFY2(!source.name(id).isEmpty(), qPrintable(QString::number(id)));
        QCOMPARE(derived.name(id), source.name(id));
    }
    QCOMPARE(derived.name(1), u"Velt "_qs + family);
    QCOMPARE(derived.name(2), bold ? u"Bold"_qs : u"Regular"_qs);
}

void TestFonts::keptFaceIsTheOneMade_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("sound") << "";
    QTest::newRow("4 MB zeroed in the middle") << "zeroed";
    QTest::newRow("4 MB of random bytes in the middle") << "random";
    QTest::newRow("one byte changed") << "byte";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("empty") << "empty";
}

// A kept face is taken only when its bytes are those the program made; a
// damaged one is made again and replaces it. Faces of an earlier source or an
// earlier naming go; the other weight of the family stays.
void TestFonts::keptFaceIsTheOneMade()
{
    QFETCH(QString, damage);
    const QRawFont source = rawFace(u"Noto Sans CJK JP"_qs, true);
    if (source.familyName() != u"Noto Sans CJK JP"_qs) QSKIP("Noto CJK is not installed");
    QTemporaryDir folder;
    const QByteArray made = Fonts::derivedFace(source);
    QVERIFY(made.size() > 8'000'000);
    for (const char* other : {"VeltNotoSansCJKJP-0123456789abcdef.otf", "VeltNotoSansCJKJP-Bold-0000000000000000-00.otf",
                              "VeltNotoSansCJKJP-Regular-0000000000000000-00.otf"}) {
        QFile f(folder.filePath(QString::fromLatin1(other)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    QCOMPARE(Fonts::keptDerivedFace(source, folder.path()), made);
    const QStringList kept = QDir(folder.path()).entryList({u"*.otf"_qs}, QDir::Files);
    QCOMPARE(kept.size(), 2);
    QVERIFY(kept.contains(u"VeltNotoSansCJKJP-Regular-0000000000000000-00.otf"_qs));
    const QString path = folder.filePath(kept.first().contains(u"-Bold-"_qs) ? kept.first() : kept.last());
    QVERIFY2(QFileInfo(path).fileName().startsWith(u"VeltNotoSansCJKJP-Bold-"_qs), qPrintable(path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QCOMPARE(file.readAll(), made);
    const QDateTime written = QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
    const qsizetype middle = made.size() / 2;
    if (damage == u"zeroed"_qs || damage == u"random"_qs) {
        QByteArray block(4 << 20, '\0');
        if (damage == u"random"_qs)
            for (char& b : block) b = char(QRandomGenerator::global()->generate());
        file.seek(middle - block.size() / 2);
        file.write(block);
    } else if (damage == u"byte"_qs) {
        file.seek(middle);
        file.write(QByteArray(1, char(~made[middle])));
    } else if (damage == u"truncated"_qs) {
        file.resize(middle);
    } else if (damage == u"empty"_qs) {
        file.resize(0);
    }
    file.close();

    if (!damage.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"is not the one the program made; it is made again"_qs));
    QCOMPARE(Fonts::keptDerivedFace(source, folder.path()), made);
    // A sound face is taken as it is, a damaged one written again.
    QCOMPARE(QFileInfo(path).fileTime(QFileDevice::FileModificationTime) == written, damage.isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), made);
    QCOMPARE(QDir(folder.path()).entryList({u"*.otf"_qs}, QDir::Files).size(), 2);
}

// Where the cache folder cannot be written, the derived face is made in
// memory: bold still prints in a real bold face that reaches 見 and not ⾒. (Run
// in a process of its own, whose cache folder lies under a file.)
void TestFonts::derivedFaceWithoutACacheFolder()
{
    if (!QFontDatabase::families().contains(u"Noto Serif CJK JP"_qs)) QSKIP("Noto CJK is not installed");
    if (qEnvironmentVariableIsSet("VELT_TEST_NO_CACHE")) {
        QFont font;
        font.setFamilies(Fonts::printFamilies(u"ＭＳ Ｐ明朝"_qs, true));
        font.setBold(true);
        const QRawFont raw = QRawFont::fromFont(font);
        QCOMPARE(raw.familyName(), u"Velt Noto Serif CJK JP"_qs);
        QVERIFY(raw.weight() >= QFont::Bold);
        QVERIFY(raw.supportsCharacter(U'見') && !raw.supportsCharacter(U'⾒'));
        return;
    }
    QTemporaryDir dir;
    QFile file(dir.filePath(u"file"_qs));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"VELT_TEST_NO_CACHE"_qs, u"1"_qs);
    env.insert(u"XDG_CACHE_HOME"_qs, file.fileName() + u"/cache"_qs);
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {u"derivedFaceWithoutACacheFolder"_qs});
    QVERIFY(child.waitForFinished(120000));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAllStandardOutput().constData());
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
