#include "tools/support/clone_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "core/app_context.h"
#include "core/atomic_file.h"
#include "core/data_file.h"
#include "interchange/roster.h"
#include "link/roster_run.h"
#include "link/backup_store.h"
#include "link/port_names.h"
#include "core/printable_text.h"
#include "link/session_runner.h"
#include "link/signal_cancel.h"
#include "link/standard_folders.h"
#include "tools/support/command_context.h"
#include "tools/support/command_help.h"
#include "register/register_use.h"
#include "register/restore_target.h"
#include "register/variant_guard.h"
#include "tools/support/roster_command.h"
#include "tools/support/session_report.h"
#include "tools/support/verify_report.h"

namespace radiocps {

namespace {

enum class Kind { Read, Write, Verify, Info, Restore };

const char* NameOf(Kind kind) {
    switch (kind) {
        case Kind::Read:
            return "read";
        case Kind::Write:
            return "write";
        case Kind::Verify:
            return "verify";
        case Kind::Info:
            return "info";
        case Kind::Restore:
            return "restore";
    }
    return "";
}

struct CloneArgs {
    std::vector<std::string> ports;
    std::string from;
    std::string out;
    std::string file;
    std::string backupDir;
    std::string log;
    std::optional<int> interval;
    std::optional<int> ticks;
    int retries = 0;
    bool trace = false;
    bool verify = false;
    std::string roster;
    bool rosterDefault = false;
    std::string registerText;
    bool noBackup = false;
    bool anyVariant = false;
    std::int64_t session = 0;
    bool json = false;  // the results as JSON instead of the table
    bool quiet = false;  // no progress lines and no backup lines: errors only
};

bool ParseCount(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::stoi(text);
    return value >= low && value <= high;
}

bool TakesFile(Kind kind) { return kind == Kind::Write || kind == Kind::Verify; }
bool Writes(Kind kind) { return kind == Kind::Write || kind == Kind::Restore; }

// Empty string on success, else what was wrong.
std::string Parse(Kind kind, const std::vector<std::string>& args, CloneArgs& a) {
    // An option that names one file is given once: a second one is a mistake, not an override.
    const char* options[] = {"--from", "-o", "--output", "--backup", "--log", "--roster",
                             "--register", "--session"};
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        int n = 0;
        if (std::find(std::begin(options), std::end(options), arg) != std::end(options) &&
            !seen.insert(arg == "--output" ? "-o" : arg).second)
            return (arg == "--output" ? "-o" : arg) + " is given twice";
        if (arg == "--port" && hasValue) {
            a.ports.push_back(args[++i]);
        } else if (arg == "--from" && hasValue && !TakesFile(kind)) {
            a.from = args[++i];
        } else if ((arg == "-o" || arg == "--output") && hasValue && kind == Kind::Read) {
            a.out = args[++i];
        } else if (arg == "--backup" && hasValue && kind != Kind::Info) {
            a.backupDir = args[++i];
        } else if (arg == "--log" && hasValue && kind != Kind::Info) {
            a.log = args[++i];
        } else if (arg == "--verify" && kind == Kind::Write) {
            a.verify = true;
        } else if (arg == "--roster" && hasValue && kind == Kind::Write) {
            a.roster = args[++i];
        } else if (arg == "--roster-default" && kind == Kind::Write) {
            a.rosterDefault = true;
        } else if (arg == "--register" && hasValue) {
            a.registerText = args[++i];
        } else if (arg == "--no-backup" && kind == Kind::Write) {
            a.noBackup = true;
        } else if (arg == "--any-variant" && Writes(kind)) {
            a.anyVariant = true;
        } else if (arg == "--session" && hasValue && kind == Kind::Restore) {
            const std::string& id = args[++i];
            if (id.empty() || id.size() > 18 || id.find_first_not_of("0123456789") != std::string::npos ||
                std::stoll(id) == 0)
                return "--session takes a session id as history prints it";
            a.session = std::stoll(id);
        } else if (arg == "--interval" && hasValue) {
            if (!ParseCount(args[++i], 1, 32767, n))
                return "--interval takes a whole number of ms, 1-32767";
            a.interval = n;
        } else if (arg == "--ticks" && hasValue) {
            if (!ParseCount(args[++i], 1, 32767, n)) return "--ticks takes a whole number, 1-32767";
            a.ticks = n;
        } else if (arg == "--retries" && hasValue) {
            if (!ParseCount(args[++i], 0, 1000, n)) return "--retries takes a whole number, 0-1000";
            a.retries = n;
        } else if (arg == "--trace") {
            a.trace = true;
        } else if (arg == "--json") {
            a.json = true;
        } else if (arg == "-q" || arg == "--quiet") {
            a.quiet = true;
        } else if (TakesFile(kind) && a.file.empty() && !arg.empty() && arg[0] != '-') {
            a.file = arg;
        } else {
            return "unexpected argument '" + arg + "'";
        }
    }
    if (a.ports.empty()) return "--port is required";
    if ((kind == Kind::Info || kind == Kind::Restore) && a.ports.size() > 1)
        return std::string(NameOf(kind)) + " takes one --port";
    if (a.noBackup && !a.backupDir.empty()) return "--no-backup and --backup exclude each other";
    if (kind == Kind::Read && a.out.empty()) return "-o OUT.dat is required";
    if (kind == Kind::Read && a.ports.size() > 1 && a.out.find("{port}") == std::string::npos)
        return "with several ports -o needs {port} in the file name";
    if (TakesFile(kind) && a.file.empty()) return "the data file is required";
    if (a.rosterDefault && a.roster.empty()) return "--roster-default needs --roster";
    return {};
}

// The name a port goes by in file names: its number, or its device's file name; the whole
// path (without its first '/', every other '/' as '_') when another port has that name too.
std::vector<std::string> PortLabels(const std::vector<std::string>& arguments) {
    auto shortLabel = [](const std::string& argument) {
        const std::size_t slash = argument.find_last_of('/');
        return slash == std::string::npos ? argument : argument.substr(slash + 1);
    };
    std::vector<std::string> shortLabels, labels;
    for (const std::string& argument : arguments) shortLabels.push_back(shortLabel(argument));
    labels = shortLabels;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (std::count(shortLabels.begin(), shortLabels.end(), shortLabels[i]) < 2) continue;
        std::string label = arguments[i];
        while (label.starts_with("/") || label.starts_with("./"))
            label.erase(0, label[0] == '.' ? 2 : 1);
        std::replace(label.begin(), label.end(), '/', '_');
        labels[i] = label;
    }
    return labels;
}

std::string OutputFor(const std::string& pattern, const std::string& label) {
    std::string path = pattern;
    for (std::size_t at; (at = path.find("{port}")) != std::string::npos;)
        path.replace(at, 6, label);
    return path;
}

// Whether the image can be saved as `path`: a new file must be possible beside it (beside the
// file a link names, as the image is written through links), so one is made there and removed
// again; a device or a pipe, written into, must be writable. Empty when it can, else the
// system's description.
std::string CannotWriteBeside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = FileWrittenThrough(path);
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status)) return std::strerror(EISDIR);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return ::access(target.c_str(), W_OK) == 0 ? std::string() : std::strerror(errno);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string probe = (folder / ".radiocps-check-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

// Whether the log can be appended to (it is made when missing).
std::string CannotAppendTo(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return {};
}

// The engine's messages of one port: printed at once (with the port in front when several
// run), "Connection Fail!" answered with Retry as often as allowed.
class CliPrompter : public Prompter {
public:
    CliPrompter(std::ostream& err, int retries, std::string prefix, bool live)
        : err_(err), retries_(retries), prefix_(std::move(prefix)), live_(live) {}
    Answer ask(const Message& message) override {
        if (live_) err_ << "radiocps-cli: " << prefix_ << message.text << "\n";
        if (message.buttons != Buttons::RetryCancel) return Answer::Ok;
        if (retries_ > 0) {
            --retries_;
            if (live_) err_ << "radiocps-cli: " << prefix_ << "retrying\n";
            return Answer::Retry;
        }
        return Answer::Cancel;
    }
    std::optional<std::string> chooseOpenFile(const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest&) override {
        return std::nullopt;
    }

private:
    std::ostream& err_;
    int retries_;
    std::string prefix_;
    bool live_;
};

int ExitCodeOf(CloneOutcome outcome) {
    switch (outcome) {
        case CloneOutcome::Completed:
            return kCloneExitOk;
        case CloneOutcome::PortUnavailable:
            return kCloneExitPort;
        case CloneOutcome::ModelMismatch:
        case CloneOutcome::BandMismatch:
            return kCloneExitMismatch;
        default:
            return kCloneExitCommunication;
    }
}

constexpr const char* kWaitingText = "waiting for the other radios";

const char* StepText(SessionStep step) {
    switch (step) {
        case SessionStep::Identity:
            return "identity";
        case SessionStep::Backup:
            return "backing up";
        case SessionStep::Read:
            return "reading";
        case SessionStep::Write:
            return "writing";
        case SessionStep::Verify:
            return "verifying";
        case SessionStep::Done:
            break;
    }
    return "done";
}

// One port's session with what the command line keeps of it.
struct PortRun {
    std::string port;
    std::string device;
    std::string output;  // read: the file the image goes to
    std::unique_ptr<CliPrompter> prompter;
    std::unique_ptr<SessionRunner> runner;
    QElapsedTimer clock;
    double seconds = 0;
    int code = kCloneExitOk;
    std::string result;
    int refusalCode = 0;  // why a radio got nothing, when not for want of a roster row
    std::vector<std::string> differences;  // what a verify found, one line each
};

// After the session: the exit code and the result text of the port.
void Conclude(Kind kind, PortRun& run, std::ostream& out, std::ostream& err, bool several,
              bool json) {
    RadioSession& s = run.runner->session();
    const std::string prefix = several ? run.port + ": " : "";
    run.result = SessionResultWords(s);
    switch (s.result()) {
        case SessionResult::Succeeded:
            break;
        case SessionResult::Different: {
            run.code = kCloneExitDifferent;
            std::string lines = VerifyDifferencesText(s.target(), *s.readImage());
            for (std::size_t at = 0; at < lines.size();) {
                const std::size_t end = lines.find('\n', at);
                if (json) run.differences.push_back(lines.substr(at, end - at));
                else out << prefix << lines.substr(at, end - at) << "\n";
                at = end == std::string::npos ? lines.size() : end + 1;
            }
            break;
        }
        case SessionResult::BackupFailed:
            run.code = kCloneExitBackup;
            err << "radiocps-cli " << NameOf(kind) << ": " << prefix << run.result << "\n";
            break;
        case SessionResult::Skipped:
            run.code = run.refusalCode ? run.refusalCode : kCloneExitNotInRoster;
            if (run.refusalCode)
                err << "radiocps-cli " << NameOf(kind) << ": " << prefix << s.failure() << "\n";
            break;
        case SessionResult::Cancelled:
        case SessionResult::Failed:
        case SessionResult::Running:
            run.code = ExitCodeOf(s.outcome());
            break;
    }
    if (!s.backupError().empty() && s.result() != SessionResult::BackupFailed)
        err << "radiocps-cli " << NameOf(kind) << ": " << prefix
            << "backup not saved: " << s.backupError() << "\n";
    if (s.recorder && !s.recordError().empty() && s.result() != SessionResult::BackupFailed) {
        err << "radiocps-cli " << NameOf(kind) << ": " << prefix
            << "not recorded: " << s.recordError() << "\n";
        if (run.code == kCloneExitOk) run.code = kCloneExitFile;
    }
    // A read that could not be recorded still gives its image: the record is the lesser loss.
    if (kind == Kind::Read && s.result() == SessionResult::Succeeded) {
        if (auto error = SaveImageFile(*s.readImage(), run.output)) {
            err << "radiocps-cli read: " << run.output << ": " << *error << "\n";
            run.code = kCloneExitFile;
            run.result = "not saved: " + *error;
        }
    }
}

// The ports as devices: each resolved, none given twice, not even under another name (a link,
// "a//b" beside "a/b"), and for a read each with a file of its own. Empty when all is well,
// else the usage problem.
std::string ResolvePorts(Kind kind, const CloneArgs& a, const std::string& settingsPath,
                         std::vector<PortRun>& runs) {
    const std::vector<std::string> labels = PortLabels(a.ports);
    std::vector<std::string> devices;
    for (const std::string& port : a.ports) {
        const auto device = ResolvePortArgument(port, settingsPath);
        if (!device) return "--port takes a port number 1-20 or a device path";
        devices.push_back(*device);
    }
    if (const auto same = FindSameDevice(devices)) {
        const std::string& first = a.ports[same->first];
        const std::string& second = a.ports[same->second];
        if (first == second) return "port " + second + " is given twice";
        return "--port " + first + " and --port " + second + " are the same device (" +
               ResolvedDevice(devices[same->second]) + ")";
    }
    std::map<std::string, std::size_t> byOutput;
    for (std::size_t i = 0; i < a.ports.size(); ++i) {
        runs[i].port = a.ports[i];
        runs[i].device = devices[i];
        if (kind != Kind::Read) continue;
        runs[i].output = OutputFor(a.out, labels[i]);
        const auto [clash, free] = byOutput.emplace(runs[i].output, i);
        if (!free)
            return "--port " + a.ports[clash->second] + " and --port " + a.ports[i] +
                   " would both be read into " + runs[i].output;
    }
    return {};
}

// Files the command will write, checked before any radio is touched. Empty when all can be
// written, else what cannot.
std::string CheckFilesToWrite(const CloneArgs& a, const std::vector<PortRun>& runs) {
    for (const PortRun& run : runs) {
        if (run.output.empty()) continue;
        if (std::string problem = CannotWriteBeside(run.output); !problem.empty())
            return run.output + ": cannot be written: " + problem;
    }
    if (!a.log.empty())
        if (std::string problem = CannotAppendTo(a.log); !problem.empty())
            return a.log + ": the log cannot be written: " + problem;
    return {};
}

// Why `image` must not go to the radio of session `s`: the register knows it was read from a
// radio of other versions. Empty when it may.
std::string VariantRefusal(FleetRegister& reg, const MemoryImage& image, const RadioSession& s) {
    const auto mismatch = FindVariantMismatch(reg, image, s.firmware(), s.hardware());
    return mismatch ? mismatch->message + ": nothing written (--any-variant writes it anyway)"
                    : std::string();
}

int Run(Kind kind, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string command = std::string("radiocps-cli ") + NameOf(kind) + ": ";
    CloneArgs a;
    if (std::string problem = Parse(kind, args, a); !problem.empty()) {
        err << command << problem << "\n" << FormatCommandUsage(NameOf(kind));
        return kCloneExitUsage;
    }

    const std::unique_ptr<QCoreApplication> app = StartCommandApplication();
    AppContext context;
    LoadCommandLineSettings(context);

    const bool several = a.ports.size() > 1;
    std::vector<PortRun> runs(a.ports.size());
    if (std::string problem = ResolvePorts(kind, a, context.settingsPath(), runs);
        !problem.empty()) {
        err << command << problem << "\n";
        return kCloneExitUsage;
    }

    const std::string source = TakesFile(kind)  ? a.file
                               : a.from.empty() ? context.defaultDataFilePath()
                                                : a.from;
    MemoryImage target;
    if (auto error = ReadImageFile(source, target.bytes(), kEnglish)) {
        err << command << source << ": " << *error << "\n";
        return kCloneExitInput;
    }
    context.image = target;
    // The whole roster is checked before any radio is touched.
    std::optional<RosterFile> rosterFile;
    if (!a.roster.empty()) {
        int code = kCloneExitOk;
        // A few warnings, then their count; -q: only the count.
        rosterFile = LoadRosterFile(a.roster, target, context.settingsPath(), command, err, code,
                                    a.quiet ? 0 : 10);
        if (!rosterFile) return code;
    }
    const Roster* roster = rosterFile ? &rosterFile->check.roster : nullptr;
    std::vector<RosterRunRadio> radios;
    for (const PortRun& run : runs) radios.push_back({run.port, run.device});
    std::optional<RosterRun> rosterUse;
    if (roster)
        rosterUse.emplace(*roster, target, a.rosterDefault, std::move(radios),
                          [&context](const std::string& key, const std::string& device) {
                              return NamesDevice(key, device, context.settingsPath());
                          });
    const std::string rosterSha = rosterFile ? rosterFile->sha256 : std::string();

    // Every session is recorded in the register; a write whose backup cannot be recorded is
    // not made.
    std::string registerError;
    std::unique_ptr<FleetRegister> reg =
        OpenRegister(context, a.registerText, registerError);
    if (!reg) {
        if (kind == Kind::Restore) {
            err << command << registerError << "; nothing written\n";
            return kCloneExitNoBackup;
        }
        if (kind == Kind::Write && !a.noBackup) {
            err << command << "the backup cannot be recorded: " << registerError
                << "; nothing written\n";
            return kCloneExitBackup;
        }
        err << command << "not recorded: " << registerError << "\n";
    }
    if (std::string problem = CheckFilesToWrite(a, runs); !problem.empty()) {
        err << command << problem << "\n";
        return kCloneExitFile;
    }

    SessionPlan plan;
    plan.read = kind == Kind::Read;
    plan.write = Writes(kind);
    plan.verify = kind == Kind::Verify || a.verify || kind == Kind::Restore;
    // A write backs up first, as the program does, unless told not to.
    plan.backupBeforeWrite = Writes(kind) && !a.noBackup;
    // One keeper for every port: no port's pruning removes a backup this command has made.
    auto backups = a.backupDir.empty() ? nullptr : std::make_shared<BackupKeeper>(a.backupDir);

    const bool terminal = &err == &std::cerr && isatty(STDERR_FILENO) && !a.trace && !a.quiet;
    ProgressLines lines(err, a.ports);
    const bool liveMessages = !several || !terminal;

    for (std::size_t i = 0; i < runs.size(); ++i) {
        PortRun& run = runs[i];
        const std::string prefix = several ? run.port + ": " : "";
        run.prompter = std::make_unique<CliPrompter>(err, a.retries, prefix, liveMessages);
        AppContext base = context;
        base.prompter = run.prompter.get();
        run.runner = std::make_unique<SessionRunner>(base, target, plan, run.device);
        RadioSession& session = run.runner->session();
        CloneEngine& engine = session.engine();
        if (a.interval) engine.recvInterval = std::int16_t(*a.interval);
        engine.tickCountMax =
            std::int16_t(a.ticks.value_or(kind == Kind::Info ? 50 : engine.tickCountMax));
        if (a.trace)
            engine.setTraceSink([&err, prefix](const std::string& line) {
                err << prefix << line << "\n" << std::flush;
            });
        session.recorder = reg.get();
        session.facts = ProgramSessionFacts(context, NameOf(kind), run.port, run.device);
        if (roster) {
            session.facts.rosterFile = a.roster;
            session.facts.rosterSha256 = rosterSha;
        }
        const bool guard = reg && Writes(kind) && !a.anyVariant;
        if (rosterUse) {
            rosterUse->attach(i, session,
                              [&, guard](std::size_t, const RadioSession& s, const MemoryImage& image) {
                                  std::string refusal = guard ? VariantRefusal(*reg, image, s) : "";
                                  if (!refusal.empty()) run.refusalCode = kCloneExitVariant;
                                  return refusal;
                              });
        } else if (kind == Kind::Restore || guard) {
            session.chooseTarget = [&, guard, kind](const RadioSession& s) {
                RadioSession& own = run.runner->session();
                TargetChoice choice{target, {}};
                if (kind == Kind::Restore) {
                    RestoreTargetChoice restore = ChooseRestoreTarget(*reg, a.session, s.esn());
                    run.refusalCode =
                        restore.refusal == RestoreTargetChoice::Refusal::None ? kCloneExitOk
                        : restore.refusal == RestoreTargetChoice::Refusal::OtherRadio
                            ? kCloneExitOtherRadio
                            : kCloneExitNoBackup;
                    own.facts.sourceSession = restore.sourceSession;
                    choice = std::move(restore.target);
                }
                if (choice.image && guard)
                    if (std::string refusal = VariantRefusal(*reg, *choice.image, s);
                        !refusal.empty()) {
                        run.refusalCode = kCloneExitVariant;
                        return TargetChoice{std::nullopt, refusal};
                    }
                return choice;
            };
        }
        if (backups)
            session.keepBackup = [backups](const MemoryImage& image, const std::string& esn) {
                return backups->save(image, esn, std::time(nullptr));
            };
        SessionRunner* runner = run.runner.get();
        if (terminal) {
            QObject::connect(runner, &SessionRunner::progressChanged, [&lines, runner, i](int p) {
                lines.update(i, p, StepText(runner->session().step()));
            });
            QObject::connect(runner, &SessionRunner::stepChanged,
                             [&lines, runner, i](SessionStep step) {
                                 lines.update(i, runner->progress(), StepText(step));
                             });
        } else if (!a.quiet) {
            // A pipe or a file gets one line per phase.
            QObject::connect(runner, &SessionRunner::stepChanged, [&err, prefix](SessionStep step) {
                err << prefix << StepText(step) << "\n" << std::flush;
            });
        }
        // A radio whose identity is read waits for the others' ESNs (a roster by ESN).
        if (terminal)
            QObject::connect(runner, &SessionRunner::waiting, [&lines, i] {
                lines.update(i, 0, kWaitingText);
            });
        else if (!a.quiet)
            QObject::connect(runner, &SessionRunner::waiting, [&err, prefix] {
                err << prefix << kWaitingText << "\n" << std::flush;
            });
        QObject::connect(runner, &SessionRunner::finished, [&run, &rosterUse, i] {
            run.seconds = double(run.clock.nsecsElapsed()) / 1e9;
            // A radio waiting for the others' ESNs must not wait for this one.
            if (rosterUse) rosterUse->sessionEnded(i);
        });
        run.clock.start();
    }

    std::vector<SessionRunner*> runners;
    for (PortRun& run : runs) runners.push_back(run.runner.get());
    // A reader of the output that goes away (`| head`) must not end the command in the middle
    // of a write, nor when the table is flushed at the end: what is printed then is lost, the
    // sessions, the log and the exit status are not.
    std::signal(SIGPIPE, SIG_IGN);
    // Ctrl-C, SIGTERM and a closed terminal (SIGHUP) stop every session as Cancel does; the
    // table and the log follow.
    SignalCancel interrupt([&runners, &rosterUse](int) {
        // No radio waiting for the others' ESNs may be started by another one's ending.
        if (rosterUse) rosterUse->cancel();
        for (SessionRunner* runner : runners) runner->cancel();
    });
    RunSessions(runners);
    const int caught = interrupt.caught();
    if (terminal) {
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // A radio stopped or refused before its write shows an empty bar, not its
            // identity's full one.
            const RadioSession& s = runs[i].runner->session();
            const SessionResult result = s.result();
            const bool beforeWrite =
                result == SessionResult::Skipped ||
                (result != SessionResult::Succeeded && result != SessionResult::Different &&
                 (s.failedStep() == SessionStep::Identity || s.failedStep() == SessionStep::Backup));
            lines.update(i, beforeWrite ? 0 : runs[i].runner->progress(),
                         result == SessionResult::Succeeded   ? "done"
                         : result == SessionResult::Cancelled ? "cancelled"
                         : result == SessionResult::Skipped   ? "not written"
                                                              : "failed");
        }
        lines.close();
    }

    if (kind == Kind::Info) {
        RadioSession& s = runs.front().runner->session();
        if (caught) return kCloneExitSignal + caught;
        if (s.result() != SessionResult::Succeeded) return ExitCodeOf(s.outcome());
        if (a.json) {
            PrintIdentityJson(s.esn(), s.firmware(), s.hardware(), out);
            return kCloneExitOk;
        }
        out << "ESN: " << PrintableText(s.esn()) << "\n"
            << "Firmware: " << PrintableText(s.firmware()) << "\n"
            << "Hardware: " << PrintableText(s.hardware()) << "\n";
        return kCloneExitOk;
    }

    std::vector<SessionRow> rows;
    int code = kCloneExitOk;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        PortRun& run = runs[i];
        Conclude(kind, run, out, err, several, a.json);
        if (code == kCloneExitOk) code = run.code;
        // The values a radio was given at the roster's columns.
        SessionRow row = SessionLogRow(
            run.port, run.runner->session(), run.seconds,
            rosterUse && rosterUse->decided(i) ? rosterUse->choice(i).values
                                               : std::vector<std::string>{});
        row.result = run.result;  // a read's image may not have been saved
        rows.push_back(std::move(row));
    }
    if (a.json) {
        std::vector<std::vector<std::string>> differences;
        for (const PortRun& run : runs) differences.push_back(run.differences);
        // A script is given every row no radio took; a person the first few and their count.
        std::optional<std::vector<std::string>> unusedRows;
        if (rosterUse) {
            unusedRows.emplace();
            for (const RosterRow* row : rosterUse->unused())
                unusedRows->push_back("row " + std::to_string(row->line) + ": " + row->key);
        }
        PrintSessionJson(rows, differences, unusedRows, out);
    } else {
        PrintSessionTable(rows, out);
        if (rosterUse) out << UnusedRowsLines(rosterUse->unused());
    }
    // The read back of a verify is kept too, and named as what it is.
    for (const PortRun& run : runs) {
        const RadioSession& s = run.runner->session();
        for (const std::string& path : a.quiet ? std::vector<std::string>{} : s.backups())
            err << "radiocps-cli: " << (several ? run.port + ": " : "")
                << (path == s.readBackFile() ? "read back " : "backup ") << path << "\n";
    }
    if (!a.log.empty()) {
        if (std::string problem = AppendSessionLog(
                rows, a.log, roster ? roster->columns : std::vector<std::string>{});
            !problem.empty()) {
            err << command << a.log << ": " << problem << "\n";
            if (code == kCloneExitOk) code = kCloneExitFile;
        }
    }
    return caught ? kCloneExitSignal + caught : code;
}

}  // namespace

int RunReadCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return Run(Kind::Read, args, out, err);
}
int RunWriteCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return Run(Kind::Write, args, out, err);
}
int RunVerifyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return Run(Kind::Verify, args, out, err);
}
int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return Run(Kind::Info, args, out, err);
}
int RunRestoreCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return Run(Kind::Restore, args, out, err);
}

}  // namespace radiocps
