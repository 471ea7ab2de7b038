#pragma once
// The radio's bands, derived from the band-limit block at 0x0F80-0x0F85.

#include <cstdint>

#include "core/memory_image.h"

namespace radiocps {

struct BandLimits {
    std::int16_t lower[2] = {0, 0};  // whole MHz
    std::int16_t upper[2] = {0, 0};
    // A band of 0-0 holds no frequency at all.
    bool isEmpty(int band) const { return lower[band] == 0 && upper[band] == 0; }
};

// 0 VHF only (136-174), 1 UHF only (400-470), 2 both bands or any other limits.
inline constexpr std::int16_t kBandVhf = 0;
inline constexpr std::int16_t kBandUhf = 1;
inline constexpr std::int16_t kBandBoth = 2;

struct BandState {
    BandLimits Limits;
    std::int16_t BandType = kBandBoth;
    std::int16_t BandSpan = 0;        // width of band 0 in MHz: the bound of transmit offsets
    bool ReadingInProgress = false;   // a read from the radio is being applied
};

// Derives limits, type and span from the image. Bytes of 0x9A or more give 136-174.
void ReadBandLimits(const MemoryImage& image, BandState& bands);

// Stores the limits into the band-limit block.
void WriteBandLimits(const BandLimits& limits, MemoryImage& image);

// The limits the band selector sets for a band type (0-0 for an unused band 1).
BandLimits LimitsForBandType(int bandType);

}  // namespace radiocps
