#pragma once
// How the main window runs a whole read or write: through the transfer window in the
// program, through a scripted stand-in in tests.

#include <string>
#include <vector>

#include "link/clone_engine.h"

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

private:
    void runSession(int direction, const void* startedBy, MemoryImage& image);

    frmClone& window_;
    AppContext* context_;
    std::vector<CloneListener*> listeners_;
    std::string note_;
};

}  // namespace radiocps
