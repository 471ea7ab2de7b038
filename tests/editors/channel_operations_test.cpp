// Operations on whole channels, and undo of every kind of change made through the channel
// table's model: the image bytes come back exactly.
#include "editors/channels/channel_operations.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/codecs.h"
#include "editors/channels/batch_generator.h"
#include "editors/channels/channel_record_model.h"

namespace radiocps {
namespace {

using namespace channel_ops;
using namespace channel_table;

constexpr int rowOf(int channel) { return channel + kFirstChannelRow; }

// Every channel different: its own frequency (not in channel order), name and map bits;
// channel 7 is empty.
AppContext& Fixture(AppContext& context) {
    // Erases everything first, band limits included, so the limits have to be written after it and
    // read back into the context.
    context.image.fill({0x0000, 0x1FFF}, 0xFF);
    WriteBandLimits(LimitsForBandType(kBandBoth), context.image);
    ReadBandLimits(context.image, context.bands);
    context.image.fill(layout::kChannelInUseMap, 0x00);
    context.image.fill(layout::kScanMap, 0x00);
    for (int n = 0; n < layout::kChannelCount; ++n) {
        if (n == 7) continue;
        // 37 and 200 share no factor, so n * 37 % 200 differs for each of the 200 channels.
        // Channel 3 gets 142775 kHz and channel 6 gets 140550, which puts channel order and
        // frequency order at odds.
        const int khz = 140000 + ((n * 37) % 200) * 25;
        // kHz times 100 is the 10 Hz unit FormatFrequency takes. RX goes to byte 0 of the record
        // and TX to byte 4.
        EncodeFrequency(context.image, n, 0, FormatFrequency(std::int64_t(khz) * 100));
        EncodeFrequency(context.image, n, 4, FormatFrequency(std::int64_t(khz) * 100));
        context.image.set(n, 12, std::uint8_t(n));
        EncodeName(context.image, n, "N" + std::to_string(n));
        SetBit(context.image, layout::mapByte(layout::kChannelInUseMap.first, n), layout::mapBit(n),
               1);
        // One channel in three gets a scan bit, so the two maps differ and a mix-up between them
        // would show.
        SetBit(context.image, layout::mapByte(layout::kScanMap.first, n), layout::mapBit(n),
               n % 3 == 0);
    }
    return context;
}

std::vector<ChannelSlot> Slots(const MemoryImage& image) {
    std::vector<ChannelSlot> slots;
    for (int n = 0; n < layout::kChannelCount; ++n) slots.push_back(ReadSlot(image, n));
    return slots;
}

// Whatever is not a channel (VFOs, settings, other map bytes) stays as it was.
void ExpectOnlyChannelsChanged(const MemoryImage& before, const MemoryImage& after) {
    // Works on copies and blanks the channels in both, which leaves differences only where no
    // channel is stored.
    MemoryImage a = before, b = after;
    for (MemoryImage* image : {&a, &b})
        for (int n = 0; n < layout::kChannelCount; ++n) WriteSlot(*image, n, EmptySlot());
    EXPECT_EQ(a.bytes(), b.bytes());
}

// Each case runs on a fresh fixture, and source says which original channel is expected in place
// k. Whole slots are compared, so a name or map bit left behind fails as surely as a wrong
// frequency.
TEST(ChannelOperations, RecordsNamesAndBothMapBitsTravelTogether) {
    struct Case {
        const char* what;
        std::function<void(MemoryImage&)> run;
        // Channel k afterwards holds the original channel source(k); -1 = empty.
        std::function<int(int)> source;
    };
    // The insert at 5 pushes the later channels down by one, and what was in channel 199 is gone.
    const Case cases[] = {
        {"insert at 5", [](MemoryImage& i) { InsertEmpty(i, 5); },
         [](int k) { return k < 5    ? k
                            : k == 5 ? -1
                                     : k - 1; }},
        {"remove 3 and 8",
         [](MemoryImage& i) {
             // The list may be out of order. Places 3 to 6 take the next channel; from 7 on two
             // have been removed, so 7 takes 9, and the last two places become empty.
             Remove(i, {8, 3});
         },
         [](int k) {
             return k < 3 ? k : k < 7 ? k + 1 : k < 198 ? k + 2 : -1;
         }},
        {"move 4-5 up",
         [](MemoryImage& i) {
             // Adjacent channels move as a block: 3 goes below both, to place 5.
             MoveUp(i, {4, 5});
         },
         [](int k) {
             return k == 3 ? 4 : k == 4 ? 5 : k == 5 ? 3 : k;
         }},
        {"move 10 and 12 down",
         [](MemoryImage& i) {
             // Separate channels each change places with the neighbour below, so 11 goes to 10 and
             // 13 to 12.
             MoveDown(i, {10, 12});
         },
         [](int k) {
             return k == 10 ? 11 : k == 11 ? 10 : k == 12 ? 13 : k == 13 ? 12 : k;
         }},
        {"move up at the top stays",
         [](MemoryImage& i) {
             // Channel 0 has nowhere to go, and that stops the whole move: 2 stays as well, though
             // there is room above it.
             MoveUp(i, {0, 2});
         },
         [](int k) { return k; }},
        {"move down at the bottom stays", [](MemoryImage& i) { MoveDown(i, {199}); },
         [](int k) { return k; }},
        {"clear 2 and 4",
         [](MemoryImage& i) {
             // Clearing leaves gaps; the later channels do not close up as they do after Remove.
             Clear(i, {2, 4});
         },
         [](int k) { return k == 2 || k == 4 ? -1 : k; }},
    };
    for (const Case& c : cases) {
        AppContext context;
        Fixture(context);
        const MemoryImage before = context.image;
        const std::vector<ChannelSlot> original = Slots(before);
        c.run(context.image);
        for (int k = 0; k < layout::kChannelCount; ++k) {
            const int from = c.source(k);
            EXPECT_EQ(ReadSlot(context.image, k),
                      from < 0 ? EmptySlot() : original[std::size_t(from)])
                << c.what << ": channel " << k;
        }
        ExpectOnlyChannelsChanged(before, context.image);
    }
}

// In the fixture channels 3 to 8 hold 142.775, 143.700, 144.625, 140.550, nothing and 142.400 MHz.
// Sorted, places 3 to 7 come from 6, 8, 3, 4 and 5, and the empty 7 ends in place 8.
TEST(ChannelOperations, SortPutsTheSelectedInFrequencyOrderAndEmptiesLast) {
    AppContext context;
    Fixture(context);
    const std::vector<ChannelSlot> original = Slots(context.image);
    auto rx = [&](int n) {
        return DecodeFrequencyUnitsAt(context.image, layout::channelRecord(n));
    };
    SortByRx(context.image, {3, 4, 5, 6, 7, 8}, context.bands.Limits);
    for (int k = 3; k < 7; ++k) EXPECT_LT(rx(k), rx(k + 1)) << k;
    EXPECT_EQ(ReadSlot(context.image, 8), original[7]) << "the empty channel goes last";
    for (int k : {0, 1, 2, 9}) EXPECT_EQ(ReadSlot(context.image, k), original[std::size_t(k)]);
    // Every sorted channel is one of the originals, with its own name and bits.
    for (int k = 3; k < 8; ++k)
        EXPECT_NE(std::find(original.begin() + 3, original.begin() + 9, ReadSlot(context.image, k)),
                  original.begin() + 9);
}

TEST(ChannelOperations, InsertWarnsOnlyWhenTheLastChannelIsProgrammed) {
    AppContext context;
    Fixture(context);
    // An insert pushes the last channel off the end, so channel 199 decides.
    EXPECT_TRUE(LostByInsert(context.image, context.bands.Limits));
    Clear(context.image, {199});
    EXPECT_FALSE(LostByInsert(context.image, context.bands.Limits));
    // Out of the bands counts as empty too: the table would erase it anyway.
    EncodeFrequency(context.image, 199, 0, "300.00000");
    EXPECT_FALSE(LostByInsert(context.image, context.bands.Limits));
}

// Each kind of change, made the way the program makes it, undone and redone.
TEST(ChannelOperations, UndoAndRedoRestoreExactBytesForEachKindOfChange) {
    struct Case {
        const char* what;
        std::function<void(AppContext&, ChannelRecordModel&)> change;
    };
    const Case cases[] = {
        {"RX of a new channel",
         [](AppContext&, ChannelRecordModel& m) {
             m.CommitText(rowOf(7), kRxFreq, "", "446.00625");
         }},
        {"delete a channel",
         [](AppContext&, ChannelRecordModel& m) {
             m.CommitText(rowOf(9), kRxFreq, m.cell(rowOf(9), kRxFreq), "");
         }},
        {"scan list choice",
         [](AppContext&, ChannelRecordModel& m) {
             // Takes the opposite of what is shown, so that the step does change the image.
             m.StoreChoice(rowOf(3), kScan, m.cell(rowOf(3), kScan) == "Add" ? "Del" : "Add");
         }},
        {"VFO TX and its offset",
         [](AppContext&, ChannelRecordModel& m) {
             m.CommitText(kVfo0Row, kTxFreq, m.cell(kVfo0Row, kTxFreq), "144.40000");
         }},
        {"batch apply",
         [](AppContext& c, ChannelRecordModel& m) {
             BatchSettings s;
             s.fromChannel = 20;
             s.toChannel = 40;
             s.rxStart = "150.00000";
             s.rxStepKHz = "12.5";
             s.name = "BT";
             s.numberNames = true;
             GenerateChannels(c, s);
             m.LoadAll();
         }},
        {"band change with the reload",
         [](AppContext& c, ChannelRecordModel& m) {
             // The reload belongs to the step, since LoadAll may itself write to the image, as
             // when it erases channels outside the bands; undo must take that back too.
             c.bands.BandType = kBandVhf;
             c.bands.Limits = LimitsForBandType(kBandVhf);
             WriteBandLimits(c.bands.Limits, c.image);
             ApplyBandDefaults(c.image, kBandVhf);
             m.LoadAll();
         }},
        {"channel operation",
         [](AppContext& c, ChannelRecordModel&) {
             Remove(c.image, {0, 1});
         }},
        {"whole image (memory map, import)",
         [](AppContext& c, ChannelRecordModel&) {
             MemoryImage::Bytes bytes = c.image.bytes();
             // XOR with a non-zero value changes each byte it touches, whatever was there.
             for (std::size_t a = 0; a < bytes.size(); a += 3) bytes[a] ^= 0x5A;
             ApplyImage(c, bytes, {"Import", "导入"});
         }},
    };
    for (const Case& c : cases) {
        AppContext context;
        Fixture(context);
        ChannelRecordModel model(context);
        // Loading can correct bytes, so it comes before the snapshot; otherwise those corrections
        // would count as part of the change.
        model.LoadAll();
        context.image.TakeSnapshot();
        const MemoryImage::Bytes before = context.image.bytes();
        {
            // Lives to the end of the block, so the step is closed before undo is asked for.
            const ImageEdit step(context, {c.what, c.what});
            c.change(context, model);
        }
        const MemoryImage::Bytes after = context.image.bytes();
        // A change that altered nothing would make the undo checks below meaningless.
        ASSERT_NE(after, before) << c.what;
        ASSERT_TRUE(context.history.undo(context.image)) << c.what;
        EXPECT_EQ(context.image.bytes(), before) << c.what;
        EXPECT_FALSE(context.image.IsModified()) << c.what;
        ASSERT_TRUE(context.history.redo(context.image)) << c.what;
        EXPECT_EQ(context.image.bytes(), after) << c.what;
    }
}

}  // namespace
}  // namespace radiocps
