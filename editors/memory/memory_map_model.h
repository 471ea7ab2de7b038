#pragma once
// The memory map: the whole image as 512 rows of 16 hexadecimal bytes, edited in a copy that
// OK writes back as a whole. Grid row r + 1, column c + 1 is address r * 16 + c; row 0 and
// column 0 hold the headers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/memory_image.h"

namespace radiocps {

class MemoryMapModel {
public:
    static constexpr int kRows = 513;
    static constexpr int kCols = 17;
    static constexpr int kLastRow = kRows - 1;
    static constexpr int kLastCol = kCols - 1;
    static constexpr int kHighestAddress = int(layout::kImageSize) - 1;
    // Enter moves on to the next row only up to grid row 128 (address 0x07F0).
    static constexpr int kLastRowEnterWraps = 127;

    explicit MemoryMapModel(const MemoryImage& image);

    // Header texts ("0".."F", "000".."1FF") and cell texts ("00".."FF").
    std::string text(int row, int col) const;
    std::uint8_t byteAt(int row, int col) const;

    // Commits an edited cell: an empty text is "FF", one digit d is "0d".
    void commit(int row, int col, std::string_view text);
    static std::string completeCellText(std::string_view text);

    // The address box: "013A" for a cell, and the cell value in decimal.
    static std::string addressText(int row, int col);
    std::string decimalValue(int row, int col) const;
    // The address box after a jump: padded with "0" to four digits, at most "1FFF".
    static std::string normaliseAddress(std::string_view text);
    // The cell of a normalised address.
    static int rowOfAddress(std::string_view normalised);
    static int colOfAddress(std::string_view normalised);

    // The cell Enter moves to from a committed cell.
    static void cellAfterEnter(int& row, int& col);

    // A typed character as the cell editor or address box takes it: hex digits in upper
    // case, nothing for anything else.
    static char hexCharacter(char32_t c);

    // Writes every byte into the image.
    void StoreInto(MemoryImage& image) const;

private:
    std::array<std::uint8_t, layout::kImageSize> bytes_;
};

}  // namespace radiocps
