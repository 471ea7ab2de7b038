#pragma once
// Where the simulator notes that it was late. A radio is hardware and never late; the
// simulator is a process that a busy machine can hold back. Each reply byte has a moment it
// is due (when the frame was heard, plus the reply delay and the line time); when it leaves
// later than that, or when the simulator wakes later than it asked to in the middle of a
// transfer, one line goes to the log:
//
//   late <ms> transfer <n> reply|asleep
//
// A harness that sees a failed transfer next to a line of at least one receive period knows
// the simulator stalled, not the program.

#include <chrono>
#include <cstdio>
#include <string>

namespace radiocps::sim {

class TimingLog {
public:
    using Clock = std::chrono::steady_clock;

    TimingLog() = default;
    ~TimingLog();
    TimingLog(const TimingLog&) = delete;
    TimingLog& operator=(const TimingLog&) = delete;

    // Appends to `path`; lateness below `thresholdMs` is not written. False when it cannot open.
    bool open(const std::string& path, int thresholdMs);
    bool isOpen() const { return file_ != nullptr; }
    // A comment line ("# ...").
    void note(const std::string& text);

    void replyLate(Clock::duration late, long transfer) { write(late, transfer, "reply"); }
    void wokeLate(Clock::duration late, long transfer) { write(late, transfer, "asleep"); }

private:
    void write(Clock::duration late, long transfer, const char* what);

    std::FILE* file_ = nullptr;
    Clock::duration threshold_{};
};

}  // namespace radiocps::sim
