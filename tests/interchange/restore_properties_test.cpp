// Restore, over generated images and bases in both languages: an export read back onto another
// image restores it, so what export prints the import takes back, refusing only images that
// hold values no window takes (the locality of one field is partial_import_test's). Every pair
// has its own seed, printed on a failure; RADIOCPS_PROPERTY_SEED=<seed> runs that pair alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "tests/interchange/random_configuration.h"
#include "tests/interchange/round_trip_checks.h"

namespace radiocps {
namespace {

constexpr int kPairs = 200;  // per language; RADIOCPS_PROPERTY_PAIRS=<n> runs more

std::optional<std::uint32_t> fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::uint32_t(std::strtoul(value, nullptr, 10));
}

std::optional<std::uint32_t> onlySeed() { return fromEnvironment("RADIOCPS_PROPERTY_SEED"); }
int pairs() { return int(fromEnvironment("RADIOCPS_PROPERTY_PAIRS").value_or(kPairs)); }

// Runs `pair` (true when the pair holds) over kPairs seeds from `first`, or over the one seed
// asked for; the first few failing pairs say why, and how many failed is counted.
template <typename Pair>
void forEachPair(const char* property, std::uint32_t first, Pair pair) {
    int failed = 0, run = 0;
    const auto only = onlySeed();
    for (std::uint32_t k = 0; k < (only ? 1u : std::uint32_t(pairs())); ++k, ++run)
        if (!pair(only ? *only : first + k, failed < 3)) ++failed;
    EXPECT_EQ(failed, 0) << property << ": " << failed << " of " << run << " pairs failed";
}

std::string langName(int lang) { return lang == kChinese ? "zh" : "en"; }

std::string describe(std::uint32_t seed, int lang, const testing::GeneratedImage& x,
                     const testing::GeneratedImage& y) {
    return "pair seed " + std::to_string(seed) + " (lang " + langName(lang) + "): X is " +
           testing::ImageKindName(x.kind) + ", Y is " + testing::ImageKindName(y.kind) +
           "; reproduce with RADIOCPS_PROPERTY_SEED=" + std::to_string(seed);
}

TEST(RestoreProperties, AnExportReadOntoAnotherImageRestoresIt) {
    for (int lang : {kEnglish, kChinese}) {
        int restored = 0;
        forEachPair("restore", 1000 + 1000000 * std::uint32_t(lang),
                    [lang, &restored](std::uint32_t seed, bool tell) {
                        std::mt19937 rng(seed);
                        const testing::GeneratedImage x = testing::GenerateImage(rng);
                        const testing::GeneratedImage y = testing::GenerateImage(rng);
                        std::string failure;
                        const testing::RestoreOutcome outcome =
                            testing::CheckRestore(x.image, y.image, lang, failure);
                        if (outcome == testing::RestoreOutcome::Failed && tell)
                            ADD_FAILURE() << describe(seed, lang, x, y) << "\n" << failure;
                        restored += outcome == testing::RestoreOutcome::Restored;
                        return outcome != testing::RestoreOutcome::Failed;
                    });
        // Most images are taken back: the property is not shown on refusals alone.
        if (!onlySeed()) EXPECT_GT(restored, pairs() / 3) << "lang " << langName(lang);
    }
}

}  // namespace
}  // namespace radiocps
