#pragma once
// What the system's device information tells of the USB serial cable behind a tty device:
// its USB ids, chip family, serial number, USB path, kernel driver and stable names, and the
// chips known to cause trouble. Plain C++ over a SystemRoot, so tests read a fixture tree.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/system_root.h"

namespace radiocps {

enum class ChipFamily { Unknown, Ftdi, Prolific, Wch, SiliconLabs, CdcAcm };

// Chips with a trouble of their own, said in a note.
enum class ChipTrouble {
    None,
    ProlificRefused,  // a PL2303 variant its makers' newer drivers refuse
    FtdiIdErased,     // an FT232R copy whose product id was erased to 0000
    WchBraille,       // a CH340/CH341 that a braille display service takes
};

struct CableFacts {
    std::string tty;  // "ttyUSB0"
    std::optional<std::uint16_t> vendorId;
    std::optional<std::uint16_t> productId;
    std::optional<std::uint16_t> release;  // bcdDevice: tells PL2303 variants apart
    ChipFamily family = ChipFamily::Unknown;
    std::string chip;          // "FTDI FT232R", "WCH CH340", "CDC-ACM"
    std::string driver;        // the kernel driver: "ftdi_sio", "cdc_acm"
    std::string manufacturer;  // as the adapter names itself
    std::string product;
    std::string serial;   // the adapter's serial number, when it has one
    std::string usbPath;  // where it is plugged in: "1-1.2"
    std::string usbInterface;  // the adapter's port the tty is on: "1.0" (a second port "1.1")
    std::string byId;     // "/dev/serial/by-id/usb-FTDI_..._A12345-if00-port0"
    ChipTrouble trouble = ChipTrouble::None;
    // Another cable plugged in now has the same ids and serial number (clone adapters often
    // share one, such as "0001"): neither is told apart by it, only by its socket.
    bool sharedSerial = false;

    bool isUsb() const { return vendorId.has_value(); }
};

// The cable behind "/dev/ttyUSB0" (any device path; its last part names the tty). Nothing but
// `tty` is set for a device that is not a USB serial adapter.
CableFacts ReadCableFacts(const SystemRoot& root, const std::string& device);

// Every USB serial tty the system has now (ttyUSB*, ttyACM* and other ttys on USB), in name
// order, with the cables that share a serial number marked.
std::vector<CableFacts> ListCables(const SystemRoot& root);

// Marks `facts` when another cable plugged in now shares its ids and serial number.
void NoteSharedSerial(const SystemRoot& root, CableFacts& facts);

// USB devices of a known serial chip family that have no tty (a service took them, or no
// driver bound): "1a86:7523 WCH CH340 at 1-1.3".
std::vector<CableFacts> ListUsbSerialWithoutTty(const SystemRoot& root);

// The chip family and name of USB ids (the driver names the family when the ids do not).
void NameChip(CableFacts& facts);

// A name of the cable that survives re-plugging and reboots: "by-id:<link>", else
// "serial:vvvv:pppp:<serial>", else "usb:vvvv:pppp:<usb path>" (also for a cable whose serial
// number another one shares); empty for a device that is no USB cable.
std::string CableIdentity(const CableFacts& facts);

// Whether the cable is the one that identity names: by its link or serial number only while
// no other cable shares that serial number, by its ids and socket for "usb:".
bool HasCableIdentity(const CableFacts& facts, const std::string& identity);

// Whether the cables plugged in now that answer to a serial-number identity ("by-id:",
// "serial:") are twins sharing it, so that it names neither.
bool IdentityIsShared(const SystemRoot& root, const std::string& identity);

// The identity to keep for the cable at a port that kept `kept` before: the same when the cable
// still answers to it (a twin's socket stays its name while the other twin is unplugged), else
// the cable's own.
std::string IdentityToKeep(const CableFacts& cable, const std::string& kept);

// The device ("/dev/ttyUSB1") of the cable with that identity now; none when it is not
// plugged in, or when two cables plugged in now answer to it (twins sharing a serial number:
// the port then keeps its device name rather than take either).
std::optional<std::string> FindCable(const SystemRoot& root, const std::string& identity);

// An identity as the port list shows it: the by-id link's name, "serial A10K3XYZ" or
// "USB 1-1.2".
std::string CableIdentityText(const std::string& identity);

// "0403:6001"
std::string UsbIds(const CableFacts& facts);

}  // namespace radiocps
