// The fleet register end to end: radiocps-cli write, history and restore through the real
// serial stack against simulated radios, recorded in a register of the test's own.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/data_file.h"
#include "link/identity_model.h"
#include "link/session_recorder.h"
#include "tools/support/clone_commands.h"
#include "tools/support/default_image.h"
#include "tools/support/history_command.h"
#include "tools/support/sim_process.h"

namespace radiocps {
namespace {

// The addresses a full read covers, and those a full write covers.
bool ReadByFullRead(int a) { return a < 0x1800 && !(a >= 0x14E0 && a <= 0x14EF); }
bool WrittenByFullWrite(int a) {
    return a < 0x0ED0 || (a >= 0x0F90 && a < 0x14E0) || (a >= 0x1500 && a < 0x1800);
}

struct Bench {
    QTemporaryDir dir;
    std::string reg = path("fleet.sqlite");
    std::ostringstream out, err;

    std::string path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string save(const MemoryImage& image, const std::string& name) {
        const std::string p = path(name);
        EXPECT_FALSE(SaveImageFile(image, p).has_value());
        return p;
    }
    // A session command with the test's register and patient timing.
    int run(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
            std::vector<std::string> args) {
        out.str({});
        err.str({});
        args.insert(args.end(), {"--register", reg});
        if (command != RunHistoryCommand)
            args.insert(args.end(), {"--interval", "100", "--ticks", "3"});
        return command(args, out, err);
    }
    SimProcess sim(const MemoryImage& radio, const std::string& name, QStringList extra = {}) {
        return SimProcess(extra << "--image" << QString::fromStdString(save(radio, name + ".dat"))
                                << "--save" << QString::fromStdString(path(name + "-saved.dat")),
                          RADIOCPS_BIN_DIR);
    }
    MemoryImage saved(const std::string& name) {
        MemoryImage image;
        EXPECT_FALSE(ReadImageFile(path(name + "-saved.dat"), image.bytes(), 0).has_value());
        return image;
    }
    bool wasWritten(const std::string& name) {
        return std::filesystem::exists(path(name + "-saved.dat"));
    }
    nlohmann::json history(const std::string& esn) {
        EXPECT_EQ(run(RunHistoryCommand, {esn, "--json"}), 0) << err.str();
        return nlohmann::json::parse(out.str(), nullptr, false);
    }
};

MemoryImage Radio(const std::string& esn, std::uint8_t seed) {
    MemoryImage image = BuildDefaultImage();
    for (int a = 0x0100; a < 0x0E00; ++a) image.set(a, std::uint8_t(a * 3 + seed));
    StoreIdentity(image, esn, "HW");
    return image;
}

// Writes keep what each radio held; restore puts back exactly that; another radio is refused.
TEST(RegisterCommands, WritesKeepEveryHeldImageAndRestoreReturnsTheRadio) {
    Bench b;
    const MemoryImage first = Radio("SN-1", 1);
    SimProcess one = b.sim(first, "one");
    SimProcess two = b.sim(Radio("SN-2", 2), "two");
    ASSERT_FALSE(one.device().empty() || two.device().empty());

    // Three writes with no options: each backs up and records the backup first.
    std::vector<MemoryImage> files;
    for (std::uint8_t k = 0; k < 3; ++k) {
        files.push_back(Radio("", std::uint8_t(50 + k)));
        ASSERT_EQ(b.run(RunWriteCommand,
                        {"--port", one.device(), b.save(files.back(), "file.dat")}),
                  0)
            << b.err.str();
    }
    const MemoryImage beforeLast = b.saved("one");  // what the radio held before the last write
    ASSERT_EQ(b.run(RunWriteCommand, {"--port", one.device(), b.save(Radio("", 99), "f.dat")}), 0);
    ASSERT_EQ(b.run(RunWriteCommand, {"--port", two.device(), b.path("file.dat")}), 0);

    const nlohmann::json sessions = b.history("SN-1");
    ASSERT_TRUE(sessions.is_array()) << b.out.str();
    ASSERT_EQ(sessions.size(), 4u);
    std::set<std::string> held;
    for (const auto& s : sessions) {
        EXPECT_EQ(s["command"], "write");
        EXPECT_EQ(s["result"], "ok");
        EXPECT_EQ(s["esn"], "SN-1");
        ASSERT_TRUE(s["held"].is_string());
        held.insert(s["held"].get<std::string>());
    }
    EXPECT_EQ(held.size(), 4u);  // none lost, none pruned
    EXPECT_GT(sessions[0]["id"].get<int>(), sessions[1]["id"].get<int>());
    // The oldest backup is the radio as it was.
    const std::string oldest = std::to_string(sessions[3]["id"].get<int>());
    ASSERT_EQ(b.run(RunHistoryCommand,
                    {"--session", oldest, "--held", "-o", b.path("oldest.dat")}),
              0)
        << b.err.str();
    MemoryImage oldestImage;
    ASSERT_FALSE(ReadImageFile(b.path("oldest.dat"), oldestImage.bytes(), 0).has_value());
    for (int a = 0; a < 0x2000; ++a)
        if (ReadByFullRead(a)) ASSERT_EQ(oldestImage.at(a), first.at(a)) << a;
    EXPECT_EQ(EsnText(oldestImage), "SN-1");

    // Restore: the radio's memory as it was before its last write, byte for byte.
    ASSERT_EQ(b.run(RunRestoreCommand, {"--port", one.device()}), 0) << b.err.str();
    EXPECT_EQ(b.saved("one").bytes(), beforeLast.bytes());
    const nlohmann::json after = b.history("SN-1");
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[0]["command"], "restore");
    EXPECT_EQ(after[0]["restoredFrom"], sessions[0]["id"]);
    EXPECT_TRUE(after[0]["held"].is_string());  // the restore backed up too

    // --session of another radio: refused before anything is written.
    const MemoryImage twoNow = b.saved("two");
    EXPECT_EQ(b.run(RunRestoreCommand, {"--port", two.device(), "--session", oldest}),
              kCloneExitOtherRadio)
        << b.err.str();
    EXPECT_NE(b.err.str().find("the radio's ESN is SN-2, session " + oldest + " was with SN-1"),
              std::string::npos)
        << b.err.str();
    EXPECT_EQ(b.saved("two").bytes(), twoNow.bytes());
    // --session of its own: back to the oldest state.
    ASSERT_EQ(b.run(RunRestoreCommand, {"--port", one.device(), "--session", oldest}), 0)
        << b.err.str();
    for (int a = 0; a < 0x2000; ++a)
        if (WrittenByFullWrite(a)) ASSERT_EQ(b.saved("one").at(a), first.at(a)) << a;
}

// A radio that reports no ESN cannot be told from another blank radio: restore refuses it
// rather than write one blank radio's backup onto the other.
TEST(RegisterCommands, RestoreRefusesARadioWithoutAnEsn) {
    Bench b;
    SimProcess c = b.sim(Radio("", 5), "c");
    SimProcess d = b.sim(Radio("", 6), "d");
    ASSERT_FALSE(c.device().empty() || d.device().empty());
    ASSERT_EQ(b.run(RunWriteCommand, {"--port", c.device(), b.save(Radio("", 9), "f.dat")}), 0)
        << b.err.str();
    const MemoryImage dBefore = Radio("", 6);
    EXPECT_EQ(b.run(RunRestoreCommand, {"--port", d.device()}), kCloneExitOtherRadio);
    EXPECT_NE(b.err.str().find("the radio reports no ESN"), std::string::npos) << b.err.str();
    EXPECT_EQ(b.run(RunRestoreCommand, {"--port", c.device()}), kCloneExitOtherRadio);
    if (b.wasWritten("d")) EXPECT_EQ(b.saved("d").bytes(), dBefore.bytes());
}

// A backup that cannot be recorded stops the write before anything is sent; --no-backup
// writes without one.
TEST(RegisterCommands, NoWriteWithoutItsBackupRecorded) {
    Bench b;
    SimProcess sim = b.sim(Radio("SN-3", 3), "radio");
    ASSERT_FALSE(sim.device().empty());
    const std::string file = b.save(Radio("", 7), "file.dat");
    std::ofstream(b.path("blocker")) << "a file, not a folder";
    b.reg = b.path("blocker/fleet.sqlite");
    EXPECT_EQ(b.run(RunWriteCommand, {"--port", sim.device(), file}), kCloneExitBackup);
    EXPECT_NE(b.err.str().find("the backup cannot be recorded: the register " + b.reg),
              std::string::npos)
        << b.err.str();
    EXPECT_NE(b.err.str().find("nothing written"), std::string::npos);
    EXPECT_FALSE(b.wasWritten("radio"));
    b.reg = b.path("fleet.sqlite");
    ASSERT_EQ(b.run(RunHistoryCommand, {}), 0) << b.err.str();  // made on first use
    EXPECT_EQ(b.out.str().substr(0, 2), "id");
    EXPECT_EQ(b.run(RunWriteCommand, {"--port", sim.device(), file, "--no-backup"}), 0)
        << b.err.str();
    const nlohmann::json rows = b.history("SN-3");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0]["held"].is_null());
    EXPECT_TRUE(rows[0]["written"].is_string());
    EXPECT_EQ(b.run(RunRestoreCommand, {"--port", sim.device()}), kCloneExitNoBackup);
    EXPECT_NE(b.err.str().find("no backup of the radio SN-3"), std::string::npos) << b.err.str();
}

// An image read from a radio of one firmware is not written to a radio of another unless
// asked; the log names each radio's session, roster row and image.
TEST(RegisterCommands, VariantGuardAndLogRows) {
    Bench b;
    const MemoryImage newerHeld = Radio("NEW-1", 5);
    SimProcess older = b.sim(Radio("OLD-1", 4), "older", {"--firmware", "1.0"});
    SimProcess newer = b.sim(newerHeld, "newer", {"--firmware", "2.0"});
    ASSERT_FALSE(older.device().empty() || newer.device().empty());
    const std::string read = b.path("read.dat");
    ASSERT_EQ(b.run(RunReadCommand, {"--port", older.device(), "-o", read}), 0) << b.err.str();

    EXPECT_EQ(b.run(RunWriteCommand, {"--port", newer.device(), read}), kCloneExitVariant);
    EXPECT_NE(b.err.str().find("read from the radio OLD-1 with firmware 1.0"), std::string::npos)
        << b.err.str();
    // The radio was asked its identity only (the simulator saves its memory after any session).
    EXPECT_EQ(b.saved("newer").bytes(), newerHeld.bytes());
    // The same image back to a radio of its own kind is fine.
    EXPECT_EQ(b.run(RunWriteCommand, {"--port", older.device(), read}), 0) << b.err.str();

    const std::string log = b.path("log.csv");
    ASSERT_EQ(b.run(RunWriteCommand, {"--port", newer.device(), read, "--any-variant", "--log", log}), 0)
        << b.err.str();
    const nlohmann::json rows = b.history("NEW-1");
    ASSERT_FALSE(rows.empty());
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    MemoryImage file;
    ASSERT_FALSE(ReadImageFile(read, file.bytes(), 0).has_value());
    const std::string row = "," + std::to_string(rows[0]["id"].get<int>()) + ",," +
                            ImageSha256(file) + ",\n";  // no failed exchange to log
    EXPECT_NE(text.find(row), std::string::npos) << text << row;
}

}  // namespace
}  // namespace radiocps
