/*
 * Keeps its own copy of the image bytes and translates between grid positions, addresses and
 * hexadecimal text. Every access to a byte passes isCell before addressOf, so headers and
 * positions off the grid never index the array. commit changes single bytes of the copy, and the
 * image sees them only after StoreInto. rowOfAddress and colOfAddress expect the four digits that
 * normaliseAddress produces.
 */
#include "editors/memory/memory_map_model.h"

#include <algorithm>
#include <cctype>

namespace radiocps {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Fills from the right, so short values gain leading zeros and digits beyond the width are
// dropped: 0x13A with 4 digits is "013A".
std::string hexDigits(unsigned value, int digits) {
    std::string text(std::size_t(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) text[std::size_t(i)] = kHex[value & 15];
    return text;
}

bool isCell(int row, int col) {
    return row >= 1 && row <= MemoryMapModel::kLastRow && col >= 1 &&
           col <= MemoryMapModel::kLastCol;
}

// Valid only after isCell, since row 0 or column 0 would wrap below zero. Row 20, column 11 gives
// 19 * 16 + 10 = 314, which is 0x013A.
std::size_t addressOf(int row, int col) { return std::size_t(row - 1) * 16 + std::size_t(col - 1); }

}  // namespace

MemoryMapModel::MemoryMapModel(const MemoryImage& image) : bytes_(image.bytes()) {}

std::string MemoryMapModel::text(int row, int col) const {
    if (row == 0 && col >= 1 && col <= kLastCol) return std::string(1, kHex[col - 1]);
    if (col == 0 && row >= 1 && row <= kLastRow) return hexDigits(unsigned(row - 1), 3);
    if (!isCell(row, col)) return {};
    return hexDigits(byteAt(row, col), 2);
}

std::uint8_t MemoryMapModel::byteAt(int row, int col) const {
    return isCell(row, col) ? bytes_[addressOf(row, col)] : 0;
}

std::string MemoryMapModel::completeCellText(std::string_view text) {
    std::string out;
    // Characters that are no hex digits are skipped and only the first two digits count, so "1x2F"
    // becomes "12".
    for (char c : text)
        if (hexValue(c) >= 0 && out.size() < 2)
            out += char(std::toupper(static_cast<unsigned char>(c)));
    if (out.empty()) return "FF";
    if (out.size() == 1) return "0" + out;
    return out;
}

void MemoryMapModel::commit(int row, int col, std::string_view text) {
    if (!isCell(row, col)) return;
    const std::string cell = completeCellText(text);
    // completeCellText returns exactly two hex digits, so neither hexValue call can yield -1 here.
    bytes_[addressOf(row, col)] = std::uint8_t(hexValue(cell[0]) * 16 + hexValue(cell[1]));
}

std::string MemoryMapModel::addressText(int row, int col) {
    return isCell(row, col) ? hexDigits(unsigned(addressOf(row, col)), 4) : std::string();
}

std::string MemoryMapModel::decimalValue(int row, int col) const {
    return isCell(row, col) ? std::to_string(byteAt(row, col)) : std::string();
}

std::string MemoryMapModel::normaliseAddress(std::string_view text) {
    unsigned value = 0;
    std::string digits;
    for (char c : text) {
        const int v = hexValue(c);
        if (v < 0) continue;
        digits += char(std::toupper(static_cast<unsigned char>(c)));
        // Capping at 0x10000 keeps long input from overflowing, and once reached the cap holds for
        // the remaining digits.
        value = std::min(value * 16 + unsigned(v), 0x10000u);
    }
    if (value > unsigned(kHighestAddress)) return hexDigits(unsigned(kHighestAddress), 4);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    // More than four digits get here only with leading zeros, so "00013A" loses nothing when cut
    // to "013A".
    return digits.substr(digits.size() - 4);
}

int MemoryMapModel::rowOfAddress(std::string_view normalised) {
    int value = 0;
    // "013A" reads 0x013 = 19 and gives grid row 20; the cap below holds larger values on the last
    // row.
    for (char c : normalised.substr(0, 3)) value = value * 16 + std::max(hexValue(c), 0);
    return std::min(value, kLastRow - 1) + 1;
}

int MemoryMapModel::colOfAddress(std::string_view normalised) {
    return normalised.size() >= 4 ? std::max(hexValue(normalised[3]), 0) + 1 : 1;
}

void MemoryMapModel::cellAfterEnter(int& row, int& col) {
    if (col < kLastCol) {
        // The references are changed in place; at column 16 of row 128 or below, both stay as they
        // are.
        ++col;
    } else if (row <= kLastRowEnterWraps) {
        ++row;
        col = 1;
    }
}

char MemoryMapModel::hexCharacter(char32_t c) {
    if (c >= U'0' && c <= U'9') return char(c);
    if (c >= U'A' && c <= U'F') return char(c);
    if (c >= U'a' && c <= U'f') return char(c - U'a' + U'A');
    return 0;
}

void MemoryMapModel::StoreInto(MemoryImage& image) const { image.bytes() = bytes_; }

}  // namespace radiocps
