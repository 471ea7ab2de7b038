#pragma once
// A roster: one row per radio, with the values that make each radio its own (its ANI code, its
// FSK ID, ...). The first column names the radio, by the ESN it reports ("esn") or by the port
// it is on ("port"); every other column is a field path as the diff prints it
// ("dtmf.aniCode", "channels[5].name", "fiveTone.ids[0].id") holding the value as the export
// prints it. A radio's image is the file's image with its row's values imported, through the
// same rules as a JSON import: a roster row is a small configuration document. A blank cell
// keeps the file's value; "(empty)" empties the field.
//
// The text is read as the channel list is: separator from the header line (',' ';' or tab),
// a UTF-8 byte-order mark skipped, lines ending in LF, CRLF or CR, a leading apostrophe before
// a number-like text dropped (a spreadsheet's "this is text" mark).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/memory_image.h"
#include "interchange/json_import.h"

namespace radiocps {

enum class RosterKey { Esn, Port };

// A blank cell keeps the file's value; this cell empties the field (an rxFreq: deletes the
// channel). Any letter case.
inline constexpr const char* kRosterClearMark = "(empty)";

struct RosterRow {
    int line = 0;                     // the row in a spreadsheet, counted from 1 (the header's)
    std::string key;                  // the ESN or the port
    std::vector<std::string> values;  // one per field column
};

struct RosterIssue {
    int line = 0;        // 0: the file as a whole
    std::string column;  // the column's heading; empty for the row or the file
    std::string value;   // the cell as read; empty when there is none to show
    std::string reason;
};

struct Roster {
    RosterKey key = RosterKey::Esn;
    std::vector<std::string> columns;  // the field paths, after the key column
    std::vector<RosterRow> rows;
    // The row whose key is exactly `key`; none when there is none.
    const RosterRow* find(std::string_view key) const;
    // The first row whose key `matches` (a port key that names the same device, ...).
    template <typename Matches>
    const RosterRow* findIf(Matches matches) const {
        for (const RosterRow& row : rows)
            if (matches(row.key)) return &row;
        return nullptr;
    }
};

struct RosterCheck {
    Roster roster;
    std::vector<RosterIssue> errors;    // any error: no radio may be written from this roster
    std::vector<RosterIssue> warnings;  // code columns a spreadsheet may have cut short, ...
    bool ok() const { return errors.empty(); }
};

// Reads and checks the whole roster against `base` (the image every row is applied onto): the
// key column, each heading a field path of the export, no heading and no key twice, each row's
// values as an import would take them onto `base`. `lang` is that of the messages.
RosterCheck ReadRoster(std::string_view text, const MemoryImage& base, int lang = 0);

// `base` with the row's values imported; errors and warnings name the columns by their
// headings.
ImportResult ApplyRosterRow(const Roster& roster, const RosterRow& row, const MemoryImage& base,
                            int lang = 0);

// The values `image` holds at the roster's columns, as the export prints them ("" for a
// channel not in use): what a radio was given, for the log.
std::vector<std::string> RosterValuesOf(const Roster& roster, const MemoryImage& image);

// Which image each radio of one run gets: the file with its own row, each row for one radio
// only; for a radio without a row the file as it is, when asked to, else nothing.
class RosterAssignment {
public:
    RosterAssignment(const Roster& roster, const MemoryImage& file, bool fileForOthers)
        : roster_(roster), file_(file), fileForOthers_(fileForOthers) {}

    struct Assigned {
        std::optional<MemoryImage> image;  // none: the radio is not to be written
        const RosterRow* row = nullptr;
        std::vector<std::string> values;  // what the image holds at the roster's columns
        std::string refusal;              // why not: "not in roster", ...
    };
    // The image for the radio `who` (its port, for messages) whose row is `row` (none: it has
    // none). `lang` is that of the refusal.
    Assigned assign(const RosterRow* row, const std::string& who, int lang = 0);
    // The rows no radio has taken, in roster order.
    std::vector<const RosterRow*> unused() const;

private:
    const Roster& roster_;
    const MemoryImage& file_;
    bool fileForOthers_;
    std::vector<std::pair<const RosterRow*, std::string>> taken_;  // row, by whom
};

// "row 3, column dtmf.aniCode: "12a": digits 0-9, at most 3", one line each.
std::string FormatRosterIssues(const std::vector<RosterIssue>& issues, int lang = 0);

// The fields that make one radio of a fleet its own, suggested as a roster's columns.
const std::vector<std::string>& RosterIdentityColumns();

// A roster to be filled in: "esn" and the identity columns, one row per ESN, each holding the
// image's values, written so that a spreadsheet keeps codes as text.
std::string MakeRosterCsv(const MemoryImage& image, const std::vector<std::string>& esns);

}  // namespace radiocps
