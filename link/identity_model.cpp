#include "link/identity_model.h"

#include "core/memory_layout.h"

namespace radiocps {

namespace {

void storeText(MemoryImage& image, layout::Region block, const std::string& text) {
    for (std::size_t i = 0; i < kIdentityTextSize; ++i)
        image.set(block.first + i, i < text.size() ? std::uint8_t(text[i]) : 0xFF);
}

}  // namespace

std::string EsnText(const MemoryImage& image) {
    std::string text;
    for (std::size_t a = layout::kEsn.first; a <= layout::kEsn.last; ++a)
        if (image.at(a) != 0xFF) text += char(image.at(a));
    return text;
}

void StoreIdentity(MemoryImage& image, const std::string& esn, const std::string& hardware) {
    storeText(image, layout::kEsn, esn);
    storeText(image, layout::kHardwareVersion, hardware);
}

}  // namespace radiocps
