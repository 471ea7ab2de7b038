// Read from Radio through the program's own transfer window, a real serial port and the
// simulated radio: only a read that completes changes the file.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/radio_transfer.h"
#include "core/data_file.h"
#include "link/frm_clone.h"
#include "tests/app/shell_fixture.h"
#include "tools/support/sim_process.h"

namespace radiocps {
namespace {

using testing::RecordingLauncher;
using testing::ScriptedPrompter;
using testing::Shell;

// A radio whose every byte differs from the program's image, but for the band limits.
MemoryImage RadioMemory(const MemoryImage& program) {
    MemoryImage radio = program;
    for (std::size_t a = 0; a < radio.size(); ++a)
        if (a < 0x0F80 || a > 0x0F85) radio.set(a, std::uint8_t(~program.at(a)));
    return radio;
}

struct ProgramWithRadio {
    Shell shell{std::string(), false};
    std::vector<std::string> opened;
    std::unique_ptr<frmClone> clone;
    std::unique_ptr<CloneWindowTransfer> transfer;
    std::unique_ptr<MainForm> form;
    std::string radioFile;

    ProgramWithRadio() {
        StartProgram(shell.context, shell.folder);
        shell.context.prompter = &shell.prompter;
        clone = std::make_unique<frmClone>(shell.context);
        transfer = std::make_unique<CloneWindowTransfer>(*clone);
        form =
            std::make_unique<MainForm>(shell.context, transfer.get(),
                                       std::make_unique<RecordingLauncher>(shell.context, opened));
        CloneEngine& engine = clone->engine();
        engine.recvInterval = 100;  // long periods: a busy machine must not fake a silence
        engine.tickCountMax = 3;
        radioFile = shell.path("radio.dat");
        EXPECT_FALSE(SaveImageFile(RadioMemory(shell.context.image), radioFile).has_value());
    }

    // Read from Radio with the given simulator options; the prompter answers OK to the
    // question, then Cancel to "Connection Fail!".
    void read(QStringList simOptions) {
        SimProcess sim(simOptions << "--image" << QString::fromStdString(radioFile),
                       RADIOCPS_BIN_DIR);
        ASSERT_FALSE(sim.device().empty()) << sim.errorOutput();
        clone->engine().portDevice = sim.device();
        shell.prompter.answers = {Answer::Ok, Answer::Cancel};
        form->ToolClicked(QStringLiteral("miRead"));
    }
    std::vector<std::string> texts() const { return shell.prompter.texts(); }
};

TEST(ReadFromRadio, OnlyACompletedReadChangesTheFile) {
    ProgramWithRadio p;
    MemoryImage& image = p.shell.context.image;
    const MemoryImage before = image;
    ASSERT_FALSE(image.IsModified());

    struct Case {
        const char* what;
        QStringList sim;
        int cancelAtBlock;  // the user presses Cancel once this block is asked for; -1 never
    };
    const Case cases[] = {
        {"silent at the handshake", {"--silent-after", "0"}, -1},
        {"silent at block 10", {"--silent-after", "13"}, -1},  // handshake, model, identity, 0-9
        {"silent at block 300", {"--silent-after", "303"}, -1},
        {"Cancel pressed at block 100", {"--pace"}, 100},
    };
    for (const Case& c : cases) {
        p.shell.prompter.messages.clear();
        QTimer cancel;
        if (c.cancelAtBlock >= 0) {
            QObject::connect(&cancel, &QTimer::timeout, [&] {
                if (p.clone->engine().currentStep() >= c.cancelAtBlock) p.clone->Command2->click();
            });
            cancel.start(1);
        }
        p.read(c.sim);
        cancel.stop();

        const std::vector<std::string> fail{"Read data from radio.\r\nDo you wish to continue?",
                                            "Connection Fail!"};
        EXPECT_EQ(p.texts(),
                  c.cancelAtBlock >= 0 ? std::vector(fail.begin(), fail.begin() + 1) : fail)
            << c.what;
        EXPECT_TRUE(image.bytes() == before.bytes()) << c.what;
        EXPECT_TRUE(image.shadow() == before.shadow()) << c.what;
        EXPECT_FALSE(image.IsModified()) << c.what;
    }

    // The same program and radio with nothing in the way: the read lands, snapshot and all.
    p.shell.prompter.messages.clear();
    p.read({});
    EXPECT_EQ(p.texts().back(), "Reading Complete!");
    EXPECT_EQ(image.at(0x14F5), std::uint8_t(~before.at(0x14F5)));  // the hardware version block
    EXPECT_EQ(image.at(0x14E0), before.at(0x14E0));                 // the ESN block is not read
    EXPECT_FALSE(image.IsModified());
}

}  // namespace
}  // namespace radiocps
