#pragma once
// The text layer of the sheet's PDF, the text a reader searches and copies. The PDF writer
// names each glyph by the first character its font maps to it, and CJK fonts give a radical
// (⽂ U+2F42, ⻚ U+2EDA) the glyph of its ideograph (文 U+6587, 页 U+9875): a reader would find
// radicals where the sheet shows ideographs. The sheet never prints a radical, so each one in
// the text layer is put back as the ideograph that shares its glyph. Latin faces do the same
// with the tab, which shares the space's glyph ("N 5" would read "N\t5", and a reader drops
// the tab), and a face that draws "ff" as one glyph names it by the ligature "ﬀ" (U+FB00):
// those are put back as a space and as the letters.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

namespace radiocps::printing {

// The text each character of a glyph map stands for.
using TextReplacements = std::map<char16_t, QString>;

// The ideograph that shares each radical's glyph in the first of `families` that has the
// radical; radicals with a glyph of their own are left out.
std::map<char16_t, char16_t> RadicalIdeographs(const QStringList& families);

// The tab as a space, and the Latin ligatures (ﬀ ﬁ ﬂ ﬃ ﬄ ﬅ ﬆ) as their letters.
TextReplacements LatinReplacements();

// `pdf` with each character of its ToUnicode maps that `replace` names replaced. A PDF that
// is not laid out as QPdfWriter writes it (one cross-reference table, plain maps) comes back
// as it was.
QByteArray RemapTextLayer(const QByteArray& pdf, const TextReplacements& replace);

}  // namespace radiocps::printing
