// The PDF's text layer put right: radicals in the glyph maps become their ideographs, the tab
// a space and a Latin ligature its letters, in every form a map may take, and the file's
// cross-reference table still finds every object.
#include "app/printing/pdf_text_layer.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

namespace radiocps::printing {
namespace {

// A small PDF laid out as QPdfWriter writes one: objects, a table of where each starts, a
// trailer. Object 2 is a glyph map with a single entry, a range of consecutive characters
// and a list.
QByteArray SmallPdf() {
    const QByteArray cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
        "3 beginbfrange\n<0000> <0000> <0000>\n<0001> <0003> <2F42>\n"
        "<0004> <0006> [<0041> <2EDA> <6587> ]\nendbfrange\n"
        "3 beginbfchar\n<0007> <2F47>\n<0008> <0009>\n<0009> <FB03>\nendbfchar\n"
        "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    QList<QByteArray> objects = {
        "1 0 obj\n<< /Type /Font /ToUnicode 2 0 R >>\nendobj\n",
        "2 0 obj\n<< /Length " + QByteArray::number(cmap.size()) + " >>\nstream\n" + cmap +
            "\nendstream\nendobj\n",
        "3 0 obj\n<< /Type /Catalog >>\nendobj\n",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (const QByteArray& object : objects) {
        offsets.push_back(pdf.size());
        pdf += object;
    }
    const qsizetype table = pdf.size();
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    for (qsizetype at : offsets)
        pdf += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<<\n/Size 4\n/Root 3 0 R\n>>\nstartxref\n" + QByteArray::number(table) +
           "\n%%EOF\n";
    return pdf;
}

// Glyph -> characters' hex, as the rewritten map's single entries give them.
std::map<int, QString> Entries(const QByteArray& pdf) {
    std::map<int, QString> entries;
    static const QRegularExpression entry(R"(<([0-9A-F]{4})> <([0-9A-F]+)>\n)");
    const QString text = QString::fromLatin1(pdf.mid(pdf.indexOf("beginbfchar")));
    for (auto it = entry.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        entries[m.captured(1).toInt(nullptr, 16)] = m.captured(2);
    }
    return entries;
}

TEST(PdfTextLayer, StandInsBecomeWhatThePageShowsAndTheTableStillFindsEveryObject) {
    TextReplacements replace = LatinReplacements();
    for (auto [radical, ideograph] : std::map<char16_t, char16_t>{
             {0x2F42, 0x6587}, {0x2F43, 0x6597}, {0x2F44, 0x65A4}, {0x2EDA, 0x9875}, {0x2F47, 0x65E5}})
        replace[radical] = QString(QChar(ideograph));
    const QByteArray pdf = RemapTextLayer(SmallPdf(), replace);
    EXPECT_EQ(Entries(pdf), (std::map<int, QString>{{0, "0000"},
                                                    {1, "6587"},
                                                    {2, "6597"},
                                                    {3, "65A4"},
                                                    {4, "0041"},
                                                    {5, "9875"},
                                                    {6, "6587"},
                                                    {7, "65E5"},
                                                    {8, "0020"},
                                                    {9, "006600660069"}}));

    // Every entry of the table points at its object, and startxref at the table.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const qsizetype table = pdf.mid(startxref + 10).split('\n').front().toLongLong();
    ASSERT_TRUE(pdf.mid(table).startsWith("xref\n0 4\n"));
    const QList<QByteArray> lines = pdf.mid(table).split('\n');
    for (int n = 1; n <= 3; ++n) {
        const qsizetype at = lines[2 + n].left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(at).startsWith(QByteArray::number(n) + " 0 obj")) << n;
    }
    const qsizetype stream = pdf.indexOf("stream\n") + 7;
    const qsizetype length = pdf.mid(pdf.indexOf("/Length ") + 8).split(' ').front().toLongLong();
    EXPECT_TRUE(pdf.mid(stream + length).startsWith("\nendstream"));

    // Nothing to replace, or a file not laid out as expected: the bytes come back as they were.
    EXPECT_EQ(RemapTextLayer(SmallPdf(), {{0x2F00, QStringLiteral("一")}}), SmallPdf());
    const QByteArray broken = SmallPdf().replace("startxref", "startxrefX");
    EXPECT_EQ(RemapTextLayer(broken, replace), broken);
}

}  // namespace
}  // namespace radiocps::printing
