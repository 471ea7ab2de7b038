/*
 * Turns a CSV roster, one row per radio, into configuration images, and writes such a roster from
 * an image. Headings are field paths of the configuration's JSON export, so the base image's own
 * export decides which columns exist and what kind of value each takes. ReadRoster checks the
 * headings first, then tries each row against the base: the cells become a small JSON document
 * that goes through the normal configuration import, and the errors are led back to their columns.
 * RosterAssignment later applies rows for real, each to the same file image and each at most once.
 * Exports are made in English whatever the message language, so paths and values do not change
 * with it.
 */
#include "interchange/roster.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "core/printable_text.h"
#include "core/string_table.h"
#include "interchange/csv_text.h"
#include "interchange/import_limits.h"
#include "interchange/json_export.h"
#include "interchange/json_import.h"

namespace radiocps {

namespace {

// One step of a path: "callList[2]" is {"callList", 2}, "dtmf" is {"dtmf", -1}.
struct Step {
    std::string name;
    // -1 means the step has no brackets; stepsOf gives no other negative index.
    int index = -1;
};

// The steps of a path as the diff prints it; none for a text that is not one.
std::optional<std::vector<Step>> stepsOf(std::string_view path) {
    // Alternates a name, an optional index and a dot until the text ends. "fiveTone.ids[0].id"
    // gives {fiveTone,-1}, {ids,0}, {id,-1}. Names are ASCII letters only, so "id1" is refused at
    // the digit.
    std::vector<Step> steps;
    std::size_t i = 0;
    while (true) {
        Step step;
        while (i < path.size() && std::isalpha(static_cast<unsigned char>(path[i])))
            step.name += path[i++];
        // Also catches an empty path, a doubled dot and a trailing dot, since the loop comes back
        // here after each dot.
        if (step.name.empty()) return std::nullopt;
        if (i < path.size() && path[i] == '[') {
            const std::size_t close = path.find(']', i);
            // Taken before `close` is checked, which cannot throw: path[i] is '[' here, so i + 1
            // is at most path.size().
            const std::string_view digits = path.substr(i + 1, close - i - 1);
            // One spelling per index, so one field cannot be named by two different headings:
            // "[05]" is refused, "[0]" and "[5]" pass. Three digits at most also keep std::stoi
            // below from overflowing.
            if (close == std::string_view::npos || digits.empty() || digits.size() > 3 ||
                (digits.size() > 1 && digits[0] == '0') ||
                !std::all_of(digits.begin(), digits.end(),
                             [](char c) { return c >= '0' && c <= '9'; }))
                return std::nullopt;
            step.index = std::stoi(std::string(digits));
            i = close + 1;
        }
        steps.push_back(std::move(step));
        if (i == path.size()) return steps;
        if (path[i] != '.') return std::nullopt;
        ++i;
    }
}

// Every field path of the export with a value of its kind: the leaves of the base's export
// (row numbers, "available", the radio's own identity and the channel list's completeness left
// out), and every field of every memory channel, in use or not.
std::map<std::string, Json> fieldsOf(const Json& document) {
    std::map<std::string, Json> fields;
    // A lambda cannot name itself, so it is handed to itself as `self` to recurse.
    auto collect = [&fields](auto& self, const std::string& path, const Json& value) -> void {
        if (value.is_object()) {
            for (const auto& item : value.items())
                if (item.key() != "no" && item.key() != "available" && item.key() != "channel")
                    self(self, path.empty() ? item.key() : path + "." + item.key(), item.value());
        } else if (value.is_array() && path != "channels" && !path.starts_with("bands")) {
            for (std::size_t i = 0; i < value.size(); ++i)
                self(self, path + "[" + std::to_string(i) + "]", value[i]);
        } else if (!value.is_array()) {
            // Scalars, nulls included, are stored under their full path. The value matters as an
            // example of the field's kind, which valueOf reads.
            fields[path] = value;
        } else if (path.starts_with("bands")) {
            // A bands array is one value, such as [136,174], filled from a single cell, so it is
            // not split into elements.
            fields[path] = value;
        }
    };
    for (const auto& item : document.items())
        if (item.key() != "identity" && item.key() != "channels" &&
            item.key() != kUnlistedChannelsKey)
            collect(collect, item.key(), item.value());
    // The first VFO stands in for the memory channels: its keys and value kinds are offered for
    // each channel number. That lets a roster fill a channel that is empty in the base, and the
    // values here are the VFO's, not the channel's.
    const Json& vfo = document.at("vfos").at(0);
    for (int n = 0; n < layout::kChannelCount; ++n)
        for (const auto& item : vfo.items())
            fields["channels[" + std::to_string(n) + "]." + item.key()] = item.value();
    return fields;
}

// A row of the roster as a configuration document, with where each column's value stands in
// it ("channels[0].name" for the column "channels[7].name").
struct RowDocument {
    Json document = Json::object();
    std::vector<std::string> places;  // per column
};

// The element of `rows` whose `key` is `value`, appended when there is none.
Json& rowWith(Json& rows, const char* key, int value, std::size_t& position) {
    // `position` is also an output: it ends at the row found or, when none matches, at the index
    // of the row about to be appended. The returned reference points into `rows`, so it must be
    // used before anything else is appended there.
    for (position = 0; position < rows.size(); ++position)
        if (rows[position].at(key) == value) return rows[position];
    rows.push_back({{key, value}});
    return rows.back();
}

// Builds the smallest document that says what the row says. `columns` and `values` run in
// parallel, and `places` gets one entry per column in the same order, which columnOf relies on.
RowDocument documentOf(const std::vector<std::string>& columns, const std::vector<Json>& values,
                       const Json& baseExport) {
    RowDocument out;
    Json& doc = out.document;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // Dereferenced without a check: each column must already have been found among the field
        // paths, as applyRow ensures.
        const std::vector<Step> steps = *stepsOf(columns[c]);
        const std::string& top = steps[0].name;
        const Json& value = values[c];
        std::string place = columns[c];
        if (top == "channels") {
            if (!doc.contains(top)) doc[top] = Json::array();
            std::size_t position = 0;
            // Channels are matched by their number, not their position. With columns
            // channels[7].name and channels[7].rxFreq, both values land in one element {"channel":
            // 7, ...} at position 0, so both places begin with "channels[0].".
            rowWith(doc[top], "channel", steps[0].index, position)[steps[1].name] = value;
            place = "channels[" + std::to_string(position) + "]." + steps[1].name;
        } else if (top == "vfos") {
            // Rows by position: those before stay empty objects, which change nothing.
            if (!doc.contains(top)) doc[top] = Json::array();
            // A column for vfos[1] alone gives [{}, {...}], so the value keeps its index and
            // `place` stays the column itself.
            while (doc[top].size() <= std::size_t(steps[0].index))
                doc[top].push_back(Json::object());
            doc[top][std::size_t(steps[0].index)][steps[1].name] = value;
        } else if (steps.size() == 1) {
            // A broadcast list by position: the rows before it as the base shows them.
            if (!doc.contains(top)) doc[top] = Json::array();
            Json& rows = doc[top];
            // Fills up to and including the wanted row, which is then overwritten. For index 2
            // alone, rows 0 and 1 are the base's own; a later column for row 0 replaces only that
            // one.
            while (rows.size() <= std::size_t(steps[0].index))
                rows.push_back(baseExport.at(top).at(rows.size()));
            rows[std::size_t(steps[0].index)] = value;
        } else if (steps.size() == 2) {
            // A plain field of a section, such as dtmf.aniCode; its place is the column's own
            // path.
            doc[top][steps[1].name] = value;
        } else {
            Json& section = doc[top];
            if (!section.contains(steps[1].name)) section[steps[1].name] = Json::array();
            std::size_t position = 0;
            // Rows of a section's list are matched by "no", which counts from 1 while the path's
            // index counts from 0. fiveTone.ids[4].id becomes {"no": 5, "id": ...}, and as the
            // first such row its place is fiveTone.ids[0].id.
            rowWith(section[steps[1].name], "no", steps[1].index + 1, position)[steps[2].name] =
                value;
            place =
                top + "." + steps[1].name + "[" + std::to_string(position) + "]." + steps[2].name;
        }
        out.places.push_back(std::move(place));
    }
    return out;
}

// The cell as the value the export would print there: a text as it stands (without a
// spreadsheet's apostrophe), anything else read as JSON (true, 3, [136,174]). A spreadsheet
// writes its own truth values as TRUE and FALSE.
std::optional<Json> valueOf(const std::string& cell, const Json& kind) {
    // Text is taken before any JSON parsing, so a code such as 012 keeps its leading zero and
    // needs no quotes.
    if (kind.is_string()) return Json(FromSpreadsheetText(cell));
    if (kind.is_boolean()) {
        const std::string word = AsciiLower(TrimmedCell(cell));
        if (word == "true" || word == "false") return Json(word == "true");
    }
    // Parsing without exceptions: bad JSON comes back as discarded. 012 in a number field fails
    // here, since JSON allows no leading zeros. A value of the wrong kind, such as 1 for a
    // boolean, still passes and is left to the import to judge.
    const Json parsed = Json::parse(cell, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

// The column an import error belongs to: the one whose value stands at its path, else the first
// one inside the row or list it names; none for the row as a whole.
std::optional<std::size_t> columnOf(const std::string& path, const RowDocument& row) {
    // Exact matches are tried over all columns first, so that a column merely lying inside the
    // path cannot win over the one that stands at it.
    for (std::size_t c = 0; c < row.places.size(); ++c)
        if (row.places[c] == path) return c;
    // The "." or "[" must follow the path, so an error at channels[1] is not pinned on a column of
    // channels[10].
    for (std::size_t c = 0; c < row.places.size(); ++c)
        if (row.places[c].starts_with(path + ".") || row.places[c].starts_with(path + "["))
            return c;
    return std::nullopt;
}

// True for a record with no cells as well. Only spaces and tabs count as blank.
bool isBlank(const std::vector<std::string>& fields) {
    return std::all_of(fields.begin(), fields.end(), [](const std::string& f) {
        return f.find_first_not_of(" \t") == std::string::npos;
    });
}

// Codes a spreadsheet takes for numbers and drops the leading zeros of.
bool isCodeColumn(const std::string& path) {
    // The last part of the path; with no dot, rfind gives npos and npos + 1 wraps to 0, which
    // keeps the whole path.
    const std::string key = path.substr(path.rfind('.') + 1);
    static const std::set<std::string> kCodes = {"aniCode",  "remotelyStun", "remotelyKill",
                                                 "pttIdBot", "pttIdEot",     "code",
                                                 "idCode",   "callId",       "id"};
    // Channels and VFOs are left out even where a key has one of these names, so their values are
    // not compared for length.
    return !path.starts_with("channels") && !path.starts_with("vfos") && kCodes.contains(key);
}

bool isBlankCell(const std::string& cell) {
    return cell.find_first_not_of(" \t") == std::string::npos;
}

// A cell that empties its field (deletes the channel of an rxFreq): a blank cell keeps the
// file's value, as dealers leave a cell blank to mean "as in the file".
bool isClearMark(const std::string& cell) { return AsciiLower(TrimmedCell(cell)) == kRosterClearMark; }

// `base` with the row imported; errors and warnings name their column by its heading.
ImportResult applyRow(const Roster& roster, const RosterRow& row, const MemoryImage& base,
                      const Json& baseExport, const std::map<std::string, Json>& fields, int lang) {
    ImportResult result;
    // Set before any check, so a row refused below still carries the unchanged base.
    result.image = base;
    std::vector<std::string> columns;  // the columns the row gives a value
    std::vector<Json> values;
    for (std::size_t c = 0; c < roster.columns.size(); ++c) {
        // Left out of the document altogether, so the import sees no key for it and the base's
        // value stands.
        if (isBlankCell(row.values[c])) continue;
        // Checked before the text goes into JSON: dump() throws on a string that is not valid
        // UTF-8.
        if (!IsUtf8(row.values[c])) {
            result.errors.push_back(
                {roster.columns[c], QuotedText(row.values[c]),
                 Pick(lang, "not UTF-8 text: save the roster as CSV UTF-8",
                      "不是 UTF-8 文本：请将名册另存为 CSV UTF-8")});
            continue;
        }
        const auto field = fields.find(roster.columns[c]);
        // Three outcomes: no value for an unknown column, an empty text for the clear mark
        // whatever the field's kind, else the cell read as that kind. The clear mark must be
        // tested before valueOf, which would take it as ordinary text.
        const auto value = field == fields.end()     ? std::nullopt
                           : isClearMark(row.values[c]) ? std::optional<Json>(Json(""))
                                                        : valueOf(row.values[c], field->second);
        if (value) {
            columns.push_back(roster.columns[c]);
            values.push_back(*value);
            continue;
        }
        result.errors.push_back(
            {roster.columns[c], QuotedText(row.values[c]),
             std::string(Pick(lang, "not a value of this field, as the export prints it (",
                              "不是此字段的值，应与导出的写法相同（")) +
                 (field == fields.end() ? std::string() : field->second.dump()) +
                 Pick(lang, ")", "）")});
    }
    // All cells are looked at first, so one pass reports each bad cell of the row; nothing is
    // imported while any of them is wrong.
    if (!result.ok()) return result;
    const RowDocument document = documentOf(columns, values, baseExport);
    // Replaces the whole result, image included. The import's own rules decide here whether the
    // values are allowed and fit together.
    result = ImportImageJson(document.document.dump(), base, {kEnglish, false, lang});
    // Import errors name places in the small document. An error at channels[0].name is renamed to
    // channels[7].name if that was the column; a path that fits no column stays as it is.
    for (auto* list : {&result.errors, &result.warnings})
        for (ImportError& e : *list)
            if (const auto column = columnOf(e.path, document)) e.path = columns[*column];
    return result;
}

}  // namespace

// The key must match exactly, upper and lower case included. The pointer is into `rows` and lasts
// only as long as that vector is not changed.
const RosterRow* Roster::find(std::string_view wanted) const {
    for (const RosterRow& row : rows)
        if (row.key == wanted) return &row;
    return nullptr;
}

// Works in stages, because later ones rely on earlier ones: size and quoting, then headings, then
// rows, then comparisons across rows. A failed stage before the rows returns at once, while row
// errors are gathered so that the user sees them together.
RosterCheck ReadRoster(std::string_view text, const MemoryImage& base, int lang) {
    RosterCheck check;
    auto pick = [lang](const char* english, const char* chinese) {
        return std::string(Pick(lang, english, chinese));
    };
    auto error = [&check](int line, std::string column, std::string value, std::string reason) {
        check.errors.push_back({line, std::move(column), std::move(value), std::move(reason)});
    };
    // Said as a roster's limit (not a configuration's), with what to do about it.
    if (text.size() > kLargestImportText) {
        error(0, {}, {},
              pick("the roster is larger than 1 MB, the most a roster may be: split it into "
                   "smaller rosters and write each group of radios with its own",
                   "名册大于 1 MB（名册最大为 1 MB）：请把它分成几个较小的名册，每组对讲机用各自"
                   "的名册写入"));
        return check;
    }
    const CsvText csv = ReadCsv(text);
    if (csv.unclosedQuoteRow) {
        error(*csv.unclosedQuoteRow, {}, {},
              pick("a quote opened here is never closed", "此处的引号没有结束"));
        return check;
    }
    if (csv.records.empty() || isBlank(csv.records[0].fields)) {
        error(1, {}, {},
              pick("no heading line: the first column is esn or port, then field paths",
                   "没有标题行：第一列为 esn 或 port，其后为字段路径"));
        return check;
    }

    // The heading line: the key column, then field paths, each once. Empty headings at the end
    // are columns a spreadsheet keeps after the last one used: their cells must stay empty.
    std::vector<std::string> headings = csv.records[0].fields;
    while (headings.size() > 1 && TrimmedCell(headings.back()).empty()) headings.pop_back();
    const std::string keyHeading = TrimmedCell(headings[0]);
    if (AsciiLower(keyHeading) == "esn" || AsciiLower(keyHeading) == "port") {
        check.roster.key = AsciiLower(keyHeading) == "esn" ? RosterKey::Esn : RosterKey::Port;
    } else {
        error(1, keyHeading, {},
              pick("the first column must be esn (the radio's ESN) or port (the port as given)",
                   "第一列必须是 esn（对讲机的 ESN）或 port（所给的端口）"));
    }
    // Exported once here and passed to applyRow for each row, as the base does not change between
    // rows.
    const Json baseExport = ExportImageJson(base, kEnglish);
    const std::map<std::string, Json> fields = fieldsOf(baseExport);
    std::map<std::string, std::size_t> seenColumns;
    for (std::size_t c = 1; c < headings.size(); ++c) {
        const std::string path = TrimmedCell(headings[c]);
        // Added even when the heading is wrong, so that columns[c - 1] matches headings[c] and
        // later the row's values[c - 1].
        check.roster.columns.push_back(path);
        // Both tests are needed: documentOf and RosterValuesOf split the path again with stepsOf,
        // so a path it cannot read must not pass even if the export has such a field.
        const auto field = stepsOf(path) ? fields.find(path) : fields.end();
        if (path.empty()) {
            error(1, path, {}, pick("a column without a heading", "列没有标题"));
        } else if (path == "identity.esn") {
            error(1, path, {},
                  pick("the radio's ESN is never written; the key column esn matches it",
                       "对讲机的 ESN 不会被写入；用 esn 列来匹配它"));
        } else if (field == fields.end()) {
            error(1, path, {},
                  pick("not a field path; paths are as radiocps-cli diff prints them, e.g. "
                       "dtmf.aniCode, fsk.idCode, fiveTone.ids[0].id, channels[5].name",
                       "不是字段路径；路径与 radiocps-cli diff 的输出相同，如 dtmf.aniCode、"
                       "fsk.idCode、fiveTone.ids[0].id、channels[5].name"));
        } else if (const auto [it, added] = seenColumns.emplace(path, c); !added) {
            // `c` counts from 0 with the key column as 0, so 1 is added for the reader: a path
            // first seen at c = 2 is reported as column 3.
            error(1, path, {},
                  pick("column given twice, first as column ", "列重复，首次出现在第 ") +
                      std::to_string(it->second + 1) + pick("", " 列"));
        }
    }
    // From here on each column is known, readable and given once. Rows are not tried against bad
    // headings, which would repeat the same error for each row.
    if (!check.ok()) return check;

    // The rows: each complete, each key once, each value one the field takes.
    std::map<std::string, int> seenKeys;
    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        const CsvRecord& record = csv.records[r];
        if (isBlank(record.fields)) continue;  // spreadsheets leave empty lines at the end
        if (record.fields.size() < headings.size()) {
            error(record.row, {}, {},
                  pick("the row has ", "此行有 ") + std::to_string(record.fields.size()) +
                      pick(" cells; the heading line has ", " 个单元格；标题行有 ") +
                      std::to_string(headings.size()));
            continue;
        }
        // Extra cells are accepted when blank. The iterator is in range because shorter rows were
        // turned away just above.
        if (!isBlank({record.fields.begin() + long(headings.size()), record.fields.end()})) {
            error(record.row, {}, {}, pick("a value beyond the last column", "最后一列之后还有值"));
            continue;
        }
        RosterRow row;
        row.line = record.row;
        // Undoes the spreadsheet form first, so that blanks behind an apostrophe are trimmed too.
        row.key = FromSpreadsheetText(record.fields[0]);
        if (const std::string trimmed = TrimmedCell(row.key); trimmed != row.key) {
            // " SN-1" is no ESN a radio reports: a spreadsheet's stray blank.
            check.warnings.push_back(
                {row.line, keyHeading, QuotedText(row.key),
                 pick("blanks around the key are dropped", "已去掉键两端的空格")});
            row.key = trimmed;
        }
        // The cells without the key, exactly one per roster column; applyRow indexes them by
        // column without checking.
        row.values.assign(record.fields.begin() + 1, record.fields.begin() + long(headings.size()));
        if (row.key.empty()) {
            error(row.line, keyHeading, {},
                  check.roster.key == RosterKey::Esn ? pick("no ESN", "没有 ESN")
                                                     : pick("no port", "没有端口"));
            continue;
        }
        // Uses the trimmed key, so "SN-1" and " SN-1" count as the same radio. The later row is
        // reported and left out, and the map keeps the first row's line for the message.
        if (const auto [it, added] = seenKeys.emplace(row.key, row.line); !added) {
            error(row.line, keyHeading, row.key,
                  pick("given twice, first in row ", "重复，首次出现在第 ") +
                      std::to_string(it->second) + pick("", " 行"));
            continue;
        }
        // A trial run: the image it makes is dropped and only the errors and warnings are kept.
        // ApplyRosterRow makes the image again when it is wanted.
        const ImportResult result = applyRow(check.roster, row, base, baseExport, fields, lang);
        auto add = [&](const std::vector<ImportError>& found, std::vector<RosterIssue>& to) {
            for (const ImportError& e : found) {
                // Paths that applyRow could not lead back to a column are not headings; the column
                // is then left empty and the issue names the row alone.
                const bool named =
                    std::find(check.roster.columns.begin(), check.roster.columns.end(), e.path) !=
                    check.roster.columns.end();
                to.push_back({row.line, named ? e.path : std::string(), e.value, e.reason});
            }
        };
        add(result.errors, check.errors);
        add(result.warnings, check.warnings);
        // What a row empties is said: a mark given by mistake costs a radio its channel.
        for (std::size_t c = 0; c < check.roster.columns.size(); ++c) {
            if (!isClearMark(row.values[c])) continue;
            const std::string& column = check.roster.columns[c];
            const bool deletes = column.starts_with("channels[") && column.ends_with(".rxFreq");
            check.warnings.push_back(
                {row.line, column, kRosterClearMark,
                 deletes ? pick("deletes the channel", "删除该信道")
                         : pick("empties the field", "清空此字段")});
        }
        // Last, because the move empties `row`. A row whose values failed is kept as well, so a
        // caller must look at check.ok() before using the roster.
        check.roster.rows.push_back(std::move(row));
    }

    // Two radios must not share an identity: the same value twice in an identity column.
    for (std::size_t c = 0; c < check.roster.columns.size(); ++c) {
        const std::string& column = check.roster.columns[c];
        const auto& identity = RosterIdentityColumns();
        if (std::find(identity.begin(), identity.end(), column) == identity.end()) continue;
        std::map<std::string, int> first;
        for (const RosterRow& row : check.roster.rows) {
            // Compared in the form that is written, so a code with a spreadsheet's apostrophe
            // equals the same code without it.
            const std::string value = FromSpreadsheetText(row.values[c]);
            if (isBlankCell(value) || isClearMark(value)) continue;
            // The first row stays in the map: if rows 2, 3 and 4 share a code, 3 and 4 both name
            // row 2.
            if (const auto [it, added] = first.emplace(value, row.line); !added)
                check.warnings.push_back(
                    {row.line, column, QuotedText(value),
                     pick("the same as row ", "与第 ") + std::to_string(it->second) +
                         pick(": two radios would share one identity", " 行相同：两台对讲机将共用一个身份")});
        }
    }

    // Codes of different lengths in one column: a spreadsheet may have read "012" as 12.
    for (std::size_t c = 0; c < check.roster.columns.size(); ++c) {
        if (!isCodeColumn(check.roster.columns[c])) continue;
        // npos is larger than any length, so the first value always replaces it; if it is still
        // there after the loop, the column had no values.
        std::size_t shortest = std::string::npos, longest = 0;
        for (const RosterRow& row : check.roster.rows) {
            const std::string value = FromSpreadsheetText(row.values[c]);
            if (value.empty()) continue;
            shortest = std::min(shortest, value.size());
            longest = std::max(longest, value.size());
        }
        if (shortest != std::string::npos && shortest != longest)
            check.warnings.push_back(
                {0,
                 check.roster.columns[c],
                 {},
                 pick("codes of ", "代码长度从 ") + std::to_string(shortest) +
                     pick(" to ", " 到 ") + std::to_string(longest) +
                     pick(" characters: a spreadsheet drops the leading zeros of codes it reads "
                          "as numbers; check them, and format code columns as text",
                          " 个字符不等：电子表格会去掉被当作数字的代码的前导零；请检查，并把代码列"
                          "设为文本格式")});
    }
    // Only said when nothing else failed, since a roster whose rows were all refused would also
    // end up empty.
    if (check.ok() && check.roster.rows.empty())
        check.warnings.push_back({0, {}, {}, pick("the roster has no rows", "名册中没有行")});
    return check;
}

// Exports the base on each call, so columns are judged against the image given here and not the
// one the roster was read with. A column this base lacks becomes an error in the result. `row`
// must hold one value per roster column.
ImportResult ApplyRosterRow(const Roster& roster, const RosterRow& row, const MemoryImage& base,
                            int lang) {
    const Json baseExport = ExportImageJson(base, kEnglish);
    return applyRow(roster, row, base, baseExport, fieldsOf(baseExport), lang);
}

// Reads back what an image holds, in the order of the roster's columns, by walking the export
// along each path. A field the export does not show gives an empty text.
std::vector<std::string> RosterValuesOf(const Roster& roster, const MemoryImage& image) {
    const Json document = ExportImageJson(image, kEnglish);
    std::vector<std::string> values;
    for (const std::string& column : roster.columns) {
        // Memory channels by their number, other list rows by their position.
        const Json* node = &document;
        for (const Step& step : stepsOf(column).value_or(std::vector<Step>{})) {
            node = node && node->is_object() && node->contains(step.name) ? &node->at(step.name)
                                                                          : nullptr;
            // A null node stays null through the remaining steps, so a path that breaks off early
            // needs no special exit.
            if (!node || step.index < 0) continue;
            const Json* element = nullptr;
            if (step.name == "channels") {
                // Position would mislead if the exported list skips channels: when channel 7 is
                // the first one listed, it stands at position 0. A number that is not listed
                // leaves `element` null.
                for (const Json& row : *node)
                    if (row.at("channel") == step.index) element = &row;
            } else if (node->is_array() && std::size_t(step.index) < node->size()) {
                element = &(*node)[std::size_t(step.index)];
            }
            node = element;
        }
        // Texts are given bare and other values as JSON, the same forms valueOf accepts from a
        // cell.
        values.push_back(!node || node->is_null() ? std::string()
                         : node->is_string()      ? node->get<std::string>()
                                                  : node->dump());
    }
    return values;
}

// Gives one radio its image or the reason it gets none. `row` is the radio's row, null if it has
// none, and must point into this object's own roster, as rows are told apart by address.
RosterAssignment::Assigned RosterAssignment::assign(const RosterRow* row, const std::string& who,
                                                    int lang) {
    Assigned out;
    if (!row) {
        if (!fileForOthers_) {
            out.refusal = Pick(lang, "not in roster", "不在名册中");
            return out;
        }
        // A radio without a row gets the file unchanged, and `row` is not set in the result.
        out.image = file_;
        out.values = RosterValuesOf(roster_, file_);
        return out;
    }
    const std::string where =
        Pick(lang, "roster row ", "名册第 ") + std::to_string(row->line) + Pick(lang, "", " 行");
    // Stops two radios from getting the same row, and so the same identity; the message names the
    // one that took it first.
    for (const auto& [taken, by] : taken_)
        if (taken == row) {
            out.refusal = where + Pick(lang, " already taken by ", " 已被 ") + by +
                          Pick(lang, "; not written", " 使用；未写入");
            return out;
        }
    // Marked before the row is applied, so a row that fails stays taken: a second radio cannot
    // claim it, and unused() does not list it.
    taken_.emplace_back(row, who);
    // Starts from file_ each time, so nothing from one radio's row reaches the next radio.
    ImportResult made = ApplyRosterRow(roster_, *row, file_, lang);
    if (!made.ok()) {
        out.refusal = where + ": " + FormatImportErrors(made.errors);
        return out;
    }
    out.row = row;
    // Must come before the move below, which takes the image out of `made`.
    out.values = RosterValuesOf(roster_, made.image);
    out.image = std::move(made.image);
    return out;
}

// Compares addresses, so a copied row passed to assign would leave the original listed here. The
// pointers returned are into roster_ and depend on its lifetime.
std::vector<const RosterRow*> RosterAssignment::unused() const {
    std::vector<const RosterRow*> rows;
    for (const RosterRow& row : roster_.rows)
        if (std::none_of(taken_.begin(), taken_.end(),
                         [&row](const auto& taken) { return taken.first == &row; }))
            rows.push_back(&row);
    return rows;
}

// One line per issue, with the parts that are empty left out: "row 5, column dtmf.aniCode: value:
// reason". No issues give an empty text.
std::string FormatRosterIssues(const std::vector<RosterIssue>& issues, int lang) {
    std::string text;
    for (const RosterIssue& issue : issues) {
        std::string where;
        if (issue.line > 0)
            where = Pick(lang, "row ", "第 ") + std::to_string(issue.line) + Pick(lang, "", " 行");
        if (!issue.column.empty())
            where += (where.empty() ? "" : Pick(lang, ", ", "，")) +
                     std::string(Pick(lang, "column ", "列 ")) + EscapedText(issue.column);
        if (!where.empty()) text += where + ": ";
        if (!issue.value.empty()) text += issue.value + ": ";
        text += issue.reason + "\n";
    }
    return text;
}

// The order is also the column order of MakeRosterCsv. Each entry must be a field path of the
// export, since MakeRosterCsv looks it up with at(), which throws on an unknown one.
const std::vector<std::string>& RosterIdentityColumns() {
    static const std::vector<std::string> kColumns = {"dtmf.aniCode",  "dtmf.pttIdBot",
                                                      "dtmf.pttIdEot", "fsk.idCode",
                                                      "fsk.localName", "fiveTone.ids[0].id"};
    return kColumns;
}

// Each row starts with the image's own identity values, meant to be edited. Left as they are,
// non-blank values are the same in all rows, and ReadRoster warns of radios sharing an identity.
std::string MakeRosterCsv(const MemoryImage& image, const std::vector<std::string>& esns) {
    const std::map<std::string, Json> fields = fieldsOf(ExportImageJson(image, kEnglish));
    std::string out = "esn";
    for (const std::string& column : RosterIdentityColumns()) out += "," + CsvField(column);
    out += '\n';
    for (const std::string& esn : esns) {
        out += CsvField(SpreadsheetText(esn));
        for (const std::string& column : RosterIdentityColumns()) {
            const Json& value = fields.at(column);
            out += "," + CsvField(SpreadsheetText(value.is_string() ? value.get<std::string>()
                                                                    : value.dump()));
        }
        out += '\n';
    }
    return out;
}

}  // namespace radiocps
