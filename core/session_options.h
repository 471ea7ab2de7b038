#pragma once
// How the program talks to radios beyond the transfer itself, section [Options] of Radio.INI:
// read the radio back after writing, and keep a backup of the radio before writing. Both are
// on unless the file says 0.

#include <string>

namespace radiocps {

inline constexpr const char* kOptionsSection = "Options";

struct SessionOptions {
    bool VerifyAfterWrite = true;
    bool BackupBeforeWrite = true;
};

SessionOptions ReadSessionOptions(const std::string& iniPath);
// False when the file cannot be written.
bool WriteSessionOptions(const SessionOptions& options, const std::string& iniPath);

}  // namespace radiocps
