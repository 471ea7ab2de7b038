// The port probe against real devices: the simulated radio's pseudo-terminal,
// held or free, a link to it, and paths that are no serial port at all.
#include "link/port_facts.h"

#include <gtest/gtest.h>

#include <QSerialPort>
#include <QTemporaryDir>
#include <filesystem>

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

}  // namespace
}  // namespace radiocps
