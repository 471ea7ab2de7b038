#include "link/backup_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "core/atomic_file.h"
#include "core/band_limits.h"

namespace radiocps {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBandTexts[] = {"136-174+400-470", "136-174", "400-470"};
constexpr std::size_t kLongestEsn = 16;  // the radio's ESN block holds 16 characters
constexpr int kMostCopies = 9999;        // "-9999": a second cannot hold more backups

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

bool SafeEsnChar(unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; }

std::string SafeEsn(const std::string& esn) {
    if (esn.empty()) return "noesn";
    std::string safe;
    for (unsigned char c : esn) safe += SafeEsnChar(c) ? char(c) : '_';
    return safe;
}

bool IsSafeEsn(std::string_view text) {
    return !text.empty() && text.size() <= kLongestEsn &&
           std::all_of(text.begin(), text.end(), [](char c) { return SafeEsnChar(c); });
}

bool Digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

int Number(std::string_view digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

// "YYYYMMDD-HHMMSS" with each part in its range.
bool IsStamp(std::string_view s) {
    if (s.size() != 15 || s[8] != '-' || !Digits(s.substr(0, 8)) || !Digits(s.substr(9)))
        return false;
    const int month = Number(s.substr(4, 2)), day = Number(s.substr(6, 2));
    const int hour = Number(s.substr(9, 2)), minute = Number(s.substr(11, 2));
    const int second = Number(s.substr(13, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59 &&
           second <= 60;
}

void FlushFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The image in a file of its own in the folder, flushed, under a name no other program uses.
std::optional<std::string> WriteTemporary(const fs::path& folder, const std::string& name,
                                          const MemoryImage& image, fs::path& temp) {
    static std::atomic<unsigned> counter{0};
    temp = folder / ("." + name + "." + std::to_string(::getpid()) + "." +
                     std::to_string(counter++) + ".tmp");
    return WriteFileAtomically(temp.string(), image.bytes().data(), image.size());
}

// Gives the temporary file the first free name of `stem`.dat, `stem`-2.dat, ...: a hard link
// fails when the name exists, so no other program's backup is ever replaced. Where the file
// system has no hard links the name is created exclusively first and the file renamed onto it.
std::optional<std::string> Claim(const fs::path& folder, const std::string& stem,
                                 const fs::path& temp, fs::path& claimed) {
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        claimed = folder / (copy == 1 ? stem + ".dat" : stem + "-" + std::to_string(copy) + ".dat");
        if (::link(temp.c_str(), claimed.c_str()) == 0) {
            ::unlink(temp.c_str());
            return std::nullopt;
        }
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK &&
            errno != ENOSYS)
            return std::strerror(errno);
        const int fd = ::open(claimed.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return std::strerror(errno);
        }
        ::close(fd);
        if (::rename(temp.c_str(), claimed.c_str()) != 0) {
            const int error = errno;
            ::unlink(claimed.c_str());
            return std::strerror(error);
        }
        return std::nullopt;
    }
    return std::strerror(EEXIST);
}

// A backup that a running command still stands on is held by a shared lock on its file, taken
// before the file has its name; another command's pruning passes over it. -1 when the system
// refuses the lock: the backup is then kept as before, only not guarded.
int HoldFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes a backup no running command holds; links are never followed.
bool RemoveUnlessHeld(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    std::error_code ec;
    const bool removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && fs::remove(path, ec);
    ::close(fd);
    return removed;
}

void RemoveOldBackups(const fs::path& folder, std::size_t keep,
                      const std::vector<std::string>& spare) {
    struct Found {
        BackupName name;
        fs::path path;
    };
    std::error_code ec;
    std::vector<Found> found;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // The program makes no links: one of a backup's name is the user's.
        if (entry.is_symlink(ec)) continue;
        auto name = ParseBackupFileName(entry.path().filename().string());
        if (name && BackupFileIsWhole(entry.path().string()))
            found.push_back({*name, entry.path()});
    }
    if (found.size() <= keep) return;
    // Oldest first by the time in the name; "-2", "-3" after the plain name of that second.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.name.stamp, a.name.copy, a.path) <
               std::tie(b.name.stamp, b.name.copy, b.path);
    });
    auto spared = [&](const fs::path& path) {
        for (const std::string& s : spare)
            if (fs::equivalent(path, s, ec)) return true;
        return false;
    };
    std::size_t left = found.size();
    for (const Found& f : found) {
        if (left <= keep) break;
        if (spared(f.path)) continue;
        if (RemoveUnlessHeld(f.path)) --left;
    }
}

}  // namespace

std::string BackupFolderFor(const std::string& settingsPath) {
    fs::path folder = fs::path(settingsPath).parent_path();
    if (folder.empty()) folder = ".";
    return (folder / "backups").string() + "/";
}

std::string BackupFolderFor(const SettingsLocation& location, const std::string& settingsPath,
                            const std::string& userDataFolder) {
    if (location.mode != SettingsMode::Portable && !userDataFolder.empty())
        return (fs::path(userDataFolder) / "backups").string() + "/";
    return BackupFolderFor(settingsPath);
}

std::string BackupFileName(const MemoryImage& image, const std::string& esn, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(stamp) + "-" + BandText(image) + "-" + SafeEsn(esn) + ".dat";
}

std::optional<BackupName> ParseBackupFileName(const std::string& name) {
    std::string_view rest(name);
    if (rest.size() < 20 || !rest.ends_with(".dat") || !IsStamp(rest.substr(0, 15)) ||
        rest[15] != '-')
        return std::nullopt;
    BackupName parsed{std::string(rest.substr(0, 15)), 1};
    rest = rest.substr(16, rest.size() - 16 - 4);
    bool band = false;
    for (std::string_view text : kBandTexts) {
        if (rest.size() > text.size() && rest.starts_with(text) && rest[text.size()] == '-') {
            rest.remove_prefix(text.size() + 1);
            band = true;
            break;
        }
    }
    if (!band) return std::nullopt;
    // "<ESN>-N": N from 2, no leading zero.
    const std::size_t dash = rest.rfind('-');
    if (dash != std::string_view::npos && IsSafeEsn(rest.substr(0, dash))) {
        const std::string_view copy = rest.substr(dash + 1);
        if (Digits(copy) && copy.size() <= 4 && copy[0] != '0' && Number(copy) >= 2) {
            parsed.copy = Number(copy);
            return parsed;
        }
    }
    if (!IsSafeEsn(rest)) return std::nullopt;
    return parsed;
}

bool BackupFileIsWhole(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && fs::file_size(path, ec) == MemoryImage::size() && !ec;
}

namespace {

// SaveBackup, the new file held (`held`, -1 when it is not) until the caller closes it.
BackupSaved SaveHeld(const std::string& folder, const MemoryImage& image, const std::string& esn,
                     std::time_t when, std::size_t keep, const std::vector<std::string>& spare,
                     int& held) {
    held = -1;
    std::error_code ec;
    const fs::path dir(folder);
    fs::create_directories(dir, ec);
    if (ec) return {folder, ec.message()};
    const std::string name = BackupFileName(image, esn, when);
    fs::path temp, claimed = dir / name;
    if (auto error = WriteTemporary(dir, name, image, temp)) return {claimed.string(), error};
    held = HoldFile(temp);
    if (auto error = Claim(dir, name.substr(0, name.size() - 4), temp, claimed)) {
        ::unlink(temp.c_str());
        if (held >= 0) ::close(held);
        held = -1;
        return {claimed.string(), error};
    }
    FlushFolder(dir);
    std::vector<std::string> spared = spare;
    spared.push_back(claimed.string());
    RemoveOldBackups(dir, keep, spared);
    return {claimed.string(), std::nullopt};
}

}  // namespace

BackupSaved SaveBackup(const std::string& folder, const MemoryImage& image, const std::string& esn,
                       std::time_t when, std::size_t keep, const std::vector<std::string>& spare) {
    int held = -1;
    BackupSaved saved = SaveHeld(folder, image, esn, when, keep, spare, held);
    if (held >= 0) ::close(held);
    return saved;
}

BackupKeeper::~BackupKeeper() {
    for (const int fd : held_) ::close(fd);
}

BackupSaved BackupKeeper::save(const MemoryImage& image, const std::string& esn, std::time_t when) {
    int held = -1;
    BackupSaved saved = SaveHeld(folder_, image, esn, when, keep_, saved_, held);
    if (!saved.error) saved_.push_back(saved.path);
    if (held >= 0) held_.push_back(held);
    return saved;
}

}  // namespace radiocps
