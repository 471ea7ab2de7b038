#pragma once
// The clone protocol with the radio: handshake, model check, identification, 16-byte block
// frames and the end frame, one frame per send/receive tick pair. The engine knows nothing of
// timers or windows: its driver arms the timer the engine asks for and calls sendTick() or
// receiveTick() when it fires; the serial link tells the engine when bytes arrive, so a reply
// is judged as soon as it is complete while time-outs are still counted in receive periods.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/memory_image.h"
#include "link/serial_link.h"

namespace radiocps {

struct AppContext;

// Steps of a transfer; 0-383 are the blocks.
inline constexpr int kStepHandshake = -2;
inline constexpr int kStepModelCheck = -7;
inline constexpr int kStepIdentification = -1;
inline constexpr int kStepEnd = 800;

inline constexpr int kCloneRead = 0;
inline constexpr int kCloneWrite = 1;
inline constexpr int kSendPeriodMs = 1;

// One transfer, as its events describe it: listeners compare `startedBy` (or `id`) with what
// they passed to Start, so that each window reacts only to its own transfers.
struct CloneTransfer {
    std::uint64_t id = 0;
    const void* startedBy = nullptr;
    int direction = kCloneRead;
    int stepData = 0;
    int stepExit = 0;
    // The image the blocks were read into or written from (valid while the transfer runs and
    // during its events).
    MemoryImage* image = nullptr;
};

class CloneListener {
public:
    virtual ~CloneListener() = default;
    // The transfer finished: raised at the first receive tick after the end frame.
    virtual void CloneExit(int direction, const CloneTransfer& transfer) = 0;
    // An exchange failed and the user is about to be asked whether to retry.
    virtual void CloneError(const CloneTransfer& transfer) = 0;
};

// What the engine asks of whoever drives it.
class CloneDriver {
public:
    virtual ~CloneDriver() = default;
    virtual void armSendTimer(int ms) = 0;     // disarms the receive timer
    virtual void armReceiveTimer(int ms) = 0;  // disarms the send timer
    virtual void disarmTimers() = 0;
    virtual void progressChanged(int /*percent*/) {}
    // The transfer ended through CloseForm: close the window, or show the trace and stay.
    virtual void transferClosed(bool showTrace) = 0;
};

// One frame sent or one chunk received, with its time from the transfer's start, for support.
struct ExchangeEvent {
    long long ms = 0;
    bool sent = false;  // false: received
    std::vector<std::uint8_t> bytes;
};

// How the last transfer ended, for callers without windows.
enum class CloneOutcome {
    None,             // running, or never started
    Completed,        // CloneExit was raised
    PortUnavailable,  // the port could not be opened; nothing was sent
    ModelMismatch,
    BandMismatch,
    ConnectionFailed,  // Cancel at the "Connection Fail!" prompt
    Cancelled,         // stopped by Cancel or by its window closing
};

class CloneEngine {
public:
    CloneEngine(AppContext& context, SerialLink& link);
    ~CloneEngine();
    CloneEngine(const CloneEngine&) = delete;
    CloneEngine& operator=(const CloneEngine&) = delete;

    // --- public properties; they keep their values from one transfer to the next ---
    int CloneDirection = kCloneRead;
    std::int16_t stepData = 0;
    std::int16_t stepExit = 383;
    std::int16_t tickCountMax;  // from ComRecvCount
    std::int16_t recvInterval;  // ms, from ComInterval
    bool flagDebug = false;
    bool flagComplete = false;
    // The device to open; when empty, the one of the setting Port.
    std::string portDevice;

    void setDriver(CloneDriver* driver) { driver_ = driver; }
    void addListener(CloneListener* listener);
    void removeListener(CloneListener* listener);
    // Each trace line as it is written (the trace itself is kept only in trace mode).
    void setTraceSink(std::function<void(const std::string&)> sink) {
        traceSink_ = std::move(sink);
    }

    // Opens the port and begins a transfer with the current direction and block range; false
    // when the port could not be opened (the message was shown, nothing runs, no event). The
    // blocks are read into, or written from, `image` (the program's image when null); it must
    // outlive the transfer. The model check compares the radio with this image's band limits.
    bool Start(const void* startedBy = nullptr, MemoryImage* image = nullptr);
    // Ends the transfer: flagComplete true, timers stopped, port closed, driver told.
    void CloseForm();
    // Stops the transfer without an event and without touching flagComplete (Cancel button,
    // window closed by its owner).
    void Cancel();

    // --- driven by the timers and the line ---
    void sendTick();
    void receiveTick();
    void bytesArrived();
    void portFailed(const std::string& description);

    // --- state for drivers and tests ---
    bool isRunning() const { return running_; }
    int currentStep() const { return step_; }
    int progress() const { return progress_; }
    const std::string& trace() const { return trace_; }
    const CloneTransfer& transfer() const { return transfer_; }
    CloneOutcome outcome() const { return outcome_; }
    // The last frames sent and chunks received by this transfer (at most kExchangesKept), and
    // whether the radio sent anything but the echo of a frame since Start.
    static constexpr std::size_t kExchangesKept = 12;
    const std::vector<ExchangeEvent>& exchanges() const { return exchanges_; }
    long long msSinceStart() const;
    bool heardReply() const { return heardReply_; }
    std::string caption() const;
    // The device Start opens.
    std::string deviceToOpen() const;

    // The step after an accepted block reply.
    static int NextBlockStep(int step, int stepExit, int direction);
    // The frame sent for a step, and the number of reply bytes it waits for.
    std::vector<std::uint8_t> frameFor(int step) const;
    static std::size_t ReplyLength(int step);
    // "&H52 &H0F ..."
    static std::string HexBytes(const std::vector<std::uint8_t>& bytes);

private:
    enum class Judgement { Waiting, Accepted, Aborted };

    void restart();
    bool takeWaitingBytes();
    // The received bytes that are not the echo of the frame just sent.
    std::size_t replyBytesReceived() const;
    Judgement judge();
    Judgement judgeReply(const std::uint8_t* reply);
    void accept();
    void failure();
    void countTick();
    void appendTrace(const std::string& line);
    void setProgress(int percent);
    void raiseExit();
    void raiseError();
    void stopTimers();

    AppContext& context_;
    SerialLink& link_;
    CloneDriver* driver_ = nullptr;
    MemoryImage* image_;  // the image of the running transfer
    std::vector<CloneListener*> listeners_;
    std::function<void(const std::string&)> traceSink_;

    bool running_ = false;
    bool awaitingReply_ = false;  // a frame was sent and the receive timer is armed
    bool inHandler_ = false;      // a prompt or a listener is running: ignore line notifications
    bool abort_ = false;
    int step_ = kStepHandshake;
    int nextStep_ = kStepHandshake;
    std::size_t expected_ = 0;
    std::vector<std::uint8_t> frame_;
    std::vector<std::uint8_t> buffer_;
    bool newBytesThisPeriod_ = false;
    int handshakeRetries_ = 0;
    int tickCount_ = 0;
    int progress_ = 0;
    std::string trace_;
    CloneTransfer transfer_;
    std::uint64_t nextTransferId_ = 1;
    CloneOutcome outcome_ = CloneOutcome::None;
    std::vector<ExchangeEvent> exchanges_;
    std::chrono::steady_clock::time_point startedAt_{};
    bool heardReply_ = false;
    void noteExchange(bool sent, const std::vector<std::uint8_t>& bytes);
};

}  // namespace radiocps
