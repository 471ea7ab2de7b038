#pragma once
// Bytes that came from a radio or a device, made safe for a terminal, a log or a CSV file:
// printable ASCII stays as it is; every other byte (control characters, DEL, bytes above 0x7F)
// becomes "\xHH", and a backslash becomes "\\" so that an escape cannot be faked.

#include <cstddef>
#include <string>
#include <string_view>

namespace radiocps {

std::string PrintableText(std::string_view bytes);

// The same for a UTF-8 text whose characters below 0x100 stand for a radio's bytes, as the
// export writes them (an ESN byte 0xE9 as "é"): each such character escaped as that byte would
// be, so a newline or ESC from the radio prints as "\x0A" or "\x1B"; characters from 0x100 up
// (the program's Chinese texts) as they are, but for the controls below.
std::string PrintableCharacters(std::string_view utf8);

// Whether the bytes are UTF-8 text as JSON writers and readers take it: no stray or cut
// sequence, no overlong form, no surrogate, nothing above U+10FFFF (a file saved in a legacy
// code page such as GBK is not).
bool IsUtf8(std::string_view bytes);

// The characters a terminal acts on instead of showing: C0 controls, DEL, C1 controls
// (U+0080-U+009F, U+009B alone starts an escape sequence), the line and paragraph separators
// U+2028/U+2029 and the bidirectional controls U+202A-U+202E, U+2066-U+2069 (which show the rest
// of a line reversed).
bool IsControlCharacter(char32_t c);

// A text from a list, a document or a radio as a message quotes it: in double quotes, each
// control character above escaped ("\x1B", "\x9B", "\u202E"), a backslash and a quote escaped
// ("\\", "\""), a byte that is not UTF-8 as "\xHH"; other characters, Chinese ones too, as
// they are. A text longer than `maxCharacters` is cut there and ends in "…".
inline constexpr std::size_t kLongestQuotedText = 64;
std::string QuotedText(std::string_view utf8, std::size_t maxCharacters = kLongestQuotedText);
// The same without the quotes, for a name a message shows as it is (a column heading).
std::string EscapedText(std::string_view utf8, std::size_t maxCharacters = kLongestQuotedText);

}  // namespace radiocps
