// radiocps-cli read / write / info against the simulated radio.
#include "tools/support/clone_commands.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <sstream>

#include "core/band_limits.h"
#include "core/data_file.h"
#include "link/identity_model.h"
#include "tools/support/default_image.h"
#include "tools/support/sim_process.h"

namespace radiocps {
namespace {

// The folder is deleted with this object, so each test declares it before the simulators that use
// files in it: they are then destroyed first.
struct Cli {
    QTemporaryDir dir;
    std::ostringstream out, err;

    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    // Uses EXPECT because ASSERT cannot return from a function that gives a value; the path comes
    // back even when saving failed.
    std::string save(const MemoryImage& image, const char* name) {
        const std::string p = path(name);
        EXPECT_FALSE(SaveImageFile(image, p).has_value());
        return p;
    }
    // Both streams are emptied before the command runs, so they hold the text of the latest run
    // only; check it before calling run() again.
    int run(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
            std::vector<std::string> args) {
        out.str({});
        err.str({});
        return command(args, out, err);
    }
};

MemoryImage RadioImage() {
    MemoryImage image = BuildDefaultImage();
    // The cast keeps the low byte of the address, so each cell tells where it came from, repeating
    // every 256: 0x0123 holds 0x23.
    for (int a = 0; a < 0x0C80; ++a) image.set(a, std::uint8_t(a));
    StoreIdentity(image, "SN-0042", "HW 7");
    return image;
}

TEST(CloneCommands, ReadWriteAndInfoAgainstTheRadio) {
    Cli cli;
    const MemoryImage radio = RadioImage();
    const std::string saved = cli.path("saved.dat");
    // The image is given "HW 7" but the simulator is told 3.4; the info check below expects 3.4,
    // which shows that the printed hardware version is not the image's text.
    SimProcess sim({"--image", QString::fromStdString(cli.save(radio, "radio.dat")), "--firmware",
                    "2.13", "--hardware", "3.4", "--save", QString::fromStdString(saved)},
                   RADIOCPS_BIN_DIR);
    ASSERT_FALSE(sim.device().empty());
    const std::string from = cli.save(BuildDefaultImage(), "from.dat");

    ASSERT_EQ(cli.run(RunReadCommand,
                      {"--port", sim.device(), "--from", from, "-o", cli.path("out.dat"), "--interval", "100"}),
              0)
        << cli.err.str();
    MemoryImage read;
    ASSERT_FALSE(ReadImageFile(cli.path("out.dat"), read.bytes(), 0));
    EXPECT_EQ(read.at(0x0123), radio.at(0x0123));
    EXPECT_EQ(read.at(0x14E0), 0xFF);  // a full read leaves the ESN alone

    ASSERT_EQ(cli.run(RunInfoCommand, {"--port", sim.device(), "--from", from, "--interval", "100"}), 0)
        << cli.err.str();
    EXPECT_EQ(cli.out.str(), "ESN: SN-0042\nFirmware: 2.13\nHardware: 3.4\n");

    MemoryImage toWrite = BuildDefaultImage();
    // The radio's image holds 0x10 at this address from the fill in RadioImage(), so finding 0x99
    // there later proves that the write arrived.
    toWrite.set(0x0010, 0x99);
    ASSERT_EQ(cli.run(RunWriteCommand,
                      {"--port", sim.device(), cli.save(toWrite, "write.dat"), "--trace"}),
              0)
        << cli.err.str();
    EXPECT_NE(cli.err.str().find("PC       : &H45 \n"), std::string::npos);
    MemoryImage after;
    // The simulator is still in scope here, so this relies on its --save file being on disk by the
    // time the write command returns.
    ASSERT_FALSE(ReadImageFile(saved, after.bytes(), 0));
    EXPECT_EQ(after.at(0x0010), 0x99);
    // The written image never had this ESN stored in it, so seeing it here shows that a write
    // leaves the radio's own in place.
    EXPECT_EQ(EsnText(after), "SN-0042");
}

TEST(CloneCommands, FailuresGiveTheirExitCodes) {
    Cli cli;
    const std::string both = cli.save(BuildDefaultImage(), "both.dat");
    MemoryImage vhf = BuildDefaultImage();
    WriteBandLimits(LimitsForBandType(kBandVhf), vhf);
    const std::string vhfFile = cli.save(vhf, "vhf.dat");
    const std::string out = cli.path("out.dat");

    SimProcess sim({"--image", QString::fromStdString(both), "--band-code", "1"}, RADIOCPS_BIN_DIR);
    ASSERT_FALSE(sim.device().empty());
    const std::string port = sim.device();

    EXPECT_EQ(cli.run(RunReadCommand, {"--port", port, "--from", vhfFile, "-o", out}),
              kCloneExitMismatch);
    EXPECT_NE(cli.err.str().find("Model Error!"), std::string::npos);
    // This is the same file the simulator loaded, so the refusal cannot come from a difference in
    // memory contents.
    EXPECT_EQ(cli.run(RunWriteCommand, {"--port", port, both}), kCloneExitMismatch);
    EXPECT_NE(cli.err.str().find("Frequency not match!"), std::string::npos);

    EXPECT_EQ(
        cli.run(RunReadCommand, {"--port", "/dev/radiocps-missing", "--from", both, "-o", out}),
        kCloneExitPort);
    EXPECT_FALSE(cli.err.str().empty());

    // A second simulator that stops answering partway, so the read begins normally and then runs
    // into silence; few ticks and one retry keep the wait short.
    SimProcess silent({"--image", QString::fromStdString(both), "--silent-after", "5"},
                      RADIOCPS_BIN_DIR);
    ASSERT_FALSE(silent.device().empty());
    EXPECT_EQ(cli.run(RunReadCommand, {"--port", silent.device(), "--from", both, "-o", out,
                                       "--interval", "10", "--ticks", "2", "--retries", "1"}),
              kCloneExitCommunication);
    const std::string said = cli.err.str();
    int prompts = 0;
    // Searching again from one past the last match counts each prompt once and ends at npos.
    for (auto at = said.find("Connection Fail!"); at != std::string::npos;
         at = said.find("Connection Fail!", at + 1))
        ++prompts;
    EXPECT_EQ(prompts, 2) << said;  // one Retry, then Cancel
    EXPECT_NE(said.find("retrying"), std::string::npos);
    // The failed reads above all named this same output path, so the check covers the mismatch and
    // missing port cases as well as the silent radio.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));

    const std::vector<std::vector<std::string>> badUsage = {
        {"--from", both, "-o", out},                                  // no port
        {"--port", port, "--from", both},                             // no output
        {"--port", "0", "--from", both, "-o", out},                   // port outside 1-20
        {"--port", port, "-o", out, "--ticks", "x"},                  // not a number
        {"--port", port, "-o", out, "--output", out},                 // a file named twice
        {"--port", port, "-o", out, "--log", out, "--log", out},
    };
    for (const auto& args : badUsage)
        EXPECT_EQ(cli.run(RunReadCommand, args), kCloneExitUsage) << args[0];
    // Only the last row's messages are left in err, since run() clears it each time; the row with
    // --log twice must therefore stay last in the table.
    EXPECT_NE(cli.err.str().find("--log is given twice"), std::string::npos) << cli.err.str();
    // A start image that cannot be read is no usage fault: 66, as for every command.
    EXPECT_EQ(cli.run(RunReadCommand, {"--port", port, "-o", out, "--from", cli.path("none.dat")}),
              kCloneExitInput);
}

}  // namespace
}  // namespace radiocps
