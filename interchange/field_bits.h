#pragma once
// Where each field of the configuration's text form keeps its value: the bits of the image
// that a window's store of that one field writes. An import copies exactly these bits of the
// fields it changes, so that a value is stored whole and every other bit stays; the diff
// accounts for a changed byte by the fields it lists.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/memory_image.h"
#include "core/memory_layout.h"

namespace radiocps {

// A mask per address of the image.
class ImageBits {
public:
    void add(std::size_t address, std::uint8_t mask = 0xFF) { masks_[address] |= mask; }
    void add(layout::Region region) {
        for (std::size_t a = region.first; a <= region.last; ++a) masks_[a] = 0xFF;
    }
    void addBytes(std::size_t first, std::size_t count) {
        for (std::size_t a = first; a < first + count; ++a) masks_[a] = 0xFF;
    }
    std::uint8_t at(std::size_t address) const { return masks_[address]; }
    // `to` takes the bits of `from` under the masks; every other bit of `to` stays.
    void copy(const MemoryImage& from, MemoryImage& to) const;

private:
    std::array<std::uint8_t, layout::kImageSize> masks_{};
};

// Adds the bits behind the field at `path`, a path of the export: "channels[5].rxFreq" (a
// memory channel by its number), "vfos[0].txFreq", "optionalFeatures.beep", "fmRadio[4]",
// "dtmf.pttIdBot", "dtmf.callList[2].code" (other lists by position: row 3),
// "twoTone.encode[0].name". "channels[5]" alone is the whole channel: record, name and both map
// bits, what creating or deleting it writes. Derived values (bands.bandType, bands.bandSpan)
// and paths the export does not have add nothing.
void AddFieldBits(std::string_view path, ImageBits& bits);

// What taking a memory channel's TX away writes: its TX frequency and encode tone bytes.
void AddTxRemovalBits(int channel, ImageBits& bits);

}  // namespace radiocps
