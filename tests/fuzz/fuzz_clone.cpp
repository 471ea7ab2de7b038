// An arbitrary byte stream as the radio's side of a full read or a full write. The input
// steers, tick by tick, what the line delivers before each timer fires: nothing, the radio's
// reply whole or in part, garbage, the echo of the frame, a flipped byte, or a pulled cable.
// Whatever arrives, the transfer ends within a bounded number of ticks, a write sends only
// blocks 0-383 (never the band limits or the identity blocks) and leaves the image as it was,
// a read stores only into the blocks it reads, and a transfer fed only the radio's true replies
// copies the memory exactly.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/app_context.h"
#include "link/clone_engine.h"
#include "tests/support/fake_radio.h"
#include "tests/support/fake_serial_link.h"

namespace {

using namespace radiocps;
using radiocps::testing::Bytes;

// Names the broken rule before stopping, so that a found input explains itself.
#define require(condition)                                                                 \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "broken: %s (line %d)\n", #condition, __LINE__);         \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
    Bytes take(std::size_t n) {
        Bytes out;
        while (n-- > 0 && !empty()) out.push_back(data_[at_++]);
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct TickDriver : CloneDriver {
    enum class Armed { None, Send, Receive } armed = Armed::None;
    void armSendTimer(int) override { armed = Armed::Send; }
    void armReceiveTimer(int) override { armed = Armed::Receive; }
    void disarmTimers() override { armed = Armed::None; }
    void transferClosed(bool) override {}
};

// Answers "Connection Fail!" with Retry a few times, then Cancel.
struct RetryingPrompter : Prompter {
    int retries = 0;
    Answer ask(const Message& message) override {
        if (message.buttons == Buttons::RetryCancel && retries > 0) {
            --retries;
            return Answer::Retry;
        }
        return message.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
    std::optional<std::string> chooseOpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest&) override { return std::nullopt; }
};

bool isSkippedOnWrite(int block) { return (block >= 237 && block <= 248) || block == 334 || block == 335; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::uint8_t setup = in.byte();
    const int direction = setup & 1 ? kCloneWrite : kCloneRead;
    const bool identityOnly = direction == kCloneRead && (setup & 2);
    const int tickCountMax = 1 + ((setup >> 2) & 3);
    const int retries = (setup >> 4) & 3;

    AppContext context;
    RetryingPrompter prompter;
    prompter.retries = retries;
    context.prompter = &prompter;
    testing::FakeRadio radio;
    for (std::size_t a = 0; a < MemoryImage::size(); ++a) {
        context.image.set(a, std::uint8_t(a * 7 + 3));
        radio.memory.set(a, std::uint8_t(a * 13 + 5));
    }
    WriteBandLimits(LimitsForBandType(kBandBoth), context.image);
    WriteBandLimits(LimitsForBandType(kBandBoth), radio.memory);
    ReadBandLimits(context.image, context.bands);
    const MemoryImage before = context.image;
    const MemoryImage radioBefore = radio.memory;

    testing::FakeSerialLink link;
    Bytes lastFrame, reply;
    bool replyUntouched = false;  // nothing of the reply to the last frame has arrived yet
    link.onSend = [&](const Bytes& frame) {
        if (frame[0] == 'W') {
            require(frame.size() == 20 && frame[3] == 0x10);
            const int address = (frame[1] << 8) | frame[2];
            require(address % 16 == 0 && address / 16 < 384 && !isSkippedOnWrite(address / 16));
            for (int i = 0; i < 16; ++i) require(frame[4 + i] == context.image.at(address + i));
        }
        lastFrame = frame;
        reply = radio.replyTo(frame);
        replyUntouched = true;
    };

    TickDriver driver;
    CloneEngine engine(context, link);
    engine.setDriver(&driver);
    engine.portDevice = "fuzz";
    engine.CloneDirection = direction;
    engine.stepData = std::int16_t(identityOnly ? 334 : 0);
    engine.stepExit = std::int16_t(identityOnly ? 335 : 383);
    engine.tickCountMax = std::int16_t(tickCountMax);
    require(engine.Start());

    // Every timer fired is one tick; a step takes its send tick and at most tickCountMax + 1
    // receive ticks, and a transfer starts at most three times more than it is retried.
    const long bound = long(retries + 3) * 390 * (tickCountMax + 3);
    long ticks = 0;
    bool onlyTrueReplies = true;
    while (engine.isRunning()) {
        require(driver.armed != TickDriver::Armed::None);  // running with no timer armed: stuck
        require(++ticks <= bound);
        // Once the input runs out the radio answers every frame truly.
        const std::uint8_t op = in.empty() ? 1 : in.byte();
        const bool notify = op & 0x08;
        Bytes arriving;
        switch (op & 7) {
            case 0: break;
            case 1: arriving = std::exchange(reply, {}); break;
            case 2: {
                const std::size_t n = std::min<std::size_t>(in.byte() % 24, reply.size());
                arriving.assign(reply.begin(), reply.begin() + long(n));
                reply.erase(reply.begin(), reply.begin() + long(n));
                break;
            }
            case 3: arriving = in.take(in.byte() % 40); onlyTrueReplies = false; break;
            case 4:
                // The echo of the frame: a true line only echoes before the reply begins.
                if (!replyUntouched || reply.empty()) onlyTrueReplies = false;
                arriving = lastFrame;
                arriving.insert(arriving.end(), reply.begin(), reply.end());
                reply.clear();
                break;
            case 5:
                link.failPort("The device was removed.");
                onlyTrueReplies = false;
                break;
            case 6:
                arriving = std::exchange(reply, {});
                if (!arriving.empty()) arriving[in.byte() % arriving.size()] ^= std::uint8_t(1 | in.byte());
                onlyTrueReplies = false;
                break;
            case 7:
                // A stray byte after the reply: the line judges the last bytes it received, so
                // with no checksum in the protocol noise may pass; only the rules above hold.
                arriving = std::exchange(reply, {});
                arriving.push_back(in.byte());
                onlyTrueReplies = false;
                break;
        }
        if (!arriving.empty()) {
            replyUntouched = false;
            link.receive(arriving, notify);
        }
        if (!engine.isRunning()) break;
        if (driver.armed == TickDriver::Armed::Send)
            engine.sendTick();
        else if (driver.armed == TickDriver::Armed::Receive)
            engine.receiveTick();
    }
    require(driver.armed == TickDriver::Armed::None && !link.isOpen());

    const bool completed = engine.outcome() == CloneOutcome::Completed;
    if (std::getenv("RADIOCPS_FUZZ_VERBOSE"))
        std::fprintf(stderr, "%s: outcome %d after %ld ticks, %zu frames\n",
                     direction == kCloneWrite ? "write" : "read", int(engine.outcome()), ticks, link.sent.size());
    if (direction == kCloneWrite) {
        require(context.image.bytes() == before.bytes());
        if (completed && onlyTrueReplies)
            for (int block = 0; block < 384; ++block)
                for (int i = 0; i < 16; ++i) {
                    const int a = block * 16 + i;
                    require(radio.memory.at(a) == (isSkippedOnWrite(block) ? radioBefore : before).at(a));
                }
    } else {
        const int first = identityOnly ? 334 : 0, last = identityOnly ? 335 : 383;
        for (int block = 0; block < 512; ++block)
            for (int i = 0; i < 16; ++i) {
                const int a = block * 16 + i;
                const bool read = block >= first && block <= last && (identityOnly || block != 334);
                if (!read) require(context.image.at(a) == before.at(a));
                else if (completed && onlyTrueReplies) require(context.image.at(a) == radio.memory.at(a));
            }
    }
    return 0;
}
