// Arbitrary text as a channel list of any layout, onto a two-band image and onto random bytes,
// placed as listed, appended or from a channel on; a first line "#map ..." reads the rest
// through that column mapping: reading never fails; a list that imports changes no bit outside
// the channels its rows were placed on, and in a list of the common layout only the values of
// the columns it has (a Frequency without Duplex keeps the channel's offset);
// its image's own list imports onto it without changing a byte and restores its channels onto
// the base; every changed byte appears in the diff of the change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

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

// Everything of the channels the rows went to: record, name and both map bits.
ImageBits placedChannels(const std::vector<int>& channels) {
    ImageBits bits;
    for (int channel : channels)
        radiocps::AddFieldBits("channels[" + std::to_string(channel) + "]", bits);
    return bits;
}

std::string lowerWord(const std::string& text) {
    std::string lower;
    for (char c : text)
        if (c != ' ' && c != '\t') lower += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return lower;
}

// The table columns a list's columns can change, by the list's header; the TX (and with it the
// encode tone) also follows a Frequency, and the encode tone a TX that comes or goes.
std::set<int> changeableColumns(const std::string& text) {
    using namespace radiocps::channel_table;
    static const std::map<std::string, std::vector<int>> kColumns = {
        {"name", {kChName}},          {"frequency", {kRxFreq, kTxFreq, kEncode}},
        {"duplex", {kTxFreq, kEncode}}, {"offset", {kTxFreq, kEncode}},
        {"tone", {kDecode, kEncode}},   {"mode", {kWideNarrow}},
        // Without a Tone column, a tone column is the tone of the channel's own mode.
        {"rtonefreq", {kDecode, kEncode}}, {"ctonefreq", {kDecode, kEncode}},
        {"dtcscode", {kDecode, kEncode}},  {"dtcspolarity", {kDecode, kEncode}},
        {"rxdtcscode", {kDecode, kEncode}}, {"crossmode", {kDecode, kEncode}},
        {"skip", {kScan}},            {"power", {kTxPower}},
        {"bcl", {kBcl}},              {"mutetype", {kMuteType}},
        {"pttid", {kPttId}},          {"optsignal", {kOptSignal}},
        {"callgroup", {kCallGroup}},  {"scramble", {kScrambleGroup}}};
    std::set<int> columns;
    const radiocps::CsvText csv = radiocps::ReadCsv(text);
    if (csv.records.empty()) return columns;
    for (const std::string& name : csv.records[0].fields)
        if (const auto it = kColumns.find(lowerWord(name)); it != kColumns.end())
            columns.insert(it->second.begin(), it->second.end());
    return columns;
}

bool hasColumn(const std::string& text, const char* word) {
    const radiocps::CsvText csv = radiocps::ReadCsv(text);
    if (csv.records.empty()) return false;
    for (const std::string& name : csv.records[0].fields)
        if (lowerWord(name) == word) return true;
    return false;
}

// The rows of a table of an image, by channel.
struct Rows {
    AppContext context;
    radiocps::ChannelRecordModel table{context};
    explicit Rows(const MemoryImage& image, const AppContext& like) {
        context.image.bytes() = image.bytes();
        context.ExtendedModel = like.ExtendedModel;
        context.tones = radiocps::BuildToneTable(radiocps::kEnglish);
        radiocps::ReadBandLimits(context.image, context.bands);
        table.LoadAll();
    }
    const std::string& cell(int channel, int column) const {
        return table.cell(channel + radiocps::channel_table::kFirstChannelRow, column);
    }
    bool inUse(int channel) const { return !cell(channel, radiocps::channel_table::kRxFreq).empty(); }
};

// In every channel in use before and after, a value of a column the list does not have stays;
// a list with a Frequency but neither Duplex nor Offset keeps each repeater's offset (within
// the rounding of both frequencies onto the channel grid) and each simplex channel simplex.
void checkColumns(const std::string& text, const AppContext& base, const MemoryImage& after) {
    using namespace radiocps::channel_table;
    const std::set<int> changeable = changeableColumns(text);
    const bool keepsDuplex = !hasColumn(text, "duplex") && !hasColumn(text, "offset");
    const Rows before(base.image, base), now(after, base);
    for (int channel = 0; channel < layout::kChannelCount; ++channel) {
        if (!before.inUse(channel) || !now.inUse(channel)) continue;
        for (int column = kRxFreq; column < kColumns; ++column)
            if (!changeable.contains(column) && before.cell(channel, column) != now.cell(channel, column))
                std::abort();
        if (!keepsDuplex) continue;
        const std::string& wasTx = before.cell(channel, kTxFreq);
        const std::string& isTx = now.cell(channel, kTxFreq);
        if (wasTx.empty() != isTx.empty()) std::abort();
        if (wasTx.empty()) continue;
        auto offset = [](const Rows& rows, int n) {
            return radiocps::FrequencyUnits(rows.cell(n, kTxFreq)) -
                   radiocps::FrequencyUnits(rows.cell(n, kRxFreq));
        };
        const std::int64_t was = offset(before, channel), is = offset(now, channel);
        if (was == 0 && is != 0) std::abort();
        // A split channel keeps its TX; a repeater its offset, give or take the grid.
        if (wasTx != isTx && std::llabs(was - is) > 625) std::abort();
    }
}

struct Base {
    AppContext context;
    radiocps::ImageDiffer differ{context.image};  // the base's export, made once
};

void check(const std::string& input, const Base& from, radiocps::ChannelListOptions options) {
    const AppContext& base = from.context;
    std::string text = input;
    if (text.starts_with("#map ")) {
        const std::size_t end = text.find('\n');
        options.mapping = text.substr(5, end == std::string::npos ? std::string::npos : end - 5);
        text = end == std::string::npos ? std::string() : text.substr(end + 1);
    }
    // Skipping imports the rows without errors; without any, it is the import without skipping.
    options.skipInvalid = true;
    const radiocps::ChannelCsvImport result = radiocps::ImportChannelList(base, text, options);
    if (result.usable && result.importedRows != int(result.channels.size())) std::abort();
    for (int channel : result.channels)
        if (channel < 0 || channel >= layout::kChannelCount) std::abort();
    // Refused, or nothing changed: nothing to show, and the base's own list is its matter.
    if (!result.usable || result.image.bytes() == base.image.bytes()) return;
    const ImageBits placed = placedChannels(result.channels);
    for (std::size_t a = 0; a < MemoryImage::size(); ++a)
        if ((base.image.at(a) ^ result.image.at(a)) & ~placed.at(a)) std::abort();

    // The list's import and export take only the image, the model and the language: one
    // context reused saves copying the base's tone table for every input.
    static AppContext imported;
    imported.image.bytes() = result.image.bytes();
    imported.ExtendedModel = base.ExtendedModel;
    imported.settings.Lang = base.settings.Lang;
    const radiocps::ChannelCsvImport again =
        radiocps::ImportChannelCsv(imported, radiocps::ExportChannelCsv(imported));
    if (!again.usable || again.image.bytes() != result.image.bytes()) std::abort();

    // The columns a common list has say what may change; other layouts give whole channels.
    if (!options.mapping && hasColumn(text, "location") &&
        options.placement == radiocps::ListPlacement::AsListed)
        checkColumns(text, base, result.image);

    // The changed image's own list restores each of its channels onto the base.
    const std::string list = radiocps::ExportChannelCsv(imported);
    const radiocps::ChannelCsvImport restored = radiocps::ImportChannelCsv(base, list);
    if (!restored.usable) std::abort();
    const Rows wanted(result.image, base), got(restored.image, base);
    for (int channel = 0; channel < layout::kChannelCount; ++channel) {
        if (!wanted.inUse(channel)) continue;
        for (int column = radiocps::channel_table::kRxFreq;
             column < radiocps::channel_table::kColumns; ++column)
            if (wanted.cell(channel, column) != got.cell(channel, column)) std::abort();
    }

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
    // Each input onto one of the bases and with one placement, by its length: mutations reach
    // all of them.
    radiocps::ChannelListOptions options;
    options.placement = radiocps::ListPlacement((size / 2) % 3);
    options.at = int(size % layout::kChannelCount);
    check(text, bases[size % 2], options);
    return 0;
}
