/*
 * Runs the planned steps one transfer at a time on one clone engine. start() picks the first step,
 * begin() sets the image, direction and block range and starts the engine, and transferEnded()
 * judges the closed transfer, lets finishStep() use what was read, then begins the next step or
 * finishes. The engine works on context_.image, which begin() resets from target_ for each step,
 * so whatever a step read must be copied out before the next one. Each ending passes through
 * finish(), which sets the result, writes the last record and calls onFinished.
 */
#include "link/radio_session.h"

#include "core/band_limits.h"
#include "core/memory_layout.h"
#include "link/identity_model.h"
#include "link/session_log.h"

namespace radiocps {

namespace {

constexpr int kIdentityFirst = 334;
constexpr int kIdentityLast = 335;

}  // namespace

// The text is kept before it is passed on, because transferEnded() uses it as the failure message.
// With no next prompter, a message with only an Ok button is acknowledged and a real question gets
// Cancel, so nothing is agreed to unasked.
Answer RadioSession::Recorder::ask(const Message& message) {
    last = message.text;
    if (!next) return message.buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    return next->ask(message);
}

std::optional<std::string> RadioSession::Recorder::chooseOpenFile(const FileDialogRequest& r) {
    return next ? next->chooseOpenFile(r) : std::nullopt;
}

std::optional<std::string> RadioSession::Recorder::chooseSaveFile(const FileDialogRequest& r) {
    return next ? next->chooseSaveFile(r) : std::nullopt;
}

// engine_ is built from context_, so context_ must stay declared before it. The context's prompter
// points at this object's own recorder_, and a copied session would still point into the first
// one.
RadioSession::RadioSession(const AppContext& base, const MemoryImage& target, SerialLink& link,
                           SessionPlan plan)
    : plan_(plan), target_(target), context_(base), engine_(context_, link) {
    recorder_.next = base.prompter;
    context_.prompter = &recorder_;
    context_.image = target_;
    ReadBandLimits(target_, context_.bands);
    context_.bands.ReadingInProgress = false;
}

// Walks the blocks with the engine's own NextBlockStep, so that blocks a write leaves out are not
// reported as differences. Each block is listed once, at its first unequal byte.
std::vector<int> RadioSession::DifferingWriteBlocks(const MemoryImage& a, const MemoryImage& b) {
    std::vector<int> blocks;
    for (int block = 0; block != kStepEnd;
         block = CloneEngine::NextBlockStep(block, layout::kLastBlock, kCloneWrite)) {
        const auto first = layout::blockAddress(block);
        for (int i = 0; i < layout::kBlockSize; ++i) {
            if (a.at(first + i) != b.at(first + i)) {
                blocks.push_back(block);
                break;
            }
        }
    }
    return blocks;
}

// Bytes outside the written blocks stay as in `file`, so they cannot show up as differences when
// the result is compared with it.
MemoryImage RadioSession::WrittenPartOf(const MemoryImage& file, const MemoryImage& radio) {
    MemoryImage view = file;
    for (int block = 0; block != kStepEnd;
         block = CloneEngine::NextBlockStep(block, layout::kLastBlock, kCloneWrite)) {
        const auto first = layout::blockAddress(block);
        for (int i = 0; i < layout::kBlockSize; ++i) view.set(first + i, radio.at(first + i));
    }
    return view;
}

// Bytes of `image` outside the blocks of a read are left as they were.
void RadioSession::CopyReadBlocks(const MemoryImage& read, MemoryImage& image) {
    for (int block = 0; block != kStepEnd;
         block = CloneEngine::NextBlockStep(block, layout::kLastBlock, kCloneRead)) {
        const auto first = layout::blockAddress(block);
        for (int i = 0; i < layout::kBlockSize; ++i) image.set(first + i, read.at(first + i));
    }
}

void RadioSession::start() {
    // A second call does nothing, so a running session is not begun again.
    if (started_) return;
    started_ = true;
    started_at_ = std::chrono::steady_clock::now();
    record_.startedUtc = UtcTimeNow();
    record_.facts = facts;
    record_.result = "running";
    // nextAfter() looks only past the step it is given, so Identity has to be tested here.
    std::optional<SessionStep> first =
        plan_.identity ? SessionStep::Identity : nextAfter(SessionStep::Identity);
    // A plan with no steps succeeds at once, without starting the engine.
    if (!first) {
        finish(SessionResult::Succeeded);
        return;
    }
    begin(*first);
}

std::optional<SessionStep> RadioSession::nextAfter(SessionStep step) const {
    // Identity, Backup, Read, Write, Verify, in that order, each when the plan asks for it.
    const bool wanted[] = {plan_.identity, plan_.backupBeforeWrite && plan_.write, plan_.read,
                           plan_.write, plan_.verify};
    // `wanted` is indexed by the step's enum value, so its order must match SessionStep. With
    // backup, write and verify planned, nextAfter(Backup) starts at 2, finds Read unwanted and
    // returns 3, Write.
    for (int s = int(step) + 1; s < int(SessionStep::Done); ++s)
        if (wanted[s]) return SessionStep(s);
    return std::nullopt;
}

void RadioSession::begin(SessionStep step) {
    step_ = step;
    // Reads start from the target so that the model check compares its band limits; what the
    // identity step read stays in, so that a backup holds the radio's ESN too.
    context_.image = target_;
    // Write is left out so that the radio is sent the target's bytes, not those read from it. The
    // range runs from the ESN through the hardware version, both ends included.
    if (identityRead_ && step != SessionStep::Write)
        for (std::size_t a = layout::kEsn.first; a <= layout::kHardwareVersion.last; ++a)
            context_.image.set(a, identityRead_->at(a));
    const bool identity = step == SessionStep::Identity;
    engine_.CloneDirection = step == SessionStep::Write ? kCloneWrite : kCloneRead;
    // The identity step runs from block 334 to 335; the others start at 0 and run to the last
    // block.
    engine_.stepData = std::int16_t(identity ? kIdentityFirst : 0);
    engine_.stepExit = std::int16_t(identity ? kIdentityLast : layout::kLastBlock);
    // A message from an earlier transfer must not be given as the reason this one failed.
    recorder_.last.clear();
    // The backup is looked for once more just before writing: it must still be there.
    if (step == SessionStep::Write && plan_.backupBeforeWrite && !backupBeforeWrite_.empty() &&
        !BackupFileIsWhole(backupBeforeWrite_)) {
        // The step goes back to Backup so that fail() names the backup as what failed and its note
        // says that nothing was written.
        step_ = SessionStep::Backup;
        backupError_ = backupBeforeWrite_ + ": " +
                       context_.pick("the backup is no longer there", "备份文件已不存在");
        fail(SessionResult::BackupFailed, backupError_);
        return;
    }
    // The write is on record, with its backup, before anything is sent.
    if (step == SessionStep::Write && recorder) {
        record_.written = target_;
        record_.writtenUtc = UtcTimeNow();
        if (std::string error = keepRecord(); !error.empty()) {
            // Undone before fail(), because finish() records the session again and that record
            // must not show a write that was never sent.
            record_.written.reset();
            record_.writtenUtc.clear();
            step_ = SessionStep::Backup;
            backupError_ = error;
            fail(SessionResult::BackupFailed, error);
            return;
        }
    }
    // Reached only when the checks above have passed, so the listener does not hear of a write
    // that is refused.
    if (onStep) onStep(step);
    // A port that cannot be opened closes the transfer at once; transferEnded follows.
    engine_.Start(this);
}

void RadioSession::transferEnded() {
    // The call is delivered later from the event loop, so it can arrive after cancel() has already
    // ended the session; the steps must not go on then.
    if (finished() || !started_ || engine_.isRunning()) return;
    if (engine_.outcome() != CloneOutcome::Completed) {
        outcome_ = engine_.outcome();
        // The engine's own last message is preferred; the general text for the outcome stands in
        // when it gave none.
        std::string message = recorder_.last.empty() ? OutcomeText(context_, outcome_) : recorder_.last;
        if (outcome_ == CloneOutcome::ConnectionFailed) {
            exchangeLog_ = ExchangeLogText(engine_.exchanges(), engine_.msSinceStart());
            // The cable opened, yet nothing answered the handshake: the usual causes.
            if (engine_.currentStep() == kStepHandshake && !engine_.heardReply()) {
                checklist_ = context_.pick(
                    "No answer from the radio: check that it is switched on, that the cable is "
                    "fully in the radio's socket, and that the right port is chosen.",
                    "对讲机没有应答：请检查对讲机已开机、电缆已完全插入对讲机的插孔，并且选择了正确的"
                    "端口。");
                message += " " + checklist_;
            }
        }
        fail(outcome_ == CloneOutcome::Cancelled ? SessionResult::Cancelled : SessionResult::Failed,
             message);
        return;
    }
    // False means that the session has ended or waits for its target, so no further step may begin
    // here.
    if (!finishStep()) return;
    // differing_ is filled only by Verify, so a write without a verify step ends as Succeeded.
    if (auto next = nextAfter(step_))
        begin(*next);
    else
        finish(differing_.empty() ? SessionResult::Succeeded : SessionResult::Different);
}

bool RadioSession::finishStep() {
    switch (step_) {
        case SessionStep::Identity:
            // Kept as a copy because begin() resets context_.image; begin() takes the ESN and
            // version bytes from it for later reads.
            identityRead_ = context_.image;
            esn_ = EsnText(context_.image);
            firmware_ = context_.FirmwareVersion;
            hardware_ = context_.HardwareVersion;
            // The identity fields are filled before this call, since chooseTarget gets the session
            // itself and may ask for its ESN.
            if (chooseTarget) {
                TargetChoice choice = chooseTarget(*this);
                if (choice.later) {
                    // Set before onWaiting, so that targetChosen() is accepted even when called
                    // from inside that callback.
                    waiting_ = true;
                    if (onWaiting) onWaiting();
                    return false;
                }
                return takeTarget(std::move(choice));
            }
            return true;
        case SessionStep::Backup:
            // Set before keep(), so the record has the image even when the backup file cannot be
            // saved.
            record_.held = context_.image;
            if (!keep(context_.image)) {
                fail(SessionResult::BackupFailed, backupError_);
                return false;
            }
            // With a recorder but no keepBackup there is no file; backupBeforeWrite_ then stays
            // empty and begin() skips its check for the file.
            if (!backups_.empty()) backupBeforeWrite_ = backups_.back();
            return true;
        case SessionStep::Read:
            // The result is what a full read gives: the ESN block stays as the target had it;
            // the backup keeps the radio's.
            readImage_ = context_.image;
            record_.held = context_.image;
            for (std::size_t a = layout::kEsn.first; a <= layout::kEsn.last; ++a)
                readImage_->set(a, target_.at(a));
            // The return value is ignored on purpose: a copy that cannot be saved leaves its
            // reason in backupError_, but the read itself still counts.
            keep(context_.image);
            return true;
        case SessionStep::Write:
            return true;
        case SessionStep::Verify: {
            readImage_ = context_.image;
            // After a write, this read shows the new contents, so it must not replace what the
            // record holds from before the write.
            if (!plan_.write) record_.held = context_.image;
            differing_ = DifferingWriteBlocks(target_, context_.image);
            // keep() also returns true when it saved nothing, so the count tells whether the last
            // path is this read or an older backup.
            const std::size_t before = backups_.size();
            keep(context_.image);
            if (backups_.size() > before) readBack_ = backups_.back();
            return true;
        }
        case SessionStep::Done:
            break;
    }
    return true;
}

bool RadioSession::takeTarget(TargetChoice choice) {
    // Sets the failure fields itself instead of calling fail(), so that failure() is the bare
    // reason, such as "not in roster", without the step's note in brackets. failedStep_ must be
    // taken before finish(), which sets step_ to Done.
    if (!choice.image) {
        failedStep_ = step_;
        failure_ = choice.reason;
        failureNote_ = context_.pick("nothing was written", "未写入任何数据");
        finish(SessionResult::Skipped);
        return false;
    }
    target_ = *choice.image;
    // The limits must follow the new target, because later transfers check the radio's model
    // against them.
    ReadBandLimits(target_, context_.bands);
    context_.bands.ReadingInProgress = false;
    return true;
}

void RadioSession::targetChosen(TargetChoice choice) {
    // Only the first answer to a waiting session counts; a repeated one, or one that comes after
    // cancel(), is dropped.
    if (!waiting_ || finished()) return;
    waiting_ = false;
    choice.later = false;
    if (!takeTarget(std::move(choice))) return;
    if (auto next = nextAfter(step_))
        begin(*next);
    else
        finish(SessionResult::Succeeded);
}

// Returns false when a save fails, or when the Backup step has neither keepBackup nor a recorder.
// Only the Backup step treats false as an end to the session.
bool RadioSession::keep(const MemoryImage& image) {
    if (!keepBackup) {
        // A recorder keeps the backup with the write's record.
        if (step_ == SessionStep::Backup && !recorder)
            backupError_ = context_.pick("no backup folder", "没有备份文件夹");
        return step_ != SessionStep::Backup || recorder;
    }
    // esn_ is empty here when the plan has no identity step.
    BackupSaved saved = keepBackup(image, esn_);
    if (saved.error) {
        backupError_ = saved.path + ": " + *saved.error;
        return false;
    }
    backups_.push_back(saved.path);
    return true;
}

// Works while waiting for a target too: clearing waiting_ makes a late targetChosen() do nothing,
// and the finished result does the same for a late transferEnded().
void RadioSession::cancel() {
    if (finished()) return;
    waiting_ = false;
    engine_.Cancel();
    outcome_ = CloneOutcome::Cancelled;
    fail(SessionResult::Cancelled, OutcomeText(context_, outcome_));
}

std::string RadioSession::noteFor(SessionStep step) const {
    switch (step) {
        case SessionStep::Identity:
            return context_.pick("while reading the radio's identity", "读取对讲机标识时") +
                   (plan_.write ? context_.pick("; nothing was written", "；未写入任何数据")
                                : std::string());
        case SessionStep::Backup:
            return context_.pick("while backing up; nothing was written", "备份时；未写入任何数据");
        case SessionStep::Read:
            return context_.pick("while reading", "读取时");
        case SessionStep::Write:
            // Blocks go out only after the handshake, the model check and the identification.
            if (engine_.currentStep() < 0 || outcome_ == CloneOutcome::PortUnavailable)
                return context_.pick("while writing; nothing was written",
                                     "写入时；未写入任何数据");
            return context_.pick("while writing; the radio may hold part of the file",
                                 "写入时；对讲机中可能只有部分数据");
        case SessionStep::Verify:
            return plan_.write ? context_.pick("while verifying; the write had completed",
                                               "校验时；写入已完成")
                               : context_.pick("while verifying", "校验时");
        case SessionStep::Done:
            break;
    }
    return {};
}

// Must run while step_ is still the failing step, since finish() overwrites it. Cancelling during
// Read gives "Cancelled (while reading)" in English.
void RadioSession::fail(SessionResult result, const std::string& message) {
    failedStep_ = step_;
    failureNote_ = noteFor(step_);
    failure_ = message;
    // A backup that could not be kept says itself that nothing was written.
    if (result != SessionResult::BackupFailed && !failureNote_.empty())
        failure_ += context_.pick(" (", "（") + failureNote_ + context_.pick(")", "）");
    finish(result);
}

void RadioSession::finish(SessionResult result) {
    // Set before the record is made, because SessionResultWords() is given this session.
    // onFinished comes last, when the result and recordError_ are settled.
    result_ = result;
    step_ = SessionStep::Done;
    if (recorder) {
        record_.result = SessionResultWords(*this);
        record_.phase = result == SessionResult::Succeeded || result == SessionResult::Different
                            ? ""
                            : StepName(failedStep_);
        recordError_ = keepRecord();
    }
    if (onFinished) onFinished();
}

// Called just before a write is sent, with the result still "running", and again from finish().
// The identity fields and the elapsed time are refreshed on each call; an empty return means the
// record was kept.
std::string RadioSession::keepRecord() {
    // A session cancelled before start() has no start time yet, so it gets the present time and a
    // length of 0 seconds.
    if (!started_) record_.startedUtc = UtcTimeNow();
    record_.facts = facts;
    record_.esn = esn_;
    record_.firmware = firmware_;
    record_.hardware = hardware_;
    record_.seconds =
        started_ ? std::chrono::duration<double>(std::chrono::steady_clock::now() - started_at_)
                       .count()
                 : 0;
    return recorder->record(record_);
}

const char* StepName(SessionStep step) {
    switch (step) {
        case SessionStep::Identity:
            return "identity";
        case SessionStep::Backup:
            return "backup";
        case SessionStep::Read:
            return "read";
        case SessionStep::Write:
            return "write";
        case SessionStep::Verify:
            return "verify";
        case SessionStep::Done:
            break;
    }
    return "";
}

// One received event is enough to change the ending. 02 sent at 0 ms, 06 received at 12 ms and an
// end at 936 ms give "0 ms PC 02 | 12 ms RADIO 06 | 936 ms no complete reply".
std::string ExchangeLogText(const std::vector<ExchangeEvent>& exchanges, long long endMs) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string text;
    bool answered = false;
    for (const ExchangeEvent& e : exchanges) {
        text += std::to_string(e.ms) + (e.sent ? " ms PC" : " ms RADIO");
        for (std::uint8_t b : e.bytes) {
            text += ' ';
            text += kDigits[b >> 4];
            text += kDigits[b & 0x0F];
        }
        text += " | ";
        answered = answered || !e.sent;
    }
    return text + std::to_string(endMs) + (answered ? " ms no complete reply" : " ms no reply");
}

// transferEnded() falls back on this text when the engine gave no message, and cancel() always
// uses it. None gives an empty string.
std::string OutcomeText(const AppContext& context, CloneOutcome outcome) {
    switch (outcome) {
        case CloneOutcome::Completed:
            return context.pick("Done", "完成");
        case CloneOutcome::PortUnavailable:
            return context.pick("The port cannot be opened.", "端口无法打开。");
        case CloneOutcome::ModelMismatch:
            return context.pick("Model Error!", "机型错误!");
        case CloneOutcome::BandMismatch:
            return context.pick("Frequency not match!", "频段不符，终止写入");
        case CloneOutcome::ConnectionFailed:
            return context.pick("Connection Fail!", "通讯出错!");
        case CloneOutcome::Cancelled:
            return context.pick("Cancelled", "已取消");
        case CloneOutcome::None:
            break;
    }
    return {};
}

}  // namespace radiocps
