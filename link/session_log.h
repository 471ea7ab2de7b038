#pragma once
// The CSV log of sessions with radios, written by radiocps-cli --log and the programming
// bench's Save Log: one row per radio (time, port, ESN, firmware, hardware, result, seconds,
// then the values it was given from a roster). What the radio said (ESN and versions) is
// written escaped: printable ASCII as it is, every other byte as "\xHH".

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
};

// The result of a finished session as the log and the command line's table word it: "ok",
// "different (2 blocks)", "cancelled (while writing; ...)", "backup not saved, nothing
// written: ...", else the session's failure ("not in roster", "Connection Fail! (...)").
std::string SessionResultWords(const RadioSession& session);

// A finished session's row: `port` as the user gave it ("1", "/dev/ttyUSB0").
SessionRow SessionLogRow(const std::string& port, const RadioSession& session, double seconds,
                         std::vector<std::string> fields = {});

// "12.3": seconds as the log and the table show them.
std::string SessionSeconds(double seconds);

// Appends the rows, each with the time it was logged in front. A new or empty file gets a
// heading line first, and so does a file whose last heading has other columns (a roster's
// field columns follow the fixed ones). The system's description of the error, or empty.
std::string AppendSessionLog(const std::vector<SessionRow>& rows, const std::string& path,
                             const std::vector<std::string>& fieldColumns = {});

}  // namespace radiocps
