/*
 * Holds the texts, bit positions and stored values behind the channel table's columns as constant
 * data. A choice pairs a label with a stored value, a field ties its choices to bits of the
 * record, and a lookup by column finds the field. The tables are static, so the spans and pointers
 * handed out stay valid while the program runs.
 */
#include "editors/channels/channel_fields.h"

#include <array>

namespace radiocps::channel_table {

namespace {

// kOff takes its text from the string table, while kOffPair below carries its own two texts, so
// the two are not interchangeable.
constexpr Label kOff{1101};
constexpr Label kNoneSignal{0, "None", "无"};
constexpr Label kOffPair{0, "Off", "关"};

constexpr Choice kWideNarrowChoices[] = {{{1218}, 0}, {{1217}, 1}};
constexpr Choice kBclChoices[] = {{kOff, 0}, {Literal("BCL"), 1}, {Literal("BTL"), 2}};
// Entries stand in list order, not value order: here 1 comes before 0.
constexpr Choice kScanChoices[] = {{{1221}, 1}, {{1220}, 0}};
constexpr Choice kPowerChoices[] = {{{1214}, 0}, {{0, "Mid", "中"}, 1}, {{1215}, 2}};
constexpr Choice kMuteChoices[] = {{{0, "Carrier", "载波"}, 0}, {Literal("Opt Signal"), 1}};
constexpr Choice kPttChoices[] = {
    {kOffPair, 0}, {Literal("BOT"), 1}, {Literal("EOT"), 2}, {Literal("BOTH"), 3}};
// A PTT ID of 0 loads as "Off" / "无" while the list offers "Off" / "关"; both store 0.
constexpr Choice kPttShown[] = {
    {{0, "Off", "无"}, 0}, {Literal("BOT"), 1}, {Literal("EOT"), 2}, {Literal("BOTH"), 3}};
constexpr Choice kOptSignalChoices[] = {{kNoneSignal, 0},
                                        {Literal("DTMF"), 1},
                                        {Literal("FSK"), 2},
                                        {{0, "2-Tone", "两音"}, 3},
                                        {{0, "5-Tone", "五音"}, 4}};

// Labels run from 1 to 16 but 0 to 15 is stored, which fills the field's four bits: 16 is stored
// as 15.
constexpr auto kCallGroups = [] {
    constexpr const char* numbers[] = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                       "9", "10", "11", "12", "13", "14", "15", "16"};
    std::array<Choice, 16> c{};
    for (int i = 0; i < 16; ++i) c[std::size_t(i)] = {Literal(numbers[i]), i};
    return c;
}();

// 0 is off and 1 to 8 are stored as they read. Four bits can also hold 9 to 15, which have no
// entry and show the field's fallback, off.
constexpr auto kScrambleGroups = [] {
    constexpr const char* numbers[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    std::array<Choice, 9> c{};
    c[0] = {kOffPair, 0};
    for (int i = 0; i < 8; ++i) c[std::size_t(i + 1)] = {Literal(numbers[i]), i + 1};
    return c;
}();

// Both BCL bits set shows "BCL": bit 1 wins.
constexpr Choice kBclShown[] = {
    {kOff, 0}, {Literal("BCL"), 1}, {Literal("BTL"), 2}, {Literal("BCL"), 3}};

// With byte 14 at 0x93, the option signal is 0x93 & 7 = 3, 2-Tone, and the call group is (0x93 >>
// 4) & 15 = 9, shown as 10. The power entry leaves byte, shift and mask at 0 because its value is
// spread over bytes 12 and 13.
const FlagField kFields[] = {
    {kWideNarrow,
     FieldKind::Bits,
     kFlags0,
     4,
     0x1,
     kWideNarrowChoices,
     kWideNarrowChoices,
     {1218},
     0},
    {kBcl, FieldKind::Bits, kFlags0, 1, 0x3, kBclChoices, kBclShown, kOff, 0},
    {kScan, FieldKind::Bits, kFlags0, 3, 0x1, kScanChoices, kScanChoices, {1220}, 0, true},
    // Any text but "High" and "Low" stores middle power.
    {kTxPower, FieldKind::Power, 0, 0, 0, kPowerChoices, kPowerChoices, {1214}, 1},
    // Any text but "Carrier" stores the option-signal squelch.
    {kMuteType, FieldKind::Bits, kFlags1, 2, 0x1, kMuteChoices, kMuteChoices, Literal("Opt Signal"),
     1},
    {kPttId, FieldKind::Bits, kFlags1, 0, 0x3, kPttChoices, kPttShown, {0, "Off", "无"}, 0},
    {kOptSignal, FieldKind::Bits, kFlags2, 0, 0x7, kOptSignalChoices, kOptSignalChoices,
     kNoneSignal, 0},
    {kCallGroup, FieldKind::Bits, kFlags2, 4, 0xF, kCallGroups, kCallGroups, Literal("1"), 0},
    {kScrambleGroup, FieldKind::Bits, kFlags3, 0, 0xF, kScrambleGroups, kScrambleGroups, kOffPair,
     0},
};

// Indexed by Column, so the order must match the enum.
constexpr Label kHeaders[kColumns] = {
    {1239},
    {1200},
    {1202},
    {1211},
    {1212},
    {1216},
    {1227},
    {1219},
    {1213},
    {0, "Mute Type", "静噪方式"},
    {1458},
    {1247},
    {0, "Call Group", "呼叫组别"},
    {0, "Scramble Group", "扰频组别"},
    {1255},
};

}  // namespace

std::span<const FlagField> FlagFields() { return kFields; }

const FlagField* FlagFieldFor(int column) {
    for (const FlagField& f : kFields)
        if (f.column == column) return &f;
    // Reached for the row label, frequency, tone and name columns, so callers must expect null.
    return nullptr;
}

Label HeaderLabel(int column) {
    return column >= 0 && column < kColumns ? kHeaders[column] : Label{};
}

int ColumnWidthTwips(int column, bool extendedModel) {
    if (column == kLabel) return 550;
    // Must come before the general case, which would give this column 1000 on every model.
    if (column == kScrambleGroup) return extendedModel ? 2000 : 0;
    return column > 0 && column < kColumns ? 1000 : 0;
}

namespace {
constexpr const char* kBandSelectorTexts[] = {"136-174", "400-470", "136-174 & 400-470"};
}  // namespace

std::span<const char* const> BandSelectorTexts() { return kBandSelectorTexts; }

const char* BandSelectorText(int bandType) {
    // Types outside 0 to 2, such as -1 or 3, take the last entry.
    return bandType >= 0 && bandType < 3 ? kBandSelectorTexts[bandType] : kBandSelectorTexts[2];
}

}  // namespace radiocps::channel_table
