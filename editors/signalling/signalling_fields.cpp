/*
 * Turns signalling settings and names into the bytes of a memory image and back, and builds the
 * texts that the dialogs list. A ListField drives both directions, so loading and storing must
 * agree on its offset, count and fallback. Names are filtered on the way in and cut at the first
 * unsuitable byte on the way out.
 */
#include "editors/signalling/signalling_fields.h"

#include "core/codecs.h"
#include "core/decimal.h"
#include "core/string_table.h"

namespace radiocps::signalling {

namespace {
constexpr int kTextOn = 1100;
constexpr int kTextOff = 1101;
}  // namespace

int LoadListIndex(const MemoryImage& image, const ListField& field) {
    const std::uint8_t stored = image.at(field.address);
    if (field.bit >= 0) return GetBit(stored, field.bit);
    // With offset 5, count 46 and fallback 0, byte 50 gives entry 45, byte 3 gives 0, and byte 51
    // gives 46, which becomes the fallback.
    const int index = stored >= field.offset ? stored - field.offset : 0;
    return index < field.count ? index : field.fallback;
}

void StoreListIndex(MemoryImage& image, const ListField& field, int index) {
    if (index < 0 || index >= field.count) index = field.fallback;
    if (field.bit >= 0) {
        SetBit(image, field.address, field.bit, index);
        return;
    }
    // LoadListIndex does not know this special byte, so it has to load as entry 0 by the ordinary
    // rules.
    if (index == 0 && field.firstStoredAs >= 0) {
        image.set(field.address, std::uint8_t(field.firstStoredAs));
        return;
    }
    image.set(field.address, std::uint8_t(index + field.offset));
}

std::string FormatTenths(int tenths) { return FormatFixed(tenths, 1); }

std::vector<std::string> TenthsList(int first, int last) {
    std::vector<std::string> list;
    for (int k = first; k <= last; ++k) list.push_back(FormatTenths(k));
    return list;
}

std::vector<std::string> AutoResetList(int lang) {
    std::vector<std::string> list{LoadText(lang, kTextOff)};
    // Starting at 1 after "Off" makes each index equal its tenths: entry 5 is "0.5".
    for (std::string& t : TenthsList(1, 255)) list.push_back(std::move(t));
    return list;
}

std::vector<std::string> OffOnList(int lang) {
    return {LoadText(lang, kTextOff), LoadText(lang, kTextOn)};
}

std::string DecodeSignallingName(const MemoryImage& image, std::size_t address) {
    std::string name;
    for (std::size_t k = 0; k < kSignallingNameSize; ++k) {
        const char c = char(image.at(address + k));
        if (!IsNameChar(c)) break;
        name.push_back(c);
    }
    return name;
}

void EncodeSignallingName(MemoryImage& image, std::size_t address, std::string_view text,
                          std::uint8_t pad) {
    // Only name characters are stored, so what is written always loads back the same.
    const std::string name = FilterNameText(text);
    // The pad must lie outside space..'z', or a short name would load with padding attached.
    for (std::size_t k = 0; k < kSignallingNameSize; ++k)
        image.set(address + k, k < name.size() ? std::uint8_t(name[k]) : pad);
}

std::string FilterNameText(std::string_view text, std::size_t maxLength) {
    return FilterText(text, maxLength,
                      [](char c) { return IsNameChar(c) ? std::optional<char>(c) : std::nullopt; });
}

}  // namespace radiocps::signalling
