#pragma once
// How the main window runs a whole read or write: through the transfer window in the
// program, through a scripted stand-in in tests.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/clone_engine.h"
#include "link/radio_session.h"

namespace radiocps {

class frmClone;
struct AppContext;

class RadioTransfer {
public:
    virtual ~RadioTransfer() = default;
    virtual void addListener(CloneListener* listener) = 0;
    virtual void removeListener(CloneListener* listener) = 0;
    // Sets the direction and block range, starts, and waits with the window modal until the
    // transfer has ended. The blocks go into or come from `image`. Completion reaches the
    // listeners as CloneExit.
    virtual void runModal(int direction, int stepData, int stepExit, const void* startedBy,
                          MemoryImage& image) = 0;
    // A line for the completion message of the last transfer (the backup file kept), or empty.
    virtual std::string completionNote() const { return {}; }

    // Reads the blocks a write covers back from the radio, to compare them with `image`.
    // None when the radio could not be read (the reason has been shown) or was not asked.
    struct VerifyRead {
        MemoryImage radio;
        std::string note;  // the backup kept of the read
    };
    virtual std::optional<VerifyRead> runVerify(const MemoryImage& /*image*/) { return std::nullopt; }

    // Writes back what the radio held before session `sessionId` of the fleet register, with
    // backup and verify, when the radio answering is that session's radio; the outcome has been
    // shown. True when it was restored.
    virtual bool runRestore(std::int64_t /*sessionId*/) { return false; }
};

// The program's transfers: with a context, full reads and writes run as sessions (identity,
// backup, write, read back) in their own progress window; everything else runs in the one
// transfer window.
class CloneWindowTransfer : public RadioTransfer {
public:
    explicit CloneWindowTransfer(frmClone& window, AppContext* context = nullptr)
        : window_(window), context_(context) {}
    void addListener(CloneListener* listener) override;
    void removeListener(CloneListener* listener) override;
    void runModal(int direction, int stepData, int stepExit, const void* startedBy,
                  MemoryImage& image) override;
    std::string completionNote() const override { return note_; }
    std::optional<VerifyRead> runVerify(const MemoryImage& image) override;
    bool runRestore(std::int64_t sessionId) override;

private:
    void runSession(int direction, const void* startedBy, MemoryImage& image);
    // Runs the plan in the session window; `finished` looks at the session before it goes.
    // A restore (`restoreFrom`, a register session) writes what the register kept instead of
    // `image`, to that session's radio only.
    void runPlan(const SessionPlan& plan, const MemoryImage& image,
                 const std::function<void(RadioSession&)>& finished,
                 std::int64_t restoreFrom = 0);

    frmClone& window_;
    AppContext* context_;
    std::vector<CloneListener*> listeners_;
    std::string note_;
};

}  // namespace radiocps
