#include "platform/Fonts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTextLayout>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <optional>
#include <thread>
#include <vector>
#include <tuple>

Q_LOGGING_CATEGORY(lcFonts, "velt.fonts")

namespace Fonts {

void installSubstitutions()
{
    const QStringList pGothic{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")};
    const QStringList gothic{QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")};
    const QStringList pMincho{QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")};
    const QStringList mincho{QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho")};

    const struct {
        const char16_t* name;
        const QStringList* subs;
    } table[] = {
        {u"ＭＳ Ｐゴシック", &pGothic}, {u"MS PGothic", &pGothic}, {u"MS UI Gothic", &pGothic},
        {u"ＭＳ ゴシック", &gothic},     {u"MS Gothic", &gothic},
        {u"ＭＳ Ｐ明朝", &pMincho},     {u"MS PMincho", &pMincho},
        {u"ＭＳ 明朝", &mincho},         {u"MS Mincho", &mincho},
    };
    for (const auto& e : table) QFont::insertSubstitutions(QString::fromUtf16(e.name), *e.subs);
}

namespace {

// ---------------------------------------------------------------- the kinds of characters

bool in(char32_t c, char32_t from, char32_t to) { return c >= from && c <= to; }

// The twelve characters of the compatibility block that are unified
// ideographs in their own right, with no other character to stand for.
bool isUnifiedInCompatibilityBlock(char32_t c)
{
    switch (c) {
    case 0xFA0E: case 0xFA0F: case 0xFA11: case 0xFA13: case 0xFA14: case 0xFA1F:
    case 0xFA21: case 0xFA23: case 0xFA24: case 0xFA27: case 0xFA28: case 0xFA29:
        return true;
    default:
        return false;
    }
}

bool isKanji(char32_t c)
{
    return in(c, 0x4E00, 0x9FFF) || in(c, 0x3400, 0x4DBF) || in(c, 0x20000, 0x3FFFF) || isUnifiedInCompatibilityBlock(c);
}

bool isRadical(char32_t c) { return in(c, 0x2E80, 0x2FDF); }

// 0: what Japanese text is written in; 1: the rarer kanji; 2: other symbols;
// 3: radicals, compatibility ideographs and control characters.
int kindOf(char32_t c)
{
    if (isUnifiedInCompatibilityBlock(c)) return 0;
    if (c < 0x20 || in(c, 0x7F, 0x9F) || isRadical(c) || in(c, 0xF900, 0xFAFF) || in(c, 0x2F800, 0x2FA1F)) return 3;
    // Full-width forms, half-width kana and the full-width signs; the
    // half-width Hangul letters between them are not Japanese.
    if (in(c, 0x20, 0x7E) || in(c, 0xA0, 0xFF) || in(c, 0x3000, 0x30FF) || in(c, 0x4E00, 0x9FFF) ||
        in(c, 0xFF00, 0xFF9F) || in(c, 0xFFE0, 0xFFEF))
        return 0;
    if (in(c, 0x3400, 0x4DBF) || in(c, 0x20000, 0x3FFFF)) return 1;
    return 2;
}

// ---------------------------------------------------------------- reading and writing sfnt data

quint16 be16(const QByteArray& b, qsizetype at)
{
    return qFromBigEndian<quint16>(b.constData() + at);
}

quint32 be32(const QByteArray& b, qsizetype at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}

void put16(QByteArray& b, quint32 v)
{
    b.append(char(v >> 8 & 0xFF));
    b.append(char(v & 0xFF));
}

void put32(QByteArray& b, quint32 v)
{
    put16(b, v >> 16);
    put16(b, v & 0xFFFF);
}

void set32(QByteArray& b, qsizetype at, quint32 v)
{
    qToBigEndian<quint32>(v, b.data() + at);
}

constexpr quint32 tagOf(const char (&t)[5])
{
    return quint32(uchar(t[0])) << 24 | quint32(uchar(t[1])) << 16 | quint32(uchar(t[2])) << 8 | uchar(t[3]);
}

// The sum of a table as 32-bit words, the last one padded with zeros.
quint32 checksum(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    quint32 sum = 0;
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) sum += qFromBigEndian<quint32>(p + i);
    for (int shift = 24; i < size; ++i, shift -= 8) sum += quint32(p[i]) << shift;
    return sum;
}

struct Subtable {
    qsizetype offset = -1;  // in the cmap table
    quint16 platform = 0, encoding = 0, format = 0;
};

QList<Subtable> subtables(const QByteArray& cmap)
{
    QList<Subtable> out;
    if (cmap.size() < 4) return out;
    const quint16 count = be16(cmap, 2);
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype record = 4 + 8 * qsizetype(i);
        if (record + 8 > cmap.size()) break;
        const qsizetype offset = be32(cmap, record + 4);
        if (offset + 2 > cmap.size()) continue;
        out.append({offset, be16(cmap, record), be16(cmap, record + 2), be16(cmap, offset)});
    }
    return out;
}

std::optional<CharacterMap> readFormat12(const QByteArray& cmap, qsizetype at)
{
    if (at + 16 > cmap.size()) return std::nullopt;
    const quint32 groups = be32(cmap, at + 12);
    if (at + 16 + qsizetype(groups) * 12 > cmap.size()) return std::nullopt;
    CharacterMap map;
    for (quint32 g = 0; g < groups; ++g) {
        const qsizetype group = at + 16 + qsizetype(g) * 12;
        const quint32 first = be32(cmap, group), last = be32(cmap, group + 4), glyph = be32(cmap, group + 8);
        if (last < first || last > 0x10FFFF) return std::nullopt;
        for (quint32 c = first; c <= last; ++c) map.append({char32_t(c), glyph + (c - first)});
    }
    return map;
}

std::optional<CharacterMap> readFormat4(const QByteArray& cmap, qsizetype at)
{
    if (at + 14 > cmap.size()) return std::nullopt;
    const qsizetype segments = be16(cmap, at + 6) / 2;
    const qsizetype ends = at + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                    offsets = deltas + 2 * segments;
    if (offsets + 2 * segments > cmap.size()) return std::nullopt;
    CharacterMap map;
    for (qsizetype s = 0; s < segments; ++s) {
        const quint32 first = be16(cmap, starts + 2 * s), last = be16(cmap, ends + 2 * s);
        const quint16 delta = be16(cmap, deltas + 2 * s), rangeOffset = be16(cmap, offsets + 2 * s);
        for (quint32 c = first; c <= last && c < 0xFFFF; ++c) {
            quint32 glyph = 0;
            if (rangeOffset == 0) {
                glyph = (c + delta) & 0xFFFF;
            } else {
                const qsizetype entry = offsets + 2 * s + rangeOffset + 2 * qsizetype(c - first);
                if (entry + 2 > cmap.size()) break;
                glyph = be16(cmap, entry);
                if (glyph) glyph = (glyph + delta) & 0xFFFF;
            }
            if (glyph) map.append({char32_t(c), glyph});
        }
    }
    return map;
}

// The Unicode map of a cmap table, sorted by character: its format 12
// subtable, or its format 4 one where it has no other.
std::optional<CharacterMap> readCharacterMap(const QByteArray& cmap)
{
    const QList<Subtable> all = subtables(cmap);
    const auto unicode = [](const Subtable& s) {
        return (s.platform == 0 && s.encoding != 5) || (s.platform == 3 && (s.encoding == 1 || s.encoding == 10));
    };
    for (const quint16 format : {quint16(12), quint16(4)})
        for (const Subtable& s : all) {
            if (!unicode(s) || s.format != format) continue;
            auto map = format == 12 ? readFormat12(cmap, s.offset) : readFormat4(cmap, s.offset);
            if (!map) continue;
            std::sort(map->begin(), map->end());
            map->erase(std::unique(map->begin(), map->end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                       map->end());
            return map;
        }
    return std::nullopt;
}

// The variation-sequence subtable (format 14) of a cmap table, as it stands; empty when none.
QByteArray variationSequences(const QByteArray& cmap)
{
    for (const Subtable& s : subtables(cmap)) {
        if (s.platform != 0 || s.encoding != 5 || s.format != 14 || s.offset + 6 > cmap.size()) continue;
        const qsizetype length = be32(cmap, s.offset + 2);
        if (s.offset + length <= cmap.size()) return cmap.mid(s.offset, length);
    }
    return {};
}

// The basic plane of `map` as a format 4 subtable: a segment for each run of
// characters whose glyphs follow each other, where that is shorter than
// listing their glyphs, and listed glyphs for the rest of a run of
// characters. Empty where the subtable would outgrow its 16-bit length.
QByteArray writeFormat4(const CharacterMap& map)
{
    QList<std::pair<quint16, quint16>> plane;
    for (const auto& [c, glyph] : map)
        if (c < 0xFFFF && glyph > 0 && glyph <= 0xFFFF) plane.append({quint16(c), quint16(glyph)});

    struct Segment {
        quint16 first, last;
        bool listed;          // glyphs in the glyph array, else by delta
        qsizetype entry = -1;  // the segment's first character in `plane`
    };
    QList<Segment> segments;
    for (qsizetype i = 0; i < plane.size();) {
        qsizetype end = i + 1;  // characters i .. end-1 follow each other
        while (end < plane.size() && plane[end].first == plane[end - 1].first + 1) ++end;
        qsizetype listedFrom = -1;
        const auto closeListed = [&](qsizetype before) {
            if (listedFrom >= 0) segments.append({plane[listedFrom].first, plane[before - 1].first, true, listedFrom});
            listedFrom = -1;
        };
        for (qsizetype j = i; j < end;) {
            qsizetype k = j + 1;
            while (k < end && plane[k].second == plane[k - 1].second + 1) ++k;
            // A segment costs 8 bytes, and 8 more where it splits listed
            // glyphs in two; a listed glyph costs 2.
            const bool edge = j == i || k == end;
            if ((j == i && k == end) || 2 * (k - j) > (edge ? 8 : 16)) {
                closeListed(j);
                segments.append({plane[j].first, plane[k - 1].first, false, j});
            } else if (listedFrom < 0) {
                listedFrom = j;
            }
            j = k;
        }
        closeListed(end);
        i = end;
    }
    segments.append({0xFFFF, 0xFFFF, false, -1});  // the closing segment, to glyph 0

    const qsizetype count = segments.size();
    QByteArray ends, starts, deltas, rangeOffsets, glyphs;
    for (qsizetype s = 0; s < count; ++s) {
        const Segment& segment = segments[s];
        put16(ends, segment.last);
        put16(starts, segment.first);
        if (!segment.listed) {
            const quint16 glyph = segment.entry < 0 ? 0 : plane[segment.entry].second;
            put16(deltas, quint16(glyph - segment.first));
            put16(rangeOffsets, 0);
            continue;
        }
        // From this entry of the range offsets to the segment's first glyph.
        const qsizetype rangeOffset = 2 * (count - s) + glyphs.size();
        if (rangeOffset > 0xFFFF) return {};
        put16(deltas, 0);
        put16(rangeOffsets, quint32(rangeOffset));
        for (qsizetype e = segment.entry; e < plane.size() && plane[e].first <= segment.last; ++e)
            put16(glyphs, plane[e].second);
    }
    const qsizetype length = 16 + 8 * count + glyphs.size();
    if (length > 0xFFFF) return {};
    quint32 power = 1, log2 = 0;
    while (power * 2 <= quint32(count)) power *= 2, ++log2;
    QByteArray out;
    out.reserve(length);
    put16(out, 4);
    put16(out, quint32(length));
    put16(out, 0);
    put16(out, quint32(2 * count));
    put16(out, 2 * power);
    put16(out, log2);
    put16(out, quint32(2 * count) - 2 * power);
    out.append(ends);
    put16(out, 0);
    out.append(starts);
    out.append(deltas);
    out.append(rangeOffsets);
    out.append(glyphs);
    return out;
}

// `map` as a format 12 subtable: a group for each run of characters whose
// glyphs follow each other.
QByteArray writeFormat12(const CharacterMap& map)
{
    QByteArray groups;
    quint32 count = 0;
    for (qsizetype i = 0; i < map.size();) {
        qsizetype j = i + 1;
        while (j < map.size() && map[j].first == map[j - 1].first + 1 && map[j].second == map[j - 1].second + 1) ++j;
        put32(groups, map[i].first);
        put32(groups, map[j - 1].first);
        put32(groups, map[i].second);
        ++count;
        i = j;
    }
    QByteArray out;
    put16(out, 12);
    put16(out, 0);
    put32(out, 16 + quint32(groups.size()));
    put32(out, 0);
    put32(out, count);
    return out + groups;
}

// A cmap table over `map`: Windows subtables for the basic plane (format 4)
// and for all of Unicode (format 12), and the variation sequences where the
// face had them.
QByteArray writeCharacterMap(const CharacterMap& map, const QByteArray& variations)
{
    const QByteArray plane = writeFormat4(map);
    const QByteArray all = writeFormat12(map);
    if (plane.isEmpty()) qCInfo(lcFonts) << "a character map of" << map.size() << "characters has no format 4 subtable";
    struct Record {
        quint16 platform, encoding;
        const QByteArray* data;
    };
    QList<Record> records;
    if (!variations.isEmpty()) records.append({0, 5, &variations});
    if (!plane.isEmpty()) records.append({3, 1, &plane});
    records.append({3, 10, &all});

    QByteArray cmap;
    put16(cmap, 0);
    put16(cmap, quint32(records.size()));
    quint32 at = 4 + 8 * quint32(records.size());
    for (const Record& r : records) {
        put16(cmap, r.platform);
        put16(cmap, r.encoding);
        put32(cmap, at);
        at += quint32(r.data->size() + 3) & ~3u;
    }
    for (const Record& r : records) {
        cmap.append(*r.data);
        cmap.append(QByteArray((4 - r.data->size() % 4) % 4, '\0'));
    }
    return cmap;
}

struct NameRecord {
    quint16 platform, encoding, language, id;
    QByteArray text;
    auto key() const { return std::tuple(platform, encoding, language, id); }
};

// The records of a name table with one of `ids`, in any platform and language
// (those that name their language by a tag of the table's own are left out).
QList<NameRecord> nameRecords(const QByteArray& name, std::initializer_list<quint16> ids)
{
    QList<NameRecord> out;
    if (name.size() < 6) return out;
    const quint16 count = be16(name, 2), storage = be16(name, 4);
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i);
        if (record + 12 > name.size()) break;
        const quint16 id = be16(name, record + 6), language = be16(name, record + 4);
        const qsizetype length = be16(name, record + 8), from = storage + qsizetype(be16(name, record + 10));
        if (std::find(ids.begin(), ids.end(), id) == ids.end() || language >= 0x8000 || from + length > name.size())
            continue;
        out.append({be16(name, record), be16(name, record + 2), language, id, name.mid(from, length)});
    }
    return out;
}

// A name table of the face's own records and those kept from its source,
// sorted as the format asks; kept texts beyond what the table's 16-bit
// offsets reach are left out.
QByteArray writeNames(QList<NameRecord> records, QList<NameRecord> kept)
{
    qsizetype room = 0xFFFF;
    for (const NameRecord& r : records) room -= r.text.size();
    for (NameRecord& r : kept) {
        if (r.text.size() > room) continue;
        room -= r.text.size();
        records.append(std::move(r));
    }
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.key() < b.key(); });
    QByteArray strings;
    QByteArray table;
    put16(table, 0);
    put16(table, quint32(records.size()));
    put16(table, quint32(6 + 12 * records.size()));
    for (const NameRecord& r : records) {
        put16(table, r.platform);
        put16(table, r.encoding);
        put16(table, r.language);
        put16(table, r.id);
        put16(table, quint32(r.text.size()));
        put16(table, quint32(strings.size()));
        strings.append(r.text);
    }
    return table + strings;
}

NameRecord windowsName(quint16 id, const QString& text)
{
    QByteArray utf16;
    for (const QChar ch : text) put16(utf16, ch.unicode());
    return {3, 1, 0x409, id, utf16};
}

// An OpenType file of the tables (sorted by tag), its head's checksum adjusted.
QByteArray writeFace(QList<std::pair<quint32, QByteArray>> tables)
{
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const bool cff = std::any_of(tables.begin(), tables.end(), [](const auto& t) { return t.first == tagOf("CFF "); });
    const quint16 n = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    while (power * 2 <= n) power *= 2, ++log2;

    QByteArray file;
    put32(file, cff ? tagOf("OTTO") : 0x00010000);
    put16(file, n);
    put16(file, power * 16);
    put16(file, log2);
    put16(file, n * 16 - power * 16);
    qsizetype total = 12 + 16 * qsizetype(n);
    qsizetype headAt = -1;
    // Tables start on four-byte bounds and are padded with zeros, so the sum
    // of the file is the sum of its directory and of its tables.
    quint32 sum = 0;
    for (auto& [tag, data] : tables) {
        if (tag == tagOf("head") && data.size() >= 12) set32(data, 8, 0);
        const quint32 tableSum = checksum(data);
        sum += tableSum;
        put32(file, tag);
        put32(file, tableSum);
        put32(file, quint32(total));
        put32(file, quint32(data.size()));
        if (tag == tagOf("head")) headAt = total;
        total += (data.size() + 3) & ~qsizetype(3);
    }
    sum += checksum(file);
    file.reserve(total);
    for (const auto& t : tables) {
        file.append(t.second);
        file.append(QByteArray((4 - t.second.size() % 4) % 4, '\0'));
    }
    if (headAt >= 0) set32(file, headAt + 8, 0xB1B0AFBA - sum);
    return file;
}

// ---------------------------------------------------------------- the derived faces

constexpr int kDerivation = 4;  // raise when the derived face changes

// The tables a face may need to be drawn; others (signatures, colour, …) are left out.
constexpr char kTables[][5] = {"BASE", "CFF ", "CFF2", "GDEF", "GPOS", "GSUB", "OS/2", "VORG",
                               "cmap", "cvt ", "fpgm", "gasp", "glyf", "head", "hhea", "hmtx",
                               "kern", "loca", "maxp", "post", "prep", "vhea", "vmtx"};

const QString kDerivedPrefix = QStringLiteral("Velt ");

bool isBold(const QRawFont& face)
{
    const QByteArray os2 = face.fontTable("OS/2");
    return os2.size() >= 6 ? be16(os2, 4) >= 600 : face.weight() >= QFont::DemiBold;
}

QString derivedFamilyOf(const QRawFont& source) { return kDerivedPrefix + source.familyName(); }

QString styleOf(const QRawFont& source) { return isBold(source) ? QStringLiteral("Bold") : QStringLiteral("Regular"); }

// The beginning of the names of the files a derived face is kept in
// ("VeltNotoSerifCJKJP-Bold").
QString fileStem(const QRawFont& source)
{
    QString stem;
    for (const QChar ch : derivedFamilyOf(source))
        if (ch.isLetterOrNumber()) stem.append(ch);
    return stem + QLatin1Char('-') + styleOf(source);
}

// What tells one source face (and version of it) from another.
QString sourceKey(const QRawFont& source)
{
    QCryptographicHash key(QCryptographicHash::Sha1);
    for (const char* table : {"head", "hhea", "OS/2", "cmap", "name"}) key.addData(source.fontTable(table));
    key.addData(QByteArray::number(kDerivation));
    return QString::fromLatin1(key.result().toHex().left(16));
}

// The hash of a face's bytes: of the hashes of its four quarters, which are
// hashed side by side (a face is some 20 MB).
QString hashOf(const QByteArray& face)
{
    constexpr qsizetype kParts = 4;
    const qsizetype step = (face.size() + kParts - 1) / kParts;
    std::array<QByteArray, kParts> parts;
    const auto hashPart = [&](qsizetype i) {
        const QByteArrayView part = QByteArrayView(face).sliced(std::min(face.size(), i * step));
        parts[i] = QCryptographicHash::hash(part.first(std::min(step, part.size())), QCryptographicHash::Blake2b_256);
    };
    std::vector<std::thread> threads;
    for (qsizetype i = 1; i < kParts; ++i) threads.emplace_back(hashPart, i);
    hashPart(0);
    for (std::thread& t : threads) t.join();
    QCryptographicHash all(QCryptographicHash::Blake2b_256);
    for (const QByteArray& p : parts) all.addData(p);
    return QString::fromLatin1(all.result().toHex().left(32));
}

QString cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/PrjVelt/fonts");
}

// Keeps `face` in `folder` as `name`; the other files of the same derived
// face (an earlier version of its source, a damaged copy, the naming of an
// earlier version of the program) go.
void keep(const QByteArray& face, const QString& folderPath, const QString& stem, const QString& name)
{
    QDir folder(folderPath);
    QSaveFile file(folder.filePath(name));
    const bool madeFolder = folder.mkpath(QStringLiteral("."));
    if (!madeFolder || !file.open(QIODevice::WriteOnly) || file.write(face) != face.size() || !file.commit()) {
        qCInfo(lcFonts) << "the derived face" << name << "is not kept in" << folder.path() << ":"
                        << (madeFolder ? file.errorString() : QStringLiteral("the folder cannot be made"));
        return;
    }
    const QString family = stem.left(stem.lastIndexOf(QLatin1Char('-')));
    const QRegularExpression earlierNaming(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(family) + QStringLiteral("-[0-9a-f]{16}\\.otf")));
    for (const QString& other : folder.entryList({family + QStringLiteral("-*.otf")}, QDir::Files))
        if (other != name && (other.startsWith(stem + QLatin1Char('-')) || earlierNaming.match(other).hasMatch()))
            folder.remove(other);
}

// The installed families, and the source a name of the form "Velt <family>" stands for.
std::optional<QString> sourceOfDerived(const QString& name, const QStringList& families)
{
    if (!name.startsWith(kDerivedPrefix, Qt::CaseInsensitive)) return std::nullopt;
    const QString rest = name.mid(kDerivedPrefix.size());
    const auto it = std::find_if(families.begin(), families.end(),
                                 [&](const QString& f) { return f.compare(rest, Qt::CaseInsensitive) == 0; });
    if (it == families.end()) return std::nullopt;
    return *it;
}

// The Noto CJK JP family whose bold stands for bold of an IPA face, where
// it is installed with a bold weight.
std::optional<QString> notoBoldFor(const QString& family)
{
    const QStringList substitutes = QFont::substitutes(family);
    const QString face = substitutes.isEmpty() ? family : substitutes.first();
    // The IPA faces by their Latin and their Japanese names.
    const struct {
        const char16_t* face;
        const char16_t* bold;
    } table[] = {
        {u"IPAPMincho", u"Noto Serif CJK JP"}, {u"IPA P明朝", u"Noto Serif CJK JP"},
        {u"IPAMincho", u"Noto Serif CJK JP"},  {u"IPA明朝", u"Noto Serif CJK JP"},
        {u"IPAPGothic", u"Noto Sans CJK JP"},  {u"IPA Pゴシック", u"Noto Sans CJK JP"},
        {u"IPAGothic", u"Noto Sans CJK JP"},   {u"IPAゴシック", u"Noto Sans CJK JP"},
    };
    for (const auto& e : table) {
        if (face.compare(QString::fromUtf16(e.face), Qt::CaseInsensitive) != 0) continue;
        const QString noto = QString::fromUtf16(e.bold);
        const QStringList styles = QFontDatabase::styles(noto);
        if (std::any_of(styles.begin(), styles.end(),
                        [&](const QString& s) { return QFontDatabase::weight(noto, s) >= QFont::Bold; }))
            return noto;
        return std::nullopt;
    }
    return std::nullopt;
}

// The face text in `font` takes its kanji from.
QRawFont kanjiFaceOf(const QFont& font)
{
    QTextLayout layout(QStringLiteral("見"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.isEmpty() ? QRawFont() : runs.first().rawFont();
}

struct Derived {
    bool needed = false;  // the source reaches a kanji's glyph from a radical
    QString family;       // the derived face registered; empty when none could be
};

// Registers the face derived from `source` where the source needs one.
Derived registerDerived(const QRawFont& source)
{
    const auto map = readCharacterMap(source.fontTable("cmap"));
    if (!map || !sharesKanjiWithRadicals(*map)) return {};
    const QByteArray face = keptDerivedFace(source, cacheFolder());
    if (face.isEmpty()) {
        qCWarning(lcFonts) << "cannot read the face of" << source.familyName() << source.styleName();
        return {true, {}};
    }
    const QString family = derivedFamilyOf(source);
    const int id = QFontDatabase::addApplicationFontFromData(face);
    if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family)) return {true, family};
    if (id >= 0) QFontDatabase::removeApplicationFont(id);
    qCWarning(lcFonts) << "the face derived from" << source.familyName() << source.styleName() << "is not taken";
    return {true, {}};
}

}  // namespace

bool sharesKanjiWithRadicals(const CharacterMap& map)
{
    QSet<quint32> radicals;
    for (const auto& [c, glyph] : map)
        if (isRadical(c)) radicals.insert(glyph);
    return std::any_of(map.begin(), map.end(), [&](const auto& e) { return isKanji(e.first) && radicals.contains(e.second); });
}

CharacterMap derivedCharacterMap(CharacterMap map)
{
    // The character that is to name each glyph: of the first kind, the lowest.
    QHash<quint32, std::pair<int, char32_t>> name;
    for (const auto& [c, glyph] : map) {
        if (c > 0xFFFF) continue;  // only the basic plane names a glyph
        const std::pair<int, char32_t> candidate{kindOf(c), c};
        auto it = name.find(glyph);
        if (it == name.end()) name.insert(glyph, candidate);
        else if (candidate < *it) *it = candidate;
    }
    map.removeIf([&](const std::pair<char32_t, quint32>& e) { return e.first <= 0xFFFF && e.first < name.value(e.second).second; });
    std::sort(map.begin(), map.end());
    return map;
}

QByteArray derivedFace(const QRawFont& source)
{
    QList<std::pair<quint32, QByteArray>> tables;
    QByteArray cmap;
    for (const auto& t : kTables) {
        QByteArray data = source.fontTable(t);
        if (data.isEmpty()) continue;
        const quint32 tag = tagOf(t);
        if (tag == tagOf("cmap")) cmap = data;
        else tables.append({tag, std::move(data)});
    }
    const auto has = [&](const char (&t)[5]) {
        return std::any_of(tables.begin(), tables.end(), [&](const auto& e) { return e.first == tagOf(t); });
    };
    if (!has("head") || !has("maxp") || !has("hhea") || !has("hmtx") || !(has("CFF ") || has("glyf"))) return {};
    const auto map = readCharacterMap(cmap);
    if (!map) return {};
    const bool bold = isBold(source);
    // A bold face stands in on the lines of a regular one: its line metrics
    // are its ideographic em box (the typographic ascender and descender of
    // OS/2), as the IPA faces have theirs, so bold and regular text of a line
    // take boxes of one height, also in a PDF. A regular face keeps its own.
    auto hhea = std::find_if(tables.begin(), tables.end(), [](const auto& e) { return e.first == tagOf("hhea"); });
    auto os2 = std::find_if(tables.begin(), tables.end(), [](const auto& e) { return e.first == tagOf("OS/2"); });
    if (bold && hhea != tables.end() && os2 != tables.end() && hhea->second.size() >= 10 && os2->second.size() >= 74)
        hhea->second.replace(4, 6, os2->second.mid(68, 6));

    const QString family = derivedFamilyOf(source);
    const QString style = styleOf(source);
    QString postScript = family + QLatin1Char('-') + style;
    postScript.remove(QLatin1Char(' '));
    const QList<NameRecord> names{windowsName(1, family), windowsName(2, style), windowsName(3, postScript),
                                  windowsName(4, family + QLatin1Char(' ') + style), windowsName(6, postScript)};
    tables.append({tagOf("cmap"), writeCharacterMap(derivedCharacterMap(*map), variationSequences(cmap))});
    // Copyright, trademark, licence and its address as the source has them.
    tables.append({tagOf("name"), writeNames(names, nameRecords(source.fontTable("name"), {0, 7, 13, 14}))});
    return writeFace(std::move(tables));
}

QByteArray keptDerivedFace(const QRawFont& source, const QString& folderPath)
{
    // A kept face is named after its source and the hash of its bytes, and
    // used only when its bytes still give that hash.
    const QString stem = fileStem(source);
    const QString prefix = stem + QLatin1Char('-') + sourceKey(source) + QLatin1Char('-');
    const QDir folder(folderPath);
    for (const QString& name : folder.entryList({prefix + QStringLiteral("*.otf")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        if (hashOf(bytes) == name.mid(prefix.size()).chopped(4)) return bytes;
        qCWarning(lcFonts) << "the kept face" << file.fileName() << "is not the one the program made; it is made again";
    }
    const QByteArray face = derivedFace(source);
    if (!face.isEmpty()) keep(face, folderPath, stem, prefix + hashOf(face) + QStringLiteral(".otf"));
    return face;
}

QString sourceFamily(const QString& family)
{
    return sourceOfDerived(family, QFontDatabase::families()).value_or(family);
}

QStringList offeredFamilies()
{
    const QStringList families = QFontDatabase::families();
    QStringList out;
    for (const QString& f : families)
        if (!sourceOfDerived(f, families)) out.append(f);
    return out;
}

QStringList printFamilies(const QString& name, bool bold)
{
    static QMutex mutex;
    static QHash<QString, QStringList> made;    // name and weight → families
    static QHash<QString, Derived> derivedOf;   // source face → its derived face
    const QMutexLocker lock(&mutex);
    const QString key = name + (bold ? QStringLiteral("/bold") : QStringLiteral("/regular"));
    if (const auto it = made.constFind(key); it != made.cend()) return *it;

    const QString family = sourceFamily(name);
    QString face = family;
    if (bold)
        if (const auto noto = notoBoldFor(family)) face = *noto;
    QStringList out{face};
    QFont font(face);
    font.setBold(bold);
    const QRawFont kanji = kanjiFaceOf(font);
    if (kanji.isValid()) {
        const QString source = kanji.familyName() + QLatin1Char('/') + styleOf(kanji);
        auto derived = derivedOf.constFind(source);
        if (derived == derivedOf.cend()) derived = derivedOf.insert(source, registerDerived(kanji));
        if (!derived->family.isEmpty()) {
            out.clear();
            // The face's own characters other than kanji stay its own.
            const QString primary = QFontInfo(font).family();
            if (primary != kanji.familyName()) out << primary;
            out << derived->family << kanji.familyName();
        } else if (derived->needed) {
            out = QStringList{family};  // as named, rather than a face whose PDF text reads radicals
        }
    }
    made.insert(key, out);
    return out;
}

}  // namespace Fonts
