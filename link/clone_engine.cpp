/*
 * Copies a radio's memory image over a serial link, one request and one reply at a time, as a
 * state machine driven by two timers. Start opens the port and arms the send timer; sendTick sends
 * the frame for the current step and arms the receive timer. Reply bytes come in through
 * bytesArrived or receiveTick, are judged against the step, and then accept moves on, failure
 * retries or ends, or the wait continues. The running_, awaitingReply_ and inHandler_ flags decide
 * whether a tick or port event may act, so a late one returns without effect.
 */
#include "link/clone_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/app_context.h"
#include "core/memory_layout.h"
#include "link/port_names.h"

namespace radiocps {

namespace {

constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kReadCommand = 'R';
constexpr std::uint8_t kWriteCommand = 'W';
// A block reply is led by 'W' even though the request was 'R'. Four header bytes come before the
// data, so 16 data bytes make a reply of 20 and the data starts at reply[4].
constexpr std::uint8_t kBlockReply = 'W';
constexpr std::uint8_t kIdentReply = 'F';
constexpr std::uint8_t kBlockCount = 0x10;

// The band of an identification reply: codes 1-3 are bands 0-2, anything else band 0.
int BandOfCode(std::uint8_t code) { return code >= 1 && code <= 3 ? code - 1 : 0; }

// A version byte holds two decimal digits, one per nibble: 0x23 is 23.
std::string VersionPart(std::uint8_t b) { return std::to_string((b >> 4) * 10 + (b & 0x0F)); }

}  // namespace

CloneEngine::CloneEngine(AppContext& context, SerialLink& link)
    : tickCountMax(context.settings.ComRecvCount),
      recvInterval(context.settings.ComInterval),
      context_(context),
      link_(link),
      image_(&context.image) {
    // Both callbacks hold `this`, so the link must not call them once the engine is gone; the
    // destructor clears them.
    link_.setEvents({[this] { bytesArrived(); },
                     [this](const std::string& description) { portFailed(description); }});
}

CloneEngine::~CloneEngine() {
    // Cleared before the close, so that closing the port cannot call back into an engine being
    // destroyed.
    link_.setEvents({});
    if (link_.isOpen()) link_.close();
}

// The engine keeps the bare pointer and does not own the listener: it must be removed before it is
// destroyed. Adding one twice still gives it one call per event.
void CloneEngine::addListener(CloneListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void CloneEngine::removeListener(CloneListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

std::string CloneEngine::caption() const {
    return CloneDirection == kCloneWrite ? context_.pick("Writting...  ", "写入中...")
                                         : context_.pick("Reading...", "读取中...");
}

std::string CloneEngine::deviceToOpen() const {
    if (!portDevice.empty()) return portDevice;
    return PortDevice(context_.settings.Port, context_.settingsPath());
}

// Returns true once the port is open and the send timer is armed; the transfer itself runs later,
// from the ticks. The direction, stepData and stepExit must be set before this and left alone
// until the end, because the frames read those members and not the copy in transfer_.
bool CloneEngine::Start(const void* startedBy, MemoryImage* image) {
    stopTimers();
    // Dropped before the port is closed, so an event or tick left from an earlier transfer finds
    // nothing to act on.
    running_ = false;
    awaitingReply_ = false;
    if (link_.isOpen()) link_.close();
    if (auto error = link_.open(deviceToOpen())) {
        outcome_ = CloneOutcome::PortUnavailable;
        // Ticks and port events that arrive while the message is open see this flag and return.
        inHandler_ = true;
        context_.warn(*error);
        inHandler_ = false;
        if (driver_) driver_->transferClosed(false);
        return false;
    }
    trace_.clear();
    exchanges_.clear();
    heardReply_ = false;
    startedAt_ = std::chrono::steady_clock::now();
    handshakeRetries_ = 0;
    abort_ = false;
    outcome_ = CloneOutcome::None;
    // A null image means the context's own. A caller's image is used by pointer and must live
    // until CloseForm or Cancel lets go of it.
    image_ = image ? image : &context_.image;
    transfer_ = {nextTransferId_++, startedBy, CloneDirection, stepData, stepExit, image_};
    running_ = true;
    restart();
    return true;
}

// Goes back to the handshake, also for a retry in the middle of the blocks. The trace, the
// exchanges and the handshake retry count carry over, and blocks already read stay in the image.
void CloneEngine::restart() {
    flagComplete = false;
    step_ = kStepHandshake;
    awaitingReply_ = false;
    setProgress(0);
    if (driver_) driver_->armSendTimer(kSendPeriodMs);
}

void CloneEngine::CloseForm() {
    flagComplete = true;
    running_ = false;
    awaitingReply_ = false;
    stopTimers();
    if (link_.isOpen()) link_.close();
    image_ = &context_.image;  // the caller's image may go once the transfer has ended
    if (driver_) driver_->transferClosed(flagDebug);
}

// Ends the transfer without telling the driver through transferClosed, unlike CloseForm. An
// outcome already set, such as a model mismatch, is kept.
void CloneEngine::Cancel() {
    if (running_ && outcome_ == CloneOutcome::None) outcome_ = CloneOutcome::Cancelled;
    running_ = false;
    awaitingReply_ = false;
    stopTimers();
    if (link_.isOpen()) link_.close();
    image_ = &context_.image;
}

void CloneEngine::stopTimers() {
    if (driver_) driver_->disarmTimers();
}

std::vector<std::uint8_t> CloneEngine::frameFor(int step) const {
    switch (step) {
        case kStepHandshake:
            return {0x02, 'P', 'R', 'O', 'G', 'R', 'A'};
        case kStepModelCheck:
            return {kReadCommand, 0x0F, 0x80, kBlockCount};
        case kStepIdentification:
            return {'M', 0x02};
        case kStepEnd:
            return {'E'};
        default:
            break;
    }
    // Block addresses go high byte first: a read at 0x0120 is 'R' 01 20 10. A write has the same
    // four bytes with 'W', then the block's data.
    const auto address = layout::blockAddress(step);
    const std::uint8_t high = std::uint8_t(address >> 8), low = std::uint8_t(address & 0xFF);
    if (CloneDirection != kCloneWrite) return {kReadCommand, high, low, kBlockCount};
    std::vector<std::uint8_t> frame{kWriteCommand, high, low, kBlockCount};
    for (int i = 0; i < layout::kBlockSize; ++i) frame.push_back(image_->at(address + i));
    return frame;
}

std::size_t CloneEngine::ReplyLength(int step) {
    switch (step) {
        case kStepHandshake:
            return 1;
        case kStepModelCheck:
            return kBlockCount + 4;
        case kStepIdentification:
            return 7;
        case kStepEnd:
            return 0;
        default:
            return 0;  // blocks depend on the direction: see sendTick
    }
}

int CloneEngine::NextBlockStep(int step, int stepExit, int direction) {
    // Tested before the jumps below, so a range that ends at 236 or 333 ends there. stepExit must
    // be a step the walk lands on: a write never reaches 240, for example.
    if (step == stepExit) return kStepEnd;
    // Writes skip the unused area with the band limits (blocks 237-248) and both identity
    // blocks; reads skip only the ESN block.
    if (step == 236) return direction == kCloneWrite ? 249 : 237;
    if (step == 333) return direction == kCloneWrite ? 336 : 335;
    return step + 1;
}

std::string CloneEngine::HexBytes(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char cell[8];
    for (std::uint8_t b : bytes) {
        std::snprintf(cell, sizeof cell, "&H%02X ", b);
        text += cell;
    }
    return text;
}

void CloneEngine::appendTrace(const std::string& line) {
    if (!flagDebug && !traceSink_) return;
    if (flagDebug) trace_ += line + "\r\n";
    if (traceSink_) traceSink_(line);
}

void CloneEngine::setProgress(int percent) {
    progress_ = percent;
    if (driver_) driver_->progressChanged(percent);
}

// Sends one frame and begins the wait for its reply. It does nothing while a reply is awaited, so
// two frames are never outstanding together.
void CloneEngine::sendTick() {
    if (!running_ || awaitingReply_ || inHandler_) return;
    frame_ = frameFor(step_);
    // A written block is answered by one acknowledge byte; a read block by the count in frame_[3]
    // plus four header bytes, 16 + 4 = 20.
    expected_ = step_ >= 0 && step_ != kStepEnd
                    ? (CloneDirection == kCloneWrite ? 1 : std::size_t(frame_[3]) + 4)
                    : ReplyLength(step_);

    // A port closed by a line error (a pulled adapter) is opened again for the next frame.
    bool sent = link_.isOpen() || !link_.open(deviceToOpen()).has_value();
    sent = sent && link_.send(frame_);
    if (sent) link_.discardInput();
    appendTrace("PC       : " + HexBytes(frame_));
    if (sent) noteExchange(true, frame_);
    if (!sent) {
        failure();
        return;
    }

    if (step_ >= stepData) {
        // Equal ends would divide by zero below, so a single block counts as 100. With stepData 0
        // and stepExit 200, step 50 shows 25.
        if (step_ == kStepEnd || stepData == stepExit)
            setProgress(100);
        else
            setProgress(
                int(std::lround(double(step_ - stepData) / double(stepExit - stepData) * 100.0)));
    }
    // Emptied for each frame, since replyBytesReceived compares the buffer's start with this frame
    // to find an echo.
    buffer_.clear();
    tickCount_ = 0;
    newBytesThisPeriod_ = false;
    awaitingReply_ = true;
    if (driver_) driver_->armReceiveTimer(recvInterval);
}

bool CloneEngine::takeWaitingBytes() {
    if (!link_.isOpen() || link_.bytesWaiting() == 0) return false;
    std::vector<std::uint8_t> chunk = link_.takeAll();
    if (chunk.empty()) return false;
    buffer_.insert(buffer_.end(), chunk.begin(), chunk.end());
    newBytesThisPeriod_ = true;
    appendTrace("RADIO: " + HexBytes(chunk));
    noteExchange(false, chunk);
    // An echo of our own frame gives 0 here, so it does not count as hearing the radio.
    if (replyBytesReceived() > 0) heardReply_ = true;
    return true;
}

void CloneEngine::noteExchange(bool sent, const std::vector<std::uint8_t>& bytes) {
    if (exchanges_.size() == kExchangesKept) exchanges_.erase(exchanges_.begin());
    exchanges_.push_back({msSinceStart(), sent, bytes});
}

long long CloneEngine::msSinceStart() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 startedAt_)
        .count();
}

// The quick path: a complete reply is taken as soon as it arrives. Silence and stalls are left to
// receiveTick, as is the end step, which awaits no bytes.
void CloneEngine::bytesArrived() {
    if (!running_ || !awaitingReply_ || inHandler_ || step_ == kStepEnd) return;
    try {
        if (!takeWaitingBytes()) return;
        switch (judge()) {
            case Judgement::Accepted:
                accept();
                break;
            case Judgement::Aborted:
                failure();
                break;
            case Judgement::Waiting:
                break;  // the receive timer keeps counting
        }
    } catch (...) {
        failure();
    }
}

void CloneEngine::receiveTick() {
    if (!running_ || !awaitingReply_ || inHandler_) return;
    // Stopped first; the paths that go on arm the timer they need.
    stopTimers();
    if (step_ == kStepEnd) {
        // Nothing is awaited after the end frame.
        awaitingReply_ = false;
        flagComplete = true;
        outcome_ = CloneOutcome::Completed;
        // Listeners are called with the outcome already set, while image_ still points at the
        // transfer's image; CloseForm then resets it.
        raiseExit();
        CloseForm();
        return;
    }
    try {
        if (takeWaitingBytes()) {
            switch (judge()) {
                case Judgement::Accepted:
                    accept();
                    return;
                case Judgement::Aborted:
                    failure();
                    return;
                case Judgement::Waiting:
                    break;
            }
        }
        // A reply that began and then stayed silent for a whole receive period has stalled.
        if (!newBytesThisPeriod_ && replyBytesReceived() > 0) {
            failure();
            return;
        }
        countTick();
    } catch (...) {
        failure();
    }
}

// With tickCountMax 5, ticks 1 to 5 wait again and the sixth fails. Bytes that trickle in do not
// reset the count, so even a slow reply has a limit. Clearing newBytesThisPeriod_ here is what
// lets the next tick notice a stall.
void CloneEngine::countTick() {
    ++tickCount_;
    newBytesThisPeriod_ = false;
    if (tickCount_ <= tickCountMax) {
        if (driver_) driver_->armReceiveTimer(recvInterval);
    } else {
        failure();
    }
}

std::size_t CloneEngine::replyBytesReceived() const {
    // A cable with tied lines returns the frame before the reply: only what follows it counts.
    // No reply begins with the first byte of its own frame, so a partial echo is no reply yet.
    const std::size_t size = buffer_.size();
    // Two bytes 'R' 0F after the model check frame match its start and count as 0. A full echo of
    // 4 bytes plus a reply of 20 leaves 20.
    if (size <= frame_.size())
        return std::equal(buffer_.begin(), buffer_.end(), frame_.begin()) ? 0 : size;
    return std::equal(frame_.begin(), frame_.end(), buffer_.begin()) ? size - frame_.size() : size;
}

CloneEngine::Judgement CloneEngine::judge() {
    const std::size_t size = replyBytesReceived();
    if (size < expected_ || expected_ == 0) return Judgement::Waiting;
    // Judges the last expected_ bytes, so stray bytes ahead of a reply are passed over: 00 06
    // after the handshake is judged on 06.
    return judgeReply(buffer_.data() + buffer_.size() - expected_);
}

// `reply` points at expected_ bytes. A wrong first byte gives Waiting and not a failure, as more
// bytes may still complete a proper reply; the receive ticks limit that wait.
CloneEngine::Judgement CloneEngine::judgeReply(const std::uint8_t* reply) {
    auto protocolMessage = [this](const char* english, const char* chinese) {
        stopTimers();
        inHandler_ = true;
        if (context_.prompter)
            context_.prompter->ask({context_.pick(english, chinese), std::nullopt, Icon::Critical,
                                    Buttons::Ok, std::nullopt});
        inHandler_ = false;
    };

    switch (step_) {
        case kStepHandshake:
            if (reply[0] != kAck) return Judgement::Waiting;
            nextStep_ = kStepModelCheck;
            return Judgement::Accepted;

        case kStepModelCheck:
            if (reply[0] != kBlockReply) return Judgement::Waiting;
            // The band-limit bytes identify the model: they must match the image's.
            for (std::size_t i = 0; i < layout::kBandLimits.size(); ++i) {
                // Checked for reads too, so the image must hold the model's band limits before
                // either direction starts.
                if (reply[4 + i] != image_->at(layout::kBandLimits.first + i)) {
                    abort_ = true;
                    outcome_ = CloneOutcome::ModelMismatch;
                    protocolMessage("Model Error!", "机型错误!");
                    return Judgement::Aborted;
                }
            }
            nextStep_ = kStepIdentification;
            return Judgement::Accepted;

        case kStepIdentification:
            if (reply[0] != kIdentReply) return Judgement::Waiting;
            // Only a write is stopped by another band. Code 2 is band 1, which must equal
            // BandType.
            if (CloneDirection == kCloneWrite && BandOfCode(reply[1]) != context_.bands.BandType) {
                abort_ = true;
                outcome_ = CloneOutcome::BandMismatch;
                protocolMessage("Frequency not match!", "频段不符，终止写入");
                return Judgement::Aborted;
            }
            // Bytes 0x01 and 0x23 give "1.23"; 0x01 and 0x05 give "1.5", as the parts are not
            // padded with zeros.
            context_.FirmwareVersion = VersionPart(reply[2]) + "." + VersionPart(reply[3]);
            context_.HardwareVersion = VersionPart(reply[5]) + "." + VersionPart(reply[6]);
            nextStep_ = stepData;
            return Judgement::Accepted;

        default:
            if (CloneDirection == kCloneWrite) {
                if (reply[0] != kAck) return Judgement::Waiting;
            } else {
                if (reply[0] != kBlockReply) return Judgement::Waiting;
                // Stored into the block asked for, whatever address the reply names.
                const auto address = layout::blockAddress(step_);
                for (int i = 0; i < layout::kBlockSize; ++i) image_->set(address + i, reply[4 + i]);
            }
            nextStep_ = NextBlockStep(step_, stepExit, CloneDirection);
            return Judgement::Accepted;
    }
}

// A receive timer may still be running when this is called from bytesArrived; with awaitingReply_
// false its tick returns at once.
void CloneEngine::accept() {
    awaitingReply_ = false;
    step_ = nextStep_;
    if (driver_) driver_->armSendTimer(kSendPeriodMs);
}

void CloneEngine::failure() {
    awaitingReply_ = false;
    stopTimers();
    if (!running_) return;
    // The user has already seen the model or band message, so there is no retry, no CloneError and
    // no second question.
    if (abort_) {
        CloseForm();
        return;
    }
    // Two silent retries make three handshake attempts before an error is raised. Only Start
    // resets the count, so after the user picks Retry a failed handshake asks again at once.
    if (step_ == kStepHandshake && handshakeRetries_ < 2) {
        ++handshakeRetries_;
        restart();
        return;
    }
    raiseError();
    // A listener may have cancelled the transfer inside CloneError.
    if (!running_) return;
    // Stays Cancel when there is no prompter, which ends the transfer as ConnectionFailed.
    Answer answer = Answer::Cancel;
    inHandler_ = true;
    if (context_.prompter)
        answer =
            context_.prompter->ask({context_.pick("Connection Fail!", "通讯出错!"), std::nullopt,
                                    Icon::Critical, Buttons::RetryCancel, std::nullopt});
    inHandler_ = false;
    if (!running_) return;  // the transfer was ended while the question was open
    if (answer == Answer::Retry) {
        restart();
    } else {
        outcome_ = CloneOutcome::ConnectionFailed;
        CloseForm();
    }
}

void CloneEngine::portFailed(const std::string& description) {
    appendTrace("PORT : " + description);
    // A failure during a message or listener call is only traced; if the transfer goes on,
    // sendTick finds the port closed and opens it again.
    if (!running_ || inHandler_) return;
    // Between frames (send timer armed) the next frame would go to a closed port: fail now.
    failure();
}

void CloneEngine::raiseExit() {
    // Walks a copy, because a listener may add or remove listeners during the call. The search in
    // the live list skips one removed by an earlier listener, which may no longer exist.
    const auto listeners = listeners_;
    inHandler_ = true;
    for (CloneListener* l : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
            l->CloneExit(transfer_.direction, transfer_);
    inHandler_ = false;
}

// Can be raised several times in one transfer, once for each failure that leads to the retry
// question.
void CloneEngine::raiseError() {
    const auto listeners = listeners_;
    inHandler_ = true;
    for (CloneListener* l : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
            l->CloneError(transfer_);
    inHandler_ = false;
}

}  // namespace radiocps
