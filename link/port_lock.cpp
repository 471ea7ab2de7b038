/*
 * Finds the live process that holds a device's lock file. PortLockHolder builds the file's name
 * from the device path, looks for it in each folder in turn and parses what it reads, until a
 * number belongs to a process that still exists.
 */
#include "link/port_lock.h"

#include <signal.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "link/system_root.h"

namespace radiocps {

namespace {

std::optional<long> ProcessIdIn(const std::string& path) {
    // A lock file holds a process number; anyone may leave a FIFO or a huge file at its name.
    const std::optional<std::string> text = ReadRegularFile(path, 64);
    if (!text) return std::nullopt;
    return ProcessIdInLockText(*text);
}

// Signal 0 delivers nothing and only tests for the process; EPERM means it exists but belongs to
// another user.
bool Alive(long pid) { return ::kill(pid_t(pid), 0) == 0 || errno == EPERM; }

}  // namespace

const std::vector<std::string>& PortLockFolders() {
    static const std::vector<std::string> folders = {
        "/var/lock", "/etc/locks",        "/var/spool/locks", "/var/spool/uucp",
        "/tmp",      "/var/tmp",          "/var/lock/lockdev", "/run/lock"};
    return folders;
}

// A text number, maybe padded with blanks.
std::optional<long> ProcessIdInLockText(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    long pid = 0;
    bool digits = false;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && pid < 1L << 30;
         ++at, digits = true)
        pid = pid * 10 + (text[at] - '0');
    // "  1234\n" gives 1234; "abc", "0" and an empty text give none.
    if (!digits || pid <= 0) return std::nullopt;
    return pid;
}

std::string PortLockFileName(const std::string& devicePath) {
    // "/dev/pts/3" becomes "LCK..pts_3", while "/tmp/radio" becomes "LCK.._tmp_radio".
    std::string name = devicePath.starts_with("/dev/") ? devicePath.substr(5) : devicePath;
    for (char& c : name)
        if (c == '/') c = '_';
    return "LCK.." + name;
}

std::optional<long> PortLockHolder(const std::string& devicePath) {
    if (devicePath.empty()) return std::nullopt;
    const std::string name = PortLockFileName(devicePath);
    for (const std::string& folder : PortLockFolders()) {
        const auto pid = ProcessIdIn(folder + "/" + name);
        // A stale lock does not end the search, as a later folder may hold a live one.
        if (pid && Alive(*pid)) return pid;
    }
    return std::nullopt;
}

}  // namespace radiocps
