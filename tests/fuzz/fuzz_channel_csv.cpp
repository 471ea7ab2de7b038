// Arbitrary text as a channel list, onto a two-band image and onto random bytes: reading never
// fails; a list that imports changes no bit outside the channels its rows name, its image's
// own list imports onto it without changing a byte, and every changed byte appears in the
// diff of the change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "core/codecs.h"
#include "editors/channels/channel_record_model.h"
#include "interchange/channel_csv.h"
#include "interchange/csv_text.h"
#include "interchange/field_bits.h"
#include "interchange/image_diff.h"

namespace {

using radiocps::AppContext;
using radiocps::ImageBits;
using radiocps::MemoryImage;
namespace layout = radiocps::layout;

AppContext contextWith(const MemoryImage& image) {
    AppContext context;
    context.image = image;
    context.tones = radiocps::BuildToneTable(radiocps::kEnglish);
    radiocps::ReadBandLimits(context.image, context.bands);
    return context;
}

AppContext twoBandBase() {
    // Channels of both default bands, so rows meet existing channels as well as empty ones.
    MemoryImage image;
    radiocps::WriteBandLimits(radiocps::LimitsForBandType(radiocps::kBandBoth), image);
    image.fill(layout::kChannels, 0xFF);
    radiocps::ApplyBandDefaults(image, radiocps::kBandBoth);
    return contextWith(image);
}

AppContext randomBase() {
    std::mt19937 rng(20261219);
    MemoryImage image;
    for (auto& b : image.bytes()) b = std::uint8_t(rng());
    radiocps::WriteBandLimits(radiocps::LimitsForBandType(radiocps::kBandBoth), image);
    return contextWith(image);
}

// Everything of the channels a list's rows name: record, name and both map bits.
ImageBits namedChannels(const std::string& text) {
    ImageBits bits;
    const radiocps::CsvText csv = radiocps::ReadCsv(text);
    if (csv.records.empty()) return bits;
    std::size_t location = 0;
    for (const std::string& name : csv.records[0].fields) {
        std::string lower;
        for (char c : name)
            if (c != ' ' && c != '\t') lower += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (lower == "location") break;
        ++location;
    }
    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        const auto& fields = csv.records[r].fields;
        if (location >= fields.size()) continue;
        int channel = 0, digits = 0;
        for (char c : fields[location]) {
            if (c >= '0' && c <= '9') {
                channel = channel * 10 + (c - '0');
                if (++digits > 3) break;
            }
        }
        if (digits == 0 || digits > 3 || channel >= layout::kChannelCount) continue;
        radiocps::AddFieldBits("channels[" + std::to_string(channel) + "]", bits);
    }
    return bits;
}

struct Base {
    AppContext context;
    radiocps::ImageDiffer differ{context.image};  // the base's export, made once
};

void check(const std::string& text, const Base& from) {
    const AppContext& base = from.context;
    // Skipping imports the rows without errors; without any, it is the import without skipping.
    const radiocps::ChannelCsvImport result = radiocps::ImportChannelCsv(base, text, true);
    // Refused, or nothing changed: nothing to show, and the base's own list is its matter.
    if (!result.usable || result.image.bytes() == base.image.bytes()) return;
    const ImageBits named = namedChannels(text);
    for (std::size_t a = 0; a < MemoryImage::size(); ++a)
        if ((base.image.at(a) ^ result.image.at(a)) & ~named.at(a)) std::abort();

    // The list's import and export take only the image, the model and the language: one
    // context reused saves copying the base's tone table for every input.
    static AppContext imported;
    imported.image.bytes() = result.image.bytes();
    imported.ExtendedModel = base.ExtendedModel;
    imported.settings.Lang = base.settings.Lang;
    const radiocps::ChannelCsvImport again =
        radiocps::ImportChannelCsv(imported, radiocps::ExportChannelCsv(imported));
    if (!again.usable || again.image.bytes() != result.image.bytes()) std::abort();

    const radiocps::ImageDiff diff = from.differ.diff(result.image);
    ImageBits shown;
    for (const radiocps::FieldChange& f : diff.fields) radiocps::AddExplainedBits(f, shown);
    for (const radiocps::ByteChange& b : diff.bytes) shown.add(b.address);
    for (std::size_t a = 0; a < MemoryImage::size(); ++a)
        if ((base.image.at(a) ^ result.image.at(a)) & ~shown.at(a)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Base bases[] = {{twoBandBase()}, {randomBase()}};
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Each input onto one of the bases, by its length: mutations reach both.
    check(text, bases[size % 2]);
    return 0;
}
