#pragma once
// A shop's computer as a fixture tree: a cable behind each of the blockers the port assistant
// names (a root-only FTDI, a CH340 of a user not logged in again, a PL2303HXA held by
// minicom, a CP210x locked by another radiocps session, an FTDI held by ModemManager, a
// CDC-ACM radio that opens, and a CH341 taken by the braille display service), and a probe
// that examines them as the program does.

#include <functional>
#include <map>
#include <string>

#include "link/port_examine.h"
#include "tests/support/system_tree.h"

namespace radiocps::testing {

struct Shop {
    SystemTree tree;
    std::map<std::string, PortOpen> opens;  // what opening each device gives

    Shop() {
        tree.groups("alice");  // listed, but not logged in again since
        UsbAdapter ftdi{.serial = "A10K3XYZ",
                        .byId = "usb-FTDI_FT232R_USB_UART_A10K3XYZ-if00-port0"};
        tree.adapter(ftdi);
        tree.node("/dev/ttyUSB0", 0600);
        tree.adapter({.tty = "ttyUSB1", .vendor = 0x1a86, .product = 0x7523, .driver = "ch341",
                      .usbPath = "1-2"});
        tree.adapter({.tty = "ttyUSB2", .vendor = 0x067b, .product = 0x2303, .release = 0x0300,
                      .driver = "pl2303", .usbPath = "1-3"});
        tree.program(812, "minicom", {"/dev/ttyUSB2"});
        tree.adapter({.tty = "ttyUSB3", .vendor = 0x10c4, .product = 0xea60, .driver = "cp210x",
                      .serial = "0001", .usbPath = "1-4"});
        tree.program(4242, "radiocps-cli");
        tree.lock("ttyUSB3", 4242);
        tree.adapter({.tty = "ttyUSB4", .serial = "B7", .usbPath = "1-5"});
        tree.program(700, "ModemManager", {"/dev/ttyUSB4"});
        tree.adapter({.tty = "ttyACM0", .vendor = 0x2e8a, .product = 0x000a,
                      .driver = "cdc_acm", .serial = "E66", .usbPath = "1-6"});
        tree.adapter({.vendor = 0x1a86, .product = 0x5523, .driver = "ch341", .usbPath = "1-7",
                      .withTty = false});
        tree.program(650, "brltty");
        opens = {{"/dev/ttyUSB0", PortOpen::PermissionDenied},
                 {"/dev/ttyUSB1", PortOpen::PermissionDenied},
                 {"/dev/ttyUSB2", PortOpen::Busy},
                 {"/dev/ttyUSB3", PortOpen::PermissionDenied},
                 {"/dev/ttyUSB4", PortOpen::Busy},
                 {"/dev/ttyACM0", PortOpen::Ok}};
    }

    std::function<PortFacts(int, const std::string&)> probe() {
        return [this](int port, const std::string& device) {
            PortFacts f;
            f.port = port;
            f.device = device;
            const auto open = opens.find(device);
            f.open = open == opens.end() ? PortOpen::Missing : open->second;
            const SystemRoot root(tree.root());
            ExaminePort(root, f, ReadPrograms(root, true), 1);
            return f;
        };
    }
};

}  // namespace radiocps::testing
