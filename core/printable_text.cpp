#include "core/printable_text.h"

namespace radiocps {

namespace {
void appendPrintable(std::string& text, unsigned char b) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    if (b == '\\') {
        text += "\\\\";
    } else if (b >= 0x20 && b < 0x7F) {
        text += char(b);
    } else {
        text += "\\x";
        text += kHex[b >> 4];
        text += kHex[b & 0x0F];
    }
}
}  // namespace

std::string PrintableText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) appendPrintable(text, static_cast<unsigned char>(c));
    return text;
}

std::string PrintableCharacters(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t cp = extra ? char32_t(lead & (0x7F >> (extra + 1))) : lead;
        bool whole = extra == 0 || (lead < 0xF8 && i + extra < utf8.size());
        for (std::size_t k = 1; whole && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            whole = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!whole || (extra == 0 && lead >= 0x80)) {
            appendPrintable(text, lead);  // not UTF-8: the byte itself
            ++i;
        } else if (cp < 0x100) {
            appendPrintable(text, static_cast<unsigned char>(cp));
            i += extra + 1;
        } else {
            text.append(utf8.substr(i, extra + 1));
            i += extra + 1;
        }
    }
    return text;
}

}  // namespace radiocps
