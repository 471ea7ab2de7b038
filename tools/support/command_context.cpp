/*
 * Starts the Qt application and reads the settings for commands that need them, setting both up
 * for the command line.
 */
#include "tools/support/command_context.h"

#include "core/app_settings.h"
#include "link/standard_folders.h"

namespace radiocps {

std::unique_ptr<QCoreApplication> StartCommandApplication() {
    // Static because Qt keeps a reference to argc and uses argv later, so both must outlive this
    // call.
    static int argc = 1;
    static char name[] = "radiocps-cli";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return nullptr;
    return std::make_unique<QCoreApplication>(argc, argv);
}

void LoadCommandLineSettings(AppContext& context) {
    context.AppFolder = CurrentAppFolder();
    context.Location = LocateStandardSettings(context.AppFolder);
    context.settings = ReadSettings(context.settingsPath());
    // Set after the read, which replaces the whole settings object.
    context.settings.Lang = kEnglish;
    context.settings.SoftName = "radiocps-cli";
}

std::string StandardDefaultDataFile() {
    AppContext context;
    context.AppFolder = CurrentAppFolder();
    context.Location = LocateStandardSettings(context.AppFolder);
    return context.defaultDataFilePath();
}

}  // namespace radiocps
