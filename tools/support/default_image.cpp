#include "tools/support/default_image.h"

#include "core/band_limits.h"

namespace radiocps {

MemoryImage BuildDefaultImage() {
    MemoryImage image;
    image.fill({0x0000, 0x1FFF}, 0xFF);
    WriteBandLimits(LimitsForBandType(kBandBoth), image);
    return image;
}

}  // namespace radiocps
