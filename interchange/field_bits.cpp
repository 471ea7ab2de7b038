/*
 * Finds which bits of a memory image hold the field that a path of the export names, so that
 * single fields can be copied between images. AddFieldBits cuts the path into steps and hands them
 * to the function for its first key, which adds addresses and masks to an ImageBits. Paths can be
 * added one after another to the same ImageBits, and copy() then moves just those bits. A path
 * that names nothing known adds nothing.
 */
#include "interchange/field_bits.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "editors/channels/channel_record_model.h"
#include "editors/settings/broadcast_channels_model.h"
#include "editors/settings/optional_features_model.h"
#include "editors/signalling/dtmf_model.h"
#include "editors/signalling/five_tone_model.h"
#include "editors/signalling/fsk_model.h"
#include "editors/signalling/two_tone_model.h"
#include "interchange/json_export.h"
#include "interchange/signalling_export.h"

namespace radiocps {

// Bits outside the mask keep the target's value: with mask 0x20, a target byte 0xFF and a source
// byte 0x00 give 0xDF. This protects other fields that share the byte.
void ImageBits::copy(const MemoryImage& from, MemoryImage& to) const {
    for (std::size_t a = 0; a < masks_.size(); ++a)
        if (masks_[a]) to.set(a, std::uint8_t((to.at(a) & ~masks_[a]) | (from.at(a) & masks_[a])));
}

namespace {

using namespace channel_table;
using namespace signalling;

// "twoTone.encode[3].name" -> twoTone, encode [3], name.
struct Step {
    // A view into the path, whose text must outlive the steps.
    std::string_view key;
    // Counted from 0 as in the path; -1 without brackets.
    int index = -1;
};

std::vector<Step> stepsOf(std::string_view path) {
    std::vector<Step> steps;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        std::string_view part = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        Step step;
        const std::size_t open = part.find('[');
        step.key = part.substr(0, open);
        if (open != std::string_view::npos && part.back() == ']') {
            const std::string_view digits = part.substr(open + 1, part.size() - open - 2);
            int index = -1;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // A bad index such as "[x]" or "[]" voids the whole path, so that it cannot pass for a
            // path without an index.
            if (error != std::errc() || end != digits.data() + digits.size()) return {};
            step.index = index;
        }
        steps.push_back(step);
    }
    return steps;
}

// The position in a key list, which callers use as the position in the matching field list: both
// must keep the same order. An unknown key gives -1.
template <typename Keys>
int keyIndex(const Keys& keys, std::string_view key) {
    for (std::size_t i = 0; i < std::size(keys); ++i)
        if (key == keys[i]) return int(i);
    return -1;
}

void addList(const ListField& field, ImageBits& bits) {
    // A field without a bit number takes the whole byte; bit 3 gives the mask 0x08.
    bits.add(field.address, field.bit >= 0 ? std::uint8_t(1u << field.bit) : 0xFF);
}

void addMapBit(layout::Region map, int channel, ImageBits& bits) {
    bits.add(layout::mapByte(map.first, channel), std::uint8_t(1u << layout::mapBit(channel)));
}

// A column of the channel table on the record at `record`; `channel` -1 for a VFO, whose
// frequency stores also set the offset record and its sign bits.
void addChannelColumn(int column, std::size_t record, int channel, ImageBits& bits) {
    const bool vfo = channel < 0;
    switch (column) {
        case kRxFreq:
        case kTxFreq:
            bits.addBytes(record + (column == kRxFreq ? kRxBytes : kTxBytes), 4);
            if (vfo) {
                // Both sign bits go along, or the target could keep its old direction beside the
                // new offset.
                bits.add(record + kFlags0, (1u << kVfoOffsetMinusBit) | (1u << kVfoOffsetPlusBit));
                bits.addBytes(record + layout::kRowSize, 4);
            }
            return;
        case kDecode:
        case kEncode:
            bits.addBytes(record + 8 + (column == kDecode ? kDecodeToneBase : kEncodeToneBase), 2);
            return;
        case kChName:
            // A VFO has no name, so this column adds nothing for it.
            if (!vfo) bits.addBytes(layout::channelName(channel), layout::kNameSize);
            return;
        default:
            break;
    }
    const FlagField* f = FlagFieldFor(column);
    if (!f) return;
    if (f->kind == FieldKind::Power) {
        // The power level is spread over two bytes; copying one bit alone could make a level that
        // neither image had.
        bits.add(record + kFlags0, 0x20);
        bits.add(record + kFlags1, 0x08);
        return;
    }
    // The mask is stored unshifted: mask 3 with shift 2 covers 0x0C.
    bits.add(record + std::size_t(f->byte), std::uint8_t(f->mask << f->shift));
    // The scan setting is also held in a map with one bit per channel, and both places must move
    // together. VFOs have no bit there.
    if (f->alsoScanMap && !vfo) addMapBit(layout::kScanMap, channel, bits);
}

void addChannel(const std::vector<Step>& steps, ImageBits& bits) {
    const int n = steps[0].index;
    if (n < 0 || n >= layout::kChannelCount) return;
    const std::size_t record = layout::channelRecord(n);
    // A path like "channels[4]" means the whole channel. Its bits in the two maps lie outside the
    // record, and without the in-use bit the target would not take over whether the channel is in
    // use.
    if (steps.size() == 1) {
        bits.addBytes(record, layout::kChannelRecordSize);
        bits.addBytes(layout::channelName(n), layout::kNameSize);
        addMapBit(layout::kChannelInUseMap, n, bits);
        addMapBit(layout::kScanMap, n, bits);
        return;
    }
    for (int column = kRxFreq; column < kColumns; ++column)
        if (steps[1].key == ChannelColumnKey(column)) addChannelColumn(column, record, n, bits);
}

// Takes only a path to a single column, such as one under "vfos[0]"; "vfos[0]" alone adds nothing.
// The -1 marks the record as a VFO's.
void addVfo(const std::vector<Step>& steps, ImageBits& bits) {
    const int v = steps[0].index;
    if ((v != 0 && v != 1) || steps.size() != 2) return;
    const std::size_t record = v == 0 ? layout::kVfo0Record.first : layout::kVfo1Record.first;
    for (int column = kRxFreq; column < kColumns; ++column)
        if (steps[1].key == ChannelColumnKey(column)) addChannelColumn(column, record, -1, bits);
}

void addDtmf(const std::vector<Step>& steps, ImageBits& bits) {
    if (steps.size() < 2) return;
    if (const int k = keyIndex(kDtmfListKeys, steps[1].key); k >= 0)
        return addList(DtmfListFields()[std::size_t(k)], bits);
    if (const int k = keyIndex(kDtmfCodeKeys, steps[1].key); k >= 0)
        return bits.add(DtmfCodeFields()[std::size_t(k)].region);
    // Paths count from 0 and entries from 1, so callList[0] is entry 1. A missing index, -1,
    // becomes 0 and fails the range check.
    const int no = steps[1].index + 1;
    if (steps[1].key == "callList" && steps.size() == 3 && steps[2].key == "code" && no >= 1 &&
        no <= kDtmfCallCount && IsDtmfCallEntryAvailable(no))
        bits.addBytes(layout::dtmfCallEntry(no), layout::kDtmfCallEntrySize);
}

void addTwoTone(const std::vector<Step>& steps, ImageBits& bits) {
    if (steps.size() < 2) return;
    if (const int k = keyIndex(kTwoToneListKeys, steps[1].key); k >= 0)
        return addList(TwoToneListFields()[std::size_t(k)], bits);
    const int no = steps[1].index + 1;
    if (steps.size() != 3 || no < 1 || no > kTwoToneRows) return;
    if (steps[1].key == "encode") {
        // Adding 1 turns a key's position into its column number and an unknown key into 0, which
        // adds nothing.
        const int column = keyIndex(kTwoToneEncodeKeys, steps[2].key) + 1;
        // The name is stored apart from the entry and so is tested first. The other columns are
        // two-byte values in column order: column 3 starts at byte 4 of the entry.
        if (column == kTwoToneNameColumn)
            bits.addBytes(layout::twoToneEncodeName(no), kSignallingNameSize);
        else if (column > 0)
            bits.addBytes(layout::twoToneEncodeEntry(no) + 2u * unsigned(column - 1), 2);
    } else if (steps[1].key == "decode") {
        const int column = keyIndex(kTwoToneDecodeKeys, steps[2].key) + 1;
        if (column > 0)
            bits.addBytes(layout::twoToneDecodeEntry(no) + 2u * unsigned(column - 1), 2);
    }
}

// The list settings come first, then the rows under "ids". An unknown key in a row gives 0 and
// ends in the default case.
void addFiveTone(const std::vector<Step>& steps, ImageBits& bits) {
    if (steps.size() < 2) return;
    if (const int k = keyIndex(kFiveToneListKeys, steps[1].key); k >= 0)
        return addList(FiveToneListFields()[std::size_t(k)], bits);
    const int no = steps[1].index + 1;
    if (steps[1].key != "ids" || steps.size() != 3 || no < 1 || no > kFiveToneRows) return;
    switch (keyIndex(kFiveToneIdKeys, steps[2].key) + 1) {
        case kFiveToneIdColumn:
            return bits.addBytes(layout::fiveToneId(no), kFiveToneIdLength);
        case kFiveToneStandardColumn:
            // The standard is the single byte right after the ID.
            return bits.add(layout::fiveToneId(no) + kFiveToneIdLength);
        case kFiveToneNameColumn:
            return bits.addBytes(layout::fiveToneName(no), kSignallingNameSize);
        default:
            return;
    }
}

// The own ID and the call IDs have the same length, kFskCodeBytes; call entries count from 1 as in
// addDtmf.
void addFsk(const std::vector<Step>& steps, ImageBits& bits) {
    if (steps.size() < 2) return;
    if (steps[1].key == "idCode") return bits.addBytes(layout::kFskOwnId.first, kFskCodeBytes);
    if (steps[1].key == "localName") return bits.add(layout::kFskLocalName);
    const int no = steps[1].index + 1;
    if (steps[1].key == "callList" && steps.size() == 3 && steps[2].key == "callId" && no >= 1 &&
        no <= kFskCallCount)
        bits.addBytes(layout::fskCallEntry(no), kFskCodeBytes);
}

void addFeature(const std::vector<Step>& steps, ImageBits& bits) {
    if (steps.size() != 2) return;
    // The loop does not stop at the first match, so each control with this key adds its bits.
    for (const settings::FeatureControl& c : settings::FeatureControls())
        if (steps[1].key == c.key) bits.add(c.field.address, c.field.mask());
}

// Serves both receivers, which differ only in where their rows lie. A row is copied as a whole,
// four bytes, so only a path that ends at the row counts.
void addBroadcastRow(const settings::BroadcastReceiver& receiver, const std::vector<Step>& steps,
                     ImageBits& bits) {
    const int row = steps[0].index;
    if (steps.size() == 1 && row >= 0 && row < settings::kBroadcastRows)
        bits.addBytes(settings::BroadcastRowAddress(receiver, row), 4);
}

}  // namespace

// Covers the TX frequency and the encode tone, the parts of the record that concern sending. The
// RX side, the flags and the name stay out, and a channel out of range adds nothing.
void AddTxRemovalBits(int channel, ImageBits& bits) {
    if (channel < 0 || channel >= layout::kChannelCount) return;
    const std::size_t record = layout::channelRecord(channel);
    bits.addBytes(record + channel_table::kTxBytes, 4);
    bits.addBytes(record + 8 + channel_table::kEncodeToneBase, 2);
}

void AddFieldBits(std::string_view path, ImageBits& bits) {
    const std::vector<Step> steps = stepsOf(path);
    // The functions below read steps[0] without a check, so an empty or malformed path must end
    // here.
    if (steps.empty()) return;
    const std::string_view top = steps[0].key;
    if (top == "channels") return addChannel(steps, bits);
    if (top == "vfos") return addVfo(steps, bits);
    if (top == "bands") {
        // The limits of a band are taken together: any path below band0 or band1 adds the same
        // three bytes.
        if (steps.size() >= 2 && (steps[1].key == "band0" || steps[1].key == "band1"))
            bits.addBytes(layout::bandLimits(steps[1].key == "band0" ? 0 : 1), 3);
        return;
    }
    if (top == "identity") return bits.add(layout::kEsn);
    if (top == "optionalFeatures") return addFeature(steps, bits);
    if (top == settings::kFmRadio.key) return addBroadcastRow(settings::kFmRadio, steps, bits);
    if (top == settings::kAmReceiver.key)
        return addBroadcastRow(settings::kAmReceiver, steps, bits);
    if (top == "dtmf") return addDtmf(steps, bits);
    if (top == "twoTone") return addTwoTone(steps, bits);
    if (top == "fiveTone") return addFiveTone(steps, bits);
    if (top == "fsk") return addFsk(steps, bits);
}

}  // namespace radiocps
