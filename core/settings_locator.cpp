#include "core/settings_locator.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/app_context.h"

namespace radiocps {

namespace fs = std::filesystem;

namespace {

std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

bool isFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The first folder holding the file, or none.
std::string findIn(const std::vector<std::string>& folders, const char* name) {
    for (const std::string& folder : folders) {
        const std::string path = withSeparator(folder) + name;
        if (isFile(path)) return path;
    }
    return {};
}

// Why the folder could not be made, found without making it: the nearest folder on its path
// that exists must be a folder the user may write into.
std::error_code whyFolderCannotBeMade(const std::string& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return {};
    for (fs::path at = fs::path(folder).parent_path(); !at.empty(); at = at.parent_path()) {
        const fs::file_status status = fs::status(at, ec);
        if (fs::exists(status)) {
            if (!fs::is_directory(status)) return std::make_error_code(std::errc::not_a_directory);
            if (::access(at.c_str(), W_OK | X_OK) != 0) return {errno, std::generic_category()};
            return {};
        }
        if (at == at.root_path()) break;
    }
    return std::make_error_code(std::errc::no_such_file_or_directory);
}

}  // namespace

std::string SettingsLocation::settingsFolder() const {
    return withSeparator(fs::path(settingsFile).parent_path().string());
}

const char* SettingsModeName(SettingsMode mode) {
    switch (mode) {
        case SettingsMode::Portable:
            return "portable";
        case SettingsMode::User:
            return "user";
        case SettingsMode::Defaults:
            return "defaults";
    }
    return "";
}

SettingsLocation LocateSettings(const SettingsFolders& folders, bool make) {
    SettingsLocation location;
    const std::string appFolder = withSeparator(folders.appFolder);
    if (isFile(appFolder + kSettingsFileName)) {
        location.mode = SettingsMode::Portable;
        location.settingsFile = appFolder + kSettingsFileName;
        location.dataFile = appFolder + kDefaultDataFileName;
        return location;
    }

    // Installed: the data file from the data folders (the program's folder last, so a build
    // folder without Radio.INI still finds its own), named even when missing so that the
    // message of the failed load says where it was looked for.
    std::vector<std::string> dataFolders = folders.dataFolders;
    dataFolders.push_back(appFolder);
    location.dataFile = findIn(dataFolders, kDefaultDataFileName);
    if (location.dataFile.empty())
        location.dataFile = withSeparator(dataFolders.front()) + kDefaultDataFileName;
    const std::string installedIni = findIn(folders.dataFolders, kSettingsFileName);

    const std::string userFolder = withSeparator(folders.userFolder);
    const std::string userIni = userFolder + kSettingsFileName;
    std::error_code ec;
    if (userFolder.empty()) {
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    } else if (!make) {
        // Said as it would be, making nothing.
        ec = whyFolderCannotBeMade(userFolder);
    } else {
        fs::create_directories(userFolder, ec);
        if (!ec && !isFile(userIni) && !installedIni.empty())
            fs::copy_file(installedIni, userIni, fs::copy_options::skip_existing, ec);
    }
    if (!ec) {
        location.mode = SettingsMode::User;
        location.settingsFile = userIni;
        return location;
    }

    location.mode = SettingsMode::Defaults;
    location.settingsFile = installedIni;
    location.writable = false;
    const std::string where = userFolder.empty() ? std::string("(none)") : userFolder;
    location.problemEn = "The settings folder " + where + " cannot be created (" + ec.message() +
                         "). The program runs with the default settings and will not save "
                         "changes to them.";
    location.problemZh = "无法创建设置文件夹 " + where + "（" + ec.message() +
                         "）。程序将使用默认设置运行，对设置的更改不会被保存。";
    return location;
}

}  // namespace radiocps
