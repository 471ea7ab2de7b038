#pragma once
// The broadcast receivers' channel lists: the FM radio (a VFO frequency and channels 00-19,
// 76.000-107.950 MHz in 50 kHz steps) and the AM receiver (a first frequency and channels
// 00-19, 118.000-135.995 MHz in 5 kHz steps). Both windows show 21 rows of "0.000" texts; what
// differs between them is data.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/app_context.h"
#include "core/memory_image.h"
#include "editors/settings/local_text.h"

namespace radiocps::settings {

// What a receiver accepts: values from lowestMHz up to (not including) limitMHz; values at or
// above the limit become highestKHz, values below lowestMHz become lowestMHz.
struct ReceiverRange {
    std::int64_t lowestMHz;
    std::int64_t limitMHz;
    std::int64_t highestKHz;
    std::int64_t stepKHz;
};

struct BroadcastReceiver {
    const char* key;          // key of the JSON export
    const char* windowName;   // the window's name
    LocalText caption;        // window caption
    LocalText frameName;      // the frame reads frameName + " " + "Channel"
    LocalText firstRowLabel;  // column 0 of the first row
    int firstRowFmChannel;    // the first row's slot: FM channel 0 or 1
    bool channelRowsAreAm;    // rows 00-19: AM channels 0-19, or FM channels 2-21
    ReceiverRange range;
};

inline constexpr BroadcastReceiver kFmRadio{
    "fmRadio", "frmRadio", Numbered(1656),       Numbered(1656), Fixed("VFO Frequency"),
    0,         false,      {76, 108, 107950, 50}};
inline constexpr BroadcastReceiver kAmReceiver{
    "am", "frmAM", Fixed("AM"),          Fixed("AM"), Pair("Modulating Frequency", "调幅频率"),
    1,    true,    {118, 136, 135995, 5}};

// Rows of the list: the first frequency, then channels 00-19.
inline constexpr int kBroadcastRows = 21;
using BroadcastTexts = std::array<std::string, kBroadcastRows>;

// Where row r (0 = the first frequency, 1 + k = channel k) keeps its 4 bytes.
std::size_t BroadcastRowAddress(const BroadcastReceiver& receiver, int row);
// Column 0 of row r: the first row's label, then "00" .. "19".
std::string BroadcastRowLabel(const BroadcastReceiver& receiver, int row, int lang);
// Header of the frequency column: "Frequency(MHz)".
std::string BroadcastFrequencyHeader(int lang);
std::string BroadcastFrameCaption(const BroadcastReceiver& receiver, int lang);

struct CheckedFrequency {
    std::string text;
    bool outOfRange = false;
};
// A typed text as the list shows it: empty stays empty; a value outside the receiver's range
// is replaced by its nearest end; one inside is rounded to whole kHz (ties to even) and then
// down to the step. "0.000".
CheckedFrequency CheckBroadcastFrequencyText(const ReceiverRange& range, std::string_view text);

// The same, saying "Frequency is out of range." in a box with the program's own title.
std::string CheckBroadcastFrequency(AppContext& context, const BroadcastReceiver& receiver,
                                    std::string_view text);
std::string CheckFMFrequency(AppContext& context, std::string_view text);
std::string CheckAMFrequency(AppContext& context, std::string_view text);

// Every row as the list shows it after the check; with a context, each row out of range
// says so once.
BroadcastTexts LoadBroadcastTexts(AppContext& context, const BroadcastReceiver& receiver);
// Without messages (the JSON export).
BroadcastTexts LoadBroadcastTexts(const MemoryImage& image, const BroadcastReceiver& receiver);

// Writes every row; an empty row stores four 0x00 bytes, so it stays empty.
void StoreBroadcastTexts(const BroadcastTexts& texts, const BroadcastReceiver& receiver,
                         MemoryImage& image);

}  // namespace radiocps::settings
