// The bits behind each field of the text form, written out from the radio's memory map rather
// than from the windows' tables: a mask too wide would hide a neighbour's change from the diff
// and let an import write it; one too narrow would leave part of a value behind.
#include "interchange/field_bits.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/codecs.h"
#include "editors/channels/channel_record_model.h"
#include "interchange/json_export.h"
#include "tests/core/random_image.h"
#include "tools/support/default_image.h"

namespace radiocps {
namespace {

// A run of `count` bytes from `first`, with the same mask applied to each byte. The defaults keep
// the table short: {0x0FD4} is one whole byte, {0x0090, 4} is four whole bytes 0x0090-0x0093, and
// {0x009C, 1, 0x10} is bit 4 of a single byte.
struct Bits {
    int first;
    int count = 1;  // bytes from `first`
    int mask = 0xFF;
};

// One path and the full set of bits it must claim. The list takes several runs because a value can
// be split over distant bytes: the scan flag of channel 9 sits in its record at 0x009C and again
// in the map byte 0x0E41.
struct FieldCase {
    const char* path;
    std::vector<Bits> bits;  // empty: a path that names no bits of the image
};

// Rows pick the first and last entries of a list where they can, so a wrong stride shows up.
// Channel 199 checks all three at once: its record is 199 * 16 = 0x0C70, its name 0x1000 + 199 * 6
// = 0x14AA, and its map bit is byte 199 / 8 = 24 (0x0E38 and 0x0E58), bit 199 % 8 = 7, mask 0x80.
// DTMF call list entries are 24 bytes from 0x0D50, so entry 15 starts at 0x0D50 + 360 = 0x0EB8.
const FieldCase kFields[] = {
    // Channel 9: record 0x0090, name 0x1036, map bit 1 of 0x0E21 / 0x0E41.
    {"channels[9].rxFreq", {{0x0090, 4}}},
    {"channels[9].txFreq", {{0x0094, 4}}},
    {"channels[9].decode", {{0x0098, 2}}},
    {"channels[9].encode", {{0x009A, 2}}},
    {"channels[9].wn", {{0x009C, 1, 0x10}}},
    {"channels[9].bcl", {{0x009C, 1, 0x06}}},
    {"channels[9].scan", {{0x009C, 1, 0x08}, {0x0E41, 1, 0x02}}},
    {"channels[9].txPower", {{0x009C, 1, 0x20}, {0x009D, 1, 0x08}}},
    {"channels[9].muteType", {{0x009D, 1, 0x04}}},
    {"channels[9].pttId", {{0x009D, 1, 0x03}}},
    {"channels[9].optSignal", {{0x009E, 1, 0x07}}},
    {"channels[9].callGroup", {{0x009E, 1, 0xF0}}},
    {"channels[9].scrambleGroup", {{0x009F, 1, 0x0F}}},
    {"channels[9].name", {{0x1036, 6}}},
    {"channels[199]", {{0x0C70, 16}, {0x14AA, 6}, {0x0E38, 1, 0x80}, {0x0E58, 1, 0x80}}},
    {"channels[200]", {}},
    // VFO frequencies also set the offset record and its sign bits.
    {"vfos[0].txFreq", {{0x0F94, 4}, {0x0F9C, 1, 0xC0}, {0x0FA0, 4}}},
    {"vfos[1].rxFreq", {{0x0FB0, 4}, {0x0FBC, 1, 0xC0}, {0x0FC0, 4}}},
    {"vfos[1].decode", {{0x0FB8, 2}}},
    {"vfos[1].callGroup", {{0x0FBE, 1, 0xF0}}},
    {"vfos[0].name", {}},
    {"bands.band0", {{0x0F80, 3}}},
    {"bands.band1", {{0x0F83, 3}}},
    {"bands.bandType", {}},
    // Optional features.
    {"optionalFeatures.timeOutTimer", {{0x0FD4}}},
    {"optionalFeatures.squelchLevel", {{0x0FD3}}},
    {"optionalFeatures.beep", {{0x0FD2, 1, 0x80}}},
    {"optionalFeatures.keyLock", {{0x0FD1, 1, 0x20}}},
    {"optionalFeatures.voice", {{0x0FD2, 1, 0x10}}},
    {"optionalFeatures.displayMode", {{0x0FD0, 1, 0x03}}},
    {"optionalFeatures.scanMode", {{0x0FD2, 1, 0x0C}}},
    {"optionalFeatures.lamp", {{0x0FD1, 1, 0x0C}}},
    {"optionalFeatures.batterySave", {{0x0FD2, 1, 0x40}}},
    {"optionalFeatures.tbstFrequency", {{0x0FDA}}},
    {"optionalFeatures.radioChannel", {{0x0FDB}}},
    {"optionalFeatures.amChannel", {{0x0FDC}}},
    {"optionalFeatures.chModeOnly", {{0x0FD0, 1, 0x04}}},
    {"optionalFeatures.am", {{0x0FD0, 1, 0x08}}},
    {"optionalFeatures.radio", {{0x0FD0, 1, 0x10}}},
    {"optionalFeatures.noaaChannel", {{0x0FE7}}},
    {"optionalFeatures.noaa", {{0x0FE6, 1, 0x01}}},
    {"optionalFeatures.autoRepeatSet", {{0x0FE6, 1, 0x02}}},
    {"optionalFeatures.amSq", {{0x0FE8}}},
    {"optionalFeatures.amCheck", {{0x0FE6, 1, 0x80}}},
    {"optionalFeatures.fmCheck", {{0x0FE6, 1, 0x40}}},
    {"optionalFeatures.noaaCheck", {{0x0FE6, 1, 0x20}}},
    {"optionalFeatures.subCheck", {{0x0FE6, 1, 0x10}}},
    {"optionalFeatures.resetProhibition", {{0x0FD2, 1, 0x01}}},
    {"optionalFeatures.voxFunction", {{0x0FD2, 1, 0x02}}},
    {"optionalFeatures.voxGainLevel", {{0x0FD5}}},
    {"optionalFeatures.voxDelayTime", {{0x0FD6}}},
    {"optionalFeatures.menuRCdc", {{0x0FDD, 1, 0x01}}},
    {"optionalFeatures.menuTot", {{0x0FDD, 1, 0x80}}},
    {"optionalFeatures.menuOffset", {{0x0FDE, 1, 0x01}}},
    {"optionalFeatures.menuTbst", {{0x0FDE, 1, 0x80}}},
    {"optionalFeatures.menuSave", {{0x0FDF, 1, 0x01}}},
    {"optionalFeatures.menuSql", {{0x0FDF, 1, 0x04}}},
    {"optionalFeatures.menuRepeat", {{0x0FDF, 1, 0x08}}},
    // FM rows: channel 0, then 2-21; AM rows: FM channel 1, then AM 0-19.
    {"fmRadio[0]", {{0x0FF0, 4}}},
    {"fmRadio[1]", {{0x0C80, 4}}},
    {"fmRadio[20]", {{0x0CCC, 4}}},
    {"fmRadio[21]", {}},
    {"am[0]", {{0x0FF4, 4}}},
    {"am[1]", {{0x0CD0, 4}}},
    {"am[20]", {{0x0D1C, 4}}},
    // DTMF.
    {"dtmf.sideTone", {{0x14B0, 1, 0x01}}},
    {"dtmf.transmittingTime", {{0x14B1}}},
    {"dtmf.preTime", {{0x14B2}}},
    {"dtmf.endCode", {{0x14B3}}},
    {"dtmf.groupCode", {{0x14B4}}},
    {"dtmf.autoResetTime", {{0x14B5}}},
    {"dtmf.aniCode", {{0x14BD, 3}}},
    {"dtmf.remotelyStun", {{0x14C0, 14}}},
    {"dtmf.remotelyKill", {{0x14D0, 14}}},
    {"dtmf.pttIdBot", {{0x0D20, 24}}},
    {"dtmf.pttIdEot", {{0x0D38, 24}}},
    {"dtmf.callList[0].code", {{0x0D50, 24}}},
    {"dtmf.callList[7].code", {{0x0DF8, 24}}},
    {"dtmf.callList[8].code", {}},  // entries 9-12 hold the channel bookkeeping
    {"dtmf.callList[11].code", {}},
    {"dtmf.callList[15].code", {{0x0EB8, 24}}},
    // 2-Tone.
    {"twoTone.firstToneTime", {{0x1550}}},
    {"twoTone.secondToneTime", {{0x1551}}},
    {"twoTone.longToneTime", {{0x1552}}},
    {"twoTone.intervalToneTime", {{0x1553}}},
    {"twoTone.autoResetTime", {{0x1555}}},
    {"twoTone.sideTone", {{0x1556, 1, 0x01}}},
    {"twoTone.encode[0].toneA", {{0x1560, 2}}},
    {"twoTone.encode[15].toneB", {{0x159E, 2}}},
    {"twoTone.encode[15].name", {{0x165A, 6}}},
    {"twoTone.decode[0].toneA", {{0x15A0, 2}}},
    {"twoTone.decode[1].toneB", {{0x15A8, 2}}},
    {"twoTone.decode[15].groupCall", {{0x15FE, 2}}},
    // 5-Tone.
    {"fiveTone.fixDigit", {{0x1660}}},
    {"fiveTone.autoResetTime", {{0x1661}}},
    {"fiveTone.sideTone", {{0x1662, 1, 0x01}}},
    {"fiveTone.ids[0].id", {{0x1670, 5}}},
    {"fiveTone.ids[0].standard", {{0x1675}}},
    {"fiveTone.ids[15].id", {{0x16CA, 5}}},
    {"fiveTone.ids[15].name", {{0x172A, 6}}},
    // FSK.
    {"fsk.localName", {{0x1500, 6}}},
    {"fsk.idCode", {{0x1506, 4}}},
    {"fsk.callList[0].callId", {{0x1510, 4}}},
    {"fsk.callList[15].callId", {{0x154C, 4}}},
};

// Compares the whole image for each path, not just the listed bytes, so a mask that is too wide
// fails as surely as one that is too narrow.
TEST(FieldBits, EachFieldHoldsExactlyTheBitsOfTheMemoryMap) {
    for (const FieldCase& c : kFields) {
        // Address to mask; an address missing from the map means no bit of that byte belongs to
        // the field.
        std::map<int, int> expected;
        // A new key starts at 0 and the masks are ORed in, so two runs naming the same byte would
        // add up instead of the later one replacing the earlier.
        for (const Bits& b : c.bits)
            for (int a = b.first; a < b.first + b.count; ++a) expected[a] |= b.mask;
        // Must be fresh for each case: AddFieldBits adds to the bits it is given, so a reused
        // object would carry the previous field's bits along.
        ImageBits bits;
        AddFieldBits(c.path, bits);
        for (int a = 0; a < int(layout::kImageSize); ++a) {
            // A case with an empty list wants 0 at each address, which is how channels[200] and
            // the DTMF entries 8 and 11 are checked to claim nothing.
            const int want = expected.contains(a) ? expected[a] : 0;
            // EXPECT rather than ASSERT, so one run lists each wrong byte of each field.
            EXPECT_EQ(int(bits.at(std::size_t(a))), want) << c.path << " at 0x" << std::hex << a;
        }
    }
}

// Every field of the export by its path (channels and VFOs with every column, extended model).
void collectPaths(const std::string& path, const Json& value, std::vector<std::string>& out) {
    // Recurses through objects and arrays and records a path only at a leaf. The three skipped
    // keys give no path at whatever depth they appear.
    if (value.is_object()) {
        for (const auto& item : value.items())
            if (item.key() != "no" && item.key() != "available" && item.key() != "channel")
                collectPaths(path.empty() ? item.key() : path + "." + item.key(), item.value(), out);
    } else if (value.is_array() && path != "channels" && !path.starts_with("bands")) {
        // Elements get their index in brackets, giving paths such as fiveTone.ids[0].id, the same
        // form AddFieldBits takes. An empty array adds nothing.
        for (std::size_t i = 0; i < value.size(); ++i)
            collectPaths(path + "[" + std::to_string(i) + "]", value[i], out);
    } else if (!value.is_array()) {
        // The arrays not walked above, "channels" and those under "bands", fail this branch's
        // condition too and so leave no path; the channels are added by everyFieldPath.
        out.push_back(path);
    }
}

// Joins the leaves of a default image's export with channel paths built from the column keys. The
// first, the last and one middle channel stand for the rest, since each pair of paths is compared
// later and 200 full rows would multiply that work.
std::vector<std::string> everyFieldPath() {
    std::vector<std::string> paths;
    collectPaths("", ExportImageJson(BuildDefaultImage(), kEnglish, true), paths);
    for (const char* row : {"channels[0]", "channels[9]", "channels[199]"})
        for (int column = channel_table::kRxFreq; column < channel_table::kColumns; ++column)
            paths.push_back(std::string(row) + "." + ChannelColumnKey(column));
    return paths;
}

// A VFO's TX is shown as its RX plus the offset record: both frequencies store the offset.
bool sharedOnPurpose(const std::string& a, const std::string& b) {
    // Both paths must lie in the same VFO: vfos[0].rxFreq with vfos[0].txFreq is excused, while
    // vfos[0].rxFreq with vfos[1].rxFreq must still be disjoint.
    for (const char* vfo : {"vfos[0].", "vfos[1]."})
        if (a.starts_with(vfo) && b.starts_with(vfo) && a.ends_with("Freq") && b.ends_with("Freq"))
            return true;
    return false;
}

// No field keeps its value in a bit of another: storing one can never change another's value.
TEST(FieldBits, NoTwoFieldsShareABit) {
    const std::vector<std::string> paths = everyFieldPath();
    // Without this floor, an export that yielded few or no paths would leave nothing to compare
    // and the test would pass.
    ASSERT_GT(paths.size(), 200u);
    // The bits are worked out once per path, so the pair loop below only has to compare them.
    std::vector<ImageBits> bits(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) AddFieldBits(paths[i], bits[i]);
    for (std::size_t i = 0; i < paths.size(); ++i)
        for (std::size_t j = i + 1; j < paths.size(); ++j) {
            // A path met twice would share all its bits with itself, which is no clash.
            if (paths[i] == paths[j] || sharedOnPurpose(paths[i], paths[j])) continue;
            // Neighbours in one byte are fine as long as their masks do not meet: in 0x009C, bcl
            // has 0x06 and scan 0x08, and 0x06 & 0x08 is 0.
            for (std::size_t a = 0; a < layout::kImageSize; ++a)
                if (bits[i].at(a) & bits[j].at(a)) {
                    ADD_FAILURE() << paths[i] << " and " << paths[j] << " share 0x" << std::hex
                                  << a << " mask " << int(bits[i].at(a) & bits[j].at(a));
                    // Leaves only the byte loop: one report per pair, then on to the next pair.
                    break;
                }
        }
}

// Each store of the channel table, on random records in use (VFOs, channels with and without
// TX, either radio model), changes only bits of its own field.
TEST(FieldBits, EveryChannelTableStoreStaysInsideItsField) {
    using namespace channel_table;
    // A fixed seed, so a failing trial comes back the same on the next run.
    std::mt19937 rng(415);
    auto frequency = [&rng] {
        const long long units = rng() % 2 ? 13600000 + rng() % 3800000 : 40000000 + rng() % 7000000;
        return FormatFrequency(RoundToStepUnits(units));
    };
    // Even trials use the plain model and odd ones the extended model, 30 of each.
    for (int trial = 0; trial < 60; ++trial) {
        AppContext context;
        context.ExtendedModel = trial % 2;
        context.tones = BuildToneTable(kEnglish);
        context.image = testing::RandomImage(rng, true);
        // The limits are written over the random bytes first and then read back, so context.bands
        // and the image agree. The order matters: reading first would take random limits.
        WriteBandLimits(LimitsForBandType(kBandBoth), context.image);
        ReadBandLimits(context.image, context.bands);
        const int channel = int(rng() % 200);
        EncodeFrequency(context.image, channel, kRxBytes, frequency());
        // About one trial in three stores "0", leaving the channel without a TX frequency.
        EncodeFrequency(context.image, channel, kTxBytes, rng() % 3 ? frequency() : "0");
        ChannelRecordModel table(context);
        // Loaded only once the image is complete, so the rows show the records prepared above.
        table.LoadAll();
        for (int row : {kVfo0Row, kVfo1Row, channel + kFirstChannelRow}) {
            const std::string rowPath =
                ChannelRecordModel::isVfoRow(row)
                    ? std::string(row == kVfo0Row ? "vfos[0]" : "vfos[1]")
                    : "channels[" + std::to_string(channel) + "]";
            for (int column = kRxFreq; column < kColumns; ++column) {
                const auto editor = table.editorFor(row, column);
                if (editor == ChannelRecordModel::Editor::None) continue;
                const std::string shown = table.cell(row, column);
                // Read before the store, because storing a TX frequency fills this very cell.
                const bool hadTx = !table.cell(row, kTxFreq).empty();
                // A copy taken anew for each column, so the comparison sees this store alone and
                // not the earlier ones, which stay in context.image.
                const MemoryImage before = context.image;
                std::string given;
                if (column == kRxFreq || column == kTxFreq) {
                    given = frequency();
                    table.CommitText(row, column, shown, given);
                } else if (column == kChName) {
                    // At most three characters ("N0" to "N99"), well within the six bytes of a
                    // name.
                    given = "N" + std::to_string(rng() % 100);
                    table.CommitText(row, column, shown, given);
                } else if (editor == ChannelRecordModel::Editor::Tone) {
                    given = context.tones.entry(int(rng() % std::size_t(context.tones.size())));
                    table.StoreTone(row, column, given);
                } else {
                    // The column must offer at least one choice, or the modulo below would divide
                    // by zero.
                    const std::vector<std::string> choices = table.choiceTexts(column);
                    given = choices[rng() % choices.size()];
                    table.StoreChoice(row, column, given);
                }
                ImageBits allowed;
                AddFieldBits(rowPath + "." + ChannelColumnKey(column), allowed);
                // A TX given to a channel without one brings its encode tone ("None").
                if (column == kTxFreq && !hadTx)
                    AddFieldBits(rowPath + "." + ChannelColumnKey(kEncode), allowed);
                // XOR leaves the changed bits and the mask removes the permitted ones. If 0x009C
                // goes from 0x10 to 0x30 on a txPower store, the change 0x20 is allowed and the
                // result is 0; had bit 0x10 been cleared as well, 0x10 would remain and fail. A
                // store that changes nothing passes too.
                for (std::size_t a = 0; a < layout::kImageSize; ++a)
                    EXPECT_EQ((before.at(a) ^ context.image.at(a)) & ~allowed.at(a), 0)
                        << rowPath << "." << ChannelColumnKey(column) << " = " << given
                        << " changed a bit at 0x" << std::hex << a;
                // Checked after the whole byte loop, so all stray bytes of the failing store are
                // reported, but no later store runs on an image already altered outside its field.
                if (HasFailure()) return;
            }
        }
    }
}

}  // namespace
}  // namespace radiocps
