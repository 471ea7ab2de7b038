// Whatever a file or a radio supplies, every decoder must give a well-formed text, and the
// texts must survive being stored again. Images: all 0x00, all 0xFF and a few hundred random
// ones, half of them drawn from byte values that form valid codes so the deeper paths run.

#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "core/band_limits.h"
#include "core/codecs.h"
#include "core/string_table.h"
#include "tests/core/random_image.h"

namespace radiocps {
namespace {

// Images alternate between purely random bytes and likely codes, so each kind gets 150.
constexpr int kRandomImages = 300;

MemoryImage Filled(std::uint8_t value) {
    MemoryImage image;
    image.bytes().fill(value);
    return image;
}

using testing::RandomImage;

// Tells whether the four bytes at the address are packed decimal, two digits to a byte: 0x99
// passes, 0x9A fails on its low half. Only such bytes can come back unchanged from a decoded text,
// which holds nothing but digits.
bool AllNibblesAreDigits(const MemoryImage& image, std::size_t address) {
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint8_t b = image.at(address + i);
        if ((b >> 4) > 9 || (b & 15) > 9) return false;
    }
    return true;
}

class RandomImages : public ::testing::Test {
protected:
    const std::regex frequencyText{R"(\d{1,3}\.\d{5})"};
    const ToneTable tones = BuildToneTable(kEnglish);

    // An ASSERT in here leaves only this function, so a caller that loops has to ask
    // HasFatalFailure itself.
    void CheckImage(const MemoryImage& image) {
        BandState bands;
        ReadBandLimits(image, bands);
        const BandLimits& limits = bands.Limits;
        ASSERT_TRUE(bands.BandType >= kBandVhf && bands.BandType <= kBandBoth);
        ASSERT_EQ(bands.BandSpan, limits.upper[0] - limits.lower[0]);
        for (int band : {0, 1}) {
            ASSERT_GE(limits.lower[band], 0);
            ASSERT_GE(limits.upper[band], 0);
        }

        for (int row = 0; row < int(layout::kRowCount); ++row) {
            for (int column : {0, 4}) {
                // A record takes 16 bytes, with one frequency at byte 0 and one at byte 4: row 2,
                // column 4 is address 36.
                const std::size_t address = std::size_t(row) * 16 + std::size_t(column);
                const std::string text = DecodeFrequency(image, row, column);
                ASSERT_TRUE(std::regex_match(text, frequencyText)) << text;
                // Bytes with a half above 9 must still decode to a well-formed text, but storing
                // that text cannot restore them, so the exact comparison is left out for them.
                if (AllNibblesAreDigits(image, address)) {
                    MemoryImage copy = image;
                    EncodeFrequency(copy, row, column, text);
                    ASSERT_EQ(copy.bytes(), image.bytes()) << "row " << row << " " << text;
                }
                // A value the check keeps must lie in a band after its rounding.
                const CheckedText checked = CheckFrequencyText(limits, text);
                ASSERT_TRUE(std::regex_match(checked.text, frequencyText)) << checked.text;
                if (!checked.outOfRange) {
                    ASSERT_EQ(ClassifyFrequency(limits, checked.text), 0) << text;
                }
                const CheckedText offset = CheckOffsetText(bands.BandSpan, text);
                ASSERT_FALSE(offset.text.empty());
            }
            for (int base : {0, 2}) {
                // The two tones of a record are byte pairs at 8 and 10.
                const std::size_t low = std::size_t(row) * 16 + 8 + std::size_t(base);
                const std::string tone = DecodeTone(tones, image.at(low), image.at(low + 1));
                ASSERT_TRUE(tones.contains(tone)) << tone;
                // Encoding goes into a fresh image, so no source byte can help the result. Only
                // the text has to survive: different byte pairs may decode to the same tone.
                MemoryImage copy;
                EncodeTone(copy, row, tone, base);
                ASSERT_EQ(DecodeTone(tones, copy.at(low), copy.at(low + 1)), tone);
            }
        }

        for (int n = 0; n < layout::kChannelCount; ++n) {
            const std::string name = DecodeName(image, n);
            ASSERT_LE(name.size(), 6u);
            for (char c : name) ASSERT_TRUE(c >= 0x20 && c <= 0x7A) << int(c);
            // Calling front or back on an empty string is undefined, hence the guard.
            if (!name.empty()) {
                ASSERT_TRUE(name.front() != ' ' && name.back() != ' ') << name;
            }
            MemoryImage copy;
            EncodeName(copy, n, name);
            ASSERT_EQ(DecodeName(copy, n), name);
        }

        // An empty text stands for an unused channel and has to survive storing just as a
        // frequency does.
        for (int n = 0; n <= 21; ++n) {
            const std::string fm = DecodeFMChannel(image, n);
            ASSERT_TRUE(fm.empty() || std::regex_match(fm, frequencyText)) << fm;
            MemoryImage copy;
            EncodeFMChannel(copy, n, fm);
            ASSERT_EQ(DecodeFMChannel(copy, n), fm);
        }
        for (int n = 0; n <= 19; ++n) {
            const std::string am = DecodeAMChannel(image, n);
            ASSERT_TRUE(am.empty() || std::regex_match(am, frequencyText)) << am;
            MemoryImage copy;
            EncodeAMChannel(copy, n, am);
            ASSERT_EQ(DecodeAMChannel(copy, n), am);
        }
    }
};

TEST_F(RandomImages, UniformImagesDecodeCleanly) {
    // 0x99 is the highest byte with two decimal digits, and 0x9A is the first one above it that
    // has none in its low half.
    for (std::uint8_t value : {0x00, 0xFF, 0x99, 0x9A}) {
        SCOPED_TRACE(int(value));
        CheckImage(Filled(value));
    }
}

TEST_F(RandomImages, RandomImagesDecodeCleanly) {
    // With a fixed seed the standard engine gives the same numbers on each run, so the traced
    // index is enough to find a failing image again.
    std::mt19937 rng(20261215);
    for (int i = 0; i < kRandomImages; ++i) {
        SCOPED_TRACE(i);
        CheckImage(RandomImage(rng, i % 2 == 1));
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace radiocps
