// The channel windows: redisplaying the full channel table, opening the memory map, and a
// batch Apply over channels 1-199 followed by the table's redisplay. Run offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "widgets/editor_grid.h"
#include "bench/qt_benchmarks.h"
#include "core/codecs.h"
#include "editors/channels/batch_generator.h"
#include "editors/channels/frm_channel.h"
#include "editors/memory/frm_memory_map.h"
#include "tools/support/default_image.h"

namespace {

using namespace radiocps;

// Every channel programmed with tones and a name: the most text to show.
void programAll(AppContext& context) {
    context.image.bytes() = BuildDefaultImage().bytes();
    for (int n = 0; n < layout::kChannelCount; ++n) {
        const std::string mhz = FormatFrequency(14500000 + 1250 * n);
        EncodeFrequency(context.image, n, 0, mhz);
        EncodeFrequency(context.image, n, 4, mhz);
        EncodeTone(context.image, n, context.tones.entry(1 + n % 260), 0);
        EncodeTone(context.image, n, context.tones.entry(260 - n % 260), 2);
        EncodeName(context.image, n, "CH" + std::to_string(n));
    }
    ReadBandLimits(context.image, context.bands);
}

void BM_ChannelTable_RefreshData(benchmark::State& state) {
    AppContext context;
    programAll(context);
    // Two images taken in turns, so that every cell text changes each time.
    const MemoryImage::Bytes first = context.image.bytes();
    for (int n = 0; n < layout::kChannelCount; ++n)
        EncodeFrequency(context.image, n, 0, FormatFrequency(43000000 + 2500 * n));
    const MemoryImage::Bytes second = context.image.bytes();
    FrmChannel window(context);
    window.resize(1280, 700);
    window.show();
    bool flip = false;
    for (auto _ : state) {
        context.image.bytes() = (flip = !flip) ? first : second;
        window.RefreshData();
        QApplication::processEvents();  // the repaint the change asks for
    }
}

void BM_MemoryMap_Open(benchmark::State& state) {
    AppContext context;
    programAll(context);
    for (auto _ : state) {
        FrmMemoryMap map(context);
        map.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(map.grid()->textMatrix(512, 16));
    }
}

void BM_BatchApply_1To199_ThenRefreshData(benchmark::State& state) {
    AppContext context;
    programAll(context);
    FrmChannel window(context);
    window.resize(1280, 700);
    window.show();
    BatchSettings settings;
    settings.rxStart = "145.00000";
    settings.rxStepKHz = "12.5";
    settings.txRule = BatchTxRule::Offset;
    settings.offset = "0.60000";
    settings.offsetMinus = true;
    settings.rxTone = {1, 1, false, false};
    settings.name = "CH";
    settings.numberNames = true;
    bool flip = false;
    for (auto _ : state) {
        settings.rxStart = (flip = !flip) ? "145.00000" : "150.00000";  // new texts every time
        GenerateChannels(context, settings);
        window.RefreshData();
        QApplication::processEvents();
    }
}

BENCHMARK(BM_ChannelTable_RefreshData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryMap_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchApply_1To199_ThenRefreshData)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return radiocps::RunQtBenchmarks(argc, argv); }
