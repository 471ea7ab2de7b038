#pragma once
// The channel table on the clipboard, without widgets. Copied channels go out twice: as
// tab-separated text with a header line (the visible columns, as the table shows them), which
// a spreadsheet takes, and as this program's own text holding the exact records, names and
// map bits. Pasting our own text puts the channels back byte for byte; tab-separated text
// is stored cell by cell with the rules of typing into the cell, and the lines that fail are
// reported while the others are pasted.

#include <optional>
#include <string>
#include <vector>

#include "editors/channels/channel_operations.h"
#include "editors/channels/channel_record_model.h"

namespace radiocps::channel_clipboard {

// The clipboard format of our own text.
inline constexpr const char* kMimeType = "application/x-radiocps-channels";

// Table rows (3-202) as tab-separated text: a header line, then one line per row.
std::string ToTsv(const ChannelRecordModel& model, const std::vector<int>& rows);

// The channels of the rows as our own text, and back; nullopt when the text is not ours or
// is damaged (then nothing is pasted).
std::string ToOwnFormat(const MemoryImage& image, const std::vector<int>& channels);
std::optional<std::vector<channel_ops::ChannelSlot>> FromOwnFormat(const std::string& text);

struct PasteResult {
    int pasted = 0;                     // lines stored
    std::vector<std::string> failures;  // "Line 3: ...", in the current language
    std::vector<int> rows;              // the table rows pasted into
};

// Our own channels from table row `firstRow` on; the ones that would run past channel 199
// are reported as failures.
PasteResult PasteOwn(AppContext& context, int firstRow,
                     const std::vector<channel_ops::ChannelSlot>& copied);

// Tab-separated text from table row `firstRow` on. Columns are named by a header line (in
// either language) or, without one, follow the visible columns from RX Freq on (a leading
// CH column is recognised by the count). A line is checked whole before anything of it is
// stored: a frequency outside the bands, a tone or value that is not in its list, or a name
// the name cell would not take fails the line.
PasteResult PasteTsv(ChannelRecordModel& model, int firstRow, const std::string& text);

}  // namespace radiocps::channel_clipboard
