#pragma once
// The printed channel sheet as texts: a header naming the program, the band, the file and the
// date; the programmed channels with every column the channel table shows; then the optional
// features and the FM/AM lists. Every text is one the windows show, taken from their models
// in the context's language, so the sheet never disagrees with the screen.

#include <string>
#include <utility>
#include <vector>

#include "core/app_context.h"

namespace radiocps::printing {

struct SheetTable {
    std::string caption;                         // above the table; may be empty
    std::vector<std::string> header;             // one text per column; none: no header row
    std::vector<std::vector<std::string>> rows;  // a "\n" in a text starts a new line
    bool pairs = false;                          // rows of (label, value) pairs, no grid lines
    std::vector<std::string> boxes;              // check boxes after the rows: "☑ AM"
    std::string whenEmpty;                       // said instead of a table without rows
};

// How a check box prints: its mark and its caption.
inline constexpr const char* kCheckedBox = "☑";
inline constexpr const char* kUncheckedBox = "☐";

struct ChannelSheet {
    int lang = kEnglish;
    std::string title;  // the program and the bands, as the main window's caption begins
    std::vector<std::pair<std::string, std::string>> facts;  // band, file name, date, count
    SheetTable channels;
    std::string settingsTitle;         // heads the page with the settings
    std::vector<SheetTable> settings;  // one per frame of the features window, then FM, AM
    std::string pageText;              // "Page %1 of %2"
};

// Lays out the sheet of the context's image. The image is not touched: the channel table's
// loading (which drops out-of-band channels) runs on a copy. `date` is printed as given.
ChannelSheet BuildChannelSheet(const AppContext& context, const std::string& date);

// The footer of page `page` (from 1) of `pages`.
std::string PageFooter(const ChannelSheet& sheet, int page, int pages);

}  // namespace radiocps::printing
