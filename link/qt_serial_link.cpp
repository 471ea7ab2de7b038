#include "link/qt_serial_link.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "link/port_examine.h"
#include "link/port_lock.h"
#include "link/port_names.h"

namespace radiocps {

namespace {

constexpr qint64 kInputBufferSize = 1024;
constexpr int kReadErrorsThatCount = 3;

// What stopped the serial layer from opening the device, as the system tells it: a live lock
// of another program (which the serial layer reports as a permission error), or the error of
// a plain open.
PortOpen WhyNotOpened(const std::string& resolved, QSerialPort::SerialPortError error) {
    if (PortLockHolder(resolved)) return PortOpen::Busy;
    const int fd = ::open(resolved.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ClassifyOpenError(errno);
    ::close(fd);
    return error == QSerialPort::PermissionError ? PortOpen::Busy : PortOpen::Failed;
}

}  // namespace

QtSerialLink::QtSerialLink(QObject* parent) : QObject(parent) {
    // The engine hears of new bytes (and of port failures) through queued calls, so that it
    // may show a message box or close the port without re-entering the port's own notifier.
    connect(&port_, &QSerialPort::readyRead, this, [this] { readErrorsInARow_ = 0; });
    connect(
        &port_, &QSerialPort::readyRead, this, [this] { notifyBytesArrived(); },
        Qt::QueuedConnection);
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialLink::onError);
}

QtSerialLink::~QtSerialLink() { port_.close(); }

std::optional<std::string> QtSerialLink::open(const std::string& device) {
    if (port_.isOpen()) port_.close();
    if (device.empty()) return std::string("No serial device is assigned to this port number.");
    // Opened by the device behind any link, so that its lock has one name however the port
    // is spelt.
    const std::string resolved = ResolvedDevice(device);
    // The serial layer takes the lock of a live program named otherwise than ours (a terminal
    // program's) for a stale one, removes it and opens the port under that program.
    if (PortLockHolder(resolved))
        return OpenFailureText(SystemRoot("/"), resolved, PortOpen::Busy,
                               "The port is in use by another program.", long(::getpid()),
                               language_());
    port_.setPortName(QString::fromStdString(resolved));
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    port_.setReadBufferSize(kInputBufferSize);
    opening_ = true;
    readErrorsInARow_ = 0;
    const bool ok = port_.open(QIODevice::ReadWrite);
    if (!ok) {
        opening_ = false;
        std::string description = port_.errorString().toStdString();
        const QSerialPort::SerialPortError error = port_.error();
        port_.clearError();
        if (description.empty()) description = "The port cannot be opened.";
        // Said as the port list says it, never as a permission error when another has it.
        return OpenFailureText(SystemRoot("/"), resolved, WhyNotOpened(resolved, error),
                               description, long(::getpid()), language_());
    }
    // Devices without modem lines refuse DTR; that is no error.
    port_.setDataTerminalReady(true);
    port_.clear(QSerialPort::AllDirections);
    port_.clearError();
    opening_ = false;
    return std::nullopt;
}

void QtSerialLink::close() {
    if (port_.isOpen()) port_.close();
}

bool QtSerialLink::isOpen() const { return port_.isOpen(); }

std::size_t QtSerialLink::bytesWaiting() {
    if (!port_.isOpen()) return 0;
    // Bytes the system already holds count as waiting even when the port's read notification
    // has not run yet (a receive tick may be handled first).
    if (port_.bytesAvailable() == 0) port_.waitForReadyRead(0);
    return port_.isOpen() ? std::size_t(port_.bytesAvailable()) : 0;
}

std::vector<std::uint8_t> QtSerialLink::takeAll() {
    const QByteArray bytes = port_.readAll();
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            reinterpret_cast<const std::uint8_t*>(bytes.constData()) + bytes.size()};
}

void QtSerialLink::discardInput() {
    if (port_.isOpen()) port_.clear(QSerialPort::Input);
}

void QtSerialLink::discardOutput() {
    if (port_.isOpen()) port_.clear(QSerialPort::Output);
}

bool QtSerialLink::send(std::span<const std::uint8_t> frame) {
    if (!port_.isOpen()) return false;
    const qint64 written =
        port_.write(reinterpret_cast<const char*>(frame.data()), qint64(frame.size()));
    return written == qint64(frame.size());
}

void QtSerialLink::onError(QSerialPort::SerialPortError error) {
    if (opening_ || error == QSerialPort::NoError || error == QSerialPort::TimeoutError ||
        error == QSerialPort::UnsupportedOperationError || !port_.isOpen())
        return;
    // A read that finds nothing (its bytes were already taken or discarded after the port
    // announced them) is reported as a read error; only one that keeps coming back is real.
    if (error == QSerialPort::ReadError && ++readErrorsInARow_ < kReadErrorsThatCount) {
        port_.clearError();
        return;
    }
    // A pulled adapter keeps raising its error: close the port at once, report once.
    const std::string description = port_.errorString().toStdString();
    port_.close();
    port_.clearError();
    QMetaObject::invokeMethod(
        this, [this, description] { notifyPortFailed(description); }, Qt::QueuedConnection);
}

std::optional<std::string> ProbeSerialDevice(const std::string& device) {
    if (device.empty()) return std::string("No serial device is assigned to this port number.");
    const std::string resolved = ResolvedDevice(device);
    if (const auto holder = PortLockHolder(resolved))
        return "The port is in use (locked by process " + std::to_string(*holder) + ").";
    QSerialPort probe;
    probe.setPortName(QString::fromStdString(resolved));
    probe.setBaudRate(115200);
    probe.setDataBits(QSerialPort::Data8);
    probe.setParity(QSerialPort::NoParity);
    probe.setStopBits(QSerialPort::OneStop);
    probe.setFlowControl(QSerialPort::NoFlowControl);
    if (!probe.open(QIODevice::ReadWrite)) return probe.errorString().toStdString();
    probe.close();
    if (probe.error() != QSerialPort::NoError &&
        probe.error() != QSerialPort::UnsupportedOperationError)
        return probe.errorString().toStdString();
    return std::nullopt;
}

}  // namespace radiocps
