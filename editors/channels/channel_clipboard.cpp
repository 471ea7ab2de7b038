/*
 * Turns channels into clipboard text and back in two forms: a tab-separated table, and an own
 * format holding the raw record bytes, name bytes and map bits. Pasting goes line by line from a
 * starting row. Each line is checked before any of it is stored; a bad one is reported with its
 * line number and skipped, while later lines keep their places. PasteTsv stores through the
 * model's editing methods, whereas FromOwnFormat first parses the whole text into slots and
 * PasteOwn then writes them straight into the image.
 */
#include "editors/channels/channel_clipboard.h"

#include <array>
#include <cstdio>
#include <sstream>

#include "core/codecs.h"

namespace radiocps::channel_clipboard {

using namespace channel_table;
using channel_ops::ChannelSlot;

namespace {

constexpr const char* kOwnHeader = "radiocps-channels 1";
constexpr const char* kHex = "0123456789ABCDEF";

// A nonzero number refers to the string table; otherwise the label carries its own pair of texts.
std::string both(const Label& label, int lang) {
    if (label.number) return LoadText(lang, label.number);
    return Pick(lang, label.english, label.chinese);
}

// Comparing with both languages lets a table copied in one language be pasted in the other.
bool matches(const Label& label, const std::string& text) {
    return text == both(label, kEnglish) || text == both(label, kChinese);
}

// A spreadsheet quotes a cell that holds a quote; so do we.
std::string quoted(const std::string& cell) {
    if (cell.find('"') == std::string::npos) return cell;
    std::string out = "\"";
    for (char c : cell) {
        // Inner quotes are doubled so that the closing one can be told apart: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

// Undoes the quoting, and returns a cell without enclosing quotes unchanged.
std::string unquoted(const std::string& cell) {
    if (cell.size() < 2 || cell.front() != '"' || cell.back() != '"') return cell;
    std::string out;
    for (std::size_t k = 1; k + 1 < cell.size(); ++k) {
        out += cell[k];
        // Skips the second quote of a doubled pair, so "a""b" gives a"b. The bound k + 2 keeps the
        // closing quote from being taken as half of a pair.
        if (cell[k] == '"' && k + 2 < cell.size() && cell[k + 1] == '"') ++k;
    }
    return out;
}

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Accepts both LF and CRLF endings. Blank lines at the end, including those of nothing but tabs,
// are dropped, while blank lines in between are kept so that line numbers and target rows still
// match the text.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    while (!lines.empty() && trimmed(lines.back()).empty()) lines.pop_back();
    return lines;
}

std::vector<std::string> splitCells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // For the last cell tab is npos, and the oversized length makes substr run to the end of
        // the line. An empty line therefore gives one empty cell.
        cells.push_back(unquoted(line.substr(start, tab - start)));
        if (tab == std::string::npos) return cells;
        start = tab + 1;
    }
}

std::string hexOf(const std::uint8_t* bytes, std::size_t n) {
    std::string out;
    for (std::size_t k = 0; k < n; ++k) {
        // The high half comes first, as parseHex expects: byte 75 is written "4B".
        out += kHex[bytes[k] >> 4];
        out += kHex[bytes[k] & 15];
    }
    return out;
}

bool parseHex(const std::string& text, std::uint8_t* bytes, std::size_t n) {
    // The length must match exactly, so a shortened or lengthened field is refused before any byte
    // is read.
    if (text.size() != 2 * n) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t k = 0; k < n; ++k) {
        const int hi = nibble(text[2 * k]), lo = nibble(text[2 * k + 1]);
        if (hi < 0 || lo < 0) return false;
        // Bytes are written as they are parsed, so after a failure the target may be partly filled
        // and must be discarded.
        bytes[k] = std::uint8_t(hi * 16 + lo);
    }
    return true;
}

// "Line 2 (channel 7): <what>"; a line with no channel to go to is named by what it holds,
// "Line 2 (145.02500 AB): <what>". Lines count as in the copied text, whose first line is
// the header.
std::string failure(const AppContext& context, int line, int row, const std::string& holds,
                    const std::string& what) {
    const int lang = context.lang();
    std::string where = Pick(lang, "Line ", "第 ") + std::to_string(line) + Pick(lang, "", " 行");
    if (ChannelRecordModel::isChannelRow(row))
        where += Pick(lang, " (channel ", "（信道 ") +
                 std::to_string(ChannelRecordModel::channelOfRow(row));
    else
        where += Pick(lang, " (", "（") +
                 (holds.empty() ? std::string(Pick(lang, "empty channel", "空信道")) : holds);
    return where + Pick(lang, "): ", "）：") + what;
}

// "145.02500 AB", "145.02500", or empty for an empty channel.
std::string holding(const std::string& rx, const std::string& name) {
    if (rx.empty()) return {};
    return name.empty() ? rx : rx + " " + name;
}

std::string noChannelLeft(const AppContext& context) {
    return context.pick("no channel left after channel 199", "信道 199 之后没有信道了");
}

// Which table column each pasted cell goes to (-1: ignored), and whether the first line was
// a header.
struct ColumnMap {
    std::vector<int> columns;
    bool hasHeader = false;
};

ColumnMap mapColumns(const ChannelRecordModel& model, const std::vector<std::string>& lines) {
    ColumnMap map;
    if (lines.empty()) return map;
    // A header line: every cell names a column.
    std::vector<int> byHeader;
    // One cell that names no column turns the whole first line into data.
    bool allHeaders = true;
    for (const std::string& cell : splitCells(lines.front())) {
        int found = -1;
        for (int c = 0; c < kColumns && found < 0; ++c)
            if (matches(HeaderLabel(c), trimmed(cell))) found = c;
        if (found < 0) {
            allHeaders = false;
            break;
        }
        // The channel number and hidden columns are mapped to -1 instead of being left out, so the
        // cells after them still meet their own columns.
        byHeader.push_back(found == kLabel || model.isHidden(found) ? -1 : found);
    }
    if (allHeaders) {
        map.columns = byHeader;
        map.hasHeader = true;
        return map;
    }
    std::vector<int> visible;
    for (int c = kRxFreq; c < kColumns; ++c)
        if (!model.isHidden(c)) visible.push_back(c);
    // Without a header the cells follow the visible columns; one cell more than those is the
    // channel number of a copied table.
    if (splitCells(lines.front()).size() == visible.size() + 1) map.columns.push_back(-1);
    // The first line decides the layout for the rest. With 10 visible columns, a line of 11 cells
    // gives a map starting with -1, and a line of 10 starts directly at the RX frequency.
    map.columns.insert(map.columns.end(), visible.begin(), visible.end());
    return map;
}

// The current language's list entry for a pasted value text of either language, or none.
std::optional<std::string> choiceFor(const AppContext& context, int column,
                                     const std::string& text) {
    const FlagField* f = FlagFieldFor(column);
    if (!f) return std::nullopt;
    std::optional<int> value;
    // The first match wins, and the shown list is consulted only when no choice matches.
    for (const Choice& c : f->choices)
        if (!value && matches(c.label, text)) value = c.value;
    for (const Choice& c : f->shown)
        if (!value && matches(c.label, text)) value = c.value;
    if (!value) return std::nullopt;
    // The value is turned back into a choice's label in the current language, because that text is
    // what gets stored. A value known only to the shown list has no such label and is refused.
    for (const Choice& c : f->choices)
        if (c.value == *value) return c.label.text(context);
    return std::nullopt;
}

// What the cell's text box could hold: at most 9 characters, a number.
bool isFrequencyCell(const std::string& text) {
    return text.size() <= 9 && IsFrequencyText(text);
}

}  // namespace

std::string ToTsv(const ChannelRecordModel& model, const std::vector<int>& rows) {
    std::vector<int> columns;
    // Starts at the channel number, one column before the data, which is the extra leading cell
    // that mapColumns allows for.
    for (int c = kLabel; c < kColumns; ++c)
        if (!model.isHidden(c)) columns.push_back(c);
    std::string out;
    // The header and the rows share this writer, so they have the same columns in the same order,
    // and a header line can be matched to its cells on pasting.
    auto line = [&](auto cellOf) {
        for (std::size_t k = 0; k < columns.size(); ++k) {
            if (k) out += '\t';
            out += quoted(cellOf(columns[k]));
        }
        out += "\r\n";
    };
    line([&](int c) { return model.headerText(c); });
    for (int row : rows) line([&](int c) { return model.cell(row, c); });
    return out;
}

std::string ToOwnFormat(const MemoryImage& image, const std::vector<int>& channels) {
    std::string out = std::string(kOwnHeader) + "\n";
    for (int n : channel_ops::Normalised(channels)) {
        const ChannelSlot slot = channel_ops::ReadSlot(image, n);
        // One line per channel: the record in hex, the name in hex, then the in-use and scan
        // digits, so "10" at the end means in use but not scanned.
        out += hexOf(slot.record.data(), slot.record.size()) + ' ' +
               hexOf(slot.name.data(), slot.name.size()) + ' ' + (slot.inUse ? '1' : '0') +
               (slot.scan ? '1' : '0') + '\n';
    }
    return out;
}

// Parsing is all or nothing: a wrong header or a single malformed line gives nullopt, so a damaged
// text never yields part of its channels.
std::optional<std::vector<ChannelSlot>> FromOwnFormat(const std::string& text) {
    std::vector<std::string> lines = splitLines(text);
    if (lines.empty() || lines.front() != kOwnHeader) return std::nullopt;
    std::vector<ChannelSlot> copied;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::istringstream in(lines[k]);
        std::string record, name, bits, extra;
        // The attempt to read a fourth field must fail, otherwise the line holds more than the
        // format allows.
        if (!(in >> record >> name >> bits) || (in >> extra) || bits.size() != 2 ||
            (bits[0] != '0' && bits[0] != '1') || (bits[1] != '0' && bits[1] != '1'))
            return std::nullopt;
        ChannelSlot slot;
        if (!parseHex(record, slot.record.data(), slot.record.size()) ||
            !parseHex(name, slot.name.data(), slot.name.size()))
            return std::nullopt;
        slot.inUse = bits[0] == '1';
        slot.scan = bits[1] == '1';
        copied.push_back(slot);
    }
    // A header without channels is refused too, as is a list longer than the memory has channels.
    if (copied.empty() || copied.size() > std::size_t(layout::kChannelCount)) return std::nullopt;
    return copied;
}

PasteResult PasteOwn(AppContext& context, int firstRow, const std::vector<ChannelSlot>& copied) {
    PasteResult result;
    const BandLimits& limits = context.bands.Limits;
    const int lang = context.lang();
    int row = firstRow;
    // The row advances even when a channel fails, so the others keep their spacing: if the second
    // of three fails, the third still goes two rows below the first.
    for (std::size_t k = 0; k < copied.size(); ++k, ++row) {
        // What the copied channel holds, read from a scratch image.
        MemoryImage scratch;
        channel_ops::WriteSlot(scratch, 0, copied[k]);
        const std::int64_t rx = DecodeFrequencyUnitsAt(scratch, layout::channelRecord(0));
        const std::int64_t tx =
            DecodeFrequencyUnitsAt(scratch, layout::channelRecord(0) + kTxBytes);
        // A receive frequency of zero or less counts as an empty channel, which skips the band
        // checks and is pasted as an empty slot.
        const bool empty = rx <= 0;
        const std::string rxText = empty ? std::string() : FormatFrequency(rx);
        // The copied text's header is line 1.
        const int line = int(k) + 2;
        if (!ChannelRecordModel::isChannelRow(row)) {
            result.failures.push_back(failure(context, line, row,
                                              holding(rxText, DecodeName(scratch, 0)),
                                              noChannelLeft(context)));
            continue;
        }
        // The bands may have changed since the copy: a channel they cannot hold is not pasted,
        // as a typed frequency outside them is not taken.
        std::string problem;
        if (!empty && !IsInBand(limits, rx))
            problem = both(HeaderLabel(kRxFreq), lang) + " " + rxText;
        else if (!empty && tx > 0 && !IsInBand(limits, tx))
            problem = both(HeaderLabel(kTxFreq), lang) + " " + FormatFrequency(tx);
        if (!problem.empty()) {
            result.failures.push_back(
                failure(context, line, row, {},
                        problem + Pick(lang, " is outside the bands", " 超出频段范围")));
            continue;
        }
        // The maps say what the record holds: an empty channel has neither bit, a programmed
        // one is in use and scans as its record says.
        ChannelSlot slot = empty ? channel_ops::EmptySlot() : copied[k];
        if (!empty) {
            slot.inUse = true;
            // Relies on kScan having a flag field, since the pointer is used without a test.
            const FlagField& scan = *FlagFieldFor(kScan);
            slot.scan = ((slot.record[std::size_t(scan.byte)] >> scan.shift) & scan.mask) != 0;
        }
        channel_ops::WriteSlot(context.image, ChannelRecordModel::channelOfRow(row), slot);
        result.rows.push_back(row);
        ++result.pasted;
    }
    return result;
}

PasteResult PasteTsv(ChannelRecordModel& model, int firstRow, const std::string& text) {
    AppContext& context = model.context();
    const std::vector<std::string> lines = splitLines(text);
    const ColumnMap map = mapColumns(model, lines);
    PasteResult result;
    int row = firstRow;
    for (std::size_t k = map.hasHeader ? 1 : 0; k < lines.size(); ++k, ++row) {
        const int lineNumber = int(k) + 1;
        const std::vector<std::string> cells = splitCells(lines[k]);
        if (!ChannelRecordModel::isChannelRow(row)) {
            // There is no channel to name here, so the RX frequency and name are picked out to
            // identify the line in the message.
            std::string rx, name;
            for (std::size_t i = 0; i < cells.size() && i < map.columns.size(); ++i) {
                if (map.columns[i] == kRxFreq) rx = trimmed(cells[i]);
                if (map.columns[i] == kChName) name = trimmed(cells[i]);
            }
            result.failures.push_back(
                failure(context, lineNumber, row, holding(rx, name), noChannelLeft(context)));
            continue;
        }
        // Check the whole line first: the texts to store, by column.
        std::array<std::optional<std::string>, kColumns> store;
        std::string problem;
        // An unset entry in store means "leave as it is", which is what columns missing from a
        // short line get. Cells beyond the mapped columns are ignored, and the first problem ends
        // the check.
        for (std::size_t i = 0; i < cells.size() && i < map.columns.size() && problem.empty();
             ++i) {
            const int c = map.columns[i];
            if (c < 0) continue;
            const std::string header = model.headerText(c);
            // Names are not trimmed, because a space is a valid name character.
            const std::string cell = c == kChName ? cells[i] : trimmed(cells[i]);
            if (c == kRxFreq || c == kTxFreq) {
                if (cell.empty()) {
                    // An empty frequency is stored as an empty text, not left unset: for RX it
                    // later deletes the channel, for TX it removes the transmit frequency.
                    store[std::size_t(c)] = cell;
                    continue;
                }
                const CheckedText checked = CheckFrequencyText(context.bands.Limits, cell);
                if (!isFrequencyCell(cell) || FrequencyUnits(cell) <= 0)
                    problem = header + " \"" + cell + "\"" +
                              context.pick(" is not a frequency", " 不是频率");
                else if (checked.outOfRange)
                    problem = header + " " + cell +
                              context.pick(" is outside the bands", " 超出频段范围");
                else
                    store[std::size_t(c)] = checked.text;
            } else if (c == kDecode || c == kEncode) {
                std::string tone = cell;
                // Entry 0 has the text of the current language, so an empty cell and either
                // language's word are mapped to it before the lookup.
                if (tone.empty() || tone == "None" || tone == "无") tone = context.tones.entry(0);
                if (!context.tones.contains(tone))
                    problem = header + " \"" + cell + "\"" +
                              context.pick(" is not a tone of the list", " 不在音频列表中");
                else
                    store[std::size_t(c)] = tone;
            } else if (c == kChName) {
                bool fits = cell.size() <= layout::kNameSize;
                // Bytes of non-ASCII characters fall outside this range whether char is signed or
                // not, so such names are refused.
                for (char ch : cell) fits = fits && ch >= 32 && ch <= 122;
                if (!fits)
                    problem = header + " \"" + cell + "\"" +
                              context.pick(" does not fit (6 characters, space to z)",
                                           " 不合规（最多 6 个字符，空格至 z）");
                else
                    store[std::size_t(c)] = cell;
            } else if (!cell.empty()) {
                // An empty cell does not get here, so the setting keeps its present value.
                if (std::optional<std::string> entry = choiceFor(context, c, cell))
                    store[std::size_t(c)] = *entry;
                else
                    problem = header + " \"" + cell + "\"" +
                              context.pick(" is not one of its entries", " 不在可选项中");
            }
        }
        const auto& rx = store[kRxFreq];
        const auto& tx = store[kTxFreq];
        // A pasted RX cell decides; without one, the present state of the row does.
        const bool willBeEmpty = rx ? rx->empty() : model.isEmptyRow(row);
        const std::string none = context.tones.entry(0);
        if (problem.empty() && !willBeEmpty) {
            // A pasted TX cell decides first, then the TX the row already has. On an empty row, an
            // RX without a TX cell also counts, so "145.02500" with an Encode tone is accepted
            // there, but not when the TX cell is present and empty.
            const bool hasTx = tx ? !tx->empty()
                                  : !model.cell(row, kTxFreq).empty() ||
                                        (rx && model.isEmptyRow(row));  // a new channel: TX = RX
            if (store[kEncode] && *store[kEncode] != none && !hasTx)
                problem = context.pick("an Encode tone needs a TX frequency", "编码需要发射频率");
        }
        if (problem.empty() && willBeEmpty) {
            // Typing into an empty channel starts with its RX frequency, and an emptied
            // channel has no settings.
            bool anything = false;
            // Tones equal to entry 0 do not count as settings. Empty tone cells were turned into
            // that text above, and a copied empty channel would otherwise be refused.
            for (int c = kTxFreq; c < kColumns; ++c)
                anything = anything || (store[std::size_t(c)] && !store[std::size_t(c)]->empty() &&
                                        *store[std::size_t(c)] != none);
            if (anything)
                problem = context.pick("settings without an RX frequency",
                                       "没有接收频率却给出了其他设置");
        }
        if (!problem.empty()) {
            // Nothing of this line has been stored yet, so the channel stays exactly as it was.
            result.failures.push_back(failure(context, lineNumber, row, {}, problem));
            continue;
        }

        // Store it as typing would, cell by cell.
        if (rx) {
            if (rx->empty())
                model.DeleteChannel(row);
            else if (*rx != model.cell(row, kRxFreq))
                model.StoreRx(row, *rx);
        }
        // Asked again after the RX step, which may have created or deleted the channel.
        if (!model.isEmptyRow(row)) {
            // TX comes before the tones, because an Encode tone needs a TX frequency to be there.
            if (tx) {
                if (tx->empty())
                    model.RemoveTx(row);
                else if (*tx != model.cell(row, kTxFreq))
                    model.StoreTx(row, *tx);
            }
            // Relies on the column order: the tones and list settings lie from kDecode up to, but
            // not including, kChName.
            for (int c = kDecode; c < kChName; ++c)
                if (const auto& value = store[std::size_t(c)]) {
                    if (c == kDecode || c == kEncode)
                        model.StoreTone(row, c, *value);
                    else
                        model.StoreChoice(row, c, *value);
                }
            if (const auto& name = store[kChName]; name && *name != model.cell(row, kChName))
                model.StoreName(row, *name);
        }
        // A line that passed counts as pasted even if its texts equalled the present ones and
        // nothing changed.
        result.rows.push_back(row);
        ++result.pasted;
    }
    return result;
}

}  // namespace radiocps::channel_clipboard
