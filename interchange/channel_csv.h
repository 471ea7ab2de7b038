#pragma once
// The memory channels as a CSV list in the column layout that multi-radio programming tools
// and spreadsheets share, followed by columns of this radio's own:
//   Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,
//   RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,BCL,MuteType,PTTID,OptSignal,
//   CallGroup,Scramble
// Location is the channel number, Frequency the RX frequency in MHz; Duplex empty (TX = RX),
// "+" / "-" (Offset = |TX - RX|), "split" (Offset = TX) or "off" (no TX). Mode FM is wide,
// NFM narrow; Skip "S" leaves the channel out of the scan list. TStep and Comment are written
// for the other tools and ignored on import.
//
// Importing applies each row through the channel table's model, as if a user had typed the
// row's values into the table: a value equal to what the channel shows is not stored again,
// and the base takes only the bits of the values stored, so channels without a row, and the
// fields a row does not give, keep every bit. A name that a spreadsheet would read as a
// formula or a number is written with a leading apostrophe, which the import drops again.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_context.h"
#include "interchange/channel_list_rows.h"

namespace radiocps {

// The header line's column names, in the order export writes them.
const std::vector<std::string>& ChannelCsvColumns();

// The channels in use, one row each in channel order, with a header line; lines end in LF.
// Works on a copy of the context, so its image is not changed.
std::string ExportChannelCsv(const AppContext& context);

struct ChannelCsvImport {
    // True when `image` holds the result: the list had no errors, or skipping was asked and
    // every error belonged to a row.
    bool usable = false;
    MemoryImage image;
    // "row 5, Frequency: ..." (a row is the spreadsheet's row: the header is row 1), or a
    // message about the whole file (then `usable` stays false even when skipping).
    std::vector<std::string> errors;
    // Unknown columns (one message), rows that end early, names cut to six characters, tones
    // a channel without TX cannot send, frequencies moved onto the channel grid.
    std::vector<std::string> warnings;
    std::vector<int> skippedRows;  // with skipping: rows with errors, left out
    int importedRows = 0;
    // Rows left out whatever the skipping: beyond channel 199 when placed, without coordinates
    // when chosen by distance ("row 7: ..."). They do not stop the others.
    std::vector<std::string> leftOut;
    std::vector<int> channels;  // the channel of each imported row, in the order imported
    std::string layout;         // "a repeater directory export", in the messages' language
    std::string summary;        // "read as a repeater directory export, 37 rows"
    int rowsRead = 0;           // the list's rows, blank ones aside
    bool namesChannels = false;   // its rows say their channels
    bool hasCoordinates = false;  // it can be chosen by distance
    bool unknownHeader = false;   // refused: a header of no layout, and no mapping given
};

// Where the rows go: to the channels they name, after the last channel in use, or from a
// channel on. A list that names no channels is appended unless placed.
enum class ListPlacement { AsListed, Append, At };

struct ChannelListOptions {
    bool skipInvalid = false;
    ListPlacement placement = ListPlacement::AsListed;
    int at = 0;  // the first channel for ListPlacement::At
    // Only the rows within `withinKm` of `near` (any distance when not given), nearest first;
    // the list must have coordinates.
    std::optional<GeoPoint> near;
    std::optional<double> withinKm;
    // "Heading=field,...": reads a list of any header (see ListFieldNames).
    std::optional<std::string> mapping;
};

// Applies the rows onto the context's image (the base): each row replaces the values of its
// channel that it gives; channels without a row stay. A column the list does not have, or a
// cell missing at the end of a short row, keeps the channel's value (or the new-channel
// default); an empty Frequency deletes the channel, and a channel not in use needs one.
// Without a Duplex column a channel keeps its duplex and offset: a repeater given another
// Frequency keeps its offset (its TX moves with it), and an Offset cell is the offset of the
// channel's own duplex (the TX of a split one); a simplex or receive-only channel takes none.
// Lists over kLargestImportText bytes are refused.
ChannelCsvImport ImportChannelCsv(const AppContext& base, std::string_view text,
                                  bool skipInvalid = false);

// The same for a list of any layout the header names (the common one, a repeater directory's
// export, a dealer's table, another memory manager's), or read through a column mapping, with
// its rows placed and filtered as asked. Every layout's rows are checked and stored as the
// common layout's are; a header of no known layout is refused with its columns and the layouts.
ChannelCsvImport ImportChannelList(const AppContext& base, std::string_view text,
                                   const ChannelListOptions& options);

}  // namespace radiocps
