// Arbitrary text as a JSON configuration, onto a two-band image: reading never fails, a
// document that imports gives an image whose own export reads back onto it without changing a
// byte, and the diff of the change is empty exactly when no byte changed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editors/channels/channel_record_model.h"
#include "interchange/image_diff.h"
#include "interchange/json_export.h"
#include "interchange/json_import.h"

namespace {

radiocps::MemoryImage baseImage() {
    radiocps::MemoryImage image;
    image.bytes().fill(0xFF);
    radiocps::WriteBandLimits(radiocps::LimitsForBandType(radiocps::kBandBoth), image);
    radiocps::ApplyBandDefaults(image, radiocps::kBandBoth);
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const radiocps::MemoryImage base = baseImage();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const radiocps::ImportResult result = radiocps::ImportImageJson(text, base);
    if (!result.ok()) return 0;
    const radiocps::ImportResult again = radiocps::ImportImageJson(
        radiocps::ExportImageJson(result.image, radiocps::kEnglish).dump(), result.image);
    if (!again.ok() || again.image.bytes() != result.image.bytes()) std::abort();
    if (radiocps::DiffImages(base, result.image).empty() != (base.bytes() == result.image.bytes()))
        std::abort();
    return 0;
}
