#pragma once
// The CSV log of sessions with radios, written by radiocps-cli --log and the programming
// bench's Save Log: one row per radio (the time its write began, else its session began;
// port, ESN, firmware, hardware, result, seconds; its session in the register, its roster row
// and the SHA-256 of the image it was written, else of the image read; the timing of a failed
// exchange; then the values it was given from a roster). What the radio said (ESN and versions) is
// written escaped: printable ASCII as it is, every other byte as "\xHH".

#include <cstdint>
#include <string>
#include <vector>

namespace radiocps {

class RadioSession;

struct SessionRow {
    std::string port;
    std::string esn;
    std::string firmware;
    std::string hardware;
    std::string result;
    double seconds = 0;
    std::vector<std::string> fields;  // the values of the roster's columns; empty: none given
    std::string time;                 // local "YYYY-MM-DD HH:MM:SS"; empty: when logged
    std::int64_t session = 0;         // the register's session id; 0: not recorded
    int rosterRow = 0;                // 0: none
    std::string imageSha256;
    std::string exchange;  // a failed exchange's frames and replies with their times
};

// The result of a finished session as the log and the command line's table word it: "ok",
// "different (2 blocks)", "cancelled (while writing; ...)", "backup not saved, nothing
// written: ...", else the session's failure ("not in roster", "Connection Fail! (...)").
std::string SessionResultWords(const RadioSession& session);

// A finished session's row: `port` as the user gave it ("1", "/dev/ttyUSB0").
SessionRow SessionLogRow(const std::string& port, const RadioSession& session, double seconds,
                         std::vector<std::string> fields = {});

// "2026-12-17 17:00:11" in local time for "2026-12-17T16:00:11Z"; empty for empty.
std::string LocalTimeOfUtc(const std::string& utc);

// "12.3": seconds as the log and the table show them.
std::string SessionSeconds(double seconds);

// Appends the rows, each with the time it was logged in front. A new or empty file gets a
// heading line first, and so does a file whose last heading has other columns (a roster's
// field columns follow the fixed ones). What went wrong, in `lang`, with the system's own
// description of the error after it; empty when all went well.
std::string AppendSessionLog(const std::vector<SessionRow>& rows, const std::string& path,
                             const std::vector<std::string>& fieldColumns = {}, int lang = 0);

}  // namespace radiocps
