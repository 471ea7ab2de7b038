/*
 * Moves the 2-Tone settings between the memory image and editable texts, and applies the rules for
 * editing a cell. Loading fills a TwoToneValues, edits change only that copy, and storing writes
 * all of it back. List settings go through the shared ListField table, while tones and names are
 * converted cell by cell. For an edit, the target cell is chosen first, its text is filtered, and
 * the commit then checks the range and adjusts the rest of the row.
 */
#include "editors/signalling/two_tone_model.h"

#include "core/decimal.h"
#include "core/memory_layout.h"
#include "core/string_table.h"

namespace radiocps::signalling {

namespace {
using namespace layout;

constexpr int kLowestTenths = 4000;    // 400.0 Hz
constexpr int kHighestTenths = 25500;  // 2550.0 Hz

// Text without a usable value is written as two zero bytes, which lie below the lowest tone and so
// load as an empty cell again.
void storeTone(MemoryImage& image, std::size_t address, std::string_view text) {
    const std::uint16_t v = ToneFrequencyValue(text);
    image.set(address, std::uint8_t(v >> 8));
    image.set(address + 1, std::uint8_t(v & 0xFF));
}

std::string loadTone(const MemoryImage& image, std::size_t address) {
    return DecodeToneFrequency(image.at(address), image.at(address + 1));
}
}  // namespace

const std::array<ListField, kTwoToneListCount>& TwoToneListFields() {
    // The order must follow the TwoToneList enum, whose values index this table, and each count
    // must match the length of TwoToneListEntries. Offset 5 with 46 entries covers bytes 5 to 50,
    // so byte 10 is entry 5, "1.0".
    static const std::array<ListField, kTwoToneListCount> fields{{
        {layout::kTwoToneFirstTime, -1, 5, 46, 0},
        {layout::kTwoToneSecondTime, -1, 5, 46, 0},
        {layout::kTwoToneLongTime, -1, 5, 46, 0},
        {layout::kTwoToneIntervalTime, -1, 0, 21, 1},  // out of range shows "0.1"
        {layout::kTwoToneSideTone, 0, 0, 2, 0},
        {layout::kTwoToneAutoReset, -1, 0, 256, 0},
    }};
    return fields;
}

std::vector<std::string> TwoToneListEntries(int list, int lang) {
    switch (list) {
        case kTwoToneListFirst:
        case kTwoToneListSecond:
        case kTwoToneListLong:
            return TenthsList(5, 50);
        case kTwoToneListInterval: {
            // Zero is written "0" rather than "0.0", so it is added by hand; with "0.1" to "2.0"
            // that makes the 21 entries of the field.
            std::vector<std::string> entries{"0"};
            for (std::string& t : TenthsList(1, 20)) entries.push_back(std::move(t));
            return entries;
        }
        case kTwoToneListSide:
            return OffOnList(lang);
        case kTwoToneListAutoReset:
            return AutoResetList(lang);
        default:
            return {};
    }
}

std::string DecodeToneFrequency(std::uint8_t high, std::uint8_t low) {
    const int tenths = high * 256 + low;
    // Values outside the range, such as 0xFFFF, become empty text, and a later store writes them
    // as 0.
    if (tenths < kLowestTenths || tenths > kHighestTenths) return {};
    return FormatFixed(tenths, 1);
}

std::uint16_t ToneFrequencyValue(std::string_view text) {
    // "1000.05" is 10000.5 tenths and rounds to 10001. The 16-bit check comes before the cast, so
    // a large number gives 0 instead of wrapping.
    const std::int64_t tenths = ToUnits(ParseLeadingDecimal(text), 1, Rounding::HalfAwayFromZero);
    return tenths >= 0 && tenths <= 0xFFFF ? std::uint16_t(tenths) : 0;
}

TwoToneValues LoadTwoTone(const MemoryImage& image) {
    TwoToneValues v;
    for (int k = 0; k < kTwoToneListCount; ++k)
        v.lists[k] = LoadListIndex(image, TwoToneListFields()[k]);
    // Rows and columns count from 1, as in the grids, and cell() subtracts one. An encode entry
    // holds tone A at byte 0 and tone B at byte 2; a decode entry holds its three tones at bytes
    // 0, 2 and 4.
    for (int n = 1; n <= kTwoToneRows; ++n) {
        v.cell(kTwoToneEncodeGrid, n, 1) = loadTone(image, twoToneEncodeEntry(n));
        v.cell(kTwoToneEncodeGrid, n, 2) = loadTone(image, twoToneEncodeEntry(n) + 2);
        v.cell(kTwoToneEncodeGrid, n, 3) = DecodeSignallingName(image, twoToneEncodeName(n));
        for (int c = 1; c <= 3; ++c)
            v.cell(kTwoToneDecodeGrid, n, c) = loadTone(image, twoToneDecodeEntry(n) + 2 * (c - 1));
    }
    return v;
}

void StoreTwoTone(MemoryImage& image, const TwoToneValues& values) {
    for (int k = 0; k < kTwoToneListCount; ++k)
        StoreListIndex(image, TwoToneListFields()[k], values.lists[k]);
    for (int n = 1; n <= kTwoToneRows; ++n) {
        storeTone(image, twoToneEncodeEntry(n), values.cell(kTwoToneEncodeGrid, n, 1));
        storeTone(image, twoToneEncodeEntry(n) + 2, values.cell(kTwoToneEncodeGrid, n, 2));
        // The zero pad lies outside the name characters, so it ends a short name on loading.
        EncodeSignallingName(image, twoToneEncodeName(n), values.cell(kTwoToneEncodeGrid, n, 3),
                             0x00);
        for (int c = 1; c <= 3; ++c)
            storeTone(image, twoToneDecodeEntry(n) + 2 * (c - 1),
                      values.cell(kTwoToneDecodeGrid, n, c));
    }
}

std::optional<GridCell> TwoToneEditorCell(const TwoToneValues& values, int grid, int row,
                                          int column) {
    if (row < 1 || row > kTwoToneRows || column < 1 || column > 3) return std::nullopt;
    // Applies to both grids; column 3 opens even when the row has no A tone.
    if (column == 2 && values.cell(grid, row, 1).empty()) column = 1;
    return GridCell{row, column};
}

bool IsTwoToneNameCell(int grid, int column) {
    return grid == kTwoToneEncodeGrid && column == kTwoToneNameColumn;
}

std::optional<char> TwoToneKey(int grid, int column, char c) {
    if (IsTwoToneNameCell(grid, column))
        return IsNameChar(c) ? std::optional<char>(c) : std::nullopt;
    if ((c >= '0' && c <= '9') || c == '.') return c;
    return std::nullopt;
}

std::string FilterTwoToneText(int grid, int column, std::string_view text) {
    // Six characters are just enough for the longest tone, "2550.0", and for a full name.
    return FilterText(text, kTwoToneEditorMaxLength,
                      [grid, column](char c) { return TwoToneKey(grid, column, c); });
}

std::string TwoToneInvalidValueText(int lang) { return Pick(lang, "Invalid value!", "值无效!"); }

CommitOutcome CommitTwoToneCell(TwoToneValues& values, int grid, int row, int column,
                                std::string_view text, int lang) {
    if (row < 1 || row > kTwoToneRows || column < 1 || column > 3) return CommitOutcome::Accept();
    if (IsTwoToneNameCell(grid, column)) {
        // The text is kept as given, so the caller filters it beforehand; EncodeSignallingName
        // filters it again on storing.
        values.cell(grid, row, column) = std::string(text);
        return CommitOutcome::Accept();
    }
    // Clearing is handled before the range check, which would refuse an empty text as a value
    // below 400.
    if (text.empty()) {
        values.cell(grid, row, column).clear();
        // A row never keeps a B tone without its A tone; in the decode list not the reverse either.
        if (column == 1) values.cell(grid, row, 2).clear();
        if (column == 2 && grid == kTwoToneDecodeGrid) values.cell(grid, row, 1).clear();
        return CommitOutcome::Accept();
    }
    const Decimal value = ParseLeadingDecimal(text);
    // The unrounded value is compared, so 399.96 is refused although it would round to 400.0.
    // Nothing has been written yet, which leaves a refused row as it was.
    if (CompareWith(value, 400) < 0 || CompareWith(value, 2550) > 0)
        return CommitOutcome::Refuse(TwoToneInvalidValueText(lang));
    const std::string shown = FormatFixed(ToUnits(value, 1, Rounding::HalfAwayFromZero), 1);
    values.cell(grid, row, column) = shown;
    // Typing "1000" as tone A of an empty decode row sets both A and B to "1000.0"; a B tone
    // already there is kept. Encode rows may hold A alone.
    if (grid == kTwoToneDecodeGrid && column == 1 && values.cell(grid, row, 2).empty())
        values.cell(grid, row, 2) = shown;
    return CommitOutcome::Accept();
}

}  // namespace radiocps::signalling
