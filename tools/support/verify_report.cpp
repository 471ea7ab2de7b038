#include "tools/support/verify_report.h"

#include <cstdio>

#include "core/memory_layout.h"
#include "link/radio_session.h"

namespace radiocps {

std::string VerifyDifferencesText(const MemoryImage& file, const MemoryImage& radio) {
    const MemoryImage written = RadioSession::WrittenPartOf(file, radio);
    std::string text;
    char line[32];
    for (std::size_t a = 0; a < layout::kImageSize; ++a) {
        if (file.at(a) == written.at(a)) continue;
        std::snprintf(line, sizeof line, "0x%04zX: %02X -> %02X\n", a, file.at(a), written.at(a));
        text += line;
    }
    return text;
}

}  // namespace radiocps
