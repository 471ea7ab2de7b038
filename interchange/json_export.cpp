/*
 * Builds one JSON document from a context's image, with each export function adding its own
 * top-level keys. The JSON type keeps insertion order, so the order of the calls is the order of
 * the keys. The overload for a bare image fills a fresh context and hands it to the other one, so
 * whatever loading the channel table changes stays in that copy.
 */
#include "interchange/json_export.h"

#include "editors/channels/channel_record_model.h"
#include "interchange/json_import.h"
#include "interchange/settings_export.h"
#include "interchange/signalling_export.h"

namespace radiocps {

namespace {

constexpr const char* kColumnKeys[channel_table::kColumns] = {
    "channel", "rxFreq",    "txFreq",    "decode",        "encode",
    "wn",      "bcl",       "scan",      "txPower",       "muteType",
    "pttId",   "optSignal", "callGroup", "scrambleGroup", "name"};

Json rowObject(const ChannelRecordModel& table, int row) {
    Json object = Json::object();
    if (ChannelRecordModel::isChannelRow(row))
        object["channel"] = ChannelRecordModel::channelOfRow(row);
    for (int column = channel_table::kRxFreq; column < channel_table::kColumns; ++column)
        object[kColumnKeys[column]] = table.cell(row, column);
    return object;
}

// One byte as the character with that code (bytes above 0x7F are Latin-1), in UTF-8.
void appendCharacter(std::string& out, std::uint8_t code) {
    if (code < 0x80) {
        out += char(code);
    } else {
        // Two bytes of UTF-8: 0xE9 gives 0xC3 (0xC0 | 3) and then 0xA9 (0x80 | 0x29).
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    }
}

}  // namespace

const char* ChannelColumnKey(int column) {
    // A column out of range gives an empty text, not null, so the result can go straight into a
    // std::string.
    return column >= 0 && column < channel_table::kColumns ? kColumnKeys[column] : "";
}

void ExportBands(AppContext& context, Json& document) {
    // Fills context.bands from the image first, since the values below are taken from there.
    ReadBandLimits(context.image, context.bands);
    const BandLimits& l = context.bands.Limits;
    document["bands"] = {{"band0", {l.lower[0], l.upper[0]}},
                         {"band1", {l.lower[1], l.upper[1]}},
                         {"bandType", context.bands.BandType},
                         {"bandSpan", context.bands.BandSpan}};
}

void ExportChannels(AppContext& context, Json& document) {
    ChannelRecordModel table(context);
    table.LoadAll();
    Json vfos = Json::array();
    for (int row : {channel_table::kVfo0Row, channel_table::kVfo1Row})
        vfos.push_back(rowObject(table, row));
    Json channels = Json::array();
    // Empty rows are left out, so a place in the list is not a channel number; the "channel" key
    // carries that.
    for (int row = channel_table::kFirstChannelRow; row <= channel_table::kLastRow; ++row)
        if (!table.isEmptyRow(row)) channels.push_back(rowObject(table, row));
    document["vfos"] = std::move(vfos);
    document["channels"] = std::move(channels);
    // The list is every channel in use: read back, it empties the others.
    document[kUnlistedChannelsKey] = kUnlistedChannelsEmpty;
}

void ExportIdentity(AppContext& context, Json& document) {
    // The ESN box shows every byte but the 0xFF fill, in address order.
    std::string esn;
    // Both ends are included, and a fill byte is skipped wherever it stands instead of ending the
    // text: 0x41 0xFF 0x42 gives "AB".
    for (std::size_t a = layout::kEsn.first; a <= layout::kEsn.last; ++a)
        if (context.image.at(a) != 0xFF) appendCharacter(esn, context.image.at(a));
    document["identity"] = {{"esn", esn}};
}

Json ExportImageJson(AppContext& context) {
    Json document = Json::object();
    ExportBands(context, document);
    ExportChannels(context, document);
    ExportIdentity(context, document);
    ExportOptionalFeatures(context, document);
    ExportBroadcastChannels(context, document);
    ExportSignalling(context, document);
    return document;
}

Json ExportImageJson(const MemoryImage& image, int lang, bool extendedModel) {
    AppContext context;
    context.ExtendedModel = extendedModel;
    context.settings.Lang = std::uint8_t(lang);
    // The tone table is built for one language, so it takes the same one as the settings.
    context.tones = BuildToneTable(lang);
    context.image.bytes() = image.bytes();
    context.image.TakeSnapshot();
    return ExportImageJson(context);
}

}  // namespace radiocps
