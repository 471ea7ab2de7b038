#pragma once
// Serial ports are locked by a file "LCK..<name>" in the system's lock folder that holds the
// locking program's process id (the serial layer locks our own ports this way, and so do the
// common terminal programs). A port whose lock names a live program is in use: it is neither
// opened nor given new line settings.

#include <optional>
#include <string>
#include <vector>

namespace radiocps {

// The lock file's name for a device path: "/dev/ttyUSB0" -> "LCK..ttyUSB0", any other path
// with its '/' turned into '_'.
std::string PortLockFileName(const std::string& devicePath);

// The folders lock files are kept in, in the order the serial layer looks.
const std::vector<std::string>& PortLockFolders();

// The process id written at the start of a lock file's text, if any.
std::optional<long> ProcessIdInLockText(const std::string& text);

// The process id of the live program that holds the lock of the device (its resolved path),
// or none.
std::optional<long> PortLockHolder(const std::string& devicePath);

}  // namespace radiocps
