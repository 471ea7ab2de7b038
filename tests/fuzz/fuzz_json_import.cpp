// Arbitrary text as a JSON configuration, onto a two-band image and onto random bytes: reading
// never fails; a document that imports changes no bit outside the fields it names, its image's
// own export reads back onto it without changing a byte, and every changed byte appears in the
// diff of the change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include "editors/channels/channel_record_model.h"
#include "interchange/field_bits.h"
#include "interchange/image_diff.h"
#include "interchange/json_export.h"
#include "interchange/json_import.h"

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
        if (key == "bands") {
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

struct Base {
    MemoryImage image;
    radiocps::ImageDiffer differ{image};  // the base's export, made once
    std::set<std::size_t> inUse = channelsInUse(image);
};

void check(const std::string& text, const Base& from) {
    const MemoryImage& base = from.image;
    const radiocps::ImportResult result = radiocps::ImportImageJson(text, base);
    // Refused, or nothing changed: nothing to show, and the base's own export is its matter.
    if (!result.ok() || result.image.bytes() == base.bytes()) return;
    const ImageBits named = namedBits(Json::parse(text), from.inUse);
    for (std::size_t a = 0; a < MemoryImage::size(); ++a)
        if ((base.at(a) ^ result.image.at(a)) & ~named.at(a)) std::abort();

    const radiocps::ImportResult again = radiocps::ImportImageJson(
        radiocps::ExportImageJson(result.image, radiocps::kEnglish).dump(), result.image);
    if (!again.ok() || again.image.bytes() != result.image.bytes()) std::abort();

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
    check(text, bases[size % 2]);
    return 0;
}
