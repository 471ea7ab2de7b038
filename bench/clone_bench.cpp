// Full reads and writes through the real serial stack against the simulated radio, with bytes
// taking their real time at 9600 baud. Each time is reported as a ratio to the wire time of the
// transfer (read 9.62 s, write 8.14 s, both directions counted); the targets are 1.3 with
// --pace and 2.0 with --pace --chunk-ms 16. The last run reads RADIOCPS_BENCH_READS times in
// a row (default 20) with --chunk-ms 16 and counts failures. A failure during which the
// simulator itself was late by a whole receive period (its timing log says so) is a harness
// stall: counted apart, never as the program's failure.
//
//   build/bin/clone_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/app_context.h"
#include "core/data_file.h"
#include "link/clone_runner.h"
#include "link/qt_serial_link.h"
#include "tools/support/sim_process.h"

namespace {

using namespace radiocps;

constexpr double kReadWireSeconds = 9.62;
constexpr double kWriteWireSeconds = 8.14;

const std::string kBin = RADIOCPS_BIN_DIR;

const std::string kImage = kBin + "/Default_144430.dat";

// A radio is hardware: it never waits for a CPU. On a busy machine the simulator would, and a
// pause of one receive period in the middle of a reply is a stall by the protocol's rules. So
// the simulator runs at the highest priority the machine allows and notes in its timing log
// each time it was late all the same.
class SimulatedRadio {
public:
    explicit SimulatedRadio(QStringList options)
        : log_(dir_.filePath("timing.log").toStdString()),
          sim_(options << "--image" << QString::fromStdString(kImage) << "--high-priority"
                       << "--timing-log" << QString::fromStdString(log_) << "--late-ms"
                       << "5",
               kBin) {}
    const std::string& device() const { return sim_.device(); }

    // How late the simulator was at worst, in ms, since the last call.
    long lateSinceLastAsked() {
        std::ifstream in(log_);
        std::string line;
        long worst = 0;
        for (std::size_t n = 0; std::getline(in, line); ++n) {
            if (n < linesSeen_) continue;
            linesSeen_ = n + 1;
            std::istringstream words(line);
            std::string word;
            long ms = 0;
            if (words >> word >> ms && word == "late") worst = std::max(worst, ms);
        }
        return worst;
    }

private:
    QTemporaryDir dir_;
    std::string log_;
    SimProcess sim_;
    std::size_t linesSeen_ = 0;
};

// A failed transfer is the harness's when the simulator was a receive period late meanwhile.
bool HarnessStalled(SimulatedRadio& radio) {
    return radio.lateSinceLastAsked() >= kDefaultComInterval;
}

// One full transfer with the program's default timing; the time in seconds, or a negative
// number when it failed.
double Transfer(const std::string& device, int direction) {
    AppContext context;
    context.AppFolder = kBin + "/";
    context.settings.ComInterval = kDefaultComInterval;
    context.settings.ComRecvCount = kDefaultComRecvCount;
    if (ReadImageFile(kImage, context.image.bytes(), 0)) return -1;
    ReadBandLimits(context.image, context.bands);
    SilentPrompter prompter;  // "Connection Fail!" is answered with Cancel
    context.prompter = &prompter;
    QtSerialLink link;
    CloneEngine engine(context, link);
    CloneTimerDriver driver;
    driver.drive(&engine);
    engine.portDevice = device;
    engine.CloneDirection = direction;
    engine.stepData = 0;
    engine.stepExit = 383;
    QElapsedTimer clock;
    clock.start();
    const CloneOutcome outcome = RunClone(engine, driver);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return outcome == CloneOutcome::Completed ? seconds : -1;
}

void TimedTransfer(benchmark::State& state, int direction, bool chunked) {
    QStringList args{"--pace"};
    if (chunked)
        args << "--chunk-ms"
             << "16";
    SimulatedRadio sim(args);
    if (sim.device().empty()) {
        state.SkipWithError("radiocps-sim did not start");
        return;
    }
    const double limit = direction == kCloneRead ? kReadWireSeconds : kWriteWireSeconds;
    double seconds = 0;
    for (auto _ : state) {
        sim.lateSinceLastAsked();
        seconds = Transfer(sim.device(), direction);
        if (seconds < 0) {
            state.SkipWithError(HarnessStalled(sim)
                                    ? "harness stall: the simulator was a receive period late"
                                    : "transfer failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["seconds"] = seconds;
    state.counters["ratio_to_wire"] = seconds / limit;
    state.counters["target"] = chunked ? 2.0 : 1.3;
}

void BM_ReadPaced(benchmark::State& s) { TimedTransfer(s, kCloneRead, false); }
void BM_WritePaced(benchmark::State& s) { TimedTransfer(s, kCloneWrite, false); }
void BM_ReadPacedChunk16(benchmark::State& s) { TimedTransfer(s, kCloneRead, true); }
void BM_WritePacedChunk16(benchmark::State& s) { TimedTransfer(s, kCloneWrite, true); }

void BM_ReadsInARowChunk16(benchmark::State& state) {
    const char* env = std::getenv("RADIOCPS_BENCH_READS");
    const int reads = env ? std::max(1, std::atoi(env)) : 20;
    SimulatedRadio sim({"--pace", "--chunk-ms", "16"});
    if (sim.device().empty()) {
        state.SkipWithError("radiocps-sim did not start");
        return;
    }
    int failures = 0, stalls = 0;
    double slowest = 0;
    for (auto _ : state) {
        double total = 0;
        for (int i = 0; i < reads; ++i) {
            sim.lateSinceLastAsked();
            const double seconds = Transfer(sim.device(), kCloneRead);
            if (seconds < 0) ++(HarnessStalled(sim) ? stalls : failures);
            slowest = std::max(slowest, seconds);
            total += std::max(seconds, 0.0);
        }
        state.SetIterationTime(total);
    }
    state.counters["reads"] = reads;
    state.counters["failures"] = failures;
    state.counters["harness_stalls"] = stalls;
    state.counters["slowest_ratio"] = slowest / kReadWireSeconds;
}

#define RADIOCPS_CLONE_BENCH(fn) \
    BENCHMARK(fn)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond)
RADIOCPS_CLONE_BENCH(BM_ReadPaced);
RADIOCPS_CLONE_BENCH(BM_WritePaced);
RADIOCPS_CLONE_BENCH(BM_ReadPacedChunk16);
RADIOCPS_CLONE_BENCH(BM_WritePacedChunk16);
RADIOCPS_CLONE_BENCH(BM_ReadsInARowChunk16);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
