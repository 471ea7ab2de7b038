#pragma once
// Serial port numbers 1-20 and the devices they stand for. On Windows port n is COMn.
// Elsewhere key n of section [Ports] in Radio.INI names the device; without it ports 1-8 are
// /dev/ttyUSB0-7, 9-12 /dev/ttyACM0-3 and 13-20 /dev/ttyS0-7.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/system_root.h"

namespace radiocps {

inline constexpr int kFirstPort = 1;
inline constexpr int kLastPort = 20;
inline constexpr const char* kPortsSection = "Ports";

// The device of the default list (or COMn on Windows); empty outside 1-20.
std::string DefaultPortDevice(int port);

// The device of port n, looking at [Ports] in the settings file first: where the cable given
// to the port (key "n.cable") is plugged in now, else the device named by key n.
std::string PortDevice(int port, const std::string& iniPath);
// The same with the system's device information under `root` (tests point it at a fixture).
std::string PortDevice(int port, const std::string& iniPath, const SystemRoot& root);

// The stable identity of the cable given to port n ("by-id:...", "serial:...", "usb:..."), or
// empty when the port is known by its device name only.
std::string KeptCable(int port, const std::string& iniPath);

// Gives port n the cable now at `device`: its device name and, for a USB cable, its stable
// identity, so that the port follows the cable when it is plugged in again under another
// name. A device that is no USB cable is kept by its name alone. False when the settings file
// cannot be written.
bool KeepPortCable(int port, const std::string& device, const std::string& identity,
                   const std::string& iniPath);

// A port given on a command line or in a test: a number 1-20, mapped as above, or anything
// else taken as a device path. None for an empty text or a number outside 1-20.
std::optional<std::string> ResolvePortArgument(const std::string& argument,
                                               const std::string& iniPath);

// The device a port path opens: links followed and the path made plain ("/dev/serial/by-id/x"
// and "/dev//ttyUSB0" are both "/dev/ttyUSB0"). A path that does not resolve is made plain.
// Ports are opened, locked and probed by this name, so that one device has one lock.
std::string ResolvedDevice(const std::string& device);

// What makes two port paths the same port: the device they open (a character device by its
// device number, any other file by its file system and inode), or, for a path that names
// nothing yet, its resolved form.
std::string DeviceIdentity(const std::string& device);

// The first two of `devices` (by index, the later one second) that are the same device by
// DeviceIdentity; none when every one is a device of its own. One radio must not be driven
// by two sessions at once.
std::optional<std::pair<std::size_t, std::size_t>> FindSameDevice(
    const std::vector<std::string>& devices);

// Whether the port `argument` names (as ResolvePortArgument reads it) is the device `device`.
bool NamesDevice(const std::string& argument, const std::string& device,
                 const std::string& iniPath);

}  // namespace radiocps
