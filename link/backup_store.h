#pragma once
// Copies of what was read from a radio, kept in a backups folder beside the settings file as
// "YYYYMMDD-HHMMSS-<band>-<ESN or noesn>.dat". Each file is written atomically; the newest
// ones are kept and older backups are removed, never any other file of the folder.

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>

#include "core/memory_image.h"

namespace radiocps {

inline constexpr std::size_t kBackupsKept = 200;

// "<folder of the settings file>/backups/".
std::string BackupFolderFor(const std::string& settingsPath);

// The file name for an image read at `when` (local time) from a radio with that ESN: the band
// from the image's band limits ("136-174", "400-470", "136-174+400-470"), the ESN with every
// character other than letters, digits, '-' and '_' turned into '_', "noesn" when it is empty.
std::string BackupFileName(const MemoryImage& image, const std::string& esn, std::time_t when);

struct BackupSaved {
    std::string path;                  // the file written
    std::optional<std::string> error;  // what went wrong; no file was written then
};

// Writes the image into the folder (created when missing) under BackupFileName, with "-2",
// "-3", ... before ".dat" when that name is taken, then removes all but the newest `keep`.
BackupSaved SaveBackup(const std::string& folder, const MemoryImage& image, const std::string& esn,
                       std::time_t when, std::size_t keep = kBackupsKept);

// True for names SaveBackup gives.
bool IsBackupFileName(const std::string& name);

}  // namespace radiocps
