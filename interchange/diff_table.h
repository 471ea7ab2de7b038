#pragma once
// The differences between two images as a table for people: one row per changed field, named
// as the windows name it ("Channel 5 RX Freq"), with the two values, then one row per byte no
// field explains ("Byte 0x0F86", "00", "12").

#include <string>
#include <vector>

#include "core/memory_image.h"

namespace radiocps {

struct DiffRow {
    std::string field;
    std::string left, right;  // the first image's value, the second's
};

// Compares as the export shows the images in `lang`, field names in `lang`.
std::vector<DiffRow> DiffTable(const MemoryImage& left, const MemoryImage& right, int lang);

// Tab-separated lines: the three column captions, then every row. Ends with a line break.
std::string DiffTableText(const std::vector<DiffRow>& rows, const DiffRow& captions);

}  // namespace radiocps
