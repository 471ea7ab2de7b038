#pragma once
// Copies of what was read from a radio, kept in a backups folder as
// "YYYYMMDD-HHMMSS-<band>-<ESN or noesn>.dat", "-2", "-3", ... before ".dat" when that name is
// taken. A name is claimed atomically (two programs backing up in the same second each get a
// file of their own), and the newest backups are kept: older files of exactly that name form
// are removed, never a backup that a running command still holds and never any other file.

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/memory_image.h"
#include "core/settings_locator.h"

namespace radiocps {

inline constexpr std::size_t kBackupsKept = 200;

// "<folder of the settings file>/backups/".
std::string BackupFolderFor(const std::string& settingsPath);

// Where the program keeps backups: beside its settings file in a portable copy, else in the
// user's data folder (they are data, not settings).
std::string BackupFolderFor(const SettingsLocation& location, const std::string& settingsPath,
                            const std::string& userDataFolder);

// The file name for an image read at `when` (local time) from a radio with that ESN: the band
// from the image's band limits ("136-174", "400-470", "136-174+400-470"), the ESN with every
// character other than letters, digits, '-' and '_' turned into '_', "noesn" when it is empty.
std::string BackupFileName(const MemoryImage& image, const std::string& esn, std::time_t when);

struct BackupSaved {
    std::string path;                  // the file written
    std::optional<std::string> error;  // what went wrong; no file was written then
};

// Writes the image into the folder (created when missing) under the first free name of
// BackupFileName, "-2", "-3", ..., then removes the oldest backups beyond `keep`, sparing the
// file just written, those named in `spare` and those a BackupKeeper of any program holds.
BackupSaved SaveBackup(const std::string& folder, const MemoryImage& image, const std::string& esn,
                       std::time_t when, std::size_t keep = kBackupsKept,
                       const std::vector<std::string>& spare = {});

// The backups of one command or one write in the program: every file it saved is spared when
// a later one prunes the folder, and held while the keeper lives, so that no other program
// pruning the same folder removes it either.
class BackupKeeper {
public:
    explicit BackupKeeper(std::string folder, std::size_t keep = kBackupsKept)
        : folder_(std::move(folder)), keep_(keep) {}
    ~BackupKeeper();
    BackupKeeper(const BackupKeeper&) = delete;
    BackupKeeper& operator=(const BackupKeeper&) = delete;
    BackupSaved save(const MemoryImage& image, const std::string& esn, std::time_t when);
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::size_t keep_;
    std::vector<std::string> saved_;
    std::vector<int> held_;  // open files with a shared lock, one per backup saved
};

// A name of exactly the form SaveBackup gives: the time, a band of the three texts, an ESN of
// 1-16 characters of the safe set or "noesn", and an optional "-N".
struct BackupName {
    std::string stamp;  // "YYYYMMDD-HHMMSS": sorts by time
    int copy = 1;       // 1 for the plain name, N for "-N"
};
std::optional<BackupName> ParseBackupFileName(const std::string& name);
inline bool IsBackupFileName(const std::string& name) {
    return ParseBackupFileName(name).has_value();
}

// True when `path` is a whole backup: a regular file of one image's size.
bool BackupFileIsWhole(const std::string& path);

}  // namespace radiocps
