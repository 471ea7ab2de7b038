#pragma once
// The serial line to the radio as the clone engine sees it: open a device at 9600,N,8,1,
// send frames, take what came back, discard buffers. The program uses a QSerialPort behind
// it; tests use a scripted fake.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace radiocps {

class SerialLink {
public:
    // Notifications from the line, delivered on the engine's own thread.
    struct Events {
        std::function<void()> bytesArrived;  // new bytes are waiting
        std::function<void(const std::string&)>
            portFailed;  // read/resource error: the port is closed
    };

    virtual ~SerialLink() = default;

    // Configures and opens the device: 9600 baud, no parity, 8 data bits, 1 stop bit, no flow
    // control, raw bytes, input buffer 1024, output buffer 512, DTR asserted where the device
    // has modem lines. Returns the serial layer's description of the error, or none.
    virtual std::optional<std::string> open(const std::string& device) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Number of received bytes waiting, and taking all of them.
    virtual std::size_t bytesWaiting() = 0;
    virtual std::vector<std::uint8_t> takeAll() = 0;
    virtual void discardInput() = 0;
    virtual void discardOutput() = 0;

    // Queues a frame for sending without waiting for it to leave; false when the line
    // refused it (port closed, adapter gone).
    virtual bool send(std::span<const std::uint8_t> frame) = 0;

    void setEvents(Events events) { events_ = std::move(events); }

protected:
    void notifyBytesArrived() {
        if (events_.bytesArrived) events_.bytesArrived();
    }
    void notifyPortFailed(const std::string& description) {
        if (events_.portFailed) events_.portFailed(description);
    }

private:
    Events events_;
};

}  // namespace radiocps
