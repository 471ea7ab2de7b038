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
#include "link/roster_file.h"
#include "link/roster_run.h"
#include "link/session_outcome.h"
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
    // Of the current transfer; once stopped, of the transfer it stopped in, or 0 when that
    // was before its write (refused, cancelled during its identity or while it waited): a
    // full bar is a radio done (or whose verify read it all back and found it different).
    int progress = 0;
    bool waiting = false;  // its identity is read; it waits for the other radios' ESNs
    bool finished = false;
    bool succeeded = false;
    std::string result;               // once finished: "OK", the failure, "not in roster", ...
    OutcomeKind kind = OutcomeKind::Running;
    std::string details;              // the whole result: phase, backups, differing fields
    bool notInRoster = false;         // refused for want of a roster row
    bool refused = false;             // refused after its identity: nothing was sent to it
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

    // The roster for the next write, as read from its file; none: every radio gets the image
    // as it is. With `fileForOthers` a radio without a row gets the image as it is, else it is
    // not written.
    void setRoster(std::optional<RosterFile> roster, bool fileForOthers);
    void setFileForOthers(bool on) { fileForOthers_ = on; }
    // Reads the roster at `path` against `image` and, when it can be used, makes it the one for
    // the next write. When it cannot, no roster is in use and writing waits for a roster or
    // for noRoster(): the file returned says why.
    const RosterFile& chooseRoster(const std::string& path, const MemoryImage& image);
    void noRoster() { setRoster(std::nullopt, fileForOthers_); }
    const std::optional<Roster>& roster() const { return roster_; }
    const std::optional<RosterFile>& rosterFile() const { return rosterFile_; }
    // The last roster chosen could not be used: none is, and Start refuses until one is
    // chosen or noRoster() is said.
    const std::optional<RosterFile>& refusedRoster() const { return refused_; }
    // What the roster's file said when Start read it again: the changes since it was read
    // before, and its warnings (empty when none).
    const std::string& rosterNotes() const { return rosterNotes_; }

    // Starts a session on each port: a write of `image` (with verify and backup as the switches
    // say), or only the identity. Nothing when one is running. A write with a roster reads the
    // roster's file again first: what is on disk is what the radios get. Nothing starts, and
    // the reason is returned (else empty), when two ports are one device (one radio would be
    // driven twice), when the roster on disk can no longer be used, or when the last roster
    // chosen was refused.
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
    std::optional<RosterFile> rosterFile_;
    std::optional<Roster> roster_;     // rosterFile_'s
    std::optional<RosterFile> refused_;
    std::string rosterNotes_;
    std::optional<Roster> runRoster_;  // the one the last write used; a new choice leaves it
    bool fileForOthers_ = false;
    bool write_ = false;
    MemoryImage image_;
    SilentPrompter silent_;
    std::unique_ptr<BackupKeeper> backups_;
    std::unique_ptr<FleetRegister> register_;
    std::unique_ptr<SessionRecorder> unusable_;
    std::unique_ptr<RosterRun> assignment_;
    std::vector<BenchRadio> radios_;
    std::vector<std::unique_ptr<SessionRunner>> runners_;
    std::vector<std::int64_t> started_;
    std::vector<SessionRow> logRows_;
};

}  // namespace radiocps
