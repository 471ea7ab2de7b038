#pragma once
// What a verify found: the differences between the data file and the radio over the blocks a
// write covers, one line each, the file's value first ("0x00C3: 12 -> 34").

#include <string>

#include "core/memory_image.h"

namespace radiocps {

std::string VerifyDifferencesText(const MemoryImage& file, const MemoryImage& radio);

}  // namespace radiocps
