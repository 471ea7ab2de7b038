// The fleet register: what recording costs a paced write, how fast history answers over
// 100,000 sessions, eight radios recording at once into one SQLite register, and 250 writes
// to a few simulated radios keeping every image they held.
//
//   build/bin/register_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/data_file.h"
#include "link/identity_model.h"
#include "link/session_runner.h"
#include "register/fleet_register.h"
#include "tools/support/sim_process.h"

namespace {

using namespace radiocps;

const std::string kBin = RADIOCPS_BIN_DIR;
// Built from kBin, so it has to stay below it: within one source file, such constants are
// initialised in the order they are written.
const std::string kImage = kBin + "/Default_144430.dat";

// Returns null when the register can't be opened, after printing the reason to stderr. The caller
// owns the result, and the connection lasts as long as it does.
std::unique_ptr<FleetRegister> OpenAt(const std::string& path) {
    RegisterAddress address;
    address.file = path;
    std::string error;
    auto reg = FleetRegister::Open(address, error);
    if (!reg) std::fprintf(stderr, "%s\n", error.c_str());
    return reg;
}

// An image of its own for each n.
MemoryImage BuildImage(std::uint32_t n) {
    // The low 24 bits of n go into the first three bytes, lowest first: 70000 (0x011170) gives
    // 0x70, 0x11, 0x01. Images therefore repeat only after 16,777,216 numbers.
    MemoryImage image;
    image.set(0, std::uint8_t(n));
    image.set(1, std::uint8_t(n >> 8));
    image.set(2, std::uint8_t(n >> 16));
    image.set(3, 0x5A);
    return image;
}

// Set by the run without the register and read by the run with it, so the unrecorded one has to
// come first. It stays 0 when a filter leaves that run out.
double gPlainSeconds = 0;

// One paced radio written as the command line writes it (identity, write), without and with
// the register recording the session (twice: before the write, and its end).
void BM_PacedWriteRecorded(benchmark::State& state) {
    const bool recorded = state.range(0) != 0;
    QTemporaryDir folder;
    auto sim = std::make_unique<SimProcess>(
        QStringList{"--image", QString::fromStdString(kImage), "--pace", "--chunk-ms", "16"}, kBin);
    if (sim->device().empty()) {
        state.SkipWithError("radiocps-sim did not start");
        return;
    }
    // The simulator stands for hardware, which doesn't wait for a CPU. A negative nice value
    // usually needs privileges; if it is refused, the run goes on at normal priority.
    setpriority(PRIO_PROCESS, id_t(sim->processId()), -15);
    AppContext context;
    context.AppFolder = kBin + "/";
    if (ReadImageFile(kImage, context.image.bytes(), 0)) {
        state.SkipWithError("no default data file");
        return;
    }
    // The context keeps only a pointer, so the prompter has to live until the last session has
    // ended.
    SilentPrompter prompter;
    context.prompter = &prompter;
    // Opened in the unrecorded run too, so that both runs have the same setup and differ only in
    // the recorder.
    auto reg = OpenAt(folder.filePath("register.sqlite").toStdString());
    double seconds = 0;
    int failures = 0;
    for (auto _ : state) {
        SessionRunner runner(context, context.image, SessionPlan{.identity = true, .write = true},
                             sim->device());
        if (recorded) runner.session().recorder = reg.get();
        // The clock starts after the runner is built, so only the session itself is timed. This is
        // the time reported, as the benchmark is registered with UseManualTime.
        QElapsedTimer clock;
        clock.start();
        RunSessions({&runner});
        seconds = double(clock.nsecsElapsed()) / 1e9;
        failures += runner.session().result() != SessionResult::Succeeded;
        // An id still at 0 means the session never got into the register. A write that succeeded
        // without being recorded is thus a failure, and one iteration can add two.
        failures += recorded && runner.session().record().id == 0;
        state.SetIterationTime(seconds);
    }
    if (!recorded) gPlainSeconds = seconds;
    state.counters["seconds"] = seconds;
    state.counters["failures"] = failures;
    // Without a plain time there is nothing to compare with, and the division would be by zero, so
    // the counter is left out. As an example, 20.0 s plain and 20.1 s recorded give 0.5.
    if (recorded && gPlainSeconds > 0)
        state.counters["added_percent"] = 100 * (seconds - gPlainSeconds) / gPlainSeconds;
    state.counters["target_percent"] = 1;
}
// The order of the arguments matters: 0 fills gPlainSeconds, which 1 then uses. Both sides of the
// comparison are the last of their three iterations.
BENCHMARK(BM_PacedWriteRecorded)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

// What two records of a write session cost on their own (images new each time).
void BM_RecordWriteSession(benchmark::State& state) {
    QTemporaryDir folder;
    auto reg = OpenAt(folder.filePath("register.sqlite").toStdString());
    std::uint32_t n = 0;
    for (auto _ : state) {
        // The same record goes in twice, first as "running" and then as "ok", as a session is
        // recorded before its write and at its end. record() returns an error text, empty on
        // success.
        SessionRecord r;
        r.esn = "SN-1";
        r.facts.command = "write";
        r.result = "running";
        // The counter moves on twice per iteration, giving images 0 and 1, then 2 and 3, so no
        // image was stored by an earlier iteration.
        r.held = BuildImage(n++);
        r.written = BuildImage(n++);
        if (!reg->record(r).empty()) state.SkipWithError("not recorded");
        r.result = "ok";
        if (!reg->record(r).empty()) state.SkipWithError("not recorded");
    }
}
BENCHMARK(BM_RecordWriteSession)->Unit(benchmark::kMillisecond);

// A register of 100,000 sessions of 1,000 radios, made once per run in one transaction.
std::string HundredThousand(QTemporaryDir& folder) {
    const std::string path = folder.filePath("big.sqlite").toStdString();
    auto reg = OpenAt(path);
    if (!reg) return {};
    // Borrows the register's own connection to insert rows directly, without record(). The
    // database handle and the query are declared after reg, so they are destroyed before it closes
    // the connection.
    QSqlDatabase db = QSqlDatabase::database(QString::fromStdString(reg->connectionName()));
    QSqlQuery q(db);
    SessionRecord one;
    one.held = MemoryImage();
    one.written = MemoryImage();
    // One byte apart from the held image is enough for a different SHA-256, so the rows name two
    // separate images.
    one.written->set(0, 1);
    // The two images every row names, recorded (in a transaction of its own) before the rows.
    if (const std::string error = reg->record(one); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return {};
    }
    // Without an open transaction SQLite would commit each insert by itself, which would make
    // filling the register far slower.
    q.exec("BEGIN");
    const QString held = QString::fromStdString(ImageSha256(*one.held));
    const QString written = QString::fromStdString(ImageSha256(*one.written));
    q.prepare(
        "INSERT INTO sessions (started_utc, esn_hex, esn_text, firmware, hardware, port, device, "
        "operator, bench, program_version, command, result, phase, seconds, roster_file, "
        "roster_sha256, roster_row, roster_values, held_sha256, written_sha256) VALUES (?, ?, "
        "?, '1.0', '1.0', '1', '/dev/ttyUSB0', 'dealer', 'bench-1', 'radiocps 1', 'write', "
        "'ok', '', 61.5, 'units.csv', '', 3, '', ?, ?)");
    // Starts at 1 because the record above is already a session: 1 + 99,999 makes 100,000.
    for (int i = 1; i < 100000; ++i) {
        char when[32];
        // Spreads the rows over the year: the month moves on every 9,000 rows and the day every
        // 300, staying within 28 so that it exists in every month. Row 99000 gets month 1 + 11,
        // day 1 + 330 % 28 = 23 and hour 1650 % 24 = 18, so 2026-12-23T18:00:00Z.
        std::snprintf(when, sizeof when, "2026-%02d-%02dT%02d:%02d:00Z", 1 + i / 9000 % 12,
                      1 + i / 300 % 28, i / 60 % 24, i % 60);
        // Padded to four digits, so rows 421, 1421 and so on up to 99421 all belong to SN-0421.
        const QString esn = QString("SN-%1").arg(i % 1000, 4, 10, QChar('0'));
        q.addBindValue(QString(when));
        q.addBindValue(esn.toLatin1().toHex());
        q.addBindValue(esn);
        q.addBindValue(held);
        q.addBindValue(written);
        // Running the query ends this set of bound values; the next row binds its five from the
        // first placeholder again.
        if (!q.exec()) {
            std::fprintf(stderr, "%s\n", q.lastError().text().toStdString().c_str());
            // Leaves without COMMIT, so the rows so far are dropped when the connection closes.
            // The empty path makes BM_History skip.
            return {};
        }
    }
    q.exec("COMMIT");
    return path;
}

void BM_History(benchmark::State& state) {
    // Both are static so that the costly register is built once for all three arguments. The
    // folder comes first because the file has to stay on disk as long as the path is used.
    static QTemporaryDir folder;
    static const std::string path = HundredThousand(folder);
    auto reg = path.empty() ? nullptr : OpenAt(path);
    if (!reg) {
        state.SkipWithError("no register of 100,000 sessions");
        return;
    }
    HistoryFilter filter;
    // The ESN matches 100 of the inserted rows, one in each thousand. The date matches the 1,000
    // from row 99000 on, the only ones that reach December.
    if (state.range(0) == 0) filter.esn = "SN-0421";
    if (state.range(0) == 1) filter.since = "2026-12-01";
    std::size_t rows = 0;
    for (auto _ : state) {
        std::string error;
        auto found = reg->sessions(filter, error);
        if (!found) state.SkipWithError(error.c_str());
        rows = found ? found->size() : 0;
    }
    state.counters["rows"] = double(rows);
    // Shown beside the measured time for the reader; nothing here fails when it is exceeded.
    state.counters["target_ms"] = 100;
}
// 0: one radio's sessions; 1: a month's; 2: all 100,000.
BENCHMARK(BM_History)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Eight radios finishing at once, each recorded by a program of its own (a connection of its
// own): none may find the register locked.
void BM_EightRadiosRecordAtOnce(benchmark::State& state) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("register.sqlite").toStdString();
    // The register is opened and closed once here, so the first opening of the new path is over
    // before eight threads open it together.
    OpenAt(path);
    std::atomic<int> failures{0};
    std::string lastError;
    for (auto _ : state) {
        std::vector<std::thread> radios;
        // r is captured by value because the loop changes it while the threads run. The rest can
        // be captured by reference, as the threads are joined before any of it goes away.
        for (int r = 0; r < 8; ++r)
            radios.emplace_back([&, r] {
                // Opened inside the thread because a Qt database connection may only be used by
                // the thread that made it.
                auto reg = OpenAt(path);
                if (!reg) {
                    ++failures;
                    return;
                }
                for (int k = 0; k < 25; ++k) {
                    SessionRecord s;
                    s.esn = "SN-" + std::to_string(r);
                    // Numbers that don't collide between radios or between held and written: radio
                    // 3 uses 3000 to 3024 and 3500 to 3524.
                    s.held = BuildImage(std::uint32_t(r * 1000 + k));
                    s.written = BuildImage(std::uint32_t(r * 1000 + k + 500));
                    s.result = "running";
                    for (int pass = 0; pass < 2; ++pass) {
                        if (std::string e = reg->record(s); !e.empty()) {
                            ++failures;
                            lastError = e;
                        }
                        s.result = "ok";
                    }
                }
            });
        // Every thread has to be joined before the vector goes, since destroying a running
        // std::thread ends the program.
        for (std::thread& t : radios) t.join();
    }
    state.counters["failures"] = failures.load();
    if (!lastError.empty()) state.SetLabel(lastError);
}
// The work is done in other threads, so the CPU time of this one would say little; real time is
// reported instead.
BENCHMARK(BM_EightRadiosRecordAtOnce)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// 250 writes, each with its backup, to three simulated radios: every image a radio held before
// a write is in the register afterwards.
void BM_TwoHundredFiftyWrites(benchmark::State& state) {
    QTemporaryDir folder;
    MemoryImage file;
    if (ReadImageFile(kImage, file.bytes(), 0)) {
        state.SkipWithError("no default data file");
        return;
    }
    std::vector<std::unique_ptr<SimProcess>> sims;
    for (int i = 0; i < 3; ++i) {
        MemoryImage radio = file;
        // Each radio gets an ESN of its own, so the register can tell the three apart.
        StoreIdentity(radio, "SN-" + std::to_string(i), "HW");
        const std::string path = folder.filePath(QString("radio%1.dat").arg(i)).toStdString();
        SaveImageFile(radio, path);
        // No --pace here: at the wire times in clone_bench, a read of 9.62 s and a write of 8.14 s
        // in each of 84 rounds would take about 25 minutes.
        sims.push_back(std::make_unique<SimProcess>(QStringList{"--image", QString::fromStdString(path)}, kBin));
        if (sims.back()->device().empty()) {
            state.SkipWithError("radiocps-sim did not start");
            return;
        }
    }
    auto reg = OpenAt(folder.filePath("register.sqlite").toStdString());
    AppContext context;
    context.AppFolder = kBin + "/";
    SilentPrompter prompter;
    context.prompter = &prompter;
    int writes = 0, failures = 0;
    std::set<std::string> expected;
    for (auto _ : state) {
        for (int w = 0; w < 250; w += 3) {
            std::vector<std::unique_ptr<SessionRunner>> runners;
            std::vector<SessionRunner*> all;
            // The second condition cuts the last round short: at w = 249 only the first radio is
            // written, which makes 250 in all.
            for (int i = 0; i < 3 && w + i < 250; ++i) {
                MemoryImage target = file;
                // The number of the write goes into the image, so each write leaves its radio with
                // something new for the next backup to find. Numbers up to 249 fit the low byte.
                target.set(0x0100, std::uint8_t(w + i));
                target.set(0x0101, std::uint8_t((w + i) >> 8));
                runners.push_back(std::make_unique<SessionRunner>(
                    context, target, SessionPlan{.backupBeforeWrite = true, .write = true},
                    sims[i]->device()));
                runners.back()->session().recorder = reg.get();
                runners.back()->session().engine().recvInterval = 20;
                // The plain pointer stays valid while the vector grows, because the runner itself
                // is on the heap and only its unique_ptr moves.
                all.push_back(runners.back().get());
            }
            RunSessions(all);
            for (const auto& r : runners) {
                ++writes;
                const RadioSession& s = r->session();
                failures += s.result() != SessionResult::Succeeded;
                // Taken from the session's own record and whether or not the write succeeded: once
                // a backup exists, its image has to be in the register. The set counts equal
                // images once.
                if (s.record().held) expected.insert(ImageSha256(*s.record().held));
            }
        }
    }
    std::string error;
    auto rows = reg->sessions({}, error);
    std::size_t kept = 0;
    // Adds 1 for each expected image the register can give back, so held_images_kept equals
    // held_images when none was lost.
    for (const std::string& sha : expected) kept += reg->image(sha, error).has_value();
    state.counters["writes"] = writes;
    state.counters["failures"] = failures;
    state.counters["sessions"] = double(rows ? rows->size() : 0);
    state.counters["held_images"] = double(expected.size());
    state.counters["held_images_kept"] = double(kept);
}
BENCHMARK(BM_TwoHundredFiftyWrites)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to exist before any benchmark runs, since the sessions depend on Qt's event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows, so whatever is left is a mistake, and the
    // program stops before starting any radio.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
