// The signalling windows of the JSON import: DTMF, 2-Tone, 5-Tone and FSK. Each cell goes
// through its window's key rule (a text a user could not type is refused) and its commit.
#include <map>

#include "editors/signalling/dtmf_model.h"
#include "editors/signalling/five_tone_model.h"
#include "editors/signalling/fsk_model.h"
#include "editors/signalling/two_tone_model.h"
#include "interchange/import_run.h"
#include "interchange/signalling_export.h"

namespace radiocps::import {

using namespace signalling;

namespace {

// Lists of numbered rows ({"no": 1, ...}): each row object is handed on with its number.
template <typename Apply>
void forEachRow(ImportRun& run, const std::string& path, const Json& rows, int count,
                const std::vector<std::string>& keys, Apply apply) {
    // The "no" of a row decides where it goes, not its place in the array, so rows may come in any
    // order and rows left out keep their values. A faulty row is reported and skipped, and the
    // loop goes on with the next.
    if (!run.isArray(path, rows, std::size_t(count))) return;
    // Row number to the path of the row that first gave it, for the message about a duplicate.
    std::map<int, std::string> seen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string p = Element(path, i);
        const Json& row = rows[i];
        if (!run.isObject(p, row)) continue;
        run.onlyKnownKeys(p, row, keys);
        const auto no = row.find("no");
        const std::string range = "1-" + std::to_string(count);
        if (no == row.end()) {
            run.error(
                p, nullptr,
                std::string(run.pick("\"no\" is missing: the row number ", "缺少 \"no\"：行号 ")) +
                    range);
            continue;
        }
        // The range is tested on the long long, before the cast to int: 4294967297 narrowed first
        // could pass as row 1. The callbacks index with the number less one and rely on this test.
        const std::optional<long long> number = WholeNumber(*no);
        if (!number || *number < 1 || *number > count) {
            run.error(Child(p, "no"), *no,
                      std::string(run.pick("a row number ", "行号应为 ")) + range);
            continue;
        }
        // The first row with a number wins. With "no" 3 at positions 0 and 4, the second is
        // refused and the message names the path of position 0. The number counts as taken even if
        // a cell of the first row is refused later.
        if (const auto [it, added] = seen.emplace(int(*number), p); !added) {
            run.error(Child(p, "no"), *no,
                      std::string(run.pick("row given twice, first at ", "行重复，首次出现在 ")) +
                          it->second);
            continue;
        }
        apply(int(*number), p, row);
    }
}

// The value lists of a window: {key, entries, stored index}.
void importLists(ImportRun& run, const std::string& path, const Json& object,
                 const char* const* keys, int count, std::vector<std::string> (*entries)(int, int),
                 int* indices) {
    // `keys` and `indices` must both hold `count` items in the same order. Keys the document
    // leaves out keep their index, and a text that choice does not accept comes back negative and
    // changes nothing.
    for (int k = 0; k < count; ++k) {
        const auto it = object.find(keys[k]);
        if (it == object.end()) continue;
        const std::vector<std::string> list = entries(k, run.lang);
        const int chosen = run.choice(Child(path, keys[k]), *it, list);
        if (chosen < 0) continue;
        // A stored index outside the list shows no text, which list.size() stands for here. With 3
        // entries and a stored 7, `shown` is 3, so whichever entry is chosen counts as a change
        // and replaces the 7.
        const std::size_t shown = indices[k] >= 0 && std::size_t(indices[k]) < list.size()
                                      ? std::size_t(indices[k])
                                      : list.size();
        // Texts are compared because they are all the document carries: if two entries read the
        // same, the stored index stays as it is.
        if (shown < list.size() && list[shown] == list[std::size_t(chosen)]) continue;
        indices[k] = chosen;
    }
}

// A text as typed: every character must pass the window's key rule. None, without an error,
// for the text the window already shows (whatever a radio left there).
const std::string* typed(ImportRun& run, const std::string& path, const Json& value,
                         const std::string& filtered, const char* rule, const std::string& shown) {
    // The caller filters the value beforehand and passes the result in. The pointer returned is
    // the one run.text gave, the text as written in the document and not the filtered one.
    const std::string* text = run.text(path, value);
    if (!text || *text == shown) return nullptr;
    // A shorter result means the filter dropped something. Where a digits-only rule leaves "12" of
    // "12a", that is 2 characters against 3, and the text is refused instead of being stored cut
    // short.
    if (filtered.size() != text->size()) {
        run.error(path, value, rule);
        return nullptr;
    }
    return text;
}

// Each of a window's values that the document changed (directly, or by the window's rule for
// a cell it changed), by its path in the export.
class ChangedFields {
public:
    // The section is the window's key in the document, such as "dtmf"; compare puts it and a point
    // before each path.
    explicit ChangedFields(std::string section) : section_(std::move(section)) {}
    // Equal values add nothing. In section "dtmf", a difference at "aniCode" adds the bits of
    // "dtmf.aniCode".
    template <typename T>
    void compare(const T& before, const T& after, const std::string& path) {
        if (before != after) AddFieldBits(section_ + "." + path, bits_);
    }
    // Key k names item k, so `keys` needs at least as many entries as the lists have.
    template <typename List>
    void compareLists(const List& before, const List& after, const char* const* keys) {
        for (std::size_t k = 0; k < before.size(); ++k) compare(before[k], after[k], keys[k]);
    }
    const ImageBits& bits() const { return bits_; }

private:
    std::string section_;
    ImageBits bits_;
};

// The path follows the row number, as in the export: number 5 of "callList" is element 4. This can
// differ from the path in an error message, which gives the row's position in the document being
// read.
std::string rowPath(const char* list, int no, const char* key) {
    return Element(list, std::size_t(no - 1)) + "." + key;
}

std::vector<std::string> dtmfEntries(int k, int lang) { return DtmfListEntries(k, lang); }
std::vector<std::string> twoToneEntries(int k, int lang) { return TwoToneListEntries(k, lang); }
std::vector<std::string> fiveToneEntries(int k, int lang) { return FiveToneListEntries(k, lang); }

}  // namespace

// The four importers share one course: check the object and its keys, load the values the image
// holds, edit a copy, then compare the copy with what was loaded to find the fields to store. A
// DTMF cell that is refused keeps its loaded value, and the cells after it are still read.
void ImportDtmf(ImportRun& run, const Json& dtmf) {
    const std::string path = "dtmf";
    if (!run.isObject(path, dtmf)) return;
    const auto& listKeys = kDtmfListKeys;
    const auto& codeKeys = kDtmfCodeKeys;
    std::vector<std::string> keys(std::begin(listKeys), std::end(listKeys));
    keys.insert(keys.end(), std::begin(codeKeys), std::end(codeKeys));
    keys.push_back("callList");
    run.onlyKnownKeys(path, dtmf, keys);

    const DtmfValues loaded = LoadDtmf(run.image);
    DtmfValues values = loaded;
    importLists(run, path, dtmf, listKeys, kDtmfListCount, dtmfEntries, values.lists.data());
    const char* codeRule =
        run.pick("DTMF digits 0-9, A-D, * and #, at most ", "DTMF 码：0-9、A-D、* 和 #，最多 ");
    for (int k = 0; k < kDtmfCodeCount; ++k) {
        const auto it = dtmf.find(codeKeys[k]);
        // A value that is not a string goes to run.text for its type check and no further, since
        // get<std::string>() below would throw on it.
        if (it == dtmf.end() || !it->is_string()) {
            if (it != dtmf.end()) run.text(Child(path, codeKeys[k]), *it);
            continue;
        }
        // Key k and field k must mean the same code, because the key array and the model's field
        // table are matched by index alone. The field sets both the length limit and whether
        // letters, * and # are allowed.
        const DtmfCodeField& f = DtmfCodeFields()[std::size_t(k)];
        const std::string rule =
            f.digitsOnly ? std::string(run.pick("digits 0-9, at most ", "数字 0-9，最多 ")) +
                               std::to_string(f.maxLength())
                         : codeRule + std::to_string(f.maxLength());
        const std::string filtered =
            FilterDtmfText(it->get<std::string>(), f.digitsOnly, f.maxLength());
        if (typed(run, Child(path, codeKeys[k]), *it, filtered, rule.c_str(),
                  loaded.codes[std::size_t(k)]))
            values.codes[std::size_t(k)] = filtered;
    }
    if (const auto calls = dtmf.find("callList"); calls != dtmf.end()) {
        forEachRow(
            run, Child(path, "callList"), *calls, kDtmfCallCount, {"no", "code", "available"},
            [&](int no, const std::string& p, const Json& row) {
                const bool available = IsDtmfCallEntryAvailable(no);
                // A value that is not a boolean is unequal to `available` too and gets the same
                // error. The row's code is still looked at afterwards.
                if (const auto a = row.find("available"); a != row.end() && *a != available)
                    run.error(Child(p, "available"), *a,
                              available ? run.pick("this entry is available", "此条目可用")
                                        : run.pick("entries 9-12 are never available",
                                                   "第 9-12 条不可用"));
                const auto code = row.find("code");
                if (code == row.end()) return;
                const std::string rule = codeRule + std::to_string(kDtmfCallLength);
                // The empty text only stands in for a value that is not a string, to keep
                // get<std::string>() from throwing; typed then has run.text judge the value
                // itself.
                const std::string filtered =
                    code->is_string()
                        ? FilterDtmfText(code->get<std::string>(), false, kDtmfCallLength)
                        : "";
                const std::string* text = typed(run, Child(p, "code"), *code, filtered,
                                                rule.c_str(), values.calls[std::size_t(no - 1)]);
                // The filter may alter characters without changing the length, so the filtered
                // text, which is the one stored, is compared once more.
                if (!text || filtered == values.calls[std::size_t(no - 1)]) return;
                // An entry that is not available gets here only with a text other than the one it
                // holds. An export, which prints those entries as well, can therefore be read back
                // without this error.
                if (!available)
                    run.error(Child(p, "code"), *code,
                              run.pick("entries 9-12 are never available", "第 9-12 条不可用"));
                else
                    values.calls[std::size_t(no - 1)] = filtered;
            });
    }
    // Comparing at the end, with `loaded` untouched, gives the changed fields whichever branch
    // above changed them.
    ChangedFields changed(path);
    changed.compareLists(loaded.lists, values.lists, listKeys);
    changed.compareLists(loaded.codes, values.codes, codeKeys);
    for (int no = 1; no <= kDtmfCallCount; ++no)
        changed.compare(loaded.calls[std::size_t(no - 1)], values.calls[std::size_t(no - 1)],
                        rowPath("callList", no, "code"));
    StoreChangedFields(run, changed.bits(), [&](MemoryImage& image) { StoreDtmf(image, values); });
}

// Both grids are edited in the one `values` object and stored together. Within a row the columns
// are taken in order, toneA, toneB, then the name, so a later cell is judged against the earlier
// ones as already edited.
void ImportTwoTone(ImportRun& run, const Json& twoTone) {
    const std::string path = "twoTone";
    if (!run.isObject(path, twoTone)) return;
    const auto& listKeys = kTwoToneListKeys;
    std::vector<std::string> keys(std::begin(listKeys), std::end(listKeys));
    keys.push_back("encode");
    keys.push_back("decode");
    run.onlyKnownKeys(path, twoTone, keys);

    const TwoToneValues loaded = LoadTwoTone(run.image);
    TwoToneValues values = loaded;
    importLists(run, path, twoTone, listKeys, kTwoToneListCount, twoToneEntries,
                values.lists.data());
    for (int grid : {kTwoToneEncodeGrid, kTwoToneDecodeGrid}) {
        const char* gridKey = grid == kTwoToneEncodeGrid ? "encode" : "decode";
        // The grids differ in their third column, "name" for encode and "groupCall" for decode, so
        // keys and rules are picked per grid.
        const auto& columnKeys =
            grid == kTwoToneEncodeGrid ? kTwoToneEncodeKeys : kTwoToneDecodeKeys;
        const std::vector<std::string> columns(std::begin(columnKeys), std::end(columnKeys));
        const auto rows = twoTone.find(gridKey);
        if (rows == twoTone.end()) continue;
        forEachRow(
            run, Child(path, gridKey), *rows, kTwoToneRows,
            {"no", columns[0], columns[1], columns[2]},
            [&](int no, const std::string& p, const Json& row) {
                // A row giving both tones says what the row holds, as the export prints it:
                // each takes its value and no more, so a B tone without its A tone, or an A
                // tone with an empty B, is kept as a radio may hold it. A row giving one tone
                // is a user's edit of that cell, with the window's rules for the other.
                const bool wholeRow = row.contains(columns[0]) && row.contains(columns[1]);
                for (int column = 1; column <= 3; ++column) {
                    const auto it = row.find(columns[std::size_t(column - 1)]);
                    if (it == row.end()) continue;
                    const std::string cp = Child(p, it.key());
                    const std::string filtered =
                        it->is_string() ? FilterTwoToneText(grid, column, it->get<std::string>())
                                        : "";
                    const char* rule =
                        IsTwoToneNameCell(grid, column)
                            ? run.pick("at most 6 characters from space to 'z'",
                                       "最多 6 个字符（空格到 'z'）")
                            : run.pick("a tone in Hz, 400.0-2550.0", "单音频率 400.0-2550.0 Hz");
                    const std::string* text =
                        typed(run, cp, *it, filtered, rule, values.cell(grid, no, column));
                    if (!text) continue;
                    const bool alone = wholeRow && column <= 2;
                    // A B tone needs its A tone; emptying one is always possible (a radio
                    // may have left a B tone without an A tone).
                    const std::optional<GridCell> cell =
                        TwoToneEditorCell(values, grid, no, column);
                    // The editor cell tells where the window would let the user type: none, or
                    // another column, means this cell cannot be filled yet. It is asked of
                    // `values` and not of `loaded`, so a toneA accepted earlier in the same row
                    // counts.
                    if (!alone && !text->empty() && (!cell || cell->column != column)) {
                        run.error(cp, *it, run.pick("give toneA first", "请先给出 toneA"));
                        continue;
                    }
                    // The commit works on a copy, so a refused cell leaves `values` as it was,
                    // whatever the commit did before refusing.
                    TwoToneValues edited = values;
                    const CommitOutcome outcome =
                        CommitTwoToneCell(edited, grid, no, column, *text, run.messageLang);
                    if (!outcome.accepted) {
                        run.error(cp, *it, std::string(rule) + " (" + outcome.message + ")");
                        continue;
                    }
                    // A commit may touch other cells of the row. Say a row holds A 500.0 and B
                    // 1000.0, and the document gives A empty and B "1000.0". Were the commit of A
                    // to clear B too, copying just the one cell keeps B, which then matches its
                    // text and is passed over. For a single edit the side effects are wanted, and
                    // the whole copy is taken.
                    if (alone)
                        values.cell(grid, no, column) = edited.cell(grid, no, column);
                    else
                        values = edited;
                }
            });
    }
    // All cells of both grids are compared, not just those the document named, because a commit
    // may have changed a neighbour as well.
    ChangedFields changed(path);
    changed.compareLists(loaded.lists, values.lists, listKeys);
    for (int grid : {kTwoToneEncodeGrid, kTwoToneDecodeGrid})
        for (int no = 1; no <= kTwoToneRows; ++no)
            for (int column = 1; column <= 3; ++column)
                changed.compare(
                    loaded.cell(grid, no, column), values.cell(grid, no, column),
                    rowPath(grid == kTwoToneEncodeGrid ? "encode" : "decode", no,
                            (grid == kTwoToneEncodeGrid ? kTwoToneEncodeKeys
                                                        : kTwoToneDecodeKeys)[column - 1]));
    StoreChangedFields(run, changed.bits(),
                       [&](MemoryImage& image) { StoreTwoTone(image, values); });
}

// In each row the id and the name come first and the standard last, whatever the order of the keys
// in the document, because the standard is accepted only for a row that has an id.
void ImportFiveTone(ImportRun& run, const Json& fiveTone) {
    const std::string path = "fiveTone";
    if (!run.isObject(path, fiveTone)) return;
    const auto& listKeys = kFiveToneListKeys;
    std::vector<std::string> keys(std::begin(listKeys), std::end(listKeys));
    keys.push_back("ids");
    run.onlyKnownKeys(path, fiveTone, keys);

    const FiveToneValues loaded = LoadFiveTone(run.image);
    FiveToneValues values = loaded;
    importLists(run, path, fiveTone, listKeys, kFiveToneListCount, fiveToneEntries,
                values.lists.data());
    const auto rows = fiveTone.find("ids");
    if (rows != fiveTone.end()) {
        forEachRow(
            run, Child(path, "ids"), *rows, kFiveToneRows, {"no", "id", "standard", "name"},
            [&](int no, const std::string& p, const Json& row) {
                for (int column : {kFiveToneIdColumn, kFiveToneNameColumn}) {
                    const auto it = row.find(column == kFiveToneIdColumn ? "id" : "name");
                    if (it == row.end()) continue;
                    const std::string cp = Child(p, it.key());
                    const std::string filtered =
                        it->is_string() ? FilterFiveToneText(column, it->get<std::string>()) : "";
                    const char* rule = column == kFiveToneIdColumn
                                           ? run.pick("5 digits 0-9 or A-D", "5 位 0-9 或 A-D")
                                           : run.pick("at most 6 characters from space to 'z'",
                                                      "最多 6 个字符（空格到 'z'）");
                    // Compared with `values`, so the text counts as unchanged if it equals what
                    // the row holds at this point, including any effect of the id commit on the
                    // name.
                    const std::string* text =
                        typed(run, cp, *it, filtered, rule, values.cell(no, column));
                    if (!text) continue;
                    // The commit works directly on `values`, so what it does to the other cells of
                    // the row is kept. This differs from the 2-Tone rows, where a copy is used.
                    const CommitOutcome outcome =
                        CommitFiveToneText(values, no, column, filtered, run.messageLang);
                    if (!outcome.accepted)
                        run.error(cp, *it, std::string(rule) + " (" + outcome.message + ")");
                }
                const auto standard = row.find("standard");
                if (standard == row.end()) return;
                const std::string cp = Child(p, "standard");
                // The standard the row shows is accepted before it is looked up in the list, so a
                // text the radio holds that is not in the list can be read back. The id commit
                // above may already have changed the cell compared here.
                if (standard->is_string() && *standard == values.cell(no, kFiveToneStandardColumn))
                    return;
                if (run.choice(cp, *standard, FiveToneStandards()) < 0) return;
                // Looks at the id as edited: a row that gives both id and standard passes once its
                // id has been accepted, while a standard alone needs an id already in the image.
                if (values.cell(no, kFiveToneIdColumn).empty()) {
                    run.error(cp, *standard, run.pick("give the id first", "请先给出 id"));
                    return;
                }
                CommitFiveToneStandard(values, no, standard->get<std::string>());
            });
    }
    // As a commit can change more than its own cell, all three columns of every row are compared,
    // "standard" included.
    ChangedFields changed(path);
    changed.compareLists(loaded.lists, values.lists, listKeys);
    for (int no = 1; no <= kFiveToneRows; ++no)
        for (int column = 1; column <= 3; ++column)
            changed.compare(loaded.cell(no, column), values.cell(no, column),
                            rowPath("ids", no, kFiveToneIdKeys[column - 1]));
    StoreChangedFields(run, changed.bits(),
                       [&](MemoryImage& image) { StoreFiveTone(image, values); });
}

// This window has no drop-down lists, so its values are all texts: two kinds of code under one
// rule, and a name under the key filter.
void ImportFsk(ImportRun& run, const Json& fsk) {
    const std::string path = "fsk";
    if (!run.isObject(path, fsk)) return;
    run.onlyKnownKeys(path, fsk, {"idCode", "localName", "callList"});
    const FskValues loaded = LoadFsk(run.image);
    FskValues values = loaded;
    // A code as a user types it, or as the export prints one a radio holds ("0000"): the
    // window keeps either when it stores. The message says what a user types.
    const char* codeRule =
        run.pick("empty or 3 characters 0-9 or *", "为空或 3 个字符（0-9 或 *）");
    // `stored` is both the value compared with and the place written. A code equal to the one held
    // returns before the rule is asked, and a refused code leaves `stored` unchanged.
    auto code = [&](const std::string& p, const Json& value, std::string& stored) {
        const std::string* text = run.text(p, value);
        if (!text || *text == stored) return;
        if (IsKeptFskCode(*text))
            stored = *text;
        else
            run.error(p, value, codeRule);
    };
    // The own ID and the call list share the lambda, so both follow the same rule and message.
    if (const auto it = fsk.find("idCode"); it != fsk.end()) code("fsk.idCode", *it, values.ownId);
    if (const auto it = fsk.find("localName"); it != fsk.end()) {
        const std::string filtered = it->is_string() ? FilterNameText(it->get<std::string>()) : "";
        const char* rule =
            run.pick("at most 6 characters from space to 'z'", "最多 6 个字符（空格到 'z'）");
        // The loaded name passes without a check; another must come through the filter at full
        // length.
        if (const std::string* text =
                typed(run, "fsk.localName", *it, filtered, rule, values.localName))
            values.localName = *text;
    }
    if (const auto calls = fsk.find("callList"); calls != fsk.end()) {
        // The row number picks the call: "no" 3 edits calls[2], wherever the row stands in the
        // array. A row without "callId" changes nothing.
        forEachRow(run, "fsk.callList", *calls, kFskCallCount, {"no", "callId"},
                   [&](int no, const std::string& p, const Json& row) {
                       if (const auto it = row.find("callId"); it != row.end())
                           code(Child(p, "callId"), *it, values.calls[std::size_t(no - 1)]);
                   });
    }
    // The paths use the keys of the export and not the member names: ownId is "idCode" there.
    ChangedFields changed(path);
    changed.compare(loaded.ownId, values.ownId, "idCode");
    changed.compare(loaded.localName, values.localName, "localName");
    for (int no = 1; no <= kFskCallCount; ++no)
        changed.compare(loaded.calls[std::size_t(no - 1)], values.calls[std::size_t(no - 1)],
                        rowPath("callList", no, "callId"));
    // The callback writes all FSK values, changed or not; the bits name the fields that differ.
    StoreChangedFields(run, changed.bits(), [&](MemoryImage& image) { StoreFsk(image, values); });
}

}  // namespace radiocps::import
