#pragma once
// The start of the program before its main window opens, and its end after the main window
// agreed to close.

#include <string>

#include "core/app_context.h"
#include "core/settings_locator.h"

namespace radiocps {

// Settings from the Radio.INI the locator chose, the program's folder, "Untitled", the tone
// list in the language just read, and the radio identity texts.
void StartProgram(AppContext& context, const std::string& appFolder,
                  const SettingsLocation& location);
// A portable start: Radio.INI and the default data file in the folder.
void StartProgram(AppContext& context, const std::string& appFolder);

// Once, after start: why the user's settings folder could not be used, when it could not.
void ReportSettingsProblem(AppContext& context);

// Writes the language and the port back to Radio.INI; nothing else is written, and nothing at
// all when the settings are the read-only defaults.
void ExitProgram(const AppContext& context);

}  // namespace radiocps
