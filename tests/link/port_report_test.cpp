/*
 * Checks how facts about a serial port become a table row, how errno values from a failed open are
 * classified, and how rows are laid out as text. The facts are built by hand, so the results don't
 * depend on the devices present. They pass through DescribePort, which yields a row's texts and
 * flags, and in the table tests on to FormatPortTable, which pads and escapes them. The language
 * number, 0 for English or 1 for Chinese, goes to both steps.
 */
#include "link/port_report.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace radiocps {
namespace {

// The port number is fixed at 1, so the rows built from these facts are named "Com 1" whatever
// their device.
PortFacts Facts(const std::string& device, PortOpen open) {
    PortFacts f;
    f.port = 1;
    f.device = device;
    f.open = open;
    return f;
}

TEST(PortReport, SaysWhatIsBehindEachPortAndWhyItCannotBeOpened) {
    struct Case {
        const char* name;
        PortFacts facts;
        int lang;
        const char* device;
        const char* system;
        bool cable;
        bool usable;
        const char* status;
    };
    PortFacts usb = Facts("/dev/ttyUSB0", PortOpen::Ok);
    usb.description = "USB serial";
    usb.manufacturer = "Maker";
    usb.vendorId = 0x0403;
    usb.productId = 0x6001;
    // Copied once the description and ids are set, so the two cases differ in the open result
    // alone: the cable still counts as present while the port stops being usable.
    PortFacts usbBusy = usb;
    usbBusy.open = PortOpen::Busy;
    PortFacts linked = Facts("/tmp/radio", PortOpen::Ok);
    linked.resolved = "/dev/pts/3";
    PortFacts denied = Facts("/dev/ttyUSB1", PortOpen::PermissionDenied);
    denied.ownerGroup = "uucp";
    PortFacts failed = Facts("/dev/null", PortOpen::Failed);
    failed.openError = "Inappropriate ioctl for device";

    const Case cases[] = {
        {"USB adapter", usb, 0, "/dev/ttyUSB0", "USB serial, Maker, 0403:6001", true, true,
         "ready, cable present"},
        {"adapter held by another program", usbBusy, 0, "/dev/ttyUSB0",
         "USB serial, Maker, 0403:6001", true, false, "busy: another program has it"},
        {"link to a pseudo-terminal", linked, 0, "/tmp/radio -> /dev/pts/3", "", false, true,
         "ready"},
        {"missing device", Facts("/dev/ttyUSB5", PortOpen::Missing), 0, "/dev/ttyUSB5", "", false,
         false, "missing"},
        {"nothing assigned", Facts("", PortOpen::Missing), 0, "(none)", "", false, false,
         "no device assigned"},
        {"permission names the device's group", denied, 0, "/dev/ttyUSB1", "", false, false,
         "permission denied: add the user to group uucp (sudo adduser $USER "
         "uucp), then log in "
         "again"},
        {"permission in Chinese", denied, 1, "/dev/ttyUSB1", "", false, false,
         "权限不足：请将用户加入 uucp 组（sudo adduser $USER "
         "uucp），然后重新登录"},
        {"other failure keeps the system's text", failed, 0, "/dev/null", "", false, false,
         "cannot be opened: Inappropriate ioctl for device"},
        {"busy in Chinese", usbBusy, 1, "/dev/ttyUSB0", "USB serial, Maker, 0403:6001", true, false,
         "忙：另一个程序正在使用"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PortRow row = DescribePort(c.facts, c.lang);
        EXPECT_EQ(row.name, "Com 1");
        EXPECT_EQ(row.device, c.device);
        EXPECT_EQ(row.system, c.system);
        EXPECT_EQ(row.cable, c.cable);
        EXPECT_EQ(row.usable, c.usable);
        EXPECT_EQ(row.status, c.status);
    }
}

TEST(PortReport, ReadsTheSystemsErrorNumbers) {
    // Two numbers share Missing: no such path, and a path with no device behind it. EIO stands for
    // errors without a class of their own.
    EXPECT_EQ(ClassifyOpenError(ENOENT), PortOpen::Missing);
    EXPECT_EQ(ClassifyOpenError(ENODEV), PortOpen::Missing);
    EXPECT_EQ(ClassifyOpenError(EACCES), PortOpen::PermissionDenied);
    EXPECT_EQ(ClassifyOpenError(EBUSY), PortOpen::Busy);
    EXPECT_EQ(ClassifyOpenError(EIO), PortOpen::Failed);
}

// Columns line up in a terminal, Chinese characters taking two cells.
TEST(PortReport, TableColumnsLineUp) {
    PortFacts usb = Facts("/dev/ttyUSB0", PortOpen::Ok);
    usb.vendorId = 0x0403;
    usb.productId = 0x6001;
    const std::vector<PortRow> rows = {DescribePort(usb, 1),
                                       DescribePort(Facts("/dev/ttyS0", PortOpen::Busy), 1)};
    const std::string table = FormatPortTable(rows, 1);
    // Widths are counted in cells: the first header takes 4 and "Com 1" takes 5, so they get 3 and
    // 2 spaces and the next column starts at cell 7 in both. Empty cells are padded too, which
    // keeps the last row's status in its column.
    EXPECT_EQ(table,
              "端口   设备          电缆  系统信息   状态\n"
              "Com 1  /dev/ttyUSB0  是    0403:6001  可用，已连接电缆\n"
              "Com 1  /dev/ttyS0                     忙：另一个程序正在使用\n");
}

// What an adapter reports of itself reaches the terminal escaped, as a radio's bytes do.
TEST(PortReport, TableEscapesWhatTheAdapterReports) {
    PortFacts usb = Facts("/dev/ttyUSB0", PortOpen::Ok);
    usb.description = "Cable\x1b[2J\a";
    // The explicit length of 8 keeps the NUL and what follows it; built from the literal alone,
    // the string would end at "Mak".
    usb.manufacturer = std::string("Mak\0er\xff\\", 8);
    const std::string table = FormatPortTable({DescribePort(usb, 0)}, 0);
    EXPECT_NE(table.find("Cable\\x1B[2J\\x07, Mak\\x00er\\xFF\\\\"), std::string::npos) << table;
    // Where char is signed, a raw 0xFF is negative and fails the lower bound; where it is
    // unsigned, it fails the upper one.
    for (char c : table) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
}

}  // namespace
}  // namespace radiocps
