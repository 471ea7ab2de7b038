/*
 * Reports where the programs keep their settings, data file and backups and which register they
 * would use, as aligned text or as JSON, and prints the version. RunSettingsCommand gathers
 * everything first, so both forms show the same values. A missing register or a problem with the
 * location is part of the report: the exit code stays 0, and only bad usage gives another.
 */
#include "tools/support/settings_command.h"

#include <nlohmann/json.hpp>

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
    // "--json" counts only as the sole argument; anything else besides an empty list is a usage
    // error.
    const bool json = args.size() == 1 && args[0] == "--json";
    if (!args.empty() && !json) {
        err << FormatCommandUsage("--settings");
        return kExitUsage;
    }
    // Says where things are; makes nothing.
    const SettingsLocation location = LocateStandardSettings(CurrentAppFolder(), false);
    const std::string backups = BackupFolderFor(location, location.settingsFile, UserDataFolder());
    AppContext context;
    context.AppFolder = CurrentAppFolder();
    context.Location = location;
    std::string error, from;
    // Gives either an address, with its source in `from`, or nothing, with the reason in `error`.
    // The output below reads only the one that applies.
    const auto address = ChooseRegister(StandardRegisterSources(context, ""), error, &from);
    if (json) {
        // Empty text becomes null, so a script can tell a missing value without comparing strings.
        const auto orNull = [](const std::string& text) {
            return text.empty() ? nlohmann::json() : nlohmann::json(text);
        };
        // `register` and `registerFrom` are null exactly when `registerProblem` is set, and the
        // other way round.
        nlohmann::json j{{"mode", SettingsModeName(location.mode)},
                         {"writable", location.writable},
                         {"settings", orNull(location.settingsFile)},
                         {"dataFile", orNull(location.dataFile)},
                         {"backups", orNull(backups)},
                         // The register as shown: a password is never printed.
                         {"register", address ? nlohmann::json(address->display()) : nlohmann::json()},
                         {"registerFrom", address ? nlohmann::json(from) : nlohmann::json()},
                         {"registerProblem", address ? nlohmann::json() : nlohmann::json(error)},
                         {"problem", orNull(location.problemEn)}};
        out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return 0;
    }
    out << "mode:      " << SettingsModeName(location.mode)
        << (location.writable ? "" : " (read only)") << "\n"
        << "settings:  " << (location.settingsFile.empty() ? "(none)" : location.settingsFile)
        << "\n"
        << "data file: " << location.dataFile << "\n";
    out << "backups:   " << backups << "\n";
    // The source is named only when it is not the default. The address goes through display() here
    // too, as a password must not appear in either form.
    out << "register:  " << (address ? address->display() + (from == "default" ? "" : " (" + from + ")")
                                     : "(none: " + error + ")")
        << "\n";
    // In text form the problem goes to `err`, apart from the report; JSON carries it in its
    // "problem" key instead.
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
