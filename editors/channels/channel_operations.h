#pragma once
// Operations on whole memory channels: insert, remove, move, sort and clear. A channel is
// its 16-byte record, its 6-byte name and its bits in the in-use and scan maps; all four
// travel together. The VFO records take no part. Channel numbers are 0-199.

#include <array>
#include <cstdint>
#include <vector>

#include "core/band_limits.h"
#include "core/memory_image.h"
#include "core/memory_layout.h"

namespace radiocps::channel_ops {

struct ChannelSlot {
    std::array<std::uint8_t, layout::kChannelRecordSize> record{};
    std::array<std::uint8_t, layout::kNameSize> name{};
    bool inUse = false;
    bool scan = false;
    bool operator==(const ChannelSlot&) const = default;
};

ChannelSlot ReadSlot(const MemoryImage& image, int channel);
void WriteSlot(MemoryImage& image, int channel, const ChannelSlot& slot);
// An erased record and name, both map bits clear: what deleting a channel leaves.
ChannelSlot EmptySlot();

// A channel is programmed when its RX frequency lies inside a band.
bool IsProgrammed(const ChannelSlot& slot, const BandLimits& limits);

// An empty channel at `channel`; the ones from there on move down one and channel 199 drops
// off the end (ask first: LostByInsert).
void InsertEmpty(MemoryImage& image, int channel);
// Whether inserting would drop a programmed last channel.
bool LostByInsert(const MemoryImage& image, const BandLimits& limits);

// Removes the listed channels; the ones after them move up and empty channels fill the end.
void Remove(MemoryImage& image, std::vector<int> channels);

// Moves the listed channels one place up (or down), each swapping with its neighbour; a
// block already at the first (last) channel stays. Returns where the channels are now.
std::vector<int> MoveUp(MemoryImage& image, std::vector<int> channels);
std::vector<int> MoveDown(MemoryImage& image, std::vector<int> channels);

// Sorts the listed channels among their own places by RX frequency, lowest first; channels
// that are not programmed go last and equal frequencies keep their order.
void SortByRx(MemoryImage& image, std::vector<int> channels, const BandLimits& limits);

// Empties the listed channels.
void Clear(MemoryImage& image, const std::vector<int>& channels);

// The listed channel numbers that exist, sorted, each once.
std::vector<int> Normalised(std::vector<int> channels);

}  // namespace radiocps::channel_ops
