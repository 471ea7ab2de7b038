// File > Import / Export > Channels (CSV)...: dialogs, messages, and what reaches the image.
#include "app/channel_csv_commands.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "app/frm_list_import.h"
#include "app/frm_list_mapping.h"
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

// Holds 14 channel rows, the count that the import messages below report.
const std::string kReferenceList = RADIOCPS_SOURCE_DIR "/tests/data/channels.csv";

// ReadImageFile's result is false when the file was read. EXPECT does not stop the test, so a
// failed read is reported and the image is returned all the same.
MemoryImage defaultImage() {
    MemoryImage image;
    EXPECT_FALSE(ReadImageFile(RADIOCPS_SOURCE_DIR "/resources/Default_144430.dat", image.bytes(),
                               kEnglish));
    return image;
}

// The CSV commands without a main window. File dialogs are answered from the prompter's queued
// choices, and an imported image is collected in `replaced` instead of going into the context, so
// a test can compare it with the image being edited.
struct CsvCommandFixture {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    AppContext context;
    std::vector<MemoryImage> replaced;
    // The preview's answer, and what it showed.
    bool importInPreview = true;
    std::vector<std::string> refusedShown;
    // Runs in place of the user at the preview: it copies the refused rows' texts, then answers
    // Import or Cancel from importInPreview. The lambda holds a pointer to this fixture, so the
    // fixture must not be moved.
    ListImportWindows windows{nullptr, nullptr, [this](frmListImport& w) {
                                  for (int i = 0; i < w.lstRefused->count(); ++i)
                                      refusedShown.push_back(w.lstRefused->item(i)->text().toStdString());
                                  return importInPreview;
                              }};

    // The image comes first, because the band limits are read out of it.
    CsvCommandFixture() {
        context.image = defaultImage();
        context.tones = BuildToneTable(kEnglish);
        ReadBandLimits(context.image, context.bands);
        context.prompter = &prompter;
    }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    bool import() {
        return ImportChannelsCsv(
            context, [this](const MemoryImage& image) { replaced.push_back(image); }, windows);
    }
};

// Binary mode keeps line ends as they are on disk, so that a file can be compared exactly with the
// exported text.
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
    // The open dialog starts from the current file's name with its ending changed: club.dat offers
    // club.csv.
    EXPECT_EQ(f.prompter.openRequests.at(0).presetPath, "/data/club.csv");
    ASSERT_EQ(f.replaced.size(), 1u);
    // The expected bytes come from calling the importer directly on the same text. The test
    // therefore checks that the command hands the result on unchanged, not that the CSV is read
    // correctly.
    EXPECT_EQ(f.replaced[0].bytes(),
              ImportChannelCsv(f.context, readFile(kReferenceList)).image.bytes());
    EXPECT_EQ(f.prompter.texts(), std::vector<std::string>{"14 channel rows imported."});
    EXPECT_EQ(f.context.image.bytes(), defaultImage().bytes()) << "the caller replaces the image";
}

TEST(ChannelCsvCommands, ImportShowsEveryErrorAndChangesNothing) {
    CsvCommandFixture f;
    const std::string list = f.path("bad.csv");
    // Rows are counted with the heading as row 1, so 999 is reported in row 2 and abc in row 3.
    // Both errors must arrive in a single message.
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

// Lists from repeater directories carry rows the radio cannot hold: the preview lists them,
// and the others come in on Import; Cancel changes nothing.
TEST(ChannelCsvCommands, RowsTheRadioCannotHoldAreListedInThePreview) {
    for (const bool import : {false, true}) {
        CsvCommandFixture f;
        f.importInPreview = import;
        const std::string list = f.path("directory.csv");
        // 118.1 lies outside both bands and 145.5 inside the first, so one row is refused and one
        // can be imported.
        std::ofstream(list) << "Location,Name,Frequency\n10,TOWER,118.1\n11,RPT,145.5\n";
        f.prompter.openChoices.push_back(list);
        EXPECT_EQ(f.import(), import);
        EXPECT_EQ(f.refusedShown,
                  std::vector<std::string>{"row 2, Frequency: 118.100000 MHz is outside the "
                                           "radio's bands (136-174 and 400-470 MHz)"});
        // Cancelling the preview is silent: no image is handed over and no message is shown.
        if (!import) {
            EXPECT_TRUE(f.replaced.empty());
            EXPECT_TRUE(f.prompter.messages.empty());
        } else {
            ASSERT_EQ(f.replaced.size(), 1u);
            // The direct call is given `true` here, as this list has a refused row. Only channel
            // 11 comes in, hence the count of 1 in the message.
            EXPECT_EQ(f.replaced[0].bytes(),
                      ImportChannelCsv(f.context, readFile(list), true).image.bytes());
            EXPECT_EQ(f.prompter.texts().back(), "1 channel rows imported.");
        }
    }
}

// A header of no layout: the mapping window reads it, and its choice is kept for the next list
// with the same columns.
TEST(ChannelCsvCommands, AnUnknownHeaderIsReadThroughTheMappingWindowAndKept) {
    CsvCommandFixture f;
    // The chosen mapping is kept in the settings file, so the program's folder is set to the
    // temporary one before importing.
    f.context.AppFolder = f.path("");
    const std::string list = f.path("club.csv");
    // Semicolons part the cells and commas mark the decimals: 145,5 must come out as 145.500000 in
    // the export below.
    std::ofstream(list) << "Kanal;Freq;Rufname;Notiz\n30;145,5;Club;x\n31;438,0;Relais;y\n";
    std::vector<std::string> shownFirst;
    // Acts as the user in the mapping window. It notes the mapping the window opens with before
    // changing it, and leaves the fourth column, Notiz, without a field. Grid row 2 is the list's
    // second row, so column 2 there holds Relais.
    f.windows.mapping = [&](frmListMapping& w) {
        shownFirst.push_back(w.mapping());
        EXPECT_EQ(w.grid->rowCount(), 3);  // the fields' row, then the list's two rows
        EXPECT_EQ(w.grid->item(2, 2)->text().toStdString(), "Relais");
        w.SetField(0, "channel");
        w.SetField(1, "rxFreq");
        w.SetField(2, "name");
        return true;
    };
    f.prompter.openChoices.push_back(list);
    ASSERT_TRUE(f.import());
    ASSERT_EQ(f.replaced.size(), 1u);
    // The import left f.context's own image alone, so the new one is put into a copy of the
    // context to be exported.
    AppContext after = f.context;
    after.image = f.replaced[0];
    const std::string exported = ExportChannelCsv(after);
    EXPECT_NE(exported.find("\n30,Club,145.500000,"), std::string::npos) << exported;
    EXPECT_NE(exported.find("\n31,Relais,438.000000,"), std::string::npos) << exported;

    // The next list with the same columns starts from the kept mapping; Cancel reads nothing.
    f.prompter.openChoices.push_back(list);
    f.windows.mapping = [&](frmListMapping& w) {
        shownFirst.push_back(w.mapping());
        return false;
    };
    EXPECT_FALSE(f.import());
    // The first window opened with nothing mapped, the second with the three kept pairs; Notiz has
    // no field and is not among them. The cancelled import adds no image, so the count stays at 1.
    EXPECT_EQ(shownFirst, (std::vector<std::string>{"", "Kanal=channel,Freq=rxFreq,Rufname=name"}));
    EXPECT_EQ(f.replaced.size(), 1u);
    // A heading with a line break is used, but never written into the settings as lines.
    const std::string broken = f.path("broken.csv");
    // The quoted heading spans three lines. Written as it stands into the settings file, its last
    // two would read as a [Setup] section that sets Lang=1, so the check below looks for that
    // text.
    std::ofstream(broken) << "\"Kanal\n[Setup]\nLang=1\",Freq\n32,146.0\n";
    f.prompter.openChoices.push_back(broken);
    f.windows.mapping = [](frmListMapping& w) {
        w.SetField(0, "channel");
        w.SetField(1, "rxFreq");
        return true;
    };
    EXPECT_TRUE(f.import());
    const std::string settings = readFile(f.context.settingsPath());
    EXPECT_EQ(settings.find("Lang=1"), std::string::npos) << settings;
}

TEST(ChannelCsvCommands, ExportWritesTheList) {
    CsvCommandFixture f;
    f.prompter.saveChoices.push_back(f.path("out.csv"));
    ASSERT_TRUE(ExportChannelsCsv(f.context));
    // With no file name set in the context, the save dialog offers the plain name channels.csv.
    EXPECT_EQ(f.prompter.saveRequests.at(0).presetPath, "channels.csv");
    EXPECT_TRUE(f.prompter.saveRequests.at(0).confirmOverwrite);
    EXPECT_EQ(readFile(f.path("out.csv")), ExportChannelCsv(f.context));
    EXPECT_TRUE(f.prompter.messages.empty());

    // The folder does not exist, so the file cannot be created: the command must return false and
    // say so in one critical message.
    f.prompter.saveChoices.push_back(f.path("missing-folder/out.csv"));
    EXPECT_FALSE(ExportChannelsCsv(f.context));
    ASSERT_EQ(f.prompter.messages.size(), 1u);
    EXPECT_EQ(f.prompter.messages[0].icon, Icon::Critical);
}

TEST(ChannelCsvCommands, MenuToolsCommitTheOpenEditFirst) {
    CsvCommandFixture f;
    std::vector<std::string> calls;
    auto commit = [&] { calls.push_back("commit"); };
    // A tool that is not one of the two CSV commands gives false and must not commit the open
    // edit.
    EXPECT_FALSE(RunChannelCsvTool("miSave", f.context, commit, nullptr));
    EXPECT_TRUE(calls.empty());

    f.prompter.openChoices.push_back(kReferenceList);
    // True means that the tool was recognized, not that it succeeded: the export below is
    // cancelled at its save dialog and still gives true.
    EXPECT_TRUE(RunChannelCsvTool(kImportChannelsCsvTool, f.context, commit,
                                  [&](const MemoryImage&) { calls.push_back("replace"); },
                                  f.windows));
    f.prompter.saveChoices.push_back(std::nullopt);
    EXPECT_TRUE(RunChannelCsvTool(kExportChannelsCsvTool, f.context, commit, nullptr));
    // The commit must come before the replacement; an edit committed afterwards would be written
    // over the imported channels. The export commits too, so that its list includes the cell being
    // edited.
    EXPECT_EQ(calls, (std::vector<std::string>{"commit", "replace", "commit"}));
    EXPECT_EQ(f.prompter.saveRequests.size(), 1u);
}

// Through the main window's File menu: one change of the edited image, the table shows it.
TEST(ChannelCsvCommands, FileMenuImportsIntoTheTable) {
    Shell s;
    EXPECT_EQ(s.caption(bands::kImport, kImportChannelsCsvTool).toStdString(), "Channels (CSV)…");
    EXPECT_EQ(s.caption(bands::kExport, kExportChannelsCsvTool).toStdString(), "Channels (CSV)…");
    // Clicks the real Import button, then passes on the result it set. The qualified call asks for
    // QDialog's own result code.
    s.form->listImportWindows().preview = [](frmListImport& w) {
        w.cmdImport->click();
        return w.QDialog::result() == QDialog::Accepted;
    };
    s.prompter.openChoices.push_back(kReferenceList);
    s.click(kImportChannelsCsvTool);
    EXPECT_EQ(s.prompter.texts(), std::vector<std::string>{"14 channel rows imported."});
    EXPECT_TRUE(s.context.image.IsModified());
    // Grid row 0 holds the headings and rows 1 and 2 the two VFOs, so channels start at row 3: 3 +
    // 4 is the fifth channel and 3 + 199 the 200th.
    EXPECT_EQ(s.form->channelEditor().grid()->textMatrix(3 + 4, 2), "435.02500");
    EXPECT_EQ(s.form->channelEditor().grid()->textMatrix(3 + 199, 14), "LAST");
    // The menu caption must change with the language while the window stays open.
    s.click("miChinese");
    EXPECT_EQ(s.caption(bands::kImport, kImportChannelsCsvTool).toStdString(), "信道 (CSV)…");
}

// A repeater directory's export through the preview: Cancel changes nothing, Import is one step
// that Undo takes back whole.
TEST(ChannelCsvCommands, ADirectoryExportThroughThePreview) {
    Shell s;
    const MemoryImage before = s.context.image;
    const std::string list = RADIOCPS_SOURCE_DIR "/tests/data/lists/repeater_directory.csv";
    std::vector<std::string> seen;
    // Both runs make the same choices in the preview and differ only in the button pressed.
    // `import` is captured by value because the callback stays in the form's windows after this
    // call has returned.
    auto press = [&](bool import) {
        s.form->listImportWindows().preview = [&seen, import](frmListImport& w) {
            // Each run notes the summary twice, before and after the distance choice, so the first
            // run leaves two entries.
            seen.push_back(w.lblSummary->text().toStdString());
            EXPECT_FALSE(w.optAsListed->isEnabled()) << "a directory names no channels";
            EXPECT_TRUE(w.optAppend->isChecked());
            EXPECT_GT(w.changeCount(), 0);
            EXPECT_EQ(w.lstRefused->count(), 1);
            // Only the rows near Springfield: the preview follows the choice.
            w.txtNear->setText("42.10, -72.59");
            w.chkNear->setChecked(true);
            seen.push_back(w.lblSummary->text().toStdString());
            (import ? w.cmdImport : w.cmdCancel)->click();
            return w.QDialog::result() == QDialog::Accepted;
        };
        s.prompter.openChoices.push_back(list);
        s.click(kImportChannelsCsvTool);
    };
    press(false);
    EXPECT_EQ(s.context.image.bytes(), before.bytes());
    // A cancelled import must not leave an empty step in the undo history either.
    EXPECT_FALSE(s.context.history.canUndo());
    EXPECT_TRUE(s.prompter.messages.empty());
    ASSERT_EQ(seen.size(), 2u);
    // Of the 7 rows one is refused, which leaves 6 to import.
    EXPECT_TRUE(seen[0].starts_with("read as a repeater directory export, 7 rows; 6 rows to "
                                    "import, "))
        << seen[0];
    // The distance choice divides those 6 into 4 within 50 km and 2 farther, and only the 4 remain
    // to import.
    EXPECT_TRUE(seen[1].starts_with("read as a repeater directory export, 7 rows; 4 within 50 km, "
                                    "nearest first (2 farther); 4 rows to import, "))
        << seen[1];

    press(true);
    EXPECT_NE(s.context.image.bytes(), before.bytes());
    ASSERT_TRUE(s.context.history.canUndo());
    s.click("miUndo");
    EXPECT_EQ(s.context.image.bytes(), before.bytes()) << "one step takes the whole import back";
    // Nothing is left to undo after one step, so the import was not recorded channel by channel.
    EXPECT_FALSE(s.context.history.canUndo());
}
