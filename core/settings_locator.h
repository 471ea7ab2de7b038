#pragma once
// Where the program keeps Radio.INI and finds its default data file.
//
// A copy carried on a stick keeps both in its own folder: when the program's folder holds a
// Radio.INI, that file is read and written and nothing else is looked at. An installed program
// (its folder shared and read-only) keeps each user's Radio.INI in the user's configuration
// folder, made at the first start as a copy of the installed default, and reads the default
// data file from the installed data folders. When that folder cannot be made, the program runs
// on with the installed defaults and writes no settings.
//
// The folders come from the platform (the application asks Qt and hands them in); the rule here
// is plain C++ so that it is tested with folders made anywhere.

#include <string>
#include <vector>

namespace radiocps {

struct SettingsFolders {
    std::string appFolder;                 // the program's own folder
    std::string userFolder;                // the user's configuration folder for this program
    std::vector<std::string> dataFolders;  // installed data folders, the first match wins
};

enum class SettingsMode {
    Portable,  // Radio.INI beside the program
    User,      // Radio.INI in the user's configuration folder
    Defaults,  // the user's folder is unusable: installed defaults, read only
};

struct SettingsLocation {
    SettingsMode mode = SettingsMode::Portable;
    std::string settingsFile;  // the Radio.INI that is read
    std::string dataFile;      // the default data file
    bool writable = true;      // whether the settings are written back at exit
    // Why the user's folder could not be used, for one message at start; empty when it could.
    std::string problemEn;
    std::string problemZh;

    // The folder holding the settings file, ending in a separator; backups are kept below it.
    std::string settingsFolder() const;
    std::string backupsFolder() const { return settingsFolder() + "backups/"; }
};

// Decides where the settings live and, in the user's mode, makes the user's folder and its
// Radio.INI (a copy of the installed default) when they are missing. Never overwrites a file.
// With `make` false nothing is made: where they would live is said (radiocps-cli --settings).
SettingsLocation LocateSettings(const SettingsFolders& folders, bool make = true);

// "portable", "user" or "defaults".
const char* SettingsModeName(SettingsMode mode);

}  // namespace radiocps
