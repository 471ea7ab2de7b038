#pragma once
// Images and bases for the round-trip properties: random bytes under a sound band block (some
// channels put inside the bands, on the channel grid or off it), the default image, and the
// default image edited through the import.

#include <random>
#include <string>

#include "core/band_limits.h"
#include "core/codecs.h"
#include "core/memory_image.h"
#include "tests/core/random_image.h"
#include "tests/interchange/random_document.h"
#include "tools/support/default_image.h"

namespace radiocps::testing {

// A frequency inside `limits`, in 10 Hz units: on the channel grid most of the time.
inline std::int64_t RandomInBandUnits(std::mt19937& rng, const BandLimits& limits) {
    const int band = limits.isEmpty(1) || rng() % 2 ? 0 : 1;
    const std::int64_t low = std::int64_t(limits.lower[band]) * kUnitsPerMHz;
    const std::int64_t high = std::int64_t(limits.upper[band]) * kUnitsPerMHz;
    const std::int64_t units = low + std::int64_t(rng() % std::uint32_t(high - low + 1));
    if (rng() % 4 == 0) return units;
    const std::int64_t grid = RoundToStepUnits(units);
    return grid < low || grid > high ? low : grid;
}

// Random bytes with the band block of a random band type; a third of the channels and both
// VFOs get frequencies inside those bands, so channels are in use.
inline MemoryImage RandomBandImage(std::mt19937& rng) {
    MemoryImage image = RandomImage(rng, rng() % 2 == 1);
    const int type = int(rng() % 3);
    const BandLimits limits = LimitsForBandType(type);
    WriteBandLimits(limits, image);
    auto frequencyAt = [&](std::size_t address) {
        EncodeFrequencyAt(image, address, FormatFrequency(RandomInBandUnits(rng, limits)));
    };
    for (int n = 0; n < layout::kChannelCount; ++n) {
        if (rng() % 3) continue;
        frequencyAt(layout::channelRecord(n));
        if (rng() % 4) frequencyAt(layout::channelRecord(n) + 4);
    }
    // Half of them keep FSK codes the keys can give (none), so that their other values are
    // taken back, not refused with the codes.
    if (rng() % 2)
        for (std::size_t a = layout::kFskOwnId.first; a <= layout::kFskCallList.last; ++a)
            if (a < layout::kFskOwnId.first + 4 || a >= layout::kFskCallList.first)
                image.set(a, 0xFF);
    // A VFO's TX is its RX and an offset: often none, else whatever the bytes hold.
    for (std::size_t vfo : {layout::kVfo0Record.first, layout::kVfo1Record.first}) {
        if (rng() % 8 == 0) continue;
        frequencyAt(vfo);
        if (rng() % 4) image.set(vfo + 12, image.at(vfo + 12) & 0x3F);
    }
    return image;
}

enum class ImageKind { RandomBytes, Default, Edited };

inline const char* ImageKindName(ImageKind kind) {
    switch (kind) {
        case ImageKind::RandomBytes:
            return "random bytes";
        case ImageKind::Default:
            return "the default image";
        default:
            return "the default image edited through import";
    }
}

struct GeneratedImage {
    ImageKind kind;
    MemoryImage image;
};

// One image of each kind in turn, most of them random bytes.
inline GeneratedImage GenerateImage(std::mt19937& rng) {
    switch (rng() % 8) {
        case 0:
            return {ImageKind::Default, BuildDefaultImage()};
        case 1:
        case 2:
            return {ImageKind::Edited, RealisticImage(rng)};
        default:
            return {ImageKind::RandomBytes, RandomBandImage(rng)};
    }
}

}  // namespace radiocps::testing
