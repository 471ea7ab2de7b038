#pragma once
// The radio's identity blocks: the ESN text at 0x14E0 and the hardware version text at
// 0x14F0, 16 single-byte characters each, filled up with 0xFF.

#include <string>

#include "core/memory_image.h"

namespace radiocps {

inline constexpr std::size_t kIdentityTextSize = 16;

// The characters of the ESN block that are not 0xFF, in address order, one byte each.
std::string EsnText(const MemoryImage& image);

// Stores both texts (their first 16 bytes), filling the rest of each block with 0xFF.
void StoreIdentity(MemoryImage& image, const std::string& esn, const std::string& hardware);

// Only printable ASCII fits the identity blocks.
inline bool IsIdentityCharacter(char32_t c) { return c >= 0x20 && c <= 0x7E; }

}  // namespace radiocps
