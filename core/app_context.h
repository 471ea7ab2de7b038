#pragma once
// The program-wide values every part reads: one instance, owned by the application (or by a
// test, or by the command-line tool) and passed by reference.

#include <functional>
#include <string>

#include "core/app_settings.h"
#include "core/band_limits.h"
#include "core/edit_history.h"
#include "core/memory_image.h"
#include "core/prompter.h"
#include "core/session_options.h"
#include "core/settings_locator.h"
#include "core/string_table.h"
#include "core/tone_table.h"

namespace radiocps {

inline constexpr const char* kUntitled = "Untitled";
inline constexpr const char* kDefaultDataFileName = "Default_144430.dat";
inline constexpr const char* kInitialVersion = "1.0.0";

struct AppContext {
    MemoryImage image;
    AppSettings settings;
    BandState bands;
    SessionOptions sessionOptions;  // [Options]: verify after writing, back up before writing
    ToneTable tones;
    // Undo and redo of the changes to `image`.
    EditHistory history;

    std::string VersionText = RADIOCPS_VERSION;
    std::string AppFolder;  // ends with a separator
    // Where Radio.INI and the default data file are (the settings locator decides); by
    // default both sit in AppFolder.
    SettingsLocation Location;
    std::string CurrentFileName = kUntitled;
    std::string FirmwareVersion = kInitialVersion;
    std::string HardwareVersion = kInitialVersion;
    bool ExtendedModel = false;

    // Where messages go; a context without one shows nothing.
    Prompter* prompter = nullptr;
    // Told of every data file the user opened or saved, by its path (Recent Files keeps them).
    std::function<void(const std::string& path)> dataFileNamed;

    int lang() const { return settings.Lang; }
    std::string text(int n) const { return LoadText(settings.Lang, n); }
    const char* pick(const char* english, const char* chinese) const {
        return Pick(settings.Lang, english, chinese);
    }
    // The data file as the status bar, the compare window and the printed sheet name it:
    // "Untitled" in the user's language while none is open. (The window caption keeps the
    // English word.)
    std::string shownFileName() const {
        return CurrentFileName == kUntitled ? pick("Untitled", "未命名") : CurrentFileName;
    }
    std::string settingsPath() const {
        return Location.settingsFile.empty() ? AppFolder + kSettingsFileName
                                             : Location.settingsFile;
    }
    std::string defaultDataFilePath() const {
        return Location.dataFile.empty() ? AppFolder + kDefaultDataFileName : Location.dataFile;
    }

    // A message box with SoftName as its title.
    Answer ask(const std::string& message, Icon icon, Buttons buttons,
               std::optional<Answer> defaultButton = std::nullopt) {
        if (!prompter) return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
        return prompter->ask({message, settings.SoftName, icon, buttons, defaultButton});
    }
    void warn(const std::string& message) { ask(message, Icon::Exclamation, Buttons::Ok); }
    void critical(const std::string& message) { ask(message, Icon::Critical, Buttons::Ok); }

    // After a language change: entry 0 of the tone list follows it.
    void applyLanguageToTones() { tones.SetNoneText(text(1104)); }
};

}  // namespace radiocps
