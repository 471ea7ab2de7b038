// radiocps-sim: a radio on a pseudo-terminal. Prints the device path on the first line of
// stdout, then answers the clone protocol until SIGINT or SIGTERM.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>

#include "core/app_settings.h"
#include "core/data_file.h"
#include "tools/sim/band_code.h"
#include "tools/sim/priority.h"
#include "tools/sim/sim_radio.h"
#include "tools/sim/timing_log.h"
#include "tools/support/default_image.h"

namespace {

using Clock = std::chrono::steady_clock;
using radiocps::sim::SimRadio;

constexpr int kExitUsage = 64;
// The division is in whole nanoseconds and gives 1,041,666 for a byte, so a 20-byte frame takes
// about 20.8 ms on the wire.
constexpr auto kByteTime = std::chrono::nanoseconds(1'000'000'000LL * 10 / 9600);  // 10 bits a byte
// The radio keeps its band block, the two bands' limits, at 0x0F80.
constexpr std::size_t kBandBlock = 0x0F80;
// Longest sleep in the middle of a transfer: waking this often shows when the machine held the
// simulator back.
constexpr auto kTransferWake = std::chrono::milliseconds(5);

// The handler does nothing but set this flag, because little else is allowed inside a signal
// handler. The main loop tests it once a pass; volatile makes each test a real read of memory.
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

// What the command line asked for. The defaults leave every fault and delay off: -1 where 0 is a
// usable value (silentAfter, corruptBlock), 0 where counting starts at 1. bandCode is optional
// because every value from 0 to 255 can be asked for, so no number is free to mean "not given".
struct Options {
    std::string image;
    std::optional<int> bandCode;
    // Each version part is one byte with two decimal digits, the form ParseVersion writes, so this
    // default reads 1.00.
    std::uint8_t firmware[2] = {0x01, 0x00};
    std::uint8_t hardware[2] = {0x01, 0x00};
    bool echo = false;
    bool pace = false;
    int chunkMs = 0;
    int replyDelayMs = 0;
    long silentAfter = -1;
    long silentFromTransfer = 0;
    long silentFromFrame = 1;
    long faultEvery = 0;
    long corruptBlock = -1;
    std::string link;
    std::string save;
    std::string timingLog;
    int lateMs = 1;
    bool highPriority = false;
};

void usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: radiocps-sim [OPTIONS]\n"
                 "  --image FILE          the radio's memory (default: the default data file)\n"
                 "  --band-code N         band code of the identification reply (0-255); by\n"
                 "                        default the band the radio's band block names\n"
                 "  --firmware MAJ.MIN    firmware version (each part 0-99)\n"
                 "  --hardware MAJ.MIN    hardware version\n"
                 "  --echo                send every received byte back, as a cable with tied lines does\n"
                 "  --pace                bytes take their real time at 9600 baud (1.04 ms each)\n"
                 "  --chunk-ms MS         deliver replies in bursts every MS ms\n"
                 "  --reply-delay-ms MS   wait MS ms after each frame before replying\n"
                 "  --silent-after N      answer nothing after the N-th frame\n"
                 "  --silent-from-transfer N[:F]\n"
                 "                        answer nothing from the N-th transfer on (counted by\n"
                 "                        handshakes), from its F-th frame (default 1, the handshake)\n"
                 "  --fault-every N       spoil every N-th transfer at its 60th frame, in turn with a\n"
                 "                        garbage burst, a stall, an echo and a pulled cable\n"
                 "  --corrupt-block N     store the first byte of block N (0-511) wrong when it is written\n"
                 "  --link PATH           a symbolic link to the device\n"
                 "  --save FILE           write the memory to FILE after each end frame\n"
                 "  --timing-log FILE     note in FILE each time the simulator itself was late:\n"
                 "                        a reply byte written after it was due, or a wake-up\n"
                 "                        later than asked for during a transfer\n"
                 "  --late-ms MS          lateness worth a line in the timing log (default 1)\n"
                 "  --high-priority       run at the highest priority the machine allows\n");
}

// Accepts the text only if all of it is one decimal number from low to high: "12" passes, while
// "", "12x" and an overflowing number fail. On failure out keeps its old value.
bool parseNumber(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a failure here.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno || end == text || *end != '\0' || v < low || v > high) return false;
    out = v;
    return true;
}

// "N" or "N:F", both from 1.
bool parseTransferAndFrame(const char* text, long& transfer, long& frame) {
    const std::string s = text;
    // Without a colon find gives npos, and substr(0, npos) is the whole text. So "3:60" gives
    // transfer 3 and frame 60, and "3" gives transfer 3 with f still 1.
    const std::size_t colon = s.find(':');
    long t = 0, f = 1;
    if (!parseNumber(s.substr(0, colon).c_str(), 1, 1L << 30, t)) return false;
    if (colon != std::string::npos && !parseNumber(s.substr(colon + 1).c_str(), 1, 1L << 30, f))
        return false;
    // The results are stored once both parts have passed, so a bad frame part does not leave a
    // half-changed pair.
    transfer = t;
    frame = f;
    return true;
}

// Walks the arguments once and returns nullopt at the first one it cannot use. Each branch tests
// the name first, then fetches the value, then checks it, so an argument is consumed as a value
// only by the option that matched. A value that fails its check falls through to the last branch,
// as no later name matches.
std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Stepping i here keeps the loop from reading the value as an option of its own. At the
        // end of the list it returns null, which makes the branch fail.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long n = 0;
        const char* v = nullptr;
        if (a == "--echo") {
            o.echo = true;
        } else if (a == "--pace") {
            o.pace = true;
        } else if (a == "--image" && (v = value())) {
            o.image = v;
        } else if (a == "--band-code" && (v = value()) && parseNumber(v, 0, 255, n)) {
            o.bandCode = int(n);
        } else if (a == "--firmware" && (v = value()) && radiocps::sim::ParseVersion(v, o.firmware)) {
        } else if (a == "--hardware" && (v = value()) && radiocps::sim::ParseVersion(v, o.hardware)) {
        } else if (a == "--chunk-ms" && (v = value()) && parseNumber(v, 1, 10000, n)) {
            o.chunkMs = int(n);
        } else if (a == "--reply-delay-ms" && (v = value()) && parseNumber(v, 0, 60000, n)) {
            o.replyDelayMs = int(n);
        } else if (a == "--timing-log" && (v = value())) {
            o.timingLog = v;
        } else if (a == "--late-ms" && (v = value()) && parseNumber(v, 1, 60000, n)) {
            o.lateMs = int(n);
        } else if (a == "--high-priority") {
            o.highPriority = true;
        } else if (a == "--silent-after" && (v = value()) && parseNumber(v, 0, 1L << 30, n)) {
            o.silentAfter = n;
        } else if (a == "--silent-from-transfer" && (v = value()) &&
                   parseTransferAndFrame(v, o.silentFromTransfer, o.silentFromFrame)) {
        } else if (a == "--fault-every" && (v = value()) && parseNumber(v, 1, 1L << 30, n)) {
            o.faultEvery = n;
        } else if (a == "--corrupt-block" && (v = value()) && parseNumber(v, 0, 511, n)) {
            o.corruptBlock = n;
        } else if (a == "--link" && (v = value())) {
            o.link = v;
        } else if (a == "--save" && (v = value())) {
            o.save = v;
        } else {
            std::fprintf(stderr, "radiocps-sim: bad argument '%s'%s\n", a.c_str(),
                         v || a.rfind("--", 0) != 0 ? "" : " (missing or invalid value)");
            return std::nullopt;
        }
    }
    return o;
}

// Bytes on their way to the PC, each with the moment it may leave.
struct Outbox {
    std::deque<std::pair<std::uint8_t, Clock::time_point>> bytes;
    // When the last queued byte has finished leaving the wire. It is used only with pace.
    Clock::time_point lineFree{};
    bool pace = false;
    int chunkMs = 0;

    // earliest is the first moment the byte may start. With pace, bytes follow each other on the
    // line: two queued together for time 0 are due at about 1.04 ms and 2.08 ms. Without it both
    // are due at 0.
    void queue(std::uint8_t b, Clock::time_point earliest) {
        Clock::time_point at = earliest;
        if (pace) {
            lineFree = std::max(lineFree, earliest) + kByteTime;
            at = lineFree;
        }
        bytes.emplace_back(b, at);
    }
    // A USB adapter with a latency timer hands bytes over only at its bursts.
    Clock::time_point deliverable(Clock::time_point at) const {
        if (chunkMs <= 0) return at;
        const auto period = std::chrono::milliseconds(chunkMs);
        const auto since = at.time_since_epoch();
        // Rounds up to the next multiple of the period, counted from the clock's epoch. One tick
        // less than a period is added before the division, so an exact multiple stays put: with 16
        // ms bursts, a byte due at 33 ms leaves at 48 ms and one due at 32 ms leaves at 32 ms.
        const auto bursts = (since + period - Clock::duration(1)) / period;
        return Clock::time_point(std::chrono::duration_cast<Clock::duration>(period * bursts));
    }
    // When the front byte may leave, or nothing if the queue is empty. Bytes leave in queue order,
    // so the front one decides even if a byte behind it has an earlier time, as an echoed byte
    // queued after a delayed reply can.
    std::optional<Clock::time_point> next() const {
        if (bytes.empty()) return std::nullopt;
        return deliverable(bytes.front().second);
    }
};

// Faults for soak runs: every N-th transfer (counted by handshakes) is spoiled at one frame.
enum class Fault { None, Garbage, Stall, Echo, PulledCable };

// Picks the fault for each transfer and says when it strikes. The main loop calls beginTransfer at
// a handshake and then atFrame for each frame, the handshake included, so the handshake is frame
// 1. All state but the transfer count and the noise starts afresh with each transfer.
struct FaultPlan {
    static constexpr long kAtFrame = 60;
    long every = 0;
    long transfers = 0;
    long frame = 0;  // frames of the current transfer
    Fault fault = Fault::None;
    bool stalled = false;
    // A fixed seed, so the garbage is the same from one run to the next.
    std::uint32_t noise = 12345;

    static const char* name(Fault f) {
        switch (f) {
            case Fault::Garbage: return "garbage burst";
            case Fault::Stall: return "stall";
            case Fault::Echo: return "echo";
            case Fault::PulledCable: return "pulled cable";
            case Fault::None: break;
        }
        return "none";
    }
    void beginTransfer() {
        ++transfers;
        frame = 0;
        stalled = false;
        fault = Fault::None;
        if (every > 0 && transfers % every == 0) {
            // Relies on the order of the Fault values, with None at 0. With every = 5, transfers
            // 5, 10, 15 and 20 get Garbage, Stall, Echo and PulledCable, and transfer 25 starts
            // again with Garbage.
            fault = Fault(1 + (transfers / every - 1) % 4);
            std::fprintf(stderr, "radiocps-sim: transfer %ld: %s at frame %ld\n", transfers, name(fault), kAtFrame);
        }
    }
    bool echoing() const { return fault == Fault::Echo; }
    // The fault due at this frame, if any.
    Fault atFrame() {
        ++frame;
        // The test is for equality, so a fault is handed out at most once a transfer, and a
        // transfer of fewer than 60 frames ends without it.
        return frame == kAtFrame ? fault : Fault::None;
    }
    std::uint8_t garbageByte() {
        // A linear congruential generator modulo 2^32. Its low bits repeat after short periods, so
        // the byte is taken from bits 16 to 23.
        noise = noise * 1103515245u + 12345u;
        return std::uint8_t(noise >> 16);
    }
};

bool relink(const std::string& link, const std::string& device) {
    struct stat st{};
    // lstat looks at the link itself, so a link left dangling by a device that is gone is still
    // found and replaced. Anything other than a symbolic link is left alone, and symlink then
    // fails because the name is taken.
    if (lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) unlink(link.c_str());
    if (symlink(device.c_str(), link.c_str()) != 0) {
        std::fprintf(stderr, "radiocps-sim: cannot link %s: %s\n", link.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// Returns the master descriptor, or -1 on failure, and stores the path that other programs open.
// The caller owns both descriptors and closes them. slaveFd can be -1 even on success, so it is
// tested before it is closed.
int openPseudoTerminal(std::string& slavePath, int& slaveFd) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    // The slave can be opened only after grantpt and unlockpt have run on the master.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
    const char* name = ptsname(master);
    if (!name) return -1;
    slavePath = name;
    // Holding the slave open keeps the master readable while no program has the device open,
    // and its raw settings pass every byte untranslated.
    slaveFd = open(name, O_RDWR | O_NOCTTY);
    if (slaveFd >= 0) {
        termios t{};
        if (tcgetattr(slaveFd, &t) == 0) {
            cfmakeraw(&t);
            cfsetispeed(&t, B9600);
            cfsetospeed(&t, B9600);
            tcsetattr(slaveFd, TCSANOW, &t);
        }
    }
    // Without O_NONBLOCK a write would block once the terminal's buffer is full and no program
    // reads it, and the loop could not notice a stop signal. With it, write fails with EAGAIN,
    // which the loop tests for. The other flags are read first so that they are kept.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return master;
}

}  // namespace

// Sets up the radio, the terminal and the log, then runs everything in one thread: send what is
// due, sleep until the next byte or input, feed what arrived to the radio and queue its replies.
// Returns 0 after a stop signal or --help, 64 for bad arguments and 1 when an image, terminal,
// link or log cannot be opened or made.
int main(int argc, char** argv) {
    // Help is looked for before parsing, so it is shown even beside an argument that parse would
    // reject.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage(stdout);
            return 0;
        }
    }
    auto options = parse(argc, argv);
    if (!options) {
        usage(stderr);
        return kExitUsage;
    }

    SimRadio radio;
    const std::string imagePath = options->image.empty()
                                      ? radiocps::CurrentAppFolder() + "Default_144430.dat"
                                      : options->image;
    if (auto error = radiocps::ReadImageFile(imagePath, radio.memory.bytes(), 0)) {
        // An image the user named must load. The default one may be missing, and then the memory
        // is built in the program instead.
        if (!options->image.empty()) {
            std::fprintf(stderr, "radiocps-sim: %s: %s\n", imagePath.c_str(), error->c_str());
            return 1;
        }
        radio.memory = radiocps::BuildDefaultImage();
    }
    // The band code is worked out once, from the memory as loaded. A later transfer that writes
    // the band block changes the memory but not the code the radio reports until the next start.
    std::uint8_t bandBlock[6];
    for (std::size_t i = 0; i < sizeof bandBlock; ++i) bandBlock[i] = radio.memory.at(kBandBlock + i);
    radio.bandCode = std::uint8_t(options->bandCode.value_or(radiocps::sim::BandCodeOf(bandBlock)));
    std::memcpy(radio.firmware, options->firmware, 2);
    std::memcpy(radio.hardware, options->hardware, 2);
    radio.silentAfter = options->silentAfter;
    radio.silentFromTransfer = options->silentFromTransfer;
    radio.silentFromFrame = options->silentFromFrame;
    radio.corruptBlock = int(options->corruptBlock);

    std::string device;
    int slave = -1;
    int master = openPseudoTerminal(device, slave);
    if (master < 0) {
        std::fprintf(stderr, "radiocps-sim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    if (!options->link.empty() && !relink(options->link, device)) return 1;

    radiocps::sim::TimingLog timing;
    if (!options->timingLog.empty() && !timing.open(options->timingLog, options->lateMs)) {
        std::fprintf(stderr, "radiocps-sim: %s: %s\n", options->timingLog.c_str(), std::strerror(errno));
        return 1;
    }
    // Comes after the log is opened so that the note can land in it. The priority is raised even
    // without a log, since the call is made to build the argument and note then drops the text.
    if (options->highPriority)
        timing.note(std::string("priority ") + radiocps::sim::RaisePriority());

    // A signal that arrives during ppoll ends it early with an error, so the loop comes round to
    // gStop without sleeping out its timeout.
    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    // Printed last, when the device, link and signal handlers are ready, so whoever reads the line
    // can open the device at once. The flush is needed because stdout is fully buffered when it
    // goes to a pipe.
    std::printf("%s\n", device.c_str());
    std::fflush(stdout);

    const auto replyDelay = std::chrono::milliseconds(options->replyDelayMs);
    Outbox out;
    out.pace = options->pace;
    out.chunkMs = options->chunkMs;
    Clock::time_point lineIn{};  // when the last received byte finished arriving on the wire
    FaultPlan faults;
    faults.every = options->faultEvery;

    while (!gStop) {
        auto now = Clock::now();
        // Send what is due; a byte that leaves later than it was due goes in the timing log.
        bool full = false;
        while (!out.bytes.empty() && out.deliverable(out.bytes.front().second) <= now) {
            std::uint8_t burst[512];
            std::size_t n = 0;
            // The lateness of a whole burst is measured from the moment its first byte was due.
            Clock::time_point firstDue = out.deliverable(out.bytes.front().second);
            while (n < sizeof burst && !out.bytes.empty() && out.deliverable(out.bytes.front().second) <= now) {
                burst[n++] = out.bytes.front().first;
                out.bytes.pop_front();
            }
            if (write(master, burst, n) < 0) {
                full = errno == EAGAIN;  // nobody reads the line: try again shortly
                break;
            }
            timing.replyLate(Clock::now() - firstDue, faults.transfers);
        }
        // During a transfer the simulator wakes often, so that a wake-up the machine held
        // back shows in the timing log.
        auto timeout = radio.programming() ? Clock::duration(kTransferWake) : Clock::duration(std::chrono::milliseconds(200));
        // Sleeps no longer than until the next byte is due. With a 5 ms limit, a byte due in 3 ms
        // gives 3 ms and one due in 20 ms gives 5 ms. The lower bound of 0 covers a byte that came
        // due since now was taken.
        if (auto next = out.next()) timeout = std::clamp<Clock::duration>(*next - now, Clock::duration(0), timeout);
        // Bytes still queued after a full line are overdue and would give a timeout of 0, making
        // the loop spin.
        if (full) timeout = std::max<Clock::duration>(timeout, std::chrono::milliseconds(1));
        pollfd pfd{master, POLLIN, 0};
        // ppoll takes nanoseconds where poll takes whole milliseconds, which would be too coarse
        // for bytes 1.04 ms apart.
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(timeout).count();
        timespec ts{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
        const Clock::time_point asleep = Clock::now();
        const int ready = ppoll(&pfd, 1, &ts, nullptr);
        // Time slept beyond what was asked: a 5 ms sleep that lasted 9 ms is 4 ms late. Input that
        // ends the sleep early gives a negative value, which the log ignores.
        if (radio.programming()) timing.wokeLate(Clock::now() - asleep - timeout, faults.transfers);
        // Covers a timeout, a sleep cut short by a signal, and an event that brings nothing to
        // read.
        if (ready <= 0 || !(pfd.revents & POLLIN)) continue;
        std::uint8_t in[512];
        const ssize_t got = read(master, in, sizeof in);
        if (got <= 0) continue;
        // Taken again because the sleep may have lasted long; the bytes just read are dated from
        // this moment.
        now = Clock::now();
        bool pulled = false;
        for (ssize_t i = 0; i < got; ++i) {
            // With --pace a byte is only complete one byte time after the line was free.
            lineIn = options->pace ? std::max(lineIn, now) + kByteTime : now;
            // The echo is queued before the radio hears the byte, so it goes out ahead of any
            // reply that byte completes.
            if (options->echo || faults.echoing()) out.queue(in[i], lineIn);
            const SimRadio::Heard heard = radio.feed(in[i]);
            // Must come before atFrame, or the handshake would be counted as a frame of the
            // transfer before it.
            if (heard.handshake) faults.beginTransfer();
            const Fault fault = heard.frame ? faults.atFrame() : Fault::None;
            // The garbage is queued ahead of the frame's true reply, so the reader meets 64 stray
            // bytes first and the reply after them.
            if (fault == Fault::Garbage)
                for (int k = 0; k < 64; ++k) out.queue(faults.garbageByte(), lineIn);
            // From this frame on replies are dropped, though the radio still carries out what it
            // hears, writes included. The next answered handshake clears the stall before its own
            // reply is queued.
            if (fault == Fault::Stall) faults.stalled = true;
            // The radio has already carried out this frame, so a write is in memory although its
            // reply is not sent. The rest of the input is dropped with the cable.
            if (fault == Fault::PulledCable) {
                pulled = true;
                break;
            }
            // All bytes of a reply get the same earliest time; with --pace the queue spaces them
            // out.
            if (!faults.stalled)
                for (std::uint8_t b : heard.reply) out.queue(b, lineIn + replyDelay);
            if (heard.endFrame && !options->save.empty()) {
                if (auto error = radiocps::SaveImageFile(radio.memory, options->save))
                    std::fprintf(stderr, "radiocps-sim: %s: %s\n", options->save.c_str(), error->c_str());
            }
        }
        if (pulled) {
            // The adapter is gone: the device disappears with whatever was on its way, and a
            // new one appears where the link points.
            out.bytes.clear();
            if (slave >= 0) close(slave);
            close(master);
            // The new terminal may have a different path, so device is filled again and the link
            // is made anew from it. The radio itself is not reset: its memory and counters carry
            // over.
            master = openPseudoTerminal(device, slave);
            if (master < 0) {
                std::fprintf(stderr, "radiocps-sim: cannot open a pseudo-terminal: %s\n", std::strerror(errno));
                return 1;
            }
            if (!options->link.empty() && !relink(options->link, device)) return 1;
        }
    }

    if (!options->link.empty()) unlink(options->link.c_str());
    if (slave >= 0) close(slave);
    close(master);
    return 0;
}
