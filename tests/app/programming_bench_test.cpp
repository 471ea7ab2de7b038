// Program > Programming Bench against simulated radios on pseudo-terminals: two radios written
// at once, each with its own row of a roster; Cancel in the middle stops every radio.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "app/frm_bench.h"
#include "app/outcome_look.h"
#include "core/data_file.h"
#include "link/identity_model.h"
#include "link/port_lock.h"
#include "tests/app/shell_fixture.h"
#include "tests/app/test_palettes.h"
#include "tools/support/clone_commands.h"
#include "tools/support/default_image.h"
#include "tools/support/sim_process.h"
#include "widgets/visible_style.h"

namespace radiocps {
namespace {

using testing::Shell;

struct Bench {
    QTemporaryDir dir;
    std::vector<std::unique_ptr<SimProcess>> sims;
    std::unique_ptr<Shell> shell;
    std::unique_ptr<frmBench> window;

    std::string path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // Radios with these ESNs on ports 1, 2, ...; the program in `lang`. `ownOptions[i]` go to
    // radio i's simulator only; `extraPorts` are more lines of [Ports] (the ports' devices are
    // known by then).
    Bench(const std::vector<std::string>& esns, int lang, QStringList simOptions = {},
          std::vector<QStringList> ownOptions = {},
          std::function<std::string(const Bench&)> extraPorts = {}) {
        std::string ports;
        ownOptions.resize(esns.size());
        for (std::size_t i = 0; i < esns.size(); ++i) {
            MemoryImage radio = BuildDefaultImage();
            StoreIdentity(radio, esns[i], "HW");
            EXPECT_FALSE(SaveImageFile(radio, path(esns[i] + ".dat")).has_value());
            sims.push_back(std::make_unique<SimProcess>(
                QStringList(simOptions) + ownOptions[i]
                    << "--image" << QString::fromStdString(path(esns[i] + ".dat")) << "--save"
                    << QString::fromStdString(path(esns[i] + "-saved.dat")),
                RADIOCPS_BIN_DIR));
            EXPECT_FALSE(sims.back()->device().empty());
            ports += std::to_string(i + 1) + "=" + sims.back()->device() + "\n";
        }
        if (extraPorts) ports += extraPorts(*this);
        shell = std::make_unique<Shell>("[Setup]\nSoftName=radiocps\nLang=" + std::to_string(lang) +
                                        "\nPort=1\nComInterval[ms]=10\nComRecvCount =50\n"
                                        "[Ports]\n" +
                                        ports);
        shell->context.sessionOptions.VerifyAfterWrite = true;
        shell->context.sessionOptions.BackupBeforeWrite = false;
        window = std::make_unique<frmBench>(shell->context);
    }
    // The table row of the radio on this simulator.
    int rowOf(std::size_t sim) const {
        for (int r = 0; r < window->grid->rowCount(); ++r)
            if (window->grid->item(r, frmBench::kDevice)->text().toStdString() ==
                sims[sim]->device())
                return r;
        return -1;
    }
    std::string cell(std::size_t sim, int column) const {
        return window->grid->item(rowOf(sim), column)->text().toStdString();
    }
    void tickAll() {
        for (std::size_t i = 0; i < sims.size(); ++i) {
            ASSERT_GE(rowOf(i), 0) << sims[i]->device();
            window->grid->item(rowOf(i), frmBench::kPort)->setCheckState(Qt::Checked);
        }
    }
    void tickEveryRow() {
        for (int r = 0; r < window->grid->rowCount(); ++r)
            window->grid->item(r, frmBench::kPort)->setCheckState(Qt::Checked);
    }
    // Runs the event loop until `done` holds (or `ms` have passed). Not QTest::qWaitFor: it
    // sleeps 10 ms between rounds of events, and each of a transfer's hundreds of exchanges
    // waits for a round, so a write took 5-10 times as long as the program takes.
    bool runUntil(const std::function<bool()>& done, int ms) {
        if (done()) return true;
        QEventLoop loop;
        QTimer check, limit;
        check.setInterval(1);
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        check.start();
        limit.start(ms);
        loop.exec();
        return done();
    }
    bool waitUntilDone(int ms = 60000) {
        return runUntil([this] { return !window->bench().running(); }, ms);
    }
    MemoryImage saved(const std::string& esn) const {
        MemoryImage image;
        EXPECT_FALSE(ReadImageFile(path(esn + "-saved.dat"), image.bytes(), 0).has_value());
        return image;
    }
};

// Two radios at once, each with its own ANI code and FSK ID from the roster; the log holds
// what each was given. In both languages.
TEST(ProgrammingBench, WritesEachRadioItsOwnRowAndShowsBothResults) {
    for (int lang : {kEnglish, kChinese}) {
        Bench b({"SN-1", "SN-2"}, lang);
        b.tickAll();
        const std::string roster = b.path("units.csv");
        std::ofstream(roster)
            << "esn,dtmf.aniCode,fsk.idCode\nSN-2,202,222\nSN-1,101,111\nSN-7,707,777\n";
        b.shell->prompter.openChoices.push_back(roster);
        QTest::mouseClick(b.window->cmdRoster, Qt::LeftButton);
        ASSERT_TRUE(b.window->bench().roster().has_value()) << testing::ReadWholeFile(roster);

        QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
        EXPECT_TRUE(b.window->cmdCancel->isEnabled());
        EXPECT_FALSE(b.window->cmdStart->isEnabled());
        ASSERT_TRUE(b.waitUntilDone());
        QTest::qWait(50);  // the last signals reach the window

        const std::string ok = lang == kEnglish ? "OK" : "完成";
        EXPECT_EQ(b.cell(0, frmBench::kResult), ok);
        EXPECT_EQ(b.cell(1, frmBench::kResult), ok);
        // Each radio's row names its session in the register.
        EXPECT_NE(b.cell(0, frmBench::kSession), "");
        EXPECT_NE(b.cell(0, frmBench::kSession), b.cell(1, frmBench::kSession));
        EXPECT_EQ(b.cell(0, frmBench::kEsn), "SN-1");
        EXPECT_EQ(b.cell(0, frmBench::kRosterRow), "3");
        EXPECT_EQ(b.cell(1, frmBench::kRosterRow), "2");
        EXPECT_EQ(b.saved("SN-1").at(0x14BD), 0x01);  // ANI 101
        EXPECT_EQ(b.saved("SN-2").at(0x14BD), 0x02);  // ANI 202
        EXPECT_EQ(b.saved("SN-2").at(0x1506), 0x02);  // FSK ID 222
        EXPECT_NE(b.window->lblSummary->text().toStdString().find("SN-7"), std::string::npos);

        const std::string log = b.path("log.csv");
        b.shell->prompter.saveChoices.push_back(log);
        QTest::mouseClick(b.window->cmdSaveLog, Qt::LeftButton);
        const std::string written = testing::ReadWholeFile(log);
        EXPECT_NE(written.find("time,port,esn,firmware,hardware,result,seconds,session,roster_row,image_sha256,exchange,"
                           "dtmf.aniCode,"
                               "fsk.idCode\n"),
                  std::string::npos)
            << written;
        EXPECT_NE(written.find("SN-2,"), std::string::npos) << written;
        EXPECT_NE(written.find(",202,222\n"), std::string::npos) << written;
        if (lang == kChinese) {
            EXPECT_EQ(b.window->windowTitle().toStdString(), "批量编程台");
            EXPECT_EQ(b.window->cmdStart->text().toStdString(), "开始(&S)");
        }
    }
}

// Cancel while the radios are being written, by the button, by Escape or by closing the
// window: every radio's result says it was cancelled and where, none is left without a result,
// and the log says the same. The window stays open to show it; closing it again closes it.
TEST(ProgrammingBench, CancelStopsEveryRadio) {
    for (const char* how : {"button", "escape", "close"}) {
        SCOPED_TRACE(how);
        Bench b({"SN-1", "SN-2"}, kEnglish, {"--reply-delay-ms", "5"});
        b.window->show();
        b.tickAll();
        QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
        ASSERT_TRUE(b.runUntil(
            [&b] {
                for (const BenchRadio& r : b.window->bench().radios())
                    if (r.step != SessionStep::Write || r.progress < 5) return false;
                return true;
            },
            60000));
        if (how == std::string("button"))
            QTest::mouseClick(b.window->cmdCancel, Qt::LeftButton);
        else if (how == std::string("escape"))
            QTest::keyClick(b.window.get(), Qt::Key_Escape);
        else
            b.window->close();
        ASSERT_TRUE(b.waitUntilDone(5000));
        QTest::qWait(50);
        EXPECT_TRUE(b.window->isVisible());
        for (std::size_t i = 0; i < b.sims.size(); ++i) {
            const std::string result = b.cell(i, frmBench::kResult);
            EXPECT_TRUE(result.starts_with(
                "Cancelled (while writing; the radio may hold part of the file)"))
                << result;
            auto* bar = qobject_cast<QProgressBar*>(
                b.window->grid->cellWidget(b.rowOf(i), frmBench::kProgress));
            ASSERT_NE(bar, nullptr);
            EXPECT_TRUE(bar->format().startsWith(QStringLiteral("Stopped")))
                << bar->format().toStdString();
        }
        // The log words it as the command line does.
        for (const SessionRow& row : b.window->bench().logRows())
            EXPECT_TRUE(row.result.starts_with(
                "cancelled (while writing; the radio may hold part of the file)"))
                << row.result;
        EXPECT_TRUE(b.window->cmdStart->isEnabled());
        EXPECT_FALSE(b.window->cmdCancel->isEnabled());
        EXPECT_TRUE(b.window->cmdSaveLog->isEnabled());
        b.window->close();
        EXPECT_FALSE(b.window->isVisible());
    }
}

// With a roster by ESN a radio whose identity is read waits for the others': its bar says so
// (not "identity 100%"). Cancel then writes nothing to a waiting radio, even when the radio
// they wait for is the first to be stopped: each ends cancelled in its identity, with an empty
// bar. Radio 1 never answers, so radios 2 and 3 wait for it.
TEST(ProgrammingBench, CancelWhileRadiosWaitForTheOthersWritesNothing) {
    for (int lang : {kEnglish, kChinese}) {
        SCOPED_TRACE(lang);
        Bench b({"SN-1", "SN-2", "SN-3"}, lang, {}, {{"--silent-after", "0"}, {}, {}});
        b.tickAll();
        const std::string roster = b.path("units.csv");
        std::ofstream(roster) << "esn,dtmf.aniCode\nSN-1,101\nSN-2,102\nSN-3,103\n";
        b.shell->prompter.openChoices.push_back(roster);
        QTest::mouseClick(b.window->cmdRoster, Qt::LeftButton);
        QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
        const auto& radios = b.window->bench().radios();
        auto bar = [&b](std::size_t i) {
            return qobject_cast<QProgressBar*>(
                b.window->grid->cellWidget(b.rowOf(i), frmBench::kProgress));
        };
        ASSERT_TRUE(b.runUntil([&] { return radios[1].waiting && radios[2].waiting; }, 20000));
        ASSERT_FALSE(radios[0].finished);
        for (std::size_t i : {1, 2}) {
            ASSERT_NE(bar(i), nullptr);
            EXPECT_EQ(bar(i)->text().toStdString(),
                      lang == kEnglish ? "Waiting for the other radios" : "等待其他对讲机");
        }
        QTest::mouseClick(b.window->cmdCancel, Qt::LeftButton);
        ASSERT_TRUE(b.waitUntilDone(5000));
        QTest::qWait(50);
        const std::string cancelled =
            lang == kEnglish ? "Cancelled (while reading the radio's identity; nothing was written)"
                             : "已取消（读取对讲机标识时；未写入任何数据）";
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(b.cell(i, frmBench::kResult), cancelled);
            const SessionRow row = b.window->bench().logRows()[i];
            EXPECT_EQ(row.result, lang == kEnglish ? "cancelled (while reading the radio's "
                                                     "identity; nothing was written)"
                                                   : "cancelled (读取对讲机标识时；未写入任何数据)");
            EXPECT_EQ(row.imageSha256, "");  // no image on record as written
            ASSERT_NE(bar(i), nullptr);
            EXPECT_EQ(bar(i)->value(), 0);
            EXPECT_EQ(bar(i)->text().toStdString(), lang == kEnglish ? "Stopped" : "已停止");
        }
    }
}

// Two radios reporting an ESN a row names are refused: their bars say "Not written", empty,
// never full. A new run clears what the last one left on every row, ticked or not.
TEST(ProgrammingBench, ARefusedRadioSaysNotWrittenAndANewRunClearsEveryRow) {
    Bench b({"SN-1", "SN-1"}, kEnglish);
    b.tickAll();
    const std::string roster = b.path("units.csv");
    std::ofstream(roster) << "esn,dtmf.aniCode\nSN-1,101\n";
    b.shell->prompter.openChoices.push_back(roster);
    QTest::mouseClick(b.window->cmdRoster, Qt::LeftButton);
    QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
    ASSERT_TRUE(b.waitUntilDone());
    QTest::qWait(50);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(b.cell(i, frmBench::kResult).find("report the same ESN"), std::string::npos);
        auto* bar = qobject_cast<QProgressBar*>(
            b.window->grid->cellWidget(b.rowOf(i), frmBench::kProgress));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(bar->text().toStdString(), "Not written");
        EXPECT_NE(b.cell(i, frmBench::kSession), "");
    }
    b.window->grid->item(b.rowOf(1), frmBench::kPort)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(b.window->cmdReadEsn, Qt::LeftButton);
    ASSERT_TRUE(b.waitUntilDone());
    QTest::qWait(50);
    EXPECT_NE(b.cell(0, frmBench::kSession), "");
    for (int column : {frmBench::kEsn, frmBench::kRosterRow, frmBench::kResult, frmBench::kSession})
        EXPECT_EQ(b.cell(1, column), "") << column;
    EXPECT_EQ(b.window->grid->cellWidget(b.rowOf(1), frmBench::kProgress), nullptr);
}

// A radio that stops while it is backed up (before anything is written) shows an empty bar, not
// how far its backup got.
TEST(ProgrammingBench, ARadioStoppedInItsBackupShowsAnEmptyBar) {
    Bench b({"SN-1"}, kEnglish, {"--silent-from-transfer", "2:60"});
    b.shell->context.sessionOptions.BackupBeforeWrite = true;
    b.tickAll();
    QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
    ASSERT_TRUE(b.waitUntilDone());
    QTest::qWait(50);
    EXPECT_NE(b.cell(0, frmBench::kResult).find("backing up"), std::string::npos)
        << b.cell(0, frmBench::kResult);
    auto* bar =
        qobject_cast<QProgressBar*>(b.window->grid->cellWidget(b.rowOf(0), frmBench::kProgress));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 0);
}

// What the system says (a file that cannot be read or written) stays as it says it, but the
// window's own words around it are in the window's language.
TEST(ProgrammingBench, ASystemErrorIsSaidInTheWindowsLanguage) {
    Bench b({"SN-1"}, kChinese);
    b.tickAll();
    const std::string missing = b.path("missing/file.csv");
    b.shell->prompter.openChoices.push_back(missing);
    b.shell->prompter.messages.clear();
    QTest::mouseClick(b.window->cmdRoster, Qt::LeftButton);
    ASSERT_EQ(b.shell->prompter.messages.size(), 1u);
    EXPECT_TRUE(b.shell->prompter.messages[0].text.starts_with("无法读取名册：" + missing + "："))
        << b.shell->prompter.messages[0].text;

    // A run that writes nothing (the radio is not in the roster) leaves a log and an ESN.
    const std::string roster = b.path("units.csv");
    std::ofstream(roster) << "esn,dtmf.aniCode\nSN-9,101\n";
    b.shell->prompter.openChoices.push_back(roster);
    QTest::mouseClick(b.window->cmdRoster, Qt::LeftButton);
    QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
    ASSERT_TRUE(b.waitUntilDone());
    const struct {
        QPushButton* button;
        const char* words;
    } saves[] = {{b.window->cmdSaveLog, "无法保存日志："},
                 {b.window->cmdMakeRoster, "无法保存名册："}};
    for (const auto& save : saves) {
        SCOPED_TRACE(save.words);
        b.shell->prompter.saveChoices.push_back(missing);
        b.shell->prompter.messages.clear();
        QTest::mouseClick(save.button, Qt::LeftButton);
        ASSERT_EQ(b.shell->prompter.messages.size(), 1u);
        const std::string& text = b.shell->prompter.messages[0].text;
        EXPECT_TRUE(text.starts_with(save.words + missing + "：")) << text;
        EXPECT_EQ(text.find("cannot"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace radiocps

namespace radiocps {
namespace {

// The data rows of a session log, each as its fields, keyed by the ESN; time and seconds
// (which differ from run to run) left out.
std::map<std::string, std::vector<std::string>> LogRowsByEsn(const std::string& path) {
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream in(testing::ReadWholeFile(path));
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("time,")) continue;
        EXPECT_EQ(line.find('"'), std::string::npos) << line;
        std::vector<std::string> fields;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
        if (fields.size() < 7) {
            ADD_FAILURE() << line;
            continue;
        }
        fields.erase(fields.begin() + 6);  // seconds
        fields.erase(fields.begin());      // time
        rows[fields[1]] = fields;
    }
    return rows;
}

// The bench's saved log and the command line's --log give the same values for the same
// results: a radio written and verified, one whose verify finds a block different, one not in
// the roster. The port is named as the command line takes it.
TEST(ProgrammingBench, SavedLogMatchesTheCommandLinesLog) {
    Bench b({"SN-1", "SN-2", "SN-3"}, kEnglish, {}, {{}, {"--corrupt-block", "7"}, {}});
    b.tickAll();
    const std::string roster = b.path("units.csv");
    std::ofstream(roster) << "esn,dtmf.aniCode\nSN-1,101\nSN-2,202\n";
    b.shell->prompter.openChoices.push_back(roster);
    QTest::mouseClick(b.window->cmdRoster, Qt::LeftButton);
    QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
    ASSERT_TRUE(b.waitUntilDone());
    QTest::qWait(50);
    const std::string benchLog = b.path("bench.csv");
    b.shell->prompter.saveChoices.push_back(benchLog);
    QTest::mouseClick(b.window->cmdSaveLog, Qt::LeftButton);

    const std::string cliLog = b.path("cli.csv");
    std::vector<std::string> args{b.shell->path("Default_144430.dat"), "--roster", roster, "--verify",
                                  "--log", cliLog};
    for (const auto& sim : b.sims) args.insert(args.end(), {"--port", sim->device()});
    std::ostringstream out, err;
    EXPECT_NE(RunWriteCommand(args, out, err), 0) << err.str();

    auto bench = LogRowsByEsn(benchLog);
    auto cli = LogRowsByEsn(cliLog);
    const struct {
        const char* esn;
        const char* port;
        const char* result;
    } expected[] = {{"SN-1", "1", "ok"},
                    {"SN-2", "2", "different (1 block)"},
                    {"SN-3", "3", "not in roster"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.esn);
        ASSERT_EQ(bench.count(e.esn), 1u) << testing::ReadWholeFile(benchLog);
        ASSERT_EQ(cli.count(e.esn), 1u) << testing::ReadWholeFile(cliLog);
        EXPECT_EQ(bench[e.esn][0], e.port);
        EXPECT_EQ(bench[e.esn][4], e.result);
        // Every other value as the command line logs it; the command line was given devices,
        // and its sessions are sessions of their own.
        cli[e.esn][0] = e.port;
        EXPECT_NE(bench[e.esn][5], "");
        EXPECT_NE(bench[e.esn][5], cli[e.esn][5]);
        cli[e.esn][5] = bench[e.esn][5];
        EXPECT_EQ(bench[e.esn], cli[e.esn]);
    }
    EXPECT_EQ(testing::ReadWholeFile(benchLog).substr(0, 45),
              testing::ReadWholeFile(cliLog).substr(0, 45));
}

// Two ticked ports that open one device (here a link and the device it names) would drive one
// radio twice: Start refuses, naming both ports, and nothing is sent. In both languages.
TEST(ProgrammingBench, RefusesTwoPortsOfOneDevice) {
    for (int lang : {kEnglish, kChinese}) {
        SCOPED_TRACE(lang);
        Bench b({"SN-1"}, lang, {}, {}, [](const Bench& bench) {
            const std::string link = bench.path("radio-link");
            std::filesystem::create_symlink(bench.sims[0]->device(), link);
            return "2=" + link + "\n";
        });
        b.tickEveryRow();
        ASSERT_GE(b.window->grid->rowCount(), 2);
        b.shell->prompter.messages.clear();
        QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
        ASSERT_EQ(b.shell->prompter.messages.size(), 1u);
        const std::string& text = b.shell->prompter.messages[0].text;
        EXPECT_NE(text.find("Com 1"), std::string::npos) << text;
        EXPECT_NE(text.find("Com 2"), std::string::npos) << text;
        EXPECT_NE(text.find(lang == kEnglish ? "same device" : "同一设备"), std::string::npos)
            << text;
        EXPECT_TRUE(b.window->bench().radios().empty());
        EXPECT_FALSE(b.window->bench().running());
        EXPECT_TRUE(b.window->cmdStart->isEnabled());
        QTest::qWait(200);
        EXPECT_FALSE(std::filesystem::exists(b.path("SN-1-saved.dat")));
    }
}

// A radio whose port a running write of radiocps-cli holds: the bench's port list and the
// radio's result say "busy" with the session that has it, never a permission error.
TEST(ProgrammingBench, APortLockedByAnotherSessionIsBusy) {
    Bench b({"SN-1"}, kEnglish, {"--pace"});
    QProcess first;
    first.start(RADIOCPS_BIN_DIR "/radiocps-cli",
                {"write", "--port", QString::fromStdString(b.sims[0]->device()),
                 QString::fromStdString(b.path("SN-1.dat")), "--no-backup", "--interval", "100",
                 "--register", QString::fromStdString(b.path("first.sqlite"))});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return PortLockHolder(b.sims[0]->device()).has_value(); }, 20000));
    // Past the identity step (between its transfers a write lets go of the port for a moment).
    QTest::qWait(1500);
    ASSERT_EQ(PortLockHolder(b.sims[0]->device()), first.processId());
    const std::string busy = "busy: another program has it: a radiocps session (PID " +
                             std::to_string(first.processId()) + ")";
    QTest::mouseClick(b.window->cmdRefresh, Qt::LeftButton);
    ASSERT_GE(b.rowOf(0), 0);
    EXPECT_EQ(b.cell(0, frmBench::kStatus), "busy: another program has it");
    EXPECT_NE(b.window->txtAdvice->toPlainText().toStdString().find(busy), std::string::npos);
    b.tickAll();
    QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
    ASSERT_TRUE(b.waitUntilDone());
    QTest::qWait(50);
    const std::string result = b.cell(0, frmBench::kResult);
    EXPECT_TRUE(result.starts_with(busy)) << result;
    EXPECT_EQ(result.find("ermission"), std::string::npos) << result;
    // With RADIOCPS_SCREENSHOTS set to a folder, the bench is saved there as a picture.
    if (const QByteArray folder = qgetenv("RADIOCPS_SCREENSHOTS"); !folder.isEmpty()) {
        b.window->resize(1360, 460);
        b.window->show();
        QTest::qWait(400);
        b.window->grab().save(QString::fromUtf8(folder) + "/bench-busy-en.png");
        if (qEnvironmentVariableIsSet("RADIOCPS_SCREENSHOT_PAUSE")) QTest::qWait(4000);
    }
    ASSERT_TRUE(first.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
}

// A roster edited on disk after it was chosen: Start reads it again, the radio gets the new
// values, and the window says what changed. The window names the file and its time.
TEST(ProgrammingBench, StartReadsTheRosterAgainAndShowsWhatChanged) {
    Bench b({"SN-1", "SN-2"}, kEnglish);
    b.tickAll();
    const std::string roster = b.path("units.csv");
    std::ofstream(roster) << "esn,dtmf.aniCode\nSN-1,101\nSN-2,102\nSN-3,103\n";
    b.shell->prompter.openChoices.push_back(roster);
    QTest::mouseClick(b.window->cmdRoster, Qt::LeftButton);
    const std::string label = b.window->lblRoster->text().toStdString();
    EXPECT_NE(label.find("units.csv (modified 20"), std::string::npos) << label;
    EXPECT_EQ(b.window->lblRoster->toolTip().toStdString().substr(0, roster.size()), roster);
    QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
    ASSERT_TRUE(b.waitUntilDone());
    EXPECT_EQ(b.saved("SN-1").at(0x14BD), 0x01);  // ANI 101
    EXPECT_FALSE(b.window->txtDetails->isVisible());

    // As a spreadsheet saves it: SN-1 changed, SN-3 gone, SN-4 new.
    std::ofstream(roster) << "esn,dtmf.aniCode\nSN-1,301\nSN-2,102\nSN-4,104\n";
    QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
    ASSERT_TRUE(b.waitUntilDone());
    QTest::qWait(50);
    EXPECT_EQ(b.cell(0, frmBench::kResult), "OK");
    EXPECT_EQ(b.saved("SN-1").at(0x14BD), 0x03);  // ANI 301
    const std::string notes = b.window->txtDetails->toPlainText().toStdString();
    EXPECT_NE(notes.find("The roster changed on disk since it was read"), std::string::npos) << notes;
    EXPECT_NE(notes.find("row 2 (SN-1): dtmf.aniCode \"101\" → \"301\""), std::string::npos) << notes;
    EXPECT_NE(notes.find("row 4 (SN-4) added"), std::string::npos) << notes;
    EXPECT_NE(notes.find("SN-3 (was row 4) removed"), std::string::npos) << notes;
    EXPECT_FALSE(b.window->txtDetails->isHidden());

    // A roster spoilt on disk stops Start: nothing is written, and the message says why.
    std::ofstream(roster) << "esn,dtmf.aniCode\nSN-1,1x1\n";
    b.shell->prompter.messages.clear();
    QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
    ASSERT_EQ(b.shell->prompter.messages.size(), 1u);
    EXPECT_NE(b.shell->prompter.messages[0].text.find("cannot be used now; nothing was written"),
              std::string::npos)
        << b.shell->prompter.messages[0].text;
    EXPECT_FALSE(b.window->bench().running());
}

// A newly chosen roster that is refused leaves no roster in use, and says so: Start writes
// nothing until a roster is chosen again or No Roster is chosen.
TEST(ProgrammingBench, ARefusedRosterLeavesNoneInUse) {
    for (int lang : {kEnglish, kChinese}) {
        SCOPED_TRACE(lang);
        Bench b({"SN-1"}, lang);
        b.tickAll();
        const std::string good = b.path("good.csv"), bad = b.path("bad.csv");
        std::ofstream(good) << "esn,dtmf.aniCode\nSN-1,101\n";
        std::ofstream(bad) << "esn,dtmf.anyCode\nSN-1,101\n";
        b.shell->prompter.openChoices = {good, bad};
        QTest::mouseClick(b.window->cmdRoster, Qt::LeftButton);
        ASSERT_TRUE(b.window->bench().roster().has_value());
        b.shell->prompter.messages.clear();
        QTest::mouseClick(b.window->cmdRoster, Qt::LeftButton);
        EXPECT_FALSE(b.window->bench().roster().has_value());
        ASSERT_EQ(b.shell->prompter.messages.size(), 1u);
        EXPECT_NE(b.shell->prompter.messages[0].text.find(
                      lang == kEnglish ? "No roster is in use now" : "现在没有使用名册"),
                  std::string::npos)
            << b.shell->prompter.messages[0].text;
        EXPECT_NE(b.window->lblRoster->text().toStdString().find("bad.csv"), std::string::npos);
        EXPECT_TRUE(b.window->cmdNoRoster->isEnabled());

        b.shell->prompter.messages.clear();
        QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
        ASSERT_EQ(b.shell->prompter.messages.size(), 1u);
        EXPECT_TRUE(b.window->bench().radios().empty());
        QTest::qWait(200);
        EXPECT_FALSE(std::filesystem::exists(b.path("SN-1-saved.dat")));

        QTest::mouseClick(b.window->cmdNoRoster, Qt::LeftButton);
        QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
        ASSERT_TRUE(b.waitUntilDone());
        EXPECT_TRUE(b.window->bench().radios().at(0).succeeded);
    }
}

// A mixed run: each kind of result has its own colour and icon, a stopped bar shows no
// percentage, and each result's tooltip holds the whole story. Words in the program's
// language only. With RADIOCPS_SCREENSHOTS set to a folder, the bench is saved there.
TEST(ProgrammingBench, EachKindOfResultLooksDifferent) {
    for (int lang : {kEnglish, kChinese}) {
        SCOPED_TRACE(lang);
        VisibleStyle look;  // the program's style, for the pictures (outlives the window)
        // OK, verify failed, failed (silent while writing), not in roster, cancelled (slow).
        Bench b({"SN-1", "SN-2", "SN-3", "SN-4", "SN-5"}, lang, {},
                {{}, {"--corrupt-block", "7"}, {"--silent-from-transfer", "3:30"}, {},
                 {"--reply-delay-ms", "30"}});
        b.shell->context.sessionOptions.BackupBeforeWrite = true;
        b.window->resize(1280, 520);
        b.window->show();
        b.tickAll();
        const std::string roster = b.path("units.csv");
        std::ofstream(roster) << "esn,dtmf.aniCode\nSN-1,101\nSN-2,102\nSN-3,103\nSN-5,105\n";
        b.shell->prompter.openChoices.push_back(roster);
        QTest::mouseClick(b.window->cmdRoster, Qt::LeftButton);
        QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
        const auto& radios = b.window->bench().radios();
        ASSERT_TRUE(b.runUntil(
            [&] {
                for (std::size_t i = 0; i < 4; ++i)
                    if (!radios[i].finished) return false;
                return true;
            },
            90000));
        ASSERT_FALSE(radios[4].finished);
        QTest::mouseClick(b.window->cmdCancel, Qt::LeftButton);
        ASSERT_TRUE(b.waitUntilDone(5000));
        QTest::qWait(100);

        const OutcomeKind kinds[] = {OutcomeKind::Ok, OutcomeKind::VerifyFailed,
                                     OutcomeKind::Failed, OutcomeKind::NotInRoster,
                                     OutcomeKind::Cancelled};
        std::set<QRgb> colours;
        std::set<qint64> icons;
        for (std::size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(radios[i].kind, kinds[i]) << radios[i].result;
            QTableWidgetItem* item = b.window->grid->item(b.rowOf(i), frmBench::kResult);
            colours.insert(item->background().color().rgb());
            EXPECT_FALSE(item->icon().isNull());
            icons.insert(item->icon().cacheKey());
            auto* bar = qobject_cast<QProgressBar*>(
                b.window->grid->cellWidget(b.rowOf(i), frmBench::kProgress));
            ASSERT_NE(bar, nullptr);
            if (i > 0) EXPECT_FALSE(bar->text().contains('%')) << bar->text().toStdString();
            const std::string tip = item->toolTip().toStdString();
            EXPECT_TRUE(tip.starts_with(item->text().toStdString())) << tip;
            // One language: no Latin words in a Chinese result beyond ESNs, paths and codes.
            if (lang == kChinese)
                for (const char* english : {"OK", "Cancelled", "while", "Verify", "not in roster",
                                            "Connection", "Phase", "Backup"})
                    EXPECT_EQ(tip.find(english), std::string::npos) << tip;
        }
        EXPECT_EQ(colours.size(), 5u);
        EXPECT_EQ(icons.size(), 5u);
        const std::string verify =
            b.window->grid->item(b.rowOf(1), frmBench::kResult)->toolTip().toStdString();
        EXPECT_NE(verify.find(lang == kEnglish ? "Differing fields" : "不同的字段"),
                  std::string::npos)
            << verify;
        const std::string failed =
            b.window->grid->item(b.rowOf(2), frmBench::kResult)->toolTip().toStdString();
        EXPECT_NE(failed.find(lang == kEnglish ? "Phase: writing" : "阶段：写入"),
                  std::string::npos)
            << failed;
        // The backup before writing, and the file of the read back named as what it is.
        const std::string ok =
            b.window->grid->item(b.rowOf(0), frmBench::kResult)->toolTip().toStdString();
        for (const char* label : lang == kEnglish ? std::vector<const char*>{"Backup: ", "Read back: "}
                                                  : std::vector<const char*>{"备份：", "读回："}) {
            const std::size_t at = ok.find(label);
            ASSERT_NE(at, std::string::npos) << label << ok;
            EXPECT_EQ(ok.find(label, at + 1), std::string::npos) << label << ok;  // once each
        }
        EXPECT_NE(failed.find(lang == kEnglish ? "Backup: " : "备份："), std::string::npos)
            << failed;
        // A click shows the same in the details pane.
        b.window->grid->cellClicked(b.rowOf(1), frmBench::kResult);
        EXPECT_NE(b.window->txtDetails->toPlainText().toStdString().find(verify),
                  std::string::npos);
        const QByteArray folder = qgetenv("RADIOCPS_SCREENSHOTS");
        if (!folder.isEmpty()) {
            b.window->setStyle(&look);
            for (QWidget* w : b.window->findChildren<QWidget*>()) w->setStyle(&look);
        }
        auto screenshot = [&](const char* palette) {
            if (folder.isEmpty()) return;
            QTest::qWait(300);
            b.window->grab().save(QString::fromUtf8(folder) + "/bench-mixed-" + palette +
                                  (lang == kEnglish ? "-en.png" : "-zh.png"));
            if (qEnvironmentVariableIsSet("RADIOCPS_SCREENSHOT_PAUSE")) QTest::qWait(4000);
        };
        screenshot("light");
        // The desktop turns dark, or high-contrast: the results' tints follow it and stay apart
        // and readable.
        const QPalette light = QApplication::palette();
        for (auto [name, palette] : {std::pair{"dark", testing::DarkPalette()},
                                     std::pair{"high-contrast", testing::HighContrastPalette()}}) {
            SCOPED_TRACE(name);
            QApplication::setPalette(palette);
            QTest::qWait(20);  // the windows hear of it through the event loop
            std::set<QRgb> tints;
            for (std::size_t i = 0; i < 5; ++i) {
                const QColor back =
                    b.window->grid->item(b.rowOf(i), frmBench::kResult)->background().color();
                EXPECT_EQ(back, OutcomeBackground(kinds[i], palette));
                EXPECT_GE(testing::Contrast(back, palette.color(QPalette::Text)), 4.5);
                tints.insert(back.rgb());
            }
            EXPECT_EQ(tints.size(), 5u);
            screenshot(name);
        }
        QApplication::setPalette(light);
    }
}

// A roster of 20 columns and 10,000 rows: the buttons stay on a 1280-pixel screen, and the
// rows no radio took are counted, not listed.
TEST(ProgrammingBench, AWideAndLongRosterKeepsTheWindowOnTheScreen) {
    Bench b({"SN-1"}, kEnglish);
    b.tickAll();
    const std::string roster = b.path("fleet.csv");
    {
        std::ofstream out(roster);
        out << "esn,dtmf.aniCode,dtmf.pttIdBot,dtmf.pttIdEot,fsk.idCode,fsk.localName";
        for (int c = 0; c < 15; ++c) out << ",channels[" << c << "].name";
        out << "\nSN-1,101,,,,";
        for (int c = 0; c < 15; ++c) out << ",";
        out << "\n";
        for (int r = 2; r <= 10000; ++r) {
            out << "UNIT-" << r << ",,,,,";
            for (int c = 0; c < 15; ++c) out << ",";
            out << "\n";
        }
    }
    b.shell->prompter.openChoices.push_back(roster);
    QTest::mouseClick(b.window->cmdRoster, Qt::LeftButton);
    ASSERT_TRUE(b.window->bench().roster().has_value());
    ASSERT_EQ(b.window->bench().roster()->columns.size(), 20u);
    EXPECT_LE(b.window->minimumSizeHint().width(), 1280);
    b.window->resize(1280, 520);
    b.window->show();
    QTest::qWait(50);
    for (QPushButton* button : {b.window->cmdStart, b.window->cmdCancel, b.window->cmdClose,
                                b.window->cmdMakeRoster, b.window->cmdSaveLog})
        EXPECT_LE(button->mapTo(b.window.get(), QPoint(button->width(), 0)).x(),
                  b.window->width())
            << button->objectName().toStdString();
    QTest::mouseClick(b.window->cmdStart, Qt::LeftButton);
    ASSERT_TRUE(b.waitUntilDone());
    QTest::qWait(50);
    const std::string summary = b.window->lblSummary->text().toStdString();
    EXPECT_NE(summary.find("9,999 roster rows no radio took; first: row 3 (UNIT-2)"),
              std::string::npos)
        << summary;
    EXPECT_LT(summary.size(), 400u);
}

// At 200 % a 1280x1024 screen is 640x512 to a window: the whole bench, both panes shown,
// fits in it below a title bar; and the window never opens larger than its screen.
TEST(ProgrammingBench, FitsAScreenScaledTo200Percent) {
    for (int lang : {kEnglish, kChinese}) {
        SCOPED_TRACE(lang);
        Shell shell;
        shell.context.settings.Lang = lang;
        frmBench window(shell.context);
        window.txtAdvice->setPlainText("1: advice\n2: advice\n3: advice\n4: advice\n5: advice");
        window.txtAdvice->setVisible(true);
        window.txtDetails->setPlainText("details");
        window.txtDetails->setVisible(true);
        const QSize least = window.minimumSizeHint();
        EXPECT_LE(least.width(), 640);
        EXPECT_LE(least.height(), 512 - 40);
        window.show();
        QTest::qWait(20);
        const QRect screen = window.screen()->availableGeometry();
        EXPECT_LE(window.width(), screen.width());
        EXPECT_LE(window.height(), screen.height());
        for (QPushButton* button : {window.cmdStart, window.cmdClose, window.cmdRefresh})
            EXPECT_TRUE(
                window.rect().contains(QRect(button->mapTo(&window, QPoint(0, 0)), button->size())))
                << button->objectName().toStdString();
    }
}

}  // namespace
}  // namespace radiocps
