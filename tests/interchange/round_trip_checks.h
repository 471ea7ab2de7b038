#pragma once
// The round-trip properties of the JSON form as checks shared by the tests and the fuzz target:
// each returns what went wrong, or an empty text.
//   restore:  export(import(export(X), base Y)) is export(X), the identity aside; or the import
//             is refused as a whole, every error naming a field of X whose value no window takes
//             as shown (so an image whose values the windows take is always taken back);
//   locality: a document changes the shown value of the fields it names and of no other.

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/band_limits.h"
#include "core/codecs.h"
#include "interchange/json_export.h"
#include "interchange/json_import.h"
#include "interchange/signalling_export.h"
#include "core/app_context.h"
#include "editors/channels/channel_fields.h"
#include "editors/settings/broadcast_channels_model.h"
#include "editors/signalling/dtmf_model.h"
#include "editors/signalling/five_tone_model.h"
#include "editors/signalling/fsk_model.h"
#include "editors/signalling/signalling_fields.h"
#include "editors/signalling/two_tone_model.h"
#include "interchange/typed_text.h"

namespace radiocps::testing {

// Every value of an export by its path; memory channels by number, as the diff names them.
using Leaves = std::map<std::string, Json>;

inline void CollectLeaves(const std::string& path, const Json& value, Leaves& out) {
    if (value.is_object()) {
        for (const auto& item : value.items())
            if (item.key() != "channel")
                CollectLeaves(path.empty() ? item.key() : path + "." + item.key(), item.value(),
                              out);
    } else if (value.is_array() && path == "channels") {
        for (const Json& row : value)
            CollectLeaves("channels[" + std::to_string(row.at("channel").get<int>()) + "]", row,
                          out);
    } else if (value.is_array() && !path.starts_with("bands")) {
        for (std::size_t i = 0; i < value.size(); ++i)
            CollectLeaves(path + "[" + std::to_string(i) + "]", value[i], out);
    } else {
        out[path] = value;
    }
}

inline Leaves LeavesOf(const Json& document) {
    Leaves leaves;
    CollectLeaves("", document, leaves);
    return leaves;
}

// "path: before -> after" for every leaf that differs.
inline std::string LeafDiff(const Leaves& a, const Leaves& b) {
    std::string text;
    Leaves all = a;
    all.insert(b.begin(), b.end());
    for (const auto& [path, v] : all) {
        const Json x = a.contains(path) ? a.at(path) : Json();
        const Json y = b.contains(path) ? b.at(path) : Json();
        if (x != y) text += path + ": " + x.dump() + " -> " + y.dump() + "\n";
    }
    return text;
}

inline bool IsTableFrequencyPath(const std::string& path) {
    return (path.starts_with("channels[") || path.starts_with("vfos[")) &&
           (path.ends_with(".rxFreq") || path.ends_with(".txFreq"));
}

// A frequency a document stores exactly as given: one a user can type, inside the bands (off
// the channel grid too, where typing into the table would round it).
inline bool TableTakesFrequency(const BandLimits& limits, const std::string& text) {
    return IsFrequencyTyping(text) && IsInBand(limits, FrequencyUnits(text));
}

inline BandLimits LimitsOf(const Json& document) {
    BandLimits limits;
    for (int band : {0, 1}) {
        const Json& range = document.at("bands").at(band == 0 ? "band0" : "band1");
        limits.lower[band] = range.at(0).get<std::int16_t>();
        limits.upper[band] = range.at(1).get<std::int16_t>();
    }
    return limits;
}

// The fields of an export whose values no window takes as they are shown: the window would
// refuse them or store another value. Only an image holding such a value may be refused.
inline std::set<std::string> ValuesNoWindowTakes(const Json& document) {
    const BandLimits limits = LimitsOf(document);
    std::set<std::string> paths;
    for (const auto& [path, value] : LeavesOf(document)) {
        if (IsTableFrequencyPath(path) && value.is_string() &&
            !value.get_ref<const std::string&>().empty() &&
            !TableTakesFrequency(limits, value.get_ref<const std::string&>()))
            paths.insert(path);
        // An FSK code the keys cannot give is shown in hexadecimal.
        if (path.starts_with("fsk.") && (path.ends_with("idCode") || path.ends_with("callId")) &&
            signalling::FilterFskCodeText(value.get_ref<const std::string&>()) != value)
            paths.insert(path);
    }
    return paths;
}

// The field of an export a document path names: "channels[3].rxFreq" of a document listing
// channels by position is the leaf of the channel at that position.
inline std::string LeafPathOf(const std::string& documentPath, const Json& document) {
    if (!documentPath.starts_with("channels[")) return documentPath;
    const std::size_t close = documentPath.find(']');
    const std::size_t index = std::stoul(documentPath.substr(9, close - 9));
    const Json& rows = document.at("channels");
    if (index >= rows.size()) return documentPath;
    return "channels[" + std::to_string(rows[index].at("channel").get<int>()) + "]" +
           documentPath.substr(close + 1);
}

enum class RestoreOutcome { Restored, Refused, Failed };

// Restore of `x` onto `y` in a language; `failure` says why it failed.
inline RestoreOutcome CheckRestore(const MemoryImage& x, const MemoryImage& y, int lang,
                                   std::string& failure) {
    const Json printed = ExportImageJson(x, lang);
    const ImportResult result = ImportImageJson(printed.dump(), y, {lang, false});
    const std::set<std::string> untaken = ValuesNoWindowTakes(printed);
    if (!result.ok()) {
        for (const ImportError& e : result.errors)
            if (!untaken.contains(LeafPathOf(e.path, printed))) failure += FormatImportErrors({e});
        if (failure.empty()) return RestoreOutcome::Refused;
        failure = "refused for values a window takes:\n" + failure;
        return RestoreOutcome::Failed;
    }
    Json restored = ExportImageJson(result.image, lang);
    restored["identity"] = printed["identity"];
    failure = LeafDiff(LeavesOf(printed), LeavesOf(restored));
    if (failure.empty()) return RestoreOutcome::Restored;
    failure = "restored other than exported:\n" + failure;
    return RestoreOutcome::Failed;
}

// "twoTone.encode[3].name" -> {"twoTone", -1}, {"encode", 3}, {"name", -1}.
inline std::vector<std::pair<std::string, int>> PathSteps(const std::string& path) {
    std::vector<std::pair<std::string, int>> steps;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t dot = path.find('.', start);
        const std::string part = path.substr(start, dot - start);
        const std::size_t open = part.find('[');
        steps.emplace_back(part.substr(0, open),
                           open == std::string::npos ? -1 : std::stoi(part.substr(open + 1)));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return steps;
}

// Whether a window showing `base` takes `value` for the field at `path` (an export's path,
// channels by number) as it is: the window offers it or lets it be typed, and stores it as
// given. A value equal to the one shown is taken (it changes nothing). Where the base's state
// forbids the edit (a channel not in use, an encode tone without TX, a B tone before its A
// tone, a standard before its ID), the value is not taken.
inline bool WindowTakes(const std::string& path, const Json& value, const MemoryImage& base,
                        const Leaves& shown, int lang) {
    using namespace channel_table;
    if (const auto it = shown.find(path); it != shown.end() ? it->second == value : value == "")
        return true;
    if (!value.is_string() && !value.is_boolean()) return false;
    const auto steps = PathSteps(path);
    const std::string& top = steps[0].first;
    const std::string key = steps.back().first;
    const std::string text = value.is_string() ? value.get<std::string>() : "";
    AppContext context;
    context.settings.Lang = std::uint8_t(lang);
    context.tones = BuildToneTable(lang);
    ReadBandLimits(base, context.bands);
    if (top == "channels" || top == "vfos") {
        const bool vfo = top == "vfos";
        const std::string row = path.substr(0, path.rfind('.'));
        const bool inUse = vfo || shown.contains(row + ".rxFreq");
        if (key == "rxFreq")
            return text.empty() ? !vfo : TableTakesFrequency(context.bands.Limits, text);
        if (!inUse) return false;
        if (key == "txFreq")
            return text.empty() ? !vfo : TableTakesFrequency(context.bands.Limits, text);
        if (key == "decode" || key == "encode")
            return context.tones.contains(text) &&
                   (key == "decode" || shown.at(row + ".txFreq") != "");
        if (key == "name") return !vfo && IsChannelNameTyping(text);
        int column = kRxFreq;
        while (column < kColumns && ChannelColumnKey(column) != key) ++column;
        const FlagField* field = FlagFieldFor(column);
        if (!field || (vfo && column == kScan)) return false;
        // The channels' scramble group column is hidden; a VFO's is shown all the same.
        if (column == kScrambleGroup && !vfo) return false;
        for (const Choice& c : field->choices)
            if (c.label.text(context) == text) return true;
        for (const Choice& c : field->shown)  // a load's text for a value the list offers
            if (c.label.text(context) == text) return true;
        return false;
    }
    if (top == "optionalFeatures") return true;  // lists and check boxes
    if (top == settings::kFmRadio.key || top == settings::kAmReceiver.key) {
        const settings::BroadcastReceiver& receiver =
            top == settings::kFmRadio.key ? settings::kFmRadio : settings::kAmReceiver;
        if (text.empty()) return true;  // the row emptied
        if (!IsFrequencyTyping(text)) return false;
        const settings::CheckedFrequency checked =
            settings::CheckBroadcastFrequencyText(receiver.range, text);
        return !checked.outOfRange && checked.text == text;
    }
    using namespace signalling;
    const int no = steps.size() > 2 ? steps[1].second + 1 : 0;
    if (top == "dtmf") {
        if (key == "code")
            return IsDtmfCallEntryAvailable(no) &&
                   FilterDtmfText(text, false, kDtmfCallLength) == text;
        for (int k = 0; k < kDtmfCodeCount; ++k)
            if (key == kDtmfCodeKeys[k]) {
                const DtmfCodeField& f = DtmfCodeFields()[std::size_t(k)];
                return FilterDtmfText(text, f.digitsOnly, f.maxLength()) == text;
            }
        return true;  // a list
    }
    if (top == "twoTone") {
        if (steps.size() < 3) return true;  // a list
        const int grid = steps[1].first == "encode" ? kTwoToneEncodeGrid : kTwoToneDecodeGrid;
        const auto& keys = grid == kTwoToneEncodeGrid ? kTwoToneEncodeKeys : kTwoToneDecodeKeys;
        int column = 1;
        while (column < 3 && keys[column - 1] != key) ++column;
        TwoToneValues values = LoadTwoTone(base);
        if (FilterTwoToneText(grid, column, text) != text) return false;
        const std::optional<GridCell> cell = TwoToneEditorCell(values, grid, no, column);
        if (!text.empty() && (!cell || cell->column != column)) return false;
        return CommitTwoToneCell(values, grid, no, column, text, lang).accepted &&
               values.cell(grid, no, column) == text;
    }
    if (top == "fiveTone") {
        if (steps.size() < 3) return true;  // a list
        FiveToneValues values = LoadFiveTone(base);
        if (key == "standard") {
            const std::vector<std::string>& standards = FiveToneStandards();
            return !values.cell(no, kFiveToneIdColumn).empty() &&
                   std::find(standards.begin(), standards.end(), text) != standards.end();
        }
        const int column = key == "id" ? kFiveToneIdColumn : kFiveToneNameColumn;
        return FilterFiveToneText(column, text) == text &&
               CommitFiveToneText(values, no, column, text, lang).accepted;
    }
    if (top == "fsk") {
        if (key == "localName") return FilterNameText(text) == text;
        return FilterFskCodeText(text) == text && IsAcceptedFskCode(text);
    }
    return false;
}

}  // namespace radiocps::testing
