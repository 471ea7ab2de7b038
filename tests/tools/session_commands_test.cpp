// radiocps-cli verify, write --verify / --backup and many radios at once, against simulated
// radios on pseudo-terminals.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/data_file.h"
#include "link/identity_model.h"
#include "tools/support/clone_commands.h"
#include "tools/support/default_image.h"
#include "tools/support/sim_process.h"

namespace radiocps {
namespace {

namespace fs = std::filesystem;

struct Cli {
    QTemporaryDir dir;
    std::ostringstream out, err;

    std::string path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string save(const MemoryImage& image, const std::string& name) {
        const std::string p = path(name);
        EXPECT_FALSE(SaveImageFile(image, p).has_value());
        return p;
    }
    int run(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
            std::vector<std::string> args) {
        out.str({});
        err.str({});
        // Long receive periods: a busy test machine must not turn a late byte into a stall.
        args.insert(args.end(), {"--interval", "100", "--ticks", "3"});
        return command(args, out, err);
    }
    SimProcess sim(const MemoryImage& radio, const std::string& name, QStringList extra = {}) {
        extra << "--image" << QString::fromStdString(save(radio, name + ".dat")) << "--save"
              << QString::fromStdString(path(name + "-saved.dat"));
        return SimProcess(extra, RADIOCPS_BIN_DIR);
    }
    MemoryImage saved(const std::string& name) {
        MemoryImage image;
        EXPECT_FALSE(ReadImageFile(path(name + "-saved.dat"), image.bytes(), 0).has_value());
        return image;
    }
};

MemoryImage Radio(const std::string& esn) {
    MemoryImage image = BuildDefaultImage();
    StoreIdentity(image, esn, "HW");
    return image;
}

TEST(SessionCommands, VerifyComparesTheRadioWithTheFile) {
    Cli cli;
    const MemoryImage radio = Radio("SN-1");
    SimProcess sim = cli.sim(radio, "radio");
    ASSERT_FALSE(sim.device().empty());

    EXPECT_EQ(cli.run(RunVerifyCommand, {"--port", sim.device(), cli.path("radio.dat")}), 0)
        << cli.err.str();
    EXPECT_NE(cli.out.str().find("SN-1"), std::string::npos) << cli.out.str();

    MemoryImage other = radio;
    other.set(0x0005, std::uint8_t(radio.at(0x0005) ^ 0x01));
    other.set(0x0F00, 0x42);  // never written, so never compared
    EXPECT_EQ(cli.run(RunVerifyCommand, {"--port", sim.device(), cli.save(other, "other.dat")}),
              kCloneExitDifferent)
        << cli.err.str();
    const std::string said = cli.out.str();
    EXPECT_NE(said.find("different (1 block)"), std::string::npos) << said;
    EXPECT_EQ(said.find("0x0F00"), std::string::npos) << said;
}

TEST(SessionCommands, WriteVerifiesAndBacksUp) {
    Cli cli;
    const MemoryImage radio = Radio("SN-2");
    MemoryImage file = BuildDefaultImage();
    for (int a = 0x0200; a < 0x0400; ++a) file.set(a, std::uint8_t(a));
    const std::string fileDat = cli.save(file, "file.dat");

    {  // the radio keeps block 40 wrong: the write is not reported as done
        SimProcess sim = cli.sim(radio, "faulty", {"--corrupt-block", "40"});
        ASSERT_FALSE(sim.device().empty());
        EXPECT_EQ(cli.run(RunWriteCommand, {"--port", sim.device(), fileDat, "--verify"}),
                  kCloneExitDifferent)
            << cli.err.str();
        EXPECT_NE(cli.out.str().find("0x0280: "), std::string::npos) << cli.out.str();
        EXPECT_NE(cli.out.str().find("different (1 block)"), std::string::npos);
    }
    {  // the backup holds what the radio held, named after it
        SimProcess sim = cli.sim(radio, "good");
        ASSERT_FALSE(sim.device().empty());
        const std::string backups = cli.path("backups");
        EXPECT_EQ(cli.run(RunWriteCommand,
                          {"--port", sim.device(), fileDat, "--verify", "--backup", backups}),
                  0)
            << cli.err.str();
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(backups)) files.push_back(e.path());
        ASSERT_EQ(files.size(), 2u);  // before writing, and the read back
        std::sort(files.begin(), files.end());
        const std::string name = files[0].filename();
        EXPECT_TRUE(name.ends_with("-136-174+400-470-SN-2.dat")) << name;
        MemoryImage backup;
        ASSERT_FALSE(ReadImageFile(files[0], backup.bytes(), 0).has_value());
        EXPECT_EQ(backup.at(0x0300), radio.at(0x0300));
        EXPECT_EQ(EsnText(backup), "SN-2");
        EXPECT_EQ(cli.saved("good").at(0x0300), file.at(0x0300));
    }
    {  // a backup folder that cannot be made: nothing is written
        SimProcess sim = cli.sim(radio, "kept");
        ASSERT_FALSE(sim.device().empty());
        const std::string blocked = cli.path("blocked");
        std::ofstream(blocked) << "a file, not a folder";
        EXPECT_EQ(cli.run(RunWriteCommand, {"--port", sim.device(), fileDat, "--backup", blocked}),
                  kCloneExitBackup);
        EXPECT_NE(cli.err.str().find("nothing written"), std::string::npos) << cli.err.str();
        EXPECT_EQ(cli.saved("kept").at(0x0300), radio.at(0x0300));
    }
}

TEST(SessionCommands, ManyRadiosAtOnceOneSilent) {
    Cli cli;
    SimProcess a = cli.sim(Radio("A-1"), "a", {"--firmware", "2.5"});
    SimProcess b = cli.sim(Radio("B-2"), "b");
    SimProcess silent = cli.sim(Radio("C-3"), "c", {"--silent-after", "0"});
    ASSERT_FALSE(a.device().empty() || b.device().empty() || silent.device().empty());
    MemoryImage file = BuildDefaultImage();
    file.set(0x0100, 0x77);
    const std::string fileDat = cli.save(file, "file.dat");
    const std::string log = cli.path("log.csv");

    const int code = cli.run(RunWriteCommand, {"--port", a.device(), "--port", silent.device(),
                                               "--port", b.device(), fileDat, "--log", log});
    EXPECT_NE(code, 0);
    EXPECT_EQ(code, kCloneExitCommunication);
    EXPECT_EQ(cli.saved("a").at(0x0100), 0x77);
    EXPECT_EQ(cli.saved("b").at(0x0100), 0x77);
    const std::string table = cli.out.str();
    auto rowOf = [&](const std::string& device) {
        const auto at = table.find(device);
        return at == std::string::npos ? std::string()
                                       : table.substr(at, table.find('\n', at) - at);
    };
    EXPECT_NE(rowOf(a.device()).find("A-1"), std::string::npos) << table;
    EXPECT_NE(rowOf(a.device()).find("2.5"), std::string::npos) << table;
    EXPECT_NE(rowOf(a.device()).find("ok"), std::string::npos) << table;
    EXPECT_NE(rowOf(b.device()).find("ok"), std::string::npos) << table;
    EXPECT_NE(rowOf(silent.device()).find("Connection Fail!"), std::string::npos) << table;

    std::ifstream in(log);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 4) << all;  // heading and three rows

    EXPECT_EQ(cli.run(RunWriteCommand, {"--port", a.device(), "--port", a.device(), fileDat}),
              kCloneExitUsage);
    EXPECT_EQ(cli.run(RunReadCommand,
                      {"--port", a.device(), "--port", b.device(), "-o", cli.path("one.dat")}),
              kCloneExitUsage);
}

}  // namespace
}  // namespace radiocps
