#pragma once
// The channel sheet from the File menu: Print (after the printer dialog), Print Preview and
// Export PDF. A cancelled dialog ends the command without a word; a sheet that could not be
// printed or written says so.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "core/app_context.h"

class QPrinter;
class QPrintPreviewDialog;

namespace radiocps {

class SheetCommands {
public:
    SheetCommands(AppContext& context, QWidget* parent);

    void Print();
    void Preview();
    void ExportPdf();

    // The printer dialog: true when the user confirmed; it may change the printer's settings.
    std::function<bool(QPrinter&)> choosePrinter;
    // Shows the preview window until the user closes it.
    std::function<void(QPrintPreviewDialog&)> runPreview;
    // The date the sheet shows (today's, in ISO form, unless a test sets it).
    std::function<std::string()> today;

private:
    void paint(QPrinter& printer);

    AppContext& context_;
    QPointer<QWidget> parent_;
};

// "D:\radios\site.dat" -> "D:\radios\site.pdf"; "Untitled" -> "Untitled.pdf".
std::string PdfNameFor(const std::string& dataFileName);

}  // namespace radiocps
