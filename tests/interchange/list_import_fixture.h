#pragma once
// What the channel-list tests and benchmarks start from: a file's bytes, and a context over an
// image as the program's import sees it (English tone list, the image's bands).

#include <fstream>
#include <sstream>
#include <string>

#include "core/app_context.h"
#include "core/band_limits.h"
#include "core/tone_table.h"

namespace radiocps::testing {

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline AppContext ListImportContext(const MemoryImage& image) {
    AppContext context;
    context.image = image;
    context.tones = BuildToneTable(kEnglish);
    ReadBandLimits(context.image, context.bands);
    return context;
}

}  // namespace radiocps::testing
