#include "link/port_facts.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSerialPort>
#include <QSerialPortInfo>
#include <cerrno>
#include <cstring>
#include <optional>

#include "link/port_examine.h"
#include "link/port_lock.h"
#include "link/port_names.h"

namespace radiocps {

namespace {

PortFacts openOnce(int port, const std::string& device, const QList<QSerialPortInfo>& known) {
    PortFacts f;
    f.port = port;
    f.device = device;
    if (device.empty()) return f;

    // Looked up, locked and opened by the device it resolves to, as every session opens it.
    const std::string resolved = ResolvedDevice(device);
    if (resolved != device) f.resolved = resolved;
    const QString path = QString::fromStdString(device);
    const QString location = QString::fromStdString(resolved);
    for (const QSerialPortInfo& info : known) {
        if (info.systemLocation() != location && info.portName() != path) continue;
        f.description = info.description().toStdString();
        f.manufacturer = info.manufacturer().toStdString();
        if (info.hasVendorIdentifier()) f.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier()) f.productId = info.productIdentifier();
    }

    struct stat st {};
    if (::stat(device.c_str(), &st) != 0) {
        f.open = ClassifyOpenError(errno);
        f.openError = std::strerror(errno);
        return f;
    }
    if (const group* owner = ::getgrgid(st.st_gid)) f.ownerGroup = owner->gr_name;

    // A port that a live program has locked is not opened at all: even an open and close
    // could disturb it, and a superuser's open would pass where others are refused.
    if (const auto holder = PortLockHolder(resolved)) {
        f.open = PortOpen::Busy;
        f.openError = "locked by process " + std::to_string(*holder);
        return f;
    }

    // The system's answer first: it tells a missing permission from a device in
    // use.
    const int fd = ::open(resolved.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        f.open = ClassifyOpenError(errno);
        f.openError = std::strerror(errno);
        return f;
    }
    ::close(fd);
    // Then as the probe of a transfer opens it: only a lock held by another
    // program can refuse a permission the system just granted.
    QSerialPort serial;
    serial.setPortName(location);
    serial.setBaudRate(115200);
    serial.setFlowControl(QSerialPort::NoFlowControl);
    if (serial.open(QIODevice::ReadWrite)) {
        serial.close();
        f.open = PortOpen::Ok;
    } else {
        f.open = serial.error() == QSerialPort::PermissionError ? PortOpen::Busy : PortOpen::Failed;
        f.openError = serial.errorString().toStdString();
    }
    return f;
}

// Opened once, then explained from the system's device information. The devices every
// program holds open are looked up only for a port that is held (a walk over all of them).
struct ProgramTable {
    std::vector<RunningProgram> names = ReadPrograms(SystemRoot("/"), false);
    std::optional<std::vector<RunningProgram>> withDevices;
    const std::vector<RunningProgram>& forOutcome(PortOpen open) {
        if (open != PortOpen::Busy && open != PortOpen::PermissionDenied) return names;
        if (!withDevices) withDevices = ReadPrograms(SystemRoot("/"), true);
        return *withDevices;
    }
};

PortFacts probe(int port, const std::string& device, const QList<QSerialPortInfo>& known,
                ProgramTable& programs) {
    PortFacts f = openOnce(port, device, known);
    ExaminePort(SystemRoot("/"), f, programs.forOutcome(f.open), long(::getpid()));
    return f;
}

}  // namespace

PortFacts ProbePort(int port, const std::string& device) {
    ProgramTable programs;
    return probe(port, device, QSerialPortInfo::availablePorts(), programs);
}

std::vector<PortFacts> ProbePorts(const std::string& iniPath) {
    const QList<QSerialPortInfo> known = QSerialPortInfo::availablePorts();
    // One look at the process table serves every port.
    ProgramTable programs;
    std::vector<PortFacts> facts;
    for (int port = kFirstPort; port <= kLastPort; ++port) {
        facts.push_back(probe(port, PortDevice(port, iniPath), known, programs));
        NoteKeptCable(facts.back(), KeptCable(port, iniPath));
    }
    return facts;
}

}  // namespace radiocps
