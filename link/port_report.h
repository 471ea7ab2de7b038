#pragma once
// What the port dialog and `radiocps-cli ports` say about one numbered port:
// the device behind it, what the system reports of it, whether a cable is
// there, and why it cannot be opened. Plain C++: the facts are gathered at the
// edge (link/port_facts) and turned into texts here.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/cable_facts.h"
#include "link/port_blockers.h"

namespace radiocps {

enum class PortOpen {
    Ok,                // opened and closed again
    Missing,           // no such device
    PermissionDenied,  // the user may not read and write the device
    Busy,              // another program has it
    Failed,            // any other error; its text is in openError
};

struct PortFacts {
    int port = 0;
    std::string device;      // as configured; empty when the port number has none
    std::string resolved;    // the device a link points to, when it is one
    std::string ownerGroup;  // the group owning the device file
    PortOpen open = PortOpen::Missing;
    std::string openError;  // the system's text of a failed open
    // From the system's list of serial ports.
    std::string description;
    std::string manufacturer;
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;
    // From the system's device information: the cable, what stands in the way, what to know.
    CableFacts cable;
    std::vector<Blocker> blockers;
    std::vector<Blocker> notes;
    // The cable this port was given (its identity in the settings), and whether the device
    // was found by it; empty when the port is known by its device name only.
    std::string keptCable;
    bool foundByCable = false;
    bool keptCableShared = false;  // not found: twins plugged in now share its serial number
};

struct PortRow {
    int port = 0;
    std::string name;     // "Com 1"
    std::string device;   // "/dev/ttyUSB0", or "/tmp/radio -> /dev/pts/3", with its kept cable
    std::string path;     // the device the port opens: "/dev/ttyUSB0", "/tmp/radio"
    std::string system;   // "USB serial, maker, 0403:6001"
    bool cable = false;   // a USB serial adapter is plugged in behind the port
    bool usable = false;  // it opened
    std::string status;   // ready / why not: the first blocker with its fix
    std::string cause;    // the status's short form: "busy: another program has it"
    std::string chip;     // "FTDI FT232R"
    std::string serial;
    std::string usbPath;
    std::string identity;             // the cable's stable name (CableIdentity)
    std::string keptCable;            // the cable the port was given, if any
    bool foundByCable = false;        // the device is where that cable is now
    std::vector<std::string> advice;  // every blocker and note with its fix
};

// Notes the cable the port was given (its identity, empty for none) and whether the device is
// that cable.
void NoteKeptCable(PortFacts& facts, const std::string& keptCable);
// The same, saying also whether twins under `root` now share the kept cable's serial number.
void NoteKeptCable(PortFacts& facts, const std::string& keptCable, const SystemRoot& root);

// The row's texts in the language (0 English, 1 Chinese).
PortRow DescribePort(const PortFacts& facts, int lang);

// The column titles: port, device, cable, system reports, status.
std::vector<std::string> PortTableHeaders(int lang);

// The rows as a text table, one line per port under a header line; what the system reports is
// escaped as bytes from a device are (printable ASCII as it is, the rest "\xHH").
std::string FormatPortTable(const std::vector<PortRow>& rows, int lang);

// How an open that failed with the C library's error number is read.
PortOpen ClassifyOpenError(int errorNumber);

}  // namespace radiocps
