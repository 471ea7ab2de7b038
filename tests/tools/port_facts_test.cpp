// The port probe against real devices: the simulated radio's pseudo-terminal,
// held or free, a link to it, and paths that are no serial port at all.
#include "link/port_facts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <QSerialPort>
#include <QTemporaryDir>
#include <filesystem>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <fstream>
#include <sstream>

#include "core/data_file.h"
#include "link/port_lock.h"
#include "link/port_names.h"
#include "link/qt_serial_link.h"
#include "tools/support/clone_commands.h"
#include "tools/support/default_image.h"
#include "tools/support/ports_command.h"
#include "tools/support/sim_process.h"

namespace radiocps {
namespace {

TEST(PortFacts, ProbesRealDevices) {
    SimProcess sim({}, RADIOCPS_BIN_DIR);
    ASSERT_FALSE(sim.device().empty());
    QTemporaryDir dir;
    const std::string link = dir.path().toStdString() + "/radio";
    std::filesystem::create_symlink(sim.device(), link);

    PortFacts free = ProbePort(1, link);
    EXPECT_EQ(free.open, PortOpen::Ok) << free.openError;
    EXPECT_EQ(free.resolved, std::filesystem::canonical(sim.device()).string());
    EXPECT_FALSE(free.ownerGroup.empty());

    QSerialPort other;
    other.setPortName(QString::fromStdString(sim.device()));
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    EXPECT_EQ(ProbePort(1, link).open, PortOpen::Busy);
    other.close();

    EXPECT_EQ(ProbePort(2, dir.path().toStdString() + "/none").open, PortOpen::Missing);
    EXPECT_EQ(ProbePort(3, "").open, PortOpen::Missing);
    const PortFacts notSerial = ProbePort(4, "/dev/null");
    EXPECT_EQ(notSerial.open, PortOpen::Failed);
    EXPECT_FALSE(notSerial.openError.empty());
}

speed_t LineSpeed(const std::string& device) {
    const int fd = ::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    termios t{};
    const bool read = fd >= 0 && ::tcgetattr(fd, &t) == 0;
    if (fd >= 0) ::close(fd);
    return read ? cfgetospeed(&t) : B0;
}

// A port in use through a link is busy under every name: it is locked by the device it opens,
// and a probe neither opens it nor changes its line settings, even for a superuser.
TEST(PortFacts, APortInUseThroughALinkIsBusyUnderEveryName) {
    SimProcess sim({}, RADIOCPS_BIN_DIR);
    ASSERT_FALSE(sim.device().empty());
    QTemporaryDir dir;
    const std::string link = dir.path().toStdString() + "/radio";
    std::filesystem::create_symlink(sim.device(), link);
    EXPECT_EQ(DeviceIdentity(link), DeviceIdentity(sim.device()));
    std::string doubled = sim.device();
    doubled.insert(doubled.find('/', 1), "/");  // "/dev//pts/N"
    EXPECT_EQ(DeviceIdentity(doubled), DeviceIdentity(sim.device()));
    EXPECT_EQ(ResolvedDevice(doubled), sim.device());
    SimProcess other({}, RADIOCPS_BIN_DIR);
    ASSERT_FALSE(other.device().empty());
    EXPECT_NE(DeviceIdentity(other.device()), DeviceIdentity(sim.device()));

    QtSerialLink session;
    ASSERT_FALSE(session.open(link).has_value());
    ASSERT_EQ(LineSpeed(sim.device()), B9600);
    EXPECT_TRUE(PortLockHolder(sim.device()).has_value());
    for (const std::string& name : {sim.device(), link, doubled}) {
        const PortFacts facts = ProbePort(1, name);
        EXPECT_EQ(facts.open, PortOpen::Busy) << name;
        EXPECT_TRUE(ProbeSerialDevice(name).has_value()) << name;
    }
    EXPECT_EQ(LineSpeed(sim.device()), B9600);
    session.close();
    EXPECT_FALSE(PortLockHolder(sim.device()).has_value());
    EXPECT_EQ(ProbePort(1, link).open, PortOpen::Ok);
}

// A port locked by a running write of radiocps-cli is "busy" everywhere, said as a radiocps
// session with its process id: in the port list (table and JSON) and in a second write's table
// and result, never as a permission error.
TEST(PortFacts, APortLockedByARunningWriteIsBusyEverywhere) {
    QTemporaryDir dir;
    SimProcess sim({"--pace"}, RADIOCPS_BIN_DIR);  // a write takes seconds
    ASSERT_FALSE(sim.device().empty());
    const std::string image = dir.filePath("file.dat").toStdString();
    ASSERT_FALSE(SaveImageFile(BuildDefaultImage(), image).has_value());
    QProcess first;
    first.start(RADIOCPS_BIN_DIR "/radiocps-cli",
                {"write", "--port", QString::fromStdString(sim.device()),
                 QString::fromStdString(image), "--no-backup", "--interval", "100", "--register",
                 dir.filePath("first.sqlite")});
    ASSERT_TRUE(first.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (!PortLockHolder(sim.device()) && clock.elapsed() < 20000) QTest::qWait(20);
    // Past the identity step (between its transfers a write lets go of the port for a moment),
    // well into the write of every block.
    QTest::qWait(1500);
    ASSERT_EQ(PortLockHolder(sim.device()), first.processId())
        << first.readAllStandardError().toStdString();
    const std::string busy =
        "busy: another program has it: a radiocps session (PID " +
        std::to_string(first.processId()) + ")";

    const PortRow row = DescribePort(ProbePort(1, sim.device()), 0);
    EXPECT_EQ(row.status, busy);
    const std::string ini = dir.filePath("Radio.INI").toStdString();
    std::ofstream(ini) << "[Ports]\n1=" << sim.device() << "\n";
    std::ostringstream table, json;
    PrintPortsReport(ini, 0, false, table);
    PrintPortsReport(ini, 0, true, json);
    EXPECT_NE(table.str().find("Com 1   " + sim.device()), std::string::npos) << table.str();
    EXPECT_NE(table.str().find(busy), std::string::npos) << table.str();
    EXPECT_NE(json.str().find("\"kind\": \"held-by-radiocps\""), std::string::npos) << json.str();
    EXPECT_NE(json.str().find("\"pid\": " + std::to_string(first.processId())),
              std::string::npos);

    std::ostringstream out, err;
    const int code = RunWriteCommand(
        {"--port", sim.device(), image, "--no-backup", "--interval", "100", "--register",
         dir.filePath("second.sqlite").toStdString()},
        out, err);
    EXPECT_EQ(code, kCloneExitPort) << out.str() << err.str();
    EXPECT_NE(out.str().find(busy), std::string::npos) << out.str();
    for (const std::string& text : {table.str(), json.str(), out.str(), err.str()})
        EXPECT_EQ(text.find("ermission"), std::string::npos) << text;

    ASSERT_TRUE(first.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
}

// A terminal program's lock (its process id, as such programs write it) is not taken for a
// stale one: the port is busy for a write and a read, and the lock stays where it was.
TEST(PortFacts, AnotherProgramsLockIsLeftAndThePortIsBusy) {
    QTemporaryDir dir;
    SimProcess sim({}, RADIOCPS_BIN_DIR);
    ASSERT_FALSE(sim.device().empty());
    QProcess holder;  // stands for the terminal program
    holder.start("sleep", {"60"});
    ASSERT_TRUE(holder.waitForStarted());
    std::string lock;
    for (const std::string& folder : PortLockFolders())
        if (::access(folder.c_str(), W_OK) == 0) {
            lock = folder + "/" + PortLockFileName(sim.device());
            break;
        }
    ASSERT_FALSE(lock.empty()) << "no lock folder may be written";
    char text[16];
    std::snprintf(text, sizeof text, "%10lld\n", static_cast<long long>(holder.processId()));
    std::ofstream(lock) << text;
    ASSERT_EQ(PortLockHolder(sim.device()), holder.processId());

    QtSerialLink session;
    const std::optional<std::string> refused = session.open(sim.device());
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find("busy"), std::string::npos) << *refused;
    EXPECT_FALSE(session.isOpen());
    const std::string image = dir.filePath("file.dat").toStdString();
    ASSERT_FALSE(SaveImageFile(BuildDefaultImage(), image).has_value());
    std::ostringstream out, err;
    EXPECT_EQ(RunReadCommand({"--port", sim.device(), "-o", dir.filePath("read.dat").toStdString(),
                              "--register",
                              dir.filePath("fleet.sqlite").toStdString()},
                             out, err),
              kCloneExitPort)
        << out.str() << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.filePath("read.dat").toStdString()));
    std::ifstream kept(lock);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);
    std::filesystem::remove(lock);
    holder.kill();
    holder.waitForFinished();
}

// `ports --keep` does from a script what choosing a port in the program does; a copy of the
// command line with its own settings file beside it, so the build's is left alone.
TEST(PortFacts, KeepGivesAPortItsDeviceFromTheCommandLine) {
    QTemporaryDir dir;
    SimProcess sim({}, RADIOCPS_BIN_DIR);
    ASSERT_FALSE(sim.device().empty());
    const QString cli = dir.filePath("radiocps-cli");
    ASSERT_TRUE(QFile::copy(RADIOCPS_BIN_DIR "/radiocps-cli", cli));
    const std::string ini = dir.filePath("Radio.INI").toStdString();
    std::ofstream(ini) << "[Setup]\nLang=0\n[Ports]\n2=/dev/ttyUSB1\n";
    const auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(cli, QStringList{"ports"} + args);
        EXPECT_TRUE(p.waitForFinished(20000));
        return std::tuple{p.exitCode(), p.readAllStandardOutput().toStdString(),
                          p.readAllStandardError().toStdString()};
    };
    auto [code, out, err] = run({"--keep", "2", "--device", QString::fromStdString(sim.device())});
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(out, "Com 2: " + sim.device() + " (by its device name: no USB cable there)\n");
    EXPECT_EQ(PortDevice(2, ini), sim.device());

    struct Refusal {
        QStringList args;
        int code;
        const char* message;
    };
    const Refusal refusals[] = {
        {{"--keep", "21"}, 64, "--keep takes a port 1-20"},
        {{"--keep", "3", "--device", "/dev/radiocps-no-such-tty"}, 66, "no such device"},
        {{"--device", "/dev/zero"}, 64, "usage:"},
        {{"--keep", "3", "--json"}, 64, "usage:"},
        {{"--keep", "3", "--device", "/dev/null\n[Setup]\nPort=7"}, 65, "control characters"},
        {{"--keep", "3", "--device", "/dev/null "}, 65, "surrounding blanks"},
        {{"--keep", "3", "--device", dir.path()}, 66, "not a serial device"},
        {{"--keep", "3", "--device", cli}, 66, "not a serial device"},
        {{"--keep", "3", "--device", "/dev/null"}, 66, "not a serial device"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        std::tie(code, out, err) = run(r.args);
        EXPECT_EQ(code, r.code);
        EXPECT_NE(err.find(r.message), std::string::npos) << err;
        EXPECT_EQ(PortDevice(3, ini), DefaultPortDevice(3));
    }
}

}  // namespace
}  // namespace radiocps
