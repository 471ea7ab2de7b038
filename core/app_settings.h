#pragma once
// The settings file Radio.INI beside the program, section [Setup].

#include <cstdint>
#include <string>

namespace radiocps {

inline constexpr const char* kSettingsFileName = "Radio.INI";
inline constexpr const char* kSettingsSection = "Setup";
inline constexpr std::int16_t kDefaultComInterval = 30;   // ms per receive tick
inline constexpr std::int16_t kDefaultComRecvCount = 33;  // receive ticks per exchange

struct AppSettings {
    std::string SoftName;     // title of message boxes, start of the caption
    std::string ReleaseDate;  // key "Date " (with its blank)
    std::uint8_t Lang = 0;    // 0 English, 1 Chinese
    std::uint8_t Port = 0;    // serial port number 1-20
    std::int16_t ComInterval = kDefaultComInterval;   // key "ComInterval[ms]"
    std::int16_t ComRecvCount = kDefaultComRecvCount; // key "ComRecvCount " (with its blank)
};

// Reads the six keys from the file. A missing file or key is not an error: texts become
// empty, Lang and Port 0; a Lang other than 0 or 1 is taken as 0; missing, non-numeric or
// non-positive timing values fall back to 30 ms and 33 ticks.
AppSettings ReadSettings(const std::string& iniPath);

// Writes "Lang" and then "Port" as decimal texts; every other byte of the file stays.
bool WriteSettings(const AppSettings& settings, const std::string& iniPath);

// The folder holding the program, ending in exactly one separator.
std::string AppFolderOf(const std::string& executablePath);
// The folder of the running executable.
std::string CurrentAppFolder();

}  // namespace radiocps
