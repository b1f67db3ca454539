#pragma once
// The Windows font names that stored print settings and labels hold
// are substituted by the IPA fonts: Gothic faces by IPA(P)Gothic, Mincho faces
// by IPA(P)Mincho. Fontconfig maps none of them by itself.
//
// The IPA fonts have no bold weight, and a synthetic bold of them barely shows
// on paper. Bold text of those faces prints in the bold of the Noto CJK JP
// family of the same kind (Noto Serif CJK JP Bold for Mincho, Noto Sans CJK JP
// Bold for Gothic).
//
// A PDF tells which text an embedded glyph stands for by the lowest character
// of the basic plane that reaches it. Noto CJK (and any face like it) reaches
// one glyph from an ideograph and from its Kangxi radical (見 and ⾒ share a
// glyph), so text copied or searched in a PDF would read ⾒ where 見 was
// printed. Such a face, regular or bold, prints through a face derived from
// it: the same outlines under a family name of its own ("Velt " and the
// source's family), whose character map keeps every character of the source
// but those that stand below the character Japanese text is written in on a
// glyph they share (the radicals above all). Those few print from the source
// face itself, where they name their glyph as typed; a character above its
// glyph's Japanese twin (a compatibility ideograph) prints from the derived
// face and is named as that twin.
//
// A derived face is kept in the user's cache folder (GenericCacheLocation/
// PrjVelt/fonts) under a name that carries the hash of its bytes; it is used
// from there only when its bytes are exactly those, otherwise made again.
// It is registered from its bytes in memory, so nothing done to the file
// while the program runs reaches a print; where it cannot be kept it is made
// in memory on each run.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class QRawFont;

namespace Fonts {
void installSubstitutions();

// The families text of `family` prints in, in this order, regular or bold:
// `family` itself where its face does not call for a derived one; otherwise
// the face it takes for characters other than kanji (where that is another
// one), the derived face, and the face the derived one was made from. A
// derived face's name stands for the face it was made from; bold of an IPA
// face is bold of its Noto CJK counterpart, where that is installed. Looked up
// once per family and weight.
QStringList printFamilies(const QString& family, bool bold);

// The installed families a font list offers: all but the derived faces.
QStringList offeredFamilies();

// The family a name stands for: the face a derived face was made from for
// the name of a derived face, the name itself for any other.
QString sourceFamily(const QString& family);

using CharacterMap = QList<std::pair<char32_t, quint32>>;  // (character, glyph)

// Whether a map reaches one glyph both from a kanji and from a radical
// (Kangxi radicals, CJK radicals supplement): the faces that need a derived one.
bool sharesKanjiWithRadicals(const CharacterMap& map);

// The character map of a derived face made from a face of `map`: every
// character but those of the basic plane that stand below the character that
// is to name their glyph, the one of the kind Japanese text is written in
// first (kanji of the unified blocks, the twelve unified ideographs of the
// compatibility block among them, kana, CJK punctuation and full-width forms,
// ASCII and Latin-1; then the rarer kanji of the extension blocks; then other
// symbols; last radicals, compatibility ideographs and control characters),
// the lowest of that kind. Sorted by character.
CharacterMap derivedCharacterMap(CharacterMap map);

// The face derived from `source`, as the program keeps it: the source's
// tables with the character map above (subtables of format 4 for the basic
// plane and 12 for all, and the source's variation sequences in format 14)
// and a name table of the derived family that keeps the source's copyright,
// trademark and licence (IDs 0, 7, 13, 14). Empty when the face cannot be read.
QByteArray derivedFace(const QRawFont& source);

// The derived face of `source` from the folder `folder`, where a file there
// holds exactly its bytes; otherwise made, and kept there where it can be.
// Empty when the face cannot be read.
QByteArray keptDerivedFace(const QRawFont& source, const QString& folder);
}  // namespace Fonts
