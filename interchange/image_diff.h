#pragma once
// What differs between two images, in the words of the JSON export: one entry per field whose
// text differs ("channels[5].rxFreq: 145.02500 -> 145.05000"), then every differing byte with
// a changed bit that no reported field keeps its value in ("0x0F86: 00 -> 12"): a flag bit no
// window shows, a map bit of a channel that is not itself listed, a value shown the same way.
// Every differing byte is accounted for, by a listed field or by a byte line.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/memory_image.h"
#include "core/string_table.h"
#include "interchange/field_bits.h"

namespace radiocps {

struct FieldChange {
    // The export's path; a memory channel is named by its number ("channels[5]"), every other
    // list by its position in the export.
    std::string path;
    nlohmann::ordered_json before, after;  // the export's values; null when the row is absent
};

struct ByteChange {
    std::size_t address;
    std::uint8_t before, after;
};

struct ImageDiff {
    std::vector<FieldChange> fields;
    std::vector<ByteChange> bytes;  // in address order
    bool empty() const { return fields.empty() && bytes.empty(); }
};

// Compares the images as the export shows them in a language (English by default), then byte
// by byte.
ImageDiff DiffImages(const MemoryImage& before, const MemoryImage& after, int lang = kEnglish);

// The same against one image many times (one base, many results): its export is made once.
class ImageDiffer {
public:
    explicit ImageDiffer(const MemoryImage& before, int lang = kEnglish);
    ImageDiff diff(const MemoryImage& after) const;

private:
    MemoryImage before_;
    int lang_;
    nlohmann::ordered_json export_;
};

// The bits a listed field accounts for: those its value is kept in, and for a memory channel in
// use on one side only, the whole channel.
void AddExplainedBits(const FieldChange& change, ImageBits& bits);

// A field's value as the text lines show it ("(none)" for an absent row, "" for an empty
// text, a radio's control characters escaped as "\x0A"); a byte's address ("0x0F86") and
// value ("12").
std::string DiffValueText(const nlohmann::ordered_json& value);
std::string DiffAddressText(std::size_t address);
std::string DiffByteText(std::uint8_t value);

// One line per change: fields first, then bytes ("0x0F86: 00 -> 12"). Empty when equal.
std::string FormatDiffText(const ImageDiff& diff);

// The same as a JSON list: {"path", "before", "after"} for a field,
// {"address": "0x0F86", "before": "00", "after": "12"} for a byte.
nlohmann::ordered_json FormatDiffJson(const ImageDiff& diff);

}  // namespace radiocps
