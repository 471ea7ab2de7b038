/*
 * Checks how the optional features are read from the memory image, shown as text and written back.
 * LoadFeatures turns bit fields into one entry number per feature, FeatureText turns such a number
 * into the text of a list, and StoreFeatures writes the numbers back into an image. The tests
 * compare the model's table with a second table kept here, then check that a store leaves the
 * neighbouring bits alone, replaces values without an entry and treats REPEAT according to the
 * model flag.
 */
#include "editors/settings/optional_features_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace radiocps::settings {
namespace {

using enum FeatureId;

// The same seed gives the same bytes, so a failing address can be reproduced.
MemoryImage randomImage(unsigned seed) {
    MemoryImage image;
    std::mt19937 rng(seed);
    for (auto& b : image.bytes()) b = std::uint8_t(rng());
    return image;
}

// The radio's settings block, written out independently of the model's table.
struct ExpectedField {
    FeatureId id;
    std::uint16_t address;
    // Counted from the lowest bit, so a field covers the bits firstBit to firstBit + width - 1.
    int firstBit;
    int width;
    // This can be less than the width allows: the lamp has two bits but three entries, which
    // leaves the value 3 without one.
    int entries;  // 2 for check boxes
    // When set, the feature's value is 1 minus the stored bit.
    bool inverted = false;
};

// A field that moves has to be changed here and in the model, or the next test fails. The test
// below also takes its masks and values from this table.
const ExpectedField kMemoryMap[] = {
    {DisplayMode, 0x0FD0, 0, 2, 3},
    {ChannelModeOnly, 0x0FD0, 2, 1, 2},
    {Am, 0x0FD0, 3, 1, 2},
    {Radio, 0x0FD0, 4, 1, 2},
    {Lamp, 0x0FD1, 2, 2, 3},
    {KeyLock, 0x0FD1, 5, 1, 2},
    {ResetProhibition, 0x0FD2, 0, 1, 2, true},
    {VoxFunction, 0x0FD2, 1, 1, 2},
    {ScanMode, 0x0FD2, 2, 2, 3},
    {Voice, 0x0FD2, 4, 1, 2},
    {BatterySave, 0x0FD2, 6, 1, 2},
    {Beep, 0x0FD2, 7, 1, 2},
    {SquelchLevel, 0x0FD3, 0, 8, 10},
    {TimeOutTimer, 0x0FD4, 0, 8, 10},
    {VoxGainLevel, 0x0FD5, 0, 8, 9},
    {VoxDelayTime, 0x0FD6, 0, 8, 6},
    {TbstFrequency, 0x0FDA, 0, 8, 4},
    {RadioChannel, 0x0FDB, 0, 8, 20},
    {AmChannel, 0x0FDC, 0, 8, 20},
    {MenuRCdc, 0x0FDD, 0, 1, 2},
    {MenuTCdc, 0x0FDD, 1, 1, 2},
    {MenuStep, 0x0FDD, 2, 1, 2},
    {MenuWN, 0x0FDD, 3, 1, 2},
    {MenuBeep, 0x0FDD, 4, 1, 2},
    {MenuLight, 0x0FDD, 5, 1, 2},
    {MenuColor, 0x0FDD, 6, 1, 2},
    {MenuTot, 0x0FDD, 7, 1, 2},
    {MenuOffset, 0x0FDE, 0, 1, 2},
    {MenuVoxLv, 0x0FDE, 1, 1, 2},
    {MenuVoxD, 0x0FDE, 2, 1, 2},
    {MenuLock, 0x0FDE, 3, 1, 2},
    {MenuChName, 0x0FDE, 4, 1, 2},
    {MenuVoice, 0x0FDE, 5, 1, 2},
    {MenuBclo, 0x0FDE, 6, 1, 2},
    {MenuTbst, 0x0FDE, 7, 1, 2},
    {MenuSave, 0x0FDF, 0, 1, 2},
    {MenuScanM, 0x0FDF, 1, 1, 2},
    {MenuSql, 0x0FDF, 2, 1, 2},
    {MenuRepeat, 0x0FDF, 3, 1, 2},
    {Noaa, 0x0FE6, 0, 1, 2},
    {AutoRepeatSet, 0x0FE6, 1, 1, 2},
    {SubBox, 0x0FE6, 4, 1, 2},
    {NoaaBox, 0x0FE6, 5, 1, 2},
    {FmBox, 0x0FE6, 6, 1, 2},
    {AmBox, 0x0FE6, 7, 1, 2},
    {NoaaChannel, 0x0FE7, 0, 8, 10},
    {AmSquelch, 0x0FE8, 0, 8, 10},
};

TEST(OptionalFeaturesTable, EveryControlHasItsFieldInTheMemoryMap) {
    // A feature added to the model without a row here stops the test at this line.
    ASSERT_EQ(std::size(kMemoryMap), kFeatureCount);
    for (const ExpectedField& e : kMemoryMap) {
        const FeatureControl& c = Feature(e.id);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.field.address, e.address);
        EXPECT_EQ(c.field.firstBit, e.firstBit);
        EXPECT_EQ(c.field.width, e.width);
        EXPECT_EQ(c.field.inverted, e.inverted);
        // Only lists have their entries counted; for other controls the 2 serves just to work out
        // values in the next test.
        if (c.kind == FeatureKind::List) {
            EXPECT_EQ(int(c.entries.size()), e.entries);
        }
    }
}

// Each field loads its own bits and stores a new value into them alone.
TEST(OptionalFeaturesTable, EachFieldLoadsAndStoresOnlyItsOwnBits) {
    for (const ExpectedField& e : kMemoryMap) {
        SCOPED_TRACE(Feature(e.id).name);
        MemoryImage image = randomImage(7);
        // For the lamp this is ((1 << 2) - 1) << 2 = 0x0C.
        const int mask = ((1 << e.width) - 1) << e.firstBit;
        const int shown = e.entries - 1;  // the last entry, the farthest from 0
        // The bits as they lie in the image. The lamp shows 2 and stores 2; the inverted reset
        // field shows 1 and stores 0.
        const int bits = e.inverted ? 1 - shown : shown;
        // Puts a value that has an entry into the field, as a random one might be replaced by the
        // fallback. The other bits of the byte stay random.
        image.set(e.address, std::uint8_t((image.at(e.address) & ~mask) | (bits << e.firstBit)));

        // The extended model is needed for REPEAT, which is not loaded otherwise.
        FeatureValues values = LoadFeatures(image, /*extendedModel=*/true);
        EXPECT_EQ(values[std::size_t(e.id)], shown);

        // Both copies go through a store, so changes that a store makes to other random fields,
        // such as fallbacks and cleared menu bits, happen in both and cancel out. What still
        // differs comes from this one field.
        MemoryImage unchanged = image;
        StoreFeatures(values, unchanged, true);
        values[std::size_t(e.id)] = 0;
        MemoryImage changed = image;
        StoreFeatures(values, changed, true);
        for (std::size_t a = 0; a < MemoryImage::size(); ++a) {
            const int diff = unchanged.at(a) ^ changed.at(a);
            // The expected difference is the old bits against those of value 0. For the lamp that
            // is 2 ^ 0, shifted by 2, so 0x08; for the inverted reset bit it is 0 ^ 1, so 0x01.
            EXPECT_EQ(diff, a == e.address ? (bits ^ (e.inverted ? 1 : 0)) << e.firstBit : 0)
                << "address " << a;
        }
        EXPECT_EQ(changed.at(e.address) & mask, (e.inverted ? 1 : 0) << e.firstBit);
    }
}

TEST(OptionalFeaturesTable, BitsAndBytesWithoutAControlStayAsFound) {
    struct Kept {
        std::uint16_t address;
        std::uint8_t mask;
    };
    // Each mask is the complement of the fields in the byte. At 0x0FD1 the lamp takes 0x0C and the
    // key lock 0x20, together 0x2C, which leaves 0xD3. The upper bits of 0x0FDF are not listed,
    // because a store clears them.
    const Kept kept[] = {{0x0FD0, 0xE0}, {0x0FD1, 0xD3}, {0x0FD2, 0x20}, {0x0FD7, 0xFF},
                         {0x0FD8, 0xFF}, {0x0FD9, 0xFF}, {0x0FE0, 0xFF}, {0x0FE1, 0xFF},
                         {0x0FE2, 0xFF}, {0x0FE3, 0xFF}, {0x0FE4, 0xFF}, {0x0FE5, 0xFF},
                         {0x0FE6, 0x0C}};
    for (unsigned seed : {1u, 2u, 3u}) {
        const MemoryImage before = randomImage(seed);
        FeatureValues everythingOn;
        // The highest value of each control: 9 for a list of ten entries, 1 for a check box.
        for (const FeatureControl& c : FeatureControls())
            everythingOn[std::size_t(c.id)] =
                c.kind == FeatureKind::List ? int(c.entries.size()) - 1 : 1;
        // Three sets of values: the image's own, all zero, and the highest of each control. A bit
        // wrongly tied to a field would have to survive being both cleared and set.
        for (const FeatureValues& values :
             {LoadFeatures(before, false), FeatureValues{}, everythingOn}) {
            MemoryImage after = before;
            StoreFeatures(values, after, false);
            for (const Kept& k : kept)
                EXPECT_EQ(after.at(k.address) & k.mask, before.at(k.address) & k.mask) << k.address;
            for (std::size_t a = 0; a < MemoryImage::size(); ++a) {
                // Inside the region only the bits listed above are compared; outside it each byte
                // must stay the same.
                if (!layout::kOptionalFeatures.contains(a)) {
                    ASSERT_EQ(after.at(a), before.at(a)) << a;
                }
            }
        }
    }
}

// Stored values with no entry show a fixed entry and are replaced by it when storing.
TEST(OptionalFeatures, OutOfRangeValuesShowTheirFallbackEntryAndStoreIt) {
    struct Case {
        FeatureId id;
        std::uint16_t address;
        std::uint8_t stored;
        const char* shown;
        // The whole byte after storing, including the bits around the field.
        std::uint8_t storedBack;
    };
    // Several rows sit on the edge of a list: 0x13 is the last of 20 channels and stays, while
    // 0x14 has no entry and becomes 0. The fallback is not entry 0 for each list: the timer takes
    // 2 and the squelch 3. In a shared byte only the field changes, so 0xE3 with display mode 3
    // becomes 0xE0.
    const Case cases[] = {
        {TimeOutTimer, 0x0FD4, 0x00, "Off", 0x00}, {TimeOutTimer, 0x0FD4, 0x05, "150", 0x05},
        {TimeOutTimer, 0x0FD4, 0x0A, "60", 0x02},  {TimeOutTimer, 0x0FD4, 0xFF, "60", 0x02},
        {SquelchLevel, 0x0FD3, 0x0C, "3", 0x03},   {DisplayMode, 0x0FD0, 0xE3, "Frequency", 0xE0},
        {ScanMode, 0x0FD2, 0x0C, "TO", 0x00},      {VoxGainLevel, 0x0FD5, 0x00, "1", 0x00},
        {VoxGainLevel, 0x0FD5, 0x09, "1", 0x00},   {VoxDelayTime, 0x0FD6, 0x05, "3.0", 0x05},
        {VoxDelayTime, 0x0FD6, 0x06, "0.3", 0x00}, {TbstFrequency, 0x0FDA, 0x04, "1750Hz", 0x00},
        {RadioChannel, 0x0FDB, 0x13, "19", 0x13},  {RadioChannel, 0x0FDB, 0x14, "00", 0x00},
        {AmChannel, 0x0FDC, 0xFF, "00", 0x00},     {NoaaChannel, 0x0FE7, 0x00, "1", 0x00},
        {NoaaChannel, 0x0FE7, 0x0A, "1", 0x00},    {AmSquelch, 0x0FE8, 0x0A, "0", 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Feature(c.id).name) + " " + std::to_string(c.stored));
        MemoryImage image;
        image.set(c.address, c.stored);
        const FeatureValues values = LoadFeatures(image, false);
        EXPECT_EQ(FeatureText(Feature(c.id), values[std::size_t(c.id)], kEnglish), c.shown);
        StoreFeatures(values, image, false);
        EXPECT_EQ(image.at(c.address), c.storedBack);
    }
}

TEST(OptionalFeatures, LampAndKeyLockChangeOnlyTheirBitsOfAFullByte) {
    MemoryImage image;
    image.set(0x0FD1, 0xFF);  // lamp bits hold 3, shown as Off
    FeatureValues values = LoadFeatures(image, false);
    EXPECT_EQ(values[std::size_t(Lamp)], 0);
    EXPECT_EQ(values[std::size_t(KeyLock)], 1);
    values[std::size_t(Lamp)] = 2;  // On
    StoreFeatures(values, image, false);
    // 0xFF without the lamp bits 0x0C is 0xF3, and entry 2 adds 0x08.
    EXPECT_EQ(image.at(0x0FD1), 0xFB);
    values[std::size_t(KeyLock)] = 0;  // Manual
    StoreFeatures(values, image, false);
    // Clearing the key lock bit 0x20 takes 0xFB to 0xDB; the lamp keeps its 0x08.
    EXPECT_EQ(image.at(0x0FD1), 0xDB);
}

// A set bit means that the box is not ticked. The test goes through both directions, since an
// inversion missing from both load and store would still survive a round trip.
TEST(OptionalFeatures, ResetProhibitionIsTheInverseOfTheResetBit) {
    MemoryImage image;
    image.set(0x0FD2, 0x01);
    FeatureValues values = LoadFeatures(image, false);
    EXPECT_EQ(values[std::size_t(ResetProhibition)], 0);
    values[std::size_t(ResetProhibition)] = 1;
    StoreFeatures(values, image, false);
    EXPECT_EQ(image.at(0x0FD2) & 0x01, 0);
    image.set(0x0FD2, 0x00);
    EXPECT_EQ(LoadFeatures(image, false)[std::size_t(ResetProhibition)], 1);
}

TEST(OptionalFeatures, MenuBytesAreRewrittenWholeAndRepeatFollowsTheModel) {
    MemoryImage image;
    image.set(0x0FDD, 0xFF);
    image.set(0x0FDE, 0xFF);
    image.set(0x0FDF, 0xFF);

    FeatureValues values = LoadFeatures(image, /*extendedModel=*/false);
    EXPECT_EQ(values[std::size_t(MenuRepeat)], 0);  // not loaded
    StoreFeatures(values, image, false);
    EXPECT_EQ(image.at(0x0FDD), 0xFF);
    EXPECT_EQ(image.at(0x0FDE), 0xFF);
    // Only bits 0-2 have a usable control on this model, which gives 0x07.
    EXPECT_EQ(image.at(0x0FDF), 0x07);  // REPEAT and bits 4-7 cleared

    values[std::size_t(MenuRepeat)] = 1;  // even if someone sets it, this model has no REPEAT
    StoreFeatures(values, image, false);
    EXPECT_EQ(image.at(0x0FDF), 0x07);

    // The stores above left bit 3 clear, so it has to be set again before the extended model can
    // load it.
    image.set(0x0FDF, 0xFF);
    values = LoadFeatures(image, /*extendedModel=*/true);
    EXPECT_EQ(values[std::size_t(MenuRepeat)], 1);
    StoreFeatures(values, image, true);
    EXPECT_EQ(image.at(0x0FDF), 0x0F);
}

TEST(OptionalFeatures, ListsShowTheirTextsInBothLanguages) {
    struct Case {
        FeatureId id;
        // The entry number, not the number shown: the timer's entry 9 reads "270", and NOAA entry
        // 9 reads "10" because its texts start at 1, while radio channel 7 reads "07".
        int value;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {DisplayMode, 2, "CH", "信道"},         {Voice, 1, "English", "英文"},
        {TimeOutTimer, 9, "270", "270"},        {RadioChannel, 7, "07", "07"},
        {NoaaChannel, 9, "10", "10"},           {ScanMode, 1, "SE", "SE"},
        {TbstFrequency, 3, "2100Hz", "2100Hz"}, {VoxDelayTime, 2, "1.0", "1.0"},
        {MenuSql, 1, "true", "true"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FeatureText(Feature(c.id), c.value, kEnglish), c.english);
        EXPECT_EQ(FeatureText(Feature(c.id), c.value, kChinese), c.chinese);
    }
    EXPECT_EQ(Feature(NoaaChannel).label.in(kChinese), "NOAA信道");
    EXPECT_EQ(Feature(NoaaChannel).label.in(kEnglish), "NOAA Channel");
    EXPECT_EQ(Feature(DisplayMode).label.in(kChinese), "显示模式");
}

}  // namespace
}  // namespace radiocps::settings
