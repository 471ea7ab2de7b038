#include "app/printing/sheet_renderer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QTextTable>
#include <algorithm>
#include <vector>

#include "app/printing/pdf_text_layer.h"
#include "app/printing/sheet_html.h"
#include "core/atomic_file.h"

namespace radiocps::printing {

namespace {

constexpr qreal kFontPoints = 8.5;
constexpr qreal kMarginMillimetres = 15;
constexpr int kPdfResolution = 300;

QString q(const std::string& text) { return QString::fromStdString(text); }

// Latin letters and digits come from a Latin face and Han characters from a CJK face, in
// both languages: a CJK face's own digits and letters may be glyphs that no character maps
// to, and a PDF reader would then find no text behind them. The families are tried in order,
// character by character.
const QStringList& sheetFamilies() {
    static const QStringList families{
        "DejaVu Sans",         "Liberation Sans",  "Arial",
        "Helvetica",           "Noto Sans CJK SC", "Source Han Sans SC",
        "WenQuanYi Micro Hei", "Microsoft YaHei",  "SimSun"};
    return families;
}

QFont sheetFont() {
    QFont font;
    font.setFamilies(sheetFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kFontPoints);
    return font;
}

// Where the channel table's parts land: the page of each row, and the page each part's
// bottom rule falls on. The channel table is the document's second table (the facts come
// first); laid out in `parts` tables, it is the parts that follow.
struct ChannelPages {
    std::vector<int> rows;
    std::vector<int> partEnds;
};
ChannelPages channelPages(QTextDocument& document, std::size_t parts, qreal bodyHeight) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame)) tables.push_back(table);
    ChannelPages pages;
    for (std::size_t k = 1; k <= parts && k < tables.size(); ++k) {
        QTextTable* table = tables[k];
        for (int r = table->format().headerRowCount(); r < table->rows(); ++r) {
            const QTextBlock block = table->cellAt(r, 0).firstCursorPosition().block();
            pages.rows.push_back(int(layout->blockBoundingRect(block).top() / bodyHeight));
        }
        pages.partEnds.push_back(int((layout->frameBoundingRect(table).bottom() - 1) / bodyHeight));
    }
    return pages;
}

// The channel rows that begin a page, for a layout in parts with `starts` (the rows where a
// part begins): where a row lands on a new page, and where a part's bottom rule would spill
// onto the next page, its last row moves on with it.
std::vector<std::size_t> pageStarts(const ChannelPages& pages, std::vector<std::size_t> starts) {
    std::vector<std::size_t> found;
    for (std::size_t r = 1; r < pages.rows.size(); ++r)
        if (pages.rows[r] != pages.rows[r - 1]) found.push_back(r);
    for (std::size_t k = 0; k < pages.partEnds.size(); ++k) {
        const std::size_t first = k == 0 ? 0 : starts[k - 1];
        const std::size_t end = k < starts.size() ? starts[k] : pages.rows.size();
        if (end > pages.rows.size() || end - first < 2) continue;
        if (pages.partEnds[k] == pages.rows[end - 1]) continue;
        std::erase(found, end);
        found.push_back(end - 1);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Worked out once: the fonts stay for the life of the program.
const TextReplacements& textReplacements() {
    static const TextReplacements found = [] {
        TextReplacements all = LatinReplacements();
        for (auto [radical, ideograph] : RadicalIdeographs(sheetFamilies()))
            all[radical] = QString(QChar(ideograph));
        return all;
    }();
    return found;
}

}  // namespace

Paper PaperForLocale(const QLocale& locale) {
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? Paper::Letter : Paper::A4;
}

int RenderSheet(const ChannelSheet& sheet, QPagedPaintDevice& device, PageSpan span) {
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    const QFont font = sheetFont();

    // The document is laid out in the device's own units, so points stay points on paper.
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    // Lines break between words only: a frequency split over two lines would misread.
    QTextOption wrapping = document.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrapping);
    const qreal width = device.width();
    const qreal footer = QFontMetricsF(font, &device).height() * 2;
    const qreal bodyHeight = device.height() - footer;
    document.setPageSize(QSizeF(width, bodyHeight));

    // The channel table in one part per page, each closed by its own bottom rule: laid out
    // whole first to learn where the pages turn, then in parts until the parts stay put.
    std::vector<std::size_t> starts;
    document.setHtml(q(SheetHtml(sheet)));
    for (int attempt = 0; attempt < 6; ++attempt) {
        const std::vector<std::size_t> found =
            pageStarts(channelPages(document, starts.size() + 1, bodyHeight), starts);
        if (found == starts) break;
        starts = found;
        document.setHtml(q(SheetHtml(sheet, starts)));
    }
    const int pages = document.pageCount();

    // A table that still goes on over the page draws its column lines down to the page's end,
    // below the last row that fitted; each page is cut just under its last line of text.
    const qreal slack = QFontMetricsF(font, &device).height() * 0.4;
    std::vector<qreal> textBottom(std::size_t(pages), 0);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF r = document.documentLayout()->blockBoundingRect(block);
        const int index = int(r.top() / bodyHeight);
        if (r.height() > 0 && index >= 0 && index < pages)
            textBottom[std::size_t(index)] =
                std::max(textBottom[std::size_t(index)], r.bottom() - index * bodyHeight);
    }

    bool first = true;
    for (int page = 1; page <= pages; ++page) {
        if (span.first > 0 && page < span.first) continue;
        if (span.last > 0 && page > span.last) break;
        if (!first) device.newPage();
        first = false;

        // Only what lies above the cut is drawn: a clip hides a line from the eye, not from the
        // text layer, and the next page's first line would be found on this one too.
        const qreal cut = std::min(bodyHeight, textBottom[std::size_t(page - 1)] + slack);
        const QRectF body(0, (page - 1) * bodyHeight, width, cut - 1);
        painter.save();
        painter.setClipRect(QRectF(0, 0, width, bodyHeight));
        painter.translate(0, -body.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = body;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        // The layout sets clips of its own while it draws tables, so the cut is painted over.
        painter.fillRect(QRectF(0, cut, width, bodyHeight - cut), Qt::white);

        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, bodyHeight, width, footer), Qt::AlignHCenter | Qt::AlignBottom,
                         q(PageFooter(sheet, page, pages)));
    }
    painter.end();
    return pages;
}

QByteArray SheetPdf(const ChannelSheet& sheet, Paper paper) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setTitle(q(sheet.title));
        writer.setCreator(q(sheet.title));
        writer.setPageLayout(
            QPageLayout(QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4),
                        QPageLayout::Portrait,
                        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres,
                                  kMarginMillimetres),
                        QPageLayout::Millimeter));
        if (RenderSheet(sheet, writer) == 0) return {};
    }  // the writer finishes the file as it goes
    return RemapTextLayer(bytes, textReplacements());
}

std::optional<std::string> WriteSheetPdf(const ChannelSheet& sheet, Paper paper,
                                         const std::string& path) {
    const QByteArray bytes = SheetPdf(sheet, paper);
    if (bytes.isEmpty())
        return Pick(sheet.lang, "The sheet could not be laid out.", "无法排版打印页。");
    return WriteFileAtomically(path, bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace radiocps::printing
