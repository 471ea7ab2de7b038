/*
 * Checks a roster against a base image and tells the user what was found. RunRosterCheckCommand
 * parses the arguments, reads the base image, finds the settings path and hands all three to
 * LoadRosterFile, which does the loading and prints the problems. Diagnostics go to `err`; only
 * the closing summary of a usable roster goes to `out`. LoadRosterFile takes its message prefix
 * from the caller, so another command can use it under its own name.
 */
#include "tools/support/roster_command.h"

#include <iostream>
#include <map>

#include "core/app_context.h"
#include "core/app_settings.h"
#include "core/data_file.h"
#include "interchange/import_text_file.h"
#include "link/roster_run.h"
#include "link/standard_folders.h"
#include "tools/support/command_context.h"
#include "tools/support/command_help.h"
#include "tools/support/import_command.h"

namespace radiocps {

namespace {

constexpr int kExitUsage = 64;

}  // namespace

std::optional<RosterFile> LoadRosterFile(const std::string& path, const MemoryImage& base,
                                         const std::string& settingsPath,
                                         const std::string& command, std::ostream& err,
                                         int& code, std::size_t shownWarnings) {
    RosterFile file = LoadRoster(path, base, settingsPath);
    if (file.readError) {
        err << command << "cannot read " << path << ": " << *file.readError << "\n";
        code = kImportExitNoInput;
        return std::nullopt;
    }
    // Warnings come before the errors are looked at, so a rejected roster still shows them.
    const RosterCheck& check = file.check;
    for (std::size_t i = 0; i < check.warnings.size() && i < shownWarnings; ++i)
        err << "warning: " << path << ": " << FormatRosterIssues({check.warnings[i]});
    // With 5 warnings and a limit of 2 this says "… and 3 more warning(s)"; with a limit of 0 it
    // says just "5 warning(s)". The test also keeps the unsigned subtraction from wrapping.
    if (check.warnings.size() > shownWarnings)
        err << "warning: " << path << ": " << (shownWarnings ? "… and " : "")
            << GroupedCount(check.warnings.size() - shownWarnings)
            << (shownWarnings ? " more warning(s)" : " warning(s)")
            << "; radiocps-cli roster-check lists them all\n";
    // Errors have no display limit: each is printed, then their count.
    if (!check.ok()) {
        for (const RosterIssue& e : check.errors) err << path << ": " << FormatRosterIssues({e});
        err << command << path << ": " << check.errors.size()
            << " error(s) in the roster; no radio was touched\n";
        code = kImportExitDataError;
        return std::nullopt;
    }
    // `code` is set on every path, so a caller can return it as it stands when no roster comes
    // back.
    code = 0;
    return file;
}

int RunRosterCheckCommand(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err) {
    std::string roster, base;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A trailing "--base" without a value fails this test, and its leading '-' keeps it from
        // being taken as the roster, so it ends in usage. So does a second roster path. A repeated
        // "--base" keeps the last value.
        if (arg == "--base" && i + 1 < args.size()) {
            base = args[++i];
        } else if (roster.empty() && !arg.empty() && (arg[0] != '-' || arg == "-")) {
            roster = arg;
        } else {
            err << FormatCommandUsage("roster-check");
            return kExitUsage;
        }
    }
    if (roster.empty()) {
        err << FormatCommandUsage("roster-check");
        return kExitUsage;
    }
    // An explicitly empty --base value also ends up here and gets the default file.
    if (base.empty()) base = StandardDefaultDataFile();
    // Port numbers map to devices as for radiocps-cli write.
    AppContext context;
    context.AppFolder = CurrentAppFolder();
    context.Location = LocateStandardSettings(context.AppFolder);
    MemoryImage baseImage;
    // The base is read before the roster, so when it cannot be read the roster is not opened at
    // all.
    if (auto error = ReadImageFile(base, baseImage.bytes(), kEnglish)) {
        err << "radiocps-cli roster-check: " << base << ": " << *error << "\n";
        return kImportExitNoInput;
    }
    int code = 0;
    // No warning limit is passed, so the default applies and every warning is listed.
    const std::optional<RosterFile> file = LoadRosterFile(
        roster, baseImage, context.settingsPath(), "radiocps-cli roster-check: ", err, code);
    if (!file) return code;
    const Roster* checked = &file->check.roster;
    out << checked->rows.size() << " radio(s) by "
        << (checked->key == RosterKey::Esn ? "esn" : "port") << ", " << checked->columns.size()
        << " field(s) each: ";
    for (std::size_t c = 0; c < checked->columns.size(); ++c)
        out << (c ? ", " : "") << checked->columns[c];
    out << "\n";
    return 0;
}

}  // namespace radiocps
