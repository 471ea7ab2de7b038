#pragma once
// What a user can type into the channel table's and the broadcast lists' text cells: a
// frequency in MHz (digits and a point) and a channel name (space to 'z'). An imported text
// must be one a user could type there.

#include <string_view>

#include "core/codecs.h"
#include "core/memory_layout.h"

namespace radiocps {

inline constexpr std::size_t kFrequencyTextSize = 9;

inline bool IsFrequencyChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }
inline bool IsChannelNameChar(char c) { return c >= ' ' && c <= 'z'; }

// A frequency a user could type into a cell: at most 9 characters, and a number.
inline bool IsFrequencyTyping(std::string_view text) {
    return text.size() <= kFrequencyTextSize && IsFrequencyText(text);
}

inline bool IsChannelNameTyping(std::string_view text) {
    if (text.size() > layout::kNameSize) return false;
    for (char c : text)
        if (!IsChannelNameChar(c)) return false;
    return true;
}

}  // namespace radiocps
