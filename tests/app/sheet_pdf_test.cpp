// The channel sheet on paper: both languages, A4 and Letter, the default file and a full image.
// Read back with poppler: every programmed channel's frequency and name is there, every word
// lies inside the page's margins, and the pages are numbered.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <set>

#include "app/printing/sheet_renderer.h"
#include "tests/app/sheet_fixture.h"
#include "tests/support/pdf_tools.h"

namespace radiocps {
namespace {

using printing::Paper;

struct Case {
    const char* name;
    int lang;
    Paper paper;
    bool full;
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Characters the sheet never prints but a font shares a glyph with: the radicals of a CJK
// font's ideographs, the Latin ligatures of "ff", "fi" and "fl". A text layer holding one
// misreads ("Oﬀ" for Off).
bool holdsStandIns(const std::string& text) {
    const QString all = QString::fromStdString(text);
    return std::any_of(all.begin(), all.end(), [](QChar c) {
        return (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) ||
               (c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06);
    });
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(SheetPdf, HoldsEveryChannelInsideTheMarginsOfEveryPaper) {
    const Case cases[] = {
        {"default-en-a4", kEnglish, Paper::A4, false},
        {"default-zh-letter", kChinese, Paper::Letter, false},
        {"full-en-a4", kEnglish, Paper::A4, true},
        {"full-en-letter", kEnglish, Paper::Letter, true},
        {"full-zh-a4", kChinese, Paper::A4, true},
        {"full-zh-letter", kChinese, Paper::Letter, true},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppContext context = testing::SheetContext(c.lang);
        context.CurrentFileName = "/home/dealer/Default_144430.dat";
        if (c.full) testing::ProgramEveryChannel(context);
        const auto channels = testing::ShownChannels(context);
        ASSERT_EQ(channels.size(), c.full ? 200u : 6u);

        const std::string path = dir.filePath(QString(c.name) + ".pdf").toStdString();
        const auto sheet = printing::BuildChannelSheet(context, "2026-12-15");
        ASSERT_EQ(printing::WriteSheetPdf(sheet, c.paper, path), std::nullopt);

        // The text layer reads back as printed: Latin letters and digits as themselves in
        // either language (names such as N00003, a space inside A B2, VFO0, D023N, Off, the
        // file name), Chinese as ideographs, never as radicals.
        const std::string text = testing::PdfText(path);
        ASSERT_FALSE(text.empty()) << "pdftotext (poppler-utils) read nothing";
        for (const auto& channel : channels) {
            EXPECT_TRUE(contains(text, channel.rx)) << channel.rx;
            EXPECT_TRUE(contains(text, channel.name)) << channel.name;
        }
        for (const std::string& printed :
             {sheet.title, sheet.channels.caption, sheet.settingsTitle, std::string("VFO0"),
              std::string("Default_144430.dat"), sheet.facts[0].first, sheet.facts[2].first,
              sheet.channels.header.back()})
            EXPECT_TRUE(contains(text, printed)) << printed;
        if (c.full) EXPECT_TRUE(contains(text, "D023N")) << "tones";
        std::set<std::string> missing;
        for (const auto& row : sheet.channels.rows)
            for (const std::string& cell : row)
                if (!contains(text, cell)) missing.insert(cell);
        EXPECT_EQ(missing, std::set<std::string>{});
        EXPECT_FALSE(holdsStandIns(text));
        // Nothing of one page hides on another: the settings page's title is there once.
        EXPECT_EQ(count(text, sheet.settingsTitle), 1u);

        const std::string info = testing::PdfInfo(path);
        EXPECT_TRUE(
            contains(info, c.paper == Paper::A4 ? "595 x 842 pts (A4)" : "612 x 792 pts (letter)"))
            << info;
        const std::vector<testing::PdfWord> words = testing::PdfWords(path);
        ASSERT_FALSE(words.empty());
        const int pages = words.back().page;
        EXPECT_GE(pages, c.full ? 4 : 2);
        for (int page = 1; page <= pages; ++page)
            EXPECT_TRUE(contains(text, printing::PageFooter(sheet, page, pages))) << page;

        // 15 mm margins, less a point of slack for glyph boxes.
        const double margin = 15 / 25.4 * 72 - 1;
        for (const testing::PdfWord& w : words) {
            EXPECT_GE(w.xMin, margin) << w.text << " on page " << w.page;
            EXPECT_LE(w.xMax, w.pageWidth - margin) << w.text << " on page " << w.page;
            EXPECT_GE(w.yMin, margin) << w.text << " on page " << w.page;
            EXPECT_LE(w.yMax, w.pageHeight - margin) << w.text << " on page " << w.page;
        }
    }
}

}  // namespace
}  // namespace radiocps
