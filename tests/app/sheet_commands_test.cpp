// Print, Print Preview and Export PDF from the main window's File menu.
#include "app/sheet_commands.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "app/tool_layout.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/pdf_tools.h"

namespace radiocps {
namespace {

using testing::Shell;

// Clicks the File menu's print, preview and PDF tools in a scratch shell and checks what comes
// out. Hooks on SheetCommands take the place of the printer and preview dialogs, and the scripted
// prompter answers the save dialog, so no test waits for a user. Printed and exported sheets are
// PDF files whose text is read back. The hooks capture the test's locals by reference, so changing
// a variable steers the next click.
bool exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(SheetCommands, PrintAfterTheDialogOnlyAndThePagesAsked) {
    Shell s;
    SheetCommands& sheets = s.form->sheetCommands();
    const std::string out = s.path("printed.pdf");
    int dialogs = 0;
    bool confirm = false;
    int from = 0, to = 0;
    // Stands in for the printer dialog: true means accepted. The output goes to a file even when
    // the answer is false, so a missing file afterwards shows that nothing was printed. While from
    // is 0 the page range is left alone.
    sheets.choosePrinter = [&](QPrinter& printer) {
        ++dialogs;
        printer.setOutputFileName(QString::fromStdString(out));
        if (from) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
        return confirm;
    };

    // Cancelled: nothing printed, nothing said.
    s.click("miPrint");
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(exists(out));
    EXPECT_TRUE(s.prompter.messages.empty());

    confirm = true;
    s.click("miPrint");
    const std::string text = testing::PdfText(out);
    EXPECT_TRUE(contains(text, "173.98750")) << text;
    EXPECT_TRUE(contains(text, "Optional Features"));
    EXPECT_TRUE(s.prompter.messages.empty());

    // Page 2 alone: the settings page.
    from = to = 2;
    s.click("miPrint");
    // The spaces belong to the searched text, as pdfinfo pads its labels into a column.
    EXPECT_TRUE(contains(testing::PdfInfo(out), "Pages:           1"));
    const std::string page2 = testing::PdfText(out);
    EXPECT_TRUE(contains(page2, "Optional Features"));
    // This frequency was in the full print above, so its absence shows that the other pages were
    // left out.
    EXPECT_FALSE(contains(page2, "173.98750"));
}

TEST(SheetCommands, PreviewShowsTheSheet) {
    Shell s;
    // Set after the window was opened: the preview's title must follow the language at the time of
    // the click.
    s.context.settings.Lang = kChinese;
    SheetCommands& sheets = s.form->sheetCommands();
    int pages = 0;
    QString title;
    sheets.runPreview = [&](QPrintPreviewDialog& dialog) {
        // Shown without a modal loop, which would block the test; running the pending events lets
        // the preview lay out its pages before they are counted.
        dialog.show();
        QCoreApplication::processEvents();
        title = dialog.windowTitle();
        pages = dialog.findChild<QPrintPreviewWidget*>()->pageCount();
        dialog.close();
    };
    s.click("miPrintPreview");
    EXPECT_EQ(title, QString::fromUtf8("打印预览"));
    EXPECT_GE(pages, 2);
    EXPECT_TRUE(s.prompter.messages.empty());
}

TEST(SheetCommands, ExportPdfWritesTheChosenFile) {
    Shell s;
    EXPECT_EQ(s.caption(bands::kFile, "miExportPdf"), QString::fromUtf8("Export P&DF…"));
    EXPECT_EQ(s.caption(bands::kFile, "miPrintPreview"), "Print Pre&view");

    // Cancelled: nothing written, nothing said.
    s.context.CurrentFileName = s.path("site.dat");
    s.prompter.saveChoices = {std::nullopt};
    s.click("miExportPdf");
    ASSERT_EQ(s.prompter.saveRequests.size(), 1u);
    // The suggested name comes from the current data file: same folder, with .dat replaced by
    // .pdf.
    EXPECT_EQ(s.prompter.saveRequests[0].presetPath, s.path("site.pdf"));
    EXPECT_TRUE(s.prompter.saveRequests[0].confirmOverwrite);
    EXPECT_FALSE(exists(s.path("site.pdf")));
    EXPECT_TRUE(s.prompter.messages.empty());

    s.prompter.saveChoices = {s.path("sheet.pdf")};
    s.click("miExportPdf");
    const std::string text = testing::PdfText(s.path("sheet.pdf"));
    // No site.dat was ever written to the folder; the sheet takes the name from CurrentFileName.
    EXPECT_TRUE(contains(text, "site.dat"));
    EXPECT_TRUE(contains(text, "469.98750"));
    EXPECT_TRUE(s.prompter.messages.empty());

    // A folder that is not there: said, and in the program's own words.
    s.prompter.saveChoices = {s.path("missing/sheet.pdf")};
    s.click("miExportPdf");
    ASSERT_EQ(s.prompter.messages.size(), 1u);
    EXPECT_TRUE(contains(s.prompter.messages[0].text, "The PDF file could not be written: "));
    EXPECT_EQ(s.prompter.messages[0].icon, Icon::Critical);
}

TEST(SheetCommands, PdfNameBesideTheDataFile) {
    // Backslash paths keep their form, a dot in a folder name such as a.b is not taken for an
    // extension, and a name without one just gains .pdf.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\radios\\site.dat", "C:\\radios\\site.pdf"},
        {"/home/a.b/site", "/home/a.b/site.pdf"},
        {"Untitled", "Untitled.pdf"},
    };
    for (auto [data, pdf] : cases) EXPECT_EQ(PdfNameFor(data), pdf) << data;
}

}  // namespace
}  // namespace radiocps
