// radiocps-cli: the radio programming tool without windows.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "tools/support/clone_commands.h"
#include "tools/support/command_help.h"
#include "tools/support/csv_commands.h"
#include "tools/support/diff_command.h"
#include "tools/support/export_command.h"
#include "tools/support/history_command.h"
#include "tools/support/import_command.h"
#include "tools/support/ports_command.h"
#include "tools/support/print_command.h"
#include "tools/support/roster_command.h"
#include "tools/support/schema_command.h"
#include "tools/support/settings_command.h"

namespace {

// These match EX_USAGE and EX_SOFTWARE of the sysexits convention. Other statuses come from the
// command itself, whose return value main passes on.
constexpr int kExitUsage = 64;
constexpr int kExitSoftware = 70;

// The name is compared exactly with the first argument. run gets the arguments after the name, and
// its result becomes the exit status.
struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

// One line per command.
constexpr Command kCommands[] = {
    {"export", radiocps::RunExportCommand},
    {"csv-export", radiocps::RunCsvExportCommand},
    {"csv-import", radiocps::RunCsvImportCommand},
    {"import", radiocps::RunImportCommand},
    {"schema", radiocps::RunSchemaCommand},
    {"diff", radiocps::RunDiffCommand},
    {"print", radiocps::RunPrintCommand},
    {"read", radiocps::RunReadCommand},
    {"write", radiocps::RunWriteCommand},
    {"info", radiocps::RunInfoCommand},
    {"restore", radiocps::RunRestoreCommand},
    {"history", radiocps::RunHistoryCommand},
    {"verify", radiocps::RunVerifyCommand},
    {"ports", radiocps::RunPortsCommand},
    {"roster-check", radiocps::RunRosterCheckCommand},
    {"--settings", radiocps::RunSettingsCommand},
    {"--version", radiocps::RunVersionCommand},
};

// The list of commands, or nothing when a command lacks its help (a fault of this program).
std::string commandList() {
    std::vector<std::string> names;
    // The names are passed on in table order.
    for (const Command& command : kCommands) names.push_back(command.name);
    return radiocps::FormatCommandList(names);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help that was asked for goes to standard output with status 0. A call without arguments
    // prints the same list to standard error and counts as a usage error.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" ||
        (args[0] == "help" && args.size() == 1)) {
        const std::string list = commandList();
        if (list.empty()) {
            std::cerr << "radiocps-cli: a command has no help text\n";
            return kExitSoftware;
        }
        (args.empty() ? std::cerr : std::cout) << list;
        return args.empty() ? kExitUsage : 0;
    }
    // "radiocps-cli help write" as "radiocps-cli write --help".
    if (args[0] == "help" && args.size() == 2) args = {args[1], "--help"};
    // Done after the "help" rewrite, so args[0] is the command's name by now. It runs before the
    // name is looked up, so an unknown name passes through here too.
    const std::vector<std::string> rest =
        radiocps::SplitOptionValues(args[0], {args.begin() + 1, args.end()});
    // A matching entry returns on each path through the body, so code after the loop is reached
    // only when no name matched.
    for (const Command& command : kCommands) {
        if (args[0] != command.name) continue;
        // "--help" anywhere asks for the help, whatever else is given.
        if (std::find(rest.begin(), rest.end(), "--help") != rest.end() ||
            std::find(rest.begin(), rest.end(), "-h") != rest.end()) {
            std::cout << radiocps::FormatCommandHelp(command.name);
            return 0;
        }
        // Checked after the help request, so "--help" beside wrong arguments still prints the
        // help, and before run, so a command does not start on arguments found faulty.
        if (const auto problem = radiocps::FindUsageProblem(command.name, rest)) {
            std::cerr << "radiocps-cli " << command.name << ": " << *problem << "\n"
                      << radiocps::FormatCommandUsage(command.name);
            return kExitUsage;
        }
        return command.run(rest, std::cout, std::cerr);
    }
    // "help" with two or more words also ends here, because only the one-word form is rewritten
    // and the table has no "help" entry.
    std::cerr << "radiocps-cli: unknown command '" << args[0] << "'\n" << commandList();
    return kExitUsage;
}
