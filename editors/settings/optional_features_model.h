#pragma once
// The radio's general settings in 0x0FD0-0x0FE8, as the optional features window shows them:
// one table of controls (caption, entries, and the bits each keeps its value in) and one load
// and one store routine over it. Lists hold an entry index, check boxes 0 or 1.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/memory_image.h"
#include "core/memory_layout.h"
#include "editors/settings/local_text.h"

namespace radiocps::settings {

// Every control of the window, frame by frame, top to bottom.
enum class FeatureId : std::uint8_t {
    // general settings
    TimeOutTimer,
    SquelchLevel,
    Beep,
    KeyLock,
    Voice,
    DisplayMode,
    ScanMode,
    Lamp,
    BatterySave,
    TbstFrequency,
    RadioChannel,
    AmChannel,
    ChannelModeOnly,
    Am,
    Radio,
    NoaaChannel,
    Noaa,
    AutoRepeatSet,
    AmSquelch,
    AmBox,
    FmBox,
    NoaaBox,
    SubBox,
    ResetProhibition,
    // the items the radio offers in its own menu
    MenuRCdc,
    MenuTCdc,
    MenuStep,
    MenuWN,
    MenuBeep,
    MenuLight,
    MenuColor,
    MenuTot,
    MenuOffset,
    MenuVoxLv,
    MenuVoxD,
    MenuLock,
    MenuChName,
    MenuVoice,
    MenuBclo,
    MenuTbst,
    MenuSave,
    MenuScanM,
    MenuSql,
    MenuRepeat,
    // VOX
    VoxFunction,
    VoxGainLevel,
    VoxDelayTime,
    Count
};
inline constexpr std::size_t kFeatureCount = std::size_t(FeatureId::Count);

enum class FeatureFrame : std::uint8_t { General, Menu, Vox };
enum class FeatureKind : std::uint8_t { List, CheckBox };

// Where a control keeps its value.
struct FeatureField {
    layout::Address address = 0;
    std::uint8_t firstBit = 0;
    std::uint8_t width = 8;            // 8: the whole byte
    std::uint8_t outOfRangeEntry = 0;  // shown for a stored value with no entry
    bool inverted = false;             // the box is checked when the bit is 0
    bool extendedOnly = false;         // only the extended model loads it; others store 0

    constexpr std::uint8_t mask() const { return std::uint8_t(((1u << width) - 1u) << firstBit); }
};

struct FeatureControl {
    FeatureId id;
    const char* name;  // the control's name in the window, e.g. "cboFeatureGen(0)"
    const char* key;   // its key in the JSON export
    FeatureFrame frame;
    FeatureKind kind;
    LocalText label;                     // the label of a list, the caption of a check box
    std::span<const LocalText> entries;  // lists: entry i at index i
    FeatureField field;
    bool sameLineAsPrevious = false;  // check boxes drawn on one line
};

// The whole table, in FeatureId order.
std::span<const FeatureControl> FeatureControls();
const FeatureControl& Feature(FeatureId id);

// The menu-item bytes are rewritten whole on every store: bits without a box become 0.
inline constexpr layout::Address kMenuItemBytes[] = {0x0FDD, 0x0FDE, 0x0FDF};

using FeatureValues = std::array<int, kFeatureCount>;

// The value of every control: a list takes the stored value as its index, or its
// out-of-range entry when the list has no such entry.
FeatureValues LoadFeatures(const MemoryImage& image, bool extendedModel);

// Writes every control back; bits and bytes without a control stay as found, except the
// menu-item bytes. A list index outside the list stores the list's out-of-range entry.
void StoreFeatures(const FeatureValues& values, MemoryImage& image, bool extendedModel);

// The text a control shows for a value: a list's entry, or "true"/"false" for a check box
// (callers show check boxes as boxes).
std::string FeatureText(const FeatureControl& control, int value, int lang);

// VOX gain and delay can be chosen only while the VOX function is on.
inline bool VoxLevelsEnabled(int voxFunctionIndex) { return voxFunctionIndex != 0; }

// The window's own texts.
inline constexpr LocalText kOptionalFeaturesCaption = Numbered(1400);
LocalText FrameCaption(FeatureFrame frame);

}  // namespace radiocps::settings
