// Arbitrary bytes as a data file: the loader takes exactly an image's worth and refuses
// anything else without touching the image; every window's model loads the bytes, stores them
// back without changing anything more on a second store, and the JSON export of them is
// well-formed JSON.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/app_context.h"
#include "core/data_file.h"
#include "editors/channels/channel_record_model.h"
#include "editors/memory/memory_map_model.h"
#include "editors/settings/broadcast_channels_model.h"
#include "editors/settings/optional_features_model.h"
#include "editors/signalling/dtmf_model.h"
#include "editors/signalling/five_tone_model.h"
#include "editors/signalling/fsk_model.h"
#include "editors/signalling/two_tone_model.h"
#include "interchange/json_export.h"

namespace {

using namespace radiocps;

// Names the broken rule before stopping, so that a found input explains itself.
#define require(condition)                                                                 \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "broken: %s (line %d)\n", #condition, __LINE__);         \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)

const std::string& scratchFile() {
    static const std::string path = "/tmp/radiocps_fuzz_" + std::to_string(::getpid()) + ".dat";
    return path;
}

// The bytes as a file on disk, through the program's loader.
void loadAsFile(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    AppContext context;
    SilentPrompter silent;
    context.prompter = &silent;
    context.image.bytes().fill(0x5A);
    context.image.TakeSnapshot();
    const bool loaded = LoadImageFile(context, scratchFile());
    require(loaded == (size == MemoryImage::size()));
    if (loaded)
        require(std::memcmp(context.image.bytes().data(), data, size) == 0 && !context.image.IsModified());
    else
        for (std::uint8_t b : context.image.bytes()) require(b == 0x5A);
}

// Loading and storing a model twice: the second store changes nothing the first did not.
template <typename Load, typename Store>
void storeTwice(const MemoryImage& source, Load load, Store store) {
    MemoryImage once = source;
    store(once, load(source));
    MemoryImage twice = once;
    store(twice, load(once));
    require(once.bytes() == twice.bytes());
}

void everyModel(AppContext& context) {
    const MemoryImage& image = context.image;
    for (bool extended : {false, true})
        storeTwice(
            image, [&](const MemoryImage& m) { return settings::LoadFeatures(m, extended); },
            [&](MemoryImage& m, const settings::FeatureValues& v) { settings::StoreFeatures(v, m, extended); });
    for (const settings::BroadcastReceiver* receiver : {&settings::kFmRadio, &settings::kAmReceiver})
        storeTwice(
            image, [&](const MemoryImage& m) { return settings::LoadBroadcastTexts(m, *receiver); },
            [&](MemoryImage& m, const settings::BroadcastTexts& t) { settings::StoreBroadcastTexts(t, *receiver, m); });
    storeTwice(image, signalling::LoadDtmf, signalling::StoreDtmf);
    storeTwice(image, signalling::LoadTwoTone, signalling::StoreTwoTone);
    storeTwice(image, signalling::LoadFiveTone, signalling::StoreFiveTone);
    storeTwice(image, signalling::LoadFsk, signalling::StoreFsk);

    MemoryImage copy = image;
    MemoryMapModel(image).StoreInto(copy);
    require(copy.bytes() == image.bytes());

    ChannelRecordModel table(context);
    table.LoadAll();
    for (int row = 0; row < channel_table::kRows; ++row)
        for (int column = 0; column < channel_table::kColumns; ++column) table.cell(row, column);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    loadAsFile(data, size);

    // To reach every model with every input, the bytes are repeated to fill an image.
    // The language follows the input's length, so both are reached without doubling the work.
    {
        const int lang = size % 2 ? kChinese : kEnglish;
        AppContext context;
        context.settings.Lang = std::uint8_t(lang);
        context.tones = BuildToneTable(lang);
        if (size > 0)
            for (std::size_t a = 0; a < MemoryImage::size(); ++a) context.image.set(a, data[a % size]);
        ReadBandLimits(context.image, context.bands);
        everyModel(context);
        // dump() throws on text that is not UTF-8: every text must be.
        const Json exported = ExportImageJson(context);
        const std::string json = exported.dump();
        require(!json.empty());
        require(Json::parse(json) == exported);
    }
    return 0;
}
