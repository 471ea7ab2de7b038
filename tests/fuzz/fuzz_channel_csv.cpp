// Arbitrary text as a channel list, onto the default image: reading never fails, and a list
// that imports gives an image whose own list imports onto it without changing a byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/codecs.h"
#include "editors/channels/channel_record_model.h"
#include "interchange/channel_csv.h"

namespace {

radiocps::AppContext baseContext() {
    radiocps::AppContext context;
    // Two channels of the default bands, so rows meet existing channels as well as empty ones.
    radiocps::WriteBandLimits(radiocps::LimitsForBandType(radiocps::kBandBoth), context.image);
    context.image.fill(radiocps::layout::kChannels, 0xFF);
    radiocps::ApplyBandDefaults(context.image, radiocps::kBandBoth);
    context.tones = radiocps::BuildToneTable(radiocps::kEnglish);
    radiocps::ReadBandLimits(context.image, context.bands);
    return context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const radiocps::AppContext base = baseContext();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool skipInvalid : {false, true}) {
        const radiocps::ChannelCsvImport result =
            radiocps::ImportChannelCsv(base, text, skipInvalid);
        if (!result.usable) continue;
        radiocps::AppContext imported = base;
        imported.image.bytes() = result.image.bytes();
        const radiocps::ChannelCsvImport again =
            radiocps::ImportChannelCsv(imported, radiocps::ExportChannelCsv(imported));
        if (!again.usable || again.image.bytes() != result.image.bytes()) std::abort();
    }
    return 0;
}
