/*
 * Converts the 5-Tone settings between the memory image and a table of text cells, and holds the
 * rules for editing that table. Loading turns each row's bytes into ID, standard and name, the
 * commit functions change cells, and storing checks the IDs again before writing all rows. The ID
 * leads its row: without one, loading leaves the standard empty, committing clears it and storing
 * writes it as 0xFF.
 */
#include "editors/signalling/five_tone_model.h"

#include "core/memory_layout.h"
#include "core/string_table.h"

namespace radiocps::signalling {

namespace {
using namespace layout;

// The index is the stored byte, up to 0x0D for "D"; unlike DTMF codes, IDs have no "*" or "#".
constexpr char kIdDigits[] = "0123456789ABCD";
constexpr std::uint8_t kFill = 0xFF;
constexpr int kHighestIdDigit = 0x0D;

int idDigitValue(char c) {
    for (int v = 0; v <= kHighestIdDigit; ++v)
        if (kIdDigits[v] == c) return v;
    return -1;
}

// An unknown or empty name gives 0, the index of "CCIR1", so the result is a valid index whatever
// the cell holds.
int standardIndex(std::string_view name) {
    const auto& list = FiveToneStandards();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return int(i);
    return 0;
}
}  // namespace

const std::array<ListField, kFiveToneListCount>& FiveToneListFields() {
    // Rows follow the order of FiveToneList, and the fourth number of each is the length of its
    // list, such as 5 for the fix digits "0" to "4".
    static const std::array<ListField, kFiveToneListCount> fields{{
        {layout::kFiveToneFixDigit, -1, 0, 5, 0},
        {layout::kFiveToneSideTone, 0, 0, 2, 0},
        {layout::kFiveToneAutoReset, -1, 0, 256, 0},
    }};
    return fields;
}

std::vector<std::string> FiveToneListEntries(int list, int lang) {
    switch (list) {
        case kFiveToneListFixDigit:
            return {"0", "1", "2", "3", "4"};
        case kFiveToneListSide:
            return OffOnList(lang);
        case kFiveToneListAutoReset:
            return AutoResetList(lang);
        default:
            return {};
    }
}

const std::vector<std::string>& FiveToneStandards() {
    // Reordering or inserting names would change the meaning of bytes already stored: "EEA" is 3
    // only because of its place here.
    static const std::vector<std::string> list{"CCIR1", "CCIR2", "CCITT", "EEA",
                                               "EIA",   "NATEL", "ZVEI1", "ZVEI2"};
    return list;
}

std::string DecodeFiveToneId(const MemoryImage& image, std::size_t address) {
    std::string id;
    for (std::size_t k = 0; k < kFiveToneIdLength; ++k) {
        const int b = image.at(address + k);
        // One bad byte discards the whole ID instead of ending it there: 01 02 FF FF FF gives an
        // empty ID, not "12".
        if (b > kHighestIdDigit) return {};
        id.push_back(kIdDigits[b]);
    }
    return id;
}

FiveToneValues LoadFiveTone(const MemoryImage& image) {
    FiveToneValues v;
    for (int k = 0; k < kFiveToneListCount; ++k)
        v.lists[k] = LoadListIndex(image, FiveToneListFields()[k]);
    for (int n = 1; n <= kFiveToneRows; ++n) {
        const std::string id = DecodeFiveToneId(image, fiveToneId(n));
        v.cell(n, kFiveToneIdColumn) = id;
        if (!id.empty()) {
            // The standard byte follows the five digits directly. A value past the list, such as
            // 0x0B, shows as "CCIR1", and the next store then writes it as 0.
            const std::size_t s = image.at(fiveToneId(n) + kFiveToneIdLength);
            v.cell(n, kFiveToneStandardColumn) =
                FiveToneStandards()[s < FiveToneStandards().size() ? s : 0];
        }
        // The name is loaded whether or not the row has an ID.
        v.cell(n, kFiveToneNameColumn) = DecodeSignallingName(image, fiveToneName(n));
    }
    return v;
}

void StoreFiveTone(MemoryImage& image, const FiveToneValues& values) {
    for (int k = 0; k < kFiveToneListCount; ++k)
        StoreListIndex(image, FiveToneListFields()[k], values.lists[k]);
    for (int n = 1; n <= kFiveToneRows; ++n) {
        // An ID is complete or empty; the radio cannot use anything in between.
        std::string id = FilterFiveToneText(kFiveToneIdColumn, values.cell(n, kFiveToneIdColumn));
        // Checked after filtering, since dropped characters can shorten the text. A four-digit ID
        // is stored as five 0xFF bytes, and its standard becomes 0xFF as well.
        if (id.size() != kFiveToneIdLength) id.clear();
        const std::size_t at = fiveToneId(n);
        for (std::size_t k = 0; k < kFiveToneIdLength; ++k)
            image.set(at + k, k < id.size() ? std::uint8_t(idDigitValue(id[k])) : kFill);
        image.set(at + kFiveToneIdLength,
                  id.empty()
                      ? kFill
                      : std::uint8_t(standardIndex(values.cell(n, kFiveToneStandardColumn))));
        EncodeSignallingName(image, fiveToneName(n), values.cell(n, kFiveToneNameColumn), 0x00);
    }
}

std::optional<FiveToneEditor> FiveToneEditorFor(const FiveToneValues& values, int row, int column) {
    if (row < 1 || row > kFiveToneRows || column < 1 || column > 3) return std::nullopt;
    // The editor returned then names column 1, so a caller has to use its column and not the one
    // it asked for.
    if (column == kFiveToneStandardColumn && values.cell(row, kFiveToneIdColumn).empty())
        column = kFiveToneIdColumn;
    switch (column) {
        case kFiveToneIdColumn:
            return FiveToneEditor{row, column, false, kFiveToneIdLength};
        case kFiveToneStandardColumn:
            return FiveToneEditor{row, column, true, 0};
        default:
            return FiveToneEditor{row, column, false, kSignallingNameSize};
    }
}

std::optional<char> FiveToneKey(int column, char c) {
    // Returns before the upper-casing below, so names keep their case while "a" typed in an ID
    // becomes "A".
    if (column == kFiveToneNameColumn) return IsNameChar(c) ? std::optional<char>(c) : std::nullopt;
    if (c >= 'a' && c <= 'd') return char(c - 'a' + 'A');
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'D')) return c;
    return std::nullopt;
}

std::string FilterFiveToneText(int column, std::string_view text) {
    const std::size_t max = column == kFiveToneNameColumn ? kSignallingNameSize : kFiveToneIdLength;
    return FilterText(text, max, [column](char c) { return FiveToneKey(column, c); });
}

std::string FiveToneIncompleteIdText(int lang) {
    return Pick(lang, "Please input 5 characters!", "请输入5位字符!");
}

CommitOutcome CommitFiveToneText(FiveToneValues& values, int row, int column, std::string_view text,
                                 int lang) {
    // cell() does no range check, so rows outside 1 to 16 must be turned away before it is used.
    if (row < 1 || row > kFiveToneRows) return CommitOutcome::Accept();
    if (column == kFiveToneNameColumn) {
        values.cell(row, column) = std::string(text);
        return CommitOutcome::Accept();
    }
    if (column != kFiveToneIdColumn) return CommitOutcome::Accept();
    if (text.empty()) {
        // Both cells are cleared together, leaving the row as LoadFiveTone gives it for a missing
        // ID.
        values.cell(row, kFiveToneIdColumn).clear();
        values.cell(row, kFiveToneStandardColumn).clear();
        return CommitOutcome::Accept();
    }
    // Tested before any cell is written, so the old ID and standard survive a refusal.
    if (text.size() < kFiveToneIdLength)
        return CommitOutcome::Refuse(FiveToneIncompleteIdText(lang));
    values.cell(row, kFiveToneIdColumn) = std::string(text.substr(0, kFiveToneIdLength));
    // Only an empty standard gets the default; replacing an existing ID keeps the standard already
    // chosen.
    if (values.cell(row, kFiveToneStandardColumn).empty())
        values.cell(row, kFiveToneStandardColumn) = FiveToneStandards()[0];
    return CommitOutcome::Accept();
}

// Keeps the standard as text; StoreFiveTone turns it into an index, and ignores it if the row has
// no ID by then.
void CommitFiveToneStandard(FiveToneValues& values, int row, std::string_view standard) {
    if (row < 1 || row > kFiveToneRows) return;
    values.cell(row, kFiveToneStandardColumn) = std::string(standard);
}

}  // namespace radiocps::signalling
