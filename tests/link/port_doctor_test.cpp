// The port facts read from a fixture tree of the system's device information: the cable of
// each chip family, and each thing that stands in the way with its one wording.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "link/port_lock.h"
#include "link/system_root.h"
#include "link/blocker_text.h"
#include "link/port_examine.h"
#include "link/port_names.h"
#include "tests/support/system_tree.h"

namespace radiocps {
namespace {

using testing::SystemTree;
using testing::UsbAdapter;

// The outcome of opening is handed in, and ExaminePort fills in the rest from the fixture tree, so
// no device is opened here. `self` is the PID taken as this program's own; the default 1 matches
// none of the programs the tests add.
PortFacts Examine(const SystemTree& tree, const std::string& device, PortOpen open,
                  long self = 1) {
    PortFacts f;
    f.port = 1;
    f.device = device;
    f.open = open;
    const SystemRoot root(tree.root());
    ExaminePort(root, f, ReadPrograms(root, true), self);
    return f;
}

TEST(PortDoctor, NamesTheCableOfEachChipFamily) {
    struct Case {
        UsbAdapter adapter;
        ChipFamily family;
        const char* chip;
        ChipTrouble trouble;
        const char* identity;
    };
    // Fields left out take the adapter's defaults, which the expected texts show to be an FTDI
    // 0403:6001 at USB 1-1.2. The identities show the order of preference: a by-id link first,
    // then the serial number, then the USB socket. "PL1" without a link gives
    // serial:067b:2303:PL1, and a CH340 with neither gives usb:1a86:7523:3-2. The two 067b:2303
    // entries differ in release, 0x0300 or 0x0400, which alone decides both the chip name and the
    // trouble.
    const Case cases[] = {
        {{.serial = "A10K3XYZ", .byId = "usb-FTDI_FT232R_USB_UART_A10K3XYZ-if00-port0"},
         ChipFamily::Ftdi, "FTDI FT232R", ChipTrouble::None,
         "by-id:/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3XYZ-if00-port0"},
        {{.product = 0x0000}, ChipFamily::Ftdi, "FTDI FT232R (product id erased)",
         ChipTrouble::FtdiIdErased, "usb:0403:0000:1-1.2"},
        {{.vendor = 0x067b, .product = 0x2303, .release = 0x0300, .driver = "pl2303"},
         ChipFamily::Prolific, "Prolific PL2303HXA/XA", ChipTrouble::ProlificRefused,
         "usb:067b:2303:1-1.2"},
        {{.vendor = 0x067b, .product = 0x2303, .release = 0x0400, .driver = "pl2303",
          .serial = "PL1"},
         ChipFamily::Prolific, "Prolific PL2303HXD", ChipTrouble::None, "serial:067b:2303:PL1"},
        {{.vendor = 0x067b, .product = 0x23a3, .driver = "pl2303"}, ChipFamily::Prolific,
         "Prolific PL2303GC", ChipTrouble::None, "usb:067b:23a3:1-1.2"},
        {{.vendor = 0x1a86, .product = 0x7523, .driver = "ch341", .usbPath = "3-2"},
         ChipFamily::Wch, "WCH CH340", ChipTrouble::WchBraille, "usb:1a86:7523:3-2"},
        {{.vendor = 0x1a86, .product = 0x5523, .driver = "ch341"}, ChipFamily::Wch, "WCH CH341",
         ChipTrouble::WchBraille, "usb:1a86:5523:1-1.2"},
        {{.vendor = 0x10c4, .product = 0xea60, .driver = "cp210x", .serial = "0001"},
         ChipFamily::SiliconLabs, "Silicon Labs CP210x", ChipTrouble::None,
         "serial:10c4:ea60:0001"},
        {{.tty = "ttyACM0", .vendor = 0x2e8a, .product = 0x000a, .driver = "cdc_acm",
          .serial = "E66", .byId = "usb-Maker_Radio-if00"},
         ChipFamily::CdcAcm, "CDC-ACM", ChipTrouble::None,
         "by-id:/dev/serial/by-id/usb-Maker_Radio-if00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chip);
        // A new tree for each case keeps earlier cables out of the search by identity below.
        SystemTree tree;
        tree.adapter(c.adapter);
        const SystemRoot root(tree.root());
        const std::string device = "/dev/" + c.adapter.tty;
        const CableFacts f = ReadCableFacts(root, device);
        EXPECT_EQ(f.family, c.family);
        EXPECT_EQ(f.chip, c.chip);
        EXPECT_EQ(f.trouble, c.trouble);
        EXPECT_EQ(f.driver, c.adapter.driver);
        EXPECT_EQ(f.serial, c.adapter.serial);
        EXPECT_EQ(f.usbPath, c.adapter.usbPath);
        EXPECT_EQ(f.vendorId, c.adapter.vendor);
        EXPECT_EQ(f.productId, c.adapter.product);
        EXPECT_EQ(CableIdentity(f), c.identity);
        // Found again by that identity, and through its by-id link the same cable.
        EXPECT_EQ(FindCable(root, c.identity), device);
        if (!c.adapter.byId.empty())
            EXPECT_EQ(ReadCableFacts(root, "/dev/serial/by-id/" + c.adapter.byId).chip, c.chip);
        // The port list says what it is.
        const PortRow row = DescribePort(Examine(tree, device, PortOpen::Ok), 0);
        EXPECT_TRUE(row.cable);
        // The system column only has to contain the chip name, since it may hold more than that.
        EXPECT_NE(row.system.find(c.chip), std::string::npos) << row.system;
    }
}

TEST(PortDoctor, NotesChipsThatMaySpoilATransfer) {
    SystemTree tree;
    tree.adapter({.vendor = 0x067b, .product = 0x2303, .release = 0x0300, .driver = "pl2303"});
    // A note does not block. The status stays "ready, cable present" and the warning appears only
    // in the advice, whereas for a blocked port the status is the first advice line. The last
    // argument picks the language, 0 for English and 1 for Chinese.
    PortRow row = DescribePort(Examine(tree, "/dev/ttyUSB0", PortOpen::Ok), 0);
    EXPECT_EQ(row.status, "ready, cable present");
    ASSERT_EQ(row.advice.size(), 1u);
    EXPECT_EQ(row.advice[0],
              "note: Prolific PL2303HXA/XA is a discontinued chip (often a copy) that its makers' "
              "newer drivers refuse; it works here, but may not on a computer with those drivers");
    row = DescribePort(Examine(tree, "/dev/ttyUSB0", PortOpen::Ok), 1);
    EXPECT_TRUE(row.advice[0].starts_with("注意：Prolific PL2303HXA/XA 是已停产的芯片")) << row.advice[0];
}

// Each blocker, with the exact fix, in both languages; never advice to join root.
TEST(PortDoctor, SaysWhatStandsInTheWayWithTheExactFix) {
    // `english` is the complete advice in order, so an extra or missing line fails the case.
    // `chinese` is only the first line, and an empty one skips that check.
    struct Case {
        const char* name;
        std::function<void(SystemTree&)> setUp;
        std::string device;
        PortOpen open;
        std::vector<std::string> english;
        std::string chinese;  // the first line
    };
    const UsbAdapter ftdi{.serial = "A1", .byId = "usb-FTDI_A1-if00-port0"};
    const UsbAdapter ch340{.vendor = 0x1a86, .product = 0x7523, .driver = "ch341",
                           .usbPath = "1-4"};
    // This is the part shared by every udev rule below; each case adds what its rule has to grant
    // or set. The ids are those of the `ftdi` adapter, so a case that expects this text must plug
    // in that one.
    const std::string rule =
        "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\"";
    const Case cases[] = {
        {"not in the device's group",
         [&](SystemTree& t) {
             t.adapter(ftdi);
             // The user is alice, so a member list with only bob leaves her outside dialout, and
             // the fix is to add her.
             t.groups("bob");
         },
         "/dev/ttyUSB0", PortOpen::PermissionDenied,
         {"permission denied: add the user to group dialout (sudo adduser $USER dialout), then "
          "log in again"},
         "权限不足：请将用户加入 dialout 组（sudo adduser $USER dialout），然后重新登录"},
        {"added to the group but not logged in again",
         [&](SystemTree& t) {
             t.adapter(ftdi);
             // The list now names alice, but the running session was not given the group through
             // status(). Adding her again would not help; only a new login does.
             t.groups("bob,alice");
         },
         "/dev/ttyUSB0", PortOpen::PermissionDenied,
         {"permission denied: the user was added to group dialout but has not logged in again "
          "since: log out and in again (or restart)"},
         "权限不足：用户已加入 dialout 组，但之后尚未重新登录：请注销后重新登录（或重启）"},
        {"root-only device: the udev rule, never the root group",
         [&](SystemTree& t) {
             t.adapter(ftdi);
             t.node("/dev/ttyUSB0", 0600);
             t.groups("alice");
             // Here the session really has the group, so the mode 0600 is the only thing left in
             // the way and a single line of advice is expected.
             t.status({t.nodeGroup()});
         },
         "/dev/ttyUSB0", PortOpen::PermissionDenied,
         {"permission denied: only root may open the device (mode 0600) because the cable's "
          "udev rule is missing; add it: echo '" +
          rule +
          ", GROUP=\"dialout\", MODE=\"0660\"' | sudo tee "
          "/etc/udev/rules.d/70-radiocps-cable.rules, then re-plug the cable"},
         "权限不足：只有 root 能打开此设备（0600），缺少电缆的 udev 规则；添加规则：echo '" + rule +
             ", GROUP=\"dialout\", MODE=\"0660\"' | sudo tee "
             "/etc/udev/rules.d/70-radiocps-cable.rules，然后重新插入电缆"},
        {"a group that grants more than serial ports: the udev rule, never that group",
         [&](SystemTree& t) {
             t.adapter(ftdi);
             t.node("/dev/ttyUSB0", 0660);
             // The node's own group id is given the name "disk". Joining that group would open the
             // device but also far more, so the advice must not suggest it. This group file names
             // no serial group either, so the rule uses the uaccess tag in place of a GROUP.
             t.write("/etc/group", "root:x:0:\ndisk:x:" + std::to_string(t.nodeGroup()) + ":\n");
             t.status({});
         },
         "/dev/ttyUSB0", PortOpen::PermissionDenied,
         {"permission denied: only root may open the device (mode 0660 disk) because the cable's "
          "udev rule is missing; add it: echo '" +
          rule +
          ", TAG+=\"uaccess\"' | sudo tee /etc/udev/rules.d/70-radiocps-cable.rules, then "
          "re-plug the cable"},
         ""},
        {"root-only device on a system whose serial group is uucp: the rule names uucp",
         [&](SystemTree& t) {
             t.adapter(ftdi);
             t.node("/dev/ttyUSB0", 0600);
             // The uucp group has no members here, so two lines are expected. The rule comes first
             // because joining the group does not help while the mode is 0600.
             t.write("/etc/group", "root:x:0:\nuucp:x:" + std::to_string(t.nodeGroup()) + ":\n");
         },
         "/dev/ttyUSB0", PortOpen::PermissionDenied,
         {"permission denied: only root may open the device (mode 0600) because the cable's "
          "udev rule is missing; add it: echo '" +
              rule +
              ", GROUP=\"uucp\", MODE=\"0660\"' | sudo tee "
              "/etc/udev/rules.d/70-radiocps-cable.rules, then re-plug the cable",
          "permission denied: add the user to group uucp (sudo adduser $USER uucp), then log in "
          "again"},
         ""},
        {"root-only device on a system with no serial group: the rule gives it to the seat's user",
         [&](SystemTree& t) {
             t.adapter(ftdi);
             t.node("/dev/ttyUSB0", 0600);
             // "users" does not count as a serial group, so no group is advised, and the tag gives
             // access without one.
             t.write("/etc/group", "root:x:0:\nusers:x:" + std::to_string(t.nodeGroup()) + ":\n");
         },
         "/dev/ttyUSB0", PortOpen::PermissionDenied,
         {"permission denied: only root may open the device (mode 0600) because the cable's "
          "udev rule is missing; add it: echo '" +
          rule +
          ", TAG+=\"uaccess\"' | sudo tee /etc/udev/rules.d/70-radiocps-cable.rules, then "
          "re-plug the cable"},
         ""},
        {"root-only device, and the user not in dialout either",
         [&](SystemTree& t) {
             t.adapter(ftdi);
             t.node("/dev/ttyUSB0", 0600);
             // With an empty member list the user needs both fixes, unlike the earlier 0600 case
             // where membership was already in place.
             t.groups("");
         },
         "/dev/ttyUSB0", PortOpen::PermissionDenied,
         {"permission denied: only root may open the device (mode 0600) because the cable's "
          "udev rule is missing; add it: echo '" +
              rule +
              ", GROUP=\"dialout\", MODE=\"0660\"' | sudo tee "
              "/etc/udev/rules.d/70-radiocps-cable.rules, then re-plug the cable",
          "permission denied: add the user to group dialout (sudo adduser $USER dialout), then "
          "log in again"},
         ""},
        {"held by another program, named by /proc",
         [&](SystemTree& t) {
             t.adapter(ftdi);
             // The third argument lists the files the program has open, which is how the holder of
             // the port is found and named.
             t.program(812, "minicom", {"/dev/ttyUSB0"});
         },
         "/dev/ttyUSB0", PortOpen::Busy, {"busy: another program has it: minicom (PID 812)"},
         "忙：另一个程序正在使用：minicom（PID 812）"},
        {"locked by another radiocps session: busy, not a permission error",
         [&](SystemTree& t) {
             t.adapter(ftdi);
             t.program(4242, "radiocps-cli");
             // The lock belongs to a program that is running, and that outranks the refused open.
             // No permission advice may appear, although this session lacks the group too.
             t.lock("ttyUSB0", 4242);
         },
         "/dev/ttyUSB0", PortOpen::PermissionDenied,
         {"busy: another program has it: a radiocps session (PID 4242)"},
         "忙：另一个程序正在使用：radiocps 的另一个会话（PID 4242）"},
        {"a stale lock of a program gone is no holder",
         [&](SystemTree& t) {
             t.adapter(ftdi);
             // No program 999 exists in the tree, so the lock proves nothing, and the text keeps
             // the general cause without naming a holder.
             t.lock("ttyUSB0", 999);
         },
         "/dev/ttyUSB0", PortOpen::Busy, {"busy: another program has it"},
         "忙：另一个程序正在使用"},
        {"held by ModemManager: exclude the cable",
         [&](SystemTree& t) {
             t.adapter(ftdi);
             // ModemManager also has the device open, as minicom did, but it gets its own advice:
             // it would return after being closed, so the fix is a rule that makes it leave the
             // cable alone.
             t.program(700, "ModemManager", {"/dev/ttyUSB0"});
         },
         "/dev/ttyUSB0", PortOpen::Busy,
         {"busy: another program has it: ModemManager (PID 700) probes the port; exclude the "
          "cable: echo '" +
          rule +
          ", ENV{ID_MM_DEVICE_IGNORE}=\"1\"' | sudo tee "
          "/etc/udev/rules.d/70-radiocps-modemmanager.rules, then re-plug the cable (or stop "
          "it: sudo systemctl stop ModemManager)"},
         ""},
        {"a CH340 taken by the braille display service",
         [&](SystemTree& t) {
             UsbAdapter taken = ch340;
             // The cable is still on the USB bus but has no tty, which is what is left when the
             // braille service has taken it. That is why the second line can list it only by its
             // ids and socket, 1-4, without a device name.
             taken.withTty = false;
             t.adapter(taken);
             t.program(650, "brltty");
         },
         "/dev/ttyUSB0", PortOpen::Missing,
         {"missing: a braille display service (brltty (PID 650)) takes WCH CH340 cables; if no "
          "braille display is used: sudo systemctl mask --now brltty-udev.service "
          "brltty.service, then re-plug the cable",
          "missing: no cable at this device; USB serial cables now: WCH CH340, 1a86:7523, USB "
          "1-4"},
         "设备不存在：盲文显示器服务（brltty（PID 650））会占用 WCH CH340 电缆；如不使用盲文显示器："
         "sudo systemctl mask --now brltty-udev.service brltty.service，然后重新插入电缆"},
        {"no cable: the cables there are",
         [&](SystemTree& t) { t.adapter({.tty = "ttyUSB1", .serial = "B2"}); },
         "/dev/ttyUSB0", PortOpen::Missing,
         {"missing: no cable at this device; USB serial cables now: /dev/ttyUSB1 (FTDI FT232R, "
          "0403:6001, USB 1-1.2)"},
         "设备不存在：此设备上没有电缆；当前的 USB 串口电缆：/dev/ttyUSB1 (FTDI FT232R, 0403:6001, "
         "USB 1-1.2)"},
        {"no cable at all", [](SystemTree&) {}, "/dev/ttyUSB0", PortOpen::Missing,
         {"missing: no USB serial cable is plugged in"}, "设备不存在：未插入 USB 串口电缆"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemTree tree;
        // The user starts out as a listed member of the serial group, and a case's set-up may then
        // replace that. Cases about other blockers need not mention groups.
        tree.groups("alice");
        c.setUp(tree);
        const PortFacts facts = Examine(tree, c.device, c.open);
        const PortRow row = DescribePort(facts, 0);
        EXPECT_FALSE(row.usable);
        EXPECT_EQ(row.advice, c.english);
        // The first line is used just below, and front() on an empty vector would be undefined.
        ASSERT_FALSE(c.english.empty());
        EXPECT_EQ(row.status, c.english.front());
        // Each line is searched, not only the first, because a case may expect a second line with
        // a group in it.
        for (const std::string& line : row.advice)
            EXPECT_EQ(line.find("adduser $USER root"), std::string::npos);
        if (!c.chinese.empty()) EXPECT_EQ(DescribePort(facts, 1).status, c.chinese);
        // A session that could not open the port says the same.
        EXPECT_EQ(OpenFailureText(SystemRoot(tree.root()), c.device, c.open, "serial layer's text",
                                  1, 0),
                  c.english.front());
    }
}

// Refusals no group or rule mends: another user's terminal, and a device whose modes allow the
// user while the system still refuses (an access list, a security module).
TEST(PortDoctor, SaysWhenNoGroupOrRuleWouldHelp) {
    SystemTree tree;
    tree.groups("alice");
    tree.node("/dev/pts/3", 0620);
    // Owned by another user: a superuser gives it to uid 5555; anyone else owns it already.
    if (::chown(tree.at("/dev/pts/3").c_str(), 5555, gid_t(-1)) != 0) {}
    // Which user owns the node depends on who runs the test, so the owner is read back instead of
    // assumed. It must differ from the fixture's user, or the device would not belong to somebody
    // else.
    struct stat st {};
    ASSERT_EQ(::stat(tree.at("/dev/pts/3").c_str(), &st), 0);
    ASSERT_NE(long(st.st_uid), SystemTree::kUid);
    // The owner's uid, whatever it turned out to be, is given the name bob, so the expected
    // sentence is the same for each person running the test.
    tree.write("/etc/passwd", "alice:x:" + std::to_string(SystemTree::kUid) +
                                  ":4321::/home/alice:/bin/bash\nbob:x:" +
                                  std::to_string(st.st_uid) + ":100::/home/bob:/bin/bash\n");
    PortFacts facts = Examine(tree, "/dev/pts/3", PortOpen::PermissionDenied);
    EXPECT_EQ(DescribePort(facts, 0).advice,
              std::vector<std::string>{"permission denied: the device belongs to user bob (their "
                                       "terminal or program): run radiocps as that user, or "
                                       "choose another port"});
    EXPECT_EQ(DescribePort(facts, 1).status,
              "权限不足：此设备属于用户 bob（是其终端或程序的设备）：请以该用户身份运行 radiocps，"
              "或选择其他端口");

    tree.adapter({.serial = "A1"});
    tree.groups("alice");
    tree.status({tree.nodeGroup()});  // in dialout, and the device is 0660 dialout
    facts = Examine(tree, "/dev/ttyUSB0", PortOpen::PermissionDenied);
    const std::vector<std::string> advice = DescribePort(facts, 0).advice;
    ASSERT_EQ(advice.size(), 1u);
    // Only the two ends are compared, because the owner's name between the mode and ":dialout"
    // depends on who runs the test.
    EXPECT_TRUE(advice[0].starts_with("permission denied: the device's permissions (0660 "))
        << advice[0];
    EXPECT_TRUE(advice[0].ends_with(":dialout) allow this user, yet the system refuses: an access "
                                    "control list or a security module (AppArmor, SELinux) stands "
                                    "in the way; look: getfacl /dev/ttyUSB0 and the denials in "
                                    "journalctl -k"))
        << advice[0];
    EXPECT_EQ(advice[0].find("adduser"), std::string::npos);

    // A name pasted into the advised command is one quoted word; a path whose folder refuses
    // the user says so.
    tree.node("/dev/a b;$(id)", 0660);
    facts = Examine(tree, "/dev/a b;$(id)", PortOpen::PermissionDenied);
    // Inside single quotes a shell neither splits the name at the space or the semicolon nor runs
    // $(id).
    EXPECT_NE(DescribePort(facts, 0).status.find("getfacl '/dev/a b;$(id)' and"), std::string::npos)
        << DescribePort(facts, 0).status;
    // No such node was made in the tree. A refused open on a path that cannot be looked up points
    // at a folder on the way, not at the device's own mode.
    facts = Examine(tree, "/dev/locked/ttyX", PortOpen::PermissionDenied);
    EXPECT_EQ(DescribePort(facts, 0).status,
              "permission denied: a folder on the device's path does not let this user in; look: "
              "namei -l /dev/locked/ttyX");

    // Root's own terminal is no cable either: no rule, no group.
    if (::geteuid() == 0) {
        // Only a superuser may give a file to uid 0, so this part runs for root alone and is left
        // out for everyone else.
        tree.node("/dev/pts/4", 0600);
        ASSERT_EQ(::chown(tree.at("/dev/pts/4").c_str(), 0, gid_t(-1)), 0);
        tree.write("/etc/passwd", "root:x:0:0::/root:/bin/sh\n");
        EXPECT_EQ(DescribePort(Examine(tree, "/dev/pts/4", PortOpen::PermissionDenied), 0).status,
                  "permission denied: the device belongs to root (a program started with sudo): "
                  "start that program as yourself, or choose another port");
    }
}

// Device names come from the settings file: a terminal shows their control characters escaped.
TEST(PortDoctor, TheDeviceColumnEscapesControlCharacters) {
    // The facts are filled in by hand without a tree, because describing a port needs nothing but
    // the facts themselves.
    PortFacts facts;
    facts.port = 1;
    facts.device = "/dev/tty\x1b[2JUSB0";
    facts.open = PortOpen::Missing;
    // The literal is split because a hex escape takes in every hex digit that follows: "\x07B"
    // would be the single character 0x7B instead of a bell and the letter B.
    NoteKeptCable(facts, "serial:0403:6001:A\x07" "B");
    const PortRow row = DescribePort(facts, 0);
    EXPECT_EQ(row.device, "/dev/tty\\x1B[2JUSB0 (cable serial A\\x07B, not plugged in)");
    // Only the shown column is escaped. The path keeps the raw bytes, so it still names the same
    // device.
    EXPECT_EQ(row.path, facts.device);
    EXPECT_EQ(FormatPortTable({row}, 0).find('\x1b'), std::string::npos);
}

TEST(PortDoctor, WarnsOfModemManagerOnlyForCablesItsRulesDoNotHide) {
    SystemTree tree;
    tree.adapter({});
    // The service is running but does not have the port open, so this is a note on a port that
    // stays usable and not a blocker.
    tree.program(700, "ModemManager");
    PortRow row = DescribePort(Examine(tree, "/dev/ttyUSB0", PortOpen::Ok), 0);
    ASSERT_EQ(row.advice.size(), 1u);
    EXPECT_TRUE(row.advice[0].starts_with("note: ModemManager may probe this port")) << row.advice[0];
    // This is udev's record for the character device 188:0, which is ttyUSB0 on Linux. The ignore
    // property in it means ModemManager leaves the port alone, so the note must go.
    tree.write("/run/udev/data/c188:0", "S:serial/by-id/x\nE:ID_MM_DEVICE_IGNORE=1\n");
    row = DescribePort(Examine(tree, "/dev/ttyUSB0", PortOpen::Ok), 0);
    EXPECT_TRUE(row.advice.empty());
    // A port of this very program is a radiocps session.
    tree.lock("ttyUSB0", 700);
    // PID 700 is ModemManager in the tree but is passed as this program's own PID too. The own PID
    // decides the wording, so the holder is called a radiocps session.
    EXPECT_EQ(DescribePort(Examine(tree, "/dev/ttyUSB0", PortOpen::Busy, 700), 0).status,
              "busy: another program has it: a radiocps session (PID 700)");
}

// A port given a cable follows it when it comes back under another device name; a port given
// no cable stays by its device name.
TEST(PortDoctor, APortFollowsItsCableAcrossRePlugging) {
    struct Case {
        const char* name;
        UsbAdapter before;
        UsbAdapter after;  // the same cable plugged in again
        bool follows;
    };
    const UsbAdapter ftdi{.serial = "A1", .byId = "usb-FTDI_A1-if00-port0"};
    UsbAdapter ftdiLater = ftdi;
    ftdiLater.tty = "ttyUSB1";
    ftdiLater.usbPath = "1-3";  // another socket: found by its serial number's link
    const UsbAdapter cp210x{.vendor = 0x10c4, .product = 0xea60, .driver = "cp210x",
                            .serial = "0001"};  // no by-id links on this system
    UsbAdapter cp210xLater = cp210x;
    cp210xLater.tty = "ttyUSB2";
    const UsbAdapter ch340{.vendor = 0x1a86, .product = 0x7523, .driver = "ch341",
                           .usbPath = "1-4"};  // no serial number: known by its socket
    UsbAdapter ch340Later = ch340;
    ch340Later.tty = "ttyUSB1";
    UsbAdapter ch340Moved = ch340Later;
    ch340Moved.usbPath = "1-5";
    const Case cases[] = {
        {"by-id link", ftdi, ftdiLater, true},
        {"serial number", cp210x, cp210xLater, true},
        {"USB path", ch340, ch340Later, true},
        {"a cable without serial number in another socket is another cable", ch340, ch340Moved,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemTree tree;
        tree.adapter(c.before);
        const SystemRoot root(tree.root());
        // The settings functions take an ordinary path, so they get the file's place inside the
        // tree, while the device look-ups go through `root`.
        const std::string ini = tree.at("/Radio.INI");
        tree.write("/Radio.INI", "[Setup]\nPort=2\n[Ports]\n2=/dev/" + c.before.tty + "\n");
        // The identity has to be read while the cable is plugged in, since it is built from what
        // the system reports about it.
        const std::string identity = CableIdentity(ReadCableFacts(root, "/dev/" + c.before.tty));
        ASSERT_TRUE(KeepPortCable(2, "/dev/" + c.before.tty, identity, ini));
        EXPECT_EQ(KeptCable(2, ini), identity);
        EXPECT_EQ(PortDevice(2, ini, root), "/dev/" + c.before.tty);

        tree.unplug(c.before);
        // Gone: the port keeps its device name, and the list says the cable is not there.
        EXPECT_EQ(PortDevice(2, ini, root), "/dev/" + c.before.tty);
        tree.adapter(c.after);
        const std::string now = PortDevice(2, ini, root);
        // A cable that is recognised gives its new name. For the CH340 in another socket the port
        // stays at /dev/ttyUSB0, although a cable of the same kind is now at /dev/ttyUSB1.
        EXPECT_EQ(now, "/dev/" + (c.follows ? c.after.tty : c.before.tty));

        PortFacts facts = Examine(tree, now, c.follows ? PortOpen::Ok : PortOpen::Missing);
        NoteKeptCable(facts, KeptCable(2, ini));
        EXPECT_EQ(facts.foundByCable, c.follows);
        const PortRow row = DescribePort(facts, 0);
        EXPECT_EQ(row.path, now);
        // For the CH340 back in its socket the column reads "/dev/ttyUSB1 (cable USB 1-4)". For
        // the one that moved it reads "/dev/ttyUSB0 (cable USB 1-4, not plugged in)".
        EXPECT_EQ(row.device, now + " (cable " + CableIdentityText(identity) +
                                  (c.follows ? "" : ", not plugged in") + ")");
    }

    // Twin clone adapters sharing one serial number: each port keeps its cable by its socket,
    // so that swapping their device names on re-plugging does not swap the ports.
    {
        // The twins share the serial number and also the by-id name, so neither can tell them
        // apart. Only the socket, 1-1 or 1-2, and the device name differ.
        const UsbAdapter a{.vendor = 0x10c4, .product = 0xea60, .driver = "cp210x",
                           .serial = "0001", .usbPath = "1-1", .byId = "usb-Clone_0001-if00-port0"};
        UsbAdapter b = a;
        b.tty = "ttyUSB1";
        b.usbPath = "1-2";
        SystemTree tree;
        tree.adapter(a);
        tree.adapter(b);
        const SystemRoot root(tree.root());
        const std::string ini = tree.at("/Radio.INI");
        tree.write("/Radio.INI", "[Ports]\n");
        // Both twins are plugged in before either is examined, because a shared serial number can
        // be noticed only while both are there. It is what turns the identity from the by-id link
        // into the socket, such as usb:10c4:ea60:1-1.
        for (const auto& [port, cable] : {std::pair{1, a}, std::pair{2, b}}) {
            const PortFacts facts = Examine(tree, "/dev/" + cable.tty, PortOpen::Ok);
            EXPECT_TRUE(facts.cable.sharedSerial);
            EXPECT_EQ(CableIdentity(facts.cable), "usb:10c4:ea60:" + cable.usbPath);
            ASSERT_TRUE(KeepPortCable(port, "/dev/" + cable.tty, CableIdentity(facts.cable), ini));
        }
        tree.unplug(a);
        tree.unplug(b);
        UsbAdapter aLater = a, bLater = b;
        aLater.tty = "ttyUSB1";
        bLater.tty = "ttyUSB0";
        tree.adapter(bLater);
        tree.adapter(aLater);
        // Socket 1-1 is now called ttyUSB1 and 1-2 is called ttyUSB0, so each port changes its
        // device name and keeps its cable.
        EXPECT_EQ(PortDevice(1, ini, root), "/dev/ttyUSB1");
        EXPECT_EQ(PortDevice(2, ini, root), "/dev/ttyUSB0");
        // A port that kept such a cable by its serial number before its twin came takes
        // neither twin by it: it keeps its device name.
        tree.write("/Radio.INI", "[Ports]\n3=/dev/ttyUSB0\n3.cable=serial:10c4:ea60:0001\n"
                                 "4=/dev/ttyUSB1\n4.cable=by-id:/dev/serial/by-id/"
                                 "usb-Clone_0001-if00-port0\n");
        // Both kept identities fit two cables, so neither is followed and each port falls back on
        // the device name written beside it.
        EXPECT_EQ(PortDevice(3, ini, root), "/dev/ttyUSB0");
        EXPECT_EQ(PortDevice(4, ini, root), "/dev/ttyUSB1");
        PortFacts facts = Examine(tree, "/dev/ttyUSB0", PortOpen::Ok);
        // The tree's root is passed here so that the note can take the cables plugged in now into
        // account. It then says that two of them share the serial, instead of calling the cable
        // unplugged.
        NoteKeptCable(facts, KeptCable(3, ini), root);
        EXPECT_FALSE(facts.foundByCable);
        EXPECT_EQ(DescribePort(facts, 0).device,
                  "/dev/ttyUSB0 (cable serial 0001, which two cables plugged in now share: choose "
                  "the port again)");

        // Chosen again while its twin is away, a port keeps the twin's socket, not the serial.
        tree.unplug(bLater);
        // The cable left at ttyUSB1 is the one in socket 1-1. On its own it no longer counts as
        // sharing its serial number.
        facts = Examine(tree, "/dev/ttyUSB1", PortOpen::Ok);
        EXPECT_FALSE(facts.cable.sharedSerial);
        // The socket kept before is the one this cable is in, so it stays. In the next line the
        // kept socket is 1-2, which is not this cable's, so its ordinary identity is used, and
        // that is not a socket while the twin is away.
        EXPECT_EQ(IdentityToKeep(facts.cable, "usb:10c4:ea60:1-1"), "usb:10c4:ea60:1-1");
        EXPECT_EQ(IdentityToKeep(facts.cable, "usb:10c4:ea60:1-2"), CableIdentity(facts.cable));
        EXPECT_FALSE(CableIdentity(facts.cable).starts_with("usb:"));
    }

    // The ports of one adapter with two share its serial number and socket, but are no twins:
    // each keeps its port by its own link.
    {
        const UsbAdapter port0{.product = 0x6010, .serial = "FT1234", .usbPath = "1-1",
                               .byId = "usb-FTDI_Dual_FT1234-if00-port0"};
        UsbAdapter port1 = port0;
        port1.tty = "ttyUSB1";
        port1.byId = "usb-FTDI_Dual_FT1234-if01-port0";
        SystemTree tree;
        tree.adapter(port0);
        tree.adapter(port1);
        const SystemRoot root(tree.root());
        for (const UsbAdapter& a : {port0, port1}) {
            const PortFacts facts = Examine(tree, "/dev/" + a.tty, PortOpen::Ok);
            // Two devices with one serial number are twins only if their sockets differ. These two
            // are both at 1-1, so they count as one adapter, and the if00 and if01 in their links
            // tell the ports apart.
            EXPECT_FALSE(facts.cable.sharedSerial);
            EXPECT_EQ(CableIdentity(facts.cable), "by-id:/dev/serial/by-id/" + a.byId);
        }
    }

    // Without links or serial number the ports of such an adapter are told apart by their
    // interface: plugged in again behind another cable's name, each port still finds its own.
    {
        const UsbAdapter first{.vendor = 0x1a86, .product = 0x7523, .driver = "ch341",
                               .usbPath = "1-1"};
        UsbAdapter second = first;
        second.tty = "ttyUSB1";
        // The interface number is the only lasting difference between the two ports, as the device
        // name may change on each plugging in.
        second.usbInterface = "1.1";
        SystemTree tree;
        tree.adapter(first);
        tree.adapter(second);
        const SystemRoot root(tree.root());
        const std::string ini = tree.at("/Radio.INI");
        tree.write("/Radio.INI", "[Ports]\n");
        for (const auto& [port, a] : {std::pair{1, first}, std::pair{2, second}})
            ASSERT_TRUE(KeepPortCable(
                port, "/dev/" + a.tty,
                CableIdentity(Examine(tree, "/dev/" + a.tty, PortOpen::Ok).cable), ini));
        EXPECT_EQ(KeptCable(1, ini), "usb:1a86:7523:1-1");
        // The second port's identity carries its interface at the end, while the first port's is
        // the plain socket. Without that ending both ports would find the same device.
        EXPECT_EQ(KeptCable(2, ini), "usb:1a86:7523:1-1:1.1");
        tree.unplug(first);
        tree.unplug(second);
        // This cable takes the default name ttyUSB0 and pushes the pair up by one. Port 2's old
        // name, ttyUSB1, now belongs to port 1, so going by name would swap cables.
        tree.adapter({.vendor = 0x067b, .product = 0x2303, .driver = "pl2303", .usbPath = "2-1"});
        UsbAdapter firstLater = first, secondLater = second;
        firstLater.tty = "ttyUSB1";
        secondLater.tty = "ttyUSB2";
        tree.adapter(firstLater);
        tree.adapter(secondLater);
        EXPECT_EQ(PortDevice(1, ini, root), "/dev/ttyUSB1");
        EXPECT_EQ(PortDevice(2, ini, root), "/dev/ttyUSB2");
    }

    // A device that is no USB cable keeps the port by its name, as before.
    SystemTree tree;
    const std::string ini = tree.at("/Radio.INI");
    tree.write("/Radio.INI", "[Ports]\n3=/dev/ttyS0\n");
    // The tree has no such device, and the name still comes back unchanged, because a port without
    // a kept cable is not searched for.
    EXPECT_EQ(PortDevice(3, ini, SystemRoot(tree.root())), "/dev/ttyS0");
    EXPECT_EQ(KeptCable(3, ini), "");
    // The text for people leaves out what does not help to recognise a cable: the folder of a
    // by-id link, and the vendor and product ids of the other two forms.
    EXPECT_EQ(CableIdentityText("by-id:/dev/serial/by-id/usb-FTDI_A1-if00-port0"),
              "usb-FTDI_A1-if00-port0");
    EXPECT_EQ(CableIdentityText("serial:10c4:ea60:0001"), "serial 0001");
    EXPECT_EQ(CableIdentityText("usb:1a86:7523:1-4"), "USB 1-4");
}

// Anyone may leave a FIFO or a huge file where a lock or a system file is looked for: it is
// not read (a plain read of a FIFO would wait for ever).
TEST(PortDoctor, AFifoOrDeviceWhereAFileIsExpectedIsNotRead) {
    // The lock is looked for in the system's own /tmp and not in a fixture tree. The device name
    // is therefore one that only this test would use, and a FIFO left by an earlier run is removed
    // first, because mkfifo fails if the name exists.
    const std::string device = "/dev/radiocps-fifo-test";
    const std::string lock = "/tmp/" + PortLockFileName(device);
    ::unlink(lock.c_str());
    ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    EXPECT_FALSE(PortLockHolder(device).has_value());
    ::unlink(lock.c_str());
    // /dev/zero never ends, so it shows that a device is turned down instead of being read up to
    // the limit of 10.
    EXPECT_FALSE(ReadRegularFile("/dev/zero", 10).has_value());
    SystemTree tree;
    const std::string big(200000, 'x');
    tree.write("/etc/big", big + "\nend");
    // A regular file, on the other hand, must be read in full even when it is large: 200000
    // letters and the 4 bytes of "\nend" make 200004.
    EXPECT_EQ(SystemRoot(tree.root()).readText("/etc/big")->size(), big.size() + 4);
}

}  // namespace
}  // namespace radiocps
