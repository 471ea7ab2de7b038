// Batch generation over the image: ranges, stepping with wrap-around, the transmit rules,
// tone stepping and random tones, the flags, names and the channel maps.
#include "editors/channels/batch_generator.h"

#include <gtest/gtest.h>

#include "core/codecs.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

// Holds an image in a known state, the settings for one batch run and readers that take dialog
// channel numbers from 1. Settings stay as they are between runs within a test, so later steps
// change only the fields they are about.
class BatchGeneratorTest : public ::testing::Test {
protected:
    BatchGeneratorTest() {
        context.prompter = &prompter;
        // Everything starts as 0xFF, so a byte the generator leaves alone can be told from one it
        // writes. The two maps start at zero, with no channel marked. The band limits come last,
        // so that these fills cannot overwrite them.
        context.image.fill({0x0000, 0x1FFF}, 0xFF);
        context.image.fill(layout::kChannelInUseMap, 0x00);
        context.image.fill(layout::kScanMap, 0x00);
        useBands(kBandVhf);
        settings.rxStart = "136.00000";
    }
    void useBands(int type) {
        // The limits go through the image and are read back, so the context and the image cannot
        // disagree about the bands.
        WriteBandLimits(LimitsForBandType(type), context.image);
        ReadBandLimits(context.image, context.bands);
    }
    // Dialog channel n is record n - 1.
    std::string rx(int n) const { return DecodeFrequency(context.image, n - 1, 0); }
    std::string tx(int n) const { return DecodeFrequency(context.image, n - 1, 4); }
    // Base 0 reads the receive tone in bytes 8 and 9, base 2 the transmit tone in bytes 10 and 11.
    // The result is -1 for a text that is not in the table.
    int toneIndex(int n, int base) const {
        return context.tones.indexOf(DecodeTone(context.tones, context.image.at(n - 1, 8 + base),
                                                context.image.at(n - 1, 9 + base)));
    }
    std::uint8_t flag(int n, int byte) const { return context.image.at(n - 1, byte); }
    void generate() {
        // A new engine with the default seed on each call makes runs repeatable.
        std::mt19937 random;
        GenerateChannels(context, settings, random);
    }

    // Declared before the context that points to it, so it is destroyed after it.
    testing::ScriptedPrompter prompter;
    AppContext context;
    BatchSettings settings;
};

TEST_F(BatchGeneratorTest, DefaultsFillChannels1To199) {
    generate();
    for (int n = 1; n <= 199; ++n) {
        ASSERT_EQ(rx(n), "136.00000");
        ASSERT_EQ(tx(n), "136.00000");
        ASSERT_EQ(toneIndex(n, 0), 0);
        ASSERT_EQ(toneIndex(n, 2), 0);
        // Wide, scan, high, BCL off; middle power cleared; bytes 14 and 15 untouched.
        ASSERT_EQ(flag(n, 12), 0xF9);
        ASSERT_EQ(flag(n, 13), 0xF7);
        ASSERT_EQ(flag(n, 14), 0xFF);
        ASSERT_EQ(DecodeName(context.image, n - 1), "");
    }
    // The maps hold one bit for each record, lowest bit first. 24 full bytes cover records 0 to
    // 191, and the remaining 7 records set the low 7 bits of the next byte, which gives 0x7F.
    for (std::size_t k = 0; k < 24; ++k) {
        EXPECT_EQ(context.image.at(layout::kChannelInUseMap.first + k), 0xFF);
        EXPECT_EQ(context.image.at(layout::kScanMap.first + k), 0xFF);
    }
    EXPECT_EQ(context.image.at(0x0E38), 0x7F);  // channels 192-198
    EXPECT_EQ(context.image.at(0x0E58), 0x7F);
    EXPECT_EQ(context.image.at(199, 0), 0xFF);  // record 199 is out of reach
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(BatchGeneratorTest, ReceiveStepsAndWrapsInsideItsBand) {
    struct Case {
        int band;
        const char* start;
        const char* step;
        bool descending;
        std::vector<std::string> expected;
    } cases[] = {
        {kBandVhf, "145.00000", "12.5", false, {"145.00000", "145.01250", "145.02500"}},
        {kBandVhf, "173.99000", "12.5", false, {"173.99000", "136.00000", "136.01250"}},
        {kBandVhf, "136.00000", "12.5", true, {"136.00000", "173.99500", "173.98250"}},
        {kBandBoth, "400.00000", "12.5", true, {"400.00000", "469.99500", "469.98250"}},
        {kBandBoth, "173.98750", "6.25", false, {"173.98750", "173.99375", "136.00000"}},
        {kBandVhf, "145.00000", "0", false, {"145.00000", "145.00000", "145.00000"}},
    };
    for (const Case& c : cases) {
        useBands(c.band);
        settings.fromChannel = 5, settings.toChannel = 7;
        settings.rxStart = c.start, settings.rxStepKHz = c.step,
        settings.rxDescending = c.descending;
        generate();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rx(5 + i), c.expected[std::size_t(i)]) << c.start << " step " << c.step;
            EXPECT_EQ(tx(5 + i), c.expected[std::size_t(i)]);
        }
    }
    // Channels 4 and 8 are the neighbours of the range 5 to 7 and must still hold the fill value.
    EXPECT_EQ(context.image.at(3, 0), 0xFF);  // channel 4 untouched
    EXPECT_EQ(context.image.at(7, 0), 0xFF);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(BatchGeneratorTest, TransmitByOffsetOrOwnStart) {
    useBands(kBandBoth);
    settings.fromChannel = 1, settings.toChannel = 3;
    settings.rxStart = "145.00000", settings.rxStepKHz = "25";
    settings.txRule = BatchTxRule::Offset, settings.offset = "0.60000", settings.offsetMinus = true;
    generate();
    // 145.00000 - 0.60000 = 144.40000; the third channel receives on 145.05000 and so sends on
    // 144.45000.
    EXPECT_EQ(tx(1), "144.40000");
    EXPECT_EQ(tx(3), "144.45000");
    settings.offsetMinus = false;
    settings.rxStart = "173.80000";
    generate();
    EXPECT_EQ(tx(1), "136.00000");  // 174.4 wraps like the receive side

    // Own start: a split into the other band keeps its band when it steps.
    settings.rxStart = "145.00000";
    // The receive step is still 25 kHz from above, so the two sides move by different amounts and
    // in opposite directions.
    settings.txRule = BatchTxRule::OwnStart;
    settings.txStart = "435.00000", settings.txStepKHz = "12.5", settings.txDescending = true;
    generate();
    EXPECT_EQ(tx(1), "435.00000");
    EXPECT_EQ(tx(2), "434.98750");
    EXPECT_EQ(rx(2), "145.02500");
}

TEST_F(BatchGeneratorTest, TonesStepAndWrap) {
    struct Case {
        int start, interval;
        bool descending;
        std::vector<int> expected;
    } cases[] = {
        {259, 1, false, {259, 260, 0, 1}},
        {1, 2, true, {1, 260, 258, 256}},
        {259, 2, false, {259, 0, 2, 4}},  // above 260 starts again at 0
        {9, 0, false, {9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        settings.fromChannel = 10, settings.toChannel = 13;
        settings.rxTone = {c.start, c.interval, c.descending, false};
        generate();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(toneIndex(10 + i, 0), c.expected[std::size_t(i)]) << c.start;
            EXPECT_EQ(toneIndex(10 + i, 2),
                      c.expected[std::size_t(i)]);  // transmit follows by default
        }
    }
    // A transmit tone of its own.
    settings.txToneSameAsRx = false;
    // Entry 51 is the first DCS code and 50 the last CTCSS tone, so the step down crosses from one
    // kind to the other. The order of the fields is start, interval, descending, random.
    settings.txTone = {51, 1, true, false};
    generate();
    EXPECT_EQ(toneIndex(10, 2), 51);
    EXPECT_EQ(toneIndex(11, 2), 50);
}

TEST_F(BatchGeneratorTest, RandomTonesAreRepeatableAndTransmitFollows) {
    settings.rxTone.random = true;
    generate();
    std::vector<int> first;
    bool varied = false;
    for (int n = 1; n <= 199; ++n) {
        const int a = toneIndex(n, 0);
        ASSERT_GE(a, 0);
        EXPECT_EQ(toneIndex(n, 2), a);
        // The check on n keeps back() from being called on the empty list. One change between
        // neighbours is enough to show that a tone is drawn more than once per run.
        if (n > 1 && a != first.back()) varied = true;
        first.push_back(a);
    }
    EXPECT_TRUE(varied);
    generate();  // a fresh, unseeded generator draws the same sequence
    for (int n = 1; n <= 199; ++n) ASSERT_EQ(toneIndex(n, 0), first[std::size_t(n - 1)]);
}

TEST_F(BatchGeneratorTest, FlagsAndMaps) {
    settings.fromChannel = settings.toChannel = 4;
    struct Case {
        BatchBusyLock lock;
        bool scan, high;
        std::uint8_t flags0, scanMapByte;
    } cases[] = {
        {BatchBusyLock::QtDqt, true, true, 0xFD, 0xFF},
        {BatchBusyLock::Bcl, true, false, 0xDB, 0xFF},
        {BatchBusyLock::Off, false, true, 0xF1, 0xF7},
    };
    for (const Case& c : cases) {
        // Set again for each case, so bits cleared by the case before cannot pass for this one's
        // work.
        context.image.set(3, 12, 0xFF);
        context.image.set(3, 13, 0xFF);
        context.image.set(layout::kScanMap.first, 0xFF);
        settings.busyLock = c.lock, settings.scanAdd = c.scan, settings.highPower = c.high;
        generate();
        EXPECT_EQ(flag(4, 12), c.flags0);
        EXPECT_EQ(flag(4, 13), 0xF7);
        // Channel 4 is record 3 and so bit 3: leaving it out of the scan turns 0xFF into 0xF7, and
        // marking it in use gives 0x08.
        EXPECT_EQ(context.image.at(layout::kScanMap.first), c.scanMapByte);
        EXPECT_EQ(context.image.at(layout::kChannelInUseMap.first), 0x08);
    }
}

TEST_F(BatchGeneratorTest, NamesWithNumbers) {
    settings.fromChannel = 9, settings.toChannel = 11;
    settings.name = "AB";
    settings.numberNames = true;
    generate();
    // The number is the dialog channel padded to three digits, not the record number: record 8
    // gets 009.
    EXPECT_EQ(DecodeName(context.image, 8), "AB009");
    EXPECT_EQ(DecodeName(context.image, 10), "AB011");
    settings.name = "ROUTE6";
    settings.numberNames = false;
    generate();
    EXPECT_EQ(DecodeName(context.image, 9), "ROUTE6");
    settings.fromChannel = 12, settings.toChannel = 5;  // an empty range writes nothing
    generate();
    // Record 11 is channel 12, the start of the reversed range, and must still hold the fill
    // value.
    EXPECT_EQ(context.image.at(11, 0), 0xFF);
}

TEST(BatchStep, RoundsToTheChannelGrid) {
    // Steps go to the nearest multiple of 2.5: 7 / 2.5 = 2.8 rounds to 3 and gives 7.5, and 3.1 /
    // 2.5 = 1.24 rounds to 1 and gives 2.5. 6.25 is no such multiple but is kept, 1200 is cut to
    // 1000, and an empty entry counts as 0.
    const std::pair<const char*, const char*> cases[] = {
        {"7", "7.5"},     {"1200", "1000"}, {"12.5", "12.5"}, {"25", "25"},
        {"6.25", "6.25"}, {"", "0"},        {"3.1", "2.5"}};
    for (const auto& [typed, kept] : cases) EXPECT_EQ(NormaliseStepKHz(typed), kept) << typed;
}

}  // namespace
}  // namespace radiocps
