/*
 * Turns sessions into comma-separated log lines and appends them to a file. SessionLogRow collects
 * what a session and its record say, and AppendSessionLog writes such rows, putting a new heading
 * first when the last one in the file differs from the columns asked for. It returns an empty
 * string on success, else the message to show.
 */
#include "link/session_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "core/printable_text.h"
#include "core/string_table.h"
#include "link/radio_session.h"

namespace radiocps {

namespace {

std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// One field, quoted when it holds a comma, a quote or a line break.
std::string Field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The last heading line of the log; empty for a missing or empty file.
std::string LastHeading(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line, heading;
    // Reads to the end because a log can hold several headings, and new rows stand under the last.
    while (std::getline(in, line))
        if (line.starts_with("time,port,")) heading = line;
    return heading;
}

}  // namespace

std::string SessionResultWords(const RadioSession& session) {
    // Skipped, Failed and Running share the last return. With no default, a compiler can point out
    // an enumerator added later.
    switch (session.result()) {
        case SessionResult::Succeeded:
            return "ok";
        case SessionResult::Different: {
            const auto blocks = session.differingBlocks().size();
            return "different (" + std::to_string(blocks) + " block" + (blocks == 1 ? "" : "s") +
                   ")";
        }
        case SessionResult::BackupFailed:
            return "backup not saved, nothing written: " + session.failure();
        case SessionResult::Cancelled:
            return "cancelled (" + session.failureNote() + ")";
        case SessionResult::Skipped:
        case SessionResult::Failed:
        case SessionResult::Running:
            break;
    }
    return session.failure();
}

SessionRow SessionLogRow(const std::string& port, const RadioSession& session, double seconds,
                         std::vector<std::string> fields) {
    SessionRow row;
    row.port = port;
    row.esn = session.esn();
    row.firmware = session.firmware();
    row.hardware = session.hardware();
    row.result = SessionResultWords(session);
    row.seconds = seconds;
    row.fields = std::move(fields);
    const SessionRecord& r = session.record();
    // The moment of writing if there was one, else the start. An empty result here makes
    // AppendSessionLog fill in its own time.
    row.time = LocalTimeOfUtc(r.writtenUtc.empty() ? r.startedUtc : r.writtenUtc);
    row.session = r.id;
    row.rosterRow = session.facts.rosterRow;
    row.exchange = session.exchangeLog();
    // The written image goes before the held one; with neither the column stays blank.
    if (r.written) row.imageSha256 = ImageSha256(*r.written);
    else if (r.held) row.imageSha256 = ImageSha256(*r.held);
    return row;
}

std::string LocalTimeOfUtc(const std::string& utc) {
    std::tm parts{};
    // 19 is the length of YYYY-MM-DDTHH:MM:SS. Text after that, such as a Z, is ignored, as
    // strptime stops where its format does.
    if (utc.size() < 19 || !strptime(utc.c_str(), "%Y-%m-%dT%H:%M:%S", &parts)) return {};
    // timegm takes the parts as UTC; mktime would take them as local time and shift the result by
    // the zone's offset.
    const std::time_t when = timegm(&parts);
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string SessionSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

std::string AppendSessionLog(const std::vector<SessionRow>& rows, const std::string& path,
                             const std::vector<std::string>& fieldColumns, int lang) {
    // These names must keep the order of the fields streamed below, and begin with "time,port,",
    // by which LastHeading knows a heading.
    std::string heading =
        "time,port,esn,firmware,hardware,result,seconds,session,roster_row,image_sha256,exchange";
    for (const std::string& column : fieldColumns) heading += "," + Field(column);
    // A missing log yields an empty heading, so the first append writes one. A change of field
    // columns does the same, and older rows stay under theirs.
    const bool newHeading = LastHeading(path) != heading;
    errno = 0;
    std::ofstream file(path, std::ios::app | std::ios::binary);
    auto problem = [lang](const char* english, const char* chinese) {
        std::string text = Pick(lang, english, chinese);
        if (errno != 0) text += std::string(Pick(lang, ": ", "：")) + std::strerror(errno);
        return text;
    };
    if (!file) return problem("cannot open the log file", "无法打开日志文件");
    const std::string now = Now();
    errno = 0;  // what a failed write below leaves
    if (newHeading) file << heading << "\n";
    for (const SessionRow& r : rows) {
        file << (r.time.empty() ? now : r.time) << "," << Field(r.port) << "," << Field(PrintableText(r.esn)) << ","
             << Field(PrintableText(r.firmware)) << "," << Field(PrintableText(r.hardware)) << ","
             << Field(r.result) << "," << SessionSeconds(r.seconds) << ","
             << (r.session ? std::to_string(r.session) : std::string()) << ","
             << (r.rosterRow ? std::to_string(r.rosterRow) : std::string()) << ","
             << r.imageSha256 << "," << Field(r.exchange);
        // Fills a row with too few fields with blanks and leaves out extra ones, keeping it as
        // wide as its heading.
        for (std::size_t c = 0; c < fieldColumns.size(); ++c)
            file << "," << (c < r.fields.size() ? Field(r.fields[c]) : std::string());
        file << "\n";
    }
    // Forces buffered bytes out while the stream's state can still be tested; left to the
    // destructor, a full disk would go unreported.
    file.flush();
    return file ? std::string() : problem("cannot write the log file", "无法写入日志文件");
}

}  // namespace radiocps
