/*
 * Rewrites the glyph-to-character maps inside a finished PDF, so that searching and copying give
 * the wanted characters while the drawn glyphs stay the same. RemapTextLayer locates the objects
 * through the cross-reference table, copies them in file order and hands each map that a font
 * refers to to remapCmap, which parses it with readMap and writes it anew. A rewritten map changes
 * length and shifts whatever follows, so the table is rebuilt at the end. A file layout that
 * cannot be followed returns the input; a map that cannot be read is copied as it is.
 * RadicalIdeographs and LatinReplacements supply replacement tables.
 */
#include "app/printing/pdf_text_layer.h"

#include <QFont>
#include <QList>
#include <QRawFont>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

namespace radiocps::printing {

namespace {

// CJK Radicals Supplement and Kangxi Radicals.
constexpr char16_t kFirstRadical = 0x2E80, kLastRadical = 0x2FDF;
// Where the ideographs are, most common first: unified, extension A, compatibility.
constexpr std::pair<char16_t, char16_t> kIdeographs[] = {
    {0x4E00, 0x9FFF}, {0x3400, 0x4DBF}, {0xF900, 0xFAFF}};

// A glyph map's entries go out in sections of at most this many.
constexpr int kEntriesPerSection = 100;

// At least four upper-case digits: 0x20 gives "0020".
QByteArray hex4(int value) {
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

// --- the ToUnicode map ----------------------------------------------------------------------

// Glyph -> the characters it stands for (as the map's hex text), from the bfchar and bfrange
// sections of a CMap.
std::optional<std::map<int, QByteArray>> readMap(const QByteArray& cmap) {
    // Group 1 is the hex text of a value and group 2 a section keyword; a bracket leaves both
    // empty. Anything else, such as the entry counts, is passed over.
    static const QRegularExpression token(
        R"(<([0-9A-Fa-f]+)>|\[|\]|(beginbfchar|endbfchar|beginbfrange|endbfrange))");
    std::map<int, QByteArray> glyphs;
    enum { Outside, Chars, Ranges } section = Outside;
    std::vector<QByteArray> pending;  // the tokens of the entry being read
    bool inArray = false;
    std::vector<QByteArray> array;
    const QString text = QString::fromLatin1(cmap);
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString word = m.captured(2);
        if (word == "beginbfchar") section = Chars;
        if (word == "beginbfrange") section = Ranges;
        if (word == "endbfchar" || word == "endbfrange") section = Outside;
        // Values outside the two kinds of section, such as the code space range, are not glyph
        // entries.
        if (!word.isEmpty() || section == Outside) continue;
        if (m.captured(0) == "[") {
            inArray = true;
            array.clear();
            continue;
        }
        const QByteArray value = m.captured(1).toLatin1().toUpper();
        if (m.captured(0) == "]") {
            // <lo> <hi> [<dst> ...]: one destination per glyph.
            if (!inArray || pending.size() != 2) return std::nullopt;
            const int lo = pending[0].toInt(nullptr, 16), hi = pending[1].toInt(nullptr, 16);
            // The array has to cover the range exactly: <0003> <0005> needs three destinations.
            if (hi - lo + 1 != int(array.size())) return std::nullopt;
            for (int g = lo; g <= hi; ++g) glyphs[g] = array[std::size_t(g - lo)];
            inArray = false;
            pending.clear();
            continue;
        }
        if (inArray) {
            array.push_back(value);
            continue;
        }
        pending.push_back(value);
        if (section == Chars && pending.size() == 2) {
            glyphs[pending[0].toInt(nullptr, 16)] = pending[1];
            pending.clear();
        } else if (section == Ranges && pending.size() == 3) {
            // <lo> <hi> <dst>: consecutive characters from dst on.
            const int lo = pending[0].toInt(nullptr, 16), hi = pending[1].toInt(nullptr, 16);
            // A destination of several characters has no single code to count up from, so it is
            // accepted only for a range of one glyph.
            if (pending[2].size() != 4 && hi != lo) return std::nullopt;
            const int first = pending[2].toInt(nullptr, 16);
            // <0010> <0012> <0041> gives glyph 10 the text 0041, 11 the text 0042 and 12 the text
            // 0043. The first keeps its text as written, which may be longer than four digits.
            for (int g = lo; g <= hi; ++g)
                glyphs[g] = g == lo ? pending[2] : hex4(first + (g - lo));
            pending.clear();
        }
    }
    // An unfinished section or entry rejects the whole map: writing back a partial one would leave
    // glyphs without text.
    if (section != Outside || inArray || !pending.empty()) return std::nullopt;
    return glyphs;
}

// The CMap with its glyph map written again as bfchar sections; nullopt when no character
// of it is one to replace.
std::optional<QByteArray> remapCmap(const QByteArray& cmap, const TextReplacements& replace) {
    // What stands before the first mark and from the second on is kept as written; only the part
    // between them is generated again.
    const qsizetype begin = cmap.indexOf("endcodespacerange");
    const qsizetype end = cmap.indexOf("endcmap");
    if (begin < 0 || end < begin) return std::nullopt;
    std::optional<std::map<int, QByteArray>> glyphs = readMap(cmap);
    if (!glyphs) return std::nullopt;
    bool changed = false;
    for (auto& [glyph, text] : *glyphs) {
        // Four hex digits are one UTF-16 unit. A glyph that already stands for several characters
        // keeps its text.
        if (text.size() != 4) continue;
        auto it = replace.find(char16_t(text.toInt(nullptr, 16)));
        if (it == replace.end()) continue;
        // One glyph may come to stand for several characters: FB01 replaced by "fi" becomes
        // 00660069.
        text.clear();
        for (QChar c : it->second) text += hex4(c.unicode());
        changed = true;
    }
    if (!changed) return std::nullopt;

    QByteArray out = cmap.left(begin) + "endcodespacerange\n";
    std::vector<std::pair<int, QByteArray>> entries(glyphs->begin(), glyphs->end());
    // 250 entries go out as sections of 100, 100 and 50, each headed by its own count.
    for (std::size_t k = 0; k < entries.size(); k += kEntriesPerSection) {
        const std::size_t n = std::min(entries.size() - k, std::size_t(kEntriesPerSection));
        out += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (std::size_t i = k; i < k + n; ++i)
            out += "<" + hex4(entries[i].first) + "> <" + entries[i].second + ">\n";
        out += "endbfchar\n";
    }
    return out + cmap.mid(end);
}

// --- the file -------------------------------------------------------------------------------

struct CrossReference {
    qsizetype at = 0;                // where "xref" starts
    std::vector<QByteArray> lines;   // one per object, as written
    std::vector<qsizetype> offsets;  // -1 for a free entry
    QByteArray trailer;              // "trailer" up to "startxref"
};

// Works back from the end of the file: the number after the last "startxref" says where the table
// begins. Only a plain table whose first section starts at object 0 is accepted; a cross-reference
// stream gives nullopt.
std::optional<CrossReference> readCrossReference(const QByteArray& pdf) {
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0) return std::nullopt;
    CrossReference xref;
    bool ok = false;
    // The 9 steps over the word "startxref" itself.
    xref.at = pdf.mid(start + 9, 24).trimmed().split('\n').front().trimmed().toLongLong(&ok);
    if (!ok || xref.at <= 0 || xref.at >= start || !pdf.mid(xref.at).startsWith("xref"))
        return std::nullopt;
    qsizetype at = pdf.indexOf('\n', xref.at) + 1;
    qsizetype lineEnd = pdf.indexOf('\n', at);
    const QList<QByteArray> head = pdf.mid(at, lineEnd - at).simplified().split(' ');
    // A head of "0 12" announces twelve objects, numbered from 0. With any other form `ok` is
    // still true from the earlier parse, so it is the zero count that rejects it.
    const int count = head.size() == 2 && head[0] == "0" ? head[1].toInt(&ok) : 0;
    if (!ok || count <= 0) return std::nullopt;
    for (int k = 0; k < count; ++k) {
        at = lineEnd + 1;
        lineEnd = pdf.indexOf('\n', at);
        if (lineEnd < 0 || lineEnd > start) return std::nullopt;
        // The line keeps its newline, because free entries are later written back exactly as read.
        const QByteArray line = pdf.mid(at, lineEnd - at + 1);
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 3) return std::nullopt;
        xref.lines.push_back(line);
        // "0000000015 00000 n" gives 15.
        xref.offsets.push_back(fields[2] == "n" ? fields[0].toLongLong() : -1);
    }
    xref.trailer = pdf.mid(lineEnd + 1, start - lineEnd - 1);
    return xref;
}

}  // namespace

// Asks the same font for the glyphs of the radicals and of the ideographs; a radical whose glyph
// index also turns up among the ideographs is paired with that ideograph.
std::map<char16_t, char16_t> RadicalIdeographs(const QStringList& families) {
    std::map<char16_t, char16_t> found;
    for (const QString& family : families) {
        const QRawFont font = QRawFont::fromFont(QFont(family));
        // Qt may answer a missing family with a substitute font, which is valid too, so the name
        // is compared as well.
        if (!font.isValid() || font.familyName() != family) continue;  // not installed
        QString radicals;
        for (char16_t r = kFirstRadical; r <= kLastRadical; ++r) radicals += QChar(r);
        // Every radical is one UTF-16 unit, so the k-th glyph belongs to kFirstRadical + k.
        const QList<quint32> radicalGlyphs = font.glyphIndexesForString(radicals);
        std::map<quint32, char16_t> ideographOfGlyph;
        for (auto [first, last] : kIdeographs) {
            QString ideographs;
            for (char32_t c = first; c <= last; ++c) ideographs += QChar(char16_t(c));
            const QList<quint32> glyphs = font.glyphIndexesForString(ideographs);
            // Glyph 0 means the font lacks the character. emplace keeps the first ideograph found
            // for a glyph, so the order of kIdeographs decides when several share one.
            for (qsizetype k = 0; k < glyphs.size(); ++k)
                if (glyphs[k] != 0) ideographOfGlyph.emplace(glyphs[k], char16_t(first + k));
        }
        for (qsizetype k = 0; k < radicalGlyphs.size(); ++k) {
            const char16_t radical = char16_t(kFirstRadical + k);
            // A pairing found in an earlier family is kept.
            if (radicalGlyphs[k] == 0 || found.count(radical)) continue;
            if (auto it = ideographOfGlyph.find(radicalGlyphs[k]); it != ideographOfGlyph.end())
                found[radical] = it->second;
        }
    }
    return found;
}

TextReplacements LatinReplacements() {
    return {{u'\t', QStringLiteral(" ")},   {0xFB00, QStringLiteral("ff")},
            {0xFB01, QStringLiteral("fi")},  {0xFB02, QStringLiteral("fl")},
            {0xFB03, QStringLiteral("ffi")}, {0xFB04, QStringLiteral("ffl")},
            {0xFB05, QStringLiteral("st")},  {0xFB06, QStringLiteral("st")}};
}

QByteArray RemapTextLayer(const QByteArray& pdf, const TextReplacements& replace) {
    const std::optional<CrossReference> xref = readCrossReference(pdf);
    if (!xref || replace.empty()) return pdf;

    // The objects in file order; each runs up to the next one, the last up to the table.
    std::vector<int> order;
    // Free entries, held as -1, have no bytes in the file to copy.
    for (int n = 0; n < int(xref->offsets.size()); ++n)
        if (xref->offsets[std::size_t(n)] > 0) order.push_back(n);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return xref->offsets[std::size_t(a)] < xref->offsets[std::size_t(b)];
    });
    if (order.empty()) return pdf;

    std::vector<bool> isMap(xref->offsets.size(), false);
    static const QRegularExpression toUnicode(R"(/ToUnicode (\d+) 0 R)");
    // Latin-1 turns each byte into one character, so the binary parts of the file cannot upset the
    // search. The bounds check ignores references to objects the table does not list.
    for (auto it = toUnicode.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        if (n > 0 && n < int(isMap.size())) isMap[std::size_t(n)] = true;
    }

    QByteArray out = pdf.left(xref->offsets[std::size_t(order.front())]);
    std::vector<qsizetype> offsets = xref->offsets;
    bool changed = false;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int n = order[k];
        const qsizetype from = xref->offsets[std::size_t(n)];
        const qsizetype to =
            k + 1 < order.size() ? xref->offsets[std::size_t(order[k + 1])] : xref->at;
        QByteArray object = pdf.mid(from, to - from);
        const QByteArray head = QByteArray::number(n) + " 0 obj";
        // An offset that does not lead to its own object means the table was misread, so the
        // output built so far is dropped.
        if (!object.startsWith(head)) return pdf;
        if (isMap[std::size_t(n)]) {
            const qsizetype streamAt = object.indexOf("stream\n");
            const qsizetype endAt = object.lastIndexOf("endstream");
            // A filtered stream holds encoded bytes rather than map text, so it is copied
            // unchanged.
            if (streamAt >= 0 && endAt > streamAt && !object.left(streamAt).contains("/Filter")) {
                const QByteArray cmap = object.mid(streamAt + 7, endAt - streamAt - 7);
                if (std::optional<QByteArray> remapped = remapCmap(cmap, replace)) {
                    // The dictionary is written anew, and its /Length has to equal the trimmed
                    // stream; the newline before "endstream" is not counted.
                    const QByteArray stream = remapped->trimmed();
                    object = head + "\n<< /Length " + QByteArray::number(stream.size()) +
                             " >>\nstream\n" + stream + "\nendstream\nendobj\n";
                    changed = true;
                }
            }
        }
        // Taken before the object is appended, so it is the object's start in the new file,
        // including the shift from maps already rewritten.
        offsets[std::size_t(n)] = out.size();
        out += object;
    }
    if (!changed) return pdf;

    const qsizetype table = out.size();
    out += "xref\n0 " + QByteArray::number(qulonglong(offsets.size())) + "\n";
    // The PDF format fixes each entry at 20 bytes, hence the padding and the space before the
    // newline: offset 15 becomes "0000000015 00000 n \n".
    for (std::size_t n = 0; n < offsets.size(); ++n)
        out += offsets[n] < 0
                   ? xref->lines[n]
                   : QByteArray::number(offsets[n]).rightJustified(10, '0') + " 00000 n \n";
    // Object numbers and their count are unchanged, so the old trailer still holds; only the
    // table's own position is new.
    out += xref->trailer + "startxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    return out;
}

}  // namespace radiocps::printing
