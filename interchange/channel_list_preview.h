#pragma once
// What importing a channel list would change, before anything changes: one row per changed
// value (channel, field, old, new) as the compare window lists them, and the rows left out
// with their reasons. The program's preview and the command line's --dry-run show the same.

#include <string>
#include <vector>

#include "core/memory_image.h"
#include "interchange/channel_csv.h"

namespace radiocps {

struct ListPreviewRow {
    std::string channel;  // "5"; empty for a byte no channel field explains
    std::string field;    // the channel table's heading ("RX Freq"), or "Byte 0x0E20"
    std::string before, after;
};

struct ListPreview {
    std::vector<ListPreviewRow> changes;
    std::vector<std::string> refused;  // the rows' errors, then the rows left out
};

// `result` is an import of a list onto `base` (with skipping, so the good rows are in it).
ListPreview PreviewListImport(const MemoryImage& base, const ChannelCsvImport& result, int lang);

// Tab-separated lines: the captions, each change, then the refused rows under a heading.
std::string ListPreviewText(const ListPreview& preview, int lang);

}  // namespace radiocps
