/*
 * Runs transfers with the radio in one of two ways. Part of the blocks, or any range without a
 * context, goes to the engine of the shared transfer window. A full read or write, a verify and a
 * restore each fill a SessionPlan and go through runPlan, which sets up backup, register and
 * target check, runs the session in its own window and hands it to a callback once it has ended.
 * The callbacks leave the outcome in their caller's locals, and for reads and writes also in
 * note_.
 */
#include "app/radio_transfer.h"

#include <algorithm>
#include <ctime>

#include "app/session_messages.h"
#include "core/memory_layout.h"
#include "link/backup_store.h"
#include "link/frm_clone.h"
#include "link/frm_session.h"
#include "link/standard_folders.h"
#include "register/register_use.h"
#include "register/restore_target.h"
#include "register/variant_guard.h"

namespace radiocps {

void CloneWindowTransfer::addListener(CloneListener* listener) {
    window_.engine().addListener(listener);
    // Kept here as well as in the window's engine: a session runs on an engine of its own, so
    // runSession calls these listeners itself. The search keeps a listener added twice from
    // hearing CloneExit twice.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void CloneWindowTransfer::removeListener(CloneListener* listener) {
    window_.engine().removeListener(listener);
    std::erase(listeners_, listener);
}

void CloneWindowTransfer::runModal(int direction, int stepData, int stepExit, const void* startedBy,
                                   MemoryImage& image) {
    note_.clear();
    // Only the whole range, block 0 to kLastBlock, becomes a session; a narrower one takes the
    // shared window and leaves note_ empty.
    if (context_ && stepData == 0 && stepExit == layout::kLastBlock) {
        runSession(direction, startedBy, image);
        return;
    }
    CloneEngine& engine = window_.engine();
    engine.CloneDirection = direction;
    engine.stepData = std::int16_t(stepData);
    engine.stepExit = std::int16_t(stepExit);
    window_.runModal(startedBy, &image);
}

// Needs context_, which the callers have checked. The session's hooks capture locals of this
// method by reference, so the session must not be run after it returns.
void CloneWindowTransfer::runPlan(const SessionPlan& plan, const MemoryImage& image,
                                  const std::function<void(RadioSession&)>& finished,
                                  std::int64_t restoreFrom) {
    AppContext& context = *context_;
    const CloneEngine& shared = window_.engine();
    SessionRunner runner(context, image, plan, shared.deviceToOpen());
    RadioSession& session = runner.session();
    // The timing of the transfer window carries over, as it does between its own transfers.
    session.engine().tickCountMax = shared.tickCountMax;
    session.engine().recvInterval = shared.recvInterval;
    // One keeper for the session: the backup read back after writing never prunes the one
    // taken before.
    BackupKeeper backups(StandardBackupFolder(context));
    session.keepBackup = [&backups](const MemoryImage& read, const std::string& esn) {
        return backups.save(read, esn, std::time(nullptr));
    };
    // Every session goes on record; a register that cannot be used stops a write before
    // anything is sent, and the session's message says why.
    std::string registerError;
    const std::unique_ptr<FleetRegister> reg = OpenRegister(context, "", registerError);
    UnusableRegister unusable(registerError);
    session.recorder = reg ? static_cast<SessionRecorder*>(reg.get()) : &unusable;
    // restoreFrom is tested first because a restore also sets plan.write: restoring session 812 is
    // recorded as "restore", while a write that verifies is "write".
    session.facts = ProgramSessionFacts(context,
                                        restoreFrom  ? "restore"
                                        : plan.write ? "write"
                                        : plan.read  ? "read"
                                                     : "verify",
                                        std::to_string(context.settings.Port),
                                        shared.deviceToOpen());
    // An image the register knows was read from a radio of other versions is written only
    // when the user says so.
    auto askVariant = [&context, &reg](const MemoryImage& target, const RadioSession& s) {
        // Needs an open register: the restore hook returns before this without one, and the write
        // hook is then not installed.
        const auto mismatch =
            FindVariantMismatch(*reg, target, s.firmware(), s.hardware(), context.lang());
        if (!mismatch) return TargetChoice{target, {}};
        const std::string question =
            context.pick("The image was read from a radio of other firmware or hardware: ",
                         "该映像读自固件或硬件不同的对讲机：") +
            mismatch->message + "\r\n" +
            context.pick("Write it to this radio anyway?", "仍要写入本对讲机吗？");
        // No is the default answer; refusing returns no image, only the reason.
        if (context.ask(question, Icon::Exclamation, Buttons::YesNo, Answer::No) == Answer::Yes)
            return TargetChoice{target, {}};
        return TargetChoice{std::nullopt, mismatch->message};
    };
    if (restoreFrom) {
        // The radio gets back its own memory: its ESN must be the session's.
        session.chooseTarget = [&, restoreFrom](const RadioSession& s) {
            if (!reg) return TargetChoice{std::nullopt, registerError};
            RestoreTargetChoice choice =
                ChooseRestoreTarget(*reg, restoreFrom, s.esn(), context.lang());
            // Noted before the image is tested, so that the facts take over the source session
            // even when the restore is refused.
            session.facts.sourceSession = choice.sourceSession;
            if (!choice.target.image) return std::move(choice.target);
            return askVariant(*choice.target.image, s);
        };
    } else if (plan.write && reg) {
        session.chooseTarget = [&image, &askVariant](const RadioSession& s) {
            return askVariant(image, s);
        };
    }
    frmSession window(context, runner, window_.parentWidget());
    window.runModal();

    // Copied whatever the result, and before finished runs, so that the messages and the listeners
    // find the session's versions in the program's context.
    context.FirmwareVersion = session.context().FirmwareVersion;
    context.HardwareVersion = session.context().HardwareVersion;
    finished(session);
}

void CloneWindowTransfer::runSession(int direction, const void* startedBy, MemoryImage& image) {
    AppContext& context = *context_;
    const bool writing = direction == kCloneWrite;
    SessionPlan plan;
    plan.read = !writing;
    plan.write = writing;
    plan.verify = writing && context.sessionOptions.VerifyAfterWrite;
    plan.backupBeforeWrite = writing && context.sessionOptions.BackupBeforeWrite;

    bool succeeded = false;
    runPlan(plan, image, [&](RadioSession& session) {
        if (!ShowSessionProblem(context, session)) return;
        succeeded = true;
        // The read went into the session's own image; copying it only after success leaves the
        // caller's image as it was when a read fails or is cancelled.
        if (!writing) CommitRead(image, *session.readImage());
        note_ = SessionCompletionNote(context, session);
    });
    if (!succeeded) return;
    // runPlan has returned, so the session window is gone before the listeners hear of the end.
    CloneTransfer transfer{0, startedBy, direction, 0, layout::kLastBlock};
    transfer.image = &image;
    // A copy, since a listener that adds or removes listeners during CloneExit would invalidate a
    // loop over listeners_ itself.
    const auto listeners = listeners_;
    for (CloneListener* l : listeners) l->CloneExit(direction, transfer);
}

std::optional<RadioTransfer::VerifyRead> CloneWindowTransfer::runVerify(const MemoryImage& image) {
    if (!context_) return std::nullopt;
    note_.clear();
    SessionPlan plan;
    plan.verify = true;
    std::optional<VerifyRead> read;
    runPlan(plan, image, [&](RadioSession& session) {
        // A radio that differs is the answer, not a failure: the caller shows the differences.
        const bool answered = session.result() == SessionResult::Succeeded ||
                              session.result() == SessionResult::Different;
        if (!answered || !session.readImage()) {
            ShowSessionProblem(*context_, session);
            return;
        }
        read = VerifyRead{*session.readImage(), SessionCompletionNote(*context_, session)};
    });
    return read;
}

// Verify and backup are on whatever the user's session options say. context.image only fills the
// parameter, as the register supplies what is written. sessionId must not be 0, which runPlan
// takes for an ordinary write.
bool CloneWindowTransfer::runRestore(std::int64_t sessionId) {
    if (!context_) return false;
    AppContext& context = *context_;
    note_.clear();
    SessionPlan plan;
    plan.write = true;
    plan.verify = true;
    plan.backupBeforeWrite = true;
    bool restored = false;
    runPlan(
        plan, context.image,
        [&](RadioSession& session) {
            if (!ShowSessionProblem(context, session)) return;
            restored = true;
            context.ask(context.pick("The radio holds again what it held before session ",
                                     "对讲机已恢复为会话 ") +
                        std::to_string(sessionId) +
                        context.pick(".", " 之前的内容。") + "\r\n" +
                            SessionCompletionNote(context, session),
                        Icon::Information, Buttons::Ok);
        },
        sessionId);
    return restored;
}

}  // namespace radiocps
