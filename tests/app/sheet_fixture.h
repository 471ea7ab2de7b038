#pragma once
// Contexts for the channel sheet tests: the default data file, and a full image whose 200
// channels were programmed through the channel table, each with its own frequency and a name:
// letters followed by digits, markup characters, or a space inside.

#include <cstdio>
#include <string>

#include "core/app_context.h"
#include "core/data_file.h"
#include "editors/channels/channel_record_model.h"

namespace radiocps::testing {

inline AppContext SheetContext(int lang) {
    AppContext context;
    context.settings.SoftName = "radiocps";
    context.settings.Lang = std::uint8_t(lang);
    context.tones = BuildToneTable(lang);
    ReadImageFile(RADIOCPS_SOURCE_DIR "/resources/Default_144430.dat", context.image.bytes(), lang);
    ReadBandLimits(context.image, context.bands);
    return context;
}

inline void ProgramEveryChannel(AppContext& context) {
    using namespace channel_table;
    ChannelRecordModel table(context);
    table.LoadAll();
    for (int channel = 0; channel < layout::kChannelCount; ++channel) {
        const int row = channel + kFirstChannelRow;
        char rx[16], name[8];
        // VHF for the first half, UHF for the rest.
        std::snprintf(rx, sizeof rx, "%.5f",
                      channel < 100 ? 144.0 + channel * 0.025 : 430.0 + channel * 0.0125);
        if (channel % 3 == 0)
            std::snprintf(name, sizeof name, "N%05d", channel);
        else if (channel % 3 == 1)
            std::snprintf(name, sizeof name, "<&%d>", channel);
        else
            std::snprintf(name, sizeof name, "A B%d", channel);
        table.CommitText(row, kRxFreq, table.cell(row, kRxFreq), rx);
        table.CommitText(row, kChName, table.cell(row, kChName), name);
        if (channel % 3 == 0) table.StoreChoice(row, kTxPower, context.text(1214));  // "Low"
        if (channel % 4 == 0) table.StoreTone(row, kDecode, "D023N");
        if (channel % 4 == 1) table.StoreTone(row, kDecode, "88.5");
    }
}

// What the channel table shows for a channel, loaded afresh from the image.
struct ShownChannel {
    std::string rx, name;
};
inline std::vector<ShownChannel> ShownChannels(const AppContext& context) {
    AppContext copy = context;
    ChannelRecordModel table(copy);
    table.LoadAll();
    std::vector<ShownChannel> shown;
    for (int row = channel_table::kFirstChannelRow; row <= channel_table::kLastRow; ++row)
        if (!table.isEmptyRow(row))
            shown.push_back(
                {table.cell(row, channel_table::kRxFreq), table.cell(row, channel_table::kChName)});
    return shown;
}

}  // namespace radiocps::testing
