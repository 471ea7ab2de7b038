/*
 * Loads the program's settings from an INI file into an AppSettings value, writes the language and
 * port back, and works out the folder a program sits in. Numeric settings go through one lenient
 * parser and then a range check that substitutes 0 or a default, so bad text yields a usable value
 * rather than an error. The titles and timing values are read here but not written.
 */
#include "core/app_settings.h"

#include <filesystem>

#include "core/ini_file.h"

namespace radiocps {

namespace {

// The leading whole number of a text, or -1 when the text holds none.
long long leadingWholeNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Both callers reject negatives, so the text -1 and a text without digits lead to the same
    // fallback.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return -1;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping after each digit keeps the next value * 10 + 9 from overflowing, however long
        // the digit run is.
        if (value > 1000000) value = 1000000;  // anything this large is invalid anyway
    }
    return negative ? -value : value;
}

// Trailing text is ignored and out-of-range values become 0: "12abc" gives 12, "300" gives 0.
std::uint8_t byteSetting(const std::string& text) {
    const long long v = leadingWholeNumber(text);
    return v >= 0 && v <= 255 ? std::uint8_t(v) : 0;
}

std::int16_t positiveSetting(const std::string& text, std::int16_t fallback) {
    const long long v = leadingWholeNumber(text);
    return v > 0 && v <= 32767 ? std::int16_t(v) : fallback;
}

}  // namespace

AppSettings ReadSettings(const std::string& iniPath) {
    AppSettings s;
    s.SoftName = ReadSetting(kSettingsSection, "SoftName", iniPath);
    s.ReleaseDate = ReadSetting(kSettingsSection, "Date ", iniPath);
    s.Lang = byteSetting(ReadSetting(kSettingsSection, "Lang", iniPath));
    if (s.Lang > 1) s.Lang = 0;
    s.Port = byteSetting(ReadSetting(kSettingsSection, "Port", iniPath));
    s.ComInterval = positiveSetting(ReadSetting(kSettingsSection, "ComInterval[ms]", iniPath),
                                    kDefaultComInterval);
    s.ComRecvCount = positiveSetting(ReadSetting(kSettingsSection, "ComRecvCount ", iniPath),
                                     kDefaultComRecvCount);
    return s;
}

bool WriteSettings(const AppSettings& settings, const std::string& iniPath) {
    // Both writes run before the results are combined, so a failed Lang does not keep Port from
    // being tried.
    const bool lang = WriteSetting(kSettingsSection, "Lang", std::to_string(settings.Lang), iniPath);
    const bool port = WriteSetting(kSettingsSection, "Port", std::to_string(settings.Port), iniPath);
    return lang && port;
}

std::string AppFolderOf(const std::string& executablePath) {
    std::filesystem::path parent = std::filesystem::path(executablePath).parent_path();
    // A bare program name lives in the current folder, not in the root.
    if (parent.empty()) parent = std::filesystem::path(".");
    std::string folder = parent.string();
    const char sep = static_cast<char>(std::filesystem::path::preferred_separator);
    // The root folder already ends in the separator and must not get a second one.
    if (folder.empty() || folder.back() != sep) folder += sep;
    return folder;
}

std::string CurrentAppFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // AppFolderOf drops the last path component, so the added x goes and the current folder itself
    // remains.
    if (ec) return AppFolderOf(std::filesystem::current_path().string() + "/x");
    return AppFolderOf(exe.string());
}

}  // namespace radiocps
