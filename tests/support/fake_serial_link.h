#pragma once
// A serial link for tests: records every frame sent and hands out bytes the test (or a fake
// radio attached to it) put in.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/serial_link.h"

namespace radiocps::testing {

class FakeSerialLink : public SerialLink {
public:
    using Bytes = std::vector<std::uint8_t>;

    std::optional<std::string> openError;  // next opens fail with this
    bool sendFails = false;
    std::vector<std::string> openedDevices;
    std::vector<Bytes> sent;
    Bytes waiting;
    int discards = 0;
    // Called after each frame is queued; a fake radio answers through receive().
    std::function<void(const Bytes&)> onSend;

    std::optional<std::string> open(const std::string& device) override {
        openedDevices.push_back(device);
        if (openError) return openError;
        open_ = true;
        waiting.clear();
        return std::nullopt;
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    std::size_t bytesWaiting() override { return waiting.size(); }
    Bytes takeAll() override { return std::exchange(waiting, {}); }
    void discardInput() override {
        ++discards;
        waiting.clear();
    }
    void discardOutput() override {}
    bool send(std::span<const std::uint8_t> frame) override {
        if (!open_ || sendFails) return false;
        sent.emplace_back(frame.begin(), frame.end());
        if (onSend) onSend(sent.back());
        return true;
    }

    // Bytes from the radio; with notify the engine hears of them at once, as from a port's
    // ready-read signal, otherwise only when it polls at its next receive tick.
    void receive(const Bytes& bytes, bool notify = false) {
        waiting.insert(waiting.end(), bytes.begin(), bytes.end());
        if (notify) notifyBytesArrived();
    }
    // A read or resource error: the port closes itself, as the real link does.
    void failPort(const std::string& description) {
        open_ = false;
        notifyPortFailed(description);
    }

private:
    bool open_ = false;
};

}  // namespace radiocps::testing
