/*
 * Prints, previews and exports the channel sheet. All three build the sheet from the context and
 * today's date at the moment it is needed; printing and preview share paint, while the PDF has its
 * own writer. The printer dialog, the preview and the date are callable members set in the
 * constructor, so a caller can replace them.
 */
#include "app/sheet_commands.h"

#include <QDate>
#include <QLocale>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/printing/sheet_renderer.h"

namespace radiocps {

namespace {

constexpr qreal kMarginMillimetres = 15;

// An empty span stands for the whole sheet; only a page range chosen in the dialog, such as 2 to
// 3, limits it.
printing::PageSpan spanOf(const QPrinter& printer) {
    if (printer.printRange() != QPrinter::PageRange) return {};
    return {printer.fromPage(), printer.toPage()};
}

// Called before a dialog opens, so these are starting values that the user can still change there.
void prepare(QPrinter& printer, const AppContext& context) {
    printer.setCollateCopies(true);
    printer.setDocName(QString::fromStdString(context.settings.SoftName));
    printer.setPageMargins(
        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
        QPageLayout::Millimeter);
}

}  // namespace

std::string PdfNameFor(const std::string& dataFileName) {
    const std::size_t slash = dataFileName.find_last_of("\\/");
    const std::size_t dot = dataFileName.find_last_of('.');
    // A dot counts only after the last slash: "radio.v2.dat" gives "radio.v2.pdf", but
    // "my.data/radio" has no extension and gives "my.data/radio.pdf".
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? dataFileName.substr(0, dot) : dataFileName) + ".pdf";
}

SheetCommands::SheetCommands(AppContext& context, QWidget* parent)
    : context_(context), parent_(parent) {
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, parent_);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
        return dialog.exec() == QDialog::Accepted;
    };
    runPreview = [](QPrintPreviewDialog& dialog) { dialog.exec(); };
    today = [] { return QDate::currentDate().toString(Qt::ISODate).toStdString(); };
}

void SheetCommands::paint(QPrinter& printer) {
    const printing::ChannelSheet sheet = printing::BuildChannelSheet(context_, today());
    // Zero from RenderSheet is taken as failure and reported.
    if (printing::RenderSheet(sheet, printer, spanOf(printer)) == 0)
        context_.critical(
            context_.pick("The channel sheet could not be printed.", "无法打印信道表。"));
}

void SheetCommands::Print() {
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, context_);
    if (!choosePrinter(printer)) return;
    paint(printer);
}

void SheetCommands::Preview() {
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, context_);
    QPrintPreviewDialog dialog(&printer, parent_);
    dialog.setWindowTitle(QString::fromUtf8(context_.pick("Print Preview", "打印预览")));
    // The dialog asks for painting again whenever its pages must be redrawn, for example after a
    // change of orientation, so the sheet is rebuilt each time.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter* target) { paint(*target); });
    runPreview(dialog);
}

void SheetCommands::ExportPdf() {
    if (!context_.prompter) return;
    const auto path = context_.prompter->chooseSaveFile(
        {PdfNameFor(context_.CurrentFileName),
         context_.pick("PDF File(*.pdf)|*.pdf", "PDF 文件(*.pdf)|*.pdf"), true});
    if (!path) return;
    const printing::ChannelSheet sheet = printing::BuildChannelSheet(context_, today());
    // No printer is involved here, so the paper size comes from the system's locale. A returned
    // value is the error text; none means the file was written.
    if (auto error =
            printing::WriteSheetPdf(sheet, printing::PaperForLocale(QLocale::system()), *path))
        context_.critical(
            context_.pick("The PDF file could not be written: ", "无法写入 PDF 文件：") + *error);
}

}  // namespace radiocps
