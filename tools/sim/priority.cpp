#include "tools/sim/priority.h"

#include <sched.h>
#include <sys/resource.h>

namespace radiocps::sim {

const char* RaisePriority() {
    // The lowest real-time level is enough to run before every normal process, and leaves the
    // machine's own real-time work above it. The simulator sleeps between bytes, so it cannot
    // hold a processor.
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    if (param.sched_priority >= 0 && sched_setscheduler(0, SCHED_FIFO, &param) == 0)
        return "real-time";
    for (int nice = -20; nice < 0; ++nice)
        if (setpriority(PRIO_PROCESS, 0, nice) == 0)
            return nice == -20 ? "nice -20" : "raised nice";
    return "normal";
}

}  // namespace radiocps::sim
