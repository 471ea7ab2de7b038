/*
 * Maps record numbers to byte addresses and checks the map while compiling. Small constexpr
 * functions add a record size times an index to a region's start, and other code passes the result
 * to an image such as MemoryImage. The static_asserts further down tie sizes, starts and row
 * numbers to each other, and tilesImage walks the top-level regions in order. No function here
 * checks its index, so the caller keeps it in range. Resizing a region therefore means adjusting
 * its neighbours and the matching counts too, or the build stops.
 */
#pragma once
// The radio's configuration memory, one table: every region the program knows, by address.
// Channels are 16-byte rows; the link moves the first 6144 bytes in 16-byte blocks.

#include <cstddef>
#include <cstdint>

namespace radiocps::layout {

using Address = std::uint16_t;

// MemoryImage sizes its arrays with this and reduces addresses modulo it, so address 8192 there
// means byte 0.
inline constexpr std::size_t kImageSize = 8192;
inline constexpr std::size_t kRowSize = 16;
inline constexpr std::size_t kRowCount = kImageSize / kRowSize;  // 512

// Both ends belong to the region, so a loop over it runs while a <= last, and the size adds 1:
// 0x0FF0 to 0x0FF3 is 4 bytes.
struct Region {
    Address first;
    Address last;  // inclusive
    constexpr std::size_t size() const { return std::size_t(last) - first + 1; }
    constexpr bool contains(std::size_t a) const { return a >= first && a <= last; }
};

// --- memory channels and their names ---
inline constexpr int kChannelCount = 200;
inline constexpr std::size_t kChannelRecordSize = 16;
inline constexpr Region kChannels{0x0000, 0x0C7F};
// Counts from 0: channel 199 starts at 0x0C70 and its 16 bytes end at 0x0C7F, the region's last
// byte.
inline constexpr Address channelRecord(int n) { return Address(kChannels.first + kChannelRecordSize * n); }

inline constexpr std::size_t kNameSize = 6;
inline constexpr Region kChannelNames{0x1000, 0x14AF};
// Takes the same number as channelRecord, but names lie apart from the records: channel 199 has
// its name at 0x14AA to 0x14AF. Moving a channel therefore means moving the record, the name and
// the bits in both maps.
inline constexpr Address channelName(int n) { return Address(kChannelNames.first + kNameSize * n); }

// --- broadcast receivers: FM channels 2-21, then AM channels 0-19 ---
inline constexpr Region kFmChannels2To21{0x0C80, 0x0CCF};
inline constexpr Region kAmChannels{0x0CD0, 0x0D1F};
inline constexpr Address kFmChannel0 = 0x0FF0;  // first row of the FM radio dialog
inline constexpr Address kFmChannel1 = 0x0FF4;  // first row of the AM dialog
inline constexpr Region kFmChannel0Bytes{0x0FF0, 0x0FF3};
inline constexpr Region kFmChannel1Bytes{0x0FF4, 0x0FF7};
// Channels 0 and 1 live apart from the rest and need their own branches: the formula would put
// them at 0x0C78 and 0x0C7C, inside the record of memory channel 199. From 2 on it fits, giving
// 0x0C80 for channel 2 and 0x0CCC for channel 21; 22 would already be the first AM channel.
inline constexpr Address fmChannel(int n) {
    return n == 0 ? kFmChannel0 : n == 1 ? kFmChannel1 : Address(0x0C78 + 4 * n);
}
inline constexpr Address amChannel(int n) { return Address(kAmChannels.first + 4 * n); }

// --- DTMF ---
inline constexpr Region kDtmfBeginCode{0x0D20, 0x0D37};
inline constexpr Region kDtmfEndCode{0x0D38, 0x0D4F};
inline constexpr Region kDtmfCallList{0x0D50, 0x0ECF};
inline constexpr std::size_t kDtmfCallEntrySize = 24;
// Counts from 1, unlike the channel functions. Entry 1 is at 0x0D50 and entry 16 at 0x0EB8;
// passing 0 would give 0x0D38, the start of the end code.
inline constexpr Address dtmfCallEntry(int n /* 1..16 */) {
    return Address(kDtmfCallList.first + kDtmfCallEntrySize * (n - 1));
}
// Call-list entries 9-12 overlap the channel bookkeeping below. The channel data own these
// bytes; the DTMF dialog shows those entries as unavailable and never stores them.
inline constexpr Region kDtmfEntriesSharedWithChannels{0x0E10, 0x0E6F};
inline constexpr int kFirstDtmfEntrySharedWithChannels = 9;
inline constexpr int kLastDtmfEntrySharedWithChannels = 12;

// --- channel bookkeeping (inside DTMF call-list entries 9-12) ---
inline constexpr Address kCurrentChannel = 0x0E18;
// Holds one bit per channel. The 32 bytes have room for 256 bits, of which channels 0 to 199 take
// the first 25 bytes.
inline constexpr Region kChannelInUseMap{0x0E20, 0x0E3F};
inline constexpr Region kScanMap{0x0E40, 0x0E5F};
// Serves both maps, chosen by mapStart. Channel 77 is in byte 9 (77 >> 3), so at 0x0E29 in the
// in-use map and at 0x0E49 in the scan map.
inline constexpr Address mapByte(Address mapStart, int channel) { return Address(mapStart + (channel >> 3)); }
// Gives a bit number from 0 to 7, not a mask: channel 77 gives 5.
inline constexpr int mapBit(int channel) { return channel & 7; }

inline constexpr Region kUnusedAfterDtmf{0x0ED0, 0x0F7F};

// --- band limits: also the model identity the link compares ---
inline constexpr Region kBandLimits{0x0F80, 0x0F85};
// Three bytes per band in a six-byte region, so band is 0 or 1; band 1 starts at 0x0F83.
inline constexpr Address bandLimits(int band) { return Address(kBandLimits.first + 3 * band); }
inline constexpr Region kUnusedAfterBandLimits{0x0F86, 0x0F8F};

// --- VFOs: channel-layout records with an offset record after each ---
inline constexpr int kVfo0RecordRow = 249;
// The row numbers are on the same scale as channel numbers, so channelRecord(249) yields the
// address of kVfo0Record. They lie beyond kChannelCount, and a loop over the channels does not
// reach them.
inline constexpr int kVfo0OffsetRow = 250;
inline constexpr int kVfo1RecordRow = 251;
inline constexpr int kVfo1OffsetRow = 252;
inline constexpr Region kVfo0Record{0x0F90, 0x0F9F};
inline constexpr Region kVfo0Offset{0x0FA0, 0x0FAF};
inline constexpr Region kVfo1Record{0x0FB0, 0x0FBF};
inline constexpr Region kVfo1Offset{0x0FC0, 0x0FCF};

// --- optional features ---
inline constexpr Region kOptionalFeatures{0x0FD0, 0x0FE8};
inline constexpr Region kUnusedAfterFeatures{0x0FE9, 0x0FEF};
inline constexpr Region kUnusedAfterFm{0x0FF8, 0x0FFF};

// --- DTMF settings and codes ---
inline constexpr Region kDtmfSettings{0x14B0, 0x14DF};
inline constexpr Address kDtmfSideTone = 0x14B0;
inline constexpr Address kDtmfTransmitTime = 0x14B1;
inline constexpr Address kDtmfPreTime = 0x14B2;
inline constexpr Address kDtmfSeparator = 0x14B3;
inline constexpr Address kDtmfGroupCode = 0x14B4;
inline constexpr Address kDtmfAutoReset = 0x14B5;
// This and the next two codes are parts of kDtmfSettings. They stay out of kTopLevelRegions, where
// a nested region would break the tiling.
inline constexpr Region kDtmfAniCode{0x14BD, 0x14BF};
inline constexpr Region kDtmfStunCode{0x14C0, 0x14CD};
inline constexpr Region kDtmfKillCode{0x14D0, 0x14DD};

// --- radio identity ---
inline constexpr Region kEsn{0x14E0, 0x14EF};
inline constexpr Region kHardwareVersion{0x14F0, 0x14FF};

// --- FSK ---
inline constexpr Region kFsk{0x1500, 0x154F};
inline constexpr Region kFskLocalName{0x1500, 0x1505};
inline constexpr Region kFskOwnId{0x1506, 0x1509};
inline constexpr Region kFskCallList{0x1510, 0x154F};
// Four bytes per entry, counted from 1: entry 16 is at 0x154C and ends with the list at 0x154F.
inline constexpr Address fskCallEntry(int n /* 1..16 */) { return Address(kFskCallList.first + 4 * (n - 1)); }

// --- 2-Tone ---
inline constexpr Region kTwoTone{0x1550, 0x165F};
inline constexpr Address kTwoToneFirstTime = 0x1550;
inline constexpr Address kTwoToneSecondTime = 0x1551;
inline constexpr Address kTwoToneLongTime = 0x1552;
inline constexpr Address kTwoToneIntervalTime = 0x1553;
inline constexpr Address kTwoToneAutoReset = 0x1555;
inline constexpr Address kTwoToneSideTone = 0x1556;
inline constexpr Region kTwoToneEncodeList{0x1560, 0x159F};
inline constexpr Region kTwoToneDecodeList{0x15A0, 0x15FF};
inline constexpr Region kTwoToneEncodeNames{0x1600, 0x165F};
inline constexpr Address twoToneEncodeEntry(int n) { return Address(kTwoToneEncodeList.first + 4 * (n - 1)); }
// Decode entries take 6 bytes where encode entries take 4, yet both lists hold 16: decode entry 16
// starts at 0x15FA, encode entry 16 at 0x159C.
inline constexpr Address twoToneDecodeEntry(int n) { return Address(kTwoToneDecodeList.first + 6 * (n - 1)); }
inline constexpr Address twoToneEncodeName(int n) { return Address(kTwoToneEncodeNames.first + 6 * (n - 1)); }

// --- 5-Tone ---
inline constexpr Region kFiveTone{0x1660, 0x172F};
inline constexpr Address kFiveToneFixDigit = 0x1660;
inline constexpr Address kFiveToneAutoReset = 0x1661;
inline constexpr Address kFiveToneSideTone = 0x1662;
inline constexpr Region kFiveToneIdList{0x1670, 0x16CF};
inline constexpr Region kFiveToneNames{0x16D0, 0x172F};
// Codes and names are two parallel lists of sixteen 6-byte entries, counted from 1: entry 2 has
// its code at 0x1676 and its name at 0x16D6.
inline constexpr Address fiveToneId(int n) { return Address(kFiveToneIdList.first + 6 * (n - 1)); }
inline constexpr Address fiveToneName(int n) { return Address(kFiveToneNames.first + 6 * (n - 1)); }

inline constexpr Region kUnusedAfterFiveTone{0x1730, 0x17FF};
inline constexpr Region kNeverTransferred{0x1800, 0x1FFF};

// --- the link's view: 16-byte blocks ---
inline constexpr int kBlockSize = 16;
// Blocks count from 0, so there are 384 of them, and 384 * 16 = 6144 bytes end just before
// kNeverTransferred.
inline constexpr int kLastBlock = 383;           // 0x17F0
inline constexpr int kEsnBlock = 334;            // 0x14E0
inline constexpr int kHardwareBlock = 335;       // 0x14F0
inline constexpr Address blockAddress(int block) { return Address(block * kBlockSize); }

// Compile-time checks: the regions stay inside the image and do not overlap where they
// must not (the DTMF call list knowingly contains the channel bookkeeping).
namespace detail {
constexpr bool inside(Region r) { return r.first <= r.last && r.last < kImageSize; }
constexpr bool disjoint(Region a, Region b) { return a.last < b.first || b.last < a.first; }
}  // namespace detail

static_assert(kChannels.size() == kChannelCount * kChannelRecordSize);
static_assert(kChannelNames.size() == kChannelCount * kNameSize);
static_assert(kFmChannels2To21.size() == 80 && kAmChannels.size() == 80);
static_assert(fmChannel(21) == 0x0CCC && amChannel(19) == 0x0D1C);
static_assert(kDtmfCallList.size() == 16 * kDtmfCallEntrySize);
// Ties the entry numbers to the byte range, so neither can change alone: entry 9 starts at 0x0E10,
// and entry 12 starts at 0x0E58 and ends at 0x0E6F.
static_assert(dtmfCallEntry(kFirstDtmfEntrySharedWithChannels) == kDtmfEntriesSharedWithChannels.first);
static_assert(dtmfCallEntry(kLastDtmfEntrySharedWithChannels) + kDtmfCallEntrySize - 1 ==
              kDtmfEntriesSharedWithChannels.last);
static_assert(kDtmfEntriesSharedWithChannels.contains(kCurrentChannel) &&
              kDtmfEntriesSharedWithChannels.contains(kChannelInUseMap.first) &&
              kDtmfEntriesSharedWithChannels.contains(kScanMap.last));
static_assert(kChannelInUseMap.size() == 32 && kScanMap.size() == 32);
// Code may address a VFO by row or by region; these two checks keep both ways on the same bytes,
// as 249 * 16 = 0x0F90.
static_assert(kVfo0Record.first == kVfo0RecordRow * kRowSize && kVfo1Record.first == kVfo1RecordRow * kRowSize);
static_assert(kVfo0Offset.first == kVfo0OffsetRow * kRowSize && kVfo1Offset.first == kVfo1OffsetRow * kRowSize);
static_assert(kEsn.first == blockAddress(kEsnBlock) && kHardwareVersion.first == blockAddress(kHardwareBlock));
static_assert(blockAddress(kLastBlock) + kBlockSize == kNeverTransferred.first);

// The top-level regions, in address order, tile the image without overlap.
inline constexpr Region kTopLevelRegions[] = {
    kChannels, kFmChannels2To21, kAmChannels, kDtmfBeginCode, kDtmfEndCode, kDtmfCallList,
    kUnusedAfterDtmf, kBandLimits, kUnusedAfterBandLimits, kVfo0Record, kVfo0Offset, kVfo1Record,
    kVfo1Offset, kOptionalFeatures, kUnusedAfterFeatures, kFmChannel0Bytes, kFmChannel1Bytes,
    kUnusedAfterFm, kChannelNames, kDtmfSettings, kEsn, kHardwareVersion, kFsk, kTwoTone,
    kFiveTone, kUnusedAfterFiveTone, kNeverTransferred};

// next is the first byte not yet covered, and each region must start exactly there: after
// kChannels it is 0x0C80. A gap makes first larger than next and an overlap makes it smaller, so
// both fail, as does a list out of address order.
constexpr bool tilesImage() {
    std::size_t next = 0;
    for (Region r : kTopLevelRegions) {
        if (!detail::inside(r) || r.first != next) return false;
        next = std::size_t(r.last) + 1;
    }
    // Catches a list that ends early, which the loop alone would accept.
    return next == kImageSize;
}
static_assert(tilesImage(), "the address map must cover the image exactly once");

}  // namespace radiocps::layout
