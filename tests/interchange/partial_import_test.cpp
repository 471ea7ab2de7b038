// Locality: documents naming one field, taken from another image's export and read onto images
// they were not exported from (random bytes, random bytes under a sound band block, realistic
// files): the field shows exactly the value given (a frequency off the channel grid too), every
// other field of the export stays, and no bit outside the field changes. A document is refused
// exactly when the window showing the base would not take the value.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "interchange/field_bits.h"
#include "interchange/image_diff.h"
#include "interchange/json_export.h"
#include "interchange/json_import.h"
#include "tests/core/random_image.h"
#include "tests/interchange/random_configuration.h"
#include "tests/interchange/random_document.h"
#include "tests/interchange/round_trip_checks.h"

namespace radiocps {
namespace {

// Every value of an export by its path; memory channels by number, as the diff names them.
using Leaves = std::map<std::string, Json>;

void collect(const std::string& path, const Json& value, Leaves& out) {
    if (value.is_object()) {
        for (const auto& item : value.items())
            if (item.key() != "no" && item.key() != "available" && item.key() != "channel" &&
                item.key() != kUnlistedChannelsKey)
                collect(path.empty() ? item.key() : path + "." + item.key(), item.value(), out);
    } else if (value.is_array() && path == "channels") {
        for (const Json& row : value)
            collect("channels[" + std::to_string(row.at("channel").get<int>()) + "]", row, out);
    } else if (value.is_array() && !path.starts_with("bands")) {
        for (std::size_t i = 0; i < value.size(); ++i)
            collect(path + "[" + std::to_string(i) + "]", value[i], out);
    } else {
        out[path] = value;
    }
}

Leaves leavesOf(const Json& document) {
    Leaves leaves;
    collect("", document, leaves);
    return leaves;
}

// The smallest document giving `value` at `path`: channels by their number, other list rows
// by their "no", a broadcast row after the rows before it as the base shows them.
Json documentFor(const std::string& path, const Json& value, const Json& baseExport) {
    const auto steps = testing::PathSteps(path);
    const std::string& top = steps[0].first;
    if (top == "channels")
        return {
            {"channels", Json::array({{{"channel", steps[0].second}, {steps[1].first, value}}})}};
    if (top == "vfos") {
        Json rows = Json::array();
        for (int i = 0; i < steps[0].second; ++i) rows.push_back(Json::object());
        rows.push_back({{steps[1].first, value}});
        return {{"vfos", rows}};
    }
    if (steps.size() == 1) {
        Json rows = Json::array();
        for (int i = 0; i < steps[0].second; ++i) rows.push_back(baseExport[top][std::size_t(i)]);
        rows.push_back(value);
        return {{top, rows}};
    }
    if (steps[1].second < 0) return {{top, {{steps[1].first, value}}}};
    return {{top,
             {{steps[1].first,
               Json::array({{{"no", steps[1].second + 1}, {steps[2].first, value}}})}}}};
}

std::string rowOf(const std::string& path) { return path.substr(0, path.rfind('.')); }
std::string keyOf(const std::string& path) { return path.substr(path.rfind('.') + 1); }

// Fields the windows change together with the one given: a channel created or deleted whole,
// the encode tone with the TX frequency, the other tone of a 2-Tone row, a 5-Tone ID's
// standard.
bool changesWith(const std::string& given, bool wholeChannel, const std::string& path) {
    if (wholeChannel) return path.starts_with(rowOf(given) + ".");
    if (rowOf(path) != rowOf(given)) return false;
    const std::string a = keyOf(given), b = keyOf(path);
    if (given.starts_with("channels[")) return a == "txFreq" && b == "encode";
    if (given.starts_with("twoTone."))
        return (a == "toneA" || a == "toneB") && b.starts_with("tone");
    if (given.starts_with("fiveTone.")) return a == "id" && b == "standard";
    return false;
}

struct Trial {
    std::string path;
    Json value;
};

// A field of the source's export, moved to a channel of the base now and then, and sometimes
// emptied (a channel deleted, a TX removed).
Trial pickField(std::mt19937& rng, const Leaves& source, const Leaves& base) {
    auto it = source.begin();
    std::advance(it, long(rng() % source.size()));
    Trial trial{it->first, it->second};
    if (trial.path.starts_with("channels[")) {
        std::vector<int> inUse;
        for (const auto& [path, v] : base)
            if (path.starts_with("channels[") && path.ends_with(".rxFreq"))
                inUse.push_back(std::stoi(path.substr(9)));
        const int channel =
            !inUse.empty() && rng() % 4 ? inUse[rng() % inUse.size()] : int(rng() % 200);
        trial.path = "channels[" + std::to_string(channel) + "]." + keyOf(trial.path);
        const std::string key = keyOf(trial.path);
        if ((key == "rxFreq" || key == "txFreq") && rng() % 8 == 0) trial.value = "";
    }
    return trial;
}

MemoryImage someImage(std::mt19937& rng) {
    switch (rng() % 4) {
        case 0:
            return testing::RandomImage(rng, true);
        case 1:
            return testing::RandomImage(rng, false);
        case 2:
            return testing::RandomBandImage(rng);
        default:
            return testing::RealisticImage(rng);
    }
}

TEST(PartialImport, OneFieldOntoAForeignBaseChangesThatFieldOnly) {
    std::mt19937 rng(20261216);
    for (int lang : {kEnglish, kChinese}) {
        int imported = 0;
        const int trials = 200;
        for (int t = 0; t < trials; ++t) {
            const MemoryImage base = someImage(rng), source = someImage(rng);
            const Json baseExport = ExportImageJson(base, lang);
            const Leaves before = leavesOf(baseExport);
            const Trial trial = pickField(rng, leavesOf(ExportImageJson(source, lang)), before);
            if (trial.path.starts_with("bands") || trial.path.starts_with("identity")) continue;
            const Json document = documentFor(trial.path, trial.value, baseExport);
            const ImportResult result = ImportImageJson(document.dump(), base, {lang, false});
            const std::string what = "lang " + std::to_string(lang) + ", " + document.dump();
            // Refused whole exactly when the window showing the base would not take the value.
            const bool takes = testing::WindowTakes(trial.path, trial.value, base, before, lang);
            if (!result.ok()) {
                EXPECT_FALSE(takes) << what << "\n" << FormatImportErrors(result.errors);
                if (HasFailure()) return;
                continue;
            }
            EXPECT_TRUE(takes) << what << ": taken, though no window takes it";
            ++imported;

            const Leaves after = leavesOf(ExportImageJson(result.image, lang));
            const bool wholeChannel = trial.path.ends_with(".rxFreq") &&
                                      trial.path.starts_with("channels[") &&
                                      (trial.value == "" || !before.contains(trial.path));
            // An emptied RX deletes the channel; an empty value on a channel not in use is what
            // that channel shows already.
            const bool absent = trial.value == "" &&
                                (keyOf(trial.path) == "rxFreq" || !before.contains(trial.path));
            if (absent)
                EXPECT_FALSE(after.contains(trial.path)) << what;
            else if (!after.contains(trial.path))
                ADD_FAILURE() << what << ": " << trial.path << " is not shown";
            else
                EXPECT_EQ(after.at(trial.path), trial.value) << what;

            ImageBits allowed;
            AddFieldBits(wholeChannel ? rowOf(trial.path) : trial.path, allowed);
            Leaves all = before;
            all.insert(after.begin(), after.end());
            for (const auto& [path, v] : all) {
                if (path == trial.path) continue;
                if (changesWith(trial.path, wholeChannel, path)) {
                    AddFieldBits(path, allowed);
                    continue;
                }
                const bool was = before.contains(path), is = after.contains(path);
                EXPECT_EQ(was, is) << what << ": " << path;
                if (was && is) EXPECT_EQ(before.at(path), after.at(path)) << what << ": " << path;
            }
            for (std::size_t a = 0; a < MemoryImage::size(); ++a)
                EXPECT_EQ((base.at(a) ^ result.image.at(a)) & ~allowed.at(a), 0)
                    << what << ": a bit outside the field changed at " << a;
            if (HasFailure()) return;
        }
        // Most values from another image fit: the property is not shown on refusals alone.
        EXPECT_GT(imported, trials / 3) << "lang " << lang;
    }
}

}  // namespace
}  // namespace radiocps
