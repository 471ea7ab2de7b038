/*
 * Turns a Blocker, the finding that a serial port is refused, busy, missing or merely worth a
 * warning, into a message in Chinese when lang is nonzero and in English otherwise. BlockerCause
 * gives the short cause for a kind, and BlockerText starts its message with that same cause, then
 * adds the detail and often a command that the user can paste. The helpers above them build the
 * program name, the quoted device name and the udev command. Nothing is run or looked up here:
 * each message is made from the fields of the Blocker alone, so these must be filled in
 * beforehand.
 */
#include "link/blocker_text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "core/printable_text.h"
#include "core/string_table.h"

namespace radiocps {

namespace {

// "minicom (PID 812)", "PID 812", or empty.
std::string ProgramText(const Blocker& b, int lang) {
    // A pid of 0 stands for an unknown process and gives no text, so the two checks below cover a
    // missing program, a missing pid and both missing, which yields an empty string.
    const std::string pid = b.pid ? "PID " + std::to_string(b.pid) : std::string();
    if (b.program.empty()) return pid;
    if (pid.empty()) return b.program;
    return b.program + Pick(lang, " (", "（") + pid + Pick(lang, ")", "）");
}

// A device name as one word of a command to paste: controls escaped, quoted for the shell unless
// plain, so that pasting the advice runs nothing the name holds.
std::string ShellWord(const std::string& name) {
    const std::string text = EscapedText(name, SIZE_MAX);
    // The cast keeps isalnum defined for bytes above 127, which are negative where char is signed.
    // An empty name is not plain, so it comes out as '' and still counts as one argument.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum((unsigned char)c) || std::strchr("/_.,:+=@%-", c);
    });
    if (plain) return text;
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote in the name closes the string, adds
    // an escaped quote and opens it again: it's becomes 'it'\''s'. Both arms are std::string so
    // that they share one type.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The rule goes between single quotes because it holds double quotes that must reach the file
// unchanged; it must therefore hold no single quote itself. The sudo stands before tee, since a
// plain redirection would be opened by the user's own shell without root's rights. Without -a, tee
// replaces what the file held.
std::string RuleCommand(const std::string& rule, const char* file) {
    return "echo '" + rule + "' | sudo tee /etc/udev/rules.d/" + file;
}

}  // namespace

std::string BlockerCause(const Blocker& b, int lang) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a kind added later. Such a kind also needs its case in BlockerText.
    switch (b.kind) {
        case BlockerKind::NotInGroup:
        case BlockerKind::GroupNeedsLogin:
        case BlockerKind::RootOnly:
        case BlockerKind::OtherUsersDevice:
        case BlockerKind::AccessRefused:
            return Pick(lang, "permission denied", "权限不足");
        case BlockerKind::HeldByProgram:
        case BlockerKind::HeldByRadiocps:
        case BlockerKind::HeldByModemManager:
            return Pick(lang, "busy: another program has it", "忙：另一个程序正在使用");
        case BlockerKind::BrailleService:
        case BlockerKind::NoCable:
            return Pick(lang, "missing", "设备不存在");
        case BlockerKind::NoDevice:
            return Pick(lang, "no device assigned", "未指定设备");
        case BlockerKind::ChipRefused:
        case BlockerKind::ChipIdErased:
        case BlockerKind::ModemManagerProbes:
            return Pick(lang, "note", "注意");
    }
    return {};
}

std::string BlockerText(const Blocker& b, int lang) {
    const std::string cause = BlockerCause(b, lang);
    // The Chinese colon is full width and takes no space after it, so the separator is chosen
    // along with the language.
    const std::string colon = Pick(lang, ": ", "：");
    // udev applies a new rule when the device appears again, so advice that adds a rule ends with
    // this.
    const std::string then = Pick(lang, ", then re-plug the cable", "，然后重新插入电缆");
    switch (b.kind) {
        case BlockerKind::NotInGroup:
            return lang ? cause + "：请将用户加入 " + b.group + " 组（sudo adduser $USER " +
                              b.group + "），然后重新登录"
                        : cause + ": add the user to group " + b.group + " (sudo adduser $USER " +
                              b.group + "), then log in again";
        // The group entry exists already, but a session keeps the groups it got at login, so the
        // advice is to log in again and no adduser command is given.
        case BlockerKind::GroupNeedsLogin:
            return lang ? cause + "：用户已加入 " + b.group +
                              " 组，但之后尚未重新登录：请注销后重新登录（或重启）"
                        : cause + ": the user was added to group " + b.group +
                              " but has not logged in again since: log out and in again (or "
                              "restart)";
        case BlockerKind::RootOnly: {
            // Without match keys no udev rule can single out this device, so the user gets no
            // command here.
            if (b.ruleMatch.empty())
                return cause + colon +
                       (lang ? "只有 root 能打开此设备（" + b.mode +
                                   "），它不是可用规则指定的电缆：请询问系统管理员"
                             : "only root may open the device (mode " + b.mode +
                                   "), and it is no cable a rule could name: ask the system's "
                                   "administrator");
            // A system without a serial-port group gives the cable to the user at the seat.
            const std::string rule = b.group.empty()
                                         ? b.ruleMatch + ", TAG+=\"uaccess\""
                                         : b.ruleMatch + ", GROUP=\"" + b.group + "\", MODE=\"0660\"";
            // With the group dialout the rule is the match followed by GROUP="dialout",
            // MODE="0660"; without a group it ends in TAG+="uaccess". The number 70 matters for
            // that tag: systemd acts on it in its 73-seat-late rules, so the file must sort before
            // those.
            return cause + colon +
                   (lang ? "只有 root 能打开此设备（" + b.mode +
                               "），缺少电缆的 udev 规则；添加规则：" +
                               RuleCommand(rule, "70-radiocps-cable.rules")
                         : "only root may open the device (mode " + b.mode +
                               ") because the cable's udev rule is missing; add it: " +
                               RuleCommand(rule, "70-radiocps-cable.rules")) +
                   then;
        }
        case BlockerKind::OtherUsersDevice:
            // Root's terminal: the program behind it was started with sudo; running this one as
            // root too would grant far more than the port.
            if (b.owner == "root")
                return cause + colon +
                       Pick(lang,
                            "the device belongs to root (a program started with sudo): start that "
                            "program as yourself, or choose another port",
                            "此设备属于 root（用 sudo 启动的程序）：请以自己的身份启动该程序，"
                            "或选择其他端口");
            return cause + colon +
                   (lang ? "此设备属于用户 " + b.owner +
                               "（是其终端或程序的设备）：请以该用户身份运行 radiocps，或选择其他端口"
                         : "the device belongs to user " + b.owner +
                               " (their terminal or program): run radiocps as that user, or "
                               "choose another port");
        case BlockerKind::AccessRefused:
            // An empty mode means the device's own permissions are not known, and the text then
            // blames a folder on the way to it; namei -l lists the owner and mode of each part of
            // the path.
            if (b.mode.empty())
                return cause + colon +
                       (lang ? "设备路径上的某个文件夹不允许此用户进入；查看：namei -l " +
                                   ShellWord(b.device)
                             : "a folder on the device's path does not let this user in; look: "
                               "namei -l " + ShellWord(b.device));
            return cause + colon +
                   (lang ? "设备权限（" + b.mode +
                               "）允许此用户，但系统仍然拒绝：访问控制列表或安全模块（AppArmor、"
                               "SELinux）阻止了它；查看：getfacl " + ShellWord(b.device) +
                               "，以及 journalctl -k 中的拒绝记录"
                         : "the device's permissions (" + b.mode +
                               ") allow this user, yet the system refuses: an access control "
                               "list or a security module (AppArmor, SELinux) stands in the way; "
                               "look: getfacl " + ShellWord(b.device) +
                               " and the denials in journalctl -k");
        case BlockerKind::HeldByProgram: {
            const std::string who = ProgramText(b, lang);
            // Without a program or pid the cause stands alone, so that no colon is left with
            // nothing after it.
            return who.empty() ? cause : cause + colon + who;
        }
        case BlockerKind::HeldByRadiocps: {
            const std::string pid = b.pid ? "PID " + std::to_string(b.pid) : std::string();
            // The inner choice yields a std::string because one arm is one, which is what lets the
            // literal before it be joined with +.
            return cause + colon +
                   (lang ? "radiocps 的另一个会话" + (pid.empty() ? "" : "（" + pid + "）")
                         : "a radiocps session" + (pid.empty() ? "" : " (" + pid + ")"));
        }
        case BlockerKind::HeldByModemManager:
        case BlockerKind::ModemManagerProbes: {
            // ModemManager leaves alone a device that carries this udev property, so the same
            // advice serves a port it holds now and one it may probe later; only the words before
            // it differ.
            const std::string rule = b.ruleMatch + ", ENV{ID_MM_DEVICE_IGNORE}=\"1\"";
            const std::string how =
                lang ? "让它跳过此电缆：" + RuleCommand(rule, "70-radiocps-modemmanager.rules") +
                           "，然后重新插入电缆（或停止它：sudo systemctl stop ModemManager）"
                     : "exclude the cable: " +
                           RuleCommand(rule, "70-radiocps-modemmanager.rules") +
                           ", then re-plug the cable (or stop it: sudo systemctl stop "
                           "ModemManager)";
            const std::string who = ProgramText(b, lang);
            if (b.kind == BlockerKind::HeldByModemManager)
                return cause + colon + who + (lang ? " 在探测此端口；" : " probes the port; ") + how;
            return cause + colon +
                   (lang ? "ModemManager 可能探测此端口并打乱传输；" + how
                         : "ModemManager may probe this port and spoil a transfer; " + how);
        }
        case BlockerKind::BrailleService: {
            // Masking keeps the units from being started by anything, udev included, and --now
            // also stops them at once.
            const std::string fix = "sudo systemctl mask --now brltty-udev.service brltty.service";
            return cause + colon +
                   (lang ? "盲文显示器服务（" + ProgramText(b, lang) + "）会占用 " + b.chip +
                               " 电缆；如不使用盲文显示器：" + fix + then
                         : "a braille display service (" + ProgramText(b, lang) + ") takes " +
                               b.chip + " cables; if no braille display is used: " + fix + then);
        }
        case BlockerKind::NoCable: {
            if (b.seen.empty())
                return cause + colon +
                       Pick(lang, "no USB serial cable is plugged in", "未插入 USB 串口电缆");
            std::string list;
            // The separator goes before each entry but the first: two cables A and B give "A; B".
            for (const std::string& s : b.seen) list += (list.empty() ? "" : "; ") + s;
            return cause + colon +
                   Pick(lang, "no cable at this device; USB serial cables now: ",
                        "此设备上没有电缆；当前的 USB 串口电缆：") +
                   list;
        }
        case BlockerKind::NoDevice:
            return cause;
        case BlockerKind::ChipRefused:
            return cause + colon +
                   (lang ? b.chip +
                               " 是已停产的芯片（常为仿制品），其厂商的新驱动拒绝使用它；在此可用，"
                               "但在装有这些驱动的电脑上可能无法使用"
                         : b.chip +
                               " is a discontinued chip (often a copy) that its makers' newer "
                               "drivers refuse; it works here, but may not on a computer with "
                               "those drivers");
        case BlockerKind::ChipIdErased:
            return cause + colon +
                   Pick(lang,
                        "an FT232R copy whose product id was erased to 0000; if no port appears "
                        "for it, use another cable",
                        "这是产品号被擦为 0000 的 FT232R 仿制品；如果没有出现端口，请换一根电缆");
    }
    // Reached only by a kind without a case above, for which BlockerCause in turn decides the
    // text.
    return cause;
}

}  // namespace radiocps
