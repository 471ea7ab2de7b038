/*
 * Checks how the six-byte band block in the memory image turns into limits, a band type and a
 * span, and how limits turn back into bytes. The decoding cases go through ReadBlock, which places
 * a block in a fresh image and hands back what ReadBandLimits makes of it. The other two tests
 * start from LimitsForBandType, write the result, and compare either the values read back or the
 * raw bytes. Images are local, so the tests do not depend on each other.
 */
#include "core/band_limits.h"

#include <gtest/gtest.h>

#include <array>

namespace radiocps {
namespace {

BandState ReadBlock(std::array<std::uint8_t, 6> block) {
    MemoryImage image;
    for (std::size_t i = 0; i < block.size(); ++i)
        image.set(layout::kBandLimits.first + i, block[i]);
    BandState bands;
    bands.BandType = -1;
    ReadBandLimits(image, bands);
    return bands;
}

TEST(BandLimitsTest, BandBlockDecodesToLimitsTypeAndSpan) {
    struct Case {
        std::array<std::uint8_t, 6> block;
        int l0, u0, l1, u1, type, span;
    };
    // The third byte of a band holds the last digits of both limits: 0x13 0x17 0x64 gives 13 and 6
    // for 136, 17 and 4 for 174. The span comes from band 0 alone, 174 - 136 = 38 or 470 - 400 =
    // 70.
    const Case cases[] = {
        {{0x13, 0x17, 0x64, 0x40, 0x47, 0x00}, 136, 174, 400, 470, kBandBoth, 38},
        {{0x13, 0x17, 0x64, 0x00, 0x00, 0x00}, 136, 174, 0, 0, kBandVhf, 38},
        {{0x40, 0x47, 0x00, 0x00, 0x00, 0x00}, 400, 470, 0, 0, kBandUhf, 70},
        // UHF whatever band 1 holds
        {{0x40, 0x47, 0x00, 0x13, 0x17, 0x64}, 400, 470, 136, 174, kBandUhf, 70},
        // bytes of 0x9A or more give 136-174; one such byte is enough
        {{0xFF, 0xFF, 0xFF, 0x40, 0x47, 0x00}, 136, 174, 400, 470, kBandBoth, 38},
        {{0x13, 0x17, 0x64, 0xFF, 0xFF, 0xFF}, 136, 174, 136, 174, kBandVhf, 38},
        {{0x13, 0x9A, 0x64, 0x40, 0x47, 0x00}, 136, 174, 400, 470, kBandBoth, 38},
        // an all-zero image, and limits of no known band
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 0, 0, 0, 0, kBandBoth, 0},
        {{0x14, 0x15, 0x40, 0x00, 0x00, 0x00}, 144, 150, 0, 0, kBandBoth, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.l0 << "-" << c.u0 << " " << c.l1 << "-" << c.u1);
        const BandState b = ReadBlock(c.block);
        EXPECT_EQ(b.Limits.lower[0], c.l0);
        EXPECT_EQ(b.Limits.upper[0], c.u0);
        EXPECT_EQ(b.Limits.lower[1], c.l1);
        EXPECT_EQ(b.Limits.upper[1], c.u1);
        EXPECT_EQ(b.BandType, c.type);
        EXPECT_EQ(b.BandSpan, c.span);
    }
}

TEST(BandLimitsTest, WrittenLimitsReadBackAndLeaveTheRestOfTheImage) {
    for (int type : {kBandVhf, kBandUhf, kBandBoth}) {
        SCOPED_TRACE(type);
        MemoryImage image;
        // A non-zero filler makes a stray write next to the block visible, even a write of zero.
        for (std::size_t a = 0; a < image.size(); ++a) image.set(a, 0xA5);
        const BandLimits limits = LimitsForBandType(type);
        WriteBandLimits(limits, image);
        BandState bands;
        ReadBandLimits(image, bands);
        EXPECT_EQ(bands.BandType, type);
        for (int band : {0, 1}) {
            EXPECT_EQ(bands.Limits.lower[band], limits.lower[band]);
            EXPECT_EQ(bands.Limits.upper[band], limits.upper[band]);
        }
        EXPECT_EQ(image.at(layout::kBandLimits.first - 1), 0xA5);
        EXPECT_EQ(image.at(layout::kBandLimits.last + 1), 0xA5);
    }
}

TEST(BandLimitsTest, BothBandsAreStoredAsBcdDigits) {
    MemoryImage image;
    WriteBandLimits(LimitsForBandType(kBandBoth), image);
    const std::uint8_t expected[] = {0x13, 0x17, 0x64, 0x40, 0x47, 0x00};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(image.at(layout::kBandLimits.first + i), expected[i]) << i;
}

}  // namespace
}  // namespace radiocps
