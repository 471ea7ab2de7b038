#include "tools/support/settings_command.h"

#include "core/app_settings.h"
#include "core/settings_locator.h"
#include "link/backup_store.h"
#include "link/standard_folders.h"
#include "register/register_address.h"
#include "tools/support/command_help.h"

namespace radiocps {

namespace {
constexpr int kExitUsage = 64;
}

int RunSettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << FormatCommandUsage("--settings");
        return kExitUsage;
    }
    // Says where things are; makes nothing.
    const SettingsLocation location = LocateStandardSettings(CurrentAppFolder(), false);
    out << "mode:      " << SettingsModeName(location.mode)
        << (location.writable ? "" : " (read only)") << "\n"
        << "settings:  " << (location.settingsFile.empty() ? "(none)" : location.settingsFile)
        << "\n"
        << "data file: " << location.dataFile << "\n";
    out << "backups:   " << BackupFolderFor(location, location.settingsFile, UserDataFolder())
        << "\n";
    AppContext context;
    context.AppFolder = CurrentAppFolder();
    context.Location = location;
    std::string error, from;
    const auto address = ChooseRegister(StandardRegisterSources(context, ""), error, &from);
    out << "register:  " << (address ? address->display() + (from == "default" ? "" : " (" + from + ")")
                                     : "(none: " + error + ")")
        << "\n";
    if (!location.problemEn.empty()) err << "radiocps-cli: " << location.problemEn << "\n";
    return 0;
}

int RunVersionCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << FormatCommandUsage("--version");
        return kExitUsage;
    }
    out << "radiocps-cli " << RADIOCPS_VERSION << "\n";
    return 0;
}

}  // namespace radiocps
