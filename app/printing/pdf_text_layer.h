#pragma once
// The text layer of the sheet's PDF, the text a reader searches and copies. The PDF writer
// names each glyph by the first character its font maps to it, and CJK fonts give a radical
// (⽂ U+2F42, ⻚ U+2EDA) the glyph of its ideograph (文 U+6587, 页 U+9875): a reader would find
// radicals where the sheet shows ideographs. The sheet never prints a radical, so each one in
// the text layer is put back as the ideograph that shares its glyph.

#include <QByteArray>
#include <QStringList>
#include <map>

namespace radiocps::printing {

// The ideograph that shares each radical's glyph in the first of `families` that has the
// radical; radicals with a glyph of their own are left out.
std::map<char16_t, char16_t> RadicalIdeographs(const QStringList& families);

// `pdf` with each character of its ToUnicode maps that `replace` names replaced. A PDF that
// is not laid out as QPdfWriter writes it (one cross-reference table, plain maps) comes back
// as it was.
QByteArray RemapTextLayer(const QByteArray& pdf, const std::map<char16_t, char16_t>& replace);

}  // namespace radiocps::printing
