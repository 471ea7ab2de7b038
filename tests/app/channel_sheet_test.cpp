// The channel sheet's content: the channel table's visible columns and programmed rows, the
// header facts, the settings pages, in either language, without touching the image.
#include "app/printing/channel_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/printing/sheet_html.h"
#include "core/codecs.h"
#include "editors/settings/broadcast_channels_model.h"
#include "editors/settings/optional_features_model.h"
#include "tests/app/sheet_fixture.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

using namespace channel_table;
using printing::BuildChannelSheet;
using printing::ChannelSheet;
using testing::SheetContext;

using Rows = std::vector<std::vector<std::string>>;

// The sheet is plain data, so the test compares strings and draws nothing. One context is built
// three times: with the default model, with the extended model and with an untitled image.
TEST(ChannelSheet, ShowsTheChannelTableOfTheDefaultFile) {
    AppContext context = SheetContext(kEnglish);
    // A full path goes in, and the facts below expect only its last part, "site.dat".
    context.CurrentFileName = "/home/dealer/radios/site.dat";
    // The date is handed in as text, so the result does not depend on the day the test runs. Tests
    // that do not look at it pass an empty string.
    const ChannelSheet sheet = BuildChannelSheet(context, "2026-12-15");

    EXPECT_EQ(sheet.title, "radiocps[136-174 & 400-470 MHz]") << "as the main window's caption";
    EXPECT_EQ(sheet.facts,
              (std::vector<std::pair<std::string, std::string>>{{"Band", "136-174 & 400-470 MHz"},
                                                                {"File Name", "site.dat"},
                                                                {"Date", "2026-12-15"},
                                                                {"Programmed channels", "6"}}));
    // Every visible column: the scramble group is hidden on this model.
    EXPECT_EQ(sheet.channels.header,
              (std::vector<std::string>{"CH", "RX Freq", "TX Freq", "Decode", "Encode", "W/N",
                                        "BCL", "Scan", "TX Power", "Mute Type", "PTT ID",
                                        "Opt Signal", "Call Group", "ChName"}));
    // Both VFO rows, then the programmed channels only, each as the table shows it.
    ASSERT_EQ(sheet.channels.rows.size(), 8u);
    // Eight rows are the two VFO rows plus the six channels counted in the facts. A VFO row has an
    // empty Scan cell, where a channel row says "Add".
    EXPECT_EQ(sheet.channels.rows[0],
              (std::vector<std::string>{"VFO0", "456.00000", "456.00000", "None", "None", "Wide",
                                        "Off", "", "High", "Carrier", "Off", "None", "1", ""}));
    EXPECT_EQ(sheet.channels.rows[1][0], "VFO1");
    // Index 4 is channel 2: two VFO rows come first, then channels 0, 1 and 2. This holds only
    // while no channel before it is unprogrammed, because such channels get no row.
    EXPECT_EQ(sheet.channels.rows[4],
              (std::vector<std::string>{"2", "173.98750", "173.98750", "None", "None", "Wide",
                                        "Off", "Add", "High", "Carrier", "Off", "None", "1", ""}));
    EXPECT_EQ(sheet.channels.rows[7][1], "469.98750");
    EXPECT_EQ(printing::PageFooter(sheet, 2, 3), "Page 2 of 3");

    // The extended model shows its scramble group column as well.
    context.ExtendedModel = true;
    // The sheet reads the model from the context at each build, so the same context now gives a
    // different set of columns.
    const ChannelSheet extended = BuildChannelSheet(context, "");
    // One more than the 14 columns above. The new one goes in at index 13, before the name, which
    // moves to 14; code that addresses columns by index must allow for this.
    ASSERT_EQ(extended.channels.header.size(), 15u);
    EXPECT_EQ(extended.channels.header[13], "Scramble Group");
    EXPECT_EQ(extended.channels.rows[2][13], "Off");

    // An untitled image says so.
    context.CurrentFileName = kUntitled;
    EXPECT_EQ(BuildChannelSheet(context, "").facts[1].second, "Untitled");
}

TEST(ChannelSheet, LeavesTheImageAndTheUserAlone) {
    // Loading the table erases a channel outside the bands; the sheet drops it without doing so.
    AppContext context = SheetContext(kEnglish);
    // Records each message the program would show, so an empty list later proves the user was
    // asked and told nothing.
    testing::ScriptedPrompter prompter;
    context.prompter = &prompter;
    // 300 MHz lies between the two bands, 136-174 and 400-470, so channel 10 is valid in neither.
    EncodeFrequency(context.image, 10, 0, "300.00000");
    // A channel record takes 16 bytes, so this is the last byte of channel 10's record.
    context.image.set(std::size_t(10) * 16 + 15,
                      0x03);  // a scramble group this model clears on load
    // The map has one bit for each channel: channel 10 is byte 10 / 8 = 1, bit 10 % 8 = 2, mask
    // 0x04. The OR keeps the neighbouring channels' marks. With the channel marked as in use, a
    // missing mark cannot be the reason it is left out.
    context.image.set(layout::kChannelInUseMap.first + 1,
                      context.image.at(layout::kChannelInUseMap.first + 1) | 0x04);
    // Copied after the damage is planted and before the build, so the comparison catches a repair
    // of any byte, not just of channel 10.
    const MemoryImage::Bytes before = context.image.bytes();

    const ChannelSheet sheet = BuildChannelSheet(context, "");
    EXPECT_EQ(context.image.bytes(), before);
    EXPECT_TRUE(prompter.messages.empty());
    for (const auto& row : sheet.channels.rows) EXPECT_NE(row[1], "300.00000");
}

TEST(ChannelSheet, SettingsPagesInChinese) {
    AppContext context = SheetContext(kChinese);
    const ChannelSheet sheet = BuildChannelSheet(context, "2026-12-15");

    EXPECT_EQ(sheet.channels.caption, "信道信息");
    EXPECT_EQ(sheet.channels.header[1], LoadText(kChinese, 1200));
    // Row 2 is the first after the VFO rows, and column 3 is Decode.
    EXPECT_EQ(sheet.channels.rows[2][3], "无");  // channel 0 decodes no tone
    EXPECT_EQ(sheet.facts[0].first, "频段");
    EXPECT_EQ(sheet.settingsTitle, LoadText(kChinese, 1400));
    EXPECT_EQ(printing::PageFooter(sheet, 1, 4), "第 1 页，共 4 页");

    // General, VOX and Menu frames: lists as (label, value) pairs and check boxes as boxes,
    // every control once; then the FM and AM lists.
    ASSERT_EQ(sheet.settings.size(), 5u);
    using namespace settings;
    // The expected values are read from the same image as the sheet's, so the test holds whatever
    // the default image contains. They are indexed by feature id.
    const FeatureValues values = LoadFeatures(context.image, false);
    const FeatureControl& tot = Feature(FeatureId::TimeOutTimer);
    EXPECT_EQ(sheet.settings[0].caption, FrameCaption(FeatureFrame::General).in(kChinese));
    EXPECT_EQ(sheet.settings[0].rows[0][0], tot.label.in(kChinese));
    EXPECT_EQ(sheet.settings[0].rows[0][1],
              FeatureText(tot, values[std::size_t(FeatureId::TimeOutTimer)], kChinese));
    // The first three pages stand in this order. Each is turned into a flat list of texts and
    // compared with a list built from the control definitions.
    for (const auto& [frame, table] : {std::pair{FeatureFrame::General, &sheet.settings[0]},
                                       std::pair{FeatureFrame::Vox, &sheet.settings[1]},
                                       std::pair{FeatureFrame::Menu, &sheet.settings[2]}}) {
        std::vector<std::string> printed, expected;
        // Cells run label, value, label, value, hence the step of two; a row must have an even
        // number of cells. An empty label is a filler and is skipped.
        for (const auto& row : table->rows)
            for (std::size_t k = 0; k < row.size(); k += 2)
                if (!row[k].empty()) printed.push_back(row[k] + " = " + row[k + 1]);
        for (const std::string& box : table->boxes) printed.push_back(box);
        for (const FeatureControl& c : FeatureControls()) {
            if (c.frame != frame) continue;
            const int value = values[std::size_t(c.id)];
            // A check box becomes one text with its mark in front, ticked for any value but zero.
            // Any other control becomes "label = value", the form the pairs were joined into
            // above.
            expected.push_back(c.kind == FeatureKind::CheckBox
                                   ? std::string(value ? "☑ " : "☐ ") + c.label.in(kChinese)
                                   : c.label.in(kChinese) + " = " +
                                         FeatureText(c, value, kChinese));
        }
        // Sorting leaves the order on the page free but keeps duplicates, so a control that is
        // missing, printed twice or put in the wrong frame still fails.
        std::sort(printed.begin(), printed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(printed, expected) << table->caption;
    }
    EXPECT_TRUE(sheet.settings[2].rows.empty()) << "the radio's menu items are all boxes";

    // Only the rows of a list that hold a frequency, or "none".
    const printing::SheetTable& fm = sheet.settings[3];
    EXPECT_EQ(fm.caption, BroadcastFrameCaption(kFmRadio, kChinese));
    const BroadcastTexts fmTexts = LoadBroadcastTexts(context.image, kFmRadio);
    std::size_t used = 0;
    // Adds one for each text that is not empty, which gives the number of rows the page should
    // have.
    for (const std::string& text : fmTexts) used += !text.empty();
    ASSERT_EQ(fm.rows.size(), used);
    EXPECT_EQ(fm.whenEmpty, "无");
    for (const auto& row : fm.rows) EXPECT_FALSE(row[1].empty());

    // A second image with both broadcast lists cleared, to reach the case where a list has no
    // rows.
    AppContext unused = SheetContext(kEnglish);
    for (int row = 0; row < kBroadcastRows; ++row) {
        for (const BroadcastReceiver* r : {&kFmRadio, &kAmReceiver})
            for (int k = 0; k < 4; ++k) unused.image.set(BroadcastRowAddress(*r, row) + k, 0);
    }
    const ChannelSheet empty = BuildChannelSheet(unused, "");
    for (const printing::SheetTable* list : {&empty.settings[3], &empty.settings[4]}) {
        EXPECT_TRUE(list->rows.empty());
        EXPECT_EQ(list->whenEmpty, "none");
        // In the HTML, a list without rows is replaced by a paragraph holding its whenEmpty text.
        EXPECT_NE(printing::SheetHtml(empty).find("<p>none</p>"), std::string::npos);
    }
}

TEST(ChannelSheet, MarkupInNamesIsPrintedAsText) {
    AppContext context = SheetContext(kEnglish);
    // Gives the channels names containing markup characters; the one looked for below is "<&58>".
    testing::ProgramEveryChannel(context);
    context.settings.SoftName = "R&D <radio>";
    const std::string html = printing::SheetHtml(BuildChannelSheet(context, ""));
    // The caption is the program name followed by the bands in brackets. Both parts contain an
    // ampersand, so both must be escaped.
    EXPECT_NE(html.find("<h2>R&amp;D &lt;radio&gt;[136-174 &amp; 400-470 MHz]</h2>"),
              std::string::npos);
    EXPECT_NE(html.find("&lt;&amp;58&gt;"), std::string::npos);
    // No tag begins with "<&", so finding it would mean a name had reached the page unescaped.
    EXPECT_EQ(html.find("<&"), std::string::npos);
}

}  // namespace
}  // namespace radiocps
