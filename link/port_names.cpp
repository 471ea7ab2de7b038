/*
 * Turns port numbers into device paths and tells when two paths mean one device. PortDevice tries
 * the kept cable, then the configured name, then the default list, and ResolvePortArgument sends
 * numbers through it. Comparisons go through DeviceIdentity, which follows links first, so
 * differently spelled paths can still match.
 */
#include "link/port_names.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include "core/ini_file.h"
#include "link/cable_facts.h"

namespace radiocps {

std::string DefaultPortDevice(int port) {
    if (port < kFirstPort || port > kLastPort) return {};
#ifdef _WIN32
    return "COM" + std::to_string(port);
#else
    // Each range counts from 0 again: port 10 is 10 - 9, so /dev/ttyACM1.
    if (port <= 8) return "/dev/ttyUSB" + std::to_string(port - 1);
    if (port <= 12) return "/dev/ttyACM" + std::to_string(port - 9);
    return "/dev/ttyS" + std::to_string(port - 13);
#endif
}

namespace {

// Port 3 keeps its device under "3" and its cable's identity under "3.cable", in the same section.
std::string CableKey(int port) { return std::to_string(port) + ".cable"; }

}  // namespace

std::string KeptCable(int port, const std::string& iniPath) {
    if (port < kFirstPort || port > kLastPort) return {};
    return ReadSetting(kPortsSection, CableKey(port), iniPath);
}

bool KeepPortCable(int port, const std::string& device, const std::string& identity,
                   const std::string& iniPath) {
    if (port < kFirstPort || port > kLastPort || device.empty()) return false;
    // A setting that already has the wanted value is not written, so repeating a call needs no
    // write to succeed.
    if (ReadSetting(kPortsSection, std::to_string(port), iniPath) != device &&
        !WriteSetting(kPortsSection, std::to_string(port), device, iniPath))
        return false;
    // An empty identity is written over an old one too, so the port stops following its former
    // cable.
    if (KeptCable(port, iniPath) == identity) return true;
    return WriteSetting(kPortsSection, CableKey(port), identity, iniPath);
}

std::string PortDevice(int port, const std::string& iniPath) {
    return PortDevice(port, iniPath, SystemRoot("/"));
}

std::string PortDevice(int port, const std::string& iniPath, const SystemRoot& root) {
    if (port < kFirstPort || port > kLastPort) return {};
#ifndef _WIN32
    // The cable given to the port, wherever it is plugged in now.
    if (const std::string cable = KeptCable(port, iniPath); !cable.empty())
        if (const auto device = FindCable(root, cable)) return *device;
    // Also reached when a kept cable is not found now; the port then goes by its configured name.
    std::string configured = ReadSetting(kPortsSection, std::to_string(port), iniPath);
    if (!configured.empty()) return configured;
#else
    (void)iniPath;
    (void)root;
#endif
    return DefaultPortDevice(port);
}

std::optional<std::string> ResolvePortArgument(const std::string& argument,
                                               const std::string& iniPath) {
    if (argument.empty()) return std::nullopt;
    // At most three digits count as a number, which keeps std::stoi in range: "007" is port 7,
    // "21" gives none, and "1234" is taken as a device path.
    bool allDigits = argument.size() <= 3;
    for (char c : argument) allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
    if (!allDigits) return argument;
    const int port = std::stoi(argument);
    if (port < kFirstPort || port > kLastPort) return std::nullopt;
    return PortDevice(port, iniPath);
}

std::string ResolvedDevice(const std::string& device) {
#ifdef _WIN32
    return device;  // COMn names no file
#else
    if (device.empty()) return device;
    namespace fs = std::filesystem;
    std::error_code ec;
    // The part of the path that exists is resolved and the rest kept, so an unplugged device still
    // gets a usable name. On an error, such as a loop of links, the path is only tidied as text.
    const fs::path resolved = fs::weakly_canonical(fs::path(device), ec);
    if (ec || resolved.empty()) return fs::path(device).lexically_normal().string();
    return resolved.string();
#endif
}

std::string DeviceIdentity(const std::string& device) {
    const std::string resolved = ResolvedDevice(device);
#ifndef _WIN32
    struct stat st {};
    if (!resolved.empty() && ::stat(resolved.c_str(), &st) == 0) {
        // The device number, unlike the inode, is the same for two nodes made for one device.
        if (S_ISCHR(st.st_mode)) return "char:" + std::to_string(st.st_rdev);
        return "file:" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    }
#endif
    return "path:" + resolved;
}

std::optional<std::pair<std::size_t, std::size_t>> FindSameDevice(
    const std::vector<std::string>& devices) {
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        // emplace leaves an existing entry alone, so `same` points at the earlier index: for
        // "/dev/ttyUSB0", "/dev/ttyS0", "/dev//ttyUSB0" the result is 0 and 2.
        const auto [same, added] = seen.emplace(DeviceIdentity(devices[i]), i);
        if (!added) return std::pair{same->second, i};
    }
    return std::nullopt;
}

bool NamesDevice(const std::string& argument, const std::string& device,
                 const std::string& iniPath) {
    const auto named = ResolvePortArgument(argument, iniPath);
    return named && DeviceIdentity(*named) == DeviceIdentity(device);
}

}  // namespace radiocps
