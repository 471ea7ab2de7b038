// The bits behind each field of the text form, written out from the radio's memory map rather
// than from the windows' tables: a mask too wide would hide a neighbour's change from the diff
// and let an import write it; one too narrow would leave part of a value behind.
#include "interchange/field_bits.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace radiocps {
namespace {

struct Bits {
    int first;
    int count = 1;  // bytes from `first`
    int mask = 0xFF;
};

struct FieldCase {
    const char* path;
    std::vector<Bits> bits;  // empty: a path that names no bits of the image
};

const FieldCase kFields[] = {
    // Channel 9: record 0x0090, name 0x1036, map bit 1 of 0x0E21 / 0x0E41.
    {"channels[9].rxFreq", {{0x0090, 4}}},
    {"channels[9].txFreq", {{0x0094, 4}, {0x009F, 1, 0x02}}},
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
    {"vfos[0].txFreq", {{0x0F94, 4}, {0x0F9C, 1, 0xC0}, {0x0F9F, 1, 0x02}, {0x0FA0, 4}}},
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

TEST(FieldBits, EachFieldHoldsExactlyTheBitsOfTheMemoryMap) {
    for (const FieldCase& c : kFields) {
        std::map<int, int> expected;
        for (const Bits& b : c.bits)
            for (int a = b.first; a < b.first + b.count; ++a) expected[a] |= b.mask;
        ImageBits bits;
        AddFieldBits(c.path, bits);
        for (int a = 0; a < int(layout::kImageSize); ++a) {
            const int want = expected.contains(a) ? expected[a] : 0;
            EXPECT_EQ(int(bits.at(std::size_t(a))), want) << c.path << " at 0x" << std::hex << a;
        }
    }
}

}  // namespace
}  // namespace radiocps
