#pragma once
// The runs of the programming bench: one session per chosen port, all at once on one event
// loop as the command line runs them. A write gives each radio the open image or, with a
// roster, the image with the radio's own row; an identity run only reads each radio's ESN,
// for making a roster.

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/prompter.h"
#include "interchange/roster.h"
#include "link/backup_store.h"
#include "link/session_log.h"
#include "link/session_runner.h"
#include "register/fleet_register.h"

namespace radiocps {

// A port to program: its name in the window, the port as the command line takes it (the log
// names it so), and the device that is opened.
struct BenchPort {
    std::string name;      // "Com 3"
    std::string argument;  // "3"
    std::string device;
};

struct BenchRadio {
    std::string port;      // "Com 3"
    std::string argument;  // "3"
    std::string device;    // what is opened
    std::string esn, firmware, hardware;
    std::string rosterRow;  // "3" when the radio took roster row 3
    SessionStep step = SessionStep::Identity;
    int progress = 0;
    bool finished = false;
    bool succeeded = false;
    std::string result;               // once finished: "OK", the failure, "not in roster", ...
    std::string logResult;            // the same as the log words it: "ok", "cancelled (...)"
    std::vector<std::string> values;  // what it was given at the roster's columns
    double seconds = 0;
    std::int64_t session = 0;  // its session in the register; 0: not recorded
};

class ProgrammingBench : public QObject {
    Q_OBJECT
public:
    // `context` gives language, settings (timing, the backups folder) and the verify and backup
    // switches; it must outlive the bench.
    explicit ProgrammingBench(const AppContext& context, QObject* parent = nullptr);
    ~ProgrammingBench() override;

    // The roster for the next write; none: every radio gets the image as it is. With
    // `fileForOthers` a radio without a row gets the image as it is, else it is not written.
    void setRoster(std::optional<Roster> roster, bool fileForOthers);
    const std::optional<Roster>& roster() const { return roster_; }

    // Starts a session on each port: a write of `image` (with verify and backup as the switches
    // say), or only the identity. Nothing when one is running. Two ports that are one device
    // would drive one radio twice: nothing starts, and the reason is returned (else empty).
    std::string start(const std::vector<BenchPort>& ports, const MemoryImage& image,
                      bool identityOnly);
    // Why these ports cannot be started together (two of them are one device), else empty.
    std::string refusalOf(const std::vector<BenchPort>& ports) const;
    // Stops every running session as the transfer window's Cancel does.
    void cancel();
    bool running() const;
    bool wasWrite() const { return write_; }

    const std::vector<BenchRadio>& radios() const { return radios_; }
    // The last run as the rows of the session log, and the roster rows no radio took.
    std::vector<SessionRow> logRows() const;
    std::vector<const RosterRow*> unusedRows() const;
    // The roster columns of the last run's log.
    std::vector<std::string> logColumns() const {
        return runRoster_ ? runRoster_->columns : std::vector<std::string>{};
    }

signals:
    void radioChanged(int index);
    void finished();

private:
    void conclude(std::size_t index);

    const AppContext& context_;
    std::optional<Roster> roster_;
    std::optional<Roster> runRoster_;  // the one the last write used; a new choice leaves it
    bool fileForOthers_ = false;
    bool write_ = false;
    MemoryImage image_;
    SilentPrompter silent_;
    std::unique_ptr<BackupKeeper> backups_;
    std::unique_ptr<FleetRegister> register_;
    std::unique_ptr<SessionRecorder> unusable_;
    std::unique_ptr<RosterAssignment> assignment_;
    std::vector<BenchRadio> radios_;
    std::vector<std::unique_ptr<SessionRunner>> runners_;
    std::vector<std::int64_t> started_;
    std::vector<SessionRow> logRows_;
};

}  // namespace radiocps
