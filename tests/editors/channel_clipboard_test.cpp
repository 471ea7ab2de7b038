// Channels to and from the clipboard's texts: our own text is exact; tab-separated text
// from a spreadsheet is stored line by line with the typing rules, bad lines reported.
#include "editors/channels/channel_clipboard.h"

#include <gtest/gtest.h>

#include "core/codecs.h"

namespace radiocps {
namespace {

using namespace channel_clipboard;
using namespace channel_table;

constexpr int rowOf(int channel) { return channel + kFirstChannelRow; }

class ChannelClipboardTest : public ::testing::Test {
protected:
    ChannelClipboardTest() : model(context) {
        context.image.fill({0x0000, 0x1FFF}, 0xFF);
        WriteBandLimits(LimitsForBandType(kBandBoth), context.image);
        ReadBandLimits(context.image, context.bands);
        context.image.fill(layout::kChannelInUseMap, 0x00);
        context.image.fill(layout::kScanMap, 0x00);
        ApplyBandDefaults(context.image, kBandBoth);
        model.LoadAll();
        // Channel 1 gets tones, a TX offset, odd flags and a name with a quote.
        model.StoreTone(rowOf(1), kDecode, "88.5");
        model.StoreTx(rowOf(1), "145.62500");
        model.StoreTone(rowOf(1), kEncode, "D023N");
        model.StoreChoice(rowOf(1), kTxPower, "Mid");
        model.StoreChoice(rowOf(1), kBcl, "BTL");
        model.StoreName(rowOf(1), "A\"B 1");
    }
    std::vector<std::string> row(int r) const {
        std::vector<std::string> cells;
        for (int c = kRxFreq; c < kColumns; ++c) cells.push_back(model.cell(r, c));
        return cells;
    }

    AppContext context;
    ChannelRecordModel model;
};

TEST_F(ChannelClipboardTest, OwnTextPutsChannelsBackByteForByte) {
    const std::string text = ToOwnFormat(context.image, {0, 1, 2});
    const auto copied = FromOwnFormat(text);
    ASSERT_TRUE(copied);
    ASSERT_EQ(copied->size(), 3u);
    const PasteResult r = PasteOwn(context, rowOf(198), *copied);
    EXPECT_EQ(r.pasted, 2);
    // The third runs past channel 199: named by what it holds, on the line it has in the
    // copied text (whose header is line 1), the same for both forms of the copy.
    const std::vector<std::string> pastTheEnd{
        "Line 4 (173.98750): no channel left after channel 199"};
    EXPECT_EQ(r.failures, pastTheEnd);
    for (int k = 0; k < 2; ++k) {
        // Every byte of the record and the name; the map bits as the record says (the
        // fixture's channels were programmed without them).
        channel_ops::ChannelSlot copy = channel_ops::ReadSlot(context.image, k);
        copy.inUse = copy.scan = true;
        EXPECT_EQ(channel_ops::ReadSlot(context.image, 198 + k), copy);
    }
    EXPECT_EQ(PasteTsv(model, rowOf(198), ToTsv(model, {rowOf(0), rowOf(1), rowOf(2)})).failures,
              pastTheEnd);

    // Damaged or foreign texts paste nothing.
    for (std::string bad : {std::string("hello"), text.substr(0, text.size() - 5) + "zz\n",
                            text + "00 11 22\n", std::string("radiocps-channels 1\n")})
        EXPECT_FALSE(FromOwnFormat(bad)) << bad;
}

// Copied under both bands, pasted under VHF only: a channel the band cannot hold is listed
// and not pasted; what is pasted has its map bits as its record says, an empty channel none.
TEST_F(ChannelClipboardTest, OwnTextTheBandsCannotHoldIsListedAndNotPasted) {
    model.StoreTx(rowOf(2), "435.02500");  // a VHF channel that transmits on UHF
    channel_ops::ChannelSlot empty = channel_ops::ReadSlot(context.image, 9);
    empty.inUse = empty.scan = true;  // map bits left behind by an erased channel
    std::vector<channel_ops::ChannelSlot> copied;
    for (int n : {0, 2, 3}) copied.push_back(channel_ops::ReadSlot(context.image, n));
    copied.push_back(empty);
    copied[0].scan = false;  // disagrees with its record, which scans

    WriteBandLimits(LimitsForBandType(kBandVhf), context.image);
    ReadBandLimits(context.image, context.bands);
    const MemoryImage before = context.image;
    const PasteResult r = PasteOwn(context, rowOf(20), copied);
    EXPECT_EQ(r.failures, (std::vector<std::string>{
                              "Line 3 (channel 21): TX Freq 435.02500 is outside the bands",
                              "Line 4 (channel 22): RX Freq 400.02500 is outside the bands"}));
    EXPECT_EQ(r.rows, (std::vector<int>{rowOf(20), rowOf(23)}));
    for (int n : {21, 22})
        EXPECT_EQ(channel_ops::ReadSlot(context.image, n), channel_ops::ReadSlot(before, n));
    channel_ops::ChannelSlot pasted = copied[0];
    pasted.inUse = pasted.scan = true;
    EXPECT_EQ(channel_ops::ReadSlot(context.image, 20), pasted);
    EXPECT_EQ(channel_ops::ReadSlot(context.image, 23), channel_ops::EmptySlot());
}

TEST_F(ChannelClipboardTest, TableTextPastedElsewhereShowsTheSameCells) {
    const std::string tsv = ToTsv(model, {rowOf(0), rowOf(1), rowOf(2)});
    EXPECT_EQ(tsv.substr(0, tsv.find('\r')),
              "CH\tRX Freq\tTX Freq\tDecode\tEncode\tW/N\tBCL\tScan\tTX Power\tMute Type\tPTT "
              "ID\tOpt Signal\tCall Group\tChName");
    EXPECT_NE(tsv.find("\t\"A\"\"B 1\"\r\n"), std::string::npos) << "quoted as a spreadsheet does";

    const PasteResult r = PasteTsv(model, rowOf(50), tsv);
    EXPECT_EQ(r.pasted, 3);
    EXPECT_TRUE(r.failures.empty());
    model.LoadAll();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(row(rowOf(50 + k)), row(rowOf(k))) << k;
}

TEST_F(ChannelClipboardTest, SpreadsheetLinesThatFailAreListedAndTheRestPasted) {
    // Chinese headers in a different order with a column left out; padding and CRLF as
    // spreadsheets write them.
    context.settings.Lang = kChinese;
    const std::string zhRx = LoadText(kChinese, 1200);
    const std::string text = "ChName\t" + zhRx + "\tDecode\tTX Power\r\n" +
                             "ONE\t 146.5 \t67.0\tLow\r\n" +         // line 2: fine
                             "TWO\tabc\tNone\tHigh\r\n" +            // 3: not a frequency
                             "THREE\t300.00000\tNone\tHigh\r\n" +    // 4: outside the bands
                             "FOUR\t440.00000\t77.7\tHigh\r\n" +     // 5: not a tone
                             "FIVE\t440.00000\tNone\tMedium\r\n" +   // 6: not an entry
                             "SEVENTH\t440.00000\tNone\tHigh\r\n" +  // 7: name too long
                             "\t\t\t\r\n" +                          // 8: empties the channel
                             "OK\t435.0125\t\t中\r\n\r\n";           // 9: fine, Chinese entry
    const auto before = channel_ops::ReadSlot(context.image, 12);
    const PasteResult r = PasteTsv(model, rowOf(10), text);
    EXPECT_EQ(r.pasted, 3);
    ASSERT_EQ(r.failures.size(), 5u);
    for (int k = 0; k < 5; ++k)
        EXPECT_NE(r.failures[std::size_t(k)].find("第 " + std::to_string(k + 3) + " 行"),
                  std::string::npos)
            << r.failures[std::size_t(k)];
    EXPECT_NE(r.failures[0].find("（信道 11）"), std::string::npos) << r.failures[0];
    EXPECT_EQ(channel_ops::ReadSlot(context.image, 12), before) << "a failed line stores nothing";

    model.LoadAll();
    EXPECT_EQ(model.cell(rowOf(10), kRxFreq), "146.50000");
    EXPECT_EQ(model.cell(rowOf(10), kTxFreq), "146.50000") << "a new channel gets TX = RX";
    EXPECT_EQ(model.cell(rowOf(10), kDecode), "67.0");
    EXPECT_EQ(model.cell(rowOf(10), kTxPower), LoadText(kChinese, 1214));
    EXPECT_EQ(model.cell(rowOf(10), kChName), "ONE");
    EXPECT_TRUE(model.isEmptyRow(rowOf(16)));
    EXPECT_EQ(model.cell(rowOf(17), kRxFreq), "435.01250");
    EXPECT_EQ(model.cell(rowOf(17), kTxPower), "中");
    EXPECT_EQ(GetBit(context.image.at(layout::mapByte(layout::kChannelInUseMap.first, 17)),
                     layout::mapBit(17)),
              1);
}

TEST_F(ChannelClipboardTest, WithoutHeaderCellsFollowTheVisibleColumns) {
    // A copied table without its header line (first cell the channel number), and bare
    // spreadsheet columns starting at RX Freq.
    std::string table = ToTsv(model, {rowOf(1)});
    table = table.substr(table.find('\n') + 1);
    PasteResult r = PasteTsv(model, rowOf(60), table);
    EXPECT_EQ(r.pasted, 1);
    r = PasteTsv(model, rowOf(61), "145.5\t145.5\t88.5\n");
    EXPECT_EQ(r.pasted, 1);
    model.LoadAll();
    EXPECT_EQ(row(rowOf(60)), row(rowOf(1)));
    EXPECT_EQ(model.cell(rowOf(61), kDecode), "88.5");

    // Typing rules: a line for an empty channel without RX, and an Encode without TX, fail.
    r = PasteTsv(model, rowOf(62), "\t\tNone\t88.5\n");
    EXPECT_EQ(r.pasted, 0);
    r = PasteTsv(model, rowOf(1), "145.5\t\tNone\t88.5\n");
    EXPECT_EQ(r.pasted, 0);
    EXPECT_EQ(r.failures.size(), 1u);
}

}  // namespace
}  // namespace radiocps
