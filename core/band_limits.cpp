#include "core/band_limits.h"

namespace radiocps {

namespace {

// The hexadecimal digits of a byte read as a decimal number ("13" from 0x13).
int hexDigitsAsNumber(std::uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }

std::uint8_t twoBcdDigits(int n) { return std::uint8_t(((n / 10) % 10) * 16 + n % 10); }

}  // namespace

void ReadBandLimits(const MemoryImage& image, BandState& bands) {
    for (int band = 0; band < 2; ++band) {
        const auto base = layout::bandLimits(band);
        const std::uint8_t b0 = image.at(base), b1 = image.at(base + 1), b2 = image.at(base + 2);
        if (b0 < 0x9A && b1 < 0x9A && b2 < 0x9A) {
            // Below 0x9A every high nibble is a decimal digit; a low nibble above 9 (not a
            // BCD digit) counts with its value rather than failing.
            bands.Limits.lower[band] = std::int16_t(hexDigitsAsNumber(b0) * 10 + (b2 >> 4));
            bands.Limits.upper[band] = std::int16_t(hexDigitsAsNumber(b1) * 10 + (b2 & 0x0F));
        } else {
            bands.Limits.lower[band] = 136;
            bands.Limits.upper[band] = 174;
        }
    }
    const BandLimits& l = bands.Limits;
    if (l.lower[0] == 136 && l.upper[0] == 174)
        bands.BandType = (l.lower[1] == 400 && l.upper[1] == 470) ? kBandBoth : kBandVhf;
    else if (l.lower[0] == 400 && l.upper[0] == 470)
        bands.BandType = kBandUhf;
    else
        bands.BandType = kBandBoth;
    bands.BandSpan = std::int16_t(l.upper[0] - l.lower[0]);
}

void WriteBandLimits(const BandLimits& limits, MemoryImage& image) {
    for (int band = 0; band < 2; ++band) {
        const auto base = layout::bandLimits(band);
        const int lo = limits.lower[band], hi = limits.upper[band];
        image.set(base, twoBcdDigits(lo / 10));
        image.set(base + 1u, twoBcdDigits(hi / 10));
        image.set(base + 2u, std::uint8_t((lo % 10) * 16 + hi % 10));
    }
}

BandLimits LimitsForBandType(int bandType) {
    BandLimits l;
    if (bandType == kBandUhf) {
        l.lower[0] = 400;
        l.upper[0] = 470;
    } else {
        l.lower[0] = 136;
        l.upper[0] = 174;
        if (bandType == kBandBoth) {
            l.lower[1] = 400;
            l.upper[1] = 470;
        }
    }
    return l;
}

}  // namespace radiocps
