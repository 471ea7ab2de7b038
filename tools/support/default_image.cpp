#include "tools/support/default_image.h"

#include <initializer_list>

#include "core/app_context.h"
#include "core/band_limits.h"
#include "core/codecs.h"
#include "editors/channels/channel_record_model.h"

namespace radiocps {

namespace {

void put(MemoryImage& image, std::size_t address, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) image.set(address++, b);
}

// A VFO without offset, wide, high power, no tones, BCL off, no signalling.
void plainVfo(MemoryImage& image, layout::Region record, layout::Region offsetRecord) {
    put(image, record.first + 8u, {0xFF, 0xFF, 0xFF, 0xFF, 0x39, 0x00, 0x00, 0xF0});
    put(image, offsetRecord.first, {0x00, 0x00, 0x00, 0x00});
}

void optionalFeatures(MemoryImage& image) {
    // Display frequency, FM receiver on; lamp auto, key lock manual; reset allowed, VOX off,
    // scan mode TO, voice English, battery save and beep on; squelch 3; time-out 60 s;
    // VOX gain 3, delay 0.5 s.
    put(image, 0x0FD0, {0x10, 0x04, 0xD1, 0x03, 0x02, 0x02, 0x01});
    // Tone burst 1750 Hz, FM channel 00, AM channel 00; every menu item offered but REPEAT.
    put(image, 0x0FDA, {0x00, 0x00, 0x00, 0xFF, 0xFF, 0x07});
    // NOAA and auto repeat off, FM key on; NOAA channel 1; AM squelch 3.
    put(image, 0x0FE6, {0x40, 0x00, 0x03});
}

void broadcastChannels(MemoryImage& image) {
    // Empty FM and AM lists.
    image.fill(layout::kFmChannels2To21, 0x00);
    image.fill(layout::kAmChannels, 0x00);
    image.fill(layout::kFmChannel0Bytes, 0x00);
    image.fill(layout::kFmChannel1Bytes, 0x00);
}

void dtmf(MemoryImage& image) {
    // Side tone on, digits of 100 ms, 300 ms pre-carrier, separator "*", no group code, no
    // auto reset; ANI code 101. Codes and the call list stay empty.
    put(image, layout::kDtmfSideTone, {0x01, 0x0A, 0x1E, 0x0E, 0xFF, 0x00});
    put(image, layout::kDtmfAniCode.first, {0x01, 0x00, 0x01});
}

void twoTone(MemoryImage& image) {
    // Tones of 1.0 s and 1.0 s, long tone 2.0 s, interval 0.5 s, no auto reset, side tone off;
    // empty encode and decode lists and names.
    put(image, layout::kTwoToneFirstTime, {0x0A, 0x0A, 0x14, 0x05});
    put(image, layout::kTwoToneAutoReset, {0x00, 0x00});
    image.fill(layout::kTwoToneEncodeList, 0x00);
    image.fill(layout::kTwoToneDecodeList, 0x00);
    image.fill(layout::kTwoToneEncodeNames, 0x00);
}

void fiveTone(MemoryImage& image) {
    // Fix digit 0, no auto reset, side tone off; empty IDs (0xFF) and names.
    put(image, layout::kFiveToneFixDigit, {0x00, 0x00, 0x00});
    image.fill(layout::kFiveToneNames, 0x00);
}

}  // namespace

MemoryImage BuildDefaultImage() {
    AppContext context;
    MemoryImage& image = context.image;
    image.fill({0x0000, 0x1FFF}, 0xFF);

    // Both bands, with their default channels and VFOs.
    const BandLimits limits = LimitsForBandType(kBandBoth);
    WriteBandLimits(limits, image);
    ApplyBandDefaults(image, kBandBoth);
    plainVfo(image, layout::kVfo0Record, layout::kVfo0Offset);
    plainVfo(image, layout::kVfo1Record, layout::kVfo1Offset);

    // The channel bookkeeping starts clear; loading the table then settles every channel
    // record the way the program keeps it, so that opening the file changes nothing.
    image.fill(layout::kChannelInUseMap, 0x00);
    image.fill(layout::kScanMap, 0x00);
    ReadBandLimits(image, context.bands);
    ChannelRecordModel channels(context);
    channels.LoadAll();
    for (int n = 0; n < layout::kChannelCount; ++n) {
        if (channels.isEmptyRow(n + channel_table::kFirstChannelRow)) continue;
        SetBit(image, layout::mapByte(layout::kChannelInUseMap.first, n), layout::mapBit(n), 1);
        SetBit(image, layout::mapByte(layout::kScanMap.first, n), layout::mapBit(n), 1);
    }
    channels.SetCurrentCH();

    optionalFeatures(image);
    broadcastChannels(image);
    dtmf(image);
    twoTone(image);
    fiveTone(image);
    // Names, FSK, the identity and every byte without a field stay erased (0xFF).
    return image;
}

}  // namespace radiocps
