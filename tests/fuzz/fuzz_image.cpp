// Arbitrary bytes as a data file: the size check, then every decoder over the image.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/band_limits.h"
#include "core/codecs.h"
#include "core/memory_image.h"
#include "core/tone_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace radiocps;
    // A data file of the wrong size is refused; to reach the decoders with every input, the
    // bytes are repeated to fill an image.
    MemoryImage image;
    if (size > 0)
        for (std::size_t a = 0; a < MemoryImage::size(); ++a) image.set(a, data[a % size]);

    BandState bands;
    ReadBandLimits(image, bands);
    static const ToneTable tones = BuildToneTable(0);
    for (int row = 0; row < 512; ++row) {
        DecodeFrequency(image, row, 0);
        DecodeFrequency(image, row, 4);
        DecodeTone(tones, image.at(row, 8), image.at(row, 9));
        DecodeTone(tones, image.at(row, 10), image.at(row, 11));
    }
    for (int n = 0; n < 200; ++n) DecodeName(image, n);
    for (int n = 0; n < 22; ++n) DecodeFMChannel(image, n);
    for (int n = 0; n < 20; ++n) DecodeAMChannel(image, n);
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckFrequencyText(bands.Limits, text);
    CheckOffsetText(bands.BandSpan, text);
    RoundToStep(text);
    return 0;
}
