#pragma once
// What radiocps-cli shows of sessions with radios: one progress line per port while they run,
// and at the end one row per port (port, ESN, firmware, hardware, result, seconds) as a table
// or appended to a CSV log. What the radio said (ESN and versions) is shown escaped: printable
// ASCII as it is, every other byte as "\xHH".

#include <ostream>
#include <string>
#include <vector>

namespace radiocps {

struct SessionRow {
    std::string port;
    std::string esn;
    std::string firmware;
    std::string hardware;
    std::string result;
    double seconds = 0;
};

// The rows as a text table under a heading line.
void PrintSessionTable(const std::vector<SessionRow>& rows, std::ostream& out);

// Appends the rows, each with the time it was logged in front; a new or empty file gets a
// heading line first. The system's description of the error, or empty.
std::string AppendSessionLog(const std::vector<SessionRow>& rows, const std::string& path);

// One CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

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
