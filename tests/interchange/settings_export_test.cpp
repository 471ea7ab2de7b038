/*
 * Writes bytes or encoded frequencies into an image, exports one section of it to JSON, and
 * compares that with the texts a user sees, for the features once more in Chinese.
 */
#include "interchange/settings_export.h"

#include <gtest/gtest.h>

#include "core/codecs.h"
#include "editors/settings/optional_features_model.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

TEST(SettingsExport, FeaturesAreTheTextsTheWindowShows) {
    AppContext context;
    context.image.set(0x0FD4, 0x0A);  // no entry: shown as "60"
    context.image.set(0x0FD0, 0x01);  // display mode Name
    context.image.set(0x0FD2, 0x00);  // reset prohibited
    context.image.set(0x0FDF, 0xFF);
    nlohmann::ordered_json document;
    ExportOptionalFeatures(context, document);
    const auto& f = document.at("optionalFeatures");
    EXPECT_EQ(f.size(), settings::kFeatureCount);
    // ordered_json keeps insertion order, so the first key is the first one exported; a sorted
    // object would put displayMode ahead of timeOutTimer.
    EXPECT_EQ(f.begin().key(), "timeOutTimer");
    EXPECT_EQ(f.at("timeOutTimer"), "60");
    EXPECT_EQ(f.at("displayMode"), "Name");
    EXPECT_EQ(f.at("lamp"), "Off");
    // The check box is the inverse of the byte: 0x00 stored at 0x0FD2 exports as true.
    EXPECT_EQ(f.at("resetProhibition"), true);
    EXPECT_EQ(f.at("menuSql"), true);
    EXPECT_EQ(f.at("menuRepeat"), false);
    EXPECT_EQ(f.at("voxDelayTime"), "0.3");

    context.settings.Lang = kChinese;
    ExportOptionalFeatures(context, document);
    EXPECT_EQ(document.at("optionalFeatures").at("displayMode"), "名称");
}

TEST(SettingsExport, BroadcastListsHoldTwentyOneRowsWithoutMessages) {
    AppContext context;
    testing::ScriptedPrompter prompter;
    context.prompter = &prompter;
    EncodeFMChannel(context.image, 0, "88.5");
    EncodeFMChannel(context.image, 21, "10");    // out of range: shown clamped
    // Slot 1 of the FM encoder is no FM row: its 120.0 turns up as am[0], AM slot 0 as am[1], and
    // FM slot 21 as fm[20].
    EncodeFMChannel(context.image, 1, "120.0");  // the AM list's first frequency
    EncodeAMChannel(context.image, 0, "118.0074");
    nlohmann::ordered_json document;
    ExportBroadcastChannels(context, document);

    const auto& fm = document.at("fmRadio");
    ASSERT_EQ(fm.size(), 21u);
    EXPECT_EQ(fm[0], "88.500");
    EXPECT_EQ(fm[1], "");
    EXPECT_EQ(fm[20], "76.000");
    const auto& am = document.at("am");
    ASSERT_EQ(am.size(), 21u);
    EXPECT_EQ(am[0], "120.000");
    EXPECT_EQ(am[1], "118.005");
    // Clamping 10 to 76.000 during an export must raise no message.
    EXPECT_TRUE(prompter.messages.empty());
}

}  // namespace
}  // namespace radiocps
