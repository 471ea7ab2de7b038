/*
 * Reports the state of the serial ports, or ties one port to a cable. A report starts with
 * ProbePorts, whose facts go either through PortJson into a JSON list or through DescribePort into
 * a table with advice below it. With --keep the command goes to KeepCable instead, which checks
 * the device, works out the identity of its cable and stores both in the settings file. The two
 * ways share the argument parsing, the application object and the located settings. The small name
 * functions turn enum values into the words used in the JSON.
 */
#include "tools/support/ports_command.h"

#include <QCoreApplication>
#include <memory>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <cstdint>
#include <optional>

#include "core/app_settings.h"
#include "core/printable_text.h"
#include "core/string_table.h"
#include "link/blocker_text.h"
#include "link/port_facts.h"
#include "link/port_names.h"
#include "link/standard_folders.h"
#include "tools/support/command_help.h"

namespace radiocps {

namespace {

// These words are part of the JSON output, so changing one changes what its readers see. The
// switch has no default label, which lets a compiler warn when an enumerator is added without a
// case; a value that matches no case gives an empty text.
const char* KindName(BlockerKind kind) {
    switch (kind) {
        case BlockerKind::NotInGroup: return "not-in-group";
        case BlockerKind::GroupNeedsLogin: return "group-needs-login";
        case BlockerKind::RootOnly: return "root-only";
        case BlockerKind::OtherUsersDevice: return "other-users-device";
        case BlockerKind::AccessRefused: return "access-refused";
        case BlockerKind::HeldByProgram: return "held-by-program";
        case BlockerKind::HeldByRadiocps: return "held-by-radiocps";
        case BlockerKind::HeldByModemManager: return "held-by-modemmanager";
        case BlockerKind::BrailleService: return "braille-service";
        case BlockerKind::NoCable: return "no-cable";
        case BlockerKind::NoDevice: return "no-device";
        case BlockerKind::ChipRefused: return "chip-refused";
        case BlockerKind::ChipIdErased: return "chip-id-erased";
        case BlockerKind::ModemManagerProbes: return "modemmanager-probes";
    }
    return "";
}

const char* OpenName(PortOpen open) {
    switch (open) {
        case PortOpen::Ok: return "ok";
        case PortOpen::Missing: return "missing";
        case PortOpen::PermissionDenied: return "permission-denied";
        case PortOpen::Busy: return "busy";
        case PortOpen::Failed: return "failed";
    }
    return "";
}

// An unknown family gives an empty text, which PortJson passes through OrNull, so it appears as
// null in the output.
const char* FamilyName(ChipFamily family) {
    switch (family) {
        case ChipFamily::Ftdi: return "ftdi";
        case ChipFamily::Prolific: return "prolific";
        case ChipFamily::Wch: return "wch";
        case ChipFamily::SiliconLabs: return "silicon-labs";
        case ChipFamily::CdcAcm: return "cdc-acm";
        case ChipFamily::Unknown: break;
    }
    return "";
}

// A default-constructed JSON value is null, which keeps "not known" apart from a real text.
nlohmann::json OrNull(const std::string& text) {
    return text.empty() ? nlohmann::json() : nlohmann::json(text);
}

// The first three keys are present for any blocker. The others are added when they hold something,
// and a pid of 0 counts as not set, so a reader of the JSON must expect them to be absent. This
// differs from PortJson, which keeps its keys and writes null.
nlohmann::json BlockerJson(const Blocker& b, int lang) {
    nlohmann::json j{{"kind", KindName(b.kind)},
                     {"cause", BlockerCause(b, lang)},
                     {"text", BlockerText(b, lang)}};
    if (!b.group.empty()) j["group"] = b.group;
    if (!b.program.empty()) j["program"] = b.program;
    if (b.pid) j["pid"] = b.pid;
    if (!b.mode.empty()) j["mode"] = b.mode;
    if (!b.owner.empty()) j["owner"] = b.owner;
    if (!b.device.empty()) j["device"] = b.device;
    if (!b.chip.empty()) j["chip"] = b.chip;
    if (!b.seen.empty()) j["seen"] = b.seen;
    return j;
}

// Every fact of one port; what the adapter says of itself is passed on as the JSON text of it
// (escaped by the JSON writer, never raw to a terminal).
nlohmann::json PortJson(const PortFacts& f, int lang) {
    // The row carries the wording that depends on the language, the facts carry the raw values;
    // the object below mixes both.
    const PortRow row = DescribePort(f, lang);
    const CableFacts& c = f.cable;
    // Gives four lowercase digits with leading zeros, so 0x403 becomes "0403". The largest 16-bit
    // value needs four digits, and the fifth byte of the buffer holds the terminator. A missing
    // number becomes null, while a present 0 becomes "0000".
    auto hex = [](const std::optional<std::uint16_t>& v) -> nlohmann::json {
        if (!v) return nullptr;
        char text[5];
        std::snprintf(text, sizeof text, "%04x", unsigned(*v));
        return text;
    };
    nlohmann::json blockers = nlohmann::json::array(), notes = nlohmann::json::array();
    for (const Blocker& b : f.blockers) blockers.push_back(BlockerJson(b, lang));
    for (const Blocker& b : f.notes) notes.push_back(BlockerJson(b, lang));
    // Vendor, product and manufacturer come from the cable facts when these have them, else from
    // the port's own facts. Pairs that start with a text make the JSON library build an object
    // from this list, so each entry must keep the form of a key and one value.
    return {{"port", f.port},
            {"name", row.name},
            {"device", OrNull(f.device)},
            {"resolved", OrNull(f.resolved)},
            {"open", OpenName(f.open)},
            {"usable", row.usable},
            {"cable", row.cable},
            {"status", row.status},
            {"cause", row.cause},
            {"openError", OrNull(f.openError)},
            {"ownerGroup", OrNull(f.ownerGroup)},
            {"vendorId", hex(c.vendorId ? c.vendorId : f.vendorId)},
            {"productId", hex(c.productId ? c.productId : f.productId)},
            {"release", hex(c.release)},
            {"chipFamily", OrNull(FamilyName(c.family))},
            {"chip", OrNull(c.chip)},
            {"driver", OrNull(c.driver)},
            {"manufacturer", OrNull(c.manufacturer.empty() ? f.manufacturer : c.manufacturer)},
            {"product", OrNull(c.product)},
            {"description", OrNull(f.description)},
            {"serial", OrNull(c.serial)},
            {"usbPath", OrNull(c.usbPath)},
            {"byId", OrNull(c.byId)},
            {"identity", OrNull(row.identity)},
            {"keptCable", OrNull(f.keptCable)},
            {"foundByCable", f.foundByCable},
            {"keptCableShared", f.keptCableShared},
            {"sharedSerial", c.sharedSerial},
            {"blockers", blockers},
            {"notes", notes}};
}

// Gives port `port` the cable at `device` (or at the port's device now), as choosing it in the
// port window does: Com N then follows that cable when it is plugged in again.
int KeepCable(int port, std::string device, const SettingsLocation& settings, int lang,
              std::ostream& out, std::ostream& err) {
    const std::string& iniPath = settings.settingsFile;
    // Tested before the device is looked at: without writable settings nothing could be kept,
    // whatever the device is.
    if (!settings.writable) {
        err << "radiocps-cli: " << iniPath
            << Pick(lang, ": the settings here are not written (", "：此处的设置不会写入（")
            << Pick(lang, settings.problemEn.c_str(), settings.problemZh.c_str())
            << Pick(lang, ")\n", "）\n");
        return 73;
    }
    // Without --device the port's present device is used, so a cable can be kept without typing
    // its name.
    if (device.empty()) device = PortDevice(port, iniPath);
    // The settings file holds one name a line, read back trimmed: a name it cannot hold as given
    // is refused, not changed.
    const bool controls = std::any_of(device.begin(), device.end(), [](char c) {
        // The cast matters where char is signed: a byte of a UTF-8 name such as 0xC3 would be
        // negative, count as less than 0x20 and be taken for a control character.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (controls || device.front() == ' ' || device.back() == ' ') {
        err << "radiocps-cli: " << QuotedText(device, SIZE_MAX)
            << Pick(lang, ": a device name with control characters or surrounding blanks cannot "
                          "be kept\n",
                    "：含控制字符或首尾空格的设备名无法保存\n");
        return 65;
    }
    // A relative name depends on the folder the command runs in, so it is stored as an absolute
    // one. Run in /dev, "./ttyUSB0" becomes "/dev/ttyUSB0". The normalising works on the text
    // alone and does not follow links; ResolvedDevice is used for the checks, while `device` keeps
    // the name as given.
    if (!device.starts_with('/')) device = std::filesystem::absolute(device).lexically_normal();
    const SystemRoot root("/");
    struct stat st {};
    // Besides testing that the device exists, this fills `st`, which the check for a character
    // device below needs.
    if (::stat(ResolvedDevice(device).c_str(), &st) != 0) {
        err << "radiocps-cli: " << EscapedText(device, SIZE_MAX)
            << Pick(lang, ": no such device: plug the cable in first\n",
                    "：设备不存在：请先插入电缆\n");
        return 66;
    }
    // A terminal device: one the kernel lists as a tty, or a pseudo-terminal (a simulator).
    const std::string resolved = ResolvedDevice(device);
    const bool terminal = root.exists("/sys/class/tty/" + BaseName(resolved)) ||
                          resolved.starts_with("/dev/pts/");
    // Both conditions are needed. /dev/null is a character device, but it is not among the
    // kernel's terminals and is refused; an ordinary file fails the first test already.
    if (!S_ISCHR(st.st_mode) || !terminal) {
        err << "radiocps-cli: " << EscapedText(device, SIZE_MAX)
            << Pick(lang, ": not a serial device\n", "：不是串口设备\n");
        return 66;
    }
    CableFacts cable = ReadCableFacts(root, device);
    NoteSharedSerial(root, cable);
    // The identity the port keeps now is passed in beside the facts of the cable found, so both
    // can count in the choice. An empty result is valid and means that the port is kept by device
    // name, as the message below says.
    const std::string identity = IdentityToKeep(cable, KeptCable(port, iniPath));
    if (!KeepPortCable(port, device, identity, iniPath)) {
        err << "radiocps-cli: " << iniPath << Pick(lang, ": cannot be written\n", "：无法写入\n");
        return 73;
    }
    // The confirmation comes after the settings have been written, so it does not appear when the
    // write failed.
    out << "Com " << port << ": " << EscapedText(device, SIZE_MAX);
    if (identity.empty())
        out << Pick(lang, " (by its device name: no USB cable there)", "（按设备名：该处没有 USB 电缆）");
    else
        out << Pick(lang, " (cable ", "（电缆 ") << EscapedText(CableIdentityText(identity), SIZE_MAX)
            << Pick(lang, ")", "）");
    out << "\n";
    return 0;
}

}  // namespace

int RunPortsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int lang = kEnglish;
    bool json = false;
    int keep = 0;
    // The optional tells "not given" from a given name; an empty name is refused while parsing.
    // That makes the empty text passed to KeepCable mean "use the port's present device".
    std::optional<std::string> device;
    const auto usage = [&]() {
        err << FormatCommandUsage("ports");
        return 64;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--lang" && i + 1 < args.size() &&
            (args[i + 1] == "en" || args[i + 1] == "zh")) {
            lang = args[++i] == "zh" ? kChinese : kEnglish;
        } else if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--keep" && i + 1 < args.size() && !keep) {
            const std::string& n = args[++i];
            // The length and digit tests come before std::stoi, so it cannot throw. "07" is
            // accepted as 7, while "021" is refused for its length and "21" for its range. A
            // second --keep does not reach this point, because `keep` is already nonzero.
            if (n.empty() || n.size() > 2 ||
                !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
                std::stoi(n) < kFirstPort || std::stoi(n) > kLastPort) {
                err << "radiocps-cli: " << Pick(lang, "--keep takes a port 1-20\n",
                                                "--keep 的值应为端口 1-20\n");
                return 64;
            }
            keep = std::stoi(n);
        } else if (args[i] == "--device" && i + 1 < args.size() && !device && !args[i + 1].empty()) {
            device = args[++i];
        } else {
            return usage();
        }
    }
    // A device makes sense only for a port to keep it, and keeping prints one line of text, for
    // which there is no JSON form.
    if ((device && !keep) || (keep && json)) return usage();
    // Opening a serial port wants an application object.
    std::unique_ptr<QCoreApplication> app;
    // QCoreApplication holds on to argc by reference and to argv, so both must outlive it; static
    // storage ensures that. The name is a writable array because argv is not const.
    static int appArgc = 1;
    static char appName[] = "radiocps-cli";
    static char* appArgv[] = {appName, nullptr};
    // A process can have just one application object, so an existing one is used as it is and
    // `app` stays null.
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(appArgc, appArgv);

    const SettingsLocation settings = LocateStandardSettings(CurrentAppFolder());
    if (keep) return KeepCable(keep, device.value_or(""), settings, lang, out, err);
    PrintPortsReport(settings.settingsFile, lang, json, out);
    return 0;
}

void PrintPortsReport(const std::string& iniPath, int lang, bool json, std::ostream& out) {
    const std::vector<PortFacts> ports = ProbePorts(iniPath);
    if (json) {
        nlohmann::json list = nlohmann::json::array();
        for (const PortFacts& facts : ports) list.push_back(PortJson(facts, lang));
        // Bytes an adapter reports that are no UTF-8 are replaced, not passed on.
        out << list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return;
    }
    std::vector<PortRow> rows;
    std::string noCable;  // the same for every port without a device: said once
    for (const PortFacts& facts : ports) {
        PortRow row = DescribePort(facts, lang);
        // For a port without a device the last line of advice is taken off the row, and the first
        // such line is remembered for a single print at the end. The copy must be made before
        // pop_back. The status is replaced by the short cause, so the table still says why the
        // port is not usable.
        if (facts.open == PortOpen::Missing && !row.advice.empty()) {
            if (noCable.empty()) noCable = row.advice.back();
            row.status = row.cause;
            row.advice.pop_back();
        }
        rows.push_back(std::move(row));
    }
    // This has to follow the loop above, because the table is laid out from the changed status
    // texts.
    out << FormatPortTable(rows, lang);
    // The fixes and notes in full below the table, one line each.
    for (const PortRow& r : rows) {
        // The first line is already in the table when the status says it.
        const bool inTable = !r.advice.empty() && r.status == r.advice.front();
        // Starting at 1 skips a line the reader has just seen. With the status "A" and the advice
        // "A", "B", only "B" is printed; with any other status both are.
        for (std::size_t i = inTable ? 1 : 0; i < r.advice.size(); ++i)
            out << r.name << ": " << r.advice[i] << "\n";
    }
    if (!noCable.empty()) out << noCable << "\n";
}

}  // namespace radiocps
