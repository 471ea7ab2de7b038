#pragma once
// The channel sheet as the HTML a QTextDocument lays out: every text escaped, tables with a
// header row that repeats on each page, and the settings starting on a page of their own.

#include <string>

#include "app/printing/channel_sheet.h"

namespace radiocps::printing {

std::string SheetHtml(const ChannelSheet& sheet);

// A text as HTML: markup characters escaped, "\n" as a line break.
std::string EscapeHtml(const std::string& text);

}  // namespace radiocps::printing
