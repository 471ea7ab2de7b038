#include "link/backup_store.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/band_limits.h"
#include "core/data_file.h"

namespace radiocps {

namespace fs = std::filesystem;

namespace {

std::string BandText(const MemoryImage& image) {
    BandState bands;
    ReadBandLimits(image, bands);
    auto range = [&](int band) {
        return std::to_string(bands.Limits.lower[band]) + "-" +
               std::to_string(bands.Limits.upper[band]);
    };
    if (bands.Limits.isEmpty(1)) return range(0);
    if (bands.Limits.isEmpty(0)) return range(1);
    return range(0) + "+" + range(1);
}

std::string SafeEsn(const std::string& esn) {
    if (esn.empty()) return "noesn";
    std::string safe;
    for (unsigned char c : esn) safe += std::isalnum(c) || c == '-' || c == '_' ? char(c) : '_';
    return safe;
}

void RemoveOldBackups(const fs::path& folder, std::size_t keep) {
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && IsBackupFileName(name)) names.push_back(name);
    }
    if (names.size() <= keep) return;
    // The time stamp leads the name, so the oldest sort first.
    std::sort(names.begin(), names.end());
    for (std::size_t i = 0; i + keep < names.size(); ++i) fs::remove(folder / names[i], ec);
}

}  // namespace

std::string BackupFolderFor(const std::string& settingsPath) {
    fs::path folder = fs::path(settingsPath).parent_path();
    if (folder.empty()) folder = ".";
    return (folder / "backups").string() + "/";
}

std::string BackupFileName(const MemoryImage& image, const std::string& esn, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(stamp) + "-" + BandText(image) + "-" + SafeEsn(esn) + ".dat";
}

bool IsBackupFileName(const std::string& name) {
    if (name.size() < 20 || name.substr(name.size() - 4) != ".dat") return false;
    for (std::size_t i = 0; i < 15; ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(name[i]));
        if (i == 8 ? name[i] != '-' : !digit) return false;
    }
    return name[15] == '-';
}

BackupSaved SaveBackup(const std::string& folder, const MemoryImage& image, const std::string& esn,
                       std::time_t when, std::size_t keep) {
    std::error_code ec;
    const fs::path dir(folder);
    fs::create_directories(dir, ec);
    if (ec) return {folder, ec.message()};
    const std::string name = BackupFileName(image, esn, when);
    const std::string stem = name.substr(0, name.size() - 4);
    fs::path path = dir / name;
    for (int n = 2; fs::exists(path, ec); ++n)
        path = dir / (stem + "-" + std::to_string(n) + ".dat");
    if (auto error = SaveImageFile(image, path.string())) return {path.string(), error};
    RemoveOldBackups(dir, keep);
    return {path.string(), std::nullopt};
}

}  // namespace radiocps
