#pragma once
// The system's device information (sysfs, /dev, /etc/group, /proc) read under a root folder:
// "/" on a running system, a fixture tree in tests. Every path given here is absolute as the
// system names it ("/sys/class/tty"); it is looked up under the root.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace radiocps {

class SystemRoot {
public:
    explicit SystemRoot(std::string root = "/");

    const std::string& root() const { return root_; }
    bool isSystem() const { return root_ == "/"; }
    // The file under the root: "/sys/x" -> "<root>/sys/x".
    std::string path(const std::string& systemPath) const;

    // The file's text with blanks and line ends at either end removed; none when unreadable.
    std::optional<std::string> readText(const std::string& systemPath) const;
    // Where a link points, as written in it; none when it is no link.
    std::optional<std::string> readLink(const std::string& systemPath) const;
    // The names in a folder, sorted; empty when it is no folder.
    std::vector<std::string> list(const std::string& systemPath) const;
    bool exists(const std::string& systemPath) const;
    // The folder a path leads to with every link followed, as a system path; none when it
    // leads nowhere or out of the root.
    std::optional<std::string> canonical(const std::string& systemPath) const;

private:
    std::string root_;
};

// At most `cap` bytes of a regular file; none for anything else (a FIFO another user left at a
// lock file's name would block a plain read for ever, a device would never end).
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t cap);

// A text the system holds for a device or a program (an adapter's own strings, a program's
// name) with control characters turned into '?', so that no terminal takes them for commands.
std::string WithoutControls(std::string text);

// The last part of a path: "/dev/ttyUSB0" -> "ttyUSB0".
std::string BaseName(const std::string& path);

}  // namespace radiocps
