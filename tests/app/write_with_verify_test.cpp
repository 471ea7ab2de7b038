// Write to Radio with "verify after writing" and "back up before writing", and Program > Verify
// with Radio, through the program's own session window, a real serial port and the simulated
// radio.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/compare_commands.h"
#include "app/radio_transfer.h"
#include "core/codecs.h"
#include "core/data_file.h"
#include "link/frm_clone.h"
#include "link/identity_model.h"
#include "link/standard_folders.h"
#include "register/register_use.h"
#include "tests/app/shell_fixture.h"
#include "tools/support/sim_process.h"

namespace radiocps {
namespace {

using testing::RecordingLauncher;
using testing::Shell;

struct ProgramWithRadio {
    Shell shell{std::string(), false};
    std::vector<std::string> opened;
    std::unique_ptr<frmClone> clone;
    std::unique_ptr<CloneWindowTransfer> transfer;
    std::unique_ptr<MainForm> form;
    MemoryImage radio;

    ProgramWithRadio() {
        StartProgram(shell.context, shell.folder);
        shell.context.prompter = &shell.prompter;
        shell.context.sessionOptions.VerifyAfterWrite = true;
        shell.context.sessionOptions.BackupBeforeWrite = true;
        clone = std::make_unique<frmClone>(shell.context);
        transfer = std::make_unique<CloneWindowTransfer>(*clone, &shell.context);
        form =
            std::make_unique<MainForm>(shell.context, transfer.get(),
                                       std::make_unique<RecordingLauncher>(shell.context, opened));
        clone->engine().recvInterval = 100;  // long periods: a busy machine must not fake a silence
        clone->engine().tickCountMax = 3;
        // The radio holds other channel bytes than the program, so that the write changes them.
        radio = shell.context.image;
        for (std::size_t a = 0x0000; a < 0x0C80; ++a) radio.set(a, std::uint8_t(~radio.at(a)));
    }

    // Clicks the tool with a simulator holding `radio` on the port, started with these options.
    void clickWithRadio(const char* tool, QStringList simOptions) {
        const std::string radioFile = shell.path("radio.dat");
        EXPECT_FALSE(SaveImageFile(radio, radioFile).has_value());
        SimProcess sim(simOptions << "--image" << QString::fromStdString(radioFile),
                       RADIOCPS_BIN_DIR);
        EXPECT_FALSE(sim.device().empty()) << sim.errorOutput();
        clone->engine().portDevice = sim.device();
        shell.prompter.messages.clear();
        form->ToolClicked(QString::fromLatin1(tool));
    }

    // Write to Radio, confirmed: the last message.
    std::string write(QStringList simOptions) {
        clickWithRadio("miWrite", simOptions);
        return shell.prompter.messages.empty() ? std::string()
                                               : shell.prompter.messages.back().text;
    }

    // Program > Verify with Radio: what the compare window showed (none when it did not come up).
    std::optional<Comparison> verify(QStringList simOptions = {}) {
        std::optional<Comparison> shown;
        form->compareCommands().show = [&](frmCompare& w) { shown = w.comparison(); };
        clickWithRadio("miVerify", simOptions);
        return shown;
    }
};

// The radio keeps one block wrong: the program does not say "Write Successful!"; its message
// names the block, the fields that differ and the backup it kept, and that backup is there.
TEST(WriteWithVerify, ARadioKeepingOneBlockWrongIsReportedWithFieldsAndBackup) {
    ProgramWithRadio p;
    const std::string said = p.write({"--corrupt-block", "1"});
    EXPECT_EQ(said.find("Write Successful!"), std::string::npos) << said;
    EXPECT_NE(said.find("Verify failed"), std::string::npos) << said;
    EXPECT_NE(said.find("Differing blocks: 0x0010-0x001F"), std::string::npos) << said;
    EXPECT_NE(said.find("channels[1].rxFreq: 145.02500 -> "), std::string::npos) << said;

    const std::string folder = StandardBackupFolder(p.shell.context);
    const auto at = said.find("Backup: ");
    ASSERT_NE(at, std::string::npos) << said;
    const std::string name = said.substr(at + 8, said.find('\r', at) - at - 8);
    MemoryImage backup;
    ASSERT_FALSE(ReadImageFile(folder + name, backup.bytes(), 0).has_value()) << folder + name;
    EXPECT_EQ(backup.at(0x0123), p.radio.at(0x0123));  // what the radio held before the write
}

// A radio that falls silent while being verified is reported as such: the write had completed.
TEST(WriteWithVerify, SilenceWhileVerifyingSaysTheWriteHadCompleted) {
    ProgramWithRadio p;
    // Transfers: identity 1, backup 2, write 3, verify 4.
    const std::string said = p.write({"--silent-from-transfer", "4:10"});
    EXPECT_EQ(said, "Connection Fail! (while verifying; the write had completed)");
}

// The radio holds the file: the window says so, and the read is kept as a backup.
TEST(VerifyWithRadio, ARadioHoldingTheFileIsReportedTheSameWithItsBackup) {
    ProgramWithRadio p;
    p.radio = p.shell.context.image;
    const std::optional<Comparison> shown = p.verify();
    ASSERT_TRUE(shown.has_value()) << (p.shell.prompter.messages.empty()
                                           ? std::string("no message")
                                           : p.shell.prompter.messages.back().text);
    EXPECT_TRUE(shown->rows.empty());
    EXPECT_EQ(shown->sameText, "The radio holds what this file holds.");
    const auto at = shown->heading.find("Backup: ");
    ASSERT_NE(at, std::string::npos) << shown->heading;
    EXPECT_TRUE(std::filesystem::exists(StandardBackupFolder(p.shell.context) +
                                        shown->heading.substr(at + 8)));
    EXPECT_FALSE(p.shell.context.image.IsModified());
}

// A radio with another channel 1 and a byte outside what a write covers: only the channel is
// listed, the radio's value first; the program's image is untouched.
TEST(VerifyWithRadio, ADifferentRadioListsTheFieldsTheWriteWouldChange) {
    ProgramWithRadio p;
    p.radio = p.shell.context.image;
    EncodeFrequency(p.radio, 1, 0, "146.52000");
    const MemoryImage before = p.shell.context.image;
    const std::optional<Comparison> shown = p.verify();
    ASSERT_TRUE(shown.has_value());
    ASSERT_EQ(shown->rows.size(), 1u);
    EXPECT_EQ(shown->rows[0].field, "Channel 1 RX Freq");
    EXPECT_EQ(shown->rows[0].left, "146.52000");
    EXPECT_EQ(shown->rows[0].right, DecodeFrequency(before, 1, 0));
    EXPECT_EQ(shown->captions.left, "Radio");
    EXPECT_EQ(p.shell.context.image.bytes(), before.bytes());
    EXPECT_TRUE(p.shell.prompter.messages.empty()) << p.shell.prompter.messages.front().text;
}

// A radio that does not answer: "Connection Fail!", what to check, and no compare window.
TEST(VerifyWithRadio, ASilentRadioShowsNoComparison) {
    ProgramWithRadio p;
    EXPECT_FALSE(p.verify({"--silent-from-transfer", "1"}).has_value());
    const std::vector<std::string> said = p.shell.prompter.texts();
    ASSERT_GE(said.size(), 2u);
    EXPECT_NE(said[said.size() - 2].find("Connection Fail!"), std::string::npos);
    // It never answered the handshake: what to check.
    EXPECT_TRUE(said.back().starts_with("No answer from the radio: check that it is switched on"))
        << said.back();
}

// Radio History's Restore to Radio: after a write, the radio gets back byte for byte what it
// held before, as a session of its own that names the session it undid.
TEST(RestoreToRadio, GivesTheRadioBackWhatItHeldBeforeTheWrite) {
    ProgramWithRadio p;
    StoreIdentity(p.radio, "SN-77", "HW");
    const MemoryImage before = p.radio;
    const std::string afterWrite = p.shell.path("after-write.dat");
    const std::string said = p.write({"--save", QString::fromStdString(afterWrite)});
    ASSERT_NE(said.find("Write Successful!"), std::string::npos) << said;
    std::string error;
    const auto reg = OpenRegister(p.shell.context, "", error);
    ASSERT_TRUE(reg) << error;
    const auto written = reg->sessions({}, error);
    ASSERT_TRUE(written && !written->empty()) << error;
    ASSERT_EQ(written->front().command, "write");
    const std::int64_t writeSession = written->front().id;

    ASSERT_FALSE(ReadImageFile(afterWrite, p.radio.bytes(), 0).has_value());
    ASSERT_NE(p.radio.bytes(), before.bytes());
    const std::string radioFile = p.shell.path("radio.dat");
    const std::string afterRestore = p.shell.path("after-restore.dat");
    ASSERT_FALSE(SaveImageFile(p.radio, radioFile).has_value());
    SimProcess sim({"--image", QString::fromStdString(radioFile), "--save",
                    QString::fromStdString(afterRestore)},
                   RADIOCPS_BIN_DIR);
    p.clone->engine().portDevice = sim.device();
    p.shell.prompter.messages.clear();
    EXPECT_TRUE(p.transfer->runRestore(writeSession));
    ASSERT_FALSE(p.shell.prompter.messages.empty());
    EXPECT_NE(p.shell.prompter.messages.back().text.find(
                  "The radio holds again what it held before session " +
                  std::to_string(writeSession)),
              std::string::npos)
        << p.shell.prompter.messages.back().text;
    MemoryImage radioNow;
    ASSERT_FALSE(ReadImageFile(afterRestore, radioNow.bytes(), 0).has_value());
    EXPECT_EQ(radioNow.bytes(), before.bytes());
    const auto all = reg->sessions({}, error);
    ASSERT_TRUE(all.has_value()) << error;
    EXPECT_EQ(all->front().command, "restore");
    EXPECT_EQ(all->front().sourceSession, writeSession);
    EXPECT_EQ(all->front().result, "ok");

    // Another radio is refused, and the program says why.
    StoreIdentity(p.radio, "SN-78", "HW");
    ASSERT_FALSE(SaveImageFile(p.radio, radioFile).has_value());
    SimProcess other({"--image", QString::fromStdString(radioFile)}, RADIOCPS_BIN_DIR);
    p.clone->engine().portDevice = other.device();
    p.shell.prompter.messages.clear();
    EXPECT_FALSE(p.transfer->runRestore(writeSession));
    ASSERT_EQ(p.shell.prompter.messages.size(), 1u);
    EXPECT_EQ(p.shell.prompter.messages[0].text,
              "the radio's ESN is SN-78, session " + std::to_string(writeSession) +
                  " was with SN-77: nothing written");
}

}  // namespace
}  // namespace radiocps
