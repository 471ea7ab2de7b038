/*
 * Turns the comparison of two memory images into rows of text, then into tab-separated lines.
 * DiffTable takes the field and byte changes from DiffImages and words both kinds alike, so
 * DiffTableText needs no knowledge of images.
 */
#include "interchange/diff_table.h"

#include "interchange/field_names.h"
#include "interchange/image_diff.h"

namespace radiocps {

namespace {
std::string valueText(const nlohmann::ordered_json& value, int lang) {
    // A channel in use in one image only: its fields are empty in the other.
    if (value.is_null()) return Pick(lang, "(none)", "（无）");
    return DiffValueText(value);
}
}  // namespace

// The order of the arguments matters: a change's "before" comes from the left image and fills the
// left column.
std::vector<DiffRow> DiffTable(const MemoryImage& left, const MemoryImage& right, int lang) {
    const ImageDiff diff = DiffImages(left, right, lang);
    std::vector<DiffRow> rows;
    rows.reserve(diff.fields.size() + diff.bytes.size());
    for (const FieldChange& c : diff.fields)
        rows.push_back({FieldDisplayName(c.path, lang), valueText(c.before, lang),
                        valueText(c.after, lang)});
    for (const ByteChange& c : diff.bytes)
        rows.push_back({Pick(lang, "Byte ", "字节 ") + DiffAddressText(c.address),
                        DiffByteText(c.before), DiffByteText(c.after)});
    return rows;
}

// The captions are a DiffRow themselves, so one function joins them and the rows; without rows the
// text is the caption line alone.
std::string DiffTableText(const std::vector<DiffRow>& rows, const DiffRow& captions) {
    const auto line = [](const DiffRow& row) {
        return row.field + "\t" + row.left + "\t" + row.right + "\n";
    };
    std::string text = line(captions);
    for (const DiffRow& row : rows) text += line(row);
    return text;
}

}  // namespace radiocps
