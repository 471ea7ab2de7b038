#pragma once
// Runs one transfer to its end on a local event loop, without a window: for the command line
// and for tests that talk to a real port.

#include "link/clone_engine.h"
#include "link/clone_timer_driver.h"

namespace radiocps {

// The engine must be driven by `driver`; the blocks go to or come from `image` (the program's
// image when null). Returns how the transfer ended.
CloneOutcome RunClone(CloneEngine& engine, CloneTimerDriver& driver,
                      const void* startedBy = nullptr, MemoryImage* image = nullptr);

}  // namespace radiocps
