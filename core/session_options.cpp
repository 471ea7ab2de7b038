/*
 * Converts the two switches between SessionOptions and their INI keys, as "1" or "0".
 */
#include "core/session_options.h"

#include "core/ini_file.h"

namespace radiocps {

namespace {

bool ReadSwitch(const std::string& key, const std::string& iniPath) {
    // Only "0" turns a switch off; a missing file or key reads as empty and so counts as on.
    return ReadSetting(kOptionsSection, key, iniPath) != "0";
}

}  // namespace

SessionOptions ReadSessionOptions(const std::string& iniPath) {
    SessionOptions options;
    options.VerifyAfterWrite = ReadSwitch("VerifyAfterWrite", iniPath);
    options.BackupBeforeWrite = ReadSwitch("BackupBeforeWrite", iniPath);
    return options;
}

bool WriteSessionOptions(const SessionOptions& options, const std::string& iniPath) {
    // Stops at the first failure, so a false result can leave the first key already written.
    return WriteSetting(kOptionsSection, "VerifyAfterWrite", options.VerifyAfterWrite ? "1" : "0",
                        iniPath) &&
           WriteSetting(kOptionsSection, "BackupBeforeWrite", options.BackupBeforeWrite ? "1" : "0",
                        iniPath);
}

}  // namespace radiocps
