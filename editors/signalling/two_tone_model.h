#pragma once
// The 2-Tone dialog's fields: four tone timings, side tone, auto reset time, the encode list
// (tone A, tone B, name) and the decode list (tone A, tone B, group-call tone), 16 rows each.
// A tone is a 16-bit number, high byte first, in tenths of a hertz; only 400.0-2550.0 Hz shows.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/memory_image.h"
#include "editors/signalling/signalling_fields.h"

namespace radiocps::signalling {

enum TwoToneList {
    kTwoToneListFirst,
    kTwoToneListSecond,
    kTwoToneListLong,
    kTwoToneListInterval,
    kTwoToneListSide,
    kTwoToneListAutoReset,
    kTwoToneListCount
};
enum TwoToneGrid { kTwoToneEncodeGrid = 0, kTwoToneDecodeGrid = 1 };
inline constexpr int kTwoToneRows = 16;
inline constexpr int kTwoToneNameColumn = 3;  // of the encode grid
inline constexpr int kTwoToneEditorMaxLength = 6;

const std::array<ListField, kTwoToneListCount>& TwoToneListFields();
std::vector<std::string> TwoToneListEntries(int list, int lang);

// "1000.0" for 0x27 0x10; empty for anything outside 400.0-2550.0 Hz.
std::string DecodeToneFrequency(std::uint8_t high, std::uint8_t low);
// Tenths of a hertz of a cell's text; 0 for an empty cell.
std::uint16_t ToneFrequencyValue(std::string_view text);

struct TwoToneValues {
    std::array<int, kTwoToneListCount> lists{};
    // cells[grid][row 1..16 - 1][column 1..3 - 1]
    std::array<std::array<std::array<std::string, 3>, kTwoToneRows>, 2> cells;

    std::string& cell(int grid, int row, int column) { return cells[grid][row - 1][column - 1]; }
    const std::string& cell(int grid, int row, int column) const {
        return cells[grid][row - 1][column - 1];
    }
};

TwoToneValues LoadTwoTone(const MemoryImage& image);
void StoreTwoTone(MemoryImage& image, const TwoToneValues& values);

// The cell the editor opens on for the current cell, or none for a header cell. A B tone
// cannot be entered before its A tone, so column 2 of a row without A opens column 1.
struct GridCell {
    int row;
    int column;
};
std::optional<GridCell> TwoToneEditorCell(const TwoToneValues& values, int grid, int row,
                                          int column);

bool IsTwoToneNameCell(int grid, int column);
// The character a key gives in the editor of this cell, or none when it is refused.
std::optional<char> TwoToneKey(int grid, int column, char c);
std::string FilterTwoToneText(int grid, int column, std::string_view text);

// Writes an edited cell (with its knock-on changes to the row) or refuses it with
// "Invalid value!" in the given language; a refused edit changes nothing.
CommitOutcome CommitTwoToneCell(TwoToneValues& values, int grid, int row, int column,
                                std::string_view text, int lang);
std::string TwoToneInvalidValueText(int lang);

}  // namespace radiocps::signalling
