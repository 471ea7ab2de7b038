#pragma once
// The FSK dialog's fields: local name, own ID code and a call list of 16 codes. A code is
// 4 bytes, one digit each (0x0-0x9, 0xE for "*"), 0xFF as fill; the dialog writes 3 digits.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/memory_image.h"
#include "editors/signalling/signalling_fields.h"

namespace radiocps::signalling {

inline constexpr int kFskCallCount = 16;
inline constexpr std::size_t kFskCodeLength = 3;
inline constexpr std::size_t kFskCodeBytes = 4;

// Every byte other than 0xFF, wherever it stands, in hexadecimal ("*" for 0xE).
std::string DecodeFskCode(const MemoryImage& image, std::size_t address);
void EncodeFskCode(MemoryImage& image, std::size_t address, std::string_view text);

struct FskValues {
    std::string ownId;
    std::string localName;
    std::array<std::string, kFskCallCount> calls;  // entry n in calls[n - 1]
};

FskValues LoadFsk(const MemoryImage& image);
void StoreFsk(MemoryImage& image, const FskValues& values);

std::optional<char> FskCodeKey(char c);
std::string FilterFskCodeText(std::string_view text);

// A code is empty or has 3 characters; otherwise "Invalid format!".
bool IsAcceptedFskCode(std::string_view text);
// A code as the window shows what a radio holds and its store writes back to show the same:
// empty or 3-4 characters, one per byte, each 0-9, A-D, F or "*" ("0000" for four 0x00 bytes);
// every code a user can type is one. Not "E" (0xE shows as "*"), nor a code of a byte above
// 0x0F ("1A2B3C"), which the store cannot write back, nor one of 1 or 2 characters, which the
// window refuses (a spreadsheet may have cut "007" to "7").
bool IsKeptFskCode(std::string_view text);
std::string FskInvalidFormatText(int lang);
// The grid editor's commit: the call of row n (1..16) takes the text, or the edit is refused.
CommitOutcome CommitFskCall(FskValues& values, int row, std::string_view text, int lang);

}  // namespace radiocps::signalling
