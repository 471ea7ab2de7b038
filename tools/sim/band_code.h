#pragma once
// The band code the radio reports in its identification reply, as the radio knows it from its
// own memory: the band block at 0x0F80 holds two bands of three bytes, lower and upper limit
// in BCD (first three digits in the first two bytes, the last digits in the third).

#include <cstdint>

namespace radiocps::sim {

// 1 for a 136-174 MHz radio, 2 for 400-470 MHz, 3 for both bands (or any other limits).
std::uint8_t BandCodeOf(const std::uint8_t bandBlock[6]);

}  // namespace radiocps::sim
