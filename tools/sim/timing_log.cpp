/*
 * Appends late events and "#" notes to a file, flushing each line at once. Without an open file
 * both do nothing, so callers need not check first.
 */
#include "tools/sim/timing_log.h"

namespace radiocps::sim {

TimingLog::~TimingLog() {
    if (file_) std::fclose(file_);
}

bool TimingLog::open(const std::string& path, int thresholdMs) {
    file_ = std::fopen(path.c_str(), "a");
    threshold_ = std::chrono::milliseconds(thresholdMs);
    return file_ != nullptr;
}

void TimingLog::note(const std::string& text) {
    if (!file_) return;
    std::fprintf(file_, "# %s\n", text.c_str());
    std::fflush(file_);
}

void TimingLog::write(Clock::duration late, long transfer, const char* what) {
    // Early wake-ups arrive as negative values and stop here too.
    if (!file_ || late < threshold_) return;
    // Fractions are cut off: 1.9 ms is logged as 1.
    const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(late).count());
    std::fprintf(file_, "late %ld transfer %ld %s\n", ms, transfer, what);
    std::fflush(file_);  // a harness reads it while the simulator runs
}

}  // namespace radiocps::sim
