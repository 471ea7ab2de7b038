#include "tools/sim/band_code.h"

namespace radiocps::sim {

namespace {

struct Range {
    int low = 0, high = 0;
    bool operator==(const Range&) const = default;
};

constexpr Range kVhf{136, 174};
constexpr Range kUhf{400, 470};

int Bcd(std::uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }

// An erased or unreadable band (a byte above 0x99) counts as 136-174 MHz.
Range RangeAt(const std::uint8_t* b) {
    if (b[0] > 0x99 || b[1] > 0x99 || b[2] > 0x99) return kVhf;
    return {Bcd(b[0]) * 10 + (b[2] >> 4), Bcd(b[1]) * 10 + (b[2] & 0x0F)};
}

}  // namespace

std::uint8_t BandCodeOf(const std::uint8_t bandBlock[6]) {
    const Range first = RangeAt(bandBlock), second = RangeAt(bandBlock + 3);
    if (first == kUhf) return 2;
    if (first == kVhf) return second == kUhf ? 3 : 1;
    return 3;
}

}  // namespace radiocps::sim
