#include "app/printing/sheet_renderer.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <vector>

#include "app/printing/sheet_html.h"
#include "core/atomic_file.h"

namespace radiocps::printing {

namespace {

constexpr qreal kFontPoints = 8.5;
constexpr qreal kMarginMillimetres = 15;
constexpr int kPdfResolution = 300;

QString q(const std::string& text) { return QString::fromStdString(text); }

// Chinese texts want a CJK face for every character, so that digits and Han characters sit on
// one baseline; the families are tried in order.
QFont sheetFont(int lang) {
    QFont font;
    if (lang == kChinese)
        font.setFamilies({"Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei",
                          "Microsoft YaHei", "SimSun"});
    else
        font.setFamilies({"DejaVu Sans", "Liberation Sans", "Arial", "Helvetica"});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kFontPoints);
    return font;
}

}  // namespace

Paper PaperForLocale(const QLocale& locale) {
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? Paper::Letter : Paper::A4;
}

int RenderSheet(const ChannelSheet& sheet, QPagedPaintDevice& device, PageSpan span) {
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    const QFont font = sheetFont(sheet.lang);

    // The document is laid out in the device's own units, so points stay points on paper.
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    // Lines break between words only: a frequency split over two lines would misread.
    QTextOption wrapping = document.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrapping);
    document.setHtml(q(SheetHtml(sheet)));

    const qreal width = device.width();
    const qreal footer = QFontMetricsF(font, &device).height() * 2;
    const qreal bodyHeight = device.height() - footer;
    document.setPageSize(QSizeF(width, bodyHeight));
    const int pages = document.pageCount();

    // A table that goes on over the page draws its column lines down to the page's end, below
    // the last row that fitted; each page is cut just under its last line of text instead.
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

        const QRectF body(0, (page - 1) * bodyHeight, width, bodyHeight);
        painter.save();
        painter.setClipRect(QRectF(0, 0, width, bodyHeight));
        painter.translate(0, -body.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = body;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        // The layout sets clips of its own while it draws tables, so the cut is painted over.
        const qreal cut = std::min(bodyHeight, textBottom[std::size_t(page - 1)] + slack);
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
    return bytes;
}

std::optional<std::string> WriteSheetPdf(const ChannelSheet& sheet, Paper paper,
                                         const std::string& path) {
    const QByteArray bytes = SheetPdf(sheet, paper);
    if (bytes.isEmpty())
        return Pick(sheet.lang, "The sheet could not be laid out.", "无法排版打印页。");
    return WriteFileAtomically(path, bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace radiocps::printing
