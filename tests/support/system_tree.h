#pragma once
// A fixture tree of the system's device information under a temporary folder: USB serial
// adapters in sysfs with their tty, /dev nodes (plain files with the device's mode),
// /dev/serial/by-id links, /etc/group and /etc/passwd, this process's /proc/self/status, and
// programs in /proc with the devices they hold open.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/core/temp_folder.h"

namespace radiocps::testing {

struct UsbAdapter {
    std::string tty = "ttyUSB0";
    std::uint16_t vendor = 0x0403;
    std::uint16_t product = 0x6001;
    std::uint16_t release = 0x0600;
    std::string driver = "ftdi_sio";
    std::string serial;        // none when empty
    std::string usbPath = "1-1.2";
    std::string byId;          // the by-id link's name; none when empty
    std::string manufacturer = "Maker";
    std::string product_name = "USB Serial";
    bool withTty = true;       // false: a service took it, no tty appeared
    std::string usbInterface = "1.0";  // the adapter's port: "1.1" for the second of two
};

class SystemTree {
public:
    // The user the process runs as in the tree: not the file owner, so modes matter.
    static constexpr long kUid = 4321;
    static constexpr long kUserGroup = 4321;

    SystemTree() {
        status({});
        // Nodes belong to group 20 where this user may give them to it (a superuser), else to
        // the user's own group; the group file names that one dialout.
        write("/dev/.probe", "");
        if (::chown(at("/dev/.probe").c_str(), uid_t(-1), gid_t(20)) != 0) {}
        struct stat st {};
        ::stat(at("/dev/.probe").c_str(), &st);
        nodeGroup_ = long(st.st_gid);
    }

    std::string root() const { return folder_.path().string(); }
    std::string at(const std::string& systemPath) const { return root() + systemPath; }

    void write(const std::string& systemPath, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(at(systemPath)).parent_path());
        std::ofstream(at(systemPath), std::ios::binary) << text;
    }
    void link(const std::string& systemPath, const std::string& target) const {
        std::filesystem::create_directories(std::filesystem::path(at(systemPath)).parent_path());
        std::filesystem::remove(at(systemPath));
        std::filesystem::create_symlink(target, at(systemPath));
    }

    // The group the tree's device nodes belong to.
    long nodeGroup() const { return nodeGroup_; }

    // /etc/group with `dialoutMembers`, dialout being the device nodes' group; /etc/passwd
    // with the user "alice".
    void groups(const std::string& dialoutMembers) const {
        const long dialoutGid = nodeGroup_;
        write("/etc/group", "root:x:0:\nalice:x:" + std::to_string(kUserGroup) +
                                ":\ndialout:x:" + std::to_string(dialoutGid) + ":" +
                                dialoutMembers + "\nplugdev:x:46:alice\n");
        write("/etc/passwd", "root:x:0:0::/root:/bin/sh\nalice:x:" + std::to_string(kUid) + ":" +
                                 std::to_string(kUserGroup) + "::/home/alice:/bin/bash\n");
    }
    // The session's supplementary groups.
    void status(const std::vector<long>& groups) const {
        std::string list;
        for (long g : groups) list += std::to_string(g) + " ";
        write("/proc/self/status", "Name:\ttest\nUid:\t" + std::to_string(kUid) + "\t" +
                                       std::to_string(kUid) + "\t" + std::to_string(kUid) +
                                       "\t" + std::to_string(kUid) + "\nGid:\t" +
                                       std::to_string(kUserGroup) + "\t" +
                                       std::to_string(kUserGroup) + "\t" +
                                       std::to_string(kUserGroup) + "\t" +
                                       std::to_string(kUserGroup) + "\nGroups:\t" + list + "\n");
    }

    void node(const std::string& device, unsigned mode) const {
        write(device, "");
        if (::chown(at(device).c_str(), uid_t(-1), gid_t(nodeGroup_)) != 0) {}
        ::chmod(at(device).c_str(), mode);
    }

    void adapter(const UsbAdapter& a) const {
        char hex[8];
        const std::string usb = "/sys/devices/pci0000:00/0000:00:14.0/usb1/" + a.usbPath;
        auto hex4 = [&](std::uint16_t v) {
            std::snprintf(hex, sizeof hex, "%04x", unsigned(v));
            return std::string(hex);
        };
        write(usb + "/idVendor", hex4(a.vendor) + "\n");
        write(usb + "/idProduct", hex4(a.product) + "\n");
        write(usb + "/bcdDevice", hex4(a.release) + "\n");
        write(usb + "/manufacturer", a.manufacturer + "\n");
        write(usb + "/product", a.product_name + "\n");
        if (!a.serial.empty()) write(usb + "/serial", a.serial + "\n");
        link("/sys/bus/usb/devices/" + a.usbPath, "../../../devices/pci0000:00/0000:00:14.0/usb1/" + a.usbPath);
        if (!a.withTty) return;
        const std::string iface = usb + "/" + a.usbPath + ":" + a.usbInterface;
        // A USB serial driver puts the tty below the interface; CDC-ACM is the interface.
        const bool acm = a.driver == "cdc_acm";
        const std::string device = acm ? iface : iface + "/" + a.tty;
        write(device + "/uevent", "");
        write("/sys/bus/drivers/" + a.driver + "/uevent", "");
        link(device + "/driver", std::string(acm ? "../../../../../../" : "../../../../../../../") +
                                     "bus/drivers/" + a.driver);
        write(device + "/tty/" + a.tty + "/dev", "188:0\n");
        link("/sys/class/tty/" + a.tty,
             "../../devices/pci0000:00/0000:00:14.0/usb1/" + a.usbPath + "/" + a.usbPath +
                 ":" + a.usbInterface + "/" + (acm ? "" : a.tty + "/") + "tty/" + a.tty);
        link(device + "/tty/" + a.tty + "/device", acm ? "../.." : "../..");
        node("/dev/" + a.tty, 0660);
        if (!a.byId.empty()) link("/dev/serial/by-id/" + a.byId, "../../" + a.tty);
    }

    // Unplugged: its tty, node and by-id link go.
    void unplug(const UsbAdapter& a) const {
        std::error_code ec;
        std::filesystem::remove_all(at("/sys/devices/pci0000:00/0000:00:14.0/usb1/" + a.usbPath), ec);
        std::filesystem::remove(at("/sys/bus/usb/devices/" + a.usbPath), ec);
        std::filesystem::remove(at("/sys/class/tty/" + a.tty), ec);
        std::filesystem::remove(at("/dev/" + a.tty), ec);
        if (!a.byId.empty()) std::filesystem::remove(at("/dev/serial/by-id/" + a.byId), ec);
    }

    // A running program, holding `devices` open.
    void program(long pid, const std::string& name, const std::vector<std::string>& devices = {}) const {
        const std::string folder = "/proc/" + std::to_string(pid);
        write(folder + "/comm", name + "\n");
        int fd = 3;
        for (const std::string& d : devices) link(folder + "/fd/" + std::to_string(fd++), d);
        if (devices.empty()) std::filesystem::create_directories(at(folder + "/fd"));
    }

    // A lock file naming `pid`, as the serial layer writes it.
    void lock(const std::string& tty, long pid) const {
        write("/run/lock/LCK.." + tty, "      " + std::to_string(pid) + "\n");
    }

private:
    TempFolder folder_;
    long nodeGroup_ = 0;
};

}  // namespace radiocps::testing
