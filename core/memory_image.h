#pragma once
// The 8192-byte copy of the radio's configuration memory and its snapshot.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/memory_layout.h"

namespace radiocps {

class MemoryImage {
public:
    using Bytes = std::array<std::uint8_t, layout::kImageSize>;

    MemoryImage() { bytes_.fill(0); shadow_.fill(0); }

    static constexpr std::size_t size() { return layout::kImageSize; }

    // Byte access by address. Addresses are masked into the image, so no caller can read or
    // write outside it, whatever a file or a radio supplied.
    std::uint8_t at(std::size_t address) const { return bytes_[address % layout::kImageSize]; }
    void set(std::size_t address, std::uint8_t value) { bytes_[address % layout::kImageSize] = value; }
    std::uint8_t operator[](std::size_t address) const { return at(address); }

    // Row r, column c is address r * 16 + c.
    std::uint8_t at(int row, int column) const { return at(std::size_t(row) * layout::kRowSize + column); }
    void set(int row, int column, std::uint8_t v) { set(std::size_t(row) * layout::kRowSize + column, v); }

    void fill(layout::Region r, std::uint8_t value) {
        for (std::size_t a = r.first; a <= r.last; ++a) set(a, value);
    }

    const Bytes& bytes() const { return bytes_; }
    Bytes& bytes() { return bytes_; }
    std::span<const std::uint8_t> span(std::size_t first, std::size_t count) const {
        return {bytes_.data() + first, count};
    }

    // The snapshot taken after each load, save and read from the radio.
    const Bytes& shadow() const { return shadow_; }
    void TakeSnapshot() { shadow_ = bytes_; }
    bool IsModified() const { return bytes_ != shadow_; }

private:
    Bytes bytes_;
    Bytes shadow_;
};

}  // namespace radiocps
