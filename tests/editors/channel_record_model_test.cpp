// The channel table over the image: loading records into texts, storing cells back, creating
// and deleting channels, the VFO offset and the band defaults.
#include "editors/channels/channel_record_model.h"

#include <gtest/gtest.h>

#include <random>

#include "core/codecs.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

using namespace channel_table;

constexpr int rowOf(int channel) { return channel + kFirstChannelRow; }

// Gives a test an erased image with both bands open, empty channel maps and a table bound to that
// context. The table is not loaded: a test writes records into the image and then calls LoadAll or
// one of the row loaders, since the cells are texts taken from the records at that moment. The
// prompter comes first among the members because the context keeps a pointer to it.
class ChannelRecordModelTest : public ::testing::Test {
protected:
    ChannelRecordModelTest() {
        context.prompter = &prompter;
        context.image.fill({0x0000, 0x1FFF}, 0xFF);
        // Comes after the fill, which would wipe the limits again.
        useBands(kBandBoth);
        context.image.fill(layout::kChannelInUseMap, 0x00);
        context.image.fill(layout::kScanMap, 0x00);
    }

    // Writes the limits to the image and reads them back into the context, so the two agree; a
    // later load judges channels by the new limits.
    void useBands(int type) {
        WriteBandLimits(LimitsForBandType(type), context.image);
        ReadBandLimits(context.image, context.bands);
    }
    void useChinese() {
        context.settings.Lang = kChinese;
        // The tone table holds the text for no tone, which differs by language, so it is rebuilt
        // along with the switch.
        context.tones = BuildToneTable(kChinese);
    }
    // A programmed channel: RX and TX, both tones none, then the four flag bytes.
    void putChannel(int row, const char* rx, const char* tx, std::uint8_t f0, std::uint8_t f1,
                    std::uint8_t f2, std::uint8_t f3) {
        // The record is 16 bytes: RX at 0, TX at 4, decode tone at 8, encode tone at 10, flags
        // from 12. Neither the name nor the two maps are touched, so a channel made here has no
        // map bits unless the test sets them.
        EncodeFrequency(context.image, row, 0, rx);
        EncodeFrequency(context.image, row, 4, tx);
        for (int c = 8; c < 12; ++c) context.image.set(row, c, 0xFF);
        context.image.set(row, 12, f0);
        context.image.set(row, 13, f1);
        context.image.set(row, 14, f2);
        context.image.set(row, 15, f3);
    }
    std::uint8_t byteAt(std::size_t address) const { return context.image.at(address); }
    std::vector<std::uint8_t> record(int imageRow) const {
        auto s = context.image.span(std::size_t(imageRow) * 16, 16);
        return {s.begin(), s.end()};
    }

    testing::ScriptedPrompter prompter;
    AppContext context;
    ChannelRecordModel table{context};
};

TEST_F(ChannelRecordModelTest, FlagBytesLoadAsTheTableShowsThem) {
    // In byte 12 the bits are 0x02 BCL, 0x04 BTL, 0x08 scan, 0x10 wide and 0x20 high power; byte
    // 13 has 0x04 for the mute type, 0x08 for middle power and PTT ID in the lowest two. High
    // power wins over middle. The upper half of byte 14 is the call group less one, so 0x35 shows
    // 4 and 0xF3 shows 16.
    struct Case {
        std::uint8_t f0, f1, f2, f3;
        int column;
        const char* shown;
    } cases[] = {
        {0x06, 0, 0, 0, kBcl, "BCL"},  // both BCL bits: bit 1 wins
        {0x04, 0, 0, 0, kBcl, "BTL"},
        {0x00, 0, 0, 0, kBcl, "Off"},
        {0x10, 0, 0, 0, kWideNarrow, "Wide"},
        {0x00, 0, 0, 0, kWideNarrow, "Narrow"},
        {0x08, 0, 0, 0, kScan, "Add"},
        {0x00, 0, 0, 0, kScan, "Del"},
        {0x20, 0x08, 0, 0, kTxPower, "High"},
        {0x00, 0x08, 0, 0, kTxPower, "Mid"},
        {0x00, 0x00, 0, 0, kTxPower, "Low"},
        {0, 0x04, 0, 0, kMuteType, "Opt Signal"},
        {0, 0x00, 0, 0, kMuteType, "Carrier"},
        {0, 0x00, 0, 0, kPttId, "Off"},
        {0, 0x03, 0, 0, kPttId, "BOTH"},
        {0, 0, 0x35, 0, kOptSignal, "None"},  // value 5 has no entry
        {0, 0, 0x35, 0, kCallGroup, "4"},
        {0, 0, 0xF3, 0, kOptSignal, "2-Tone"},
        {0, 0, 0xF3, 0, kCallGroup, "16"},
    };
    for (const Case& c : cases) {
        putChannel(0, "145.025", "145.025", c.f0, c.f1, c.f2, c.f3);
        table.LoadChannelRow(0);
        EXPECT_EQ(table.cell(rowOf(0), c.column), c.shown)
            << "flags " << int(c.f0) << " " << int(c.f1) << " " << int(c.f2) << " column "
            << c.column;
    }
}

// The lower half of byte 15 holds the scramble group. Loading writes to the image here: on a plain
// model it clears that half and keeps the other, so 0xF3 becomes 0xF0.
TEST_F(ChannelRecordModelTest, ScrambleGroupIsClearedUnlessTheModelScrambles) {
    putChannel(0, "145.025", "145.025", 0, 0, 0, 0x0B);
    putChannel(1, "145.025", "145.025", 0, 0, 0, 0xF3);
    table.LoadAll();
    EXPECT_EQ(table.cell(rowOf(0), kScrambleGroup), "Off");
    EXPECT_EQ(byteAt(15), 0x00);
    EXPECT_EQ(byteAt(16 + 15), 0xF0);
    EXPECT_TRUE(table.isHidden(kScrambleGroup));

    context.ExtendedModel = true;
    putChannel(0, "145.025", "145.025", 0, 0, 0, 0x0B);
    putChannel(1, "145.025", "145.025", 0, 0, 0, 0xF3);
    table.LoadAll();
    EXPECT_EQ(table.cell(rowOf(0), kScrambleGroup), "Off");  // 11 is no group
    EXPECT_EQ(table.cell(rowOf(1), kScrambleGroup), "3");
    // On the extended model an unknown group shows as Off while the byte stays as it was.
    EXPECT_EQ(byteAt(15), 0x0B);
    EXPECT_FALSE(table.isHidden(kScrambleGroup));
}

TEST_F(ChannelRecordModelTest, ChannelOutsideTheBandsIsErasedOnLoad) {
    putChannel(7, "300.000", "300.000", 0xF9, 0, 0, 0xF0);
    EncodeName(context.image, 7, "GONE");
    context.image.set(layout::kChannelInUseMap.first, 0x80);
    context.image.set(layout::kScanMap.first, 0x80);
    table.LoadAll();
    EXPECT_TRUE(table.isEmptyRow(rowOf(7)));
    for (int c = kRxFreq; c < kColumns; ++c) EXPECT_EQ(table.cell(rowOf(7), c), "");
    // The loader erases the record and the name, not just the cells, so the channel cannot return
    // on the next load.
    EXPECT_EQ(record(7), std::vector<std::uint8_t>(16, 0xFF));
    EXPECT_EQ(DecodeName(context.image, 7), "");
    EXPECT_EQ(byteAt(layout::channelName(7)), 0xFF);
    // The maps are not the loader's business.
    EXPECT_EQ(byteAt(layout::kChannelInUseMap.first), 0x80);
    EXPECT_EQ(byteAt(layout::kScanMap.first), 0x80);

    // Single band: a UHF channel is outside, and an erased record never shows as 0 MHz.
    useBands(kBandVhf);
    putChannel(1, "435.025", "435.025", 0xF9, 0, 0, 0xF0);
    table.LoadAll();
    EXPECT_TRUE(table.isEmptyRow(rowOf(1)));
    EXPECT_TRUE(table.isEmptyRow(rowOf(100)));
}

TEST_F(ChannelRecordModelTest, TxOutsideTheBandsLeavesTxAndEncodeEmpty) {
    putChannel(0, "145.025", "145.025", 0xF9, 0, 0, 0xF0);
    for (int c = 4; c < 8; ++c) context.image.set(0, c, 0xFF);
    // An encode tone of 88.5 without a TX frequency, which the load erases: bytes 10 and 11 of
    // record 0 end as 0xFF.
    context.image.set(0, 10, 0x85), context.image.set(0, 11, 0x08);
    // Here TX is programmed but outside both bands, so the load erases it from the record and
    // treats the channel as one without TX.
    putChannel(1, "145.025", "250.000", 0xF9, 0, 0, 0xF0);
    table.LoadAll();
    for (int row : {rowOf(0), rowOf(1)}) {
        EXPECT_EQ(table.cell(row, kTxFreq), "");
        EXPECT_EQ(table.cell(row, kEncode), "");
        EXPECT_EQ(table.cell(row, kRxFreq), "145.02500");
    }
    EXPECT_EQ(record(0), (std::vector<std::uint8_t>{0x00, 0x25, 0x50, 0x14, 0xFF, 0xFF, 0xFF, 0xFF,
                                                    0xFF, 0xFF, 0xFF, 0xFF, 0xF9, 0, 0, 0xF0}));
    EXPECT_EQ(byteAt(16 + 4), 0xFF);
}

TEST_F(ChannelRecordModelTest, TypingAnRxFrequencyCreatesTheChannel) {
    table.LoadAll();
    ASSERT_TRUE(table.isEmptyRow(rowOf(0)));
    table.CommitText(rowOf(0), kRxFreq, "", "145.0125");
    // 145.01250 is stored as packed decimal digits, lowest pair first: 50 12 50 14. TX gets the
    // same frequency, and both tones are 0xFF for none. The flag byte 0xF9 means wide, scan on and
    // high power with both BCL bits clear, which matches the cells expected below.
    EXPECT_EQ(record(0),
              (std::vector<std::uint8_t>{0x50, 0x12, 0x50, 0x14, 0x50, 0x12, 0x50, 0x14, 0xFF, 0xFF,
                                         0xFF, 0xFF, 0xF9, 0x00, 0x00, 0xF0}));
    EXPECT_EQ(byteAt(layout::kChannelInUseMap.first), 0x01);
    EXPECT_EQ(byteAt(layout::kScanMap.first), 0x01);
    const std::vector<std::string> expected = {"0",    "145.01250", "145.01250", "None", "None",
                                               "Wide", "Off",       "Add",       "High", "Carrier",
                                               "Off",  "None",      "1",         "Off",  ""};
    table.LoadAll();  // the cells agree with what the record reloads as
    for (int c = kRxFreq; c < kColumns; ++c)
        EXPECT_EQ(table.cell(rowOf(0), c), expected[std::size_t(c)]) << c;
    EXPECT_TRUE(prompter.messages.empty());

    // Out of range: clamped to the nearest limit, with the message.
    table.CommitText(rowOf(9), kRxFreq, "", "180");
    // 180 is above the top of VHF at 174 and much further from UHF. TX is copied from the
    // corrected RX, not from the typed text, and one message covers both.
    EXPECT_EQ(table.cell(rowOf(9), kRxFreq), "174.00000");
    EXPECT_EQ(table.cell(rowOf(9), kTxFreq), "174.00000");
    ASSERT_EQ(prompter.texts(), std::vector<std::string>{"Frequency is out of range."});
    EXPECT_EQ(prompter.messages[0].icon, Icon::Exclamation);
}

TEST_F(ChannelRecordModelTest, ChangingRxOfAChannelKeepsEverythingElse) {
    // The flags differ from the F9 00 00 F0 of a new channel, so a store that wrote the creation
    // defaults would show.
    putChannel(4, "145.025", "145.625", 0xD3, 0x05, 0x21, 0xF2);
    table.LoadAll();
    // Taken after the load, which has already turned byte 15 from 0xF2 into 0xF0.
    const auto before = record(4);
    table.CommitText(rowOf(4), kRxFreq, "145.02500", "146.5");
    auto after = record(4);
    EXPECT_EQ(table.cell(rowOf(4), kRxFreq), "146.50000");
    EXPECT_EQ(table.cell(rowOf(4), kTxFreq), "145.62500");
    for (int c = 4; c < 16; ++c) EXPECT_EQ(after[std::size_t(c)], before[std::size_t(c)]) << c;
    EXPECT_EQ(byteAt(layout::kChannelInUseMap.first), 0x00);  // no creation

    // A TX store writes the TX bytes and no flag: byte 15 holds the scramble group.
    table.CommitText(rowOf(4), kTxFreq, "145.62500", "146.0");
    EXPECT_EQ(byteAt(4 * 16 + 15), 0xF0);
    EXPECT_EQ(DecodeFrequency(context.image, 4, 4), "146.00000");
}

TEST_F(ChannelRecordModelTest, ClearingRxDeletesAndClearingTxRemovesTx) {
    putChannel(9, "145.025", "145.025", 0xF9, 0, 0, 0xF0);
    EncodeName(context.image, 9, "NINE");
    // Channel 9 is bit 1 of the second map byte, so deleting it must turn 0xFF into 0xFD and leave
    // its neighbours' bits alone.
    context.image.set(layout::kChannelInUseMap.first + 1u, 0xFF);
    context.image.set(layout::kScanMap.first + 1u, 0xFF);
    putChannel(5, "145.025", "145.025", 0xF9, 0, 0, 0xF0);
    context.image.set(5, 10, 0x23), context.image.set(5, 11, 0x80);
    table.LoadAll();

    table.CommitText(rowOf(9), kRxFreq, "145.02500", "");
    EXPECT_TRUE(table.isEmptyRow(rowOf(9)));
    for (int c = kRxFreq; c < kColumns; ++c) EXPECT_EQ(table.cell(rowOf(9), c), "");
    EXPECT_EQ(record(9), std::vector<std::uint8_t>(16, 0xFF));
    EXPECT_EQ(byteAt(layout::channelName(9)), 0xFF);
    EXPECT_EQ(byteAt(layout::kChannelInUseMap.first + 1u), 0xFD);
    EXPECT_EQ(byteAt(layout::kScanMap.first + 1u), 0xFD);

    table.CommitText(rowOf(5), kTxFreq, "145.02500", "");
    EXPECT_EQ(table.cell(rowOf(5), kTxFreq), "");
    EXPECT_EQ(table.cell(rowOf(5), kEncode), "");
    EXPECT_EQ(table.cell(rowOf(5), kDecode), "None");
    // Encode depends on TX, so its bytes 10 and 11 are erased along with the TX bytes 4 to 7;
    // Decode still shows None.
    for (int c : {4, 5, 6, 7, 10, 11}) EXPECT_EQ(context.image.at(5, c), 0xFF);

    // A new TX shows Encode "None" again.
    table.CommitText(rowOf(5), kTxFreq, "", "146");
    EXPECT_EQ(table.cell(rowOf(5), kEncode), "None");
}

TEST_F(ChannelRecordModelTest, UnchangedTextStoresNothing) {
    putChannel(0, "145.025", "145.025", 0xF9, 0, 0, 0xF0);
    table.LoadAll();
    // Taken after the load, whose own corrections must not count as a change.
    context.image.TakeSnapshot();
    // CommitText takes the text the cell showed and then the new one; when they are equal the
    // image is left alone.
    table.CommitText(rowOf(0), kRxFreq, "145.02500", "145.02500");
    table.CommitText(rowOf(0), kChName, "", "");
    table.StoreChoice(rowOf(0), kWideNarrow, "Wide");
    table.StoreTone(rowOf(0), kDecode, "None");
    // Nothing but an RX frequency can be given to an empty row.
    table.CommitText(rowOf(1), kTxFreq, "", "145");
    table.StoreChoice(rowOf(1), kScan, "Del");
    EXPECT_FALSE(context.image.IsModified());
}

TEST_F(ChannelRecordModelTest, VfoOffsetFollowsTheTxAndRxCells) {
    table.LoadAll();
    // The top two bits of byte 12 give the direction of the offset: 0x40 minus, 0x80 plus, 0x00
    // none. The size is kept apart from the record as a frequency of its own.
    const std::size_t flags = layout::kVfo0Record.first + 12u;
    const std::size_t offset = layout::kVfo0Offset.first;

    table.CommitText(kVfo0Row, kRxFreq, table.cell(kVfo0Row, kRxFreq), "145");
    table.CommitText(kVfo0Row, kTxFreq, table.cell(kVfo0Row, kTxFreq), "144.4");
    EXPECT_EQ(byteAt(flags) & 0xC0, 0x40);
    // 145.00000 - 144.40000 = 0.60000 MHz, which is 00 00 06 00 with the lowest digits first.
    EXPECT_EQ(byteAt(offset + 0), 0x00);
    EXPECT_EQ(byteAt(offset + 1), 0x00);
    EXPECT_EQ(byteAt(offset + 2), 0x06);
    EXPECT_EQ(byteAt(offset + 3), 0x00);
    EXPECT_EQ(DecodeFrequencyAt(context.image, layout::kVfo0Record.first + 4u), "144.40000");
    table.LoadAll();
    EXPECT_EQ(table.cell(kVfo0Row, kTxFreq), "144.40000");

    // RX below TX gives a plus offset; equal gives none.
    table.CommitText(kVfo0Row, kRxFreq, "145.00000", "143.8");
    // TX keeps its 144.40000 when RX moves, so the offset is worked out anew: 144.4 - 143.8 = 0.6,
    // now upwards.
    EXPECT_EQ(byteAt(flags) & 0xC0, 0x80);
    EXPECT_EQ(DecodeFrequencyAt(context.image, offset), "0.60000");
    table.CommitText(kVfo0Row, kRxFreq, "143.80000", "144.4");
    EXPECT_EQ(byteAt(flags) & 0xC0, 0x00);
    table.LoadAll();
    EXPECT_EQ(table.cell(kVfo0Row, kTxFreq), "144.40000");

    // Clearing a VFO frequency is refused silently.
    context.image.TakeSnapshot();
    // On a channel row an empty RX text deletes the channel; a VFO has to keep its frequencies, so
    // nothing is stored.
    table.CommitText(kVfo1Row, kRxFreq, table.cell(kVfo1Row, kRxFreq), "");
    table.CommitText(kVfo1Row, kTxFreq, table.cell(kVfo1Row, kTxFreq), "");
    EXPECT_FALSE(context.image.IsModified());
    EXPECT_FALSE(table.cell(kVfo1Row, kRxFreq).empty());
}

TEST_F(ChannelRecordModelTest, VfoRowsLoadWithSignedOffsetAndGreyCells) {
    EncodeFrequency(context.image, layout::kVfo0RecordRow, 0, "145.5");
    EncodeFrequency(context.image, layout::kVfo0OffsetRow, 0, "0.6");
    struct Case {
        std::uint8_t flags;
        const char* tx;
    } cases[] = {
        {0x40, "144.90000"}, {0xC0, "144.90000"}, {0x80, "146.10000"}, {0x00, "145.50000"}};
    // With 145.5 and an offset of 0.6, minus gives 144.9 and plus gives 146.1. 0xC0 has both
    // direction bits set and loads as minus, so 0x40 is the one that decides.
    for (const Case& c : cases) {
        context.image.set(layout::kVfo0RecordRow, 12, c.flags);
        // The plain model clears this group in channel rows on loading; the VFO rows show it.
        context.image.set(layout::kVfo0RecordRow, 15, 0x03);
        table.LoadVfoRows();
        EXPECT_EQ(table.cell(kVfo0Row, kTxFreq), c.tx) << int(c.flags);
        EXPECT_EQ(table.cell(kVfo0Row, kScrambleGroup), "3");  // shown, never cleared
    }
    EXPECT_EQ(table.cell(kVfo0Row, kScan), "");
    EXPECT_EQ(table.cell(kVfo0Row, kChName), "");
    EXPECT_TRUE(ChannelRecordModel::isGreyed(kVfo0Row, kScan));
    EXPECT_TRUE(ChannelRecordModel::isGreyed(kVfo1Row, kChName));
    EXPECT_EQ(table.editorFor(kVfo1Row, kChName), ChannelRecordModel::Editor::None);
}

TEST_F(ChannelRecordModelTest, ValueListsStoreTheirBits) {
    // The pairs before and after show that bits of other settings in the byte are kept: call group
    // 16 turns 0x05 into 0xF5, leaving the lower half. BCL starts from 0xFD and ends as 0xFB, with
    // bit 1 set and bit 2 cleared, so the two are not left set together.
    struct Case {
        int column;
        const char* text;
        int byte;
        std::uint8_t before, after;
    } cases[] = {
        {kWideNarrow, "Narrow", 12, 0xFF, 0xEF},
        {kWideNarrow, "Wide", 12, 0x00, 0x10},
        {kBcl, "BCL", 12, 0xFD, 0xFB},
        {kBcl, "BTL", 12, 0x00, 0x04},
        {kBcl, "Off", 12, 0xFF, 0xF9},
        {kScan, "Del", 12, 0xFF, 0xF7},
        {kTxPower, "Low", 12, 0xFF, 0xDF},
        {kTxPower, "Mid", 13, 0x00, 0x08},
        {kMuteType, "Opt Signal", 13, 0x00, 0x04},
        {kMuteType, "Carrier", 13, 0xFF, 0xFB},
        {kPttId, "EOT", 13, 0xFF, 0xFE},
        {kOptSignal, "5-Tone", 14, 0xFF, 0xFC},
        {kCallGroup, "16", 14, 0x05, 0xF5},
        {kCallGroup, "1", 14, 0xFF, 0x0F},
    };
    for (const Case& c : cases) {
        putChannel(3, "145.025", "145.025", 0xFF, 0xFF, 0xFF, 0xF0);
        context.image.set(3, c.byte, c.before);
        // Reloads the row, because a choice equal to the cell's text stores nothing and the cell
        // would still hold the last case's value.
        table.LoadChannelRow(3);
        table.StoreChoice(rowOf(3), c.column, c.text);
        EXPECT_EQ(context.image.at(3, c.byte), c.after) << "column " << c.column << " " << c.text;
        EXPECT_EQ(table.cell(rowOf(3), c.column), c.text);
    }
    // Mid clears high power, High clears middle power.
    putChannel(3, "145.025", "145.025", 0xFF, 0xFF, 0xFF, 0xF0);
    table.LoadChannelRow(3);
    table.StoreChoice(rowOf(3), kTxPower, "Mid");
    // Power is spread over two bytes: high is bit 5 of byte 12 and middle is bit 3 of byte 13.
    // High wins on loading, so choosing Mid has to clear it, 0xFF to 0xDF.
    EXPECT_EQ(context.image.at(3, 12), 0xDF);
    table.StoreChoice(rowOf(3), kTxPower, "High");
    EXPECT_EQ(context.image.at(3, 13), 0xF7);

    // Scan follows into the scan map; the in-use map stays.
    context.image.set(layout::kChannelInUseMap.first, 0xFF);
    context.image.set(layout::kScanMap.first, 0xFF);
    table.StoreChoice(rowOf(3), kScan, "Del");
    // Channel 3 is bit 3 of the first map byte: 0xFF becomes 0xF7.
    EXPECT_EQ(byteAt(layout::kScanMap.first), 0xF7);
    EXPECT_EQ(byteAt(layout::kChannelInUseMap.first), 0xFF);
    table.StoreChoice(rowOf(3), kScan, "Add");
    EXPECT_EQ(byteAt(layout::kScanMap.first), 0xFF);

    // The scramble group keeps the high nibble.
    context.ExtendedModel = true;
    table.StoreChoice(rowOf(3), kScrambleGroup, "8");
    EXPECT_EQ(context.image.at(3, 15), 0xF8);
}

TEST_F(ChannelRecordModelTest, TonesStoreTheirCodes) {
    putChannel(5, "145.025", "145.025", 0xF9, 0, 0, 0xF0);
    table.LoadAll();
    table.StoreTone(rowOf(5), kDecode, "D023N");
    table.StoreTone(rowOf(5), kEncode, "88.5");
    // A tone is two bytes, lowest digits first. D023N is 23 80, with the top bit of the second
    // byte set, while 88.5 is 0885 in decimal digits, stored as 85 08.
    EXPECT_EQ(context.image.at(5, 8), 0x23);
    EXPECT_EQ(context.image.at(5, 9), 0x80);
    EXPECT_EQ(context.image.at(5, 10), 0x85);
    EXPECT_EQ(context.image.at(5, 11), 0x08);
    table.StoreTone(rowOf(5), kDecode, "None");
    EXPECT_EQ(context.image.at(5, 8), 0xFF);
    EXPECT_EQ(context.image.at(5, 9), 0xFF);
    // Without a TX frequency there is no encode tone to store.
    table.RemoveTx(rowOf(5));
    // The call is ignored; a stored D023N would have left 0x80 in byte 11.
    table.StoreTone(rowOf(5), kEncode, "D023N");
    EXPECT_EQ(context.image.at(5, 11), 0xFF);
    EXPECT_EQ(table.cell(rowOf(5), kEncode), "");
}

TEST_F(ChannelRecordModelTest, ChineseTexts) {
    // Switched before the load, because the cells take their texts in the language of the moment.
    useChinese();
    putChannel(0, "145.025", "145.025", 0xF9, 0x00, 0x00, 0xF0);
    table.LoadAll();
    // PTT ID value 0 loads as one text and is offered in the list as another; both must lead back
    // to the same value.
    EXPECT_EQ(table.cell(rowOf(0), kPttId), "无");
    EXPECT_EQ(table.cell(rowOf(0), kDecode), "无");
    EXPECT_EQ(table.cell(rowOf(0), kMuteType), "载波");
    EXPECT_EQ(table.headerText(kMuteType), "静噪方式");
    // The list offers "关"; opening it on "无" selects entry 0, which stores the same value.
    EXPECT_EQ(table.choiceTexts(kPttId).front(), "关");
    EXPECT_EQ(table.choiceIndexFor(kPttId, "无"), 0);
    table.StoreChoice(rowOf(0), kPttId, "关");
    EXPECT_EQ(context.image.at(0, 13), 0x00);
    table.StoreChoice(rowOf(0), kTxPower, "中");
    EXPECT_EQ(context.image.at(0, 13), 0x08);
    table.StoreTone(rowOf(0), kDecode, "67.0");
    table.StoreTone(rowOf(0), kDecode, "无");
    // The Chinese text for no tone erases the code just stored, as None does in English.
    EXPECT_EQ(context.image.at(0, 9), 0xFF);
    // A new channel shows PTT ID "关", as the list does.
    table.CommitText(rowOf(1), kRxFreq, "", "146");
    EXPECT_EQ(table.cell(rowOf(1), kPttId), "关");
}

TEST_F(ChannelRecordModelTest, NamesAreStoredAndErased) {
    putChannel(2, "145.025", "145.025", 0xF9, 0, 0, 0xF0);
    table.LoadAll();
    table.CommitText(rowOf(2), kChName, "", "AB");
    EXPECT_EQ(table.cell(rowOf(2), kChName), "AB");
    EXPECT_EQ(DecodeName(context.image, 2), "AB");
    table.CommitText(rowOf(2), kChName, "AB", "");
    EXPECT_EQ(byteAt(layout::channelName(2)), 0xFF);
    EXPECT_EQ(table.cell(rowOf(2), kChName), "");
}

// A name is stored as the table shows it: blanks at either end would be stored, exported and
// never shown.
TEST_F(ChannelRecordModelTest, NamesAreStoredAsShown) {
    putChannel(2, "145.025", "145.025", 0xF9, 0, 0, 0xF0);
    table.LoadAll();
    for (const char* typed : {"  AB", "AB  ", " A B "}) {
        table.CommitText(rowOf(2), kChName, table.cell(rowOf(2), kChName), typed);
        // Blanks at the ends go and the one inside a name stays, so " A B " gives "A B".
        const std::string shown = std::string(typed).find("A B") != std::string::npos ? "A B" : "AB";
        EXPECT_EQ(table.cell(rowOf(2), kChName), shown) << typed;
        table.LoadAll();
        EXPECT_EQ(table.cell(rowOf(2), kChName), shown) << typed;
        EXPECT_EQ(byteAt(layout::channelName(2)), 'A') << typed;
    }
}

// The keys give digits and points, but "145..5" is no frequency: it is refused with a message
// and nothing changes, where its leading number used to be stored.
TEST_F(ChannelRecordModelTest, TypedTextThatIsNoNumberIsRefused) {
    putChannel(4, "145.025", "145.625", 0xF9, 0, 0, 0xF0);
    table.LoadAll();
    const MemoryImage before = context.image;
    for (int column : {kRxFreq, kTxFreq})
        for (const char* typed : {"145.5.1", "145..5", ".", "..1"}) {
            // Cleared for each text, so that the count below belongs to this one alone.
            prompter.messages.clear();
            const std::string shown = table.cell(rowOf(4), column);
            table.CommitText(rowOf(4), column, shown, typed);
            EXPECT_EQ(table.cell(rowOf(4), column), shown) << typed;
            ASSERT_EQ(prompter.texts().size(), 1u) << typed;
            EXPECT_EQ(prompter.texts()[0], NotAFrequencyText(kEnglish));
            // The whole image is compared, since a half-finished store could also touch flags or
            // the maps.
            EXPECT_TRUE(context.image.bytes() == before.bytes()) << typed;
        }
    table.CommitText(rowOf(9), kRxFreq, "", "146..0");  // no channel is created either
    EXPECT_TRUE(table.isEmptyRow(rowOf(9)));
    table.CommitText(kVfo0Row, kRxFreq, table.cell(kVfo0Row, kRxFreq), "1.4.6");
    EXPECT_TRUE(context.image.bytes() == before.bytes());
}

TEST_F(ChannelRecordModelTest, SetCurrentChannelTakesTheFirstProgrammedOne) {
    // A number that is no programmed channel here, to show whether the byte is written.
    context.image.set(layout::kCurrentChannel, 0x55);
    table.LoadAll();
    table.SetCurrentCH();
    EXPECT_EQ(byteAt(layout::kCurrentChannel), 0x55);  // no channel: unchanged
    putChannel(42, "145.025", "145.025", 0xF9, 0, 0, 0xF0);
    putChannel(199, "145.025", "145.025", 0xF9, 0, 0, 0xF0);
    table.LoadAll();
    table.SetCurrentCH();
    // Both 42 and 199 are programmed; the lower number is taken.
    EXPECT_EQ(byteAt(layout::kCurrentChannel), 42);
}

TEST_F(ChannelRecordModelTest, BandDefaults) {
    // Just past the three channels a single band fills, with flags unlike the defaults, so a write
    // too far would show.
    putChannel(3, "145.5", "145.5", 0x11, 0x22, 0x33, 0x44);
    const auto channel3 = record(3);
    ApplyBandDefaults(context.image, kBandVhf);
    const char* vhf[] = {"136.02500", "145.02500", "173.98750"};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(DecodeFrequency(context.image, n, 0), vhf[n]);
        EXPECT_EQ(DecodeFrequency(context.image, n, 4), vhf[n]);
        EXPECT_EQ(context.image.at(n, 12), 0xF9);
        EXPECT_EQ(context.image.at(n, 13), 0xFF);  // untouched
    }
    EXPECT_EQ(record(3), channel3);

    ApplyBandDefaults(context.image, kBandUhf);
    EXPECT_EQ(DecodeFrequency(context.image, 2, 0), "469.98750");

    // Both bands fill six channels, three VHF and then three UHF, and set byte 13 too, which the
    // VHF defaults left alone. Channel 3 is overwritten this time.
    ApplyBandDefaults(context.image, kBandBoth);
    const char* both[] = {"136.02500", "145.02500", "173.98750",
                          "400.02500", "435.02500", "469.98750"};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(DecodeFrequency(context.image, n, 4), both[n]);
        EXPECT_EQ(context.image.at(n, 12), 0xF9);
        EXPECT_EQ(context.image.at(n, 13), 0xF8);
        EXPECT_EQ(context.image.at(n, 14), 0x0F);
    }
    EXPECT_EQ(DecodeFrequency(context.image, layout::kVfo0RecordRow, 0), "456.00000");
    EXPECT_EQ(DecodeFrequency(context.image, layout::kVfo1RecordRow, 4), "155.00000");
    EXPECT_EQ(context.image.at(6, 0), 0xFF);
}

TEST_F(ChannelRecordModelTest, EditingRules) {
    putChannel(0, "145.025", "145.025", 0xF9, 0, 0, 0xF0);
    for (int c = 4; c < 8; ++c) context.image.set(0, c, 0xFF);  // no TX
    table.LoadAll();
    // An empty row opens RX wherever it is clicked; Encode without TX opens TX.
    EXPECT_EQ(table.clickColumn(rowOf(1), kCallGroup), kRxFreq);
    EXPECT_EQ(table.clickColumn(rowOf(0), kEncode), kTxFreq);
    EXPECT_EQ(table.clickColumn(rowOf(0), kDecode), kDecode);
    // Typing goes to RX in an empty row, to the TX cell itself in a programmed one, and nowhere,
    // given as -1, in a tone cell.
    EXPECT_EQ(table.typingColumn(rowOf(1), kTxFreq), kRxFreq);
    EXPECT_EQ(table.typingColumn(rowOf(0), kTxFreq), kTxFreq);
    EXPECT_EQ(table.typingColumn(rowOf(0), kDecode), -1);
    // Enter after a tone: Decode goes to Encode only when there is one.
    EXPECT_EQ(table.columnAfterTone(rowOf(0), kDecode), kWideNarrow);
    // Row 0 has no TX and so skips Encode; the VFO has one and goes on to it.
    EXPECT_EQ(table.columnAfterTone(kVfo0Row, kDecode), kEncode);
    // Enter after a value list skips the hidden Scramble Group column.
    EXPECT_EQ(table.columnAfterValue(kCallGroup), kChName);
    context.ExtendedModel = true;
    EXPECT_EQ(table.columnAfterValue(kCallGroup), kScrambleGroup);
    EXPECT_EQ(ChannelRecordModel::rowAfterName(kLastRow), kVfo0Row);
    // Frequencies take digits and the point up to 9 characters, names 6 characters 32-122.
    EXPECT_TRUE(ChannelRecordModel::acceptsCharacter(kRxFreq, U'.', 8, false));
    // 145.00000 is nine characters, so a tenth is refused, unless the last argument is true, as in
    // the next line.
    EXPECT_FALSE(ChannelRecordModel::acceptsCharacter(kRxFreq, U'5', 9, false));
    EXPECT_TRUE(ChannelRecordModel::acceptsCharacter(kRxFreq, U'5', 9, true));
    EXPECT_FALSE(ChannelRecordModel::acceptsCharacter(kTxFreq, U'a', 0, false));
    EXPECT_TRUE(ChannelRecordModel::acceptsCharacter(kChName, U'z', 5, false));
    // The brace is character 123, one past the limit.
    EXPECT_FALSE(ChannelRecordModel::acceptsCharacter(kChName, U'{', 0, false));
    EXPECT_FALSE(ChannelRecordModel::acceptsCharacter(kChName, U'A', 6, false));
}

// Whatever a file or a radio supplied, loading works, and a second load finds nothing left to
// change: after one load the image is in the form the program keeps.
TEST_F(ChannelRecordModelTest, AnyImageLoadsAndSettles) {
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing
    // image comes back on the next run.
    std::mt19937 random(20261215);
    std::vector<MemoryImage::Bytes> images(3);
    images[0].fill(0x00);
    images[1].fill(0xFF);
    for (int i = 0; i < 200; ++i) {
        MemoryImage::Bytes& bytes = images.emplace_back();
        for (auto& b : bytes) b = std::uint8_t(random());
        // Half of them with valid band blocks, so that channels stay.
        if (i % 2) {
            const std::uint8_t block[] = {0x13, 0x17, 0x64, 0x40, 0x47, 0x00};
            for (int k = 0; k < 6; ++k)
                bytes[layout::kBandLimits.first + std::size_t(k)] = block[k];
        }
    }
    // The two kinds of model treat byte 15 differently on loading, so both have to settle.
    for (bool extended : {false, true}) {
        context.ExtendedModel = extended;
        for (const auto& bytes : images) {
            // Replaces the whole image, band limits included, so the limits in the context are
            // read anew before the load uses them.
            context.image.bytes() = bytes;
            ReadBandLimits(context.image, context.bands);
            table.LoadAll();
            // The first load may correct the image; the snapshot marks the point after which
            // another load must write nothing.
            context.image.TakeSnapshot();
            table.LoadAll();
            ASSERT_FALSE(context.image.IsModified());
            for (int row = 1; row < kRows; ++row)
                for (int c = 0; c < kColumns; ++c) ASSERT_LE(table.cell(row, c).size(), 24u);
        }
    }
}

}  // namespace
}  // namespace radiocps
