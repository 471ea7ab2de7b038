/*
 * Turns the facts gathered about a port into the texts shown for it. DescribePort first words the
 * status from the open outcome alone, then replaces it with the first blocker's wording when there
 * is one. FormatPortTable lays the finished rows out in aligned columns. The facts must be
 * complete by then, the kept cable included, because DescribePort only reads them.
 */
#include "link/port_report.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "core/string_table.h"
#include "core/printable_text.h"
#include "link/blocker_text.h"

namespace radiocps {

namespace {

// A 16-bit value needs at most four hex digits, so five bytes hold it with its terminator; 0x403
// gives "0403".
std::string hex4(std::uint16_t value) {
    char text[5];
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        // Skipping empty parts avoids stray commas: "FTDI FT232R", "" and "0403:6001" give "FTDI
        // FT232R, 0403:6001".
        if (part.empty()) continue;
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text;
}

// The wording used when no blocker is known. `cable` matters only for a port that opened.
std::string statusOf(const PortFacts& f, bool cable, int lang) {
    switch (f.open) {
        case PortOpen::Ok:
            return cable ? Pick(lang, "ready, cable present", "可用，已连接电缆")
                         : Pick(lang, "ready", "可用");
        case PortOpen::Missing:
            // Missing is also the default outcome in PortFacts, so a port number without a device
            // ends up here and needs its own text.
            return f.device.empty() ? Pick(lang, "no device assigned", "未指定设备")
                                    : Pick(lang, "missing", "设备不存在");
        case PortOpen::Busy:
            return Pick(lang, "busy: another program has it", "忙：另一个程序正在使用");
        case PortOpen::PermissionDenied: {
            // The device's own group, since that is what the user must join.
            const std::string group = f.ownerGroup.empty() ? "dialout" : f.ownerGroup;
            return std::string(Pick(lang, "permission denied: add the user to group ",
                                    "权限不足：请将用户加入 ")) +
                   group + Pick(lang, " (sudo adduser $USER ", " 组（sudo adduser $USER ") + group +
                   Pick(lang, "), then log in again", "），然后重新登录");
        }
        case PortOpen::Failed:
            return std::string(Pick(lang, "cannot be opened: ", "无法打开：")) + f.openError;
    }
    // Every enumerator returns above; this serves only a value outside the enum.
    return {};
}

// Columns as a terminal shows them: CJK characters take two cells.
std::size_t displayWidth(const std::string& text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The first byte of a UTF-8 character tells its length. Three bytes or more count as two
        // cells, so "端口" is 6 bytes but 4 cells wide, while a two-byte "é" takes one. The text
        // must be valid UTF-8 for the count to be right.
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += length >= 3 ? 2 : 1;
        i += length;
    }
    return width;
}

std::string padded(const std::string& text, std::size_t width) {
    // A text already as wide as the column, or wider, is returned whole and never cut.
    const std::size_t have = displayWidth(text);
    return text + std::string(have < width ? width - have : 0, ' ');
}

}  // namespace

void NoteKeptCable(PortFacts& f, const std::string& keptCable) {
    NoteKeptCable(f, keptCable, SystemRoot("/"));
}

void NoteKeptCable(PortFacts& f, const std::string& keptCable, const SystemRoot& root) {
    f.keptCable = keptCable;
    // Compares with f.cable, so the cable must have been read into the facts before this call.
    f.foundByCable = HasCableIdentity(f.cable, keptCable);
    // Twins are looked for only when the device is not the kept cable, since a match needs no
    // explanation.
    f.keptCableShared = !f.foundByCable && IdentityIsShared(root, keptCable);
}

PortRow DescribePort(const PortFacts& f, int lang) {
    PortRow row;
    row.port = f.port;
    row.name = "Com " + std::to_string(f.port);
    // Device names come from the settings file and the system: shown with controls escaped.
    const auto shown = [](const std::string& text) { return EscapedText(text, SIZE_MAX); };
    row.device = f.device.empty() ? std::string(Pick(lang, "(none)", "（无）")) : shown(f.device);
    if (!f.resolved.empty() && f.resolved != f.device) row.device += " -> " + shown(f.resolved);
    std::string ids;
    // The serial port list's ids are used only when it gives both; otherwise they come from the
    // cable facts.
    if (f.vendorId && f.productId) ids = hex4(*f.vendorId) + ":" + hex4(*f.productId);
    else ids = UsbIds(f.cable);
    row.chip = f.cable.chip;
    row.serial = f.cable.serial;
    row.usbPath = f.cable.usbPath;
    row.identity = CableIdentity(f.cable);
    // Left unescaped, unlike row.device: this is the name to open, the other is only for display.
    row.path = f.device;
    row.keptCable = f.keptCable;
    // The kept cable is named in all cases; the words after it tell why the port is not on it, and
    // nothing is added when it is.
    if (!f.keptCable.empty())
        row.device += std::string(Pick(lang, " (cable ", "（电缆 ")) +
                      shown(CableIdentityText(f.keptCable)) +
                      (f.foundByCable     ? ""
                       : f.keptCableShared ? Pick(lang,
                                                  ", which two cables plugged in now share: "
                                                  "choose the port again",
                                                  "，当前有两根电缆共用此序列号：请重新选择端口")
                                           : Pick(lang, ", not plugged in", "，未插入")) +
                      Pick(lang, ")", "）");
    row.foundByCable = f.foundByCable;
    row.system = joined({f.cable.chip, f.description, f.manufacturer, ids,
                         f.cable.serial.empty() ? "" : "serial " + f.cable.serial,
                         f.cable.usbPath.empty() ? "" : "USB " + f.cable.usbPath});
    row.usable = f.open == PortOpen::Ok;
    // Only a USB adapter says it is there; a built-in port's device exists with
    // or without one.
    row.cable = (f.vendorId.has_value() || f.cable.isUsb()) && f.open != PortOpen::Missing;
    row.status = statusOf(f, row.cable, lang);
    // Stays equal to the status unless a blocker supplies a shorter form below.
    row.cause = row.status;
    // The system's device information says why, with the fix: one wording everywhere.
    if (!f.blockers.empty() && f.open != PortOpen::Ok) {
        // Only the first blocker heads the row, as the list starts with the one to fix first; the
        // others appear in the advice.
        row.status = BlockerText(f.blockers.front(), lang);
        row.cause = BlockerCause(f.blockers.front(), lang);
    }
    // Blockers come before notes, so for a port that does not open the advice begins with the same
    // text as the status.
    for (const Blocker& b : f.blockers) row.advice.push_back(BlockerText(b, lang));
    for (const Blocker& b : f.notes) row.advice.push_back(BlockerText(b, lang));
    return row;
}

std::vector<std::string> PortTableHeaders(int lang) {
    // The titles stand in the order in which FormatPortTable fills its cells; change both
    // together.
    return {Pick(lang, "Port", "端口"), Pick(lang, "Device", "设备"), Pick(lang, "Cable", "电缆"),
            Pick(lang, "System reports", "系统信息"), Pick(lang, "Status", "状态")};
}

std::string FormatPortTable(const std::vector<PortRow>& rows, int lang) {
    std::vector<std::vector<std::string>> cells;
    cells.push_back(PortTableHeaders(lang));
    for (const PortRow& r : rows)
        // What the system reports comes from the adapter itself: escaped like a radio's bytes.
        cells.push_back({r.name, r.device, r.cable ? Pick(lang, "yes", "是") : "",
                         PrintableText(r.system), r.status});
    // Sized by the header line, so no row may have more cells than there are titles.
    std::vector<std::size_t> widths(cells.front().size(), 0);
    for (const auto& line : cells)
        for (std::size_t i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(line[i]));
    std::string table;
    // Columns stand two blanks apart and the last is not padded. Trailing blanks are then dropped,
    // so an empty status does not leave the line ending in spaces.
    for (const auto& line : cells) {
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i)
            text += i + 1 < line.size() ? padded(line[i], widths[i]) + "  " : line[i];
        while (!text.empty() && text.back() == ' ') text.pop_back();
        table += text + "\n";
    }
    return table;
}

PortOpen ClassifyOpenError(int errorNumber) {
    // ENXIO can come from a device file that exists with no device behind it, so it counts as
    // missing. An error not listed, EIO for one, becomes Failed, whose status shows the system's
    // own text.
    switch (errorNumber) {
        case 0:
            return PortOpen::Ok;
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
            return PortOpen::Missing;
        case EACCES:
        case EPERM:
            return PortOpen::PermissionDenied;
        case EBUSY:
            return PortOpen::Busy;
        default:
            return PortOpen::Failed;
    }
}

}  // namespace radiocps
