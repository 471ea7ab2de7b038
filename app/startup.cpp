/*
 * Fills the shared context at start and writes its settings back at exit; the shorter StartProgram
 * only builds a location and hands it to the full one.
 */
#include "app/startup.h"

namespace radiocps {

void StartProgram(AppContext& context, const std::string& appFolder,
                  const SettingsLocation& location) {
    context.ExtendedModel = false;
    context.VersionText = RADIOCPS_VERSION;
    context.AppFolder = appFolder;
    context.Location = location;
    context.settings = ReadSettings(context.settingsPath());
    context.sessionOptions = ReadSessionOptions(context.settingsPath());
    context.CurrentFileName = kUntitled;
    // The settings must already be read here, because the tone list is built for the language they
    // hold.
    context.tones = BuildToneTable(context.settings.Lang);
    context.FirmwareVersion = kInitialVersion;
    context.HardwareVersion = kInitialVersion;
}

void StartProgram(AppContext& context, const std::string& appFolder) {
    SettingsLocation portable;
    // Folder and file name are joined as they stand; no separator is added between them here.
    portable.settingsFile = appFolder + kSettingsFileName;
    portable.dataFile = appFolder + kDefaultDataFileName;
    StartProgram(context, appFolder, portable);
}

void ReportSettingsProblem(AppContext& context) {
    const SettingsLocation& location = context.Location;
    // The English text alone decides whether there is a problem to report, whichever language is
    // shown.
    if (location.problemEn.empty()) return;
    context.warn(context.lang() == kChinese ? location.problemZh : location.problemEn);
}

void ExitProgram(const AppContext& context) {
    if (!context.Location.writable) return;
    WriteSettings(context.settings, context.settingsPath());  // the result is not checked
}

}  // namespace radiocps
