#pragma once
// What a verify found: the differences between the data file and the radio over the blocks a
// write covers, in the words of radiocps-cli diff: the fields that differ, then the bytes no
// field shows, the file's value first ("channels[5].rxFreq: 145.02500 -> 145.05000").

#include <string>

#include "core/memory_image.h"

namespace radiocps {

std::string VerifyDifferencesText(const MemoryImage& file, const MemoryImage& radio);

}  // namespace radiocps
