#pragma once
// What stands between the user and a port: a group the user is not in (or joined without
// logging in again), a device only root may open because the cable's udev rule is missing,
// another program holding it, a service known to take such cables, or no cable at all; and
// notes on chips and services that may spoil a transfer. Read from the system's device
// information under a SystemRoot (device files, /etc/group, /etc/passwd, /proc), so tests
// point it at a fixture tree. Each cause has one wording (port_report).

#include <string>
#include <vector>

#include "link/cable_facts.h"
#include "link/system_root.h"

namespace radiocps {

enum class PortOpen;

enum class BlockerKind {
    NotInGroup,       // the device's group; fix: adduser, then log in again
    GroupNeedsLogin,  // in the group file, not yet in the session's groups
    RootOnly,         // owner-only mode or group root: the cable's udev rule is missing
    OtherUsersDevice, // owned by another user (their terminal): only they may open it
    AccessRefused,    // the modes allow the user, yet the system refuses (ACL, security module)
    HeldByProgram,    // program and pid when the system tells
    HeldByRadiocps,   // another radiocps session
    HeldByModemManager,
    BrailleService,   // a braille display service takes CH34x cables
    NoCable,          // nothing at the device; `seen` lists the cables there are
    NoDevice,         // the port number has no device
    // Notes: the port opens, but a transfer may still fail.
    ChipRefused,         // a PL2303 variant its makers' newer drivers refuse
    ChipIdErased,        // an FT232R copy whose product id was erased
    ModemManagerProbes,  // ModemManager runs and may probe the port
};

struct Blocker {
    BlockerKind kind = BlockerKind::NoCable;
    std::string group;    // NotInGroup, GroupNeedsLogin; RootOnly: the rule's (empty: uaccess)
    std::string owner;    // OtherUsersDevice: the user's name (or uid)
    std::string device;   // AccessRefused: the device to look at
    std::string program;  // HeldBy*: the program's name, when known
    long pid = 0;         // HeldBy*: 0 when unknown
    std::string mode;     // RootOnly: "0600", or "0660 group root"; AccessRefused: "0660 root:dialout"
    std::string ruleMatch;  // RootOnly, ModemManager*: `ATTRS{idVendor}=="0403", ...`
    std::vector<std::string> seen;  // NoCable: the USB serial cables the system has now
    std::string chip;               // ChipRefused, BrailleService
};

// One program of the process table, with the devices it holds open.
struct RunningProgram {
    long pid = 0;
    std::string name;
    std::vector<std::string> openDevices;  // "/dev/ttyUSB0"
};

// The programs under <root>/proc; with `withDevices` the tty devices each holds open (only
// those the system lets this user see).
std::vector<RunningProgram> ReadPrograms(const SystemRoot& root, bool withDevices);

// The user this process runs as, and the groups of its login session.
struct ProcessAccount {
    long uid = -1;
    std::string name;
    std::vector<long> groups;  // primary and supplementary, as the session has them
};
ProcessAccount ReadProcessAccount(const SystemRoot& root);

struct PortDiagnosis {
    std::vector<Blocker> blockers;  // why it does not open, first the one to fix first
    std::vector<Blocker> notes;     // what may spoil a transfer on a port that opens
};

// Why the device at `device` gives `open` (the outcome of a real open, or of the lock and
// permission checks), and what to know of it when it opens. `programs` is ReadPrograms' table;
// `self` is this process's id (a lock held by it is a session of this program).
PortDiagnosis DiagnosePort(const SystemRoot& root, const std::string& device, PortOpen open,
                           const CableFacts& cable, const std::vector<RunningProgram>& programs,
                           long self);

// The program holding the lock file of the device under the root's lock folders, when it
// lives: its pid, 0 when none.
long LockHolderUnder(const SystemRoot& root, const std::string& device);

}  // namespace radiocps
