/*
 * Builds the whole CSV text in memory: one fixed heading line, then one line of 16 cells for each
 * session, in the order given.
 */
#include "register/session_csv.h"

#include <cstdio>

namespace radiocps {

namespace {

// Quotes a field only when a comma, quote or line break would split it, and doubles the quotes
// inside: a"b becomes "a""b".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

std::string SessionsCsv(const std::vector<RegisterSession>& sessions) {
    std::string csv =
        "id,time,esn,command,result,phase,bench,operator,port,firmware,hardware,seconds,"
        "roster_file,roster_row,held_sha256,written_sha256\n";
    for (const RegisterSession& s : sessions) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", s.seconds);
        // The cells must keep the heading's order. A roster row of 0 means none and gives an empty
        // cell. The sixteenth cell is added after the loop, so that no line ends in a comma.
        for (const std::string& cell :
             {std::to_string(s.id), s.startedUtc, s.esnText, s.command, s.result, s.phase,
              s.bench, s.operatorName, s.port, s.firmware, s.hardware, std::string(seconds),
              s.rosterFile, s.rosterRow ? std::to_string(s.rosterRow) : std::string(),
              s.heldSha256})
            csv += CsvField(cell) + ",";
        csv += s.writtenSha256 + "\n";
    }
    return csv;
}

}  // namespace radiocps
