// Arbitrary text as a JSON configuration, onto a two-band image and onto random bytes: reading
// never fails; a document that imports changes no bit outside the fields it names and the shown
// value of no field it does not name (locality), its image's own export reads back onto it
// without changing a byte and restores it onto the other base (restore), and every changed byte
// appears in the diff of the change.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include "editors/channels/channel_record_model.h"
#include "interchange/field_bits.h"
#include "interchange/image_diff.h"
#include "interchange/json_export.h"
#include "interchange/json_import.h"
#include "tests/interchange/round_trip_checks.h"

namespace {

using radiocps::ImageBits;
using radiocps::Json;
using radiocps::MemoryImage;

MemoryImage twoBandImage() {
    MemoryImage image;
    image.bytes().fill(0xFF);
    radiocps::WriteBandLimits(radiocps::LimitsForBandType(radiocps::kBandBoth), image);
    radiocps::ApplyBandDefaults(image, radiocps::kBandBoth);
    return image;
}

MemoryImage randomImage() {
    std::mt19937 rng(20261219);
    MemoryImage image;
    for (auto& b : image.bytes()) b = std::uint8_t(rng());
    radiocps::WriteBandLimits(radiocps::LimitsForBandType(radiocps::kBandBoth), image);
    return image;
}

std::string at(const std::string& list, std::size_t index) {
    return list + "[" + std::to_string(index) + "]";
}

// The channels in use on a base, as its export lists them.
std::set<std::size_t> channelsInUse(const MemoryImage& image) {
    const Json document = radiocps::ExportImageJson(image, radiocps::kEnglish);
    std::set<std::size_t> inUse;
    for (const Json& row : document.at("channels"))
        inUse.insert(row.at("channel").get<std::size_t>());
    return inUse;
}

// The bits a document may change, from the keys it names alone: each field's own bits, a
// channel whole when an RX frequency creates or deletes it, the band's default channels.
ImageBits namedBits(const Json& document, const std::set<std::size_t>& inUse) {
    // A band change writes default channels: which are in use is then another matter.
    const bool bandsGiven = document.contains("bands");
    ImageBits bits;
    auto add = [&bits](const std::string& path) { radiocps::AddFieldBits(path, bits); };
    for (const auto& part : document.items()) {
        const std::string& key = part.key();
        const Json& value = part.value();
        if (key == radiocps::kUnlistedChannelsKey) {
            if (value == radiocps::kUnlistedChannelsEmpty)
                for (std::size_t n = 0; n < radiocps::layout::kChannelCount; ++n)
                    add(at("channels", n));
        } else if (key == "bands") {
            bits.add(radiocps::layout::kBandLimits);
            for (int n = 0; n < 6; ++n) bits.addBytes(radiocps::layout::channelRecord(n), 16);
            bits.add(radiocps::layout::kVfo0Record);
            bits.add(radiocps::layout::kVfo1Record);
        } else if (key == "vfos") {
            for (std::size_t i = 0; i < value.size(); ++i)
                for (const auto& cell : value[i].items()) add(at("vfos", i) + "." + cell.key());
        } else if (key == "channels") {
            for (const Json& row : value) {
                const std::size_t n = row.at("channel").get<std::size_t>();
                const std::string channel = at("channels", n);
                for (const auto& cell : row.items()) {
                    if (cell.key() == "rxFreq" &&
                        (bandsGiven || !inUse.contains(n) || cell.value() == ""))
                        add(channel);
                    add(channel + "." + cell.key());
                    if (cell.key() == "txFreq") add(channel + ".encode");
                }
            }
        } else if (key == "fmRadio" || key == "am") {
            for (std::size_t i = 0; i < value.size(); ++i) add(at(key, i));
        } else if (value.is_object() && key != "identity") {
            for (const auto& field : value.items()) {
                if (!field.value().is_array()) {
                    add(key + "." + field.key());
                    continue;
                }
                for (const Json& row : field.value()) {
                    const std::string prefix =
                        key + "." + at(field.key(), row.at("no").get<std::size_t>() - 1) + ".";
                    for (const auto& cell : row.items()) add(prefix + cell.key());
                    // A 2-Tone row's tones go together; a 5-Tone ID brings its standard.
                    if (key == "twoTone") {
                        add(prefix + "toneA");
                        add(prefix + "toneB");
                    }
                    if (key == "fiveTone" && row.contains("id")) add(prefix + "standard");
                }
            }
        }
    }
    return bits;
}

// Whether the document names the field at an export's path, or one its window changes with
// it: a channel's RX creates or deletes the whole channel, its TX brings the encode tone, a
// 2-Tone tone the other tone of its row, a 5-Tone ID its standard; a band change or a whole
// channel list may change any channel, a band change the VFOs as well.
bool names(const Json& document, const std::string& leaf) {
    const std::string row = leaf.substr(0, leaf.rfind('.'));
    const std::string key = leaf.substr(leaf.rfind('.') + 1);
    const auto steps = radiocps::testing::PathSteps(leaf);
    const std::string& top = steps[0].first;
    if (top == "bands") return document.contains("bands");
    if (top == "channels" || top == "vfos") {
        if (document.contains("bands")) return true;
        if (top == "channels" && document.value(radiocps::kUnlistedChannelsKey, "") ==
                                     std::string(radiocps::kUnlistedChannelsEmpty))
            return true;
        if (!document.contains(top)) return false;
        for (std::size_t i = 0; i < document.at(top).size(); ++i) {
            const Json& given = document.at(top)[i];
            const bool same = top == "vfos" ? int(i) == steps[0].second
                                            : given.at("channel") == steps[0].second;
            if (!same) continue;
            return given.contains(key) || (top == "channels" && given.contains("rxFreq")) ||
                   (key == "encode" && given.contains("txFreq"));
        }
        return false;
    }
    if (!document.contains(top)) return false;
    const Json& part = document.at(top);
    if (steps.size() == 1) return part.is_array() && std::size_t(steps[0].second) < part.size();
    if (steps.size() == 2) return part.contains(key);
    if (!part.contains(steps[1].first)) return false;
    for (const Json& given : part.at(steps[1].first)) {
        if (given.at("no") != steps[1].second + 1) continue;
        if (given.contains(key)) return true;
        if (top == "twoTone" && key.starts_with("tone"))
            return given.contains("toneA") || given.contains("toneB");
        return top == "fiveTone" && key == "standard" && given.contains("id");
    }
    return false;
}

// Says which property failed, then stops as a crash does, so the input is kept.
[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::abort();
}

struct Base {
    MemoryImage image;
    radiocps::ImageDiffer differ{image};  // the base's export, made once
    std::set<std::size_t> inUse = channelsInUse(image);
    Json printed = radiocps::ExportImageJson(image, radiocps::kEnglish);
};

void check(const std::string& text, const Base& from, const Base& other) {
    const MemoryImage& base = from.image;
    const radiocps::ImportResult result = radiocps::ImportImageJson(text, base);
    // Refused, or nothing changed: nothing to show, and the base's own export is its matter.
    if (!result.ok() || result.image.bytes() == base.bytes()) return;
    const Json document = Json::parse(text);
    const ImageBits named = namedBits(document, from.inUse);
    for (std::size_t a = 0; a < MemoryImage::size(); ++a)
        if ((base.at(a) ^ result.image.at(a)) & ~named.at(a)) std::abort();

    const Json printed = radiocps::ExportImageJson(result.image, radiocps::kEnglish);
    const radiocps::testing::Leaves before = radiocps::testing::LeavesOf(from.printed);
    const radiocps::testing::Leaves after = radiocps::testing::LeavesOf(printed);
    radiocps::testing::Leaves all = before;
    all.insert(after.begin(), after.end());
    for (const auto& [path, value] : all)
        if (path != "identity.esn" && !names(document, path) &&
            (!before.contains(path) || !after.contains(path) || before.at(path) != after.at(path)))
            fail("locality: " + path + " changed, though the document does not name it");

    const radiocps::ImportResult again = radiocps::ImportImageJson(printed.dump(), result.image);
    if (!again.ok() || again.image.bytes() != result.image.bytes()) std::abort();
    std::string failure;
    if (radiocps::testing::CheckRestore(result.image, other.image, radiocps::kEnglish, failure) ==
        radiocps::testing::RestoreOutcome::Failed)
        fail("restore onto the other base: " + failure);

    const radiocps::ImageDiff diff = from.differ.diff(result.image);
    if (diff.empty()) std::abort();
    ImageBits shown;
    for (const radiocps::FieldChange& f : diff.fields) radiocps::AddExplainedBits(f, shown);
    for (const radiocps::ByteChange& b : diff.bytes) shown.add(b.address);
    for (std::size_t a = 0; a < MemoryImage::size(); ++a)
        if ((base.at(a) ^ result.image.at(a)) & ~shown.at(a)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Base bases[] = {{twoBandImage()}, {randomImage()}};
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Each input onto one of the bases, by its length: mutations reach both.
    check(text, bases[size % 2], bases[(size + 1) % 2]);
    return 0;
}
