// File > Import / Export > Channels (CSV)...: dialogs, messages, and what reaches the image.
#include "app/channel_csv_commands.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "app/tool_layout.h"
#include "core/data_file.h"
#include "editors/channels/frm_channel.h"
#include "interchange/channel_csv.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "widgets/editor_grid.h"

using namespace radiocps;
using namespace radiocps::testing;

namespace {

const std::string kReferenceList = RADIOCPS_SOURCE_DIR "/tests/data/channels.csv";

MemoryImage defaultImage() {
    MemoryImage image;
    EXPECT_FALSE(ReadImageFile(RADIOCPS_SOURCE_DIR "/resources/Default_144430.dat", image.bytes(),
                               kEnglish));
    return image;
}

struct CsvCommandFixture {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    AppContext context;
    std::vector<MemoryImage> replaced;

    CsvCommandFixture() {
        context.image = defaultImage();
        context.tones = BuildToneTable(kEnglish);
        ReadBandLimits(context.image, context.bands);
        context.prompter = &prompter;
    }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    bool import() {
        return ImportChannelsCsv(context,
                                 [this](const MemoryImage& image) { replaced.push_back(image); });
    }
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(ChannelCsvCommands, ImportReplacesTheImageOnce) {
    CsvCommandFixture f;
    f.context.CurrentFileName = "/data/club.dat";
    f.prompter.openChoices.push_back(kReferenceList);
    ASSERT_TRUE(f.import());
    EXPECT_EQ(f.prompter.openRequests.at(0).presetPath, "/data/club.csv");
    ASSERT_EQ(f.replaced.size(), 1u);
    EXPECT_EQ(f.replaced[0].bytes(),
              ImportChannelCsv(f.context, readFile(kReferenceList)).image.bytes());
    EXPECT_EQ(f.prompter.texts(), std::vector<std::string>{"14 channel rows imported."});
    EXPECT_EQ(f.context.image.bytes(), defaultImage().bytes()) << "the caller replaces the image";
}

TEST(ChannelCsvCommands, ImportShowsEveryErrorAndChangesNothing) {
    CsvCommandFixture f;
    const std::string list = f.path("bad.csv");
    std::ofstream(list) << "Location,Frequency\n1,999\n2,abc\n";
    f.prompter.openChoices.push_back(list);
    EXPECT_FALSE(f.import());
    EXPECT_TRUE(f.replaced.empty());
    ASSERT_EQ(f.prompter.messages.size(), 1u);
    EXPECT_EQ(f.prompter.messages[0].icon, Icon::Critical);
    EXPECT_EQ(
        f.prompter.messages[0].text,
        "The channel list was not imported; nothing has changed.\n"
        "row 2, Frequency: 999.000000 MHz is outside the radio's bands (136-174 and 400-470 MHz)\n"
        "row 3, Frequency: \"abc\" is not a frequency in MHz");

    f.prompter.openChoices.push_back(std::nullopt);  // cancelled: silent
    EXPECT_FALSE(f.import());
    EXPECT_EQ(f.prompter.messages.size(), 1u);
}

// Lists from repeater directories carry rows the radio cannot hold: they are listed, and the
// others come in on OK; Cancel changes nothing.
TEST(ChannelCsvCommands, RowsTheRadioCannotHoldAreOfferedToLeaveOut) {
    for (const Answer answer : {Answer::Cancel, Answer::Ok}) {
        CsvCommandFixture f;
        const std::string list = f.path("directory.csv");
        std::ofstream(list) << "Location,Name,Frequency\n10,TOWER,118.1\n11,RPT,145.5\n";
        f.prompter.openChoices.push_back(list);
        f.prompter.answers.push_back(answer);
        EXPECT_EQ(f.import(), answer == Answer::Ok);
        ASSERT_FALSE(f.prompter.messages.empty());
        EXPECT_EQ(f.prompter.messages[0].buttons, Buttons::OkCancel);
        EXPECT_EQ(f.prompter.messages[0].text,
                  "These rows cannot be held by the radio:\n"
                  "row 2, Frequency: 118.100000 MHz is outside the radio's bands (136-174 and "
                  "400-470 MHz)\n\n"
                  "Import the other 1 rows? Cancel changes nothing.");
        if (answer == Answer::Cancel) {
            EXPECT_TRUE(f.replaced.empty());
            EXPECT_EQ(f.prompter.messages.size(), 1u);
        } else {
            ASSERT_EQ(f.replaced.size(), 1u);
            EXPECT_EQ(f.replaced[0].bytes(),
                      ImportChannelCsv(f.context, readFile(list), true).image.bytes());
            EXPECT_EQ(f.prompter.texts().back(), "1 channel rows imported.");
        }
    }
}

TEST(ChannelCsvCommands, ExportWritesTheList) {
    CsvCommandFixture f;
    f.prompter.saveChoices.push_back(f.path("out.csv"));
    ASSERT_TRUE(ExportChannelsCsv(f.context));
    EXPECT_EQ(f.prompter.saveRequests.at(0).presetPath, "channels.csv");
    EXPECT_TRUE(f.prompter.saveRequests.at(0).confirmOverwrite);
    EXPECT_EQ(readFile(f.path("out.csv")), ExportChannelCsv(f.context));
    EXPECT_TRUE(f.prompter.messages.empty());

    f.prompter.saveChoices.push_back(f.path("missing-folder/out.csv"));
    EXPECT_FALSE(ExportChannelsCsv(f.context));
    ASSERT_EQ(f.prompter.messages.size(), 1u);
    EXPECT_EQ(f.prompter.messages[0].icon, Icon::Critical);
}

TEST(ChannelCsvCommands, MenuToolsCommitTheOpenEditFirst) {
    CsvCommandFixture f;
    std::vector<std::string> calls;
    auto commit = [&] { calls.push_back("commit"); };
    EXPECT_FALSE(RunChannelCsvTool("miSave", f.context, commit, nullptr));
    EXPECT_TRUE(calls.empty());

    f.prompter.openChoices.push_back(kReferenceList);
    EXPECT_TRUE(RunChannelCsvTool(kImportChannelsCsvTool, f.context, commit,
                                  [&](const MemoryImage&) { calls.push_back("replace"); }));
    f.prompter.saveChoices.push_back(std::nullopt);
    EXPECT_TRUE(RunChannelCsvTool(kExportChannelsCsvTool, f.context, commit, nullptr));
    EXPECT_EQ(calls, (std::vector<std::string>{"commit", "replace", "commit"}));
    EXPECT_EQ(f.prompter.saveRequests.size(), 1u);
}

// Through the main window's File menu: one change of the edited image, the table shows it.
TEST(ChannelCsvCommands, FileMenuImportsIntoTheTable) {
    Shell s;
    EXPECT_EQ(s.caption(bands::kImport, kImportChannelsCsvTool).toStdString(), "Channels (CSV)…");
    EXPECT_EQ(s.caption(bands::kExport, kExportChannelsCsvTool).toStdString(), "Channels (CSV)…");
    s.prompter.openChoices.push_back(kReferenceList);
    s.click(kImportChannelsCsvTool);
    EXPECT_EQ(s.prompter.texts(), std::vector<std::string>{"14 channel rows imported."});
    EXPECT_TRUE(s.context.image.IsModified());
    EXPECT_EQ(s.form->channelEditor().grid()->textMatrix(3 + 4, 2), "435.02500");
    EXPECT_EQ(s.form->channelEditor().grid()->textMatrix(3 + 199, 14), "LAST");
    s.click("miChinese");
    EXPECT_EQ(s.caption(bands::kImport, kImportChannelsCsvTool).toStdString(), "信道 (CSV)…");
}
