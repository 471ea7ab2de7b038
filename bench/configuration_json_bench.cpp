// Speed of the configuration as text: the JSON export and import of a full configuration
// (all 200 channels in use), the refusal of a document of many unknown keys, and the
// field-level diff of two such images.

#include <benchmark/benchmark.h>

#include <string>

#include "core/app_context.h"
#include "core/codecs.h"
#include "interchange/image_diff.h"
#include "interchange/json_export.h"
#include "interchange/json_import.h"
#include "tools/support/default_image.h"

namespace radiocps {
namespace {

// The default image with every channel in use, each with its own frequencies, tones and name.
MemoryImage fullImage() {
    const ToneTable tones = BuildToneTable(kEnglish);
    MemoryImage image = BuildDefaultImage();
    for (int n = 0; n < layout::kChannelCount; ++n) {
        for (int k = 12; k < 16; ++k) image.set(n, k, image.at(0, k));
        EncodeFrequency(image, n, 0, FormatFrequency(14400000 + 2500 * n));
        EncodeFrequency(image, n, 4, FormatFrequency(14460000 + 2500 * n));
        EncodeTone(image, n, tones.entry(n % 260), 0);
        EncodeTone(image, n, tones.entry((n * 7) % 260), 2);
        EncodeName(image, n, "CH" + std::to_string(n));
        for (layout::Region map : {layout::kChannelInUseMap, layout::kScanMap}) {
            const layout::Address at = layout::mapByte(map.first, n);
            image.set(at, std::uint8_t(image.at(at) | (1u << layout::mapBit(n))));
        }
    }
    return image;
}

void BM_ConfigurationJson_Export200(benchmark::State& state) {
    const MemoryImage image = fullImage();
    for (auto _ : state) benchmark::DoNotOptimize(ExportImageJson(image, kEnglish).dump(2));
}
BENCHMARK(BM_ConfigurationJson_Export200)->Unit(benchmark::kMillisecond);

// The whole document onto the default image: every channel is new there.
void BM_ConfigurationJson_Import200(benchmark::State& state) {
    const std::string document = ExportImageJson(fullImage(), kEnglish).dump(2);
    const MemoryImage base = BuildDefaultImage();
    for (auto _ : state) {
        ImportResult result = ImportImageJson(document, base);
        if (!result.ok()) state.SkipWithError("the document did not import");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ConfigurationJson_Import200)->Unit(benchmark::kMillisecond);

// A refused document of N unknown keys (the first ones listed, the rest counted): the time
// grows with N, not with its square.
void BM_ConfigurationJson_UnknownKeys(benchmark::State& state) {
    std::string document = "{";
    for (int k = 0; k < state.range(0); ++k)
        document += (k ? ",\"k" : "\"k") + std::to_string(k) + "\":1";
    document += "}";
    const MemoryImage base = BuildDefaultImage();
    for (auto _ : state) {
        ImportResult result = ImportImageJson(document, base);
        if (result.ok()) state.SkipWithError("the document imported");
        benchmark::DoNotOptimize(result);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConfigurationJson_UnknownKeys)
    ->RangeMultiplier(4)
    ->Range(4000, 64000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_ImageDiff_200Channels(benchmark::State& state) {
    const MemoryImage a = fullImage();
    MemoryImage b = a;
    for (int n = 0; n < layout::kChannelCount; n += 3) EncodeName(b, n, "X" + std::to_string(n));
    for (auto _ : state) benchmark::DoNotOptimize(FormatDiffText(DiffImages(a, b)));
}
BENCHMARK(BM_ImageDiff_200Channels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace radiocps

BENCHMARK_MAIN();
