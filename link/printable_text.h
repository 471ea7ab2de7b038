#pragma once
// Bytes that came from a radio or a device, made safe for a terminal, a log or a CSV file:
// printable ASCII stays as it is; every other byte (control characters, DEL, bytes above 0x7F)
// becomes "\xHH", and a backslash becomes "\\" so that an escape cannot be faked.

#include <string>
#include <string_view>

namespace radiocps {

std::string PrintableText(std::string_view bytes);

}  // namespace radiocps
