#include "link/port_blockers.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "link/port_lock.h"
#include "link/port_report.h"

namespace radiocps {

namespace {

// The groups that give serial ports and nothing else: the only ones a user is advised to join.
bool IsSerialPortGroup(const std::string& name) {
    return name == "dialout" || name == "uucp" || name == "serial";
}

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isdigit((unsigned char)c); });
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// "/etc/group" as name, gid and members.
struct GroupEntry {
    std::string name;
    long gid = -1;
    std::vector<std::string> members;
};

std::vector<GroupEntry> ReadGroups(const SystemRoot& root) {
    std::vector<GroupEntry> groups;
    const std::string text = root.readText("/etc/group").value_or("");
    for (const std::string& line : Split(text, '\n')) {
        const auto fields = Split(line, ':');
        if (fields.size() < 3 || !AllDigits(fields[2])) continue;
        if (fields[2].size() > 9) continue;
        GroupEntry g{WithoutControls(fields[0]), std::stol(fields[2]), {}};
        if (fields.size() > 3)
            for (const std::string& m : Split(fields[3], ','))
                if (!m.empty()) g.members.push_back(m);
        groups.push_back(std::move(g));
    }
    return groups;
}

// The name of the user with that uid in /etc/passwd; empty when it has none.
std::string UserNameOf(const SystemRoot& root, long uid) {
    for (const std::string& line : Split(root.readText("/etc/passwd").value_or(""), '\n')) {
        const auto fields = Split(line, ':');
        if (fields.size() > 2 && AllDigits(fields[2]) && fields[2].size() <= 9 &&
            std::stol(fields[2]) == uid)
            return WithoutControls(fields[0]);
    }
    return {};
}

// The group a cable's udev rule gives it to: the system's serial-port group, dialout or uucp;
// none when it has neither (the rule then gives the cable to the user at the seat).
const GroupEntry* RuleGroup(const std::vector<GroupEntry>& groups) {
    for (const char* name : {"dialout", "uucp"})
        for (const GroupEntry& g : groups)
            if (g.name == name) return &g;
    return nullptr;
}

// Modes and owners as the device file has them (through links), none when it is not there.
struct DeviceAccess {
    unsigned mode = 0;
    long uid = -1;
    long gid = -1;
};

std::optional<DeviceAccess> StatDevice(const SystemRoot& root, const std::string& device) {
    struct stat st {};
    if (::stat(root.path(device).c_str(), &st) != 0) return std::nullopt;
    return DeviceAccess{unsigned(st.st_mode & 07777), long(st.st_uid), long(st.st_gid)};
}

std::string Octal(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode);
    return text;
}

// The match of a udev rule line for the cable: its USB ids, else its kernel name; empty for a
// name no rule should quote (a file somewhere, a name with quotes or blanks).
std::string RuleMatch(const CableFacts& cable) {
    if (cable.vendorId && cable.productId) {
        const std::string ids = UsbIds(cable);
        return "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"" + ids.substr(0, 4) +
               "\", ATTRS{idProduct}==\"" + ids.substr(5) + "\"";
    }
    const bool plain = !cable.tty.empty() &&
                       std::all_of(cable.tty.begin(), cable.tty.end(), [](char c) {
                           return std::isalnum((unsigned char)c) || c == '_' || c == '-' || c == '.';
                       });
    if (!plain || !cable.tty.starts_with("tty")) return {};
    return "SUBSYSTEM==\"tty\", KERNEL==\"" + cable.tty + "\"";
}

bool IsPseudoTerminal(const std::string& device) { return device.starts_with("/dev/pts/"); }

const RunningProgram* ProgramNamed(const std::vector<RunningProgram>& programs,
                                   const std::string& name) {
    for (const RunningProgram& p : programs)
        if (p.name == name) return &p;
    return nullptr;
}

bool IsRadiocps(const std::string& name) { return name == "radiocps" || name == "radiocps-cli"; }

Blocker Holder(long pid, const std::string& name, long self, const CableFacts& cable) {
    Blocker b;
    b.pid = pid;
    b.program = name;
    if (pid == self || IsRadiocps(name)) b.kind = BlockerKind::HeldByRadiocps;
    else if (name == "ModemManager") b.kind = BlockerKind::HeldByModemManager;
    else b.kind = BlockerKind::HeldByProgram;
    if (b.kind == BlockerKind::HeldByModemManager) b.ruleMatch = RuleMatch(cable);
    return b;
}

// The programs that hold the device: the lock's owner first, then those with it open.
std::vector<Blocker> Holders(const SystemRoot& root, const std::string& device,
                             const CableFacts& cable, const std::vector<RunningProgram>& programs,
                             long self) {
    std::vector<Blocker> holders;
    auto nameOf = [&](long pid) {
        for (const RunningProgram& p : programs)
            if (p.pid == pid) return p.name;
        return WithoutControls(
            root.readText("/proc/" + std::to_string(pid) + "/comm").value_or(""));
    };
    if (const long pid = LockHolderUnder(root, device))
        holders.push_back(Holder(pid, nameOf(pid), self, cable));
    for (const RunningProgram& p : programs) {
        if (p.pid == self) continue;
        const bool holds = std::find(p.openDevices.begin(), p.openDevices.end(), device) !=
                           p.openDevices.end();
        const bool listed = std::any_of(holders.begin(), holders.end(),
                                        [&](const Blocker& b) { return b.pid == p.pid; });
        if (holds && !listed) holders.push_back(Holder(p.pid, p.name, self, cable));
    }
    return holders;
}

// Why the user may not open the device, by its mode, owner and group and the user's groups.
std::vector<Blocker> AccessBlockers(const SystemRoot& root, const std::string& device,
                                    const CableFacts& cable) {
    const auto access = StatDevice(root, device);
    const ProcessAccount account = ReadProcessAccount(root);
    if (!access || account.uid == 0) return {};
    const auto groups = ReadGroups(root);
    std::string groupName = std::to_string(access->gid);
    const GroupEntry* group = nullptr;
    for (const GroupEntry& g : groups)
        if (g.gid == access->gid) group = &g, groupName = g.name;
    const bool inSession = std::find(account.groups.begin(), account.groups.end(), access->gid) !=
                           account.groups.end();
    const bool ownerMay = access->uid == account.uid && (access->mode & 0600) == 0600;
    const bool groupMay = (access->mode & 0060) == 0060;
    const bool othersMay = (access->mode & 0006) == 0006;
    if (ownerMay || othersMay || (groupMay && inSession)) return {};
    std::vector<Blocker> blockers;
    const bool serialGroup = groupMay && access->gid != 0 && IsSerialPortGroup(groupName);
    // Another user's device (their terminal, a pty of their program, root's too): no rule or
    // group helps.
    if (!serialGroup && !cable.isUsb() && access->uid != account.uid &&
        (access->uid != 0 || IsPseudoTerminal(device))) {
        Blocker b;
        b.kind = BlockerKind::OtherUsersDevice;
        b.owner = UserNameOf(root, access->uid);
        if (b.owner.empty()) b.owner = "uid " + std::to_string(access->uid);
        return {b};
    }
    // A group that grants nothing, root's own, or one that grants more than serial ports
    // (sudo, disk, tty, ...): only a rule for the cable helps; never advise joining those.
    if (!serialGroup) {
        Blocker b;
        b.kind = BlockerKind::RootOnly;
        b.mode = Octal(access->mode & 0777);
        if (groupMay) b.mode += " " + groupName;
        b.ruleMatch = RuleMatch(cable);
        const GroupEntry* ruleGroup = RuleGroup(groups);
        if (ruleGroup) b.group = ruleGroup->name;
        blockers.push_back(b);
        // The rule gives the cable to that group: the user must be in it too.
        if (!ruleGroup) return blockers;
        group = ruleGroup;
        groupName = ruleGroup->name;
        if (std::find(account.groups.begin(), account.groups.end(), ruleGroup->gid) !=
            account.groups.end())
            return blockers;
    }
    const bool listed = group && std::find(group->members.begin(), group->members.end(),
                                           account.name) != group->members.end();
    Blocker b;
    b.kind = listed ? BlockerKind::GroupNeedsLogin : BlockerKind::NotInGroup;
    b.group = groupName;
    blockers.push_back(b);
    return blockers;
}

// Refused although the modes allow the user (or this runs as root): say so, with where to look,
// rather than advise a group that would change nothing.
Blocker RefusedAlthoughAllowed(const SystemRoot& root, const std::string& device) {
    Blocker b;
    b.kind = BlockerKind::AccessRefused;
    b.device = device;
    if (const auto access = StatDevice(root, device)) {
        std::string owner = UserNameOf(root, access->uid);
        if (owner.empty()) owner = std::to_string(access->uid);
        std::string group = std::to_string(access->gid);
        for (const GroupEntry& g : ReadGroups(root))
            if (g.gid == access->gid) group = g.name;
        b.mode = Octal(access->mode & 0777) + " " + owner + ":" + group;
    }
    return b;
}

std::string SeenText(const CableFacts& c, bool withTty) {
    std::string text = withTty ? "/dev/" + c.tty + " (" : "";
    text += c.chip.empty() ? std::string("USB serial") : c.chip;
    text += ", " + UsbIds(c);
    if (!c.usbPath.empty()) text += ", USB " + c.usbPath;
    return withTty ? text + ")" : text;
}

}  // namespace

std::vector<RunningProgram> ReadPrograms(const SystemRoot& root, bool withDevices) {
    std::vector<RunningProgram> programs;
    for (const std::string& entry : root.list("/proc")) {
        if (!AllDigits(entry) || entry.size() > 9) continue;
        RunningProgram p;
        p.pid = std::stol(entry);
        const std::string folder = "/proc/" + entry;
        p.name = WithoutControls(root.readText(folder + "/comm").value_or(""));
        if (withDevices) {
            for (const std::string& fd : root.list(folder + "/fd")) {
                const auto target = root.readLink(folder + "/fd/" + fd);
                if (target && target->starts_with("/dev/tty")) p.openDevices.push_back(*target);
                else if (target && target->starts_with("/dev/pts/")) p.openDevices.push_back(*target);
            }
        }
        programs.push_back(std::move(p));
    }
    return programs;
}

ProcessAccount ReadProcessAccount(const SystemRoot& root) {
    ProcessAccount account;
    const std::string status = root.readText("/proc/self/status").value_or("");
    for (const std::string& line : Split(status, '\n')) {
        std::istringstream in(line.substr(line.find(':') == std::string::npos
                                              ? line.size()
                                              : line.find(':') + 1));
        if (line.starts_with("Uid:")) in >> account.uid;
        if (line.starts_with("Gid:") || line.starts_with("Groups:")) {
            long gid;
            while (in >> gid)
                if (std::find(account.groups.begin(), account.groups.end(), gid) ==
                    account.groups.end())
                    account.groups.push_back(gid);
            if (line.starts_with("Gid:")) account.groups.resize(std::min<std::size_t>(
                                              account.groups.size(), 1));
        }
    }
    account.name = UserNameOf(root, account.uid);
    return account;
}

long LockHolderUnder(const SystemRoot& root, const std::string& device) {
    const std::string name = PortLockFileName(device);
    for (const std::string& folder : PortLockFolders()) {
        const auto text = root.readText(folder + "/" + name);
        const auto pid = text ? ProcessIdInLockText(*text) : std::nullopt;
        if (pid && root.exists("/proc/" + std::to_string(*pid))) return *pid;
    }
    return 0;
}

PortDiagnosis DiagnosePort(const SystemRoot& root, const std::string& device, PortOpen open,
                           const CableFacts& cable, const std::vector<RunningProgram>& programs,
                           long self) {
    PortDiagnosis d;
    const std::string resolved = root.canonical(device).value_or(device);
    const RunningProgram* braille = ProgramNamed(programs, "brltty");
    const bool wch = cable.family == ChipFamily::Wch;
    switch (open) {
        case PortOpen::Ok:
            break;
        case PortOpen::Missing: {
            if (device.empty()) {
                d.blockers.push_back({BlockerKind::NoDevice});
                break;
            }
            Blocker none;
            none.kind = BlockerKind::NoCable;
            for (const CableFacts& c : ListCables(root)) none.seen.push_back(SeenText(c, true));
            for (const CableFacts& c : ListUsbSerialWithoutTty(root)) {
                // A CH34x without its tty while the braille service runs: it took the cable.
                if (c.family == ChipFamily::Wch && braille) {
                    Blocker b;
                    b.kind = BlockerKind::BrailleService;
                    b.chip = c.chip;
                    b.program = braille->name;
                    b.pid = braille->pid;
                    d.blockers.push_back(b);
                }
                none.seen.push_back(SeenText(c, false));
            }
            d.blockers.push_back(none);
            break;
        }
        case PortOpen::Busy: {
            d.blockers = Holders(root, resolved, cable, programs, self);
            if (d.blockers.empty()) d.blockers.push_back({BlockerKind::HeldByProgram});
            break;
        }
        case PortOpen::PermissionDenied: {
            // A lock of another program reads as a permission error to the serial layer.
            d.blockers = Holders(root, resolved, cable, programs, self);
            if (!d.blockers.empty()) break;
            d.blockers = AccessBlockers(root, resolved, cable);
            if (d.blockers.empty()) d.blockers.push_back(RefusedAlthoughAllowed(root, resolved));
            break;
        }
        case PortOpen::Failed:
            break;
    }
    // What may spoil a transfer even when the port opens.
    if (cable.trouble == ChipTrouble::ProlificRefused)
        d.notes.push_back({.kind = BlockerKind::ChipRefused, .chip = cable.chip});
    if (cable.trouble == ChipTrouble::FtdiIdErased)
        d.notes.push_back({.kind = BlockerKind::ChipIdErased, .chip = cable.chip});
    // Services matter on a port that opens; on one that does not, its blocker comes first.
    if (wch && braille && open == PortOpen::Ok) {
        Blocker b;
        b.kind = BlockerKind::BrailleService;
        b.chip = cable.chip;
        b.program = braille->name;
        b.pid = braille->pid;
        d.notes.push_back(b);
    }
    const bool heldByModemManager =
        std::any_of(d.blockers.begin(), d.blockers.end(),
                    [](const Blocker& b) { return b.kind == BlockerKind::HeldByModemManager; });
    if (cable.isUsb() && !heldByModemManager && open == PortOpen::Ok) {
        if (const RunningProgram* mm = ProgramNamed(programs, "ModemManager")) {
            // A cable its rule already hides from ModemManager needs no note.
            const std::string number = root.readText("/sys/class/tty/" + cable.tty + "/dev").value_or("");
            const std::string udev = root.readText("/run/udev/data/c" + number).value_or("");
            if (udev.find("E:ID_MM_DEVICE_IGNORE=1") == std::string::npos) {
                Blocker b;
                b.kind = BlockerKind::ModemManagerProbes;
                b.program = mm->name;
                b.pid = mm->pid;
                b.ruleMatch = RuleMatch(cable);
                d.notes.push_back(b);
            }
        }
    }
    return d;
}

}  // namespace radiocps
