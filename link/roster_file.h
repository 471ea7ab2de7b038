#pragma once
// A roster as read from its file, for a write with it: the check of its rows against the image
// they are applied onto (and, for a roster by port, that each row names a port of its own), the
// file's modification time, and what changed between two readings of it, since a roster is
// edited in a spreadsheet while the bench keeps it chosen.

#include <optional>
#include <string>
#include <vector>

#include "interchange/roster.h"

namespace radiocps {

struct RosterFile {
    std::string path;
    std::optional<std::string> readError;  // set when the file cannot be read
    std::string modified;                  // local "YYYY-MM-DD HH:MM:SS"; empty: unknown
    std::string sha256;                    // of the file's bytes
    RosterCheck check;
    bool usable() const { return !readError && check.ok(); }
};

// Reads the roster at `path` ("-": standard input) and checks it against `base`; port numbers
// of a roster by port map to devices through the settings file at `settingsPath`. `lang` is
// that of the messages.
RosterFile LoadRoster(const std::string& path, const MemoryImage& base,
                      const std::string& settingsPath, int lang = 0);

// Rows of a roster by port that name no port, or a device an earlier row names ("3" and the
// device port 3 maps to, a link and the device it points to): one radio could take either.
std::vector<RosterIssue> PortKeyIssues(const Roster& roster, const std::string& settingsPath,
                                       int lang = 0);

// The first `shown` issues a line each, as FormatRosterIssues words them, then how many more
// there are ("… and 240 more"): a window lists a few, roster-check lists them all.
std::string FormatFirstRosterIssues(const std::vector<RosterIssue>& issues, int lang,
                                    std::size_t shown = 10);

// What changed between two readings of a roster, by key.
struct RosterChanges {
    std::vector<std::string> columnsAdded, columnsRemoved;
    std::vector<const RosterRow*> added;    // rows of the new reading
    std::vector<const RosterRow*> removed;  // rows of the old reading
    struct Changed {
        const RosterRow* row;  // of the new reading
        std::string column, before, after;
    };
    std::vector<Changed> changed;  // a cell each
    bool keyChanged = false;       // esn became port, or the other way
    bool empty() const {
        return columnsAdded.empty() && columnsRemoved.empty() && added.empty() && removed.empty() &&
               changed.empty() && !keyChanged;
    }
};
RosterChanges CompareRosters(const Roster& before, const Roster& after);

// The changes a line each ("row 3 (SN-1): dtmf.aniCode 101 -> 111", "row 5 (SN-5) added"), at
// most `shown` lines, then how many more.
std::string FormatRosterChanges(const RosterChanges& changes, int lang, std::size_t shown = 20);

}  // namespace radiocps
