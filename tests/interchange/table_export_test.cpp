// The channel table and the JSON export show the same texts for the same image.
#include <gtest/gtest.h>

#include <QTest>

#include "widgets/editor_grid.h"
#include "core/codecs.h"
#include "editors/channels/frm_channel.h"
#include "tools/support/default_image.h"
#include "interchange/json_export.h"

namespace radiocps {
namespace {

using namespace channel_table;

TEST(TableAndExport, ShowTheSameTexts) {
    AppContext context;
    context.image.bytes() = BuildDefaultImage().bytes();
    for (int n = 0; n < 40; ++n) {
        const std::string mhz = FormatFrequency(43000000 + 2500 * n);
        EncodeFrequency(context.image, 10 + n, 0, mhz);
        EncodeFrequency(context.image, 10 + n, 4, n % 3 ? mhz : "999");
        // The sums wrap at 256 and spread over the byte range, and both sides must show the same
        // text for each: n = 39 and c = 15 give 1608, stored as 72.
        for (int c = 8; c < 16; ++c) context.image.set(10 + n, c, std::uint8_t(n * 37 + c * 11));
        EncodeName(context.image, 10 + n, "N" + std::to_string(n));
    }
    ReadBandLimits(context.image, context.bands);
    for (int lang : {kEnglish, kChinese}) {
        context.settings.Lang = std::uint8_t(lang);
        // Tone texts depend on the language, so the table is rebuilt before either side reads it.
        context.tones = BuildToneTable(lang);
        AppContext copy;
        copy.settings = context.settings;
        copy.tones = context.tones;
        copy.image.bytes() = context.image.bytes();
        const Json doc = ExportImageJson(copy);
        FrmChannel window(context);
        EditorGrid* grid = window.grid();
        auto cell = [&](int row, int col) { return grid->textMatrix(row, col); };
        // The document leaves out channels without an RX frequency, so its array is indexed by a
        // count of rows in use, not by row: if only channels 0 and 10 were in use, they would be
        // entries 0 and 1.
        std::size_t listed = 0;
        for (int row = 1; row < kRows; ++row) {
            const bool vfo = row < kFirstChannelRow;
            if (!vfo && cell(row, kRxFreq).isEmpty()) continue;
            const Json& object = vfo ? doc["vfos"][std::size_t(row - 1)] : doc["channels"][listed++];
            if (!vfo) EXPECT_EQ(object["channel"], row - kFirstChannelRow);
            for (int c = kRxFreq; c < kColumns; ++c)
                EXPECT_EQ(object[ChannelColumnKey(c)].get<std::string>(), cell(row, c).toStdString())
                    << "row " << row << " column " << c;
        }
        // Equal counts show that the export holds no channel the window leaves blank.
        EXPECT_EQ(listed, doc["channels"].size());
        // More than the 40 channels written above must have been compared, so a blank grid cannot
        // pass.
        EXPECT_GT(listed, 40u);
    }
}

}  // namespace
}  // namespace radiocps
