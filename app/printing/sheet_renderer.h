#pragma once
// Puts the channel sheet on paper: the pages of a printer, of a print preview or of a PDF
// file, with the page number at the foot of every page.

#include <QByteArray>
#include <optional>
#include <string>

#include "app/printing/channel_sheet.h"

class QLocale;
class QPagedPaintDevice;

namespace radiocps::printing {

enum class Paper { A4, Letter };

// Letter where the locale measures in US units, A4 everywhere else.
Paper PaperForLocale(const QLocale& locale);

// Pages to paint, from 1, both included; 0 and 0: every page.
struct PageSpan {
    int first = 0;
    int last = 0;
};

// Paints the sheet on `device`, begun and ended here, in the page layout the device has.
// Gives the number of pages the sheet takes, or 0 when the device cannot be painted on.
int RenderSheet(const ChannelSheet& sheet, QPagedPaintDevice& device, PageSpan span = {});

// The sheet as a PDF file's bytes, on the given paper with 15 mm margins; empty on failure.
QByteArray SheetPdf(const ChannelSheet& sheet, Paper paper);

// Writes the PDF file; on failure the system's reason, and an older file at `path` stays whole.
std::optional<std::string> WriteSheetPdf(const ChannelSheet& sheet, Paper paper,
                                         const std::string& path);

}  // namespace radiocps::printing
