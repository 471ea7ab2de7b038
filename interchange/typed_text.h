#pragma once
// What a user can type into the channel table's and the broadcast lists' text cells: a
// frequency in MHz (digits and a point) and a channel name (space to 'z'). An imported text
// must be one a user could type there.

#include <string>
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

// A frequency text as a document may give it: the channel list's export prints six decimals
// ("145.012500"), one more than the radio keeps. Zeros after the fifth decimal are dropped
// ("145.01250"), which leaves the value as it was; any other text as it is, to be judged as
// typed (a text of five decimals, as the table shows it, is never changed).
inline std::string TypedFrequencyText(std::string text) {
    const std::size_t point = text.find('.');
    if (point != std::string::npos)
        while (text.size() > point + 6 && text.back() == '0') text.pop_back();
    return text;
}

inline bool IsChannelNameTyping(std::string_view text) {
    if (text.size() > layout::kNameSize) return false;
    for (char c : text)
        if (!IsChannelNameChar(c)) return false;
    return true;
}

}  // namespace radiocps
