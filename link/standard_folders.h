#pragma once
// The platform's folders for the settings locator: the user's configuration folder and the
// installed data folders, as Qt knows them for this system (XDG on Linux).

#include <string>

#include "core/settings_locator.h"

namespace radiocps {

inline constexpr const char* kProgramFolderName = "radiocps";

// appFolder: the program's own folder. The data folders are the one of the install prefix the
// program runs from (<prefix>/share/radiocps beside <prefix>/bin), then the system's.
SettingsFolders StandardSettingsFolders(const std::string& appFolder);

// LocateSettings over the folders above.
SettingsLocation LocateStandardSettings(const std::string& appFolder);

}  // namespace radiocps
