// Sessions of several transfers on one engine, driven tick by tick against a fake radio.
#include "link/radio_session.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "core/band_limits.h"
#include "core/data_file.h"
#include "core/memory_layout.h"
#include "core/string_table.h"
#include "link/identity_model.h"
#include "tests/support/fake_radio.h"
#include "tests/support/fake_serial_link.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

using testing::FakeRadio;
using testing::FakeSerialLink;
using testing::ScriptedPrompter;
using Bytes = std::vector<std::uint8_t>;

// Notes which timer the engine asked for instead of starting one. SessionBench::drive reads the
// note and makes the matching tick itself, so a run needs no event loop and no waiting.
struct Timers : CloneDriver {
    enum class Armed { None, Send, Receive } armed = Armed::None;
    int closes = 0;
    void armSendTimer(int) override { armed = Armed::Send; }
    void armReceiveTimer(int) override { armed = Armed::Receive; }
    void disarmTimers() override { armed = Armed::None; }
    void transferClosed(bool) override { ++closes; }
};

// Fills each byte from its address and the seed, keeping the low 8 bits. The user's image takes
// seed 9 and the radio's memory seed 1, so filled bytes differ by 8 at the same address and a
// copied byte shows which side it came from. Band limits and blank identity fields are stored
// after the fill, which would otherwise overwrite them.
MemoryImage Pattern(std::uint8_t seed) {
    MemoryImage image;
    for (int a = 0; a < 0x2000; ++a) image.set(a, std::uint8_t(a * 7 + seed));
    WriteBandLimits(LimitsForBandType(kBandBoth), image);
    StoreIdentity(image, "", "");
    return image;
}

// Joins a session's surroundings: frames sent on the link are heard by the fake radio, and its
// answers are fed back by drive. The callbacks hold this object's address, so a bench must stay
// where it was built.
struct SessionBench {
    AppContext base;
    ScriptedPrompter prompter;
    FakeSerialLink link;
    FakeRadio radio;
    Timers timers;
    std::vector<MemoryImage> kept;
    std::optional<std::string> keepError;
    QTemporaryDir folder;
    std::function<void(const std::string& path)> afterKeeping;  // e.g. a prune removing it

    SessionBench() {
        base.prompter = &prompter;
        base.image = Pattern(9);
        radio.memory = Pattern(1);
        // Only the radio gets an ESN; the user's image keeps the blank one from Pattern. An "SN-7"
        // seen in a test therefore came from the radio.
        StoreIdentity(radio.memory, "SN-7", "HW");
        link.onSend = [this](const Bytes& f) { radio.hear(f); };
    }

    // Runs the session to its end, as the event loop would.
    void run(RadioSession& session) {
        begin(session);
        drive(session);
        // Also fails when drive gave up at its limit or stopped because the session waits for a
        // target. Tests of a late target call begin and drive themselves.
        ASSERT_TRUE(session.finished());
    }
    // The driver, port and backup callback are set before start, since the session may need them
    // from its first transfer on.
    void begin(RadioSession& session) {
        session.engine().setDriver(&timers);
        session.engine().portDevice = "/dev/fake";
        session.engine().tickCountMax = 3;
        session.keepBackup = [this](const MemoryImage& image, const std::string& esn) {
            // Counted before the error is looked at, so kept also holds an image whose saving is
            // then refused. The count numbers the file: the first image from this radio is
            // "1-SN-7.dat".
            kept.push_back(image);
            const std::string path = folder
                                         .filePath(QString::fromStdString(
                                             std::to_string(kept.size()) + "-" + esn + ".dat"))
                                         .toStdString();
            if (keepError) return BackupSaved{path, keepError};
            EXPECT_FALSE(SaveImageFile(image, path).has_value());
            if (afterKeeping) afterKeeping(path);
            return BackupSaved{path, std::nullopt};
        };
        session.start();
    }
    // Ticks until the session has finished or waits for its target.
    void drive(RadioSession& session) {
        // The limit keeps a stuck session from hanging the test. Running out of it isn't reported
        // here; the caller sees it because the session has not finished.
        for (int limit = 200000; !session.finished() && !session.waitingForTarget() && limit > 0;
             --limit) {
            // A closed transfer is handled before further ticks, and from this loop rather than
            // inside transferClosed, so the engine's own call has returned before the session
            // moves on to its next transfer.
            if (timers.closes != closes) {
                // Noted before transferEnded runs: a close that happens during that call still
                // differs from the noted count and is handled on the next turn.
                closes = timers.closes;
                session.transferEnded();
            } else if (timers.armed == Timers::Armed::Send) {
                session.engine().sendTick();
            } else if (timers.armed == Timers::Armed::Receive) {
                // At most one pending piece is delivered per tick. The tick is made even when
                // nothing is pending, which lets the engine notice that a radio stays silent.
                if (!radio.pending.empty()) {
                    link.receive(radio.pending.front());
                    radio.pending.pop_front();
                }
                session.engine().receiveTick();
            }
        }
    }
    int closes = 0;
    // Counts the sent frames that begin with 'W', the ones that change the radio's memory. Zero is
    // how the tests show that a radio was left untouched.
    int writeFrames() const {
        int n = 0;
        for (const Bytes& f : link.sent) n += f[0] == 'W';
        return n;
    }
};

// Tells whether a write covers address a. In blocks of 16 bytes the ranges are 0 to 236, 249 to
// 333 and 336 to 383; for example 0x0F00 is block 240 and is left out, as is the ESN at 0x14E0 in
// block 334.
bool Written(int a) {
    return a < 0x0ED0 || (a >= 0x0F90 && a < 0x14E0) || (a >= 0x1500 && a < 0x1800);
}

TEST(RadioSession, BackupWriteAndVerifyLeaveTheUsersImageAlone) {
    SessionBench b;
    const MemoryImage before = b.radio.memory;
    const MemoryImage users = b.base.image;
    RadioSession session(
        b.base, b.base.image, b.link,
        {.identity = true, .backupBeforeWrite = true, .write = true, .verify = true});
    b.run(session);

    EXPECT_EQ(session.result(), SessionResult::Succeeded) << session.failure();
    EXPECT_EQ(session.esn(), "SN-7");
    EXPECT_EQ(session.firmware(), "1.23");
    // The comparison below leaves out 0x0F80 to 0x0F85, so the backup may differ from the radio's
    // memory in those six bytes.
    ASSERT_EQ(b.kept.size(), 2u);  // the backup before writing and the read back
    // The backup holds what the radio held, its ESN included.
    for (int a = 0; a < 0x1800; ++a)
        if (a < 0x0F80 || a > 0x0F85) ASSERT_EQ(b.kept[0].at(a), before.at(a)) << a;
    ASSERT_EQ(session.backups().size(), 2u);
    EXPECT_TRUE(session.backups()[0].ends_with("/1-SN-7.dat"));
    EXPECT_TRUE(session.backups()[1].ends_with("/2-SN-7.dat"));
    // Checks both halves of the rule at once: addresses inside the written ranges now hold the
    // user's bytes, the others still hold what the radio had before.
    for (int a = 0; a < 0x1800; ++a)
        ASSERT_EQ(b.radio.memory.at(a), Written(a) ? users.at(a) : before.at(a)) << a;
    EXPECT_EQ(b.base.image.bytes(), users.bytes());
    EXPECT_TRUE(session.differingBlocks().empty());
}

TEST(RadioSession, VerifyNamesTheBlocksTheRadioHoldsWrong) {
    SessionBench b;
    // The radio starts as an exact copy of the user's image, so the bytes planted next are the
    // only differences.
    b.radio.memory = b.base.image;
    b.radio.memory.set(20 * 16 + 3, 0x00);      // written block: counts
    b.radio.memory.set(0x0F90 + 16 * 2, 0x11);  // block 251: counts
    b.radio.memory.set(0x0F00, 0x42);           // block 240, never written: does not
    b.radio.memory.set(0x14E0, 'X');            // the ESN: does not
    RadioSession session(b.base, b.base.image, b.link, {.verify = true});
    b.run(session);
    EXPECT_EQ(session.result(), SessionResult::Different);
    // A block is the address divided by 16: 20 * 16 + 3 is 323, in block 20, and 0x0F90 + 32 is
    // 0x0FB0, in block 251.
    EXPECT_EQ(session.differingBlocks(), std::vector<int>({20, 251}));
    EXPECT_EQ(b.writeFrames(), 0);
    // Merges the two images: written ranges come from the radio, the rest from the user's image.
    // Byte 323 therefore shows the radio's 0x00, while 0x0F00 shows the user's byte and not the
    // planted 0x42.
    const MemoryImage view = RadioSession::WrittenPartOf(b.base.image, *session.readImage());
    EXPECT_EQ(view.at(20 * 16 + 3), 0x00);
    EXPECT_EQ(view.at(0x0F00), b.base.image.at(0x0F00));
}

TEST(RadioSession, NoWriteWithoutTheBackupOrAfterAFailure) {
    {
        SessionBench b;
        b.keepError = "Permission denied";
        RadioSession session(b.base, b.base.image, b.link,
                             {.backupBeforeWrite = true, .write = true, .verify = true});
        b.run(session);
        EXPECT_EQ(session.result(), SessionResult::BackupFailed);
        EXPECT_NE(session.failure().find("Permission denied"), std::string::npos);
        EXPECT_EQ(b.writeFrames(), 0);
    }
    {
        SessionBench b;
        b.radio.silent = [](int, const Bytes& f) { return f[0] == 'M'; };
        // Identity isn't named in these options, yet the failure below falls in that step: it runs
        // unless switched off.
        RadioSession session(b.base, b.base.image, b.link, {.write = true});
        b.run(session);
        EXPECT_EQ(session.result(), SessionResult::Failed);
        EXPECT_EQ(session.outcome(), CloneOutcome::ConnectionFailed);
        EXPECT_EQ(session.failure(),
                  "Connection Fail! (while reading the radio's identity; nothing was written)");
        EXPECT_EQ(b.writeFrames(), 0);
        EXPECT_TRUE(b.kept.empty());
    }
}

// The image a radio gets may be chosen once its ESN is known: that image is written and
// verified, the one given at the start is not; no choice leaves the radio untouched.
TEST(RadioSession, TheImageChosenByTheRadiosIdentityIsWrittenAndVerified) {
    SessionBench b;
    const MemoryImage before = b.radio.memory;
    MemoryImage own = b.base.image;
    // This address lies in a written range, and the fill rule gives 0x34 there for seed 9 (5309 *
    // 7 + 9, low byte). Finding 0x04 in the radio shows that the chosen image was sent, not the
    // one given at the start.
    own.set(0x14BD, 0x04);
    std::string askedFor;
    RadioSession session(b.base, b.base.image, b.link,
                         {.backupBeforeWrite = true, .write = true, .verify = true});
    // Called once the identity is read, so the ESN is already available to the callback.
    session.chooseTarget = [&](const RadioSession& s) {
        askedFor = s.esn();
        return TargetChoice{own, {}};
    };
    b.run(session);
    EXPECT_EQ(askedFor, "SN-7");
    EXPECT_EQ(session.result(), SessionResult::Succeeded) << session.failure();
    EXPECT_EQ(b.radio.memory.at(0x14BD), 0x04);
    EXPECT_TRUE(session.target().bytes() == own.bytes());

    SessionBench other;
    RadioSession skipped(other.base, other.base.image, other.link,
                         {.backupBeforeWrite = true, .write = true, .verify = true});
    skipped.chooseTarget = [](const RadioSession&) {
        // No image together with a reason skips the radio, and the reason becomes the failure
        // text. The choice comes ahead of the backup, so no file is kept either.
        return TargetChoice{std::nullopt, "not in roster"};
    };
    other.run(skipped);
    EXPECT_EQ(skipped.result(), SessionResult::Skipped);
    EXPECT_EQ(skipped.failure(), "not in roster");
    EXPECT_EQ(other.writeFrames(), 0);
    EXPECT_TRUE(other.kept.empty());
    // The memory saved from the first bench serves here too, since both benches fill their radios
    // with the same seed and identity.
    EXPECT_TRUE(other.radio.memory.bytes() == before.bytes());
}

// A target chosen later (when the other radios of a run have reported): the session waits
// after its identity, sending nothing, and goes on with the image given; one cancelled while
// waiting ends cancelled with nothing written.
TEST(RadioSession, ATargetChosenLaterIsWaitedForAndThenWritten) {
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled);
        SessionBench b;
        const MemoryImage before = b.radio.memory;
        MemoryImage own = b.base.image;
        own.set(0x14BD, 0x04);
        RadioSession session(b.base, b.base.image, b.link, {.write = true, .verify = true});
        // The third value says that the choice will come later. Without it, a choice with no image
        // would skip the radio.
        session.chooseTarget = [](const RadioSession&) { return TargetChoice{std::nullopt, {}, true}; };
        b.begin(session);
        b.drive(session);
        ASSERT_TRUE(session.waitingForTarget());
        EXPECT_FALSE(session.finished());
        // With no timer armed nothing can tick, so a wait of any length cannot time out.
        EXPECT_EQ(b.timers.armed, Timers::Armed::None);
        const std::size_t sent = b.link.sent.size();
        if (cancelled) {
            session.cancel();
            EXPECT_EQ(session.result(), SessionResult::Cancelled);
            // An answer may still arrive after the cancel. It must not start the write again, so
            // the count of sent frames has to stay the same.
            session.targetChosen({own, {}});
            EXPECT_EQ(b.link.sent.size(), sent);
            EXPECT_TRUE(b.radio.memory.bytes() == before.bytes());
            continue;
        }
        session.targetChosen({own, {}});
        EXPECT_FALSE(session.waitingForTarget());
        // The first drive returned when the wait began. The wait has to be over before this call,
        // or the loop would stop again at once.
        b.drive(session);
        EXPECT_EQ(session.result(), SessionResult::Succeeded) << session.failure();
        EXPECT_EQ(b.radio.memory.at(0x14BD), 0x04);
    }
}

TEST(RadioSession, NoWriteWhenTheBackupIsGoneBeforeWriting) {
    SessionBench b;
    // Whatever removes it (a prune, the user), the write must not go ahead without it.
    b.afterKeeping = [](const std::string& path) { std::filesystem::remove(path); };
    RadioSession session(b.base, b.base.image, b.link, {.backupBeforeWrite = true, .write = true});
    b.run(session);
    EXPECT_EQ(session.result(), SessionResult::BackupFailed);
    // The file was saved without an error and vanished afterwards, yet the failure belongs to the
    // backup step: the session looks for the file again before its first write frame.
    EXPECT_EQ(session.failedStep(), SessionStep::Backup);
    EXPECT_NE(session.failure().find("1-SN-7.dat: the backup is no longer there"),
              std::string::npos)
        << session.failure();
    EXPECT_EQ(b.writeFrames(), 0);
}

// A failure says in which step it happened and what that means for the radio.
TEST(RadioSession, AFailureNamesItsStep) {
    struct Case {
        int silentFromTransfer;  // counted by handshakes: identity 1, write 2, verify 3
        char silentAt;           // the first frame of that transfer left unanswered
        SessionStep step;
        const char* failure;
    } cases[] = {
        {1, 'M', SessionStep::Identity,
         "Connection Fail! (while reading the radio's identity; nothing was written)"},
        {2, 'M', SessionStep::Write, "Connection Fail! (while writing; nothing was written)"},
        {2, 'W', SessionStep::Write,
         "Connection Fail! (while writing; the radio may hold part of the file)"},
        {3, 'R', SessionStep::Verify,
         "Connection Fail! (while verifying; the write had completed)"},
    };
    for (const Case& c : cases) {
        SessionBench b;
        int transfers = 0;
        bool quiet = false;
        // Once a frame matches, the radio stays silent for good, so a repeated frame isn't
        // answered either. For transfer 2 and 'W', the second 0x02 frame raises the count to 2 and
        // the first 'W' after it goes unanswered.
        b.radio.silent = [&](int, const Bytes& f) {
            if (f[0] == 0x02) ++transfers;
            quiet = quiet || (transfers >= c.silentFromTransfer && f[0] == c.silentAt);
            return quiet;
        };
        RadioSession session(b.base, b.base.image, b.link, {.write = true, .verify = true});
        b.run(session);
        EXPECT_EQ(session.result(), SessionResult::Failed) << c.failure;
        EXPECT_EQ(session.failedStep(), c.step) << c.failure;
        EXPECT_EQ(session.failure(), c.failure);
    }
    SessionBench b;
    b.base.settings.Lang = kChinese;
    b.radio.silent = [](int, const Bytes& f) { return f[0] == 'R'; };
    RadioSession chinese(b.base, b.base.image, b.link, {.identity = false, .verify = true});
    b.run(chinese);
    // No write was asked for, so the text names the step alone and doesn't claim, as the English
    // verify case does, that a write had completed.
    EXPECT_EQ(chinese.failure(), "通讯出错!（校验时）");
}

}  // namespace
}  // namespace radiocps

namespace radiocps {
namespace {

// Keeps each record as it was handed in, with the frames written by then.
struct FakeRecorder : SessionRecorder {
    // Copies, since the session goes on changing its record after handing it in.
    std::vector<SessionRecord> kept;
    std::vector<int> writeFramesThen;
    std::string refuse;  // the error to give, when set
    // Must be set before a record is accepted: calling an empty std::function throws. A refusal
    // returns before that call.
    std::function<int()> writeFrames;
    std::string record(SessionRecord& r) override {
        if (!refuse.empty()) return refuse;
        // An id of 0 marks a session not recorded yet. The id is set through the reference, so the
        // session hands in the same 41 with its final record.
        if (r.id == 0) r.id = 41;
        kept.push_back(r);
        writeFramesThen.push_back(writeFrames());
        return {};
    }
};

TEST(RadioSession, AWriteIsRecordedWithItsBackupBeforeAnythingIsSent) {
    SessionBench b;
    const MemoryImage before = b.radio.memory;
    FakeRecorder recorder;
    recorder.writeFrames = [&b] { return b.writeFrames(); };
    RadioSession session(b.base, b.base.image, b.link,
                         {.backupBeforeWrite = true, .write = true, .verify = true});
    session.recorder = &recorder;
    session.facts.command = "write";
    session.facts.port = "3";
    b.run(session);
    ASSERT_EQ(session.result(), SessionResult::Succeeded) << session.failure();
    ASSERT_EQ(recorder.kept.size(), 2u);
    const SessionRecord& running = recorder.kept[0];
    // The first record is made before the first 'W' frame, so a write that breaks off halfway
    // still leaves a "running" entry with the radio's former contents.
    EXPECT_EQ(recorder.writeFramesThen[0], 0);
    EXPECT_EQ(running.result, "running");
    EXPECT_EQ(running.esn, "SN-7");
    EXPECT_EQ(running.facts.port, "3");
    ASSERT_TRUE(running.held && running.written);
    for (int a = 0; a < 0x1800; ++a)
        if (a < 0x0F80 || a > 0x0F85) ASSERT_EQ(running.held->at(a), before.at(a)) << a;
    EXPECT_EQ(running.written->bytes(), b.base.image.bytes());
    EXPECT_FALSE(running.writtenUtc.empty());
    const SessionRecord& done = recorder.kept[1];
    EXPECT_EQ(done.id, 41);
    EXPECT_EQ(done.result, "ok");
    EXPECT_EQ(done.phase, "");
    EXPECT_GT(recorder.writeFramesThen[1], 0);
    EXPECT_EQ(session.record().id, 41);
}

TEST(RadioSession, AWriteThatCannotBeRecordedIsNotSent) {
    SessionBench b;
    FakeRecorder recorder;
    recorder.writeFrames = [&b] { return b.writeFrames(); };
    recorder.refuse = "the register r.sqlite: the session cannot be recorded: disk full";
    RadioSession session(b.base, b.base.image, b.link,
                         {.backupBeforeWrite = true, .write = true, .verify = true});
    session.recorder = &recorder;
    b.run(session);
    // A refused record counts as a failed backup: the read of the radio went well, but the write
    // still must not start.
    EXPECT_EQ(session.result(), SessionResult::BackupFailed);
    EXPECT_EQ(session.failedStep(), SessionStep::Backup);
    EXPECT_NE(session.failure().find("disk full"), std::string::npos) << session.failure();
    EXPECT_EQ(b.writeFrames(), 0);
    EXPECT_NE(session.recordError().find("disk full"), std::string::npos);
}

TEST(RadioSession, AReadIsRecordedOnceWithWhatTheRadioHeld) {
    SessionBench b;
    FakeRecorder recorder;
    recorder.writeFrames = [&b] { return b.writeFrames(); };
    RadioSession session(b.base, b.base.image, b.link, {.read = true});
    session.recorder = &recorder;
    session.facts.command = "read";
    b.run(session);
    // Unlike a write, a read gets no "running" record beforehand; its single record is made with
    // the result already known.
    ASSERT_EQ(recorder.kept.size(), 1u);
    EXPECT_EQ(recorder.kept[0].result, "ok");
    ASSERT_TRUE(recorder.kept[0].held);
    EXPECT_FALSE(recorder.kept[0].written);
    EXPECT_EQ(recorder.kept[0].held->at(0x14E0), 'S');  // the radio's own ESN
    EXPECT_EQ(recorder.kept[0].held->at(100), b.radio.memory.at(100));
}

}  // namespace
}  // namespace radiocps
