/*
 * Finds what differs between two images in two passes. The first compares their JSON exports and
 * lists the fields whose values differ; the second compares the bytes and lists those with a
 * changed bit that the listed fields do not account for. The second needs the result of the first,
 * because its masks are built from those fields. ImageDiffer keeps one image and its export to
 * compare others against, and DiffImages wraps it for a single use.
 */
#include "interchange/image_diff.h"

#include <cstdio>

#include "core/printable_text.h"
#include "core/string_table.h"
#include "interchange/field_bits.h"
#include "interchange/json_export.h"

namespace radiocps {

namespace {

using Json = nlohmann::ordered_json;

// Declared ahead because it and compareChannels call each other.
void compare(const std::string& path, const Json& a, const Json& b, std::vector<FieldChange>& out);

// Memory channels are matched by their number: a channel in use on one side only shows each of
// its fields against null.
void compareChannels(const Json& a, const Json& b, std::vector<FieldChange>& out) {
    // Indexed by channel number, so a channel added on one side does not shift those after it. The
    // numbers must be below kChannelCount, as rows are stored without a check.
    std::vector<const Json*> left(layout::kChannelCount, nullptr),
        right(layout::kChannelCount, nullptr);
    for (const Json& row : a) left[row.at("channel").get<std::size_t>()] = &row;
    for (const Json& row : b) right[row.at("channel").get<std::size_t>()] = &row;
    static const Json kNull;
    for (int n = 0; n < layout::kChannelCount; ++n) {
        if (!left[n] && !right[n]) continue;
        const Json& l = left[n] ? *left[n] : kNull;
        const Json& r = right[n] ? *right[n] : kNull;
        // A null has no keys, so they come from a side that has the channel.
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

// Equal values end at once, objects are walked by key and arrays of one size by position. The path
// grows on the way: vfos, vfos[0], vfos[0].rxFreq.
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
    // Arrays of different sizes also end here, as one change holding both whole.
    out.push_back({path, a, b});
}

}  // namespace

std::string DiffByteText(std::uint8_t b) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

std::string DiffAddressText(std::size_t a) {
    // Room for "0x", four digits and the terminator, so addresses must stay within 0xFFFF.
    char text[7];
    std::snprintf(text, sizeof text, "0x%04X", unsigned(a));
    return text;
}

std::string DiffValueText(const Json& value) {
    if (value.is_null()) return "(none)";
    if (value.is_string()) {
        // Texts from the radio (an ESN) may hold control characters: escaped as the radio's
        // bytes are everywhere else, so a newline cannot print as another line of the diff.
        const std::string& s = value.get_ref<const std::string&>();
        return s.empty() ? "\"\"" : PrintableCharacters(s);
    }
    return value.dump();
}

// For "channels[5].rxFreq" with a null side the path is cut after the bracket, to "channels[5]".
// Repeating this for the channel's other fields only sets the same bits again.
void AddExplainedBits(const FieldChange& change, ImageBits& bits) {
    // A memory channel in use on one side only: its record, name and map bits all went with it.
    if (change.path.starts_with("channels[") && (change.before.is_null() || change.after.is_null()))
        AddFieldBits(change.path.substr(0, change.path.find(']') + 1), bits);
    else
        AddFieldBits(change.path, bits);
}

ImageDiff DiffImages(const MemoryImage& before, const MemoryImage& after, int lang) {
    if (before.bytes() == after.bytes()) return {};
    return ImageDiffer(before, lang).diff(after);
}

ImageDiffer::ImageDiffer(const MemoryImage& before, int lang)
    : before_(before), lang_(lang), export_(ExportImageJson(before, lang)) {}

ImageDiff ImageDiffer::diff(const MemoryImage& after) const {
    const MemoryImage& before = before_;
    ImageDiff diff;
    if (before.bytes() == after.bytes()) return diff;
    compare("", export_, ExportImageJson(after, lang_), diff.fields);

    ImageBits explained;
    // The masks of all the fields must be gathered before the scan, since several may cover one
    // byte.
    for (const FieldChange& change : diff.fields) AddExplainedBits(change, explained);
    for (std::size_t a = 0; a < layout::kImageSize; ++a) {
        const std::uint8_t changed = before.at(a) ^ after.at(a);
        // With 12 -> 16 the changed bit is 04: a mask holding 04 hides the byte, a mask of 03 lets
        // it be listed, with its full values.
        if (changed & ~explained.at(a)) diff.bytes.push_back({a, before.at(a), after.at(a)});
    }
    return diff;
}

std::string FormatDiffText(const ImageDiff& diff) {
    std::string text;
    for (const FieldChange& change : diff.fields)
        text +=
            change.path + ": " + DiffValueText(change.before) + " -> " + DiffValueText(change.after) + "\n";
    for (const ByteChange& change : diff.bytes)
        text += DiffAddressText(change.address) + ": " + DiffByteText(change.before) + " -> " +
                DiffByteText(change.after) + "\n";
    return text;
}

nlohmann::ordered_json FormatDiffJson(const ImageDiff& diff) {
    // Made an array from the start, so equal images give [] and not null.
    Json list = Json::array();
    for (const FieldChange& change : diff.fields)
        list.push_back({{"path", change.path}, {"before", change.before}, {"after", change.after}});
    for (const ByteChange& change : diff.bytes)
        list.push_back({{"address", DiffAddressText(change.address)},
                        {"before", DiffByteText(change.before)},
                        {"after", DiffByteText(change.after)}});
    return list;
}

}  // namespace radiocps
