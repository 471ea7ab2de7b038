// New, Open, Save and Exit with and without unsaved edits, through the main window's tools.
#include "app/file_commands.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "app/compare_commands.h"
#include "app/printing/channel_sheet.h"
#include "app/tool_layout.h"
#include "app/tool_pack.h"
#include "core/codecs.h"
#include "core/data_file.h"
#include "editors/channels/channel_operations.h"
#include "editors/channels/frm_channel.h"
#include "tests/app/shell_fixture.h"
#include "widgets/editor_grid.h"

using namespace radiocps;
using namespace radiocps::testing;

namespace {

// A data file that differs from the default one.
std::string MakeOtherFile(Shell& s, const std::string& name) {
    // Works on a copy, so the shell's own image keeps its byte. A test that later finds 0x5A at
    // 0x1F00 in the shell's image knows that this file was really loaded.
    MemoryImage other = s.context.image;
    other.set(0x1F00, 0x5A);
    std::string path = s.path(name);
    // The saver returns an optional error, so an empty result means the file was written.
    EXPECT_FALSE(SaveImageFile(other, path).has_value());
    return path;
}

// Sends the close event straight to the main window and reports the verdict of its handler. A
// QCloseEvent starts out accepted, so false means the handler refused it. Unlike QWidget::close(),
// this does not hide the window afterwards.
bool Closes(Shell& s) {
    QCloseEvent event;
    QCoreApplication::sendEvent(s.form.get(), &event);
    return event.isAccepted();
}

}  // namespace

// The band text comes from the argument and the file name from the context. Only the last part of
// a path is shown, whether it is split by '/' or by '\\': "C:\\CPS\\fleet.dat" gives "fleet.dat",
// the same as a bare name.
TEST(FileCommands, CaptionNamesBandAndFile) {
    Shell s;
    struct Case {
        const char* band;
        std::string file;
        std::string caption;
    } cases[] = {
        {"136-174", kUntitled, "radiocps[136-174 MHz] [File Name: Untitled]"},
        {"400-470", "/home/dealer/radios/site A.dat",
         "radiocps[400-470 MHz] [File Name: site A.dat]"},
        {"136-174 & 400-470", "C:\\CPS\\fleet.dat",
         "radiocps[136-174 & 400-470 MHz] [File Name: fleet.dat]"},
        {"136-174", "fleet.dat", "radiocps[136-174 MHz] [File Name: fleet.dat]"},
    };
    for (const Case& c : cases) {
        s.context.CurrentFileName = c.file;
        EXPECT_EQ(ComposeCaption(s.context, c.band), c.caption);
    }
    s.context.settings.SoftName.clear();
    // Without a program name the caption starts directly with the band's bracket, with no space
    // left over in front.
    EXPECT_EQ(ComposeCaption(s.context, "136-174").front(), '[');
}

// "Untitled" is the caption's own word in both languages; the status bar, the compare window and
// the printed sheet say it in the user's language.
TEST(FileCommands, AnUntitledImageIsNamedInTheUsersLanguage) {
    Shell s;
    s.click("miChinese");
    ASSERT_EQ(s.context.CurrentFileName, kUntitled);
    // Only the end is compared, because the label before the colon is translated while the name
    // after it is not.
    EXPECT_TRUE(s.title().ends_with(": Untitled]")) << s.title();
    auto* status = s.form->findChild<QLabel*>("lblStatusFile");
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->text().endsWith(QString::fromUtf8("未命名")))
        << status->text().toStdString();
    EXPECT_TRUE(CompareWithFileComparison(s.context, s.context.image, "b.dat")
                    .heading.starts_with("本文件：未命名\n"));
    EXPECT_EQ(printing::BuildChannelSheet(s.context, "").facts[1].second, "未命名");
    s.click("miEnglish");
    // The same label object is read again, so the switch has to rewrite the text in place.
    EXPECT_TRUE(status->text().endsWith("Untitled")) << status->text().toStdString();
}

TEST(FileCommands, NewAsksThenLoadsTheDefaultFileAsUntitled) {
    Shell s;
    // A name other than the untitled one, so that the check after OK proves that New reset it.
    s.context.CurrentFileName = s.path("old.dat");
    s.touchImage();
    s.prompter.answers = {Answer::Cancel};
    s.click("miNew");
    ASSERT_EQ(s.prompter.messages.size(), 1u);
    const Message& m = s.prompter.messages[0];
    EXPECT_EQ(m.text, "Clear All Data!");
    EXPECT_EQ(m.title, std::optional<std::string>("radiocps"));
    EXPECT_EQ(m.icon, Icon::Exclamation);
    EXPECT_EQ(m.buttons, Buttons::OkCancel);
    // Enter presses the default button, so a reflex keypress keeps the data.
    EXPECT_EQ(m.defaultButton, std::optional<Answer>(Answer::Cancel));
    EXPECT_TRUE(s.context.image.IsModified()) << "Cancel changes nothing";

    s.prompter.answers = {Answer::Ok};
    s.click("miNew");
    // The edit made before the first click is gone: the default file was loaded and its bytes
    // became the saved state.
    EXPECT_FALSE(s.context.image.IsModified());
    EXPECT_EQ(s.context.CurrentFileName, kUntitled);
    EXPECT_EQ(s.title(), "radiocps[136-174 & 400-470 MHz] [File Name: Untitled]");
}

TEST(FileCommands, OpenLoadsAChosenFile) {
    Shell s;
    std::string other = MakeOtherFile(s, "other.dat");
    s.prompter.openChoices = {other};
    s.click("miOpen");
    EXPECT_TRUE(s.prompter.messages.empty()) << "nothing unsaved: no question";
    ASSERT_EQ(s.prompter.openRequests.size(), 1u);
    // The dialog is offered the current file name, which at this point is still the untitled one.
    EXPECT_EQ(s.prompter.openRequests[0].presetPath, kUntitled);
    EXPECT_EQ(s.prompter.openRequests[0].filter, "Data File(*.dat)|*.dat");
    EXPECT_EQ(s.context.image.at(0x1F00), 0x5A);
    EXPECT_FALSE(s.context.image.IsModified());
    EXPECT_EQ(s.context.CurrentFileName, other);
    EXPECT_EQ(s.title(), "radiocps[136-174 & 400-470 MHz] [File Name: other.dat]");

    // A file of the wrong size: the loader's message, and everything stays.
    WriteWholeFile(s.path("short.dat"), "too short");
    s.prompter.openChoices = {s.path("short.dat")};
    s.click("miOpen");
    // This is the first message of the whole test, since the successful open before it raised
    // none.
    ASSERT_EQ(s.prompter.messages.size(), 1u);
    EXPECT_EQ(s.prompter.messages[0].text, "Incorrect File Type.");
    EXPECT_EQ(s.context.CurrentFileName, other);
    // The marker byte of the earlier file is still there, so a rejected file must not have
    // overwritten the image on its way to the error.
    EXPECT_EQ(s.context.image.at(0x1F00), 0x5A);
}

// Each case gets its own shell with an edited image and scripts both the answer to the question
// and the outcome of the save dialog. The open dialog may appear only after No, or after Yes with
// a save that went through.
TEST(FileCommands, OpenWithUnsavedEditsFollowsTheAnswer) {
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        std::optional<std::string> saveChoice;
        bool saved;
        bool openDialog;
    } cases[] = {
        {"cancel", {Answer::Cancel}, std::nullopt, false, false},
        {"no", {Answer::No}, std::nullopt, false, true},
        {"yes, saved", {Answer::Yes}, std::string("kept.dat"), true, true},
        // Opening after a cancelled save would throw the edits away.
        {"yes, save cancelled", {Answer::Yes}, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell s;
        s.touchImage();
        s.prompter.answers = {c.answers.begin(), c.answers.end()};
        if (c.saveChoice)
            s.prompter.saveChoices = {s.path(*c.saveChoice)};
        else
            s.prompter.saveChoices = {std::nullopt};
        s.click("miOpen");
        ASSERT_GE(s.prompter.messages.size(), 1u);
        EXPECT_EQ(s.prompter.messages[0].text, "File hasn't been saved, save it now?");
        EXPECT_EQ(s.prompter.messages[0].buttons, Buttons::YesNoCancel);
        EXPECT_EQ(s.prompter.messages[0].icon, Icon::Exclamation);
        EXPECT_EQ(s.prompter.openRequests.size(), c.openDialog ? 1u : 0u);
        // The file chosen in the save dialog must hold the whole image, not just exist.
        if (c.saveChoice)
            EXPECT_EQ(ReadWholeFile(s.path(*c.saveChoice)).size(), MemoryImage::size());
        // In the "no" case the open dialog appears but no file was queued for it, so the edits are
        // still in the image: answering No does not by itself discard them.
        EXPECT_EQ(s.context.image.IsModified(), !c.saved);
    }
}

// Three saves run one after another on the same shell, each starting from what the last one left.
// The image therefore has to stay modified through the cancelled and the failed save until the
// third one succeeds.
TEST(FileCommands, SaveWritesOrFailsLoudlyOrCancelsSilently) {
    Shell s;
    s.touchImage();
    // Cancelled: silent, nothing changes.
    s.prompter.saveChoices = {std::nullopt};
    s.click("miSave");
    EXPECT_TRUE(s.prompter.messages.empty());
    EXPECT_TRUE(s.context.image.IsModified());
    // The request is recorded although the dialog was cancelled, which lets its preset name and
    // filter be checked.
    ASSERT_EQ(s.prompter.saveRequests.size(), 1u);
    EXPECT_EQ(s.prompter.saveRequests[0].presetPath, kUntitled);
    EXPECT_EQ(s.prompter.saveRequests[0].filter, "ZIZ Data Files (*.dat)|*.dat");
    EXPECT_TRUE(s.prompter.saveRequests[0].confirmOverwrite);

    // Failed: the system's reason, in a critical box; the name and the edits stay.
    s.prompter.saveChoices = {s.path("no such folder/x.dat")};
    s.click("miSave");
    ASSERT_EQ(s.prompter.messages.size(), 1u);
    EXPECT_EQ(s.prompter.messages[0].icon, Icon::Critical);
    // The wording comes from the system and differs between machines, so the test asks only for
    // some text.
    EXPECT_FALSE(s.prompter.messages[0].text.empty());
    EXPECT_EQ(s.context.CurrentFileName, kUntitled);
    EXPECT_TRUE(s.context.image.IsModified());

    // Saved: the bytes, the snapshot, the name, and the caption naming it.
    s.prompter.saveChoices = {s.path("fleet")};
    s.click("miSave");
    // Still the one message of the failed save: a successful save says nothing.
    EXPECT_EQ(s.prompter.messages.size(), 1u);
    std::string bytes = ReadWholeFile(s.path("fleet"));
    // Has to stop the test on a short file, because the next check indexes the string at 0x1F00.
    ASSERT_EQ(bytes.size(), MemoryImage::size());
    // A char may be signed, so a byte of 0x80 or more would compare as a negative number without
    // the cast.
    EXPECT_EQ(std::uint8_t(bytes[0x1F00]), s.context.image.at(0x1F00));
    EXPECT_FALSE(s.context.image.IsModified());
    EXPECT_EQ(s.context.CurrentFileName, s.path("fleet")) << "no extension is added";
    EXPECT_EQ(s.title(), "radiocps[136-174 & 400-470 MHz] [File Name: fleet]");

    // The file type's name is the same in Chinese.
    s.click("miChinese");
    s.prompter.saveChoices = {std::nullopt};
    s.click("miSave");
    EXPECT_EQ(s.prompter.saveRequests.back().filter, "ZIZ Data Files (*.dat)|*.dat");
}

TEST(FileCommands, ExitAsksOnlyWithUnsavedEdits) {
    {
        Shell s;
        EXPECT_TRUE(Closes(s));
        EXPECT_TRUE(s.prompter.messages.empty());
    }
    {
        // A name still being typed in the channel table counts: it is stored first.
        Shell s;
        EditorGrid* grid = s.form->channelEditor().grid();
        // The editor is opened on the cell and given a text, but no key commits it, so the name is
        // still a draft when the close event arrives.
        grid->setCurrentCell(3, 14);
        ASSERT_TRUE(grid->beginEdit(s.form->channelEditor().textEditor()));
        s.form->channelEditor().textEditor()->setText("BASE");
        s.prompter.answers = {Answer::Cancel};
        EXPECT_FALSE(Closes(s));
        // The image had no other edit, so the question can appear only if the draft was stored
        // before the check for unsaved changes.
        EXPECT_EQ(s.prompter.messages.size(), 1u);
        EXPECT_EQ(grid->textMatrix(3, 14), "BASE");
    }
    struct Case {
        const char* name;
        Answer answer;
        std::optional<std::string> saveChoice;
        bool closes;
    } cases[] = {
        {"no", Answer::No, std::nullopt, true},
        {"cancel", Answer::Cancel, std::nullopt, false},
        {"yes, saved", Answer::Yes, std::string("exit.dat"), true},
        // Closing after a cancelled save would throw the edits away.
        {"yes, save cancelled", Answer::Yes, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shell s;
        s.touchImage();
        s.prompter.answers = {c.answer};
        // An empty choice plays a save dialog that the user cancels. It is queued for the "no" and
        // "cancel" cases too, where the outcome does not depend on it.
        s.prompter.saveChoices = {c.saveChoice ? std::optional(s.path(*c.saveChoice))
                                               : std::nullopt};
        EXPECT_EQ(Closes(s), c.closes);
        ASSERT_EQ(s.prompter.messages.size(), 1u);
        EXPECT_EQ(s.prompter.messages[0].text, "File hasn't been saved, save it now?");
    }
}

// Every way a whole new image comes in front of the user starts a new history and makes the
// image as it shows the saved state. The image here holds a channel outside its bands, which
// the table erases while it loads: that belongs to the loaded state, not to an edit.
TEST(FileCommands, EveryNewImageStartsANewHistory) {
    struct Case {
        const char* tool;
        std::vector<Answer> answers;
    } cases[] = {
        {"miNew", {Answer::Ok}},
        {"miOpen", {Answer::No}},  // the old file's edits are not saved
        {"miOpenBackup", {Answer::No}},
        {"miRead", {Answer::Ok}},
        {nullptr, {}},  // the default file at start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool ? c.tool : "start");
        // False holds back the opening of the main window, so the default file can be replaced
        // before anything loads it. Open() below does the start.
        Shell s(std::string(), false);
        MemoryImage incoming;
        EXPECT_EQ(ReadImageFile(s.path("Default_144430.dat"), incoming.bytes(), kEnglish),
                  std::nullopt);
        incoming.set(0x1F00, 0x5A);
        // 300 MHz lies between the two bands, 136-174 and 400-470, so the table has to erase
        // channel 7 when it loads this image.
        EncodeFrequencyAt(incoming, layout::channelRecord(7), "300.00000");
        const std::string path = s.path("incoming.dat");
        ASSERT_FALSE(SaveImageFile(incoming, path).has_value());
        // The same bytes reach the program by each route: as the default file for New and for the
        // start, as the chosen file for the open tools, and through the transfer hook for a read.
        ASSERT_FALSE(SaveImageFile(incoming, s.path("Default_144430.dat")).has_value());
        s.Open();
        if (c.tool) {
            // An edit of the file before, through the door every change takes.
            s.form->ApplyChange({"edit", "edit"}, [&] {
                EncodeName(s.context.image, 4, "OLD");
                s.context.image.set(0x1F00, 0x11);
            });
            s.prompter.answers = {c.answers.begin(), c.answers.end()};
            s.prompter.openChoices = {path};
            s.transfer.duringTransfer = [&](MemoryImage& read) { read = incoming; };
            s.click(c.tool);
        }
        // A copy taken before the undo below, so that a later change in the image shows up as a
        // difference.
        const MemoryImage::Bytes shown = s.context.image.bytes();
        // The edit wrote 0x11 here, so 0x5A shows that the incoming image replaced it.
        EXPECT_EQ(shown[0x1F00], 0x5A);
        EXPECT_EQ(channel_ops::ReadSlot(s.context.image, 7).record,
                  channel_ops::EmptySlot().record);
        // The erased channel makes the image differ from the file it came from. It counts as
        // unmodified only if the snapshot is taken after the table has loaded.
        EXPECT_FALSE(s.context.image.IsModified());
        EXPECT_FALSE(s.form->toolPack().isEnabled(bands::kEdit, "miUndo"));
        // Undo is clicked although it is disabled, to show that the history itself is empty and
        // not just the tool greyed out.
        s.click("miUndo");
        EXPECT_EQ(s.context.image.bytes(), shown) << "undo has nothing of the old file to put back";
    }
}
