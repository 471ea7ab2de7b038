#pragma once
// The platform's folders for the settings locator: the user's configuration folder and the
// installed data folders, as Qt knows them for this system (XDG on Linux).

#include <string>

#include "core/app_context.h"
#include "core/settings_locator.h"

namespace radiocps {

inline constexpr const char* kProgramFolderName = "radiocps";

// appFolder: the program's own folder. The data folders are the one of the install prefix the
// program runs from (<prefix>/share/radiocps beside <prefix>/bin), then the system's.
SettingsFolders StandardSettingsFolders(const std::string& appFolder);

// LocateSettings over the folders above.
SettingsLocation LocateStandardSettings(const std::string& appFolder, bool make = true);

// The user's data folder for this program ("~/.local/share/radiocps" on Linux), or empty.
std::string UserDataFolder();

// Where the program keeps its backups: beside the settings file in a portable copy, else in
// the user's data folder ("~/.local/share/radiocps/backups/", beside the register): they are
// data, not settings.
std::string StandardBackupFolder(const AppContext& context);

}  // namespace radiocps
