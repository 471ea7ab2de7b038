#pragma once
// Random images for tests that must hold for whatever a file or a radio supplies: with
// likelyCodes, half of the bytes are drawn from values that form valid codes, so the deeper
// paths of the decoders run.

#include <cstdint>
#include <iterator>
#include <random>

#include "core/memory_image.h"

namespace radiocps::testing {

inline MemoryImage RandomImage(std::mt19937& rng, bool likelyCodes) {
    static constexpr std::uint8_t kCodeBytes[] = {
        0x00, 0x01, 0x08, 0x10, 0x13, 0x14, 0x17, 0x23, 0x25, 0x40, 0x41, 0x45, 0x47, 0x50,
        0x54, 0x64, 0x80, 0x85, 0x99, 0x9A, 0xC7, 0xFE, 0xFF, 0x20, 0x41, 0x7A, 0x7B};
    MemoryImage image;
    for (auto& b : image.bytes()) {
        const std::uint32_t r = rng();
        b = likelyCodes && (r & 1) ? kCodeBytes[(r >> 1) % std::size(kCodeBytes)]
                                   : std::uint8_t(r >> 8);
    }
    return image;
}

}  // namespace radiocps::testing
