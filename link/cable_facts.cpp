#include "link/cable_facts.h"

#include <cctype>
#include <cstdio>
#include <set>

namespace radiocps {

namespace {

constexpr std::uint16_t kFtdi = 0x0403;
constexpr std::uint16_t kProlific = 0x067b;
constexpr std::uint16_t kWch = 0x1a86;
constexpr std::uint16_t kSiliconLabs = 0x10c4;

struct KnownChip {
    std::uint16_t vendor;
    std::uint16_t product;
    ChipFamily family;
    const char* name;
};

// The adapters radio cables are built on; a vendor's other ids still name its family.
constexpr KnownChip kKnownChips[] = {
    {kFtdi, 0x6001, ChipFamily::Ftdi, "FTDI FT232R"},
    {kFtdi, 0x6010, ChipFamily::Ftdi, "FTDI FT2232"},
    {kFtdi, 0x6011, ChipFamily::Ftdi, "FTDI FT4232"},
    {kFtdi, 0x6014, ChipFamily::Ftdi, "FTDI FT232H"},
    {kFtdi, 0x6015, ChipFamily::Ftdi, "FTDI FT-X"},
    {kFtdi, 0x0000, ChipFamily::Ftdi, "FTDI FT232R (product id erased)"},
    {kProlific, 0x2303, ChipFamily::Prolific, "Prolific PL2303"},
    {kProlific, 0x23a3, ChipFamily::Prolific, "Prolific PL2303GC"},
    {kProlific, 0x23b3, ChipFamily::Prolific, "Prolific PL2303GB"},
    {kProlific, 0x23c3, ChipFamily::Prolific, "Prolific PL2303GT"},
    {kProlific, 0x23d3, ChipFamily::Prolific, "Prolific PL2303GL"},
    {kProlific, 0x23e3, ChipFamily::Prolific, "Prolific PL2303GE"},
    {kProlific, 0x23f3, ChipFamily::Prolific, "Prolific PL2303GS"},
    {kWch, 0x7523, ChipFamily::Wch, "WCH CH340"},
    {kWch, 0x5523, ChipFamily::Wch, "WCH CH341"},
    {kWch, 0x7522, ChipFamily::Wch, "WCH CH340K"},
    {kSiliconLabs, 0xea60, ChipFamily::SiliconLabs, "Silicon Labs CP210x"},
    {kSiliconLabs, 0xea70, ChipFamily::SiliconLabs, "Silicon Labs CP2105"},
    {kSiliconLabs, 0xea71, ChipFamily::SiliconLabs, "Silicon Labs CP2108"},
};

std::optional<std::uint16_t> Hex16(const std::optional<std::string>& text) {
    if (!text || text->empty() || text->size() > 4) return std::nullopt;
    unsigned value = 0;
    for (char c : *text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + unsigned(digit);
    }
    return std::uint16_t(value);
}

std::string Parent(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// The USB device's own facts (ids, names, serial, path) from its sysfs folder.
void ReadUsbDevice(const SystemRoot& root, const std::string& folder, CableFacts& f) {
    f.vendorId = Hex16(root.readText(folder + "/idVendor"));
    f.productId = Hex16(root.readText(folder + "/idProduct"));
    f.release = Hex16(root.readText(folder + "/bcdDevice"));
    // The adapter's own strings: anything it likes.
    f.manufacturer = WithoutControls(root.readText(folder + "/manufacturer").value_or(""));
    f.product = WithoutControls(root.readText(folder + "/product").value_or(""));
    f.serial = WithoutControls(root.readText(folder + "/serial").value_or(""));
    f.usbPath = BaseName(folder);
}

// The USB device folder above a tty's device folder: the first one with vendor ids.
std::optional<std::string> UsbDeviceAbove(const SystemRoot& root, std::string folder) {
    for (int depth = 0; depth < 6 && folder != "/"; ++depth, folder = Parent(folder))
        if (root.exists(folder + "/idVendor")) return folder;
    return std::nullopt;
}

}  // namespace

std::string UsbIds(const CableFacts& f) {
    if (!f.vendorId || !f.productId) return {};
    char text[10];
    std::snprintf(text, sizeof text, "%04x:%04x", unsigned(*f.vendorId), unsigned(*f.productId));
    return text;
}

void NameChip(CableFacts& f) {
    f.family = ChipFamily::Unknown;
    f.chip.clear();
    f.trouble = ChipTrouble::None;
    if (f.vendorId) {
        for (const KnownChip& k : kKnownChips) {
            if (k.vendor != *f.vendorId) continue;
            f.family = k.family;
            if (f.productId && k.product == *f.productId) {
                f.chip = k.name;
                break;
            }
        }
    }
    // A vendor's other ids, or a driver that tells the family by itself.
    if (f.family == ChipFamily::Unknown) {
        if (f.driver == "ftdi_sio") f.family = ChipFamily::Ftdi;
        else if (f.driver == "pl2303") f.family = ChipFamily::Prolific;
        else if (f.driver == "ch341") f.family = ChipFamily::Wch;
        else if (f.driver == "cp210x") f.family = ChipFamily::SiliconLabs;
        else if (f.driver == "cdc_acm") f.family = ChipFamily::CdcAcm;
    }
    if (f.chip.empty()) {
        switch (f.family) {
            case ChipFamily::Ftdi: f.chip = "FTDI"; break;
            case ChipFamily::Prolific: f.chip = "Prolific PL2303"; break;
            case ChipFamily::Wch: f.chip = "WCH CH34x"; break;
            case ChipFamily::SiliconLabs: f.chip = "Silicon Labs CP210x"; break;
            case ChipFamily::CdcAcm: f.chip = "CDC-ACM"; break;
            case ChipFamily::Unknown: break;
        }
    }
    if (f.family == ChipFamily::Prolific && f.productId == 0x2303 && f.release) {
        // Release 3.00 is the HXA/XA, 4.00 the HXD, 3.xx and 1.xx the older H and X.
        if (*f.release == 0x0300) {
            f.chip = "Prolific PL2303HXA/XA";
            f.trouble = ChipTrouble::ProlificRefused;
        } else if (*f.release == 0x0400) {
            f.chip = "Prolific PL2303HXD";
        } else if (*f.release < 0x0300) {
            f.chip = "Prolific PL2303H/X";
            f.trouble = ChipTrouble::ProlificRefused;
        }
    }
    if (f.family == ChipFamily::Ftdi && f.productId == 0x0000) f.trouble = ChipTrouble::FtdiIdErased;
    if (f.family == ChipFamily::Wch) f.trouble = ChipTrouble::WchBraille;
}

CableFacts ReadCableFacts(const SystemRoot& root, const std::string& device) {
    CableFacts f;
    // A by-id link names its tty through the link.
    const auto resolved = root.canonical(device);
    f.tty = BaseName(resolved ? *resolved : device);
    if (f.tty.empty()) return f;
    const auto deviceFolder = root.canonical("/sys/class/tty/" + f.tty + "/device");
    if (!deviceFolder) return f;
    if (const auto driver = root.readLink(*deviceFolder + "/driver")) f.driver = BaseName(*driver);
    const auto usb = UsbDeviceAbove(root, *deviceFolder);
    if (!usb) return f;
    ReadUsbDevice(root, *usb, f);
    if (!f.vendorId) return f;
    // The interface folder between the device and the tty ("1-1.2:1.1") tells the ports of an
    // adapter with several apart.
    for (std::string folder = *deviceFolder; folder.size() > usb->size(); folder = Parent(folder))
        if (const std::string name = BaseName(folder); name.starts_with(f.usbPath + ":")) {
            f.usbInterface = name.substr(f.usbPath.size() + 1);
            break;
        }
    for (const std::string& name : root.list("/dev/serial/by-id")) {
        const auto target = root.readLink("/dev/serial/by-id/" + name);
        if (target && BaseName(*target) == f.tty) {
            f.byId = "/dev/serial/by-id/" + name;
            break;
        }
    }
    NameChip(f);
    return f;
}

namespace {

// Two adapters (not two ports of one adapter) that give the same serial number: clones often
// do, sometimes even with another product id (one whose id was erased).
bool AreTwins(const CableFacts& a, const CableFacts& b) {
    return !a.serial.empty() && a.serial == b.serial && a.vendorId == b.vendorId &&
           a.usbPath != b.usbPath;
}

}  // namespace

std::vector<CableFacts> ListCables(const SystemRoot& root) {
    std::vector<CableFacts> cables;
    for (const std::string& name : root.list("/sys/class/tty")) {
        // Consoles and built-in ports have no USB device above them; skip the many virtual
        // consoles without looking.
        if (name.starts_with("tty") && name.size() > 3 && std::isdigit((unsigned char)name[3]))
            continue;
        CableFacts f = ReadCableFacts(root, "/dev/" + name);
        if (f.isUsb()) cables.push_back(std::move(f));
    }
    for (CableFacts& a : cables)
        for (const CableFacts& b : cables)
            if (&a != &b && AreTwins(a, b)) a.sharedSerial = true;
    return cables;
}

void NoteSharedSerial(const SystemRoot& root, CableFacts& facts) {
    if (facts.serial.empty()) return;
    for (const CableFacts& c : ListCables(root))
        if (c.tty != facts.tty && AreTwins(c, facts)) facts.sharedSerial = true;
}

std::vector<CableFacts> ListUsbSerialWithoutTty(const SystemRoot& root) {
    std::set<std::string> withTty;
    for (const CableFacts& c : ListCables(root)) withTty.insert(c.usbPath);
    std::vector<CableFacts> found;
    for (const std::string& name : root.list("/sys/bus/usb/devices")) {
        if (name.find(':') != std::string::npos || name.starts_with("usb")) continue;
        const auto folder = root.canonical("/sys/bus/usb/devices/" + name);
        if (!folder || withTty.count(name)) continue;
        CableFacts f;
        ReadUsbDevice(root, *folder, f);
        NameChip(f);
        if (f.family != ChipFamily::Unknown && f.family != ChipFamily::CdcAcm)
            found.push_back(std::move(f));
    }
    return found;
}

namespace {

// The second and further ports of an adapter name their interface; its first port ("1.0", as
// every one-port adapter has) names none, as identities kept before did.
std::string PortSuffix(const CableFacts& f) {
    return f.usbInterface.empty() || f.usbInterface == "1.0" ? "" : ":" + f.usbInterface;
}

}  // namespace

std::string CableIdentity(const CableFacts& f) {
    if (!f.isUsb()) return {};
    // An adapter with a serial number is found wherever it is plugged in; one without is known
    // only by its socket, since twin adapters would share any other name (even a by-id link).
    if (!f.serial.empty() && !f.sharedSerial) {
        if (!f.byId.empty()) return "by-id:" + f.byId;
        return "serial:" + UsbIds(f) + ":" + f.serial + PortSuffix(f);
    }
    if (f.usbPath.empty()) return {};
    return "usb:" + UsbIds(f) + ":" + f.usbPath + PortSuffix(f);
}

std::string CableIdentityText(const std::string& identity) {
    if (identity.starts_with("by-id:")) return BaseName(identity.substr(6));
    // "serial:vvvv:pppp:<serial>", "usb:vvvv:pppp:<path>": what follows the ids.
    const std::size_t ids = identity.find(':');
    const std::size_t rest = ids == std::string::npos ? ids : identity.find(':', ids + 6);
    if (rest == std::string::npos) return identity;
    return (identity.starts_with("serial:") ? "serial " : "USB ") + identity.substr(rest + 1);
}

bool HasCableIdentity(const CableFacts& f, const std::string& identity) {
    if (!f.isUsb() || identity.empty()) return false;
    if (identity.starts_with("usb:"))
        return !f.usbPath.empty() && identity == "usb:" + UsbIds(f) + ":" + f.usbPath + PortSuffix(f);
    if (f.serial.empty() || f.sharedSerial) return false;
    if (identity.starts_with("serial:"))
        return identity == "serial:" + UsbIds(f) + ":" + f.serial + PortSuffix(f);
    return identity.starts_with("by-id:") && !f.byId.empty() && identity.substr(6) == f.byId;
}

bool IdentityIsShared(const SystemRoot& root, const std::string& identity) {
    if (!identity.starts_with("by-id:") && !identity.starts_with("serial:")) return false;
    for (const CableFacts& c : ListCables(root))
        if (c.sharedSerial && ((!c.byId.empty() && identity == "by-id:" + c.byId) ||
                               identity == "serial:" + UsbIds(c) + ":" + c.serial + PortSuffix(c)))
            return true;
    return false;
}

std::string IdentityToKeep(const CableFacts& cable, const std::string& kept) {
    return HasCableIdentity(cable, kept) ? kept : CableIdentity(cable);
}

std::optional<std::string> FindCable(const SystemRoot& root, const std::string& identity) {
    if (identity.empty()) return std::nullopt;
    const std::vector<CableFacts> cables = ListCables(root);
    std::optional<std::string> found;
    for (const CableFacts& c : cables) {
        if (!HasCableIdentity(c, identity)) continue;
        if (found) return std::nullopt;
        found = "/dev/" + c.tty;
    }
    if (found) return found;
    if (identity.starts_with("by-id:")) {
        // A link whose tty the device information does not list (a cable being set up): the
        // link alone, unless that tty is a twin's.
        const std::string link = identity.substr(6);
        if (!link.starts_with("/dev/serial/by-id/") || link.find("/..") != std::string::npos)
            return std::nullopt;
        const auto target = root.readLink(link);
        if (!target) return std::nullopt;
        for (const CableFacts& c : cables)
            if (c.tty == BaseName(*target)) return std::nullopt;
        return "/dev/" + BaseName(*target);
    }
    return std::nullopt;
}

}  // namespace radiocps
