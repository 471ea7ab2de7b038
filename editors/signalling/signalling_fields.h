#pragma once
// Pieces shared by the signalling dialogs: drop-down lists kept in one byte or one bit,
// the 6-character names of the call lists, and the value lists they show.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/memory_image.h"
#include "core/memory_layout.h"

namespace radiocps::signalling {

// A drop-down list stored in one byte (stored = index + offset) or in one bit (stored = index).
struct ListField {
    layout::Address address;
    int bit = -1;            // -1: the whole byte; 0-7: only this bit, the others stay as found
    int offset = 0;          // stored byte = index + offset; a byte below the offset shows entry 0
    int count = 0;           // entries of the list
    int fallback = 0;        // entry shown for a stored value beyond the list
    int firstStoredAs = -1;  // >= 0: entry 0 stores this byte instead of the offset
};

int LoadListIndex(const MemoryImage& image, const ListField& field);
// An index outside the list stores the fallback entry.
void StoreListIndex(MemoryImage& image, const ListField& field, int index);

// "0.1" for 1, "25.5" for 255.
std::string FormatTenths(int tenths);
// The texts of tenths first..last, formatted "0.0".
std::vector<std::string> TenthsList(int first, int last);
// "Off" (in the given language), then "0.1" ... "25.5": the auto reset lists.
std::vector<std::string> AutoResetList(int lang);
// "Off", "On" in the given language.
std::vector<std::string> OffOnList(int lang);

// Names of 6 characters: characters from the first byte while it lies in space..'z'.
inline constexpr std::size_t kSignallingNameSize = 6;
inline bool IsNameChar(char c) { return c >= 0x20 && c <= 0x7A; }
std::string DecodeSignallingName(const MemoryImage& image, std::size_t address);
// Characters beyond the sixth are dropped; positions past the end receive the pad byte.
void EncodeSignallingName(MemoryImage& image, std::size_t address, std::string_view text,
                          std::uint8_t pad);
// Keeps the characters a name may hold (typed or pasted), at most maxLength of them.
std::string FilterNameText(std::string_view text, std::size_t maxLength = kSignallingNameSize);

// The answer of a commit of an in-place editor: accepted, or the message of the refusal.
struct CommitOutcome {
    bool accepted = true;
    std::string message;  // shown in a box with the program's own title
    static CommitOutcome Accept() { return {}; }
    static CommitOutcome Refuse(std::string text) { return {false, std::move(text)}; }
};

// Applies a key rule to every character of a text, dropping the refused ones and keeping
// at most maxLength characters: pasted text is held to the rules of typed text.
template <typename KeyRule>
std::string FilterText(std::string_view text, std::size_t maxLength, KeyRule rule) {
    std::string out;
    for (char c : text) {
        if (out.size() >= maxLength) break;
        if (std::optional<char> kept = rule(c)) out.push_back(*kept);
    }
    return out;
}

}  // namespace radiocps::signalling
