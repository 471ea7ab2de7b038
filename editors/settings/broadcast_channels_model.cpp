/*
 * Turns the stored frequencies of a broadcast receiver into checked texts and back. Row 0 is a
 * single FM slot, while the other rows map to AM or FM channels; decodeRow, BroadcastRowAddress
 * and StoreBroadcastTexts repeat that mapping and must agree, or a row would be read from one slot
 * and written to another. Loading decodes each row and passes it through the range check. Storing
 * hands the texts to the encoders without checking them again.
 */
#include "editors/settings/broadcast_channels_model.h"

#include <cstdio>

#include "core/codecs.h"
#include "core/decimal.h"
#include "core/memory_layout.h"

namespace radiocps::settings {

namespace {

constexpr int kMessageOutOfRange = 1229;
constexpr int kTextChannel = 1205;
constexpr int kTextFrequency = 1206;

std::string formatKHz(std::int64_t kHz) { return FormatFixed(kHz, 3); }

// Row 1 is AM channel 0 or FM channel 2, and row 20 is AM channel 19 or FM channel 21. FM channels
// 0 and 1 are left out of the numbered rows because they serve as the two receivers' first rows.
std::string decodeRow(const MemoryImage& image, const BroadcastReceiver& receiver, int row) {
    if (row == 0) return DecodeFMChannel(image, receiver.firstRowFmChannel);
    return receiver.channelRowsAreAm ? DecodeAMChannel(image, row - 1)
                                     : DecodeFMChannel(image, row + 1);
}

}  // namespace

std::size_t BroadcastRowAddress(const BroadcastReceiver& receiver, int row) {
    if (row == 0) return layout::fmChannel(receiver.firstRowFmChannel);
    return receiver.channelRowsAreAm ? layout::amChannel(row - 1) : layout::fmChannel(row + 1);
}

std::string BroadcastRowLabel(const BroadcastReceiver& receiver, int row, int lang) {
    if (row == 0) return receiver.firstRowLabel.in(lang);
    char label[16];
    std::snprintf(label, sizeof label, "%02d", row - 1);
    return label;
}

std::string BroadcastFrequencyHeader(int lang) { return LoadText(lang, kTextFrequency) + "(MHz)"; }

std::string BroadcastFrameCaption(const BroadcastReceiver& receiver, int lang) {
    return receiver.frameName.in(lang) + " " + LoadText(lang, kTextChannel);
}

CheckedFrequency CheckBroadcastFrequencyText(const ReceiverRange& range, std::string_view text) {
    if (text.empty()) return {};
    const Decimal value = ParseLeadingDecimal(text);
    // Both ends are compared before any rounding, so only values inside the range go on to the
    // conversion to kHz.
    if (CompareWith(value, range.limitMHz) >= 0) return {formatKHz(range.highestKHz), true};
    if (CompareWith(value, range.lowestMHz) < 0) return {formatKHz(range.lowestMHz * 1000), true};
    // Ties matter when they fall beside a step: 118.0045 becomes 118004 and then 118.000 in 5 kHz
    // steps, where rounding up would have given 118.005.
    std::int64_t kHz = ToUnits(value, 3, Rounding::HalfToEven);
    // For FM, 98.123 is 98123 kHz; the remainder 23 is removed and "98.100" is left. Both
    // receivers' lower ends are multiples of their step, so this cannot fall below the range.
    kHz -= kHz % range.stepKHz;
    // A value just under the limit can round up onto it; the receiver still cannot take it.
    if (kHz >= range.limitMHz * 1000) kHz = range.highestKHz;
    return {formatKHz(kHz), false};
}

std::string CheckBroadcastFrequency(AppContext& context, const BroadcastReceiver& receiver,
                                    std::string_view text) {
    CheckedFrequency checked = CheckBroadcastFrequencyText(receiver.range, text);
    // Without a prompter the text is still corrected, only silently.
    if (checked.outOfRange && context.prompter)
        context.prompter->warn(context.text(kMessageOutOfRange));  // the program's own title
    return checked.text;
}

std::string CheckFMFrequency(AppContext& context, std::string_view text) {
    return CheckBroadcastFrequency(context, kFmRadio, text);
}

std::string CheckAMFrequency(AppContext& context, std::string_view text) {
    return CheckBroadcastFrequency(context, kAmReceiver, text);
}

BroadcastTexts LoadBroadcastTexts(AppContext& context, const BroadcastReceiver& receiver) {
    BroadcastTexts texts;
    // Only the returned texts are corrected; the image keeps its stored values until
    // StoreBroadcastTexts runs.
    for (int row = 0; row < kBroadcastRows; ++row)
        texts[std::size_t(row)] =
            CheckBroadcastFrequency(context, receiver, decodeRow(context.image, receiver, row));
    return texts;
}

BroadcastTexts LoadBroadcastTexts(const MemoryImage& image, const BroadcastReceiver& receiver) {
    BroadcastTexts texts;
    for (int row = 0; row < kBroadcastRows; ++row)
        texts[std::size_t(row)] =
            CheckBroadcastFrequencyText(receiver.range, decodeRow(image, receiver, row)).text;
    return texts;
}

void StoreBroadcastTexts(const BroadcastTexts& texts, const BroadcastReceiver& receiver,
                         MemoryImage& image) {
    for (int row = 0; row < kBroadcastRows; ++row) {
        const std::string& text = texts[std::size_t(row)];
        // Row 0 is tested before the band because the AM receiver's first row is an FM slot too,
        // and row - 1 would be -1.
        if (row == 0)
            EncodeFMChannel(image, receiver.firstRowFmChannel, text);
        else if (receiver.channelRowsAreAm)
            EncodeAMChannel(image, row - 1, text);
        else
            EncodeFMChannel(image, row + 1, text);
    }
}

}  // namespace radiocps::settings
