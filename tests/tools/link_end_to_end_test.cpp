// Transfers through a real QSerialPort against the simulated radio on a pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <filesystem>

#include "core/app_context.h"
#include "core/band_limits.h"
#include "core/data_file.h"
#include "link/clone_runner.h"
#include "link/qt_serial_link.h"
#include "tests/support/scripted_prompter.h"
#include "tools/support/default_image.h"
#include "tools/support/sim_process.h"

namespace radiocps {
namespace {

// A full read covers blocks 0 to 383 of 16 bytes, which ends at 0x1800. The one block left out,
// 0x14E0 to 0x14EF, is block 334.
bool ReadByFullRead(int a) { return a < 0x1800 && !(a >= 0x14E0 && a <= 0x14EF); }
// In blocks of 16 bytes this is 0 to 236, 249 to 333 and 336 to 383. The gaps are blocks 237 to
// 248, which include the band limits at 0x0F80, and blocks 334 and 335.
bool WrittenByFullWrite(int a) {
    return a < 0x0ED0 || (a >= 0x0F90 && a < 0x14E0) || (a >= 0x1500 && a < 0x1800);
}

// Every byte but the band limits (the model identity) differs between the two images.
MemoryImage Pattern(std::uint8_t seed) {
    // The limits stay as in the default image so that program and radio agree on the band.
    // Elsewhere two images with different seeds differ at every address, because the seed is added
    // to the same product and the sum is cut to a byte. A byte that should have been copied and
    // was not can therefore not pass by chance.
    MemoryImage image = BuildDefaultImage();
    for (int a = 0; a < 0x2000; ++a)
        if (a < 0x0F80 || a > 0x0F85) image.set(a, std::uint8_t(a * 13 + seed));
    return image;
}

// Everything a transfer needs, wired together with no window. The order of the members matters:
// the engine is built from context and link, so both come before it and are destroyed after it.
// The prompter records messages, which lets a test check that there were none.
struct Rig {
    QTemporaryDir dir;
    AppContext context;
    testing::ScriptedPrompter prompter;
    QtSerialLink link;
    CloneEngine engine{context, link};
    CloneTimerDriver driver;

    Rig() {
        // Only a pointer is handed over; the prompter belongs to the Rig and lives as long as the
        // context does.
        context.prompter = &prompter;
        context.settings.SoftName = "radiocps";
        context.image = BuildDefaultImage();
        context.bands.BandType = kBandBoth;
        driver.drive(&engine);
        // Long receive periods: a busy test machine must not turn a late byte into a stall.
        engine.recvInterval = 100;
        engine.tickCountMax = 10;
    }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns the path.
    std::string saveImage(const MemoryImage& image, const char* name) {
        const std::string p = path(name);
        EXPECT_FALSE(SaveImageFile(image, p).has_value());
        return p;
    }
    // first and last are numbers of 16-byte blocks, both included: 0 and 383 stand for addresses 0
    // to 0x17FF. The engine can be run again on the same Rig, since device, direction and range
    // are set anew each time.
    CloneOutcome run(const std::string& device, int direction, int first, int last) {
        engine.portDevice = device;
        engine.CloneDirection = direction;
        engine.stepData = std::int16_t(first);
        engine.stepExit = std::int16_t(last);
        return RunClone(engine, driver, this);
    }
};

// The simulator writes its memory after the end frame; give it a moment.
std::optional<MemoryImage> WaitForSaved(const std::string& path) {
    // Polls up to 200 times with 10 ms between, about two seconds, and gives up quietly. The wait
    // keeps the event loop running.
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i) QTest::qWait(10);
    MemoryImage image;
    // A file that never appeared and one that cannot be read as an image both give nullopt, so
    // callers assert has_value() before they use the result.
    if (ReadImageFile(path, image.bytes(), 0)) return std::nullopt;
    return image;
}

TEST(LinkEndToEnd, FullReadChangesOnlyTheBlocksRead) {
    // Runs the same transfer over a plain cable and over one that returns what is sent, where the
    // program has to tell its own bytes from the replies.
    for (const char* cable : {"", "--echo"}) {
        Rig rig;
        const MemoryImage radio = Pattern(1);
        QStringList args{"--image", QString::fromStdString(rig.saveImage(radio, "radio.dat"))};
        if (*cable) args << cable;
        SimProcess sim(args, RADIOCPS_BIN_DIR);
        ASSERT_FALSE(sim.device().empty()) << sim.errorOutput();
        // Taken before the transfer, because the blocks that are not read must keep exactly these
        // bytes.
        const MemoryImage before = rig.context.image;

        ASSERT_EQ(rig.run(sim.device(), kCloneRead, 0, 383), CloneOutcome::Completed) << cable;
        // Goes on past 0x1800 to the end of the image, so a write beyond the range read is caught
        // as well.
        for (int a = 0; a < 0x2000; ++a)
            ASSERT_EQ(rig.context.image.at(a), ReadByFullRead(a) ? radio.at(a) : before.at(a))
                << cable << " address " << a;
        EXPECT_TRUE(rig.prompter.messages.empty());
        EXPECT_EQ(rig.context.FirmwareVersion, "1.0");
    }
}

TEST(LinkEndToEnd, FullWriteChangesOnlyTheBlocksWritten) {
    for (const char* cable : {"", "--echo"}) {
        Rig rig;
        const MemoryImage radio = Pattern(1);
        // A seed other than the radio's, so each byte shows which side it came from.
        rig.context.image = Pattern(2);
        // Blocks ending in 0x06 must not be acknowledged by their own echo.
        for (int block = 0; block < 384; block += 3) rig.context.image.set(block * 16 + 15, 0x06);
        const std::string saved = rig.path("saved.dat");
        QStringList args{"--image", QString::fromStdString(rig.saveImage(radio, "radio.dat")),
                         "--save", QString::fromStdString(saved)};
        if (*cable) args << cable;
        SimProcess sim(args, RADIOCPS_BIN_DIR);
        ASSERT_FALSE(sim.device().empty()) << sim.errorOutput();

        ASSERT_EQ(rig.run(sim.device(), kCloneWrite, 0, 383), CloneOutcome::Completed) << cable;
        auto after = WaitForSaved(saved);
        ASSERT_TRUE(after.has_value());
        // Checks both directions of the rule: blocks written hold the program's bytes, and all
        // others still hold the radio's.
        for (int a = 0; a < 0x2000; ++a)
            ASSERT_EQ(after->at(a), WrittenByFullWrite(a) ? rig.context.image.at(a) : radio.at(a))
                << cable << " address " << a;
    }
}

TEST(LinkEndToEnd, BurstyAdapterStillWorks) {
    Rig rig;
    const MemoryImage radio = Pattern(3);
    const std::string saved = rig.path("saved.dat");
    SimProcess sim({"--image", QString::fromStdString(rig.saveImage(radio, "radio.dat")),
                    "--chunk-ms", "16", "--save", QString::fromStdString(saved)},
                   RADIOCPS_BIN_DIR);
    ASSERT_FALSE(sim.device().empty());
    // A short range near the end of memory is enough here. The byte checked next is in block 345,
    // the last one asked for, so the read has to have gone through to the end.
    ASSERT_EQ(rig.run(sim.device(), kCloneRead, 320, 345), CloneOutcome::Completed);
    EXPECT_EQ(rig.context.image.at(345 * 16 + 3), radio.at(345 * 16 + 3));
    // The read's end frame saved the memory too: only the write's saving is waited for.
    std::filesystem::remove(saved);
    // Blocks 230 to 252 reach across the gap that a write leaves at 237 to 248. Block 249 is the
    // first after the gap and must hold the program's byte; block 240 lies inside it and must keep
    // the radio's.
    ASSERT_EQ(rig.run(sim.device(), kCloneWrite, 230, 252), CloneOutcome::Completed);
    auto after = WaitForSaved(saved);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->at(249 * 16), rig.context.image.at(249 * 16));
    EXPECT_EQ(after->at(240 * 16), radio.at(240 * 16));
}

// A radio that waits half a receive period before each reply is still read and written whole.
TEST(LinkEndToEnd, RadioReplyingAfterHalfAReceivePeriodStillWorks) {
    Rig rig;
    // Replaces the 100 set by the Rig, so that the 20 ms reply delay below is half of a period.
    rig.engine.recvInterval = 40;
    const MemoryImage radio = Pattern(4);
    const std::string saved = rig.path("saved.dat");
    SimProcess sim({"--image", QString::fromStdString(rig.saveImage(radio, "radio.dat")),
                    "--reply-delay-ms", "20", "--save", QString::fromStdString(saved)},
                   RADIOCPS_BIN_DIR);
    ASSERT_FALSE(sim.device().empty()) << sim.errorOutput();

    ASSERT_EQ(rig.run(sim.device(), kCloneRead, 0, 383), CloneOutcome::Completed);
    for (int a = 0; a < 0x1800; ++a)
        if (ReadByFullRead(a)) ASSERT_EQ(rig.context.image.at(a), radio.at(a)) << "address " << a;
    // A new image for the way back: after the read the program holds the radio's bytes, and
    // writing those would prove nothing.
    rig.context.image = Pattern(5);
    std::filesystem::remove(saved);  // saved after the read: only the write's saving counts
    ASSERT_EQ(rig.run(sim.device(), kCloneWrite, 0, 383), CloneOutcome::Completed);
    auto after = WaitForSaved(saved);
    ASSERT_TRUE(after.has_value());
    for (int a = 0; a < 0x1800; ++a)
        if (WrittenByFullWrite(a))
            ASSERT_EQ(after->at(a), rig.context.image.at(a)) << "address " << a;
    EXPECT_TRUE(rig.prompter.messages.empty());
}

// The simulated radio tells its band from its own memory, not from the program's reading of
// it: writing a file to a radio that holds the same band block passes the band check.
TEST(LinkEndToEnd, RadioReportsTheBandItsMemoryNames) {
    struct Case {
        const char* band;
        std::array<std::uint8_t, 6> block;
    } cases[] = {
        {"both", {0x13, 0x17, 0x64, 0x40, 0x47, 0x00}},
        {"136-174", {0x13, 0x17, 0x64, 0x00, 0x00, 0x00}},
        {"400-470", {0x40, 0x47, 0x00, 0x13, 0x17, 0x64}},
        {"erased", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        Rig rig;
        // The block goes into the program's image, and the radio is then started from that same
        // image, so both sides hold the same six bytes.
        for (std::size_t i = 0; i < c.block.size(); ++i)
            rig.context.image.set(0x0F80 + i, c.block[i]);
        // Takes the limits from the changed image, replacing those set by the Rig; otherwise the
        // program would go on with the band of the default image.
        ReadBandLimits(rig.context.image, rig.context.bands);
        SimProcess sim(
            {"--image", QString::fromStdString(rig.saveImage(rig.context.image, "radio.dat"))},
            RADIOCPS_BIN_DIR);
        ASSERT_FALSE(sim.device().empty());
        // Two blocks are enough, since the band check is what matters. They lie just after block
        // 248, which holds the band bytes and is not written itself.
        EXPECT_EQ(rig.run(sim.device(), kCloneWrite, 249, 250), CloneOutcome::Completed) << c.band;
        EXPECT_TRUE(rig.prompter.messages.empty()) << c.band;
    }
}

// Two ways to lose the radio: it stops answering while the port stays, or its process is killed
// and the port goes with it. Both must end as ConnectionFailed with one message.
TEST(LinkEndToEnd, RadioFallingSilentOrPulledFailsCleanly) {
    {
        Rig rig;
        // Fewer periods without an answer than the Rig allows, so the failure comes sooner.
        rig.engine.tickCountMax = 3;
        SimProcess sim({"--silent-after", "40", "--image",
                        QString::fromStdString(rig.saveImage(rig.context.image, "r.dat"))},
                       RADIOCPS_BIN_DIR);
        ASSERT_FALSE(sim.device().empty());
        EXPECT_EQ(rig.run(sim.device(), kCloneRead, 0, 383), CloneOutcome::ConnectionFailed);
        EXPECT_EQ(rig.prompter.texts(), std::vector<std::string>{"Connection Fail!"});
        // A failed transfer has to release the port, or the next attempt would find it busy.
        EXPECT_FALSE(rig.link.isOpen());
    }
    {
        Rig rig;
        rig.engine.tickCountMax = 3;
        SimProcess sim({"--pace", "--image",
                        QString::fromStdString(rig.saveImage(rig.context.image, "r.dat"))},
                       RADIOCPS_BIN_DIR);
        ASSERT_FALSE(sim.device().empty());
        // The timer fires inside the event loop of the transfer, so the kill comes in the middle
        // of it. The simulator is paced to make sure the read has not finished by then.
        QTimer::singleShot(300, [&] { sim.kill(); });
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(rig.run(sim.device(), kCloneRead, 0, 383), CloneOutcome::ConnectionFailed);
        // A generous bound: it is there to catch a transfer that hangs, not to measure speed.
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(rig.prompter.texts(), std::vector<std::string>{"Connection Fail!"});
    }
}

// A simulator that the machine holds back (here: stopped for 400 ms in the middle of a read)
// says so in its timing log, and the harness check calls the failure a stall.
TEST(LinkEndToEnd, SimulatorHeldBackNotesItInItsTimingLog) {
    Rig rig;
    rig.engine.tickCountMax = 3;
    const std::string log = rig.path("timing.log");
    SimProcess sim({"--pace", "--timing-log", QString::fromStdString(log), "--late-ms", "5",
                    "--image", QString::fromStdString(rig.saveImage(rig.context.image, "r.dat"))},
                   RADIOCPS_BIN_DIR);
    ASSERT_FALSE(sim.device().empty());
    const pid_t pid = pid_t(sim.processId());
    // Started only when the stop signal is sent, so it also tells whether that ever happened.
    QElapsedTimer stopped;
    // SIGSTOP cannot be caught or ignored, so the simulator is held without a chance to log
    // anything until it is continued.
    QTimer::singleShot(300, [&] {
        ::kill(pid, SIGSTOP);
        stopped.start();
    });
    // The outcome is not checked, since this test is about what the log says afterwards.
    rig.run(sim.device(), kCloneRead, 0, 383);
    // Invalid if the read ended before the 300 ms were up; the simulator was then never stopped
    // and the rest would test nothing.
    ASSERT_TRUE(stopped.isValid());
    // Waits for what is left of the 400 ms. If the run returned 300 ms after the stop, that is 100
    // ms more; if it took longer than 400 ms, max() makes the wait zero.
    QTest::qWait(std::max(0, 400 - int(stopped.elapsed())));
    ::kill(pid, SIGCONT);
    QTest::qWait(100);  // time to write its log line

    QProcess check;
    // The last argument, 100, is the receive period set by the Rig: a stall has to be at least
    // that long to explain a failed transfer.
    check.start("bash", {RADIOCPS_SOURCE_DIR "/bench/harness_stall.sh", QString::fromStdString(log),
                         "0", "100"});
    ASSERT_TRUE(check.waitForFinished(10000));
    EXPECT_EQ(check.exitCode(), 0) << "no stall of a receive period found in the log";
    // The script prints the length of the stall in milliseconds. The simulator was held for 400,
    // and 300 leaves room for inexact timing.
    EXPECT_GE(check.readAllStandardOutput().trimmed().toInt(), 300);
}

// One Rig is used for both cases, a device that does not exist and one held by another port
// object. Each must give a single message of its own and not the one for a lost connection.
TEST(LinkEndToEnd, MissingOrBusyPortGivesAClearMessage) {
    Rig rig;
    EXPECT_EQ(rig.run("/dev/radiocps-no-such-port", kCloneRead, 0, 383),
              CloneOutcome::PortUnavailable);
    ASSERT_EQ(rig.prompter.messages.size(), 1u);
    EXPECT_FALSE(rig.prompter.messages[0].text.empty());
    EXPECT_EQ(rig.prompter.messages[0].icon, Icon::Exclamation);

    SimProcess sim({}, RADIOCPS_BIN_DIR);
    ASSERT_FALSE(sim.device().empty());
    QSerialPort other;
    other.setPortName(QString::fromStdString(sim.device()));
    // QSerialPort opens a port for exclusive use, so the engine's own attempt to open the same
    // device fails while this one is held.
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    // Messages add up over runs, so those of the first case are dropped before counting again.
    rig.prompter.messages.clear();
    EXPECT_EQ(rig.run(sim.device(), kCloneRead, 0, 383), CloneOutcome::PortUnavailable);
    ASSERT_EQ(rig.prompter.messages.size(), 1u);
    EXPECT_FALSE(rig.prompter.messages[0].text.empty());
    // The probe returns a problem or nothing. The same device gives a problem while held and none
    // once it is closed, which shows that the probe reports the present state and does not keep
    // the port itself.
    EXPECT_TRUE(ProbeSerialDevice(sim.device()).has_value());
    other.close();
    EXPECT_FALSE(ProbeSerialDevice(sim.device()).has_value());
}

}  // namespace
}  // namespace radiocps
