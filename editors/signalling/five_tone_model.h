#pragma once
// The 5-Tone dialog's fields: fix digit, side tone, auto reset time and 16 rows of a 5-digit
// ID (one byte per digit, 0x0-0xD shown "0"-"9", "A"-"D"), its tone standard and a name.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/memory_image.h"
#include "editors/signalling/signalling_fields.h"

namespace radiocps::signalling {

enum FiveToneList {
    kFiveToneListFixDigit,
    kFiveToneListSide,
    kFiveToneListAutoReset,
    kFiveToneListCount
};
enum FiveToneColumn { kFiveToneIdColumn = 1, kFiveToneStandardColumn = 2, kFiveToneNameColumn = 3 };
inline constexpr int kFiveToneRows = 16;
inline constexpr std::size_t kFiveToneIdLength = 5;

const std::array<ListField, kFiveToneListCount>& FiveToneListFields();
std::vector<std::string> FiveToneListEntries(int list, int lang);
// "CCIR1" ... "ZVEI2": the stored standard byte is the index in this list.
const std::vector<std::string>& FiveToneStandards();

// Empty unless all five bytes are digits 0x0-0xD.
std::string DecodeFiveToneId(const MemoryImage& image, std::size_t address);

struct FiveToneValues {
    std::array<int, kFiveToneListCount> lists{};
    // rows[row 1..16 - 1][column 1..3 - 1]: ID, standard, name
    std::array<std::array<std::string, 3>, kFiveToneRows> rows;

    std::string& cell(int row, int column) { return rows[row - 1][column - 1]; }
    const std::string& cell(int row, int column) const { return rows[row - 1][column - 1]; }
};

FiveToneValues LoadFiveTone(const MemoryImage& image);
void StoreFiveTone(MemoryImage& image, const FiveToneValues& values);

struct FiveToneEditor {
    int row;
    int column;
    bool isList;            // the standard column chooses from the list of standards
    std::size_t maxLength;  // for the text columns
};
// The editor for the current cell, or none for a header cell. A standard cannot be chosen
// before the row has an ID, so column 2 of a row without ID opens the ID.
std::optional<FiveToneEditor> FiveToneEditorFor(const FiveToneValues& values, int row, int column);

std::optional<char> FiveToneKey(int column, char c);
std::string FilterFiveToneText(int column, std::string_view text);

// The ID must be empty or have 5 characters ("Please input 5 characters!"); a new ID gets
// the standard "CCIR1", an emptied one loses its standard. A refused edit changes nothing.
CommitOutcome CommitFiveToneText(FiveToneValues& values, int row, int column, std::string_view text,
                                 int lang);
void CommitFiveToneStandard(FiveToneValues& values, int row, std::string_view standard);
std::string FiveToneIncompleteIdText(int lang);

}  // namespace radiocps::signalling
