/*
 * Edits whole channels in the memory image. ReadSlot copies a channel's bytes and map bits into a
 * ChannelSlot and WriteSlot puts them back, so shifting, swapping and sorting are all sequences of
 * the two. Lists of channels pass through Normalised first, and the loops after it rely on
 * ascending order without duplicates. Sorting and the insert check also need the band limits,
 * since a slot counts as programmed by its RX frequency and not by its in-use bit.
 */
#include "editors/channels/channel_operations.h"

#include <algorithm>

#include "core/codecs.h"

namespace radiocps::channel_ops {

namespace {

constexpr int kCount = layout::kChannelCount;

bool mapBit(const MemoryImage& image, layout::Region map, int channel) {
    return GetBit(image.at(layout::mapByte(map.first, channel)), layout::mapBit(channel)) != 0;
}

void setMapBit(MemoryImage& image, layout::Region map, int channel, bool on) {
    SetBit(image, layout::mapByte(map.first, channel), layout::mapBit(channel), on ? 1 : 0);
}

// The decoder reads from an image, so the four RX bytes at the start of the record are copied to
// address 0 of a scratch one.
std::int64_t rxUnits(const ChannelSlot& slot) {
    MemoryImage scratch;
    for (std::size_t k = 0; k < 4; ++k) scratch.set(k, slot.record[k]);
    return DecodeFrequencyUnitsAt(scratch, 0);
}

}  // namespace

std::vector<int> Normalised(std::vector<int> channels) {
    std::erase_if(channels, [](int c) { return c < 0 || c >= kCount; });
    std::sort(channels.begin(), channels.end());
    channels.erase(std::unique(channels.begin(), channels.end()), channels.end());
    return channels;
}

ChannelSlot ReadSlot(const MemoryImage& image, int channel) {
    ChannelSlot slot;
    const std::size_t record = layout::channelRecord(channel);
    const std::size_t name = layout::channelName(channel);
    for (std::size_t k = 0; k < slot.record.size(); ++k) slot.record[k] = image.at(record + k);
    for (std::size_t k = 0; k < slot.name.size(); ++k) slot.name[k] = image.at(name + k);
    slot.inUse = mapBit(image, layout::kChannelInUseMap, channel);
    slot.scan = mapBit(image, layout::kScanMap, channel);
    return slot;
}

// Both map bits are written even when false, so nothing of the place's former channel stays
// behind. The channel number is not checked here: callers keep it within 0-199.
void WriteSlot(MemoryImage& image, int channel, const ChannelSlot& slot) {
    const std::size_t record = layout::channelRecord(channel);
    const std::size_t name = layout::channelName(channel);
    for (std::size_t k = 0; k < slot.record.size(); ++k) image.set(record + k, slot.record[k]);
    for (std::size_t k = 0; k < slot.name.size(); ++k) image.set(name + k, slot.name[k]);
    setMapBit(image, layout::kChannelInUseMap, channel, slot.inUse);
    setMapBit(image, layout::kScanMap, channel, slot.scan);
}

ChannelSlot EmptySlot() {
    ChannelSlot slot;
    slot.record.fill(0xFF);
    slot.name.fill(0xFF);
    return slot;
}

bool IsProgrammed(const ChannelSlot& slot, const BandLimits& limits) {
    return IsInBand(limits, rxUnits(slot));
}

void InsertEmpty(MemoryImage& image, int channel) {
    if (channel < 0 || channel >= kCount) return;
    // Runs from the end downwards so that each slot is read before it is overwritten; upwards, one
    // channel would be copied into all the later places.
    for (int n = kCount - 1; n > channel; --n) WriteSlot(image, n, ReadSlot(image, n - 1));
    WriteSlot(image, channel, EmptySlot());
}

bool LostByInsert(const MemoryImage& image, const BandLimits& limits) {
    return IsProgrammed(ReadSlot(image, kCount - 1), limits);
}

void Remove(MemoryImage& image, std::vector<int> channels) {
    channels = Normalised(std::move(channels));
    if (channels.empty()) return;
    std::vector<ChannelSlot> kept;
    // The survivors are read before any write. Removing 3 and 5 keeps 4 and 6-199, which land in
    // 3-197; 198 and 199 are then emptied.
    for (int n = channels.front(); n < kCount; ++n)
        if (!std::binary_search(channels.begin(), channels.end(), n))
            kept.push_back(ReadSlot(image, n));
    int n = channels.front();
    for (const ChannelSlot& slot : kept) WriteSlot(image, n++, slot);
    for (; n < kCount; ++n) WriteSlot(image, n, EmptySlot());
}

std::vector<int> MoveUp(MemoryImage& image, std::vector<int> channels) {
    channels = Normalised(std::move(channels));
    // With channel 0 in the list nothing moves, not even listed channels further down.
    if (channels.empty() || channels.front() == 0) return channels;
    // Ascending order keeps a block together: for 4 and 5, old 4 goes to 3, old 5 goes to 4, and
    // old 3 ends up in 5.
    for (int& n : channels) {
        const ChannelSlot above = ReadSlot(image, n - 1);
        WriteSlot(image, n - 1, ReadSlot(image, n));
        WriteSlot(image, n, above);
        --n;
    }
    return channels;
}

std::vector<int> MoveDown(MemoryImage& image, std::vector<int> channels) {
    channels = Normalised(std::move(channels));
    if (channels.empty() || channels.back() == kCount - 1) return channels;
    // Starts at the bottom: from the top, 4 would swap into 5 and then be moved again as channel
    // 5.
    for (auto it = channels.rbegin(); it != channels.rend(); ++it) {
        const ChannelSlot below = ReadSlot(image, *it + 1);
        WriteSlot(image, *it + 1, ReadSlot(image, *it));
        WriteSlot(image, *it, below);
        ++*it;
    }
    return channels;
}

void SortByRx(MemoryImage& image, std::vector<int> channels, const BandLimits& limits) {
    channels = Normalised(std::move(channels));
    struct Keyed {
        bool programmed;
        std::int64_t rx;
        ChannelSlot slot;
    };
    std::vector<Keyed> slots;
    for (int n : channels) {
        ChannelSlot slot = ReadSlot(image, n);
        const std::int64_t rx = DecodeFrequencyUnitsAt(image, layout::channelRecord(n));
        slots.push_back({IsInBand(limits, rx), rx, slot});
    }
    std::stable_sort(slots.begin(), slots.end(), [](const Keyed& a, const Keyed& b) {
        // Two channels that are not programmed compare as equal whatever their bytes decode to, so
        // the stable sort keeps their order.
        if (a.programmed != b.programmed) return a.programmed;
        return a.programmed && a.rx < b.rx;
    });
    for (std::size_t k = 0; k < channels.size(); ++k) WriteSlot(image, channels[k], slots[k].slot);
}

void Clear(MemoryImage& image, const std::vector<int>& channels) {
    for (int n : Normalised(channels)) WriteSlot(image, n, EmptySlot());
}

}  // namespace radiocps::channel_ops
