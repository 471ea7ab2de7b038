// Radios written at the same time, each on its own simulated radio with bytes taking their real
// time at 9600 baud and delivered in 16 ms bursts: one session per port, all on one event
// loop. The time for 8 radios must stay within 1.25 times the time for 1.
//
//   build/bin/many_radios_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "core/data_file.h"
#include "link/session_runner.h"
#include "tools/support/sim_process.h"

namespace {

using namespace radiocps;

const std::string kBin = RADIOCPS_BIN_DIR;
const std::string kImage = kBin + "/Default_144430.dat";

double gSecondsForOne = 0;

void BM_WriteRadiosAtOnce(benchmark::State& state) {
    const int radios = int(state.range(0));
    std::vector<std::unique_ptr<SimProcess>> sims;
    for (int i = 0; i < radios; ++i) {
        sims.push_back(std::make_unique<SimProcess>(
            QStringList{"--image", QString::fromStdString(kImage), "--pace", "--chunk-ms", "16"},
            kBin));
        if (sims.back()->device().empty()) {
            state.SkipWithError("radiocps-sim did not start");
            return;
        }
        // A radio is hardware and never waits for a CPU (see clone_bench).
        setpriority(PRIO_PROCESS, id_t(sims.back()->processId()), -15);
    }
    AppContext context;
    context.AppFolder = kBin + "/";
    if (ReadImageFile(kImage, context.image.bytes(), 0)) {
        state.SkipWithError("no default data file");
        return;
    }
    SilentPrompter prompter;
    context.prompter = &prompter;
    double seconds = 0;
    int failures = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<SessionRunner>> runners;
        std::vector<SessionRunner*> all;
        for (const auto& sim : sims) {
            runners.push_back(std::make_unique<SessionRunner>(
                context, context.image, SessionPlan{.identity = false, .write = true},
                sim->device()));
            all.push_back(runners.back().get());
        }
        QElapsedTimer clock;
        clock.start();
        RunSessions(all);
        seconds = double(clock.nsecsElapsed()) / 1e9;
        for (const auto& r : runners) failures += r->session().result() != SessionResult::Succeeded;
        state.SetIterationTime(seconds);
    }
    if (radios == 1) gSecondsForOne = seconds;
    state.counters["radios"] = radios;
    state.counters["seconds"] = seconds;
    state.counters["failures"] = failures;
    if (gSecondsForOne > 0) state.counters["ratio_to_one"] = seconds / gSecondsForOne;
    state.counters["target"] = 1.25;
}

BENCHMARK(BM_WriteRadiosAtOnce)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
