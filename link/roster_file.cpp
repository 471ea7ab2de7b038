/*
 * Loads a roster for a write and tells what changed between two readings of one. LoadRoster takes
 * the file's time, text and hash, has ReadRoster check the rows against the base image, and for a
 * roster by port adds PortKeyIssues, which resolves each key to a device. CompareRosters matches
 * two readings by row key and column name, and FormatRosterChanges words the result. A
 * RosterChanges points into the rows of both rosters given, so both must outlive it.
 */
#include "link/roster_file.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <iostream>
#include <map>

#include "core/printable_text.h"
#include "core/string_table.h"
#include "interchange/import_text_file.h"
#include "link/port_names.h"
#include "link/roster_run.h"

namespace radiocps {

namespace {

// The SHA-256 of a file's bytes; empty when it cannot be read, or is no plain file (a device
// or a pipe may never end, and a pipe's bytes were taken by the reading).
std::string FileSha256(const std::string& path) {
    QFile file(QString::fromStdString(path));
    // The kind is tested before open(), since opening a pipe for reading can block until a writer
    // turns up. "-" stands for standard input, so no file of that name is looked for.
    if (path == "-" || !QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex().toStdString();
}

std::string ModifiedTime(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    if (path == "-" || !info.exists()) return {};
    return info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

std::string RowName(const RosterRow& row, int lang) {
    return Pick(lang, "row ", "第 ") + std::to_string(row.line) + Pick(lang, "", " 行") + " (" +
           EscapedText(row.key) + ")";
}

}  // namespace

RosterFile LoadRoster(const std::string& path, const MemoryImage& base,
                      const std::string& settingsPath, int lang) {
    RosterFile file;
    file.path = path;
    // Taken before the text: a save that falls between the two steps leaves an older time beside
    // newer text, where the other order could pair a new time with old text and hide the change.
    file.modified = ModifiedTime(path);
    const ImportText text = ReadImportText(path, std::cin, lang);
    if (!text.text) {
        file.readError = text.error;
        return file;
    }
    file.sha256 = FileSha256(path);
    file.check = ReadRoster(*text.text, base, lang);
    // The assignment replaces check.errors, so it runs only after a check that passed; otherwise
    // the errors ReadRoster found would be lost.
    if (file.check.ok() && file.check.roster.key == RosterKey::Port)
        file.check.errors = PortKeyIssues(file.check.roster, settingsPath, lang);
    return file;
}

std::vector<RosterIssue> PortKeyIssues(const Roster& roster, const std::string& settingsPath,
                                       int lang) {
    std::vector<RosterIssue> issues;
    std::map<std::string, const RosterRow*> byDevice;
    for (const RosterRow& row : roster.rows) {
        // A key that resolves to no device never enters byDevice, so two rows with the same bad
        // key each get this message and not the one about a shared device.
        const auto device = ResolvePortArgument(row.key, settingsPath);
        if (!device) {
            issues.push_back({row.line, "port", row.key,
                              Pick(lang, "not a port: a number 1-20 or a device",
                                   "不是端口：应为 1-20 的数字或设备")});
            continue;
        }
        // emplace() leaves an existing entry alone, so the map keeps the first row of each device:
        // when rows 2, 4 and 6 name one device, rows 4 and 6 are both reported against row 2.
        const auto [first, added] = byDevice.emplace(DeviceIdentity(*device), &row);
        if (!added)
            issues.push_back({row.line, "port", row.key,
                              Pick(lang, "the same device as ", "与 ") + first->second->key +
                                  Pick(lang, " in row ", "（第 ") +
                                  std::to_string(first->second->line) +
                                  Pick(lang, "", " 行）是同一设备")});
    }
    return issues;
}

std::string FormatFirstRosterIssues(const std::vector<RosterIssue>& issues, int lang,
                                    std::size_t shown) {
    // Past this return there are more issues than `shown`, so the subtraction below cannot wrap:
    // 12 issues with a limit of 10 end in "… and 2 more".
    if (issues.size() <= shown) return FormatRosterIssues(issues, lang);
    return FormatRosterIssues({issues.begin(), issues.begin() + long(shown)}, lang) +
           Pick(lang, "… and ", "… 另有 ") + GroupedCount(issues.size() - shown) +
           Pick(lang, " more\n", " 条\n");
}

RosterChanges CompareRosters(const Roster& before, const Roster& after) {
    RosterChanges changes;
    changes.keyChanged = before.key != after.key;
    // Columns are matched by name and not by place, so moving one is no change: going from A,B to
    // B,A, new cell 0 is held against old cell 1.
    std::map<std::string, std::size_t> oldColumn, newColumn;
    for (std::size_t c = 0; c < before.columns.size(); ++c) oldColumn.emplace(before.columns[c], c);
    for (std::size_t c = 0; c < after.columns.size(); ++c) newColumn.emplace(after.columns[c], c);
    for (const std::string& column : after.columns)
        if (!oldColumn.contains(column)) changes.columnsAdded.push_back(column);
    for (const std::string& column : before.columns)
        if (!newColumn.contains(column)) changes.columnsRemoved.push_back(column);
    std::map<std::string, const RosterRow*> oldRows, newRows;
    for (const RosterRow& row : before.rows) oldRows.emplace(row.key, &row);
    for (const RosterRow& row : after.rows) newRows.emplace(row.key, &row);
    for (const RosterRow& row : after.rows) {
        const auto old = oldRows.find(row.key);
        if (old == oldRows.end()) {
            changes.added.push_back(&row);
            continue;
        }
        // Cells of the columns both readings have; a column added or removed is said once.
        for (std::size_t c = 0; c < after.columns.size(); ++c) {
            const auto o = oldColumn.find(after.columns[c]);
            if (o == oldColumn.end()) continue;
            // The index found among the old columns is used on the old row, so values must run
            // parallel to columns in both readings; neither lookup is range-checked.
            const std::string& was = old->second->values[o->second];
            if (was != row.values[c])
                changes.changed.push_back({&row, after.columns[c], was, row.values[c]});
        }
    }
    for (const RosterRow& row : before.rows)
        if (!newRows.contains(row.key)) changes.removed.push_back(&row);
    return changes;
}

// The order of these blocks decides what the limit cuts, changed cells going first. With a limit
// of 20, 15 added rows and 10 changed cells give 15 and 5 lines, then "… and 5 more changes". No
// changes give an empty text.
std::string FormatRosterChanges(const RosterChanges& changes, int lang, std::size_t shown) {
    std::vector<std::string> lines;
    if (changes.keyChanged)
        lines.push_back(
            Pick(lang, "the key column changed (esn / port)", "键列已改变（esn / port）"));
    for (const std::string& column : changes.columnsAdded)
        lines.push_back(Pick(lang, "column ", "列 ") + EscapedText(column) +
                        Pick(lang, " added", " 已添加"));
    for (const std::string& column : changes.columnsRemoved)
        lines.push_back(Pick(lang, "column ", "列 ") + EscapedText(column) +
                        Pick(lang, " removed", " 已删除"));
    for (const RosterRow* row : changes.added)
        lines.push_back(RowName(*row, lang) + Pick(lang, " added", " 已添加"));
    for (const RosterRow* row : changes.removed)
        lines.push_back(EscapedText(row->key) + Pick(lang, " (was row ", "（原第 ") +
                        std::to_string(row->line) + Pick(lang, ") removed", " 行）已删除"));
    for (const RosterChanges::Changed& c : changes.changed)
        lines.push_back(RowName(*c.row, lang) + ": " + EscapedText(c.column) + " " +
                        QuotedText(c.before) + " → " + QuotedText(c.after));
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < shown; ++i) text += lines[i] + "\n";
    if (lines.size() > shown)
        text += Pick(lang, "… and ", "… 另有 ") + GroupedCount(lines.size() - shown) +
                Pick(lang, " more changes\n", " 处改动\n");
    return text;
}

}  // namespace radiocps
