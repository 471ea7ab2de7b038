#pragma once
// The channel sheet as the HTML a QTextDocument lays out: every text escaped, tables with a
// header row that repeats on each page, and the settings starting on a page of their own.

#include <string>
#include <vector>

#include "app/printing/channel_sheet.h"

namespace radiocps::printing {

// `channelPageStarts`: the channel rows that begin a new page, where the table is closed
// and opened again (none: one table, which the layout breaks where it must).
std::string SheetHtml(const ChannelSheet& sheet,
                      const std::vector<std::size_t>& channelPageStarts = {});

// A text as HTML: markup characters escaped, "\n" as a line break.
std::string EscapeHtml(const std::string& text);

}  // namespace radiocps::printing
