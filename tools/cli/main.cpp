// radiocps-cli: the radio programming tool without windows.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tools/support/clone_commands.h"
#include "tools/support/csv_commands.h"
#include "tools/support/diff_command.h"
#include "tools/support/export_command.h"
#include "tools/support/import_command.h"
#include "tools/support/print_command.h"
#include "tools/support/ports_command.h"
#include "tools/support/roster_command.h"
#include "tools/support/settings_command.h"

namespace {

constexpr int kExitUsage = 64;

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
    {"diff", radiocps::RunDiffCommand},
    {"print", radiocps::RunPrintCommand},
    {"read", radiocps::RunReadCommand}, {"write", radiocps::RunWriteCommand}, {"info", radiocps::RunInfoCommand},
    {"verify", radiocps::RunVerifyCommand},
    {"ports", radiocps::RunPortsCommand},
    {"roster-check", radiocps::RunRosterCheckCommand},
    {"--settings", radiocps::RunSettingsCommand}, {"--version", radiocps::RunVersionCommand},
};

void printUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: radiocps-cli COMMAND [OPTIONS]\n"
                 "\n"
                 "commands:\n"
                 "  export FILE.dat [--lang en|zh]   print the data file as JSON, as the program shows it\n"
                 "  csv-export FILE.dat [-o OUT.csv] the channels as a CSV list\n"
                 "  csv-import LIST.csv [--base FILE.dat] [--skip-invalid] -o OUT.dat\n"
                 "                                   a CSV channel list onto a data file\n"
                 "  import CONFIG.json [--base FILE.dat] -o OUT.dat\n"
                 "                                   a JSON configuration onto a data file (import --help)\n"
                 "  diff A.dat B.dat [--json]        the changed fields, then the changed bytes no field shows\n"
                 "  read|write|info --port PORT ...  clone with the radio (radiocps-cli read --help)\n"
                 "  verify --port PORT FILE.dat      compare the radio with a data file\n"
                 "  write ... --roster UNITS.csv     each radio its own values from a roster (write --help)\n"
                 "  roster-check UNITS.csv [--base FILE.dat]\n"
                 "                                   check a roster without radios (roster-check --help)\n"
                 "  print FILE.dat -o SHEET.pdf      the channel sheet as PDF [--lang en|zh] [--paper a4|letter]\n"
                 "  ports [--lang en|zh]             ports 1-20: device, cable, what the system reports, status\n"
                 "  --settings                       which settings and data files are used\n"
                 "  --version                        the program's version\n"
                 "  --help                           this text\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printUsage(args.empty() ? stderr : stdout);
        return args.empty() ? kExitUsage : 0;
    }
    for (const Command& command : kCommands) {
        if (args[0] == command.name)
            return command.run({args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
    std::fprintf(stderr, "radiocps-cli: unknown command '%s'\n", args[0].c_str());
    printUsage(stderr);
    return kExitUsage;
}
