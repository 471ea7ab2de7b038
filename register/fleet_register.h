#pragma once
// The fleet register: every session with a radio, one row each, and the images sessions read
// and wrote, each kept once by its SHA-256. Over Qt SQL, the same statements on SQLite and
// PostgreSQL, every value bound to a prepared statement. A record is kept in one transaction
// with its images, so the register never holds half a row; SQLite runs in WAL mode and waits
// for a busy file, so a bench and a command line can record at once.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/session_recorder.h"
#include "register/register_address.h"

namespace radiocps {

// A session row as the register holds it.
struct RegisterSession {
    std::int64_t id = 0;
    std::string startedUtc;
    std::string esnHex, esnText;
    std::string firmware, hardware;
    std::string port, device, operatorName, bench, programVersion;
    std::string command, result, phase;
    double seconds = 0;
    std::string rosterFile, rosterSha256;
    int rosterRow = 0;
    std::string rosterValues;
    std::string heldSha256, writtenSha256;  // empty: none
    std::int64_t sourceSession = 0;
    std::string writtenUtc;
};

struct HistoryFilter {
    std::string esn;    // as printed ("SN-1234", escapes as "\xHH"); empty: every radio
    std::string since;  // "YYYY-MM-DD": sessions from that day (UTC) on; empty: all
    std::size_t limit = 0;  // 0: all
};

// One radio as the history window lists it.
struct RadioSummary {
    std::string esnText;
    std::string lastSeen;    // the newest session's time
    std::string lastResult;  // and its result
    int sessions = 0;
};

class FleetRegister : public SessionRecorder {
public:
    // Opens the register (an SQLite file and its folder are made when missing) and brings its
    // schema up to this program's version. nullptr, with `error` saying why, when it cannot be
    // used: cannot be opened, is no register, or is of a newer schema. `upToVersion` (tests)
    // stops the migrations there.
    static std::unique_ptr<FleetRegister> Open(const RegisterAddress& address, std::string& error,
                                               int upToVersion = -1);
    ~FleetRegister() override;
    FleetRegister(const FleetRegister&) = delete;
    FleetRegister& operator=(const FleetRegister&) = delete;

    std::string record(SessionRecord& record) override;

    // Sessions newest first. nullopt with `error` set when the register cannot be read.
    std::optional<std::vector<RegisterSession>> sessions(const HistoryFilter& filter,
                                                         std::string& error);
    std::optional<RegisterSession> session(std::int64_t id, std::string& error);
    // The image of that SHA-256; nullopt with `error` set when there is none.
    std::optional<MemoryImage> image(const std::string& sha256, std::string& error);
    // The newest write or restore of that radio that kept what the radio held before it (with
    // `before`, only sessions older than that one).
    std::optional<RegisterSession> lastBackup(const std::string& esnText, std::int64_t before,
                                              std::string& error);
    // Every radio, the one seen last first; `filter` keeps those whose ESN holds it.
    std::optional<std::vector<RadioSummary>> radios(const std::string& filter, std::string& error);
    // The reads (a file's source, unlike the backups of writes) that got from a radio an image
    // of this ImageContentSha256 (their versions tell its variant), newest first.
    std::optional<std::vector<RegisterSession>> readers(const std::string& contentSha256,
                                                        std::string& error);

    const RegisterAddress& address() const { return address_; }
    int schemaVersion() const { return version_; }
    // The Qt SQL connection's name (tests look at the tables themselves).
    const std::string& connectionName() const { return connection_; }

private:
    FleetRegister(RegisterAddress address, std::string connection);
    std::string migrate(int upToVersion);
    std::string recordOnce(SessionRecord& record);
    std::optional<std::vector<RegisterSession>> select(const std::string& where,
                                                       const std::vector<std::string>& values,
                                                       const std::string& tail,
                                                       std::string& error);
    std::string problem(const std::string& what, const std::string& detail) const;

    RegisterAddress address_;
    std::string connection_;
    int version_ = 0;
};

// A register schema error names the version: for the clear message of a newer register.
std::string NewerSchemaMessage(const std::string& display, int found, int known);

}  // namespace radiocps
