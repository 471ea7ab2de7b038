// Speed of the memory model's everyday work: opening a data file (load, snapshot, change
// check), checking typed frequencies, and decoding tones.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "core/app_context.h"
#include "core/codecs.h"
#include "core/data_file.h"

namespace radiocps {
namespace {

// A data file of a varied image in the temporary folder, removed at exit.
class TempDataFile {
public:
    TempDataFile() {
        // mkstemp fills in the six X characters in place, so the pattern has to be a writable
        // array. It also creates the file, whose descriptor is closed at once because
        // SaveImageFile works by path.
        char pattern[] = "/tmp/radiocps-bench-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd >= 0) ::close(fd);
        path_ = pattern;
        MemoryImage image;
        // 31 is odd, so any 256 bytes in a row hold every value once; address 8 gets 255 and
        // address 9 wraps to 30.
        for (std::size_t a = 0; a < image.size(); ++a) image.set(a, std::uint8_t(a * 31 + 7));
        // A true result means the save failed. The empty path is then the signal on which
        // BM_OpenDataFile skips.
        if (SaveImageFile(image, path_)) path_.clear();
    }
    ~TempDataFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void BM_OpenDataFile(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count;
    // being static, the file is written once and removed at exit.
    static TempDataFile file;
    if (file.path().empty()) {
        state.SkipWithError("cannot write a data file");
        return;
    }
    AppContext context;
    for (auto _ : state) {
        const bool loaded = LoadImageFile(context, file.path());  // load + snapshot
        // One byte is changed so that IsModified has a difference to find. The next load brings
        // the file's value back, so the changes don't add up.
        context.image.set(0x0100, std::uint8_t(context.image.at(0x0100) + 1));
        benchmark::DoNotOptimize(loaded);
        benchmark::DoNotOptimize(context.image.IsModified());
    }
}
BENCHMARK(BM_OpenDataFile);

void BM_SnapshotAndCompare(benchmark::State& state) {
    MemoryImage image;
    for (auto _ : state) {
        image.TakeSnapshot();
        // Nothing restores this byte: the next snapshot takes the change in, so at each check
        // exactly one byte differs. Going from 255 to 0 is still a difference.
        image.set(0x1FFF, std::uint8_t(image.at(0x1FFF) + 1));
        benchmark::DoNotOptimize(image.IsModified());
    }
}
BENCHMARK(BM_SnapshotAndCompare);

const std::vector<std::string>& TypedFrequencies() {
    // Whole numbers, one to five decimals and an empty text, built once and shared by the two
    // benchmarks below so that their rates compare.
    static const std::vector<std::string> texts = {"145.0125", "438.5",  "145.00125", "462.5625",
                                                   "135",      "480",    "174",       "155.006",
                                                   "409.7375", "300.25", "",          "146.52"};
    return texts;
}

void BM_CheckFrequency(benchmark::State& state) {
    const BandLimits limits = LimitsForBandType(kBandBoth);
    const auto& texts = TypedFrequencies();
    for (auto _ : state)
        for (const std::string& t : texts) benchmark::DoNotOptimize(CheckFrequencyText(limits, t));
    // Counts texts, not passes over the list: 10 iterations over the 12 texts are 120 items.
    state.SetItemsProcessed(state.iterations() * std::int64_t(texts.size()));
}
BENCHMARK(BM_CheckFrequency);

void BM_RoundToStep(benchmark::State& state) {
    const auto& texts = TypedFrequencies();
    for (auto _ : state)
        for (const std::string& t : texts) benchmark::DoNotOptimize(RoundToStep(t));
    state.SetItemsProcessed(state.iterations() * std::int64_t(texts.size()));
}
BENCHMARK(BM_RoundToStep);

void BM_DecodeToneTable(benchmark::State& state) {
    const ToneTable tones = BuildToneTable(kEnglish);
    std::vector<std::pair<std::uint8_t, std::uint8_t>> codes;
    MemoryImage image;
    for (int i = 0; i < tones.size(); ++i) {
        // Each tone overwrites the one before at addresses 0 and 1, so its two code bytes are
        // copied out before the next is encoded.
        EncodeToneAt(image, 0, tones.entry(i));
        codes.emplace_back(image.at(0), image.at(1));
    }
    for (auto _ : state)
        for (const auto& [low, high] : codes)
            benchmark::DoNotOptimize(DecodeTone(tones, low, high));
    state.SetItemsProcessed(state.iterations() * std::int64_t(codes.size()));
}
BENCHMARK(BM_DecodeToneTable);

void BM_DecodeChannelTable(benchmark::State& state) {
    // Frequencies, tones and names of all 200 channels, as a table view would show them.
    const ToneTable tones = BuildToneTable(kEnglish);
    MemoryImage image;
    for (int n = 0; n < layout::kChannelCount; ++n) {
        EncodeFrequency(image, n, 0, "145.0125");
        EncodeFrequency(image, n, 4, "145.6125");
        // Entry 0 is passed over: channel 0 gets entry 1 and channel 199 gets entry 200.
        EncodeTone(image, n, tones.entry(1 + n % 260), 0);
        EncodeTone(image, n, "None", 2);
        EncodeName(image, n, "CH" + std::to_string(n));
    }
    for (auto _ : state) {
        for (int n = 0; n < layout::kChannelCount; ++n) {
            benchmark::DoNotOptimize(DecodeFrequency(image, n, 0));
            benchmark::DoNotOptimize(DecodeFrequency(image, n, 4));
            // A channel takes 16 bytes, and its tone codes follow the two four-byte frequencies.
            // For channel 5 the row starts at 80, with the tones at 88 and 90.
            const std::size_t row = std::size_t(n) * 16;
            benchmark::DoNotOptimize(DecodeTone(tones, image.at(row + 8), image.at(row + 9)));
            benchmark::DoNotOptimize(DecodeTone(tones, image.at(row + 10), image.at(row + 11)));
            benchmark::DoNotOptimize(DecodeName(image, n));
        }
    }
    state.SetItemsProcessed(state.iterations() * layout::kChannelCount);
}
BENCHMARK(BM_DecodeChannelTable);

}  // namespace
}  // namespace radiocps

BENCHMARK_MAIN();
