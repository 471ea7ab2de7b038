#pragma once
// The serial link on a QSerialPort: 9600,N,8,1, no flow control, raw bytes, DTR asserted where
// the device has modem lines (a pseudo-terminal has none, which is fine).

#include <QObject>
#include <QSerialPort>
#include <functional>

#include "link/serial_link.h"

namespace radiocps {

class QtSerialLink : public QObject, public SerialLink {
    Q_OBJECT
public:
    explicit QtSerialLink(QObject* parent = nullptr);
    ~QtSerialLink() override;

    std::optional<std::string> open(const std::string& device) override;
    void close() override;
    bool isOpen() const override;
    std::size_t bytesWaiting() override;
    std::vector<std::uint8_t> takeAll() override;
    void discardInput() override;
    void discardOutput() override;
    bool send(std::span<const std::uint8_t> frame) override;

    QSerialPort& port() { return port_; }
    // The language (0 English, 1 Chinese) of why a port does not open.
    void setLanguage(int lang) {
        language_ = [lang] { return lang; };
    }
    // The same, asked at each open (the program's language may change between transfers).
    void setLanguage(std::function<int()> language) { language_ = std::move(language); }

private:
    void onError(QSerialPort::SerialPortError error);

    QSerialPort port_;
    bool opening_ = false;
    int readErrorsInARow_ = 0;
    std::function<int()> language_ = [] { return 0; };
};

// Opens and closes a device the way the port dialog probes it (115200,N,8,1). Empty when the
// device could be opened and closed, otherwise the serial layer's description.
std::optional<std::string> ProbeSerialDevice(const std::string& device);

}  // namespace radiocps
