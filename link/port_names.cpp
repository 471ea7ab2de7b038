#include "link/port_names.h"

#include <cctype>

#include "core/ini_file.h"

namespace radiocps {

std::string DefaultPortDevice(int port) {
    if (port < kFirstPort || port > kLastPort) return {};
#ifdef _WIN32
    return "COM" + std::to_string(port);
#else
    if (port <= 8) return "/dev/ttyUSB" + std::to_string(port - 1);
    if (port <= 12) return "/dev/ttyACM" + std::to_string(port - 9);
    return "/dev/ttyS" + std::to_string(port - 13);
#endif
}

std::string PortDevice(int port, const std::string& iniPath) {
    if (port < kFirstPort || port > kLastPort) return {};
#ifndef _WIN32
    std::string configured = ReadSetting(kPortsSection, std::to_string(port), iniPath);
    if (!configured.empty()) return configured;
#else
    (void)iniPath;
#endif
    return DefaultPortDevice(port);
}

std::optional<std::string> ResolvePortArgument(const std::string& argument,
                                               const std::string& iniPath) {
    if (argument.empty()) return std::nullopt;
    bool allDigits = argument.size() <= 3;
    for (char c : argument) allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
    if (!allDigits) return argument;
    const int port = std::stoi(argument);
    if (port < kFirstPort || port > kLastPort) return std::nullopt;
    return PortDevice(port, iniPath);
}

}  // namespace radiocps
