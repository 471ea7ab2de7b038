#pragma once
// What a verify found: the differences between the data file and the radio over the blocks a
// write covers, in the words of radiocps-cli diff: the fields that differ, then the bytes no
// field shows, the radio's value first as in the program's compare window, under a line that
// says so ("radio -> file:", then "channels[5].rxFreq: 145.05000 -> 145.02500").

#include <string>

#include "core/memory_image.h"

namespace radiocps {

std::string VerifyDifferencesText(const MemoryImage& file, const MemoryImage& radio);

}  // namespace radiocps
