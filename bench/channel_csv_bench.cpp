// A full channel list (200 channels with tones and names) as CSV: export, and import onto an
// empty image (every channel created and every value stored) and onto the same image (every
// value compared, nothing stored). A repeater directory's export of 5,000 rows, read, filtered
// to the repeaters near a place, nearest first, and imported after the last channel in use.
#include <benchmark/benchmark.h>

#include "core/codecs.h"
#include "editors/channels/channel_record_model.h"
#include "interchange/channel_csv.h"
#include "tests/interchange/list_import_fixture.h"
#include "tools/support/default_image.h"

namespace {

using namespace radiocps;

AppContext contextFor(const MemoryImage& image) { return testing::ListImportContext(image); }

MemoryImage fullImage() {
    MemoryImage image = BuildDefaultImage();
    const ToneTable tones = BuildToneTable(kEnglish);
    for (int n = 0; n < layout::kChannelCount; ++n) {
        const std::int64_t rx = 14500000 + 1250 * n;
        EncodeFrequency(image, n, 0, FormatFrequency(rx));
        // Every third channel, from 0 on, gets the same value twice; the others get a second one
        // 60000 higher. Channel 1 has 14501250 and 14561250.
        EncodeFrequency(image, n, 4, FormatFrequency(n % 3 ? rx + 60000 : rx));
        // The two tone entries run in opposite directions, from 1 up and from 260 down, so a
        // channel does not get the same entry twice.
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
    // The channels are deleted through the model, after it has loaded the table, and the context's
    // image is returned with them gone. The loop starts at the first channel row, so rows before
    // it are left alone.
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
    // The list is the same for either base, so the two import benchmarks differ only in the image
    // they start from. Export and context are prepared before the timed loop.
    const std::string list = ExportChannelCsv(contextFor(fullImage()));
    const AppContext context = contextFor(base);
    for (auto _ : state) {
        const ChannelCsvImport result = ImportChannelCsv(context, list);
        // An import that stopped early would give a time that looks good but means nothing, so
        // anything short of a full list is reported as an error.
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
    // fullImage has no random part, so this base equals the image the list was exported from.
    importOnto(state, fullImage());
}
BENCHMARK(BM_ChannelCsv_Import200_OntoSameImage)->Unit(benchmark::kMillisecond);

// 5,000 repeaters over a region some 600 km across, on both bands, half with tones.
std::string directoryExport() {
    std::string text =
        "CALLSIGN,DOWNLINK_FREQUENCY,UPLINK_FREQUENCY,OFFSET,UPLINK_CTCSS,DOWNLINK_CTCSS,"
        "NEAR_CITY,LATITUDE,LONGITUDE,STATUS\n";
    for (int n = 0; n < 5000; ++n) {
        const bool uhf = n % 3 == 0;
        // Row 0 gives 44000000 with a partner 500000 higher; row 1 gives 14561250 with a partner
        // 60000 lower. The remainders make the values repeat over the 5,000 rows.
        const std::int64_t rx = uhf ? 44000000 + 2500 * (n % 400) : 14560000 + 1250 * (n % 300);
        const std::int64_t tx = uhf ? rx + 500000 : rx - 60000;
        const std::string tone = n % 2 ? "" : std::to_string(67 + n % 40) + ".0";
        // The fields must follow the order of the heading; the double comma leaves DOWNLINK_CTCSS
        // empty. The multipliers 37 and 53 scatter neighbouring rows over latitudes 40.00 to 45.99
        // and longitudes -75.00 to -67.01; row 1 lies at 40.37, -74.47.
        text += "K" + std::to_string(n) + "XYZ," + FormatFrequency(rx) + "," + FormatFrequency(tx) +
                "," + (uhf ? "+" : "-") + "," + (tone == "71.0" || tone.empty() ? "" : "100.0") +
                ",," + "City" + std::to_string(n) + "," + std::to_string(40.0 + (n * 37 % 600) / 100.0) +
                "," + std::to_string(-75.0 + (n * 53 % 800) / 100.0) + ",ON-AIR\n";
    }
    return text;
}

void BM_ChannelList_Directory5000_NearAndImport(benchmark::State& state) {
    const std::string list = directoryExport();
    const AppContext context = contextFor(BuildDefaultImage());
    ChannelListOptions options;
    // The point lies inside the generated region, so the distance limit has rows both to keep and
    // to drop.
    options.near = GeoPoint{42.5, -72.0};
    options.withinKm = 100;
    options.skipInvalid = true;
    int imported = 0;
    for (auto _ : state) {
        const ChannelCsvImport result = ImportChannelList(context, list, options);
        // How many rows lie near enough is not fixed here, so only an import of none counts as a
        // failure.
        if (!result.usable || result.importedRows == 0) state.SkipWithError("nothing imported");
        imported = result.importedRows;
        benchmark::DoNotOptimize(result.image.bytes());
    }
    // Each pass starts from the same list and the same constant context, so the count of the last
    // pass stands for them all.
    state.counters["rows_imported"] = imported;
}
BENCHMARK(BM_ChannelList_Directory5000_NearAndImport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
