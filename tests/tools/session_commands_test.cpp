// radiocps-cli verify, write --verify / --backup and many radios at once, against simulated
// radios on pseudo-terminals.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "core/data_file.h"
#include "link/backup_store.h"
#include "link/identity_model.h"
#include "link/port_lock.h"
#include "tools/support/clone_commands.h"
#include "tools/support/default_image.h"
#include "tools/support/history_command.h"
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
    QStringList simArgs(const MemoryImage& radio, const std::string& name, QStringList extra = {}) {
        return extra << "--image" << QString::fromStdString(save(radio, name + ".dat")) << "--save"
                     << QString::fromStdString(path(name + "-saved.dat"));
    }
    SimProcess sim(const MemoryImage& radio, const std::string& name, QStringList extra = {}) {
        return SimProcess(simArgs(radio, name, extra), RADIOCPS_BIN_DIR);
    }
    MemoryImage saved(const std::string& name) {
        MemoryImage image;
        EXPECT_FALSE(ReadImageFile(path(name + "-saved.dat"), image.bytes(), 0).has_value());
        return image;
    }
};

std::string WholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The line of the table (or of any text) that holds `key`.
std::string LineWith(const std::string& text, const std::string& key) {
    for (const std::string& line : Lines(text))
        if (line.find(key) != std::string::npos) return line;
    return {};
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// radiocps-cli as its own process, as a shell starts it.
struct CliProcess {
    QProcess process;
    explicit CliProcess(const QStringList& args) {
        process.setProgram(RADIOCPS_BIN_DIR "/radiocps-cli");
        process.setArguments(args + QStringList{"--interval", "100", "--ticks", "3"});
        process.start();
    }
    std::string err;
    // Waits until standard error holds every text of `wanted`.
    bool waitForError(const std::vector<std::string>& wanted, int ms = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (true) {
            err += process.readAllStandardError().toStdString();
            bool all = true;
            for (const std::string& w : wanted) all = all && err.find(w) != std::string::npos;
            if (all) return true;
            if (clock.elapsed() > ms || process.state() == QProcess::NotRunning) return false;
            process.waitForReadyRead(100);
        }
    }
    bool finish(int ms = 30000) {
        // One that ended already (while the test waited) is finished too.
        const bool done =
            process.state() == QProcess::NotRunning || process.waitForFinished(ms);
        err += process.readAllStandardError().toStdString();
        return done;
    }
    std::string out() { return process.readAllStandardOutput().toStdString(); }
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
    // The radio's value first, as the compare window shows it, and said so.
    EXPECT_EQ(Lines(said).front(), "radio -> file:") << said;

    // The same for scripts: one JSON row per port, the differences in it, and info's facts.
    ASSERT_EQ(cli.run(RunVerifyCommand, {"--port", sim.device(), cli.path("other.dat"), "--json"}),
              kCloneExitDifferent);
    const auto rows = nlohmann::json::parse(cli.out.str());
    ASSERT_EQ(rows.size(), 1u) << cli.out.str();
    EXPECT_EQ(rows[0]["esn"], "SN-1");
    EXPECT_EQ(rows[0]["differences"][0], "radio -> file:");
    ASSERT_EQ(cli.run(RunInfoCommand, {"--port", sim.device(), "--from", cli.path("radio.dat"),
                                       "--json"}),
              0);
    EXPECT_EQ(nlohmann::json::parse(cli.out.str())["esn"], "SN-1");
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
        EXPECT_NE(cli.err.str().find("backup " + backups), std::string::npos) << cli.err.str();
        // -q: the same write says nothing but its result.
        EXPECT_EQ(cli.run(RunWriteCommand, {"--port", sim.device(), fileDat, "--backup", backups,
                                            "-q"}),
                  0);
        EXPECT_EQ(cli.err.str(), "");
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
    // The cable opened but nothing answered: what to check, in the table and the log.
    EXPECT_NE(rowOf(silent.device())
                  .find("No answer from the radio: check that it is switched on, that the cable "
                        "is fully in the radio's socket, and that the right port is chosen."),
              std::string::npos)
        << table;
    EXPECT_EQ(rowOf(a.device()).find("No answer"), std::string::npos) << table;

    std::ifstream in(log);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 4) << all;  // heading and three rows
    // The handshakes sent, with their times, and that nothing came back.
    auto logRowOf = [&](const std::string& device) {
        const auto at = all.find(device);
        return at == std::string::npos ? std::string() : all.substr(at, all.find('\n', at) - at);
    };
    const std::string row = logRowOf(silent.device());
    EXPECT_NE(row.find(" ms PC 02 50 52 4F 47 52 41 | "), std::string::npos) << row;
    EXPECT_TRUE(row.ends_with(" ms no reply")) << row;
    EXPECT_EQ(logRowOf(a.device()).find(" ms PC"), std::string::npos) << all;

    EXPECT_EQ(cli.run(RunWriteCommand, {"--port", a.device(), "--port", a.device(), fileDat}),
              kCloneExitUsage);
    EXPECT_EQ(cli.run(RunReadCommand,
                      {"--port", a.device(), "--port", b.device(), "-o", cli.path("one.dat")}),
              kCloneExitUsage);
}

// A folder of 200 backups named later than now (the clock was set back) and a user's file of
// a like shape: the backups this write makes stay, the user's file stays, the write goes ahead.
TEST(SessionCommands, BackupsJustMadeAndTheUsersFilesAreNeverPruned) {
    Cli cli;
    const MemoryImage radio = Radio("SN-4");
    SimProcess sim = cli.sim(radio, "radio");
    ASSERT_FALSE(sim.device().empty());
    const std::string backups = cli.path("backups");
    fs::create_directories(backups);
    const MemoryImage old = BuildDefaultImage();
    for (int k = 0; k < 200; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "2099%02d%02d-120000-136-174+400-470-SN-4.dat", 1 + k / 28,
                      1 + k % 28);
        ASSERT_FALSE(SaveImageFile(old, backups + "/" + name).has_value());
    }
    const std::string users = backups + "/20250301-090000-fleet-order-FINAL.dat";
    ASSERT_FALSE(SaveImageFile(old, users).has_value());
    MemoryImage file = BuildDefaultImage();
    file.set(0x0300, 0x5A);

    EXPECT_EQ(cli.run(RunWriteCommand, {"--port", sim.device(), cli.save(file, "file.dat"),
                                        "--verify", "--backup", backups}),
              0)
        << cli.err.str();
    EXPECT_EQ(cli.saved("radio").at(0x0300), 0x5A);
    // The backup before writing, and the read back of the verify named as what it is.
    std::vector<std::string> made;
    for (const std::string& line : Lines(cli.err.str()))
        for (const std::string label : {"backup /", "read back /"})
            if (const auto at = line.find(label); at != std::string::npos)
                made.push_back(line.substr(at + label.size() - 1));
    ASSERT_EQ(made.size(), 2u) << cli.err.str();
    EXPECT_NE(cli.err.str().find("read back " + made[1]), std::string::npos) << cli.err.str();
    MemoryImage before;
    ASSERT_FALSE(ReadImageFile(made[0], before.bytes(), 0).has_value());
    EXPECT_EQ(before.at(0x0300), radio.at(0x0300));
    EXPECT_TRUE(BackupFileIsWhole(made[1]));
    EXPECT_TRUE(fs::exists(users));
    const auto names = FilesIn(backups);
    EXPECT_EQ(names.size(), 201u);  // the newest 200 backups and the user's file
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.starts_with("2099"); }),
              198);
}

// Two commands backing up radios of the same ESN at the same moment keep four backups.
TEST(SessionCommands, TwoProcessesBackingUpAtOnceKeepEveryBackup) {
    Cli cli;
    std::vector<std::unique_ptr<SimProcess>> sims;
    for (int k = 0; k < 4; ++k) {
        sims.push_back(std::make_unique<SimProcess>(
            cli.simArgs(Radio("TWIN"), "r" + std::to_string(k)), RADIOCPS_BIN_DIR));
        ASSERT_FALSE(sims.back()->device().empty());
    }
    const std::string backups = cli.path("backups");
    std::vector<std::unique_ptr<CliProcess>> runs;
    for (int p = 0; p < 2; ++p)
        runs.push_back(std::make_unique<CliProcess>(
            QStringList{"read", "--port", QString::fromStdString(sims[2 * p]->device()), "--port",
                        QString::fromStdString(sims[2 * p + 1]->device()), "-o",
                        QString::fromStdString(cli.path("out" + std::to_string(p) + "-{port}.dat")),
                        "--backup", QString::fromStdString(backups)}));
    std::set<std::string> said;
    for (auto& run : runs) {
        ASSERT_TRUE(run->finish());
        EXPECT_EQ(run->process.exitCode(), 0) << run->err;
        for (const std::string& line : Lines(run->err))
            if (const auto at = line.find("backup /"); at != std::string::npos)
                said.insert(line.substr(at + 7));
    }
    EXPECT_EQ(said.size(), 4u);
    EXPECT_EQ(FilesIn(backups).size(), 4u);
    for (const std::string& path : said) EXPECT_TRUE(BackupFileIsWhole(path)) << path;
}

// One device under two names is refused before anything is sent, naming both; two devices
// whose paths end alike are two ports, read into two files.
TEST(SessionCommands, APortIsTheDeviceItOpens) {
    Cli cli;
    const std::string link = cli.path("radio-link");
    SimProcess sim = cli.sim(Radio("ONE"), "one", {"--link", QString::fromStdString(link)});
    ASSERT_FALSE(sim.device().empty());
    std::string doubled = sim.device();
    doubled.insert(doubled.find('/', 1), "/");
    const std::string fileDat = cli.save(BuildDefaultImage(), "file.dat");
    for (const std::string& second : {link, doubled}) {
        EXPECT_EQ(cli.run(RunWriteCommand, {"--port", sim.device(), "--port", second, fileDat}),
                  kCloneExitUsage);
        const std::string said = cli.err.str();
        EXPECT_NE(said.find("--port " + sim.device() + " and --port " + second +
                            " are the same device (" + sim.device() + ")"),
                  std::string::npos)
            << said;
    }
    EXPECT_FALSE(fs::exists(cli.path("one-saved.dat")));  // no transfer ever ended

    fs::create_directories(cli.path("a"));
    fs::create_directories(cli.path("b"));
    SimProcess a =
        cli.sim(Radio("A"), "ra", {"--link", QString::fromStdString(cli.path("a/radio"))});
    SimProcess b =
        cli.sim(Radio("B"), "rb", {"--link", QString::fromStdString(cli.path("b/radio"))});
    ASSERT_FALSE(a.device().empty() || b.device().empty());
    ASSERT_EQ(cli.run(RunReadCommand, {"--port", cli.path("a/radio"), "--port", cli.path("b/radio"),
                                       "-o", cli.path("x-{port}.dat")}),
              0)
        << cli.err.str();
    std::vector<std::string> read;
    for (const std::string& name : FilesIn(cli.dir.path().toStdString()))
        if (name.starts_with("x-")) read.push_back(name);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(read[0].ends_with("a_radio.dat") && read[1].ends_with("b_radio.dat"))
        << read[0] << " " << read[1];
}

// The terminal closed (SIGHUP) in the middle of a write ends it as Ctrl-C does; an interactive
// shell passes its hang-up on and the terminal sends its own, so it comes twice.
TEST(SessionCommands, AClosedTerminalStopsTheWriteAsCtrlCDoes) {
    Cli cli;
    SimProcess sim = cli.sim(Radio("H-1"), "radio", {"--pace"});
    ASSERT_FALSE(sim.device().empty());
    const std::string log = cli.path("log.csv");
    CliProcess run({"write", "--port", QString::fromStdString(sim.device()),
                    QString::fromStdString(cli.save(BuildDefaultImage(), "file.dat")), "--log",
                    QString::fromStdString(log), "--no-backup"});
    ASSERT_TRUE(run.waitForError({"writing"})) << run.err;
    // Its number is taken once: a process that has ended has none, and kill(0) would hang up
    // this test's own process group.
    const pid_t pid = pid_t(run.process.processId());
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGHUP);
    QTest::qWait(20);
    ::kill(pid, SIGHUP);
    ASSERT_TRUE(run.finish(10000)) << run.err;
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 129) << run.err;
    EXPECT_NE(run.out().find("cancelled"), std::string::npos);
    const auto logged = Lines(WholeFile(log));
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[1].find("cancelled"), std::string::npos) << logged[1];
    EXPECT_FALSE(PortLockHolder(sim.device()).has_value());
}

// kill -9 in the middle of a write: nothing could be said or cleaned up, yet the register
// opens, holds what the radio had (recorded before the first block), and restore puts the
// half-written radio back byte for byte through the stale port lock.
TEST(SessionCommands, KilledMidWriteTheRegisterKeepsTheBackupAndRestoreRepairs) {
    Cli cli;
    MemoryImage radio = Radio("K-9");
    for (int a = 0x0100; a < 0x0C00; ++a) radio.set(a, std::uint8_t(a * 7));
    SimProcess sim = cli.sim(radio, "radio", {"--reply-delay-ms", "3"});
    ASSERT_FALSE(sim.device().empty());
    const QString reg = QString::fromStdString(cli.path("fleet.sqlite"));
    const QString device = QString::fromStdString(sim.device());
    CliProcess run({"write", "--port", device,
                    QString::fromStdString(cli.save(BuildDefaultImage(), "file.dat")),
                    "--register", reg});
    ASSERT_TRUE(run.waitForError({"writing"})) << run.err;
    QTest::qWait(300);  // into the blocks
    ::kill(pid_t(run.process.processId()), SIGKILL);
    ASSERT_TRUE(run.finish(10000));
    EXPECT_EQ(run.process.exitStatus(), QProcess::CrashExit);

    ASSERT_EQ(cli.run(RunRestoreCommand, {"--port", sim.device(), "--register", reg.toStdString()}),
              0)
        << cli.err.str();
    const MemoryImage back = cli.saved("radio");
    for (int a = 0; a < 0x2000; ++a) ASSERT_EQ(back.at(a), radio.at(a)) << a;
    // The radio the restore found was half written: it held something else than before.
    std::ostringstream listed, problems;
    ASSERT_EQ(RunHistoryCommand({"K-9", "--json", "--register", reg.toStdString()}, listed,
                                problems),
              0)
        << problems.str();
    const nlohmann::json sessions = nlohmann::json::parse(listed.str(), nullptr, false);
    ASSERT_TRUE(sessions.is_array() && sessions.size() == 2) << listed.str();
    EXPECT_EQ(sessions[0]["command"], "restore");
    EXPECT_EQ(sessions[1]["command"], "write");
    EXPECT_NE(sessions[0]["held"], sessions[1]["held"]);
}

// Ctrl-C in the middle of writing two radios: both stop as Cancel stops them, the table and
// the log say "cancelled", no port stays locked, the exit status is 130.
TEST(SessionCommands, CtrlCStopsEveryRadioCleanly) {
    Cli cli;
    SimProcess a = cli.sim(Radio("A-1"), "a", {"--pace"});
    SimProcess b = cli.sim(Radio("B-2"), "b", {"--pace"});
    ASSERT_FALSE(a.device().empty() || b.device().empty());
    const std::string log = cli.path("log.csv");
    const std::string devices[] = {a.device(), b.device()};
    CliProcess run({"write", "--port", QString::fromStdString(devices[0]), "--port",
                    QString::fromStdString(devices[1]),
                    QString::fromStdString(cli.save(BuildDefaultImage(), "file.dat")), "--log",
                    QString::fromStdString(log)});
    ASSERT_TRUE(run.waitForError({devices[0] + ": writing", devices[1] + ": writing"})) << run.err;
    QTest::qWait(300);  // well into the blocks
    ::kill(pid_t(run.process.processId()), SIGINT);
    ASSERT_TRUE(run.finish(10000)) << run.err;
    EXPECT_EQ(run.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process.exitCode(), 130) << run.err;
    const std::string table = run.out();
    for (const std::string& device : devices) {
        EXPECT_NE(LineWith(table, device)
                      .find("cancelled (while writing; the radio may hold part of the file)"),
                  std::string::npos)
            << table;
        EXPECT_FALSE(PortLockHolder(device).has_value());
        for (const char* folder : {"/var/lock/", "/run/lock/", "/tmp/"})
            EXPECT_FALSE(fs::exists(folder + PortLockFileName(device))) << folder << device;
    }
    const auto logged = Lines(WholeFile(log));
    ASSERT_EQ(logged.size(), 3u);  // heading and both radios
    EXPECT_NE(logged[1].find("cancelled"), std::string::npos) << logged[1];
    EXPECT_NE(logged[2].find("cancelled"), std::string::npos) << logged[2];
}

// A radio falling silent after a completed write reads differently from one silent during it.
TEST(SessionCommands, AFailureSaysInWhichPhase) {
    Cli cli;
    const std::string fileDat = cli.save(BuildDefaultImage(), "file.dat");
    struct Case {
        const char* silent;  // transfers: identity 1, backup 2, write 3, verify 4
        const char* result;
    } cases[] = {
        {"4:20", "Connection Fail! (while verifying; the write had completed)"},
        {"3:20", "Connection Fail! (while writing; the radio may hold part of the file)"},
        {"2:20", "Connection Fail! (while backing up; nothing was written)"},
    };
    for (const Case& c : cases) {
        SimProcess sim = cli.sim(Radio("P"), "p", {"--silent-from-transfer", c.silent});
        ASSERT_FALSE(sim.device().empty());
        EXPECT_EQ(cli.run(RunWriteCommand, {"--port", sim.device(), fileDat, "--verify"}),
                  kCloneExitCommunication);
        EXPECT_NE(LineWith(cli.out.str(), sim.device()).find(c.result), std::string::npos)
            << cli.out.str();
    }
}

// A reader that stops listening (`| head`) does not stop the write half way: the radio is
// written whole, the log row follows and the status is the write's.
TEST(SessionCommands, AClosedOutputDoesNotStopTheWrite) {
    Cli cli;
    SimProcess sim = cli.sim(Radio("H"), "h");
    ASSERT_FALSE(sim.device().empty());
    MemoryImage file = BuildDefaultImage();
    file.set(0x0300, 0x5A);
    const std::string log = cli.path("log.csv");
    QProcess shell;
    shell.start("bash",
                {"-c",
                 R"("$0" write --port "$1" "$2" --verify --log "$3" --interval 100 )"
                 R"(--ticks 3 2>&1 | head -c 1 >/dev/null; exit ${PIPESTATUS[0]})",
                 RADIOCPS_BIN_DIR "/radiocps-cli", QString::fromStdString(sim.device()),
                 QString::fromStdString(cli.save(file, "file.dat")), QString::fromStdString(log)});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_EQ(cli.saved("h").at(0x0300), 0x5A);
    const auto logged = Lines(WholeFile(log));
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[1].find(",ok,"), std::string::npos) << logged[1];
}

// What the radio says of itself reaches the terminal and the log escaped: a radio cannot clear
// the screen, ring the bell or split a log row.
TEST(SessionCommands, TheRadiosBytesArePrintedEscaped) {
    Cli cli;
    MemoryImage radio = Radio("");
    const std::uint8_t esn[16] = {'S',  0x1B, '[',  '2', 'J',  0x07, 0x00, 0x7F,
                                  0xFF, '\n', 0xC3, '(', '\\', ',',  '"',  'Z'};
    for (int i = 0; i < 16; ++i) radio.set(0x14E0 + i, esn[i]);
    SimProcess sim = cli.sim(radio, "radio");
    ASSERT_FALSE(sim.device().empty());
    const std::string escaped = R"(S\x1B[2J\x07\x00\x7F\x0A\xC3(\\,"Z)";
    auto printable = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return c == '\n' || (c >= 0x20 && c < 0x7F); });
    };

    const std::string log = cli.path("log.csv");
    EXPECT_EQ(
        cli.run(RunVerifyCommand, {"--port", sim.device(), cli.path("radio.dat"), "--log", log}), 0)
        << cli.err.str();
    EXPECT_NE(cli.out.str().find(escaped), std::string::npos) << cli.out.str();
    EXPECT_TRUE(printable(cli.out.str())) << cli.out.str();
    const std::string logged = WholeFile(log);
    EXPECT_EQ(Lines(logged).size(), 2u) << logged;
    EXPECT_TRUE(printable(logged)) << logged;
    EXPECT_NE(logged.find(R"("S\x1B[2J\x07\x00\x7F\x0A\xC3(\\,""Z")"), std::string::npos) << logged;

    EXPECT_EQ(cli.run(RunInfoCommand, {"--port", sim.device(), "--from", cli.path("radio.dat")}),
              0);
    EXPECT_EQ(Lines(cli.out.str()).front(), "ESN: " + escaped);
}

// Files the command will write are checked before any radio is touched; a pattern with
// {port} names the file for one port too, and a pipe hears of every phase.
TEST(SessionCommands, OutputFilesAreCheckedFirst) {
    Cli cli;
    SimProcess sim = cli.sim(Radio("F"), "f");
    ASSERT_FALSE(sim.device().empty());
    const std::string fileDat = cli.save(BuildDefaultImage(), "file.dat");
    const std::string blocked = cli.path("blocked");
    std::ofstream(blocked) << "a file, not a folder";

    EXPECT_EQ(
        cli.run(RunWriteCommand, {"--port", sim.device(), fileDat, "--log", blocked + "/log.csv"}),
        kCloneExitFile);
    EXPECT_NE(cli.err.str().find("the log cannot be written"), std::string::npos) << cli.err.str();
    EXPECT_EQ(cli.err.str().find("identity"), std::string::npos) << cli.err.str();
    EXPECT_FALSE(fs::exists(cli.path("f-saved.dat")));
    // The image is written through a link: the link's target is what must be writable.
    const std::string link = cli.path("out-link.dat");
    fs::create_symlink(blocked + "/out.dat", link);
    for (const std::string& out : {blocked + "/out.dat", link}) {
        EXPECT_EQ(cli.run(RunReadCommand, {"--port", sim.device(), "-o", out}), kCloneExitFile);
        EXPECT_NE(cli.err.str().find(out + ": cannot be written"), std::string::npos)
            << cli.err.str();
        EXPECT_EQ(cli.err.str().find("identity"), std::string::npos) << cli.err.str();
    }

    ASSERT_EQ(cli.run(RunReadCommand, {"--port", sim.device(), "-o", cli.path("one-{port}.dat")}),
              0)
        << cli.err.str();
    const std::string label = fs::path(sim.device()).filename();
    EXPECT_TRUE(fs::exists(cli.path("one-" + label + ".dat")));
    EXPECT_FALSE(fs::exists(cli.path("one-{port}.dat")));
    EXPECT_EQ(cli.err.str(), "identity\nreading\n");
}

}  // namespace
}  // namespace radiocps
