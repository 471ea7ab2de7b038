#pragma once
// The shapes channel lists come in, as data: each layout is a table of its column headings and
// the channel field each heading gives. A list's header line picks its layout; a column mapping
// ("Freq=rxFreq,Ton=txTone") makes a layout of any other header. Rows of every layout are then
// read by the same reader, with the same checks and the same placement.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace radiocps {

// What a list's column gives, by the name a column mapping uses for it.
enum class ListField {
    Channel,    // channel number 0-199, as the channel table shows it
    RxFreq,     // MHz
    TxFreq,     // MHz; empty: no TX (unless Duplex says otherwise)
    Duplex,     // +, -, s / simplex, x / split, off; plus / minus as words
    Offset,     // MHz of a + or - duplex; the TX frequency of a split one
    TxTone,     // the tone sent: "67.0", "D023N", "023N"; empty, None or Off for none
    RxTone,     // the tone decoded, as TxTone
    ToneMode,   // Off, Tone (sent only), TSQL (both ways), DCS (both ways)
    ToneCode,   // the tone or DCS code of ToneMode
    Name,
    CallSign,   // the name when the list has no Name (or it is empty)
    City,       // the name when there is neither
    Mode,       // FM (wide) or NFM (narrow); other modes are refused
    Scan,       // Y / N
    Skip,       // S leaves the channel out of the scan list
    Power,      // Low, Mid, High
    Bcl,
    MuteType,
    PttId,
    OptSignal,
    CallGroup,
    Scramble,
    Latitude,   // decimal degrees, north positive
    Longitude,  // decimal degrees, east positive
    Count
};

// "rxFreq", as a mapping names it.
std::string ListFieldName(ListField field);
// The field a mapping names, in any case; rToneFreq and cToneFreq are read as txTone and rxTone.
std::optional<ListField> ListFieldNamed(std::string_view name);
// "channel, rxFreq, ...", for a message.
std::string ListFieldNames();

enum class ListLayoutKind { Common, RepeaterDirectory, DealerTable, MemoryManager, Mapped };

struct ListLayoutColumn {
    std::vector<std::string> headings;  // the spellings, compared in any case
    ListField field;
    bool required;  // the layout is recognised only with it
};

struct ListLayout {
    ListLayoutKind kind;
    const char* english;  // "a repeater directory export"
    const char* chinese;
    std::vector<ListLayoutColumn> columns;  // empty for the common layout (read by its own table)
};

// Every layout, the common one first.
const std::vector<ListLayout>& ListLayouts();
const ListLayout& ListLayoutOf(ListLayoutKind kind);
// "a repeater directory export (CALLSIGN, DOWNLINK_FREQUENCY, ...)" for each layout, one per
// line, for the message refusing a header; the common layout with `commonColumns`.
std::string KnownLayoutsText(const std::vector<std::string>& commonColumns, int lang);

// A header read as a layout of fields.
struct ListHeader {
    ListLayoutKind kind = ListLayoutKind::Mapped;
    std::vector<std::optional<ListField>> fieldOfColumn;  // by the header's columns
    std::vector<std::string> unknown;                     // headings no field takes (escaped)
    std::vector<std::string> errors;
};

// A heading as layouts compare it: trimmed, in lower case, inner blanks as one.
std::string HeadingKey(std::string_view heading);

// The non-common layout whose required headings the header has, or none.
std::optional<ListHeader> MatchListLayout(const std::vector<std::string>& header, int lang);

// The key a mapping is kept under for lists of this header ("h" and 16 hex digits): the same
// for the same headings in any case and spacing.
std::string ListMappingKey(const std::vector<std::string>& header);

// A column mapping "Heading=field,Heading=field"; errors for a heading the header lacks, a
// field not known, a field given twice or a malformed entry.
ListHeader MapListHeader(const std::vector<std::string>& header, std::string_view mapping,
                         int lang);

}  // namespace radiocps
