// How long the program takes from process start to its main window on screen, and how long
// the main window takes to refresh every view from the default image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProcess>

#include "app/main_form.h"
#include "app/startup.h"
#include "bench/qt_benchmarks.h"
#include "core/app_context.h"

namespace {

// The whole program, offscreen, told to quit as soon as its main window is shown.
void BM_ProcessStartToMainWindowShown(benchmark::State& state) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("RADIOCPS_QUIT_WHEN_SHOWN", "1");
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(RADIOCPS_BIN_DIR "/radiocps", {});
        if (!program.waitForFinished(10000) || program.exitCode() != 0) {
            state.SkipWithError("the program did not start and quit");
            break;
        }
    }
}
BENCHMARK(BM_ProcessStartToMainWindowShown)->Unit(benchmark::kMillisecond)->Iterations(20);

struct ShownMainWindow {
    radiocps::AppContext context;
    radiocps::SilentPrompter prompter;
    std::unique_ptr<radiocps::MainForm> form;
    ShownMainWindow() {
        radiocps::StartProgram(context, RADIOCPS_BIN_DIR "/");
        context.prompter = &prompter;
        form = std::make_unique<radiocps::MainForm>(context, nullptr);
        form->resize(1280, 800);
        form->show();
        QApplication::processEvents();
    }
};

void BM_RefreshAll(benchmark::State& state) {
    ShownMainWindow w;
    for (auto _ : state) w.form->RefreshAll();
}
BENCHMARK(BM_RefreshAll)->Unit(benchmark::kMillisecond);

// RefreshAll and the repaint that follows it: one frame of the user's screen.
void BM_RefreshAllAndRepaint(benchmark::State& state) {
    ShownMainWindow w;
    for (auto _ : state) {
        w.form->RefreshAll();
        w.form->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshAllAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return radiocps::RunQtBenchmarks(argc, argv); }
