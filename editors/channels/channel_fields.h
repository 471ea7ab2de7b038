#pragma once
// The channel table's columns and the flag fields behind its value lists, as data.
// A channel or VFO record is 16 bytes: RX 0-3, TX 4-7, decode tone 8-9, encode tone 10-11,
// option flags 12-15.

#include <span>
#include <string>

#include "core/app_context.h"

namespace radiocps::channel_table {

inline constexpr int kRows = 203;    // header, VFO0, VFO1, channels 0-199
inline constexpr int kColumns = 15;  // row label and 14 settings
inline constexpr int kHeaderRow = 0;
inline constexpr int kVfo0Row = 1;
inline constexpr int kVfo1Row = 2;
inline constexpr int kFirstChannelRow = 3;
inline constexpr int kLastRow = kRows - 1;

enum Column : int {
    kLabel = 0,
    kRxFreq,
    kTxFreq,
    kDecode,
    kEncode,
    kWideNarrow,
    kBcl,
    kScan,
    kTxPower,
    kMuteType,
    kPttId,
    kOptSignal,
    kCallGroup,
    kScrambleGroup,
    kChName,
};

// Byte offsets inside a record.
inline constexpr int kRxBytes = 0;
inline constexpr int kTxBytes = 4;
inline constexpr int kDecodeToneBase = 0;  // column base of the tone codec: bytes 8-9
inline constexpr int kEncodeToneBase = 2;  // bytes 10-11
inline constexpr int kFlags0 = 12;
inline constexpr int kFlags1 = 13;
inline constexpr int kFlags2 = 14;
inline constexpr int kFlags3 = 15;
inline constexpr int kVfoOffsetMinusBit = 6;  // byte 12, VFO records only
inline constexpr int kVfoOffsetPlusBit = 7;
// Byte 15 bits 0-3 are the scramble group, all four of them: no other store touches them.

// A text of the table: a string-table number, or a fixed English / Chinese pair.
struct Label {
    int number = 0;  // 0: use the pair
    const char* english = "";
    const char* chinese = "";
    std::string text(const AppContext& context) const {
        return number ? context.text(number) : context.pick(english, chinese);
    }
};
inline constexpr Label Literal(const char* both) { return {0, both, both}; }

struct Choice {
    Label label;
    int value;
};

enum class FieldKind {
    Bits,   // value = (byte >> shift) & mask
    Power,  // 2 = byte 12 bit 5 (high), else 1 = byte 13 bit 3 (middle), else 0 (low)
};

// One value-list column: where its value lives, the entries its list offers (in order), the
// entries a load may show, and what unlisted values and texts become.
struct FlagField {
    int column;
    FieldKind kind;
    int byte;
    int shift;
    int mask;
    std::span<const Choice> choices;  // cboFeature(1) entries, in the order shown
    std::span<const Choice> shown;    // texts a load shows, by value
    Label shownForOther;              // a stored value with no entry in `shown`
    int valueForOther;                // a text with no entry in `choices`
    bool alsoScanMap = false;         // the scan map follows the flag
};

// The value-list columns 5-13, in column order.
std::span<const FlagField> FlagFields();
// The field of a value-list column, or none.
const FlagField* FlagFieldFor(int column);

// Column headers and design widths (1/1440 inch); a hidden column has width 0.
Label HeaderLabel(int column);
int ColumnWidthTwips(int column, bool extendedModel);

// The band selector's entry for a band type (0 VHF, 1 UHF, 2 both): "136-174", "400-470",
// "136-174 & 400-470"; any other type shows as both bands.
std::span<const char* const> BandSelectorTexts();
const char* BandSelectorText(int bandType);

// "<program>[<bands> MHz]": how the main window's caption and the printed sheet name the
// radio's program and its bands.
inline std::string ModelAndBands(const std::string& softName, const std::string& bandText) {
    return softName + "[" + bandText + " MHz]";
}

}  // namespace radiocps::channel_table
