#include "app/startup.h"

namespace radiocps {

void StartProgram(AppContext& context, const std::string& appFolder) {
    context.ExtendedModel = false;
    context.VersionText = RADIOCPS_VERSION;
    context.AppFolder = appFolder;
    context.settings = ReadSettings(context.settingsPath());
    context.sessionOptions = ReadSessionOptions(context.settingsPath());
    context.CurrentFileName = kUntitled;
    context.tones = BuildToneTable(context.settings.Lang);
    context.FirmwareVersion = kInitialVersion;
    context.HardwareVersion = kInitialVersion;
}

void ExitProgram(const AppContext& context) {
    WriteSettings(context.settings, context.settingsPath());  // the result is not checked
}

}  // namespace radiocps
