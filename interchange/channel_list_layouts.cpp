/*
 * Turns the header row of a channel list into a ListHeader, which says what channel field each
 * column gives. MatchListLayout looks for a built-in layout whose required headings are present,
 * while MapListHeader follows a mapping written by the user. Both compare headings through
 * HeadingKey and hand each recognised column to noteField, which stores the field or adds an
 * error. Problems with the header are collected as text in the result, so one call can report
 * several of them.
 */
#include "interchange/channel_list_layouts.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/printable_text.h"
#include "core/string_table.h"
#include "interchange/csv_text.h"

namespace radiocps {

namespace {

// Indexed by the value of ListField, so the order must follow the enum exactly. A missing name
// would still compile and leave a null pointer at the end of the array.
constexpr std::array<const char*, std::size_t(ListField::Count)> kFieldNames = {
    "channel", "rxFreq",   "txFreq",   "duplex",   "offset",    "txTone",    "rxTone",
    "toneMode", "toneCode", "name",    "callSign", "city",      "mode",      "scan",
    "skip",    "power",    "bcl",      "muteType", "pttId",     "optSignal", "callGroup",
    "scramble", "latitude", "longitude"};

using F = ListField;

// MatchListLayout takes the first entry that fits, so the order decides when a header satisfies
// two layouts. "RX Freq" belongs to both the dealer's table and the memory manager's; the other
// required headings, such as "Memory", tell them apart. In each column the first spelling is the
// one KnownLayoutsText shows.
const std::vector<ListLayout> kLayouts = {
    {ListLayoutKind::Common, "the common layout", "通用格式", {}},
    // A repeater directory's data-exchange export: the radio receives on the repeater's
    // downlink and sends on its uplink.
    {ListLayoutKind::RepeaterDirectory,
     "a repeater directory export",
     "中继台目录导出",
     {{{"CALLSIGN"}, F::CallSign, false},
      {{"DOWNLINK_FREQUENCY"}, F::RxFreq, true},
      {{"UPLINK_FREQUENCY"}, F::TxFreq, false},
      {{"OFFSET"}, F::Duplex, false},
      {{"UPLINK_CTCSS"}, F::TxTone, false},
      {{"DOWNLINK_CTCSS"}, F::RxTone, false},
      {{"NEAR_CITY"}, F::City, false},
      {{"LATITUDE"}, F::Latitude, false},
      {{"LONGITUDE"}, F::Longitude, false}}},
    // The table a customer mails to a dealer: one channel a row, tones as the radio shows them.
    {ListLayoutKind::DealerTable,
     "a dealer's table",
     "经销商表格",
     {{{"Channel", "Channel #", "CH", "Ch #", "Channel No", "Channel No."}, F::Channel, true},
      {{"Rx freq", "Rx frequency", "Rx MHz"}, F::RxFreq, true},
      {{"Tx freq", "Tx frequency", "Tx MHz"}, F::TxFreq, true},
      {{"Tx tone", "Tx CTCSS/DCS"}, F::TxTone, false},
      {{"Rx tone", "Rx CTCSS/DCS"}, F::RxTone, false},
      {{"Name", "Channel name", "Alias"}, F::Name, false},
      {{"Power"}, F::Power, false},
      {{"Mode"}, F::Mode, false},
      {{"Scan"}, F::Scan, false}}},
    {ListLayoutKind::MemoryManager,
     "another memory manager's layout",
     "其他存储管理程序的格式",
     {{{"Memory"}, F::Channel, true},
      {{"RX Freq"}, F::RxFreq, true},
      {{"Shift"}, F::Duplex, false},
      {{"TX Shift/Freq"}, F::Offset, false},
      {{"CTCSS/DCS"}, F::ToneMode, false},
      {{"Tone/Code"}, F::ToneCode, false},
      {{"Name"}, F::Name, false},
      {{"Scan"}, F::Scan, false},
      {{"Mode"}, F::Mode, false},
      {{"Power"}, F::Power, false}}},
    {ListLayoutKind::Mapped, "the column mapping", "列映射", {}},
};

std::string joined(const std::vector<std::string>& items, const char* separator = ", ") {
    std::string text;
    // The separator goes in front of an item only once the text holds something, so "a" and "b"
    // give "a, b" and an empty list gives an empty string.
    for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
    return text;
}

// Each field once: a second column giving a field is an error.
void noteField(ListHeader& header, std::size_t column, ListField field,
               const std::vector<std::string>& headings, int lang) {
    for (std::size_t i = 0; i < header.fieldOfColumn.size(); ++i)
        if (header.fieldOfColumn[i] == field) {
            // The column that claimed the field first keeps it. The later one stays without a
            // field, so a reader never finds two columns for the same value.
            header.errors.push_back(
                std::string(Pick(lang, "row 1: the columns ", "第 1 行：")) +
                QuotedText(TrimmedCell(headings[i])) + Pick(lang, " and ", " 和 ") +
                QuotedText(TrimmedCell(headings[column])) +
                Pick(lang, " both give ", " 都给出 ") + ListFieldName(field));
            return;
        }
    header.fieldOfColumn[column] = field;
}

}  // namespace

// ListField::Count is not a valid argument: it would index one past the last name.
std::string ListFieldName(ListField field) { return kFieldNames[std::size_t(field)]; }

std::optional<ListField> ListFieldNamed(std::string_view name) {
    const std::string key = AsciiLower(TrimmedCell(name));
    // These two spellings are not in kFieldNames, so they need tests of their own. The key is
    // already in lower case, and the literals must be too.
    if (key == "rtonefreq") return ListField::TxTone;
    if (key == "ctonefreq") return ListField::RxTone;
    for (std::size_t i = 0; i < kFieldNames.size(); ++i)
        if (AsciiLower(kFieldNames[i]) == key) return ListField(i);
    return std::nullopt;
}

std::string ListFieldNames() {
    return joined(std::vector<std::string>(kFieldNames.begin(), kFieldNames.end()));
}

const std::vector<ListLayout>& ListLayouts() { return kLayouts; }

const ListLayout& ListLayoutOf(ListLayoutKind kind) {
    // The result of the search is dereferenced untested, which holds only while kLayouts has an
    // entry for every ListLayoutKind. A new kind needs its entry there.
    return *std::find_if(kLayouts.begin(), kLayouts.end(),
                         [kind](const ListLayout& l) { return l.kind == kind; });
}

std::string KnownLayoutsText(const std::vector<std::string>& commonColumns, int lang) {
    std::string text;
    for (const ListLayout& layout : kLayouts) {
        // A mapping has no headings of its own to show.
        if (layout.kind == ListLayoutKind::Mapped) continue;
        std::vector<std::string> headings;
        if (layout.kind == ListLayoutKind::Common) headings = commonColumns;
        // A star marks a heading the layout is not recognised without, as in
        // "DOWNLINK_FREQUENCY*".
        for (const ListLayoutColumn& c : layout.columns)
            headings.push_back(c.headings.front() + (c.required ? "*" : ""));
        // The common layout has no column table here, so its first heading gets the star directly.
        // This needs commonColumns to hold at least one heading.
        if (layout.kind == ListLayoutKind::Common) headings.front() += "*";
        text += std::string("\n  ") + Pick(lang, layout.english, layout.chinese) + ": " +
                joined(headings);
    }
    return text;
}

std::string HeadingKey(std::string_view heading) {
    std::string key;
    for (char c : AsciiLower(TrimmedCell(heading))) {
        // Tabs become blanks before the test for repeated blanks, so a tab beside a space also
        // shrinks to one: "Rx", tab, space, "Freq" gives "rx freq".
        if (c == '\t') c = ' ';
        if (c == ' ' && (key.empty() || key.back() == ' ')) continue;
        key += c;
    }
    return key;
}

std::string ListMappingKey(const std::vector<std::string>& header) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const std::string& heading : header) {
        // The line feed closes each heading, so "ab","c" and "a","bc" hash differently. The order
        // of the columns counts as well. Any change to HeadingKey or to this hash changes the
        // keys, and mappings kept under the old ones would no longer be found.
        for (const char c : HeadingKey(heading) + '\n') {
            // Where char is signed, a byte above 0x7F would otherwise be sign-extended and flip
            // the upper bits of the hash, giving another key than on a platform with unsigned
            // char.
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    }
    static const char* const kDigits = "0123456789abcdef";
    std::string key = "h";
    // Shifts 60 down to 0 in steps of 4 give 16 digits, highest first, with leading zeros kept.
    for (int shift = 60; shift >= 0; shift -= 4) key += kDigits[(hash >> shift) & 0xF];
    return key;
}

std::optional<ListHeader> MatchListLayout(const std::vector<std::string>& header, int lang) {
    std::vector<std::string> keys;
    for (const std::string& h : header) keys.push_back(HeadingKey(h));
    for (const ListLayout& layout : kLayouts) {
        // Without this, a layout with no columns would pass the all_of test below for any header,
        // and the common layout would always win.
        if (layout.columns.empty()) continue;
        // Gives the first header column that has any of the spellings, or -1. Index 0 is a real
        // column, hence the >= 0 below.
        auto columnOf = [&](const ListLayoutColumn& c) {
            for (std::size_t i = 0; i < keys.size(); ++i)
                for (const std::string& h : c.headings)
                    if (keys[i] == HeadingKey(h)) return int(i);
            return -1;
        };
        if (!std::all_of(layout.columns.begin(), layout.columns.end(),
                         [&](const ListLayoutColumn& c) { return !c.required || columnOf(c) >= 0; }))
            continue;
        // From here the layout is settled. A field given twice, say by "CH" and "Channel No",
        // becomes an error in this result and does not send the search on to the next layout.
        ListHeader result;
        result.kind = layout.kind;
        result.fieldOfColumn.assign(header.size(), std::nullopt);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].empty()) continue;
            bool known = false;
            for (const ListLayoutColumn& c : layout.columns)
                for (const std::string& h : c.headings)
                    if (!known && keys[i] == HeadingKey(h)) {
                        noteField(result, i, c.field, header, lang);
                        // Set even when noteField refuses the column, so a duplicate is reported
                        // as an error but not also as unknown. It also stops a second matching
                        // spelling from making the column clash with itself.
                        known = true;
                    }
            if (!known) result.unknown.push_back(EscapedText(TrimmedCell(header[i])));
        }
        return result;
    }
    return std::nullopt;
}

ListHeader MapListHeader(const std::vector<std::string>& header, std::string_view mapping,
                         int lang) {
    ListHeader result;
    result.fieldOfColumn.assign(header.size(), std::nullopt);
    std::size_t start = 0;
    std::string pending;  // a heading's text before a comma it holds ("Freq, MHz")
    // The <= gives one last, empty piece after a trailing comma. For "abc," that piece brings the
    // pending "abc," to the malformed-entry error; with < it would vanish silently.
    while (start <= mapping.size()) {
        std::size_t end = mapping.find(',', start);
        if (end == std::string_view::npos) end = mapping.size();
        const std::string_view piece = mapping.substr(start, end - start);
        start = end + 1;
        // No field name holds a comma: a piece without "=" before another piece is part of the
        // next entry's heading.
        if (piece.find('=') == std::string_view::npos && end < mapping.size()) {
            pending += std::string(piece) + ",";
            continue;
        }
        // "Freq, MHz=rxFreq" is cut into "Freq" and " MHz=rxFreq"; joined again with the comma
        // they are the whole entry.
        const std::string whole = pending + std::string(piece);
        pending.clear();
        const std::string_view entry = whole;
        if (TrimmedCell(entry).empty()) continue;
        // The last "=" divides the entry, since a heading may hold one and no field name does:
        // "A=B=rxFreq" maps the heading "A=B".
        const std::size_t equals = entry.rfind('=');
        if (equals == std::string_view::npos) {
            result.errors.push_back(QuotedText(entry) +
                                    Pick(lang, ": a mapping entry is Heading=field",
                                         "：映射项应为 列名=字段"));
            continue;
        }
        const std::string heading = HeadingKey(entry.substr(0, equals));
        const std::string_view fieldName = entry.substr(equals + 1);
        const std::optional<ListField> field = ListFieldNamed(fieldName);
        if (!field) {
            result.errors.push_back(QuotedText(TrimmedCell(fieldName)) +
                                    Pick(lang, " is no field; the fields are: ",
                                         " 不是字段；可用字段：") +
                                    ListFieldNames());
            continue;
        }
        // If the header repeats a heading, only its first column is mapped; the others end up in
        // the unknown list below.
        const auto column = std::find_if(header.begin(), header.end(), [&](const std::string& h) {
            return HeadingKey(h) == heading;
        });
        if (column == header.end()) {
            std::vector<std::string> headings;
            for (const std::string& h : header) headings.push_back(EscapedText(TrimmedCell(h)));
            result.errors.push_back(QuotedText(TrimmedCell(entry.substr(0, equals))) +
                                    Pick(lang, " is not a column of the list (", " 不是列表的列（") +
                                    joined(headings) + Pick(lang, ")", "）"));
            continue;
        }
        noteField(result, std::size_t(column - header.begin()), *field, header, lang);
    }
    // Runs after all entries, when it is settled which columns have no field. A column that
    // noteField refused is listed here too, besides its error.
    for (std::size_t i = 0; i < header.size(); ++i)
        if (!result.fieldOfColumn[i] && !TrimmedCell(header[i]).empty())
            result.unknown.push_back(EscapedText(TrimmedCell(header[i])));
    return result;
}

}  // namespace radiocps
