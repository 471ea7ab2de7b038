#pragma once
// A session with one radio: a short series of transfers on one clone engine and one port,
// such as "identity, backup read, write, read back and compare". The session keeps its own
// copy of the program's context, so the user's image is never touched by its reads and many
// sessions (one per port) can run side by side on one event loop. Plain C++: the driver
// (SessionRunner in the program and the command line, a fake in tests) runs the engine's
// ticks and calls transferEnded() once each transfer has closed.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "link/backup_store.h"
#include "link/clone_engine.h"
#include "link/session_recorder.h"

namespace radiocps {

enum class SessionStep {
    Identity,  // blocks 334-335: ESN and hardware text; the versions come with every transfer
    Backup,    // a full read before writing, kept as a backup
    Read,      // a full read, the session's result
    Write,     // a full write of the target image
    Verify,    // a full read compared with the target image over the blocks a write covers
    Done,
};

struct SessionPlan {
    bool identity = true;
    bool backupBeforeWrite = false;
    bool read = false;
    bool write = false;
    bool verify = false;
};

enum class SessionResult {
    Running,
    Succeeded,
    Failed,        // a transfer failed: see outcome() and failure()
    Different,     // the radio's blocks differ from the target: see differingBlocks()
    BackupFailed,  // the backup before writing could not be saved: nothing was written
    Cancelled,
    Skipped,  // no image was chosen for this radio after its identity: nothing was written
};

// The image one radio is to get, chosen once its identity is known; none, with the reason
// ("not in roster"), when it is to get nothing. `later`: not chosen yet (it depends on what
// other radios report); the session waits, touching the radio no more, until targetChosen().
struct TargetChoice {
    std::optional<MemoryImage> image;
    std::string reason;
    bool later = false;
};

class RadioSession {
public:
    // `base` gives settings, language, prompter and timing values; `target` is the image to
    // write and compare with, and the image reads start from (its band limits are the model
    // the radio must match).
    RadioSession(const AppContext& base, const MemoryImage& target, SerialLink& link,
                 SessionPlan plan);
    RadioSession(const RadioSession&) = delete;
    RadioSession& operator=(const RadioSession&) = delete;

    // Where every full read (backup, read, verify) is kept; none: nothing is kept, and a plan
    // with backupBeforeWrite fails before writing.
    std::function<BackupSaved(const MemoryImage& image, const std::string& esn)> keepBackup;
    // Called once the identity step has read the radio's ESN: the image to write and compare
    // with from then on, instead of the one given at construction. None: the session ends
    // Skipped and touches the radio no more.
    std::function<TargetChoice(const RadioSession&)> chooseTarget;
    // Where the session is recorded, with what the caller knows of it; none: it is not. A
    // write is recorded, with the backup read before it, before anything is sent, and is not
    // sent when that record cannot be kept. The finished session is recorded once more.
    SessionRecorder* recorder = nullptr;
    SessionFacts facts;
    std::function<void(SessionStep)> onStep;
    // The identity step has ended and chooseTarget answered `later`: the session waits.
    std::function<void()> onWaiting;
    std::function<void()> onFinished;

    CloneEngine& engine() { return engine_; }
    AppContext& context() { return context_; }

    void start();
    // The engine's current transfer has closed (CloneDriver::transferClosed, delivered later
    // from the event loop): goes on with the next step or finishes.
    void transferEnded();
    // Stops at once; nothing more is sent.
    void cancel();
    // The choice for a session whose chooseTarget answered `later`: it goes on from its
    // identity as if chooseTarget had answered this. Nothing for a session not waiting.
    void targetChosen(TargetChoice choice);
    bool waitingForTarget() const { return waiting_; }

    bool finished() const { return result_ != SessionResult::Running; }
    SessionResult result() const { return result_; }
    SessionStep step() const { return step_; }
    const SessionPlan& plan() const { return plan_; }
    // How the failed transfer ended, and what to tell the user of it: the last message the
    // engine gave, with the step it happened in ("Connection Fail! (while verifying; the write
    // had completed)").
    CloneOutcome outcome() const { return outcome_; }
    const std::string& failure() const { return failure_; }
    // The step that failed, was cancelled or could not keep its backup, and what that means
    // for the radio: "while writing; the radio may hold part of the file".
    SessionStep failedStep() const { return failedStep_; }
    const std::string& failureNote() const { return failureNote_; }
    // When the port opened but the radio never answered the handshake: what to check, said in
    // the failure too ("No answer from the radio: check that it is switched on, ...").
    const std::string& checklist() const { return checklist_; }
    // The failed transfer's last frames and replies with their times, for support:
    // "0 ms PC 02 50 52 4F 47 52 41 | 312 ms PC 02 50 ... | 936 ms no reply"; empty when no
    // exchange failed.
    const std::string& exchangeLog() const { return exchangeLog_; }

    // What the identity step found (empty until then).
    const std::string& esn() const { return esn_; }
    const std::string& firmware() const { return firmware_; }
    const std::string& hardware() const { return hardware_; }
    // The last full read: the Read step's result (with the target's ESN block, as a full read
    // leaves it), or the Verify step's read.
    const std::optional<MemoryImage>& readImage() const { return readImage_; }
    const MemoryImage& target() const { return target_; }
    // Blocks of the write ranges whose bytes differ after Verify, in order.
    const std::vector<int>& differingBlocks() const { return differing_; }
    // Backup files written, and the last backup that could not be saved (read and verify go
    // on without it; a write does not, nor does it start when the backup is no longer there).
    const std::vector<std::string>& backups() const { return backups_; }
    // Which of them is the Verify step's read (what the radio held after the write), not a
    // backup of what it held before; empty when none.
    const std::string& readBackFile() const { return readBack_; }
    const std::string& backupError() const { return backupError_; }
    // The session as recorded (id 0: not recorded), and why the last record failed.
    const SessionRecord& record() const { return record_; }
    const std::string& recordError() const { return recordError_; }

    // Blocks that a full write covers and whose bytes differ between the two images.
    static std::vector<int> DifferingWriteBlocks(const MemoryImage& a, const MemoryImage& b);
    // `file` with the blocks a full write covers taken from `radio`: compared with `file` it
    // shows only what a write should have made equal.
    static MemoryImage WrittenPartOf(const MemoryImage& file, const MemoryImage& radio);
    // Copies the blocks a full read covers, as a finished read leaves them in the image.
    static void CopyReadBlocks(const MemoryImage& read, MemoryImage& image);

private:
    // Records the engine's messages while passing them on to the base context's prompter.
    class Recorder : public Prompter {
    public:
        Prompter* next = nullptr;
        std::string last;
        Answer ask(const Message& message) override;
        std::optional<std::string> chooseOpenFile(const FileDialogRequest& r) override;
        std::optional<std::string> chooseSaveFile(const FileDialogRequest& r) override;
    };

    void begin(SessionStep step);
    std::optional<SessionStep> nextAfter(SessionStep step) const;
    bool finishStep();  // false when the session ended (or waits) here
    bool takeTarget(TargetChoice choice);  // false when the session ended here
    bool keep(const MemoryImage& image);
    std::string noteFor(SessionStep step) const;
    void fail(SessionResult result, const std::string& message);
    void finish(SessionResult result);
    std::string keepRecord();

    SessionPlan plan_;
    MemoryImage target_;
    Recorder recorder_;
    AppContext context_;
    CloneEngine engine_;
    SessionStep step_ = SessionStep::Identity;
    SessionStep failedStep_ = SessionStep::Done;
    SessionResult result_ = SessionResult::Running;
    bool started_ = false;
    bool waiting_ = false;  // for targetChosen()
    CloneOutcome outcome_ = CloneOutcome::None;
    std::string failure_;
    std::string failureNote_;
    std::string checklist_;
    std::string exchangeLog_;
    std::string backupBeforeWrite_;  // the file the Backup step kept
    std::string esn_, firmware_, hardware_;
    std::optional<MemoryImage> identityRead_;  // the image the identity step read into
    std::optional<MemoryImage> readImage_;
    std::vector<int> differing_;
    std::vector<std::string> backups_;
    std::string readBack_;
    std::string backupError_;
    SessionRecord record_;
    std::string recordError_;
    std::chrono::steady_clock::time_point started_at_;
};

// "identity", "backup", "read", "write", "verify" ("" for Done): a step as records name it.
const char* StepName(SessionStep step);

// The exchanges as exchangeLog() words them, ending with the time the transfer gave up.
std::string ExchangeLogText(const std::vector<ExchangeEvent>& exchanges, long long endMs);

// "Connection Fail!", "Model Error!", ... for an outcome, in the context's language.
std::string OutcomeText(const AppContext& context, CloneOutcome outcome);

}  // namespace radiocps
