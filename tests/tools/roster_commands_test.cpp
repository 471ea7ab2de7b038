// radiocps-cli roster-check and write --roster: per-radio values from a roster, checked before
// any radio is touched, and written to simulated radios on pseudo-terminals.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <nlohmann/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/data_file.h"
#include "link/identity_model.h"
#include "link/radio_session.h"
#include "tools/support/clone_commands.h"
#include "tools/support/default_image.h"
#include "tools/support/import_command.h"
#include "tools/support/roster_command.h"
#include "tools/support/sim_process.h"

namespace radiocps {
namespace {

struct Files {
    QTemporaryDir dir;
    std::ostringstream out, err;
    std::string path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    std::string save(const MemoryImage& image, const std::string& name) {
        EXPECT_FALSE(SaveImageFile(image, path(name)).has_value());
        return path(name);
    }
    std::string text(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    MemoryImage image(const std::string& name) const {
        MemoryImage image;
        EXPECT_FALSE(ReadImageFile(path(name), image.bytes(), 0).has_value()) << name;
        return image;
    }
    // A simulated radio with its own ESN; what it holds is saved as NAME-saved.dat after
    // every transfer.
    SimProcess sim(const std::string& esn, const std::string& name = {}) {
        MemoryImage radio = BuildDefaultImage();
        StoreIdentity(radio, esn, "HW");
        const std::string own = name.empty() ? esn : name;
        return SimProcess({"--image", QString::fromStdString(save(radio, own + ".dat")), "--save",
                           QString::fromStdString(path(own + "-saved.dat"))},
                          RADIOCPS_BIN_DIR);
    }
    int write(std::vector<std::string> args) {
        out.str({});
        err.str({});
        // A short receive period keeps a write and its verify to seconds, with patience for
        // a busy machine.
        args.insert(args.end(), {"--interval", "10", "--ticks", "50"});
        return RunWriteCommand(args, out, err);
    }
    // The file with `document` imported as radiocps-cli import does it.
    MemoryImage imported(const std::string& file, const std::string& document,
                         const std::string& name) {
        std::ostringstream o, e;
        EXPECT_EQ(
            RunImportCommand(
                {write(name + ".json", document), "--base", file, "-o", path(name + ".dat")}, o, e),
            0)
            << e.str();
        return image(name + ".dat");
    }
};

std::string LineWith(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(key) != std::string::npos) return line;
    return {};
}

// Every byte a write sends holds what `expected` holds there.
::testing::AssertionResult WrittenAs(const MemoryImage& radio, const MemoryImage& expected) {
    const auto blocks = RadioSession::DifferingWriteBlocks(radio, expected);
    if (blocks.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << blocks.size() << " written blocks differ, first " << blocks.front();
}

TEST(RosterCheckCommand, SaysWhatTheRosterHoldsOrWhereItIsWrong) {
    Files files;
    const std::string base = files.save(BuildDefaultImage(), "base.dat");
    std::ostringstream out, err;
    const std::string good =
        files.write("good.csv", "esn,dtmf.aniCode,fsk.idCode\nSN-1,101,123\nSN-2,102,124\n");
    EXPECT_EQ(RunRosterCheckCommand({good, "--base", base}, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "2 radio(s) by esn, 2 field(s) each: dtmf.aniCode, fsk.idCode\n");

    const std::string bad =
        files.write("bad.csv", "esn,dtmf.aniCode,fsk.idCode\nSN-1,101,123\nSN-2,1x2,12\n");
    err.str({});
    EXPECT_EQ(RunRosterCheckCommand({bad, "--base", base}, out, err), 65);
    EXPECT_NE(err.str().find("row 3, column dtmf.aniCode: \"1x2\""), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("row 3, column fsk.idCode: \"12\""), std::string::npos) << err.str();

    // By port, one device may have one row only, however it is named.
    files.write("device", "");
    std::filesystem::create_symlink(files.path("device"), files.path("link"));
    const std::string ports =
        files.write("ports.csv", "port,dtmf.aniCode\n" + files.path("device") + ",101\n" +
                                     files.path("link") + ",102\n21,103\n");
    err.str({});
    EXPECT_EQ(RunRosterCheckCommand({ports, "--base", base}, out, err), 65);
    EXPECT_NE(err.str().find("row 3, column port: " + files.path("link") + ": the same device as " +
                             files.path("device") + " in row 2"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("row 4, column port: 21: not a port"), std::string::npos) << err.str();

    // Past the 1 MB a roster may be: the message says the limit and what to do; data error.
    err.str({});
    const std::string large =
        files.write("large.csv", "esn,dtmf.aniCode\n" + std::string(1024 * 1024, '#') + "\n");
    EXPECT_EQ(RunRosterCheckCommand({large, "--base", base}, out, err), 65);
    EXPECT_NE(err.str().find("the roster is larger than 1 MB, the most a roster may be: split it "
                             "into smaller rosters"),
              std::string::npos)
        << err.str();
    // A device that never ends is read no further than that either.
    EXPECT_EQ(RunRosterCheckCommand({"/dev/zero", "--base", base}, out, err), 65);

    EXPECT_EQ(RunRosterCheckCommand({files.path("none.csv"), "--base", base}, out, err), 66);
    EXPECT_EQ(RunRosterCheckCommand({}, out, err), 64);
}

// Three radios, each with its own ANI code and FSK ID from the roster; a fourth radio the roster
// does not know is named and left as it was; a row no radio took is listed.
TEST(RosterWrite, EachRadioGetsTheFileWithItsOwnRow) {
    Files files;
    SimProcess a = files.sim("SN-1"), b = files.sim("SN-2"), c = files.sim("SN-3"),
               stranger = files.sim("SN-9");
    ASSERT_FALSE(a.device().empty() || b.device().empty() || c.device().empty() ||
                 stranger.device().empty());
    MemoryImage fileImage = BuildDefaultImage();
    fileImage.set(0x0100, 0x77);
    const std::string file = files.save(fileImage, "file.dat");
    const std::string roster = files.write(
        "units.csv",
        "esn;dtmf.aniCode;fsk.idCode\r\nSN-1;101;201\r\nSN-2;102;202\r\nSN-3;103;2*3\r\n"
        "SN-5;105;205\r\n");
    const std::string log = files.path("log.csv");

    const int code =
        files.write({"--port", a.device(), "--port", b.device(), "--port", stranger.device(),
                     "--port", c.device(), file, "--verify", "--roster", roster, "--log", log});
    EXPECT_EQ(code, kCloneExitNotInRoster) << files.err.str() << files.out.str();
    const std::string table = files.out.str();
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"SN-1", R"({"dtmf":{"aniCode":"101"},"fsk":{"idCode":"201"}})"},
        {"SN-2", R"({"dtmf":{"aniCode":"102"},"fsk":{"idCode":"202"}})"},
        {"SN-3", R"({"dtmf":{"aniCode":"103"},"fsk":{"idCode":"2*3"}})"}};
    for (const auto& [esn, document] : rows) {
        EXPECT_TRUE(WrittenAs(files.image(esn + "-saved.dat"),
                              files.imported(file, document, esn + "-expected")))
            << esn;
        EXPECT_NE(LineWith(table, esn).find("ok"), std::string::npos) << table;
    }
    EXPECT_NE(LineWith(table, "SN-9").find("not in roster"), std::string::npos) << table;
    EXPECT_TRUE(files.image("SN-9-saved.dat").bytes() == files.image("SN-9.dat").bytes());
    EXPECT_NE(table.find("roster rows no radio took:\n  row 5: SN-5\n"), std::string::npos)
        << table;
    // For scripts, with a roster always the same shape: the ports and the rows no radio took.
    EXPECT_EQ(files.write({"--port", stranger.device(), file, "--roster", roster, "--json"}),
              kCloneExitNotInRoster);
    const auto json = nlohmann::json::parse(files.out.str());
    EXPECT_EQ(json["ports"][0]["result"], "not in roster") << json.dump();
    EXPECT_EQ(json["rosterRowsUnused"].size(), 4u) << json.dump();

    const std::string written = files.text("log.csv");
    EXPECT_NE(written.find("time,port,esn,firmware,hardware,result,seconds,session,roster_row,image_sha256,exchange,"
                           "dtmf.aniCode,"
                           "fsk.idCode\n"),
              std::string::npos)
        << written;
    EXPECT_NE(LineWith(written, "SN-3").find(",ok,"), std::string::npos) << written;
    EXPECT_TRUE(LineWith(written, "SN-3").ends_with(",103,2*3")) << written;
    EXPECT_NE(LineWith(written, "SN-9").find(",not in roster,"), std::string::npos) << written;
    EXPECT_TRUE(LineWith(written, "SN-9").ends_with(",,")) << written;
}

// A roster with a fault is refused whole before any port is opened; --roster-default gives
// radios without a row the file as it is.
TEST(RosterWrite, AFaultyRosterTouchesNoRadioAndDefaultWritesTheFile) {
    Files files;
    SimProcess a = files.sim("SN-1"), b = files.sim("SN-2");
    ASSERT_FALSE(a.device().empty() || b.device().empty());
    MemoryImage fileImage = BuildDefaultImage();
    fileImage.set(0x0100, 0x77);
    const std::string file = files.save(fileImage, "file.dat");

    const std::string samePort =
        "port,dtmf.aniCode\n" + a.device() + ",101\n/dev/../" + a.device() + ",102\n";
    for (const std::string& bad :
         {std::string("esn,dtmf.aniCode\nSN-1,1x1\n"), std::string("esn,dtmf.anyCode\nSN-1,101\n"),
          samePort}) {
        EXPECT_EQ(
            files.write({"--port", a.device(), file, "--roster", files.write("bad.csv", bad)}),
            kCloneExitRoster);
        EXPECT_NE(files.err.str().find("no radio was touched"), std::string::npos)
            << files.err.str();
        EXPECT_FALSE(std::ifstream(files.path("SN-1-saved.dat")).good()) << bad;
    }

    const std::string roster =
        files.write("units.csv", "port,dtmf.aniCode\n" + a.device() + ",321\n");
    EXPECT_EQ(files.write({"--port", a.device(), "--port", b.device(), file, "--verify", "--roster",
                           roster, "--roster-default"}),
              0)
        << files.err.str() << files.out.str();
    EXPECT_TRUE(WrittenAs(files.image("SN-1-saved.dat"),
                          files.imported(file, R"({"dtmf":{"aniCode":"321"}})", "own")));
    EXPECT_TRUE(WrittenAs(files.image("SN-2-saved.dat"), fileImage));
}

// Two radios that report one ESN: the roster cannot tell them apart, so neither is written
// (not whichever answered first), while a third radio gets its row. Of a roster of 10,000 rows
// the rows no radio took are counted, and only the first are listed.
TEST(RosterWrite, TwoRadiosOfOneEsnAreBothRefusedAndManyUnusedRowsAreSummarised) {
    Files files;
    SimProcess a = files.sim("SN-1", "first"), b = files.sim("SN-1", "second"),
               c = files.sim("SN-2");
    ASSERT_FALSE(a.device().empty() || b.device().empty() || c.device().empty());
    const std::string file = files.save(BuildDefaultImage(), "file.dat");
    std::string roster = "esn,dtmf.aniCode\nSN-1,101\nSN-2,202\n";
    for (int i = 3; i <= 10000; ++i) roster += "UNIT-" + std::to_string(i) + ",\n";
    const int code = files.write({"--port", a.device(), "--port", b.device(), "--port",
                                  c.device(), file, "--verify", "--no-backup", "--roster",
                                  files.write("units.csv", roster)});
    EXPECT_EQ(code, kCloneExitNotInRoster) << files.err.str() << files.out.str();
    const std::string table = files.out.str();
    const std::string refusal = a.device() + " and " + b.device() +
                                " report the same ESN (SN-1): the roster cannot tell them apart; "
                                "not written";
    EXPECT_NE(LineWith(table, a.device()).find(refusal), std::string::npos) << table;
    EXPECT_NE(LineWith(table, b.device()).find(refusal), std::string::npos) << table;
    EXPECT_TRUE(files.image("first-saved.dat").bytes() == files.image("first.dat").bytes());
    EXPECT_TRUE(files.image("second-saved.dat").bytes() == files.image("second.dat").bytes());
    EXPECT_NE(LineWith(table, "SN-2").find("ok"), std::string::npos) << table;
    EXPECT_EQ(files.image("SN-2-saved.dat").at(0x14BD), 0x02);  // ANI 202
    EXPECT_NE(table.find("9,999 roster rows no radio took; the first 10:\n  row 2: SN-1\n  row 4: "
                         "UNIT-3\n"),
              std::string::npos)
        << table;
    EXPECT_EQ(table.find("UNIT-12"), std::string::npos) << table;
}

// A write's roster warnings (here 14 rows sharing one ANI code with row 2): the first ten,
// then their count; with -q only the count. roster-check lists them all.
TEST(RosterWrite, ManyWarningsAreCountedAndQuietOnlyCountsThem) {
    Files files;
    const std::string file = files.save(BuildDefaultImage(), "file.dat");
    std::string text = "esn,dtmf.aniCode\n";
    for (int i = 1; i <= 15; ++i) text += "SN-" + std::to_string(i) + ",101\n";
    text += "SN-16,1x1\n";  // an error too: no radio is touched
    const std::string roster = files.write("units.csv", text);
    auto warnings = [](const std::string& err) {
        std::size_t n = 0;
        for (std::size_t at = err.find("warning: "); at != std::string::npos;
             at = err.find("warning: ", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(files.write({"--port", files.path("no-radio"), file, "--roster", roster}), 65);
    EXPECT_EQ(warnings(files.err.str()), 11u) << files.err.str();
    EXPECT_NE(files.err.str().find("warning: " + roster +
                                   ": … and 4 more warning(s); radiocps-cli roster-check lists "
                                   "them all\n"),
              std::string::npos)
        << files.err.str();
    EXPECT_EQ(files.write({"--port", files.path("no-radio"), file, "--roster", roster, "-q"}), 65);
    EXPECT_EQ(warnings(files.err.str()), 1u) << files.err.str();
    EXPECT_NE(files.err.str().find("warning: " + roster + ": 14 warning(s);"), std::string::npos)
        << files.err.str();
    std::ostringstream out, err;
    EXPECT_EQ(RunRosterCheckCommand({roster, "--base", file}, out, err), 65);
    EXPECT_EQ(warnings(err.str()), 14u) << err.str();
}

// Ctrl-C or a closed terminal while two radios wait for a third's ESN (a roster by ESN; the
// third never answers): no waiting radio is started on its write as the third is stopped;
// each ends cancelled in its identity, the exit status that of the signal.
TEST(RosterWrite, ASignalWhileRadiosWaitForTheOthersWritesNothing) {
    for (const int signal : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        Files files;
        MemoryImage silentRadio = BuildDefaultImage();
        SimProcess silent({"--silent-after", "0", "--image",
                           QString::fromStdString(files.save(silentRadio, "silent.dat"))},
                          RADIOCPS_BIN_DIR);
        SimProcess a = files.sim("SN-2"), b = files.sim("SN-3");
        ASSERT_FALSE(silent.device().empty() || a.device().empty() || b.device().empty());
        const std::string roster = files.write("units.csv", "esn,dtmf.aniCode\nSN-1,101\nSN-2,102\nSN-3,103\n");
        QProcess run;
        run.start(RADIOCPS_BIN_DIR "/radiocps-cli",
                  {"write", "--port", QString::fromStdString(silent.device()), "--port",
                   QString::fromStdString(a.device()), "--port", QString::fromStdString(b.device()),
                   QString::fromStdString(files.save(BuildDefaultImage(), "file.dat")), "--roster",
                   QString::fromStdString(roster), "--no-backup", "--retries", "1000",
                   "--interval", "10", "--ticks", "50"});
        ASSERT_TRUE(run.waitForStarted());
        std::string err;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                err += run.readAllStandardError().toStdString();
                return err.find(a.device() + ": waiting for the other radios\n") !=
                           std::string::npos &&
                       err.find(b.device() + ": waiting for the other radios\n") !=
                           std::string::npos;
            },
            20000))
            << err;
        ::kill(pid_t(run.processId()), signal);
        ASSERT_TRUE(run.waitForFinished(10000));
        err += run.readAllStandardError().toStdString();
        EXPECT_EQ(run.exitCode(), 128 + signal) << err;
        const std::string table = run.readAllStandardOutput().toStdString();
        for (const std::string& device : {silent.device(), a.device(), b.device()})
            EXPECT_NE(LineWith(table, device)
                          .find("cancelled (while reading the radio's identity; nothing was "
                                "written)"),
                      std::string::npos)
                << table;
        EXPECT_EQ(err.find(": writing"), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace radiocps