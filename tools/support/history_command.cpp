/*
 * Answers two kinds of request from the fleet register: a listing of sessions, or one session's
 * stored image copied to a file. Parse fills a HistoryArgs and settles the conflicts between
 * options, so the command body can rely on a consistent combination. The application object and
 * the settings come next, then the register is opened, and a nonzero session id decides which
 * branch runs. The listing goes through PrintTable, PrintJson or SessionsCsv; the other branch
 * takes a hash from the session and fetches the image by that hash.
 */
#include "tools/support/history_command.h"

#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/data_file.h"
#include "link/standard_folders.h"
#include "register/fleet_register.h"
#include "register/session_csv.h"
#include "tools/support/command_context.h"
#include "tools/support/command_help.h"
#include "register/register_use.h"

namespace radiocps {

namespace {

constexpr int kExitUsage = 64;
constexpr int kExitRegister = 66;
constexpr int kExitOutput = 73;

// A `session` of 0 means that --session was not given, which is why Parse refuses 0 as an id.
struct HistoryArgs {
    std::string esn;
    std::string since;
    std::string registerText;
    bool json = false;
    bool csv = false;
    std::int64_t session = 0;
    bool held = false;
    bool written = false;
    std::string output;
};

// Checks the shape first: ten characters, dashes at positions 4 and 7, digits elsewhere. Only then
// are month and day converted, so std::stoi has two digits to work on and cannot throw.
// "2024-13-01" has the right shape but fails on the month.
bool IsDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Returns an empty text on success, else the problem to show. An option that needs a value but
// stands last fails its own test, falls through the chain and is reported as an unexpected
// argument. When an option with a value is repeated, the later value wins.
std::string Parse(const std::vector<std::string>& args, HistoryArgs& a) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--since" && hasValue) {
            a.since = args[++i];
            if (!IsDate(a.since)) return "--since takes a date as YYYY-MM-DD";
        } else if (arg == "--register" && hasValue) {
            a.registerText = args[++i];
        } else if (arg == "--json") {
            a.json = true;
        } else if (arg == "--csv") {
            a.csv = true;
        } else if (arg == "--session" && hasValue) {
            const std::string& id = args[++i];
            // The order of these tests matters: std::stoll runs after the text is known to be
            // digits and short enough. Eighteen digits give at most 999999999999999999, which fits
            // a signed 64-bit number, so the conversion cannot overflow. "000" passes the digit
            // test but is refused as zero.
            if (id.empty() || id.size() > 18 ||
                id.find_first_not_of("0123456789") != std::string::npos || std::stoll(id) == 0)
                return "--session takes a session id as history prints it";
            a.session = std::stoll(id);
        } else if (arg == "--held") {
            a.held = true;
        } else if (arg == "--written") {
            a.written = true;
        } else if ((arg == "-o" || arg == "--output") && hasValue) {
            a.output = args[++i];
        } else if (a.esn.empty() && !arg.empty() && arg[0] != '-') {
            a.esn = arg;
        } else {
            return "unexpected argument '" + arg + "'";
        }
    }
    if (a.json && a.csv) return "--json and --csv exclude each other";
    if (a.session) {
        // Equal flags mean that both or neither were given. Past this line exactly one is set,
        // which lets the command body test `held` alone.
        if (a.held == a.written) return "--session takes one of --held and --written";
        if (a.output.empty()) return "--session needs -o FILE.dat";
        if (!a.esn.empty() || !a.since.empty() || a.json || a.csv)
            return "--session takes no ESN, --since, --json or --csv";
    } else if (a.held || a.written || !a.output.empty()) {
        return "--held, --written and -o need --session ID";
    }
    return {};
}

// Shortens a hash to its first 12 characters for the table; a shorter text is kept whole, and an
// empty one becomes a dash so that the column is not blank. PrintJson gives the hash in full.
std::string Short(const std::string& sha) { return sha.empty() ? "-" : sha.substr(0, 12); }

void PrintTable(const std::vector<RegisterSession>& rows, std::ostream& out) {
    const std::vector<std::string> heading = {"id",     "time",  "esn",      "command",
                                              "result", "phase", "bench",    "operator",
                                              "row",    "held",  "written"};
    // The heading is the first line of cells, so it takes part in the width calculation and is
    // padded like the data.
    std::vector<std::vector<std::string>> cells{heading};
    for (const RegisterSession& s : rows)
        cells.push_back({std::to_string(s.id), s.startedUtc, s.esnText, s.command, s.result,
                         s.phase.empty() ? "-" : s.phase, s.bench, s.operatorName,
                         s.rosterRow ? std::to_string(s.rosterRow) : "-", Short(s.heldSha256),
                         Short(s.writtenSha256)});
    // A column is as wide as its longest cell, but at most 40, so that one very long value does
    // not push the rest of the table far to the right.
    std::vector<std::size_t> widths(heading.size(), 0);
    for (const auto& line : cells)
        for (std::size_t c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], std::min<std::size_t>(line[c].size(), 40));
    for (const auto& line : cells) {
        std::string text;
        for (std::size_t c = 0; c < line.size(); ++c) {
            std::string cell = line[c];
            // Taking the larger of the two sizes means resize pads but does not cut: in a column
            // 40 wide, a cell of 55 characters is printed whole and shifts the rest of its own
            // line. The last column is not padded, which avoids trailing blanks.
            if (c + 1 < line.size()) cell.resize(std::max(cell.size(), widths[c]), ' ');
            text += (c ? "  " : "") + cell;
        }
        out << text << "\n";
    }
}

// The ordered JSON type keeps the keys in the order they are assigned here, so moving a line
// changes the output. Optional values are written as null instead of an empty text or 0, and the
// key is present either way.
void PrintJson(const std::vector<RegisterSession>& rows, std::ostream& out) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    auto orNull = [](const std::string& text) {
        return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(text);
    };
    for (const RegisterSession& s : rows) {
        nlohmann::ordered_json row;
        row["id"] = s.id;
        row["time"] = s.startedUtc;
        row["esn"] = s.esnText;
        row["esnHex"] = s.esnHex;
        row["firmware"] = s.firmware;
        row["hardware"] = s.hardware;
        row["command"] = s.command;
        row["result"] = s.result;
        row["phase"] = orNull(s.phase);
        row["port"] = s.port;
        row["device"] = s.device;
        row["bench"] = s.bench;
        row["operator"] = s.operatorName;
        row["program"] = s.programVersion;
        row["seconds"] = s.seconds;
        row["rosterFile"] = orNull(s.rosterFile);
        row["rosterSha256"] = orNull(s.rosterSha256);
        row["rosterRow"] = s.rosterRow ? nlohmann::ordered_json(s.rosterRow) : nlohmann::ordered_json();
        row["rosterValues"] = orNull(s.rosterValues);
        row["held"] = orNull(s.heldSha256);
        row["written"] = orNull(s.writtenSha256);
        row["writtenAt"] = orNull(s.writtenUtc);
        row["restoredFrom"] =
            s.sourceSession ? nlohmann::ordered_json(s.sourceSession) : nlohmann::ordered_json();
        list.push_back(std::move(row));
    }
    // Bytes a radio sent are escaped already: the text is ASCII.
    out << list.dump(2) << "\n";
}

}  // namespace

int RunHistoryCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string command = "radiocps-cli history: ";
    HistoryArgs a;
    if (std::string problem = Parse(args, a); !problem.empty()) {
        err << command << problem << "\n" << FormatCommandUsage("history");
        return kExitUsage;
    }
    // Held in a variable so that a returned application object lives until the command ends, while
    // the register is in use.
    const std::unique_ptr<QCoreApplication> app = StartCommandApplication();
    AppContext context;
    LoadCommandLineSettings(context);
    std::string error;
    std::unique_ptr<FleetRegister> reg = OpenRegister(context, a.registerText, error);
    if (!reg) {
        err << command << error << "\n";
        return kExitRegister;
    }
    if (a.session) {
        auto s = reg->session(a.session, error);
        if (!s) {
            err << command << error << "\n";
            return kExitRegister;
        }
        // Parse has made sure that exactly one of the two flags is set, so not `held` means
        // `written`. The reference points into `s`, which stays alive until the branch returns.
        const std::string& sha = a.held ? s->heldSha256 : s->writtenSha256;
        // An empty hash means that the session has no image of the chosen kind. It is reported
        // here in words, before the register is asked for an image without a key.
        if (sha.empty()) {
            err << command << "session " << a.session << " "
                << (a.held ? "read no image from the radio" : "wrote no image") << "\n";
            return kExitRegister;
        }
        auto image = reg->image(sha, error);
        if (!image) {
            err << command << error << "\n";
            return kExitRegister;
        }
        // A value returned here is the message of a failure. It gets an exit code of its own, so a
        // script can tell an output problem from a register problem.
        if (auto problem = SaveImageFile(*image, a.output)) {
            err << command << a.output << ": " << *problem << "\n";
            return kExitOutput;
        }
        return 0;
    }
    HistoryFilter filter;
    filter.esn = a.esn;
    filter.since = a.since;
    auto rows = reg->sessions(filter, error);
    if (!rows) {
        err << command << error << "\n";
        return kExitRegister;
    }
    // Parse refuses --json together with --csv, so the order of these tests does not matter; the
    // table is what remains when neither is given.
    if (a.json)
        PrintJson(*rows, out);
    else if (a.csv)
        out << SessionsCsv(*rows);
    else
        PrintTable(*rows, out);
    return 0;
}

}  // namespace radiocps
