// A full channel list (200 channels with tones and names) as CSV: export, and import onto an
// empty image (every channel created and every value stored) and onto the same image (every
// value compared, nothing stored).
#include <benchmark/benchmark.h>

#include "core/codecs.h"
#include "editors/channels/channel_record_model.h"
#include "interchange/channel_csv.h"
#include "tools/support/default_image.h"

namespace {

using namespace radiocps;

AppContext contextFor(const MemoryImage& image) {
    AppContext context;
    context.image = image;
    context.tones = BuildToneTable(kEnglish);
    ReadBandLimits(context.image, context.bands);
    return context;
}

MemoryImage fullImage() {
    MemoryImage image = BuildDefaultImage();
    const ToneTable tones = BuildToneTable(kEnglish);
    for (int n = 0; n < layout::kChannelCount; ++n) {
        const std::int64_t rx = 14500000 + 1250 * n;
        EncodeFrequency(image, n, 0, FormatFrequency(rx));
        EncodeFrequency(image, n, 4, FormatFrequency(n % 3 ? rx + 60000 : rx));
        EncodeTone(image, n, tones.entry(1 + n % 260), 0);
        EncodeTone(image, n, tones.entry(260 - n % 260), 2);
        for (int c = 12; c < 16; ++c) image.set(n, c, std::uint8_t(0x39 + c));
        EncodeName(image, n, "CH" + std::to_string(n));
    }
    return image;
}

MemoryImage emptyChannels() {
    AppContext context = contextFor(BuildDefaultImage());
    ChannelRecordModel table(context);
    table.LoadAll();
    for (int row = channel_table::kFirstChannelRow; row <= channel_table::kLastRow; ++row)
        table.DeleteChannel(row);
    return context.image;
}

void BM_ChannelCsv_Export200(benchmark::State& state) {
    const AppContext context = contextFor(fullImage());
    for (auto _ : state) benchmark::DoNotOptimize(ExportChannelCsv(context));
}
BENCHMARK(BM_ChannelCsv_Export200)->Unit(benchmark::kMillisecond);

void importOnto(benchmark::State& state, const MemoryImage& base) {
    const std::string list = ExportChannelCsv(contextFor(fullImage()));
    const AppContext context = contextFor(base);
    for (auto _ : state) {
        const ChannelCsvImport result = ImportChannelCsv(context, list);
        if (!result.usable || result.importedRows != layout::kChannelCount)
            state.SkipWithError("the list did not import");
        benchmark::DoNotOptimize(result.image.bytes());
    }
}

void BM_ChannelCsv_Import200_OntoEmptyImage(benchmark::State& state) {
    importOnto(state, emptyChannels());
}
BENCHMARK(BM_ChannelCsv_Import200_OntoEmptyImage)->Unit(benchmark::kMillisecond);

void BM_ChannelCsv_Import200_OntoSameImage(benchmark::State& state) {
    importOnto(state, fullImage());
}
BENCHMARK(BM_ChannelCsv_Import200_OntoSameImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
