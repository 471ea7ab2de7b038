/*
 * Turns a path of the export into the caption a user knows from the windows, in English or
 * Chinese. FieldDisplayName cuts the path into steps, and the name of the first step picks the
 * helper for its section. The helper checks the number of steps, the keys and the indexes, then
 * builds the name from the caption tables of the editors. A helper that does not recognise the
 * path returns nullopt, and the path itself is then given back, so an unknown field still shows as
 * something. The helpers share no state beyond constant tables.
 */
#include "interchange/field_names.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "editors/channels/channel_edit_labels.h"
#include "editors/settings/broadcast_channels_model.h"
#include "editors/settings/optional_features_model.h"
#include "editors/signalling/signalling_captions.h"
#include "interchange/json_export.h"
#include "interchange/signalling_export.h"

namespace radiocps {

namespace {

using signalling::Caption;

// One step of a path: "callList[3]" is the name "callList" with the index 3.
struct Step {
    // A view into the string given to splitPath, valid only while that string lives.
    std::string_view name;
    // Empty when the step has no index; the helpers test for that before they read it.
    std::optional<int> index;
};

// Cuts at the dots from left to right: "twoTone.encode[2].toneA" gives twoTone without an index,
// encode with 2, and toneA without one. An empty path gives no steps, and a dot at the very end
// adds no empty step.
std::vector<Step> splitPath(std::string_view path) {
    std::vector<Step> steps;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        std::string_view part = path.substr(0, dot);
        Step step{part, std::nullopt};
        if (const std::size_t open = part.find('['); open != std::string_view::npos &&
                                                     part.back() == ']') {
            int index = 0;
            const char* first = part.data() + open + 1;
            const char* last = part.data() + part.size() - 1;
            // The bracket counts as an index only when the parse reaches the closing bracket. In
            // "ids[3x]" it stops at the x, so the step keeps the whole text as its name and has no
            // index.
            if (std::from_chars(first, last, index).ptr == last) step = {part.substr(0, open), index};
        }
        steps.push_back(step);
        if (dot == std::string_view::npos) break;
        path.remove_prefix(dot + 1);
    }
    return steps;
}

// The callers use the position found here as an index into a caption array, so a key array and its
// captions must keep the same order.
template <std::size_t N>
std::optional<int> indexOfKey(const char* const (&keys)[N], std::string_view key) {
    for (std::size_t k = 0; k < N; ++k)
        if (key == keys[k]) return int(k);
    return std::nullopt;
}

std::string windowField(const Caption& window, const std::string& field, int lang) {
    return window.in(lang) + ": " + field;
}

// "2-Tone: Encode 3 Tone-A[Hz]": a list's row counted from 1, then its column.
std::string listCell(const Caption& window, const std::string& list, int index,
                     const std::string& column, int lang) {
    std::string name = list + " " + std::to_string(index + 1);
    if (!column.empty()) name += " " + column;
    return windowField(window, name, lang);
}

constexpr Caption kDtmfWindow{"DTMF", "DTMF"};
constexpr Caption kTwoToneWindow{"2-Tone", "两音"};
constexpr Caption kFiveToneWindow{"5-Tone", "五音"};
constexpr Caption kFskWindow{"FSK", "FSK"};
constexpr Caption kOptionalFeaturesWindow{"Optional Features", "可选功能"};
constexpr Caption kInformationWindow{"Embedded Message", "嵌入信息"};

// Maps memory channels and VFOs to rows of one table, so that both take their names from
// CellEditLabel: channels[5] is row kFirstChannelRow + 5, vfos[0] is kVfo0Row.
std::optional<std::string> channelName(const std::vector<Step>& s, int lang) {
    if (s.size() != 2 || !s[0].index) return std::nullopt;
    int row = 0;
    if (s[0].name == "channels")
        row = channel_table::kFirstChannelRow + *s[0].index;
    else if (*s[0].index == 0 || *s[0].index == 1)
        row = *s[0].index == 0 ? channel_table::kVfo0Row : channel_table::kVfo1Row;
    else
        return std::nullopt;
    // Keeps a channel number past the end of the table from reaching CellEditLabel.
    if (row > channel_table::kLastRow) return std::nullopt;
    for (int column = channel_table::kRxFreq; column < channel_table::kColumns; ++column)
        if (s[1].name == ChannelColumnKey(column))
            return channel_table::CellEditLabel(row, column).text(lang);
    return std::nullopt;
}

// The export counts the bands from 0 and keeps the limits as a pair, so band0[0] is "Band 1 Lower
// Limit[MHz]" and band1[1] is "Band 2 Upper Limit[MHz]".
std::optional<std::string> bandName(const std::vector<Step>& s, int lang) {
    if (s.size() != 2) return std::nullopt;
    if (s[1].name == "bandType" && !s[1].index) return Pick(lang, "Band", "频段");
    if (s[1].name == "bandSpan" && !s[1].index)
        return Pick(lang, "Band 1 Width[MHz]", "频段1宽度[MHz]");
    const bool first = s[1].name == "band0";
    // Past this check the step is band0 or band1 with an index of at most 1, so `first` and
    // `lower` are enough to choose the words.
    if ((!first && s[1].name != "band1") || !s[1].index || *s[1].index > 1) return std::nullopt;
    const std::string n = first ? "1" : "2";
    const bool lower = *s[1].index == 0;
    if (lang == kChinese) return "频段" + n + (lower ? "下限[MHz]" : "上限[MHz]");
    return "Band " + n + (lower ? " Lower Limit[MHz]" : " Upper Limit[MHz]");
}

std::optional<std::string> featureName(const std::vector<Step>& s, int lang) {
    if (s.size() != 2) return std::nullopt;
    for (const settings::FeatureControl& c : settings::FeatureControls()) {
        if (s[1].name != c.key) continue;
        // A copy, so the trimming leaves the control's own label alone. The endings are tried in
        // turn: "Beep :" loses its colon, then the space that stood before it. The sizes are in
        // bytes, because the full-width colon takes more than one.
        std::string label = c.label.in(lang);
        // The window's labels end in a colon; a name in a list does not.
        for (std::string_view colon : {":", "：", " "})
            while (label.ends_with(colon)) label.resize(label.size() - colon.size());
        return windowField(kOptionalFeaturesWindow, label, lang);
    }
    return std::nullopt;
}

// Row 0 is named by the receiver's caption, a colon and the row label; a later row by the frame's
// caption and its label.
std::optional<std::string> broadcastName(const std::vector<Step>& s, int lang) {
    if (s.size() != 1 || !s[0].index || *s[0].index >= settings::kBroadcastRows)
        return std::nullopt;
    // FieldDisplayName lets only the keys of these two receivers through, so a name other than the
    // FM key means the AM receiver.
    const settings::BroadcastReceiver& r =
        s[0].name == settings::kFmRadio.key ? settings::kFmRadio : settings::kAmReceiver;
    if (*s[0].index == 0)
        return r.caption.in(lang) + ": " + settings::BroadcastRowLabel(r, 0, lang);
    return settings::BroadcastFrameCaption(r, lang) + " " +
           settings::BroadcastRowLabel(r, *s[0].index, lang);
}

// A field without an index is looked up among the list keys, then among the code keys. A call list
// entry has three steps and no column caption: callList[2].code shows as row 3.
std::optional<std::string> dtmfName(const std::vector<Step>& s, int lang) {
    using namespace signalling;
    if (s.size() == 2 && !s[1].index) {
        if (auto k = indexOfKey(kDtmfListKeys, s[1].name))
            return windowField(kDtmfWindow, kDtmfListCaptions[*k].in(lang), lang);
        if (auto k = indexOfKey(kDtmfCodeKeys, s[1].name))
            return windowField(kDtmfWindow, kDtmfCodeCaptions[*k].in(lang), lang);
    }
    if (s.size() == 3 && s[1].name == "callList" && s[1].index && s[2].name == "code")
        return listCell(kDtmfWindow, kDtmfCallListCaption.in(lang), *s[1].index, "", lang);
    return std::nullopt;
}

std::optional<std::string> twoToneName(const std::vector<Step>& s, int lang) {
    using namespace signalling;
    if (s.size() == 2 && !s[1].index) {
        if (auto k = indexOfKey(kTwoToneListKeys, s[1].name))
            return windowField(kTwoToneWindow, kTwoToneListCaptions[*k].in(lang), lang);
    }
    if (s.size() != 3 || !s[1].index) return std::nullopt;
    // Any name but encode takes the decode grid for the moment; the next line turns away names
    // that are neither, before the grid is used.
    const int grid = s[1].name == "encode" ? kTwoToneEncodeGrid : kTwoToneDecodeGrid;
    if (s[1].name != "encode" && s[1].name != "decode") return std::nullopt;
    const auto column = grid == kTwoToneEncodeGrid ? indexOfKey(kTwoToneEncodeKeys, s[2].name)
                                                   : indexOfKey(kTwoToneDecodeKeys, s[2].name);
    if (!column) return std::nullopt;
    return listCell(kTwoToneWindow, kTwoToneGridCaptions[grid].in(lang), *s[1].index,
                    kTwoToneColumnCaptions[grid][*column].in(lang), lang);
}

// The caption of column 0 doubles as the list's name: for ids[2] the first key gives that caption
// and 3, and another key adds its own caption after the 3.
std::optional<std::string> fiveToneName(const std::vector<Step>& s, int lang) {
    using namespace signalling;
    if (s.size() == 2 && !s[1].index) {
        if (auto k = indexOfKey(kFiveToneListKeys, s[1].name))
            return windowField(kFiveToneWindow, kFiveToneListCaptions[*k].in(lang), lang);
    }
    if (s.size() != 3 || s[1].name != "ids" || !s[1].index) return std::nullopt;
    const auto column = indexOfKey(kFiveToneIdKeys, s[2].name);
    if (!column) return std::nullopt;
    // The rows are numbered; the ID column names the list.
    return listCell(kFiveToneWindow, kFiveToneColumnCaptions[0].in(lang), *s[1].index,
                    *column == 0 ? "" : kFiveToneColumnCaptions[*column].in(lang), lang);
}

std::optional<std::string> fskName(const std::vector<Step>& s, int lang) {
    using namespace signalling;
    if (s.size() == 2 && s[1].name == "idCode") return windowField(kFskWindow, kFskIdCodeCaption.in(lang), lang);
    if (s.size() == 2 && s[1].name == "localName")
        return windowField(kFskWindow, kFskLocalNameCaption.in(lang), lang);
    if (s.size() == 3 && s[1].name == "callList" && s[1].index && s[2].name == "callId")
        return listCell(kFskWindow, kFskCallIdCaption.in(lang), *s[1].index, "", lang);
    return std::nullopt;
}

}  // namespace

std::string FieldDisplayName(const std::string& path, int lang) {
    const std::vector<Step> s = splitPath(path);
    // Without a step there is no section name to read below.
    if (s.empty()) return path;
    const std::string_view top = s[0].name;
    std::optional<std::string> name;
    if (top == "channels" || top == "vfos")
        name = channelName(s, lang);
    else if (top == "bands")
        name = bandName(s, lang);
    else if (top == "identity" && s.size() == 2 && s[1].name == "esn")
        name = windowField(kInformationWindow, "ESN", lang);
    else if (top == "optionalFeatures")
        name = featureName(s, lang);
    else if (top == settings::kFmRadio.key || top == settings::kAmReceiver.key)
        name = broadcastName(s, lang);
    else if (top == "dtmf")
        name = dtmfName(s, lang);
    else if (top == "twoTone")
        name = twoToneName(s, lang);
    else if (top == "fiveTone")
        name = fiveToneName(s, lang);
    else if (top == "fsk")
        name = fskName(s, lang);
    // Both an unknown section and a nullopt from a helper end here.
    return name.value_or(path);
}

}  // namespace radiocps
