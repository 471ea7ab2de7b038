// Loading the whole channel table (2 VFO rows and 200 channels) from an image.
#include <benchmark/benchmark.h>

#include "core/codecs.h"
#include "editors/channels/channel_record_model.h"
#include "tools/support/default_image.h"

namespace {

using namespace radiocps;

// Every channel programmed, with tones and a name: the most text to build.
MemoryImage fullImage() {
    MemoryImage image = BuildDefaultImage();
    const ToneTable tones;
    for (int n = 0; n < layout::kChannelCount; ++n) {
        const std::string mhz = FormatFrequency(14500000 + 1250 * n);
        EncodeFrequency(image, n, 0, mhz);
        EncodeFrequency(image, n, 4, mhz);
        // Channel 0 takes entries 1 and 260, channel 199 takes 200 and 61. Entry 0 is never used,
        // and the two entries of a channel always differ.
        EncodeTone(image, n, tones.entry(1 + n % 260), 0);
        EncodeTone(image, n, tones.entry(260 - n % 260), 2);
        // The sum gives the four bytes 0x45 to 0x48, the same in each channel.
        for (int c = 12; c < 16; ++c) image.set(n, c, std::uint8_t(0x39 + c));
        EncodeName(image, n, "CH" + std::to_string(n));
    }
    return image;
}

void loadTable(benchmark::State& state, const MemoryImage& source) {
    AppContext context;
    // The setup stays outside the timed loop. The image is copied first, because the band limits
    // are read from it.
    context.image.bytes() = source.bytes();
    ReadBandLimits(context.image, context.bands);
    ChannelRecordModel table(context);
    for (auto _ : state) {
        table.LoadAll();
        // Using one cell after each load keeps the optimizer from dropping the work being
        // measured.
        benchmark::DoNotOptimize(table.cell(202, 14));
    }
}

void BM_LoadChannelTable_DefaultImage(benchmark::State& state) {
    loadTable(state, BuildDefaultImage());
}
void BM_LoadChannelTable_AllChannelsProgrammed(benchmark::State& state) {
    loadTable(state, fullImage());
}

BENCHMARK(BM_LoadChannelTable_DefaultImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadChannelTable_AllChannelsProgrammed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
