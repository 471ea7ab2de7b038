#pragma once
// What radiocps-cli shows of sessions with radios: one progress line per port while they run,
// and at the end one row per port (port, ESN, firmware, hardware, result, seconds) as a table
// (the CSV log is link/session_log). What the radio said (ESN and versions) is shown escaped:
// printable ASCII as it is, every other byte as "\xHH".

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "link/session_log.h"

namespace radiocps {

// The rows as a text table under a heading line.
void PrintSessionTable(const std::vector<SessionRow>& rows, std::ostream& out);

// The same rows as a JSON list for scripts, each with the differences a verify found (one
// "field: radio -> file" line each). With a roster, an object of that list ("ports") and the
// roster's rows no radio took ("rosterRowsUnused": "row 3: SN-9", none: empty), whatever they are.
void PrintSessionJson(const std::vector<SessionRow>& rows,
                      const std::vector<std::vector<std::string>>& differences,
                      const std::optional<std::vector<std::string>>& rosterRowsUnused,
                      std::ostream& out);

// What `info` found, as JSON.
void PrintIdentityJson(const std::string& esn, const std::string& firmware,
                       const std::string& hardware, std::ostream& out);

// Progress lines on a terminal: one line per port, redrawn in place.
class ProgressLines {
public:
    ProgressLines(std::ostream& to, std::vector<std::string> ports);
    void update(std::size_t port, int percent, const std::string& step);
    // Leaves the cursor below the lines.
    void close();

private:
    void draw();
    std::ostream& to_;
    std::vector<std::string> ports_;
    std::vector<int> percents_;
    std::vector<std::string> steps_;
    bool drawn_ = false;
    bool closed_ = false;
};

}  // namespace radiocps
