#pragma once
// The radio's field encodings: packed-BCD frequencies (10 Hz units, least significant byte
// first), QT/DQT tone codes, six-character names, broadcast channels and single bits.
// Texts in MHz are formatted "0.00000"; a frequency a user gives is read whole (ParseFrequency).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/band_limits.h"
#include "core/memory_image.h"
#include "core/tone_table.h"

namespace radiocps {

struct AppContext;

// --- frequencies, in units of 10 Hz ---
inline constexpr std::int64_t kUnitsPerMHz = 100000;

// The leading number of a text in 10 Hz units, halves rounded away from zero.
std::int64_t FrequencyUnits(std::string_view text);
// A frequency in MHz as a user gives one, whole: digits with at most one point and at least
// one digit ("145.025", "145", ".5", "145."), in 10 Hz units; none for anything else
// ("145.5.1", "145..5", ".", "-145.5", "1e3", ""). Every text typed, pasted or imported as a
// frequency is read by this one rule.
std::optional<std::int64_t> ParseFrequency(std::string_view text);
inline bool IsFrequencyText(std::string_view text) { return ParseFrequency(text).has_value(); }
// The message for a text typed as a frequency that is none, in a language.
std::string NotAFrequencyText(int lang);
// "145.02500"
std::string FormatFrequency(std::int64_t units);

void EncodeFrequencyAt(MemoryImage& image, std::size_t address, std::string_view text);
void EncodeFrequency(MemoryImage& image, int row, int column, std::string_view text);
std::int64_t DecodeFrequencyUnitsAt(const MemoryImage& image, std::size_t address);
std::string DecodeFrequencyAt(const MemoryImage& image, std::size_t address);
std::string DecodeFrequency(const MemoryImage& image, int row, int column);

// Nearest point of the channel grid (multiples of 2.5 kHz and of 6.25 kHz); equal distances
// go to the 2.5 kHz multiple.
std::int64_t RoundToStepUnits(std::int64_t units);
std::string RoundToStep(std::string_view text);

// 0 inside a band; 1 below band 0; 2 above band 0 and below 200 MHz; 3 below band 1;
// 4 above band 1. A band of 0-0 holds nothing; when band 1 is 0-0, everything above band 0
// is class 2.
int ClassifyFrequency(const BandLimits& limits, std::string_view text);
int ClassifyFrequencyUnits(const BandLimits& limits, std::int64_t units);
inline bool IsInBand(const BandLimits& limits, std::int64_t units) {
    return ClassifyFrequencyUnits(limits, units) == 0;
}

struct CheckedText {
    std::string text;
    bool outOfRange = false;  // the text was replaced by a limit
};
// A frequency inside a band is rounded to the channel grid; one outside is replaced by the
// nearest limit ("174.00000"), unrounded.
CheckedText CheckFrequencyText(const BandLimits& limits, std::string_view text);
// A transmit offset: at least BandSpan gives BandSpan - 0.005 with the message; otherwise
// rounded to the grid, and BandSpan - 0.005 when that rounding reached BandSpan.
CheckedText CheckOffsetText(int bandSpan, std::string_view text);
// The same, showing "Frequency is out of range." (1229) through the context's prompter.
std::string CheckFrequency(AppContext& context, std::string_view text);
std::string CheckOffset(AppContext& context, std::string_view text);

// --- QT/DQT tones: two bytes, low byte at the lower address ---
// Column base 0 for bytes 8-9 (decode), 2 for bytes 10-11 (encode).
void EncodeTone(MemoryImage& image, int row, std::string_view text, int columnBase);
void EncodeToneAt(MemoryImage& image, std::size_t lowAddress, std::string_view text);
std::string DecodeTone(const ToneTable& tones, std::uint8_t low, std::uint8_t high);

// --- channel names: 6 bytes at 0x1000 + 6 * index, 0xFF after the last character ---
void EncodeName(MemoryImage& image, int index, std::string_view text);
// The characters 0x20-0x7A of the 6 bytes, wherever they stand, without blanks at either end.
std::string DecodeName(const MemoryImage& image, int index);
// A name as the table shows it: without blanks at either end. The table stores a name so, so
// that what it stores is what it and the export show ("  AB" is stored as "AB").
std::string ShownName(std::string_view text);

// --- broadcast receivers: FM channels 0-21, AM channels 0-19 ---
void EncodeFMChannel(MemoryImage& image, int n, std::string_view text);
void EncodeAMChannel(MemoryImage& image, int n, std::string_view text);
// Empty text for a stored value of 0 (four 0x00 or four 0xFF bytes).
std::string DecodeFMChannel(const MemoryImage& image, int n);
std::string DecodeAMChannel(const MemoryImage& image, int n);

// --- bits ---
inline int GetBit(std::uint8_t value, int n) { return (value >> n) & 1; }
// v = 1 sets bit n, v = 0 clears it, anything above 1 leaves the byte unchanged.
void SetBit(MemoryImage& image, std::size_t address, int n, int v);

}  // namespace radiocps
