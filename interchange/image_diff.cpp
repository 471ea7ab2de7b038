#include "interchange/image_diff.h"

#include <cstdio>

#include "core/string_table.h"
#include "interchange/json_export.h"

namespace radiocps {

namespace {

using layout::Region;

// Bytes behind a part of the export. A differing byte inside such a part is explained when a
// field under the part's path differs; otherwise (a value the window shows the same way, a
// channel outside the bands) it is listed as a byte.
struct CoveredPart {
    std::string path;
    std::vector<Region> regions;
};

std::vector<CoveredPart> coveredParts() {
    std::vector<CoveredPart> parts;
    for (int n = 0; n < layout::kChannelCount; ++n) {
        const layout::Address record = layout::channelRecord(n), name = layout::channelName(n);
        parts.push_back({"channels[" + std::to_string(n) + "]",
                         {{record, layout::Address(record + layout::kChannelRecordSize - 1)},
                          {name, layout::Address(name + layout::kNameSize - 1)}}});
    }
    parts.push_back({"channels", {layout::kChannelInUseMap, layout::kScanMap}});
    parts.push_back({"vfos[0]", {layout::kVfo0Record, layout::kVfo0Offset}});
    parts.push_back({"vfos[1]", {layout::kVfo1Record, layout::kVfo1Offset}});
    parts.push_back({"bands", {layout::kBandLimits}});
    parts.push_back({"identity", {layout::kEsn}});
    parts.push_back({"optionalFeatures", {layout::kOptionalFeatures}});
    parts.push_back({"fmRadio", {layout::kFmChannel0Bytes, layout::kFmChannels2To21}});
    parts.push_back({"am", {layout::kFmChannel1Bytes, layout::kAmChannels}});
    const Region shared = layout::kDtmfEntriesSharedWithChannels;
    parts.push_back({"dtmf",
                     {{layout::kDtmfBeginCode.first, layout::Address(shared.first - 1)},
                      {layout::Address(shared.last + 1), layout::kDtmfCallList.last},
                      layout::kDtmfSettings}});
    parts.push_back({"twoTone", {layout::kTwoTone}});
    parts.push_back({"fiveTone", {layout::kFiveTone}});
    parts.push_back({"fsk", {layout::kFsk}});
    return parts;
}

// For every address, the part that covers it (-1 for none).
const std::vector<int>& partOfAddress() {
    static const std::vector<int> owner = [] {
        std::vector<int> table(layout::kImageSize, -1);
        const std::vector<CoveredPart> parts = coveredParts();
        for (std::size_t p = 0; p < parts.size(); ++p)
            for (Region r : parts[p].regions)
                for (std::size_t a = r.first; a <= r.last; ++a) table[a] = int(p);
        return table;
    }();
    return owner;
}

using Json = nlohmann::ordered_json;

void compare(const std::string& path, const Json& a, const Json& b, std::vector<FieldChange>& out);

// Memory channels are matched by their number: a channel in use on one side only shows each of
// its fields against null.
void compareChannels(const Json& a, const Json& b, std::vector<FieldChange>& out) {
    std::vector<const Json*> left(layout::kChannelCount, nullptr),
        right(layout::kChannelCount, nullptr);
    for (const Json& row : a) left[row.at("channel").get<std::size_t>()] = &row;
    for (const Json& row : b) right[row.at("channel").get<std::size_t>()] = &row;
    static const Json kNull;
    for (int n = 0; n < layout::kChannelCount; ++n) {
        if (!left[n] && !right[n]) continue;
        const Json& l = left[n] ? *left[n] : kNull;
        const Json& r = right[n] ? *right[n] : kNull;
        const Json& keys = left[n] ? l : r;
        const std::string prefix = "channels[" + std::to_string(n) + "]";
        for (const auto& item : keys.items()) {
            if (item.key() == "channel") continue;
            const Json& x = l.is_null() ? kNull : l.at(item.key());
            const Json& y = r.is_null() ? kNull : r.at(item.key());
            compare(prefix + "." + item.key(), x, y, out);
        }
    }
}

void compare(const std::string& path, const Json& a, const Json& b, std::vector<FieldChange>& out) {
    if (a == b) return;
    if (a.is_object() && b.is_object()) {
        for (const auto& item : a.items()) {
            const std::string child = path.empty() ? item.key() : path + "." + item.key();
            if (child == "channels")
                compareChannels(item.value(), b.at(item.key()), out);
            else
                compare(child, item.value(), b.contains(item.key()) ? b.at(item.key()) : Json(),
                        out);
        }
        return;
    }
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            compare(path + "[" + std::to_string(i) + "]", a[i], b[i], out);
        return;
    }
    out.push_back({path, a, b});
}

bool startsWithPath(const std::string& path, const std::string& prefix) {
    return path.compare(0, prefix.size(), prefix) == 0 &&
           (path.size() == prefix.size() || path[prefix.size()] == '.' ||
            path[prefix.size()] == '[');
}

std::string hexByte(std::uint8_t b) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

std::string hexAddress(std::size_t a) {
    char text[7];
    std::snprintf(text, sizeof text, "0x%04X", unsigned(a));
    return text;
}

std::string valueText(const Json& value) {
    if (value.is_null()) return "(none)";
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        return s.empty() ? "\"\"" : s;
    }
    return value.dump();
}

}  // namespace

ImageDiff DiffImages(const MemoryImage& before, const MemoryImage& after) {
    ImageDiff diff;
    if (before.bytes() == after.bytes()) return diff;
    compare("", ExportImageJson(before, kEnglish), ExportImageJson(after, kEnglish), diff.fields);

    const std::vector<CoveredPart> parts = coveredParts();
    std::vector<bool> explained(parts.size(), false);
    for (std::size_t p = 0; p < parts.size(); ++p)
        for (const FieldChange& change : diff.fields)
            if (startsWithPath(change.path, parts[p].path)) explained[p] = true;

    const std::vector<int>& owner = partOfAddress();
    for (std::size_t a = 0; a < layout::kImageSize; ++a) {
        if (before.at(a) == after.at(a)) continue;
        if (owner[a] >= 0 && explained[std::size_t(owner[a])]) continue;
        diff.bytes.push_back({a, before.at(a), after.at(a)});
    }
    return diff;
}

std::string FormatDiffText(const ImageDiff& diff) {
    std::string text;
    for (const FieldChange& change : diff.fields)
        text +=
            change.path + ": " + valueText(change.before) + " -> " + valueText(change.after) + "\n";
    for (const ByteChange& change : diff.bytes)
        text += hexAddress(change.address) + ": " + hexByte(change.before) + " -> " +
                hexByte(change.after) + "\n";
    return text;
}

nlohmann::ordered_json FormatDiffJson(const ImageDiff& diff) {
    Json list = Json::array();
    for (const FieldChange& change : diff.fields)
        list.push_back({{"path", change.path}, {"before", change.before}, {"after", change.after}});
    for (const ByteChange& change : diff.bytes)
        list.push_back({{"address", hexAddress(change.address)},
                        {"before", hexByte(change.before)},
                        {"after", hexByte(change.after)}});
    return list;
}

}  // namespace radiocps
