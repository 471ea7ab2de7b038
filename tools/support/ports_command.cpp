#include "tools/support/ports_command.h"

#include <QCoreApplication>
#include <memory>

#include "core/app_settings.h"
#include "core/string_table.h"
#include "link/port_facts.h"
#include "link/standard_folders.h"
#include "tools/support/command_help.h"

namespace radiocps {

int RunPortsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int lang = kEnglish;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--lang" && i + 1 < args.size() &&
            (args[i + 1] == "en" || args[i + 1] == "zh")) {
            lang = args[++i] == "zh" ? kChinese : kEnglish;
        } else {
            err << FormatCommandUsage("ports");
            return 64;
        }
    }
    // Opening a serial port wants an application object.
    std::unique_ptr<QCoreApplication> app;
    static int appArgc = 1;
    static char appName[] = "radiocps-cli";
    static char* appArgv[] = {appName, nullptr};
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(appArgc, appArgv);

    const SettingsLocation location = LocateStandardSettings(CurrentAppFolder());
    std::vector<PortRow> rows;
    for (const PortFacts& facts : ProbePorts(location.settingsFile))
        rows.push_back(DescribePort(facts, lang));
    out << FormatPortTable(rows, lang);
    return 0;
}

}  // namespace radiocps
