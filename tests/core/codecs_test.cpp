/*
 * Checks the codecs that move frequencies, tones, names, broadcast channels and single bits in and
 * out of the memory image, and the rounding and band rules for frequencies. Most tests walk a
 * table of cases, encode into a fresh zero-filled image, then look at raw bytes and decoded text.
 * Changed compares an image with an earlier state to prove that a write stays within its own
 * addresses. Frequencies count in units of 10 Hz, the fifth decimal of a MHz.
 */
#include "core/codecs.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "core/app_context.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

std::array<std::uint8_t, 4> BytesAt(const MemoryImage& image, std::size_t address) {
    return {image.at(address), image.at(address + 1), image.at(address + 2), image.at(address + 3)};
}

void SetBytes(MemoryImage& image, std::size_t address, std::array<std::uint8_t, 4> bytes) {
    for (std::size_t i = 0; i < 4; ++i) image.set(address + i, bytes[i]);
}

// Addresses whose byte differs between two images.
std::vector<std::size_t> Changed(const MemoryImage& a, const MemoryImage& b) {
    std::vector<std::size_t> out;
    // Going up through the addresses keeps the result sorted, so callers can compare it with an
    // ordered list or take front() and back() as the lowest and highest changed address.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i)) out.push_back(i);
    return out;
}

// --- packed-BCD frequencies ---

TEST(FrequencyCodec, EncodesLeastSignificantByteFirst) {
    struct Case {
        const char* text;
        std::array<std::uint8_t, 4> bytes;
        const char* decoded;
    };
    // 145.025 is 14502500 units, in digit pairs 14 50 25 00, stored from the last pair to the
    // first. 145.0250049 is 0.49 of a unit above and rounds down. Text without a leading number
    // encodes as zero instead of failing.
    const Case cases[] = {
        {"145.025", {0x00, 0x25, 0x50, 0x14}, "145.02500"},
        {"145.0250049", {0x00, 0x25, 0x50, 0x14}, "145.02500"},
        {"145.000005", {0x01, 0x00, 0x50, 0x14}, "145.00001"},  // half a unit rounds up
        {"999.99999", {0x99, 0x99, 0x99, 0x99}, "999.99999"},
        {"0.5", {0x00, 0x00, 0x05, 0x00}, "0.50000"},
        {".5", {0x00, 0x00, 0x05, 0x00}, "0.50000"},
        {"  438.5", {0x00, 0x00, 0x85, 0x43}, "438.50000"},
        {"145,025", {0x00, 0x00, 0x50, 0x14}, "145.00000"},  // a comma ends the number
        {"", {0x00, 0x00, 0x00, 0x00}, "0.00000"},
        {"abc", {0x00, 0x00, 0x00, 0x00}, "0.00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryImage image;
        EncodeFrequency(image, 0, 0, c.text);
        EXPECT_EQ(BytesAt(image, 0), c.bytes);
        EXPECT_EQ(DecodeFrequency(image, 0, 0), c.decoded);
    }
}

TEST(FrequencyCodec, WritesOnlyItsFourBytesAtRowAndColumn) {
    MemoryImage image, before;
    // Row 511, column 12 is 511 * 16 + 12 = 0x1FFC. The digit pairs 46 25 62 50 are all non-zero,
    // so each written byte differs from the zero fill and appears in Changed.
    EncodeFrequency(image, 511, 12, "462.5625");  // the last four bytes of the image
    EXPECT_EQ(Changed(image, before), (std::vector<std::size_t>{0x1FFC, 0x1FFD, 0x1FFE, 0x1FFF}));
    EXPECT_EQ(DecodeFrequency(image, 511, 12), "462.56250");
    EXPECT_EQ(DecodeFrequencyAt(image, 0x1FFC), "462.56250");
}

TEST(FrequencyCodec, DecodingStopsAtTheFirstNibbleThatIsNoDigit) {
    struct Case {
        std::array<std::uint8_t, 4> bytes;
        const char* text;
    };
    // Decoding starts at the highest address. In the second case it reads 1 and 4, meets A and
    // stops, leaving 14 units; in the third 0x5F adds one more digit, giving 145 units. The digits
    // read so far become the low end of the number and are not padded to full length.
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, "0.00000"},
        {{0x00, 0x25, 0xA0, 0x14}, "0.00014"},  // "14" then A
        {{0x00, 0x25, 0x5F, 0x14}, "0.00145"},
        {{0x99, 0x99, 0x99, 0x99}, "999.99999"},
    };
    for (const Case& c : cases) {
        MemoryImage image;
        SetBytes(image, 0x20, c.bytes);
        EXPECT_EQ(DecodeFrequency(image, 2, 0), c.text);
    }
}

// --- the channel grid ---

// Every frequency typed, pasted or imported is read by this one rule: a whole number, never
// the number a malformed text starts with.
TEST(FrequencyCodec, ParsesOnlyWholeNumbers) {
    // units is empty for rejected text, which keeps a typed 0 apart from no number at all. Leading
    // blanks and commas are refused here, although EncodeFrequency skips the blanks and stops at
    // the comma.
    const struct {
        const char* text;
        std::optional<std::int64_t> units;
    } cases[] = {
        {"145.025", 14502500}, {"145", 14500000},   {".5", 50000},        {"145.", 14500000},
        {"0", 0},              {"145.0000049", 14500000}, {"145.000005", 14500001},
        {"145.5.1", {}},       {"145..5", {}},      {".", {}},            {"..", {}},
        {"", {}},              {"-145.5", {}},      {"+145", {}},         {"1e3", {}},
        {" 145", {}},          {"145 ", {}},        {"145,5", {}},        {".....", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseFrequency(c.text), c.units) << '"' << c.text << '"';
        EXPECT_EQ(IsFrequencyText(c.text), c.units.has_value()) << '"' << c.text << '"';
    }
}

TEST(RoundToStep, GoesToTheNearestMultipleOf2_5Or6_25Khz) {
    struct Case {
        const char* text;
        const char* rounded;
    };
    // The grid joins the multiples of both steps. 145.004 is 1.5 kHz from 145.00250 and 1 kHz from
    // 145.00500, so the latter wins; 145.006 is 0.25 kHz from 145.00625. The tie at 145.00375,
    // 1.25 kHz from 145.00250 and from 145.00500, goes up. Text with no number counts as zero.
    const Case cases[] = {
        {"145.0125", "145.01250"},   // multiple of 2.5 kHz
        {"145.00625", "145.00625"},  // multiple of 6.25 kHz
        {"145.004", "145.00500"},
        {"145.006", "145.00625"},
        // 1.25 kHz from 145.00250 and from 145.00000: the tie goes to the 2.5 kHz multiple
        {"145.00125", "145.00250"},
        {"145.0187", "145.01875"},
        {"145.00375", "145.00500"},
        {"145.0006", "145.00000"},
        {"145", "145.00000"},
        {"", "0.00000"},
        {"x", "0.00000"},
        {"173.9999", "174.00000"},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundToStep(c.text), c.rounded) << c.text;
}

// --- band checks ---

BandLimits Limits(int l0, int u0, int l1, int u1) {
    // The values have to fit the 16-bit casts below. Passing 0, 0 for a band leaves it empty.
    BandLimits l;
    l.lower[0] = std::int16_t(l0);
    l.upper[0] = std::int16_t(u0);
    l.lower[1] = std::int16_t(l1);
    l.upper[1] = std::int16_t(u1);
    return l;
}

// The class tells which limit a value belongs to: 0 is inside a band, both ends included, 1 is
// below band 0, 2 above band 0, 3 below band 1 and 4 above band 1. The gap between 174 and 400 is
// split at 200, not at its middle: 199.999 gives 2 and 200 gives 3.
TEST(ClassifyFrequency, PlacesAValueAgainstBothBands) {
    struct Case {
        BandLimits limits;
        const char* text;
        int cls;
    };
    const BandLimits both = Limits(136, 174, 400, 470);
    const BandLimits vhf = Limits(136, 174, 0, 0);
    const BandLimits uhf = Limits(400, 470, 0, 0);
    const Case cases[] = {
        {both, "135.99999", 1},
        {both, "136", 0},
        {both, "174", 0},
        {both, "174.00001", 2},
        {both, "199.999", 2},
        {both, "200", 3},
        {both, "399.99999", 3},
        {both, "400", 0},
        {both, "470", 0},
        {both, "470.00001", 4},
        {both, "", 1},
        {both, "0", 1},
        // A band of 0-0 holds nothing: an erased channel's 0.00000 is out of band, and with no
        // band 1 everything above band 0 belongs to band 0's upper limit.
        {vhf, "0", 1},
        {vhf, "150", 0},
        {vhf, "300", 2},
        {vhf, "500", 2},
        {uhf, "136", 1},
        {uhf, "435", 0},
        {uhf, "480", 2},
        {Limits(0, 0, 0, 0), "0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.limits.lower[0] << "-" << c.limits.upper[0] << " / " << c.limits.lower[1]
                     << "-" << c.limits.upper[1] << ": " << c.text);
        EXPECT_EQ(ClassifyFrequency(c.limits, c.text), c.cls);
        EXPECT_EQ(ClassifyFrequencyUnits(c.limits, FrequencyUnits(c.text)), c.cls);
    }
}

TEST(CheckFrequency, ReplacesOutOfRangeValuesByTheNearestLimitAndRoundsTheRest) {
    struct Case {
        BandLimits limits;
        const char* text;
        const char* result;
        bool outOfRange;
    };
    const BandLimits both = Limits(136, 174, 400, 470);
    const BandLimits vhf = Limits(136, 174, 0, 0);
    // The replacement follows the class of the value: 180 is below the split at 200 and gets 174,
    // 300 is above it and gets 400. With band 1 empty, 300 gets 174 too. Empty text counts as 0
    // and so becomes 136.
    const Case cases[] = {
        {both, "135", "136.00000", true},
        {both, "180", "174.00000", true},
        {both, "300", "400.00000", true},
        {both, "480", "470.00000", true},
        {both, "174", "174.00000", false},
        {both, "400", "400.00000", false},
        {both, "145.0125", "145.01250", false},
        {both, "145.004", "145.00500", false},
        {both, "", "136.00000", true},
        {vhf, "300", "174.00000", true},
        {vhf, "0.00000", "136.00000", true},
        {vhf, "435.0125", "174.00000", true},
        {both, "99999999999999999999999", "470.00000", true},  // far too many digits
        {both, "145.01250000000000000000001", "145.01250", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CheckedText checked = CheckFrequencyText(c.limits, c.text);
        EXPECT_EQ(checked.text, c.result);
        EXPECT_EQ(checked.outOfRange, c.outOfRange);
    }
}

TEST(CheckOffset, KeepsOffsetsBelowTheSpanOfBandZero) {
    struct Case {
        const char* text;
        const char* result;
        bool outOfRange;
    };
    // With a span of 38 the highest offset is 37.99500, 5 kHz less. The flag depends on the typed
    // value, not the rounded one: 38 sets it, while 37.999 is still below the span.
    const Case cases[] = {
        {"40", "37.99500", true},      {"38", "37.99500", true},
        {"37.999", "37.99500", false},  // rounds up to 38.00000, then falls back without a message
        {"37.995", "37.99500", false}, {"5.0031", "5.00250", false},
        {"0", "0.00000", false},       {"", "0.00000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CheckedText checked = CheckOffsetText(38, c.text);
        EXPECT_EQ(checked.text, c.result);
        EXPECT_EQ(checked.outOfRange, c.outOfRange);
    }
}

TEST(CheckFrequency, TheOutOfRangeMessageIsAWarningInTheCurrentLanguage) {
    // Declared before the context that points to it, so it outlives that context.
    testing::ScriptedPrompter prompter;
    AppContext context;
    context.prompter = &prompter;
    context.settings.SoftName = "radiocps";
    context.bands.Limits = Limits(136, 174, 400, 470);
    context.bands.BandSpan = 38;

    EXPECT_EQ(CheckFrequency(context, "145.025"), "145.02500");
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(CheckFrequency(context, "500"), "470.00000");
    EXPECT_EQ(CheckOffset(context, "50"), "37.99500");
    context.settings.Lang = kChinese;
    EXPECT_EQ(CheckFrequency(context, "100"), "136.00000");

    // Three of the four calls replaced a value: 500, the offset 50, and 100. The size is asserted
    // first because the lines below index into the list.
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_EQ(prompter.messages[0].text, "Frequency is out of range.");
    EXPECT_EQ(prompter.messages[0].icon, Icon::Exclamation);
    EXPECT_EQ(prompter.messages[0].title, "radiocps");
    EXPECT_EQ(prompter.messages[1].text, "Frequency is out of range.");
    EXPECT_EQ(prompter.messages[2].text, "频率超出范围。");
}

// --- QT/DQT tones ---

TEST(ToneCodec, EncodesIntoTheRowAtTheColumnBase) {
    MemoryImage image, before;
    // Row 5 starts at 0x50 and tone columns count from offset 8 in the row, so column 0 is 0x58
    // and column 2 is 0x5A.
    EncodeTone(image, 5, "D023N", 0);
    EXPECT_EQ(image.at(0x59), 0x80);
    EXPECT_EQ(image.at(0x58), 0x23);
    EncodeTone(image, 5, "88.5", 2);
    EXPECT_EQ(image.at(0x5B), 0x08);
    EXPECT_EQ(image.at(0x5A), 0x85);
    EXPECT_EQ(Changed(image, before), (std::vector<std::size_t>{0x58, 0x59, 0x5A, 0x5B}));
}

TEST(ToneCodec, EncodesEachKindOfText) {
    struct Case {
        const char* text;
        std::uint8_t low, high;
    };
    // A tone in hertz is stored as four digits of tenths: 88.5 becomes 0885, low byte 0x85, high
    // byte 0x08. A D code keeps its last two digits in the low byte and its first digit in the
    // high byte, on top of 0x80 for N or 0xC0 for I: D754I gives 0x54 and 0xC7.
    const Case cases[] = {
        {"None", 0xFF, 0xFF},  {"无", 0xFF, 0xFF},    {"", 0xFF, 0xFF},      {"88.5", 0x85, 0x08},
        {"100.0", 0x00, 0x10}, {"254.1", 0x41, 0x25}, {"D023N", 0x23, 0x80}, {"D754I", 0x54, 0xC7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryImage image;
        EncodeToneAt(image, 0x100, c.text);
        EXPECT_EQ(image.at(0x100), c.low);
        EXPECT_EQ(image.at(0x101), c.high);
    }
}

// A stored code that matches no entry reads the same as no tone, even where its digits would form
// a plausible number.
TEST(ToneCodec, DecodesOnlyCodesOfTheToneList) {
    const ToneTable tones = BuildToneTable(kEnglish);
    struct Case {
        std::uint8_t low, high;
        const char* text;
    };
    const Case cases[] = {
        {0x23, 0x80, "D023N"},
        {0x54, 0xC7, "D754I"},
        {0x85, 0x08, "88.5"},
        {0x00, 0x10, "100.0"},
        {0x41, 0x25, "254.1"},
        // no tone
        {0x00, 0xFF, "None"},
        {0xFF, 0xFF, "None"},
        // codes of no entry: 10.0 Hz, 0x40-0x7F, D999N, D024N, a nibble that is no digit, and
        // D885I (8 is no octal digit)
        {0x00, 0x01, "None"},
        {0x12, 0x40, "None"},
        {0x99, 0x99, "None"},
        {0x24, 0x80, "None"},
        {0x5A, 0x08, "None"},
        {0x85, 0xC8, "None"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeTone(tones, c.low, c.high), c.text) << int(c.low) << " " << int(c.high);
}

TEST(ToneCodec, EveryEntryOfTheListSurvivesEncodingInBothLanguages) {
    for (int lang : {kEnglish, kChinese}) {
        const ToneTable tones = BuildToneTable(lang);
        std::set<std::pair<int, int>> codes;
        for (int i = 0; i < tones.size(); ++i) {
            MemoryImage image;
            EncodeTone(image, 7, tones.entry(i), 2);
            const std::uint8_t low = image.at(7 * 16 + 10), high = image.at(7 * 16 + 11);
            EXPECT_EQ(DecodeTone(tones, low, high), tones.entry(i)) << i;
            // The set keeps one copy of equal pairs, so it reaches the size of the list just when
            // no two entries share a code.
            codes.insert({low, high});
        }
        EXPECT_EQ(codes.size(), std::size_t(tones.size())) << "two entries share a code";
    }
}

// --- channel names ---

std::array<std::uint8_t, 6> NameBytes(const MemoryImage& image, int index) {
    std::array<std::uint8_t, 6> b{};
    for (std::size_t k = 0; k < 6; ++k) b[k] = image.at(layout::channelName(index) + k);
    return b;
}

TEST(NameCodec, StoresSixBytesFilledWith0xFF) {
    struct Case {
        int index;
        const char* text;
        std::array<std::uint8_t, 6> bytes;
    };
    // In the last case one multi-byte character turns into a single '?', so the letters after it
    // still take one position each.
    const Case cases[] = {
        {0, "AB", {0x41, 0x42, 0xFF, 0xFF, 0xFF, 0xFF}},
        {1, "", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {2, "ABCDEFGH", {'A', 'B', 'C', 'D', 'E', 'F'}},  // beyond the sixth character: dropped
        {3, "中AB", {'?', 'A', 'B', 0xFF, 0xFF, 0xFF}},   // one byte per character, never more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryImage image;
        EncodeName(image, c.index, c.text);
        EXPECT_EQ(NameBytes(image, c.index), c.bytes);
    }
}

TEST(NameCodec, TheLastNameEndsBeforeTheDtmfSettings) {
    MemoryImage image, before;
    // Eight characters are given, yet the first and last changed addresses, 0x14AA and 0x14AF,
    // enclose six bytes. Z differs from the zero fill, so a seventh byte would show.
    EncodeName(image, 199, "ZZZZZZZZ");
    EXPECT_EQ(Changed(image, before).front(), 0x14AAu);
    EXPECT_EQ(Changed(image, before).back(), 0x14AFu);
    EXPECT_EQ(DecodeName(image, 199), "ZZZZZZ");
}

TEST(NameCodec, DecodingKeepsPrintableBytesAndTrimsBlanks) {
    struct Case {
        std::array<std::uint8_t, 6> bytes;
        const char* text;
    };
    // Blanks are cut at both ends and kept inside, as in "A B". '{' and '~' are printable ASCII
    // but lie above 'z', so they go. Dropped bytes leave no gap, which is how the last case closes
    // up to CH1z.
    const Case cases[] = {
        {{0x41, 0x42, 0xFF, 0xFF, 0xFF, 0xFF}, "AB"},
        {{0x20, 0x41, 0x20, 0x42, 0x20, 0xFF}, "A B"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, ""},
        {{0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, ""},
        {{'{', 'a', 0x1F, 'z', 0x80, '~'}, "az"},  // outside space..z is dropped wherever it stands
        {{'C', 0xFF, 'H', 0x00, '1', 0x7A}, "CH1z"},
    };
    for (const Case& c : cases) {
        MemoryImage image;
        for (std::size_t k = 0; k < 6; ++k) image.set(layout::channelName(4) + k, c.bytes[k]);
        EXPECT_EQ(DecodeName(image, 4), c.text);
    }
}

// --- broadcast receiver channels ---

TEST(BroadcastCodec, EachChannelHasItsOwnFourBytes) {
    struct Case {
        bool fm;
        int n;
        std::size_t address;
    };
    // FM channels 0 and 1 stand apart at 0x0FF0. Channel 2 starts a second run at 0x0C80 in steps
    // of four, so channel 21 is at 0x0C80 + 19 * 4 = 0x0CCC. The AM channels follow directly at
    // 0x0CD0.
    const Case cases[] = {
        {true, 0, 0x0FF0},  {true, 1, 0x0FF4},  {true, 2, 0x0C80},
        {true, 21, 0x0CCC}, {false, 0, 0x0CD0}, {false, 19, 0x0D1C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.fm ? "FM " : "AM ") << c.n);
        MemoryImage image;
        // 88.1 encodes to 00 00 81 08. On a zero-filled image the two zero bytes would not count
        // as changed; 0xAA differs from all four.
        for (std::size_t a = 0; a < image.size(); ++a) image.set(a, 0xAA);
        const MemoryImage before = image;
        if (c.fm)
            EncodeFMChannel(image, c.n, "88.1");
        else
            EncodeAMChannel(image, c.n, "88.1");
        EXPECT_EQ(Changed(image, before), (std::vector<std::size_t>{c.address, c.address + 1,
                                                                    c.address + 2, c.address + 3}));
        EXPECT_EQ(BytesAt(image, c.address), (std::array<std::uint8_t, 4>{0x00, 0x00, 0x81, 0x08}));
        EXPECT_EQ(c.fm ? DecodeFMChannel(image, c.n) : DecodeAMChannel(image, c.n), "88.10000");

        if (c.fm)
            EncodeFMChannel(image, c.n, "");
        else
            EncodeAMChannel(image, c.n, "");
        EXPECT_EQ(BytesAt(image, c.address), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    }
}

TEST(BroadcastCodec, ZeroAndErasedChannelsAreEmpty) {
    // A fresh image is all zero. DecodeFrequency gives 0.00000 for such bytes, while the broadcast
    // decoders return empty text.
    MemoryImage image;
    EXPECT_EQ(DecodeFMChannel(image, 5), "");
    SetBytes(image, 0x0CD0, {0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(DecodeAMChannel(image, 0), "");
    // 0x0CD4 is AM channel 1. Read from the highest address the digits are 00 05 30 00, or 53000
    // units.
    SetBytes(image, 0x0CD4, {0x00, 0x30, 0x05, 0x00});
    EXPECT_EQ(DecodeAMChannel(image, 1), "0.53000");
    // Numbers outside the lists touch nothing.
    MemoryImage before = image;
    // 22 is one past the last FM channel and -1 lies before the first AM channel.
    EncodeFMChannel(image, 22, "100");
    EncodeAMChannel(image, -1, "100");
    EXPECT_TRUE(Changed(image, before).empty());
    EXPECT_EQ(DecodeAMChannel(image, 20), "");
}

// --- bits ---

TEST(Bits, SetBitChangesOnlyItsBit) {
    struct Case {
        std::uint8_t before;
        int bit, value;
        std::uint8_t after;
    };
    // The third case passes 2, which does not set the bit: bit 3 of 0x12 stays clear. The fourth
    // sets a bit that is already set and changes nothing, so SetBit does not toggle.
    const Case cases[] = {
        {0x00, 7, 1, 0x80}, {0xFF, 0, 0, 0xFE}, {0x12, 3, 2, 0x12},
        {0x12, 4, 1, 0x12}, {0x12, 1, 0, 0x10}, {0x12, 0, 1, 0x13},
    };
    for (const Case& c : cases) {
        MemoryImage image;
        image.set(0x0FD0, c.before);
        SetBit(image, 0x0FD0, c.bit, c.value);
        EXPECT_EQ(image.at(0x0FD0), c.after)
            << int(c.before) << " bit " << c.bit << " = " << c.value;
    }
}

TEST(Bits, GetBitReadsOneBit) {
    // The result is 0 or 1, not the masked byte: bit 7 of 0x80 gives 1, not 0x80.
    EXPECT_EQ(GetBit(0x80, 7), 1);
    EXPECT_EQ(GetBit(0x80, 6), 0);
    EXPECT_EQ(GetBit(0x01, 0), 1);
    EXPECT_EQ(GetBit(0xFE, 0), 0);
}

}  // namespace
}  // namespace radiocps
