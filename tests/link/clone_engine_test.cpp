// The clone engine driven tick by tick against a fake radio on a fake serial line.
#include "link/clone_engine.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "core/app_context.h"
#include "core/band_limits.h"
#include "tests/support/fake_radio.h"
#include "tests/support/fake_serial_link.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

using testing::FakeRadio;
using testing::FakeSerialLink;
using testing::ScriptedPrompter;
using Bytes = std::vector<std::uint8_t>;

// Records which timer the engine asked for.
struct TimerLog : CloneDriver {
    // One field stands for both timers, so arming one replaces the other, and None means the
    // engine has stopped asking for ticks. Bench::step reads it to choose the tick to deliver, and
    // the tests read it to see whether a transfer is still running.
    enum class Armed { None, Send, Receive } armed = Armed::None;
    int receivePeriod = 0;
    int closes = 0;
    bool showedTrace = false;
    std::vector<int> progress;
    void armSendTimer(int) override { armed = Armed::Send; }
    void armReceiveTimer(int ms) override {
        armed = Armed::Receive;
        receivePeriod = ms;
    }
    void disarmTimers() override { armed = Armed::None; }
    void progressChanged(int percent) override { progress.push_back(percent); }
    void transferClosed(bool showTrace) override {
        ++closes;
        showedTrace = showTrace;
    }
};

// Copies each CloneTransfer as it arrives, so tests can inspect it after the transfer has ended.
// onError runs inside the callback, which lets a test check tick counts at the very moment the
// error is reported rather than after run() returns.
struct EventLog : CloneListener {
    std::vector<int> exits;
    std::vector<CloneTransfer> exitTransfers;
    int errors = 0;
    std::function<void()> onError;
    void CloneExit(int direction, const CloneTransfer& t) override {
        exits.push_back(direction);
        exitTransfers.push_back(t);
    }
    void CloneError(const CloneTransfer&) override {
        ++errors;
        if (onError) onError();
    }
};

// The engine is declared after the context, link, timers and events it refers to, so it is built
// after them and destroyed before them. Keep that order when adding members.
struct Bench {
    AppContext context;
    ScriptedPrompter prompter;
    FakeSerialLink link;
    FakeRadio radio;
    TimerLog timers;
    EventLog events;
    CloneEngine engine{context, link};
    int receiveTicks = 0;

    Bench() {
        context.prompter = &prompter;
        context.settings.SoftName = "radiocps";
        context.settings.Port = 1;
        // The fill has to come before WriteBandLimits, or it would wipe the limits. The model
        // check compares the image's bytes at 0x0F80 with the radio's, so without them a transfer
        // would stop before its first block.
        context.image.fill({0, 0x1FFF}, 0xFF);
        WriteBandLimits(LimitsForBandType(kBandBoth), context.image);
        context.bands.BandType = kBandBoth;
        engine.setDriver(&timers);
        engine.addListener(&events);
        engine.portDevice = "/dev/fake";
        // Small, so that failing transfers end quickly. An unanswered frame fails on receive tick
        // tickCountMax + 1, here the sixth.
        engine.tickCountMax = 5;
        // The radio hears a frame inside the send call, but its reply only queues in radio.pending
        // until step() hands it over. The lambda holds this, so a Bench must not be copied or
        // moved.
        link.onSend = [this](const Bytes& f) { radio.hear(f); };
    }

    // Both ends are inclusive block numbers. A block is 16 bytes, so block n starts at address n *
    // 16: 0 to 383 covers 0x0000 to 0x17FF.
    void setRange(int direction, int first, int last) {
        engine.CloneDirection = direction;
        engine.stepData = std::int16_t(first);
        engine.stepExit = std::int16_t(last);
    }

    // Fires whichever timer is armed until none is (or a safety limit is reached).
    void run(int limit = 100000) {
        while (timers.armed != TimerLog::Armed::None && limit-- > 0) step();
        // A fatal assertion in a helper returns from the helper alone, so the test body goes on to
        // its own checks after this one fails.
        ASSERT_GT(limit, 0) << "the transfer never ended";
    }
    void step() {
        if (timers.armed == TimerLog::Armed::Send) {
            engine.sendTick();
        } else if (timers.armed == TimerLog::Armed::Receive) {
            // At most one chunk is delivered per receive tick. A reply that the radio splits into
            // several chunks therefore takes several ticks, which is how the tests spread a reply
            // over time.
            if (!radio.pending.empty()) {
                link.receive(radio.pending.front());
                radio.pending.pop_front();
            }
            // Counted before the engine is called, so an onError raised inside receiveTick already
            // sees the current tick included.
            ++receiveTicks;
            engine.receiveTick();
        }
    }
    // Passes the Bench's own address as the starter, which comes back as startedBy in the transfer
    // handed to listeners.
    bool start(int direction, int first, int last) {
        setRange(direction, first, last);
        return engine.Start(this);
    }

    // The steps of the frames sent, in order: -2, -7, -1, blocks, 800.
    std::vector<int> sentSteps() const {
        std::vector<int> steps;
        for (const Bytes& f : link.sent) {
            // The first byte gives the kind of frame. Read and write frames fall to the default
            // case, where the next two bytes are the address, high byte first.
            switch (f[0]) {
                case 0x02:
                    steps.push_back(kStepHandshake);
                    break;
                case 'M':
                    steps.push_back(kStepIdentification);
                    break;
                case 'E':
                    steps.push_back(kStepEnd);
                    break;
                default: {
                    const int address = (f[1] << 8) | f[2];
                    // The model check is the same frame as a read of block 248 (0x0F80 / 16), and
                    // a full read sends both. They are told apart by position: right after a
                    // handshake it is the model check. steps.back() relies on a handshake having
                    // been sent before any such frame.
                    steps.push_back(f[0] == 'R' && address == 0x0F80 &&
                                            steps.back() == kStepHandshake
                                        ? kStepModelCheck
                                        : address / 16);
                }
            }
        }
        return steps;
    }
};

std::vector<int> Opening() { return {kStepHandshake, kStepModelCheck, kStepIdentification}; }
// Builds the expected frame order of a transfer that succeeds: the opening, each range with both
// ends included, then the end frame. Tests of failed transfers must drop the last step.
std::vector<int> Blocks(std::vector<std::pair<int, int>> ranges) {
    std::vector<int> steps = Opening();
    for (auto [a, b] : ranges)
        for (int i = a; i <= b; ++i) steps.push_back(i);
    steps.push_back(kStepEnd);
    return steps;
}

// Pins the gaps without running a transfer. A read jumps from 333 to 335; a write jumps from 236
// to 249 and from 333 to 336. Starting at 334 still leads to 335 in a write, so the identity
// blocks can be written when asked for. At the exit block the answer is the end step even where a
// gap follows, as with 236 and exit 236.
TEST(CloneStepRule, GapsForReadWriteAndIdentity) {
    struct Case {
        int step, exit, direction, next;
    } cases[] = {
        {0, 383, kCloneRead, 1},           {236, 383, kCloneRead, 237},
        {236, 383, kCloneWrite, 249},      {333, 383, kCloneRead, 335},
        {333, 383, kCloneWrite, 336},      {383, 383, kCloneRead, kStepEnd},
        {334, 335, kCloneWrite, 335},      {335, 335, kCloneWrite, kStepEnd},
        {236, 236, kCloneWrite, kStepEnd},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CloneEngine::NextBlockStep(c.step, c.exit, c.direction), c.next)
            << "step " << c.step << " exit " << c.exit << " direction " << c.direction;
}

TEST(CloneEngine, FullReadFetchesEveryBlockButTheEsn) {
    Bench b;
    // Since 7 is odd, any 256 consecutive addresses hold 256 different values. A block stored one
    // place too far would differ by 112 in each byte, so misplaced data shows up.
    for (int a = 0; a < 0x1800; ++a) b.radio.memory.set(a, std::uint8_t(a * 7 + 1));
    // Must follow the pattern loop, which also overwrites the bytes at 0x0F80 that the model check
    // reads.
    WriteBandLimits(LimitsForBandType(kBandBoth), b.radio.memory);
    b.context.image.set(0x14E5, 0x42);  // ESN byte: never read by a full read
    b.context.image.set(0x1900, 0x55);  // above the transferred area

    ASSERT_TRUE(b.start(kCloneRead, 0, 383));
    b.run();

    EXPECT_EQ(b.sentSteps(), Blocks({{0, 333}, {335, 383}}));
    for (int a = 0; a < 0x1800; ++a) {
        // These 16 bytes are block 334 (0x14E0 / 16), the one block the read passes over.
        if (a >= 0x14E0 && a <= 0x14EF) continue;
        ASSERT_EQ(b.context.image.at(a), b.radio.memory.at(a)) << "address " << a;
    }
    EXPECT_EQ(b.context.image.at(0x14E5), 0x42);
    EXPECT_EQ(b.context.image.at(0x1900), 0x55);
    EXPECT_EQ(b.events.exits, std::vector<int>{kCloneRead});
    EXPECT_EQ(b.events.exitTransfers[0].startedBy, &b);
    EXPECT_EQ(b.events.errors, 0);
    EXPECT_TRUE(b.engine.flagComplete);
    EXPECT_EQ(b.engine.outcome(), CloneOutcome::Completed);
    EXPECT_EQ(b.timers.progress.back(), 100);
    EXPECT_EQ(b.context.FirmwareVersion, "1.23");
    EXPECT_EQ(b.context.HardwareVersion, "2.5");
    EXPECT_FALSE(b.link.isOpen());
    EXPECT_EQ(b.timers.closes, 1);
    EXPECT_TRUE(b.prompter.messages.empty());
}

TEST(CloneEngine, FullWriteSendsOnlyTheWritableBlocks) {
    Bench b;
    b.context.image.fill({0, 0x17FF}, 0x11);
    WriteBandLimits(LimitsForBandType(kBandBoth), b.context.image);
    const MemoryImage before = b.context.image;

    ASSERT_TRUE(b.start(kCloneWrite, 0, 383));
    b.run();

    EXPECT_EQ(b.sentSteps(), Blocks({{0, 236}, {249, 333}, {336, 383}}));
    for (int a = 0; a < 0x2000; ++a) {
        // The holes follow from the block gaps: blocks 237 to 248 are 0x0ED0 to 0x0F8F, and blocks
        // 334 and 335 are 0x14E0 to 0x14FF.
        const bool written =
            a < 0x0ED0 || (a >= 0x0F90 && a < 0x14E0) || (a >= 0x1500 && a < 0x1800);
        // Bytes in the holes must keep the radio's initial 0xFF. The band limits at 0x0F80 are not
        // sent either, but they equal the image's because the radio held the same limits from the
        // start, as the model check requires.
        ASSERT_EQ(b.radio.memory.at(a),
                  written ? 0x11 : (a >= 0x0F80 && a <= 0x0F85 ? before.at(a) : 0xFF))
            << "address " << a;
    }
    EXPECT_EQ(b.context.image.bytes(), before.bytes());  // a write never changes the image
    EXPECT_EQ(b.events.exits, std::vector<int>{kCloneWrite});
}

TEST(CloneEngine, TransferOnAGivenImageLeavesTheProgramsImageAlone) {
    Bench b;
    for (int a = 0; a < 0x1800; ++a) b.radio.memory.set(a, std::uint8_t(a * 5 + 3));
    WriteBandLimits(LimitsForBandType(kBandBoth), b.radio.memory);
    // The program's image is of another model: only the given image's band limits count.
    WriteBandLimits(LimitsForBandType(kBandVhf), b.context.image);
    const MemoryImage program = b.context.image;
    MemoryImage given;
    // Filled with a value unlike the other two images, so a byte left alone by the read can be
    // recognised afterwards. The band limits go in after the fill for the model check.
    given.fill({0, 0x1FFF}, 0x22);
    WriteBandLimits(LimitsForBandType(kBandBoth), given);

    b.setRange(kCloneRead, 0, 383);
    ASSERT_TRUE(b.engine.Start(&b, &given));
    b.run();
    ASSERT_EQ(b.engine.outcome(), CloneOutcome::Completed);
    // The listener gets the address of the given image, not of a copy, so the image has to outlive
    // the transfer and its callbacks.
    EXPECT_EQ(b.events.exitTransfers.at(0).image, &given);
    EXPECT_EQ(given.at(0x0123), b.radio.memory.at(0x0123));
    // Block 334 is skipped by a full read, so the fill value survives here too.
    EXPECT_EQ(given.at(0x14E0), 0x22);
    EXPECT_TRUE(b.context.image.bytes() == program.bytes());

    given.set(0x0200, 0x99);
    // Address 0x0200 is block 32, so a range of one block carries the changed byte.
    b.setRange(kCloneWrite, 32, 32);
    ASSERT_TRUE(b.engine.Start(&b, &given));
    b.run();
    ASSERT_EQ(b.engine.outcome(), CloneOutcome::Completed);
    EXPECT_EQ(b.radio.memory.at(0x0200), 0x99);
}

// A full read skips 334 and a full write skips both 334 and 335. A range that starts at 334 must
// still move both, in either direction.
TEST(CloneEngine, IdentityRangeMovesBothIdentityBlocks) {
    for (int direction : {kCloneRead, kCloneWrite}) {
        Bench b;
        ASSERT_TRUE(b.start(direction, 334, 335));
        b.run();
        EXPECT_EQ(b.sentSteps(), Blocks({{334, 335}})) << "direction " << direction;
        EXPECT_EQ(b.events.exits, std::vector<int>{direction});
    }
}

TEST(CloneEngine, OneBlockShowsFullProgressWhenItsFrameIsSent) {
    Bench b;
    ASSERT_TRUE(b.start(kCloneRead, 10, 10));
    while (b.link.sent.size() < 4) b.step();
    EXPECT_EQ(b.engine.progress(), 100);
}

TEST(CloneEngine, EchoingCableIsNotTakenForTheReply) {
    for (int direction : {kCloneRead, kCloneWrite}) {
        Bench b;
        b.radio.echo = true;
        // Splitting what comes back into three chunks as well means echo and reply can be cut at
        // awkward places. The range 330 to 340 also crosses the gaps at 334 and 335.
        b.radio.chunks = 3;
        ASSERT_TRUE(b.start(direction, 330, 340));
        b.run();
        EXPECT_EQ(b.events.exits, std::vector<int>{direction}) << "direction " << direction;
    }

    // A 'W' frame ending in 0x06 comes back as its own echo; with the radio silent that
    // must time out, not pass as an acknowledge.
    Bench b;
    b.radio.echo = true;
    // 0x000F is the last data byte of block 0, so the write frame, and with it the echo, ends in
    // the acknowledge byte.
    b.context.image.set(0x000F, 0x06);
    b.radio.silent = [](int, const Bytes& f) { return f[0] == 'W'; };
    ASSERT_TRUE(b.start(kCloneWrite, 0, 0));
    b.run();
    EXPECT_TRUE(b.events.exits.empty());
    EXPECT_EQ(b.events.errors, 1);
}

TEST(CloneEngine, ReplyJudgedAsSoonAsItArrives) {
    Bench b;
    // Unplugs the fake radio, so the engine sees just the bytes the test feeds in by hand.
    b.link.onSend = nullptr;
    ASSERT_TRUE(b.start(kCloneRead, 0, 0));
    b.engine.sendTick();
    ASSERT_EQ(b.timers.armed, TimerLog::Armed::Receive);
    b.link.receive({0x06}, /*notify=*/true);
    EXPECT_EQ(b.timers.armed, TimerLog::Armed::Send);  // no receive tick was needed
    EXPECT_EQ(b.engine.currentStep(), kStepModelCheck);
}

TEST(CloneEngine, WrongBytesKeepItWaitingUntilAValidReplyEnds) {
    Bench b;
    b.link.onSend = nullptr;
    ASSERT_TRUE(b.start(kCloneRead, 0, 0));
    b.engine.sendTick();
    b.link.receive({0x15, 0x00, 0x06, 0x15});  // last byte is not an acknowledge
    b.engine.receiveTick();
    // The 0x06 in the middle did not count: an acknowledge has to be the last byte received. The
    // receive timer stays armed, so the engine goes on waiting instead of sending the handshake
    // again at once.
    EXPECT_EQ(b.engine.currentStep(), kStepHandshake);
    EXPECT_EQ(b.timers.armed, TimerLog::Armed::Receive);
    b.link.receive({0x06});
    b.engine.receiveTick();
    EXPECT_EQ(b.engine.currentStep(), kStepModelCheck);
}

TEST(CloneEngine, ReadReplyNamingAnotherBlockIsStoredInTheCurrentOne) {
    Bench b;
    b.link.onSend = nullptr;
    ASSERT_TRUE(b.start(kCloneRead, 7, 7));
    // The empty second entry is a placeholder. The loop below sends the model reply in its place,
    // because that reply is built from the image.
    const Bytes opening[] = {{0x06}, {}, {'F', 3, 1, 0, 0, 1, 0}};
    Bytes model{'W', 0x0F, 0x80, 0x10};
    // The model reply must carry the image's own 16 bytes from 0x0F80, or the transfer would end
    // as a model mismatch before reaching the block.
    for (int i = 0; i < 16; ++i) model.push_back(b.context.image.at(0x0F80 + i));
    for (const Bytes& reply : {opening[0], model, opening[2]}) {
        b.engine.sendTick();
        b.link.receive(reply, true);
    }
    b.engine.sendTick();
    // The reply names address 0x0100, block 16, while block 7 was requested. The data must land at
    // 0x0070, the requested block, and 0x0100 must keep the 0xFF from the Bench's fill.
    Bytes block{'W', 0x01, 0x00, 0x10};
    for (int i = 0; i < 16; ++i) block.push_back(std::uint8_t(0xA0 + i));
    b.link.receive(block, true);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(b.context.image.at(0x70 + i), 0xA0 + i);
    EXPECT_EQ(b.context.image.at(0x100), 0xFF);
}

TEST(CloneEngine, TimeOutComesAtTickLimitPlusOne) {
    Bench b;
    b.engine.tickCountMax = 7;
    // Frame indexes start at 0 and the opening takes 0 to 2, so index 3 is the first block.
    b.radio.silent = [](int index, const Bytes&) { return index == 3; };  // block 0
    ASSERT_TRUE(b.start(kCloneRead, 0, 383));
    // Each of the three opening frames is answered within one tick. The silent block then uses up
    // tickCountMax + 1 = 8 ticks, and the error comes on the eighth.
    b.events.onError = [&] { EXPECT_EQ(b.receiveTicks, 3 + 8); };
    b.run();
    EXPECT_EQ(b.events.errors, 1);
    ASSERT_EQ(b.prompter.messages.size(), 1u);
    const Message& m = b.prompter.messages[0];
    EXPECT_EQ(m.text, "Connection Fail!");
    EXPECT_FALSE(m.title.has_value());
    EXPECT_EQ(m.icon, Icon::Critical);
    EXPECT_EQ(m.buttons, Buttons::RetryCancel);
    EXPECT_TRUE(b.engine.flagComplete);  // Cancel at the prompt ends it through CloseForm
    EXPECT_EQ(b.engine.outcome(), CloneOutcome::ConnectionFailed);
    EXPECT_TRUE(b.events.exits.empty());
}

TEST(CloneEngine, EndlessGarbageTimesOutLikeSilence) {
    Bench b;
    b.engine.tickCountMax = 6;
    b.link.onSend = nullptr;
    ASSERT_TRUE(b.start(kCloneRead, 0, 383));
    int ticks = 0;
    // A loop of its own is needed because Bench::step delivers what the radio has queued, while
    // this test feeds fresh bytes on each receive tick. The cap of 1000 stops the test from
    // hanging if arriving bytes were ever to restart the tick count.
    while (b.timers.armed != TimerLog::Armed::None && ticks < 1000) {
        if (b.timers.armed == TimerLog::Armed::Send) {
            b.engine.sendTick();
            continue;
        }
        b.link.receive({0x15, 0x57, 0x00, 0x46});  // never a whole reply, never an acknowledge
        ++ticks;
        b.engine.receiveTick();
    }
    EXPECT_EQ(ticks, 3 * 7);  // three handshakes of tickCountMax + 1 ticks each, then the prompt
    EXPECT_EQ(b.prompter.texts(), std::vector<std::string>{"Connection Fail!"});
}

TEST(CloneEngine, RepliesSplitOverTicksPassButAStallFails) {
    Bench b;
    b.radio.chunks = 4;
    ASSERT_TRUE(b.start(kCloneRead, 0, 20));
    b.run();
    EXPECT_EQ(b.events.exits.size(), 1u);

    // Five bytes of a block reply, then a whole silent period: fails at once, long before
    // the tick limit.
    Bench s;
    s.engine.tickCountMax = 30;
    s.radio.chunks = 4;
    s.radio.silent = [](int index, const Bytes&) { return index == 3; };
    ASSERT_TRUE(s.start(kCloneRead, 0, 0));
    while (s.link.sent.size() < 4) s.step();
    s.link.onSend = nullptr;
    // Four header bytes and one data byte, where a whole block reply has 20 bytes.
    s.radio.pending = {{'W', 0, 0, 0x10, 1}};
    const int before = s.receiveTicks;
    // The first tick takes in the five bytes and the second finds nothing new, which is the stall.
    // Waiting for the tick limit would have taken 31 ticks.
    s.events.onError = [&] { EXPECT_EQ(s.receiveTicks - before, 2); };
    s.run();
    EXPECT_EQ(s.events.errors, 1);
}

TEST(CloneEngine, HandshakeIsTriedThreeTimesBeforeThePrompt) {
    // Acknowledged on the third try: the transfer runs with no message.
    Bench b;
    // Indexes 0 and 1 are the first two handshakes; the third is answered.
    b.radio.silent = [](int index, const Bytes&) { return index < 2; };
    ASSERT_TRUE(b.start(kCloneRead, 0, 3));
    b.run();
    EXPECT_EQ(b.events.exits.size(), 1u);
    EXPECT_TRUE(b.prompter.messages.empty());
    const auto steps = b.sentSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), kStepHandshake), 3);

    // Never acknowledged: three handshakes, CloneError, the prompt; each Retry is one attempt.
    Bench s;
    s.radio.silent = [](int, const Bytes&) { return true; };
    s.prompter.answers = {Answer::Retry, Answer::Retry, Answer::Cancel};
    ASSERT_TRUE(s.start(kCloneRead, 0, 383));
    s.run();
    // The first attempt sends three handshakes and each of the two Retry answers sends one more,
    // giving five frames. An error is reported for each of the three attempts, the last one
    // answered with Cancel.
    EXPECT_EQ(s.link.sent.size(), 3u + 1 + 1);
    EXPECT_EQ(s.events.errors, 3);
    EXPECT_EQ(s.prompter.messages.size(), 3u);
}

TEST(CloneEngine, RetryStartsTheWholeTransferAgain) {
    Bench b;
    // The index keeps counting across the retry, so this frame alone goes unanswered and the
    // second attempt runs through.
    b.radio.silent = [](int index, const Bytes&) { return index == 5; };  // block 2, once
    b.prompter.answers = {Answer::Retry};
    ASSERT_TRUE(b.start(kCloneRead, 0, 4));
    b.run();
    auto expected = Blocks({{0, 2}});
    // The failed attempt stops after requesting block 2 and sends no end frame, so that step is
    // removed. The retry then repeats the opening and starts from block 0, not from the block that
    // failed.
    expected.pop_back();
    auto rest = Blocks({{0, 4}});
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(b.sentSteps(), expected);
    EXPECT_EQ(b.events.exits.size(), 1u);
    EXPECT_EQ(b.events.errors, 1);
}

TEST(CloneEngine, ModelMismatchEndsWithoutPromptAndDoesNotStick) {
    Bench b;
    // One differing byte among the band limits is enough for a mismatch.
    b.radio.memory.set(0x0F83, 0x00);
    ASSERT_TRUE(b.start(kCloneRead, 0, 383));
    b.run();
    ASSERT_EQ(b.prompter.messages.size(), 1u);
    EXPECT_EQ(b.prompter.messages[0].text, "Model Error!");
    EXPECT_FALSE(b.prompter.messages[0].title.has_value());
    EXPECT_EQ(b.prompter.messages[0].icon, Icon::Critical);
    // A mismatch shows its message but reaches listeners neither as an error nor as an exit;
    // outcome() is what tells it apart.
    EXPECT_EQ(b.events.errors, 0);
    EXPECT_TRUE(b.events.exits.empty());
    EXPECT_TRUE(b.engine.flagComplete);
    EXPECT_EQ(b.engine.outcome(), CloneOutcome::ModelMismatch);
    EXPECT_FALSE(b.link.isOpen());

    // The next transfer prompts on a time-out again.
    WriteBandLimits(LimitsForBandType(kBandBoth), b.radio.memory);
    b.radio.silent = [](int, const Bytes& f) { return f[0] == 'M'; };
    b.prompter.messages.clear();
    ASSERT_TRUE(b.start(kCloneRead, 0, 383));
    b.run();
    EXPECT_EQ(b.prompter.texts(), std::vector<std::string>{"Connection Fail!"});
}

// Codes 0, 1 and 4 count as band 0, code 2 as band 1 and code 3 as band 2. With code 2, a write
// goes through for BandType 1 and is refused for 0 and 2, while a read passes for all three.
TEST(CloneEngine, BandCodesAreComparedOnWriteOnly) {
    struct Case {
        std::uint8_t code;
        int radioBand;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}};
    for (const Case& c : cases) {
        for (int bandType : {0, 1, 2}) {
            for (int direction : {kCloneRead, kCloneWrite}) {
                Bench b;
                b.context.settings.Lang = 1;
                // Changed in the settings alone. The image keeps its band limits, so the model
                // check still passes and the band comparison is what decides.
                b.context.bands.BandType = std::int16_t(bandType);
                b.radio.bandCode = c.code;
                ASSERT_TRUE(b.start(direction, 334, 335));
                b.run();
                const bool refused = direction == kCloneWrite && bandType != c.radioBand;
                SCOPED_TRACE(::testing::Message()
                             << "code " << int(c.code) << " band " << bandType);
                EXPECT_EQ(b.events.exits.size(), refused ? 0u : 1u);
                EXPECT_EQ(b.prompter.texts(), refused
                                                  ? std::vector<std::string>{"频段不符，终止写入"}
                                                  : std::vector<std::string>{});
                if (refused) {
                    // The refusal comes right after the identification reply, before any block is
                    // written, and no end frame follows.
                    EXPECT_EQ(b.sentSteps().back(), kStepIdentification);
                }
            }
        }
    }
}

TEST(CloneEngine, EndFrameNeedsNoAnswer) {
    Bench b;
    b.radio.silent = [](int, const Bytes& f) { return f[0] == 'E'; };
    ASSERT_TRUE(b.start(kCloneRead, 0, 0));
    b.run();
    EXPECT_EQ(b.link.sent.back(), Bytes{'E'});
    EXPECT_EQ(b.events.exits.size(), 1u);
}

TEST(CloneEngine, LineFaultsAreFailedExchanges) {
    // The adapter refuses a frame.
    Bench w;
    // Five frames are the opening and two block requests, so the refused frame falls in the middle
    // of the blocks.
    ASSERT_TRUE(w.start(kCloneRead, 0, 383));
    while (w.link.sent.size() < 5) w.step();
    w.link.sendFails = true;
    w.run();
    EXPECT_EQ(w.prompter.texts(), std::vector<std::string>{"Connection Fail!"});

    // A read error while a reply is awaited; Retry opens the port again and completes.
    Bench r;
    r.prompter.answers = {Answer::Retry};
    ASSERT_TRUE(r.start(kCloneRead, 0, 9));
    while (r.link.sent.size() < 6) r.step();
    // Drops the reply already queued, which step() would otherwise deliver after the port has
    // failed.
    r.radio.pending.clear();
    r.link.failPort("Resource error");
    EXPECT_FALSE(r.link.isOpen());
    r.run();
    EXPECT_EQ(r.events.errors, 1);
    EXPECT_EQ(r.events.exits.size(), 1u);
    // One open for the start and one for the Retry, since the failure had closed the port.
    EXPECT_EQ(r.link.openedDevices.size(), 2u);
}

TEST(CloneEngine, PortThatCannotOpenStartsNothing) {
    Bench b;
    b.link.openError = "No such file or directory";
    EXPECT_FALSE(b.start(kCloneRead, 0, 383));
    ASSERT_EQ(b.prompter.messages.size(), 1u);
    EXPECT_EQ(b.prompter.messages[0].text, "No such file or directory");
    // This message carries the program's name from SoftName as its title, unlike the connection
    // and model errors, which have none.
    EXPECT_EQ(b.prompter.messages[0].title, std::optional<std::string>("radiocps"));
    EXPECT_EQ(b.prompter.messages[0].icon, Icon::Exclamation);
    EXPECT_EQ(b.timers.armed, TimerLog::Armed::None);
    // The driver is told to close even though no transfer began, so a window waiting on it is not
    // left open.
    EXPECT_EQ(b.timers.closes, 1);
    EXPECT_TRUE(b.link.sent.empty());
    // Neither count can be negative, so a sum of 0 means no error and no exit was reported.
    EXPECT_EQ(b.events.errors + int(b.events.exits.size()), 0);
    EXPECT_EQ(b.engine.outcome(), CloneOutcome::PortUnavailable);
}

TEST(CloneEngine, CancelStopsWithoutEvent) {
    Bench b;
    ASSERT_TRUE(b.start(kCloneRead, 0, 383));
    while (b.link.sent.size() < 10) b.step();
    b.engine.Cancel();
    EXPECT_EQ(b.timers.armed, TimerLog::Armed::None);
    EXPECT_FALSE(b.engine.flagComplete);
    EXPECT_FALSE(b.link.isOpen());
    // A timer event may still be delivered after the cancel. Both ticks must then do nothing, so
    // the frame count stays at ten.
    b.engine.receiveTick();
    b.engine.sendTick();
    EXPECT_EQ(b.link.sent.size(), 10u);
    EXPECT_TRUE(b.events.exits.empty());
    EXPECT_EQ(b.events.errors, 0);
    EXPECT_EQ(b.engine.outcome(), CloneOutcome::Cancelled);
}

TEST(CloneEngine, TraceLogsFramesAndChunks) {
    Bench b;
    b.engine.flagDebug = true;
    ASSERT_TRUE(b.start(kCloneRead, 0, 0));
    b.run();
    const std::string& t = b.engine.trace();
    // Finding both lines as one string also proves their order: the sent frame is logged first and
    // its reply directly after. Bytes are written as &H and two hex digits with a space after
    // each, including the last.
    EXPECT_NE(t.find("PC       : &H02 &H50 &H52 &H4F &H47 &H52 &H41 \r\nRADIO: &H06 \r\n"),
              std::string::npos);
    EXPECT_NE(t.find("PC       : &H52 &H0F &H80 &H10 \r\n"), std::string::npos);
    EXPECT_NE(t.find("PC       : &H45 \r\n"), std::string::npos);
    EXPECT_TRUE(b.timers.showedTrace);

    // The engine is reused with tracing off, so an empty trace shows that the first transfer's
    // text was discarded and nothing new was logged.
    b.engine.flagDebug = false;
    ASSERT_TRUE(b.start(kCloneRead, 0, 0));
    b.run();
    EXPECT_TRUE(b.engine.trace().empty());
}

TEST(CloneEngine, ListenersTellTheirOwnTransfers) {
    Bench b;
    // Its address serves purely as an identity to compare; the value is not used.
    int other = 0;
    b.setRange(kCloneRead, 334, 335);
    ASSERT_TRUE(b.engine.Start(&other));
    b.run();
    ASSERT_EQ(b.events.exitTransfers.size(), 1u);
    EXPECT_EQ(b.events.exitTransfers[0].startedBy, &other);
    const auto firstId = b.events.exitTransfers[0].id;
    ASSERT_TRUE(b.start(kCloneRead, 334, 335));
    b.run();
    EXPECT_EQ(b.events.exitTransfers[1].startedBy, &b);
    // The starter alone cannot separate two transfers begun by the same object, so each transfer
    // here must also have its own id.
    EXPECT_NE(b.events.exitTransfers[1].id, firstId);
}

}  // namespace
}  // namespace radiocps
