/*
 * Describes the optional features in one compile-time table that ties each feature to its widget
 * name, export key, entries and stored bits, and reads and writes the image by walking it. A
 * feature's value is a list index, or 0 or 1 for a check box; loadValue and storedValue convert
 * between that and the bits. Static assertions prove the order, ranges and separation of the
 * fields that the functions rely on. Storing keeps bits that no control owns, except in the menu
 * bytes, which are cleared first.
 */
#include "editors/settings/optional_features_model.h"

namespace radiocps::settings {

namespace {

// --- list entries ---
constexpr LocalText kOff = Numbered(1101);
constexpr LocalText kOn = Numbered(1100);
constexpr LocalText kAuto = Numbered(1466);
constexpr LocalText kManual = Numbered(1467);

// In this and the following lists an entry's position is the number stored in the image.
// Reordering entries or inserting one in the middle would change what existing images mean.
constexpr LocalText kOffOn[] = {kOff, kOn};
constexpr LocalText kTimeOut[] = {kOff,         Fixed("30"),  Fixed("60"),  Fixed("90"),
                                  Fixed("120"), Fixed("150"), Fixed("180"), Fixed("210"),
                                  Fixed("240"), Fixed("270")};
constexpr LocalText kZeroToNine[] = {Fixed("0"), Fixed("1"), Fixed("2"), Fixed("3"), Fixed("4"),
                                     Fixed("5"), Fixed("6"), Fixed("7"), Fixed("8"), Fixed("9")};
// Text and stored number differ by one here: "1" is stored as 0 and "9" as 8.
constexpr LocalText kOneToNine[] = {Fixed("1"), Fixed("2"), Fixed("3"), Fixed("4"), Fixed("5"),
                                    Fixed("6"), Fixed("7"), Fixed("8"), Fixed("9")};
constexpr LocalText kOneToTen[] = {Fixed("1"), Fixed("2"), Fixed("3"), Fixed("4"), Fixed("5"),
                                   Fixed("6"), Fixed("7"), Fixed("8"), Fixed("9"), Fixed("10")};
constexpr LocalText kChannels00To19[] = {
    Fixed("00"), Fixed("01"), Fixed("02"), Fixed("03"), Fixed("04"), Fixed("05"), Fixed("06"),
    Fixed("07"), Fixed("08"), Fixed("09"), Fixed("10"), Fixed("11"), Fixed("12"), Fixed("13"),
    Fixed("14"), Fixed("15"), Fixed("16"), Fixed("17"), Fixed("18"), Fixed("19")};
constexpr LocalText kKeyLock[] = {kManual, kAuto};
constexpr LocalText kVoice[] = {kOff, Pair("English", "英文")};
constexpr LocalText kDisplayMode[] = {Pair("Frequency", "频率"), Pair("Name", "名称"),
                                      Pair("CH", "信道")};
constexpr LocalText kScanMode[] = {Fixed("TO"), Fixed("SE"), Fixed("CO")};
// On is 2 in this list but 1 in kOffOn, so the two are not interchangeable.
constexpr LocalText kLamp[] = {kOff, kAuto, kOn};
constexpr LocalText kTbst[] = {Fixed("1750Hz"), Fixed("1000Hz"), Fixed("1450Hz"), Fixed("2100Hz")};
constexpr LocalText kVoxDelay[] = {Fixed("0.3"), Fixed("0.5"), Fixed("1.0"),
                                   Fixed("1.5"), Fixed("2.0"), Fixed("3.0")};

// --- fields ---
constexpr FeatureField byteAt(layout::Address a, std::uint8_t outOfRange = 0) {
    // A byte can hold numbers far past the end of a list, so the caller may name the entry that
    // stands in for them; without one it is entry 0.
    return {a, 0, 8, outOfRange, false, false};
}
// first counts from the lowest bit: first 2 and width 2 cover bits 2 and 3. Patterns without an
// entry fall back to entry 0.
constexpr FeatureField bitsAt(layout::Address a, std::uint8_t first, std::uint8_t width) {
    return {a, first, width, 0, false, false};
}
constexpr FeatureField bitAt(layout::Address a, std::uint8_t bit) {
    return {a, bit, 1, 0, false, false};
}

using enum FeatureId;
using enum FeatureFrame;
using enum FeatureKind;

constexpr FeatureControl list(FeatureId id, const char* name, const char* key, LocalText label,
                              std::span<const LocalText> entries, FeatureField field,
                              FeatureFrame frame = General) {
    return {id, name, key, frame, List, label, entries, field, false};
}
// The caption is a fixed text, so check boxes read the same in both languages. They have no
// entries, which is why code that indexes entries must test the kind first.
constexpr FeatureControl box(FeatureId id, const char* name, const char* key, FeatureFrame frame,
                             const char* caption, FeatureField field, bool sameLine = false) {
    return {id, name, key, frame, CheckBox, Fixed(caption), {}, field, sameLine};
}
// Item 13 uses the second menu byte, since 13 / 8 is 1, and bit 5 of it, since 13 % 8 is 5.
constexpr FeatureControl menuItem(FeatureId id, const char* name, const char* key,
                                  const char* caption, int itemNumber) {
    // Items 0-7 sit in 0x0FDD, 8-15 in 0x0FDE, 16-18 in 0x0FDF, one bit each.
    return box(
        id, name, key, Menu, caption,
        bitAt(layout::Address(kMenuItemBytes[itemNumber / 8]), std::uint8_t(itemNumber % 8)));
}

// A row's position must equal its FeatureId, because Feature indexes the table directly; within a
// frame it is also the order in which the dialog builds its widgets. Time-out and squelch name
// their own fallbacks, entry 2 ("60") and entry 3 ("3"). Reset Prohibition is inverted, so a
// stored 0 shows as checked. REPEAT is written out in full because menuItem cannot mark a field as
// extended only; it takes bit 3, next to SQL in bit 2 of the same byte.
constexpr FeatureControl kControls[] = {
    list(TimeOutTimer, "cboFeatureGen(0)", "timeOutTimer", Numbered(1404), kTimeOut,
         byteAt(0x0FD4, 2)),
    list(SquelchLevel, "cboFeatureGen(1)", "squelchLevel", Numbered(1408), kZeroToNine,
         byteAt(0x0FD3, 3)),
    list(Beep, "cboFeatureGen(2)", "beep", Numbered(1658), kOffOn, bitAt(0x0FD2, 7)),
    list(KeyLock, "cboFeatureGen(3)", "keyLock", Numbered(1401), kKeyLock, bitAt(0x0FD1, 5)),
    list(Voice, "cboFeatureGen(8)", "voice", Numbered(1657), kVoice, bitAt(0x0FD2, 4)),
    list(DisplayMode, "cboFeatureGen(4)", "displayMode", Pair("Display Mode", "显示模式"),
         kDisplayMode, bitsAt(0x0FD0, 0, 2)),
    list(ScanMode, "cboFeatureGen(5)", "scanMode", Numbered(1461), kScanMode, bitsAt(0x0FD2, 2, 2)),
    list(Lamp, "cboFeatureGen(6)", "lamp", Numbered(1409), kLamp, bitsAt(0x0FD1, 2, 2)),
    list(BatterySave, "cboFeatureGen(7)", "batterySave", Numbered(1415), kOffOn, bitAt(0x0FD2, 6)),
    list(TbstFrequency, "cboFeatureGen(9)", "tbstFrequency", Fixed("TBST Frequency"), kTbst,
         byteAt(0x0FDA)),
    list(RadioChannel, "cboFeatureGen(10)", "radioChannel", Fixed("Radio Channel"), kChannels00To19,
         byteAt(0x0FDB)),
    list(AmChannel, "cboFeatureGen(11)", "amChannel", Fixed("AM Channel"), kChannels00To19,
         byteAt(0x0FDC)),
    list(ChannelModeOnly, "cboFeatureGen(12)", "chModeOnly", Fixed("CH Mode Only"), kOffOn,
         bitAt(0x0FD0, 2)),
    list(Am, "cboFeatureGen(13)", "am", Fixed("AM"), kOffOn, bitAt(0x0FD0, 3)),
    list(Radio, "cboFeatureGen(14)", "radio", Fixed("Radio"), kOffOn, bitAt(0x0FD0, 4)),
    list(NoaaChannel, "cboFeatureGen(15)", "noaaChannel", Pair("NOAA Channel", "NOAA信道"),
         kOneToTen, byteAt(0x0FE7)),
    list(Noaa, "cboFeatureGen(16)", "noaa", Fixed("NOAA"), kOffOn, bitAt(0x0FE6, 0)),
    list(AutoRepeatSet, "cboFeatureGen(17)", "autoRepeatSet", Fixed("Auto Repeat Set"), kOffOn,
         bitAt(0x0FE6, 1)),
    list(AmSquelch, "cboFeatureGen(18)", "amSq", Fixed("AM SQ"), kZeroToNine, byteAt(0x0FE8)),
    box(AmBox, "ChkSet(20)", "amCheck", General, "AM", bitAt(0x0FE6, 7)),
    box(FmBox, "ChkSet(21)", "fmCheck", General, "FM", bitAt(0x0FE6, 6), true),
    box(NoaaBox, "ChkSet(22)", "noaaCheck", General, "NOAA", bitAt(0x0FE6, 5), true),
    box(SubBox, "ChkSet(23)", "subCheck", General, "SUB", bitAt(0x0FE6, 4)),
    box(ResetProhibition, "ChkSet(19)", "resetProhibition", General, "Reset Prohibition",
        {0x0FD2, 0, 1, 0, /*inverted=*/true, false}, true),

    menuItem(MenuRCdc, "ChkSet(0)", "menuRCdc", "R-CDC", 0),
    menuItem(MenuTCdc, "ChkSet(1)", "menuTCdc", "T-CDC", 1),
    menuItem(MenuStep, "ChkSet(2)", "menuStep", "STEP", 2),
    menuItem(MenuWN, "ChkSet(3)", "menuWN", "W/N", 3),
    menuItem(MenuBeep, "ChkSet(4)", "menuBeep", "BEEP", 4),
    menuItem(MenuLight, "ChkSet(5)", "menuLight", "LIGHT", 5),
    menuItem(MenuColor, "ChkSet(6)", "menuColor", "COLOR", 6),
    menuItem(MenuTot, "ChkSet(7)", "menuTot", "TOT", 7),
    menuItem(MenuOffset, "ChkSet(8)", "menuOffset", "OFFSET", 8),
    menuItem(MenuVoxLv, "ChkSet(9)", "menuVoxLv", "VOX LV", 9),
    menuItem(MenuVoxD, "ChkSet(10)", "menuVoxD", "VOX D", 10),
    menuItem(MenuLock, "ChkSet(11)", "menuLock", "LOCK", 11),
    menuItem(MenuChName, "ChkSet(12)", "menuChName", "CHNAME", 12),
    menuItem(MenuVoice, "ChkSet(13)", "menuVoice", "VOICE", 13),
    menuItem(MenuBclo, "ChkSet(14)", "menuBclo", "BCLO", 14),
    menuItem(MenuTbst, "ChkSet(15)", "menuTbst", "TBST", 15),
    menuItem(MenuSave, "ChkSet(16)", "menuSave", "SAVE", 16),
    menuItem(MenuScanM, "ChkSet(17)", "menuScanM", "SCAN-M", 17),
    menuItem(MenuSql, "ChkSet(18)", "menuSql", "SQL", 18),
    box(MenuRepeat, "ChkSet(24)", "menuRepeat", Menu, "REPEAT",
        {0x0FDF, 3, 1, 0, false, /*extendedOnly=*/true}),

    list(VoxFunction, "cboFeatureVox(2)", "voxFunction", Numbered(1469), kOffOn, bitAt(0x0FD2, 1),
         Vox),
    list(VoxGainLevel, "cboFeatureVox(0)", "voxGainLevel", Numbered(1410), kOneToNine,
         byteAt(0x0FD5), Vox),
    list(VoxDelayTime, "cboFeatureVox(1)", "voxDelayTime", Numbered(1451), kVoxDelay,
         byteAt(0x0FD6), Vox),
};

// The loop catches swapped, repeated or skipped ids, and the size comparison catches rows missing
// at the end.
constexpr bool tableInIdOrder() {
    for (std::size_t i = 0; i < std::size(kControls); ++i)
        if (std::size_t(kControls[i].id) != i) return false;
    return std::size(kControls) == kFeatureCount;
}
static_assert(tableInIdOrder(), "one control per FeatureId, in FeatureId order");

constexpr bool fieldsFitTheirLists() {
    for (const FeatureControl& c : kControls) {
        // A field must end within its byte, because loading and storing handle one byte per
        // control.
        const FeatureField& f = c.field;
        if (!layout::kOptionalFeatures.contains(f.address) || f.firstBit + f.width > 8)
            return false;
        // The fallback must be a real entry, since FeatureText indexes the list with it unchecked.
        if (c.kind == List && (c.entries.empty() || f.outOfRangeEntry >= c.entries.size()))
            return false;
        // A two-bit field has room for four entries; a fifth would lose its top bit to the mask
        // when stored. Fields of a whole byte are exempt.
        if (c.kind == List && f.width < 8 && c.entries.size() > (1u << f.width)) return false;
        // Inversion is computed as 1 minus the stored bit, which works only for a single bit.
        if (c.kind == CheckBox && f.width != 1) return false;
    }
    return true;
}
static_assert(fieldsFitTheirLists(), "every field lies in the features block and fits its list");

// Controls are written one after another, so a shared bit would end up with the later control's
// value. Sharing a byte is allowed and common: 0x0FD2 holds beep, battery save, voice, scan mode,
// VOX and reset prohibition in separate bits.
constexpr bool noTwoControlsShareABit() {
    for (std::size_t i = 0; i < std::size(kControls); ++i)
        for (std::size_t j = i + 1; j < std::size(kControls); ++j)
            if (kControls[i].field.address == kControls[j].field.address &&
                (kControls[i].field.mask() & kControls[j].field.mask()) != 0)
                return false;
    return true;
}
static_assert(noTwoControlsShareABit());

// The value a control shows for what the image holds.
int loadValue(const FeatureControl& c, std::uint8_t byte) {
    const FeatureField& f = c.field;
    // For scan mode in bits 2 and 3, a byte of 0x48 masks to 0x08 and shifts down to 2, the entry
    // "CO".
    const int stored = (byte & f.mask()) >> f.firstBit;
    if (c.kind == CheckBox) return f.inverted ? 1 - stored : stored;
    // Scan mode bits reading 3 have no entry and show as 0, "TO"; a time-out byte of 0xFF shows as
    // entry 2, "60".
    return std::size_t(stored) < c.entries.size() ? stored : f.outOfRangeEntry;
}

// The bits a control stores for its value.
int storedValue(const FeatureControl& c, int value) {
    if (c.kind == CheckBox) {
        const int checked = value != 0 ? 1 : 0;
        return c.field.inverted ? 1 - checked : checked;
    }
    // Covers -1 from a list without a selection as well as an index past the end, so what is
    // stored always names an entry.
    return value >= 0 && std::size_t(value) < c.entries.size() ? value : c.field.outOfRangeEntry;
}

}  // namespace

// The span refers to a constant table with static lifetime, so callers may keep it.
std::span<const FeatureControl> FeatureControls() { return kControls; }

// Relies on the asserted table order and does no range check, so id must be a real feature.
const FeatureControl& Feature(FeatureId id) { return kControls[std::size_t(id)]; }

FeatureValues LoadFeatures(const MemoryImage& image, bool extendedModel) {
    FeatureValues values{};
    for (const FeatureControl& c : kControls) {
        // A skipped feature keeps the initial 0, so REPEAT shows unchecked on other models
        // whatever its bit holds.
        if (c.field.extendedOnly && !extendedModel) continue;
        values[std::size_t(c.id)] = loadValue(c, image.at(c.field.address));
    }
    return values;
}

void StoreFeatures(const FeatureValues& values, MemoryImage& image, bool extendedModel) {
    // Clears the bits of the menu bytes that belong to no control; the loop below then sets the
    // owned ones again from values.
    for (layout::Address a : kMenuItemBytes) image.set(a, 0);
    for (const FeatureControl& c : kControls) {
        const FeatureField& f = c.field;
        // Without the extended model REPEAT is stored as 0, whatever the caller passes in.
        const int value = c.field.extendedOnly && !extendedModel ? 0 : values[std::size_t(c.id)];
        // The byte is read afresh for each control, because an earlier one may just have changed
        // other bits of it. Setting scan mode to 2 in 0xF7 keeps 0xF3 and then adds 0x08, giving
        // 0xFB.
        const std::uint8_t kept = std::uint8_t(image.at(f.address) & ~f.mask());
        image.set(f.address,
                  std::uint8_t(kept | ((storedValue(c, value) << f.firstBit) & f.mask())));
    }
}

std::string FeatureText(const FeatureControl& control, int value, int lang) {
    // Check boxes give the same words in every language, and lang is not used for them.
    if (control.kind == CheckBox) return value ? "true" : "false";
    // Applies the same fallback as storedValue, so the text names the entry that storing this
    // value would select.
    const std::size_t index = value >= 0 && std::size_t(value) < control.entries.size()
                                  ? std::size_t(value)
                                  : control.field.outOfRangeEntry;
    return control.entries[index].in(lang);
}

LocalText FrameCaption(FeatureFrame frame) {
    switch (frame) {
        case FeatureFrame::General:
            return Numbered(1456);
        case FeatureFrame::Menu:
            return Fixed("Menu");
        case FeatureFrame::Vox:
            return Numbered(1457);
    }
    // Reached only for a value outside the three frames, which gets an empty caption.
    return Fixed("");
}

}  // namespace radiocps::settings
