#pragma once
// How the main window runs a whole read or write: through the transfer window in the
// program, through a scripted stand-in in tests.

#include "link/clone_engine.h"

namespace radiocps {

class frmClone;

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
};

// The program's one transfer window.
class CloneWindowTransfer : public RadioTransfer {
public:
    explicit CloneWindowTransfer(frmClone& window) : window_(window) {}
    void addListener(CloneListener* listener) override;
    void removeListener(CloneListener* listener) override;
    void runModal(int direction, int stepData, int stepExit, const void* startedBy,
                  MemoryImage& image) override;

private:
    frmClone& window_;
};

}  // namespace radiocps
