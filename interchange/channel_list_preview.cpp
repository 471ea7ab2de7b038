/*
 * Builds the preview of a list import by comparing the image before it with the image the import
 * produced. Each field change becomes a row, named by channel and table column where its path
 * allows, and byte changes follow as rows of their own. ListPreviewText then lays the finished
 * preview out as text.
 */
#include "interchange/channel_list_preview.h"

#include "core/string_table.h"
#include "editors/channels/channel_fields.h"
#include "interchange/field_names.h"
#include "interchange/image_diff.h"
#include "interchange/json_export.h"

namespace radiocps {

namespace {

std::string valueText(const nlohmann::ordered_json& value, int lang) {
    // A channel in use on one side only: its fields are empty on the other.
    if (value.is_null()) return Pick(lang, "(none)", "（无）");
    return DiffValueText(value);
}

// "channels[5].rxFreq" as channel "5" and the table's heading of the column.
bool channelField(const std::string& path, int lang, ListPreviewRow& row) {
    // For "channels[5].rxFreq" the prefix is 9 characters and "]." is found at 10, so the channel
    // is "5" and the key, from 12 on, "rxFreq". The row is written only on a match, so after false
    // the caller can still fill it.
    constexpr std::string_view prefix = "channels[";
    const std::size_t close = path.find("].");
    if (!path.starts_with(prefix) || close == std::string::npos) return false;
    const std::string key = path.substr(close + 2);
    for (int column = channel_table::kRxFreq; column < channel_table::kColumns; ++column) {
        if (key != ChannelColumnKey(column)) continue;
        const channel_table::Label label = channel_table::HeaderLabel(column);
        row.channel = path.substr(prefix.size(), close - prefix.size());
        // A label with a string number is loaded from the string table; one without carries its
        // own two texts.
        row.field = label.number ? LoadText(lang, label.number)
                                 : Pick(lang, label.english, label.chinese);
        return true;
    }
    return false;
}

}  // namespace

ListPreview PreviewListImport(const MemoryImage& base, const ChannelCsvImport& result, int lang) {
    ListPreview preview;
    // An unusable result has its image left uncompared: there are no changes to show, but its
    // errors are still listed below.
    if (result.usable) {
        const ImageDiff diff = DiffImages(base, result.image, lang);
        for (const FieldChange& c : diff.fields) {
            ListPreviewRow row;
            // A path that is no channel column keeps an empty channel and takes a general display
            // name.
            if (!channelField(c.path, lang, row)) row.field = FieldDisplayName(c.path, lang);
            row.before = valueText(c.before, lang);
            row.after = valueText(c.after, lang);
            preview.changes.push_back(std::move(row));
        }
        for (const ByteChange& c : diff.bytes)
            preview.changes.push_back({"", Pick(lang, "Byte ", "字节 ") + DiffAddressText(c.address),
                                       DiffByteText(c.before), DiffByteText(c.after)});
    }
    preview.refused = result.errors;
    preview.refused.insert(preview.refused.end(), result.leftOut.begin(), result.leftOut.end());
    return preview;
}

std::string ListPreviewText(const ListPreview& preview, int lang) {
    std::string text = std::string(Pick(lang, "Channel\tField\tOld\tNew\n", "信道\t字段\t原值\t新值\n"));
    // A row without a channel still starts with its tab, so the other three cells stay under their
    // captions.
    for (const ListPreviewRow& row : preview.changes)
        text += row.channel + "\t" + row.field + "\t" + row.before + "\t" + row.after + "\n";
    // The heading appears only when rows were refused; with no changes either, the text is the
    // caption line alone.
    if (!preview.refused.empty()) {
        text += Pick(lang, "Rows left out:\n", "未导入的行：\n");
        for (const std::string& line : preview.refused) text += line + "\n";
    }
    return text;
}

}  // namespace radiocps
