#pragma once
// Bytes that came from a radio or a device, made safe for a terminal, a log or a CSV file:
// printable ASCII stays as it is; every other byte (control characters, DEL, bytes above 0x7F)
// becomes "\xHH", and a backslash becomes "\\" so that an escape cannot be faked.

#include <string>
#include <string_view>

namespace radiocps {

std::string PrintableText(std::string_view bytes);

// The same for a UTF-8 text whose characters below 0x100 stand for a radio's bytes, as the
// export writes them (an ESN byte 0xE9 as "é"): each such character escaped as that byte would
// be, so a newline or ESC from the radio prints as "\x0A" or "\x1B"; characters from 0x100 up
// (the program's Chinese texts) as they are.
std::string PrintableCharacters(std::string_view utf8);

}  // namespace radiocps
