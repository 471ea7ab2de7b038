// Radios written at the same time, each on its own simulated radio with bytes taking their real
// time at 9600 baud and delivered in 16 ms bursts: one session per port, all on one event
// loop. The time for 8 radios must stay within 1.25 times the time for 1, and so must the time
// for 8 radios each given its own row of a roster (found by the ESN it reports) against one
// radio written as the command line writes it without one.
//
//   build/bin/many_radios_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "core/data_file.h"
#include "interchange/roster.h"
#include "link/identity_model.h"
#include "core/printable_text.h"
#include "link/session_runner.h"
#include "tools/support/sim_process.h"

namespace {

using namespace radiocps;

const std::string kBin = RADIOCPS_BIN_DIR;
const std::string kImage = kBin + "/Default_144430.dat";

double gSecondsForOne = 0;

// A simulated radio paced like hardware on its own pseudo-terminal, or null if it did not start.
std::unique_ptr<SimProcess> StartPacedRadio(const std::string& image) {
    auto sim = std::make_unique<SimProcess>(
        QStringList{"--image", QString::fromStdString(image), "--pace", "--chunk-ms", "16"}, kBin);
    if (sim->device().empty()) return nullptr;
    // A radio is hardware and never waits for a CPU (see clone_bench).
    setpriority(PRIO_PROCESS, id_t(sim->processId()), -15);
    return sim;
}

void BM_WriteRadiosAtOnce(benchmark::State& state) {
    const int radios = int(state.range(0));
    std::vector<std::unique_ptr<SimProcess>> sims;
    for (int i = 0; i < radios; ++i) {
        sims.push_back(StartPacedRadio(kImage));
        if (!sims.back()) {
            state.SkipWithError("radiocps-sim did not start");
            return;
        }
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

double gSecondsForOneWithIdentity = 0;

// As radiocps-cli write does it: the identity first, then the write; with a roster each radio
// gets the file with its own ANI code and FSK ID.
void BM_WriteRadiosWithRoster(benchmark::State& state) {
    const int radios = int(state.range(0));
    const bool withRoster = state.range(1) != 0;
    QTemporaryDir folder;
    MemoryImage file;
    if (ReadImageFile(kImage, file.bytes(), 0)) {
        state.SkipWithError("no default data file");
        return;
    }
    std::string rosterText = "esn,dtmf.aniCode,fsk.idCode\n";
    std::vector<std::unique_ptr<SimProcess>> sims;
    for (int i = 0; i < radios; ++i) {
        const std::string esn = "SN-" + std::to_string(100 + i);
        rosterText += esn + "," + std::to_string(100 + i) + "," + std::to_string(200 + i) + "\n";
        MemoryImage radio = file;
        StoreIdentity(radio, esn, "HW");
        const std::string path =
            folder.filePath(QString::fromStdString(esn + ".dat")).toStdString();
        if (SaveImageFile(radio, path)) {
            state.SkipWithError("cannot save a radio's image");
            return;
        }
        sims.push_back(StartPacedRadio(path));
        if (!sims.back()) {
            state.SkipWithError("radiocps-sim did not start");
            return;
        }
    }
    const RosterCheck roster = ReadRoster(rosterText, file);
    if (!roster.ok()) {
        state.SkipWithError("the roster has errors");
        return;
    }
    AppContext context;
    context.AppFolder = kBin + "/";
    context.image = file;
    SilentPrompter prompter;
    context.prompter = &prompter;
    double seconds = 0;
    int failures = 0;
    for (auto _ : state) {
        RosterAssignment assignment(roster.roster, file, false);
        std::vector<std::unique_ptr<SessionRunner>> runners;
        std::vector<SessionRunner*> all;
        for (const auto& sim : sims) {
            runners.push_back(std::make_unique<SessionRunner>(
                context, file, SessionPlan{.identity = true, .write = true}, sim->device()));
            if (withRoster)
                runners.back()->session().chooseTarget = [&](const RadioSession& s) {
                    auto assigned = assignment.assign(roster.roster.find(PrintableText(s.esn())),
                                                      sim->device());
                    return TargetChoice{std::move(assigned.image), std::move(assigned.refusal)};
                };
            all.push_back(runners.back().get());
        }
        QElapsedTimer clock;
        clock.start();
        RunSessions(all);
        seconds = double(clock.nsecsElapsed()) / 1e9;
        for (const auto& r : runners) failures += r->session().result() != SessionResult::Succeeded;
        state.SetIterationTime(seconds);
    }
    if (radios == 1 && !withRoster) gSecondsForOneWithIdentity = seconds;
    state.counters["radios"] = radios;
    state.counters["seconds"] = seconds;
    state.counters["failures"] = failures;
    if (gSecondsForOneWithIdentity > 0)
        state.counters["ratio_to_one"] = seconds / gSecondsForOneWithIdentity;
    state.counters["target"] = 1.25;
}

BENCHMARK(BM_WriteRadiosWithRoster)
    ->Args({1, 0})
    ->Args({8, 1})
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
