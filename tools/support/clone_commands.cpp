#include "tools/support/clone_commands.h"

#include <unistd.h>

#include <QCoreApplication>
#include <iostream>
#include <memory>
#include <optional>

#include "core/app_context.h"
#include "core/data_file.h"
#include "link/clone_runner.h"
#include "link/identity_model.h"
#include "link/port_names.h"
#include "link/qt_serial_link.h"
#include "link/staged_read.h"

namespace radiocps {

namespace {

enum class Kind { Read, Write, Info };

const char* NameOf(Kind kind) {
    return kind == Kind::Read ? "read" : kind == Kind::Write ? "write" : "info";
}

const char* UsageOf(Kind kind) {
    switch (kind) {
        case Kind::Read:
            return "usage: radiocps-cli read --port PORT [--from FILE] -o OUT.dat [OPTIONS]\n";
        case Kind::Write:
            return "usage: radiocps-cli write --port PORT FILE.dat [OPTIONS]\n";
        case Kind::Info:
            return "usage: radiocps-cli info --port PORT [--from FILE] [OPTIONS]\n";
    }
    return "";
}

constexpr const char* kOptionsHelp =
    "options: --interval MS  --ticks N  --retries N  --trace\n"
    "PORT is a port number 1-20 (mapped by [Ports] in Radio.INI) or a device path\n";

struct CloneArgs {
    std::string port;
    std::string from;
    std::string out;
    std::string file;
    std::optional<int> interval;
    std::optional<int> ticks;
    int retries = 0;
    bool trace = false;
};

bool ParseCount(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::stoi(text);
    return value >= low && value <= high;
}

// Empty string on success, else what was wrong.
std::string Parse(Kind kind, const std::vector<std::string>& args, CloneArgs& a) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        int n = 0;
        if (arg == "--port" && hasValue) {
            a.port = args[++i];
        } else if (arg == "--from" && hasValue && kind != Kind::Write) {
            a.from = args[++i];
        } else if ((arg == "-o" || arg == "--output") && hasValue && kind == Kind::Read) {
            a.out = args[++i];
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
        } else if (kind == Kind::Write && a.file.empty() && !arg.empty() && arg[0] != '-') {
            a.file = arg;
        } else {
            return "unexpected argument '" + arg + "'";
        }
    }
    if (a.port.empty()) return "--port is required";
    if (kind == Kind::Read && a.out.empty()) return "-o OUT.dat is required";
    if (kind == Kind::Write && a.file.empty()) return "the data file to write is required";
    return {};
}

// Messages go to stderr; "Connection Fail!" is answered with Retry as often as allowed.
class CliPrompter : public Prompter {
public:
    CliPrompter(std::ostream& err, int retries) : err_(err), retries_(retries) {}
    Answer ask(const Message& message) override {
        err_ << "radiocps-cli: " << message.text << "\n";
        if (message.buttons != Buttons::RetryCancel) return Answer::Ok;
        if (retries_ > 0) {
            --retries_;
            err_ << "radiocps-cli: retrying\n";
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

// A progress bar that redraws one line.
void DrawProgress(std::ostream& err, int percent) {
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    err << "\r[" << std::string(std::size_t(filled), '#')
        << std::string(std::size_t(kWidth - filled), ' ') << "] " << percent << "%" << std::flush;
}

constexpr const char* kExitHelp =
    "exit status: 0 done; 1 communication failure (\"Connection Fail!\") or OUT not written;\n"
    "2 \"Model Error!\" or \"Frequency not match!\"; 3 the port cannot be opened; 64 usage\n";

int Run(Kind kind, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << UsageOf(kind) << kOptionsHelp << kExitHelp;
        return kCloneExitOk;
    }
    CloneArgs a;
    if (std::string problem = Parse(kind, args, a); !problem.empty()) {
        err << "radiocps-cli " << NameOf(kind) << ": " << problem << "\n"
            << UsageOf(kind) << kOptionsHelp;
        return kCloneExitUsage;
    }

    // The serial port needs an event loop; the command line has none of its own.
    std::unique_ptr<QCoreApplication> app;
    static int appArgc = 1;
    static char appName[] = "radiocps-cli";
    static char* appArgv[] = {appName, nullptr};
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(appArgc, appArgv);

    AppContext context;
    context.AppFolder = CurrentAppFolder();
    context.settings = ReadSettings(context.settingsPath());
    context.settings.Lang = kEnglish;
    context.settings.SoftName = "radiocps-cli";
    CliPrompter prompter(err, a.retries);
    context.prompter = &prompter;

    const auto device = ResolvePortArgument(a.port, context.settingsPath());
    if (!device) {
        err << "radiocps-cli " << NameOf(kind)
            << ": --port takes a port number 1-20 or a device path\n";
        return kCloneExitUsage;
    }
    const std::string source = kind == Kind::Write ? a.file
                               : a.from.empty()    ? context.defaultDataFilePath()
                                                   : a.from;
    if (auto error = ReadImageFile(source, context.image.bytes(), kEnglish)) {
        err << "radiocps-cli " << NameOf(kind) << ": " << source << ": " << *error << "\n";
        return kCloneExitUsage;
    }
    ReadBandLimits(context.image, context.bands);

    QtSerialLink link;
    CloneEngine engine(context, link);
    CloneTimerDriver driver;
    driver.drive(&engine);
    engine.portDevice = *device;
    if (a.interval) engine.recvInterval = std::int16_t(*a.interval);
    engine.tickCountMax =
        std::int16_t(a.ticks.value_or(kind == Kind::Info ? 50 : engine.tickCountMax));
    engine.CloneDirection = kind == Kind::Write ? kCloneWrite : kCloneRead;
    engine.stepData = std::int16_t(kind == Kind::Info ? 334 : 0);
    engine.stepExit = std::int16_t(kind == Kind::Info ? 335 : 383);
    if (a.trace)
        engine.setTraceSink([&err](const std::string& line) { err << line << "\n" << std::flush; });

    const bool bar = &err == &std::cerr && isatty(STDERR_FILENO) && !a.trace;
    if (bar)
        QObject::connect(&driver, &CloneTimerDriver::progress,
                         [&err](int p) { DrawProgress(err, p); });

    // A read reaches the image, and so OUT, only when it completes.
    StagedRead read(context.image);
    const CloneOutcome outcome =
        RunClone(engine, driver, nullptr, kind == Kind::Write ? &context.image : &read.scratch());
    if (bar) err << "\n";
    const int code = ExitCodeOf(outcome);
    if (code != kCloneExitOk) return code;
    if (kind != Kind::Write) read.commit();

    if (kind == Kind::Read) {
        if (auto error = SaveImageFile(context.image, a.out)) {
            err << "radiocps-cli read: " << a.out << ": " << *error << "\n";
            return kCloneExitCommunication;
        }
    } else if (kind == Kind::Info) {
        out << "ESN: " << EsnText(context.image) << "\n"
            << "Firmware: " << context.FirmwareVersion << "\n"
            << "Hardware: " << context.HardwareVersion << "\n";
    }
    return kCloneExitOk;
}

}  // namespace

int RunReadCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return Run(Kind::Read, args, out, err);
}
int RunWriteCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return Run(Kind::Write, args, out, err);
}
int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return Run(Kind::Info, args, out, err);
}

}  // namespace radiocps
