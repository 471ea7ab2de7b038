// File > Import / Export > Configuration (JSON)...: from the menu to the image and back.
#include "app/configuration_json_commands.h"

#include <gtest/gtest.h>

#include "app/tool_layout.h"
#include "editors/channels/frm_channel.h"
#include "interchange/json_export.h"
#include "tests/app/shell_fixture.h"
#include "widgets/editor_grid.h"

namespace radiocps::testing {
namespace {

// Captions are read before and after the language switch on the same window, so the menus must be
// relabelled in place.
TEST(ConfigurationJsonCommands, MenusOfferThemInBothLanguages) {
    Shell s;
    EXPECT_EQ(s.caption(bands::kImport, "miImportJson").toStdString(), "Configuration (JSON)…");
    EXPECT_EQ(s.caption(bands::kExport, "miExportJson").toStdString(), "Configuration (JSON)…");
    s.click("miChinese");
    EXPECT_EQ(s.caption(bands::kFile, "miImportMenu").toStdString(), "导入(&I)");
    EXPECT_EQ(s.caption(bands::kImport, "miImportJson").toStdString(), "配置 (JSON)…");
}

// An import is one change of the edited image: the table shows it, the file counts as modified.
TEST(ConfigurationJsonCommands, ImportChangesTheImageOnceAndRefreshesTheTable) {
    Shell s;
    const std::string config = s.folder + "config.json";
    // Only the receive frequency and the name are given, which makes the two changed fields
    // reported below. The short "145.5" is shown in the table as "145.50000".
    WriteWholeFile(config, R"({"channels": [{"channel": 5, "rxFreq": "145.5", "name": "RPT"}]})");
    // The answer must be queued before the click, because the command asks for its file while the
    // click is handled.
    s.prompter.openChoices.push_back(config);
    s.click("miImportJson");
    EXPECT_EQ(s.prompter.texts(),
              std::vector<std::string>{"2 fields changed by the configuration."});
    EXPECT_TRUE(s.context.image.IsModified());
    // Channel 0 is at table row 3, so channel 5 is at row 8. Column 14 is the name.
    EXPECT_EQ(s.form->channelEditor().grid()->textMatrix(3 + 5, 1), "145.50000");
    EXPECT_EQ(s.form->channelEditor().grid()->textMatrix(3 + 5, 14), "RPT");

    // Errors: all in one message, nothing changes.
    const MemoryImage imported = s.context.image;
    // Two bad values in different sections, to show that reading goes on after the first error and
    // reports both.
    WriteWholeFile(config,
                   R"({"channels": [{"channel": 5, "rxFreq": "999"}], "fsk": {"idCode": "1"}})");
    // Messages add up over the life of the prompter, so the earlier one is removed before
    // counting.
    s.prompter.messages.clear();
    s.prompter.openChoices.push_back(config);
    s.click("miImportJson");
    ASSERT_EQ(s.prompter.messages.size(), 1u);
    EXPECT_EQ(s.prompter.messages[0].icon, Icon::Critical);
    EXPECT_EQ(s.prompter.messages[0].text,
              "The configuration was not imported; nothing has changed.\n\n"
              "channels[0].rxFreq: \"999\": outside the radio's bands: 136-174, 400-470 MHz\n"
              "fsk.idCode: \"1\": empty or 3 characters 0-9 or *\n");
    // Compared with the image after the first import, so a refused import must leave the earlier
    // one intact as well.
    EXPECT_TRUE(s.context.image.bytes() == imported.bytes());
}

// A document in either language is read; what the program says about it is in its own.
TEST(ConfigurationJsonCommands, MessagesAreInTheProgramsLanguage) {
    Shell s;
    const std::string config = s.folder + "config.json";
    // Two fields are given but one is counted as changed: the channel already has the carrier mute
    // type, so only the name differs. The blank in front of the name is dropped and reported as a
    // note, not an error.
    WriteWholeFile(config,
                   R"({"channels": [{"channel": 5, "muteType": "载波", "name": " AB"}]})");
    s.prompter.openChoices.push_back(config);
    s.click("miImportJson");
    EXPECT_EQ(s.prompter.texts(),
              std::vector<std::string>{
                  "1 fields changed by the configuration.\nNotes:\nchannels[0].name: \" AB\": "
                  "stored as \"AB\": a name is kept without blanks at either end\n"});

    s.click("miChinese");
    // "Wide" is an English value read by the program in Chinese. It does not appear among the
    // errors; the bad idCode alone stops the whole import.
    WriteWholeFile(config,
                   R"({"channels": [{"channel": 5, "wn": "Wide"}], "fsk": {"idCode": "1"}})");
    s.prompter.messages.clear();
    s.prompter.openChoices.push_back(config);
    s.click("miImportJson");
    EXPECT_EQ(s.prompter.texts(),
              std::vector<std::string>{"配置未导入，数据没有改动。\n\n"
                                       "fsk.idCode: \"1\": 为空或 3 个字符（0-9 或 *）\n"});
}

TEST(ConfigurationJsonCommands, ExportWritesWhatTheCommandLinePrints) {
    Shell s;
    s.prompter.saveChoices.push_back(s.folder + "out.json");
    s.click("miExportJson");
    EXPECT_TRUE(s.prompter.messages.empty());
    // The name the save dialog suggests, not the one chosen.
    EXPECT_EQ(s.prompter.saveRequests.at(0).presetPath, "configuration.json");
    // Both sides are compared as parsed JSON, so spacing in the file does not matter.
    EXPECT_EQ(Json::parse(ReadWholeFile(s.folder + "out.json")),
              ExportImageJson(s.context.image, kEnglish));
}

}  // namespace
}  // namespace radiocps::testing
