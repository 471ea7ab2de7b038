/*
 * Builds display text in one pass over the input, appending each character as it is or as a
 * backslash escape. PrintableText works byte by byte through appendPrintable; PrintableCharacters
 * and EscapedText take one character at a time from decodeAt and fall back to a single escaped
 * byte when it reports length 0. Each step advances by at least one byte, so broken input cannot
 * stall the loops. IsUtf8 stands apart and answers only yes or no.
 */
#include "core/printable_text.h"

namespace radiocps {

namespace {
constexpr char kHex[] = "0123456789ABCDEF";

// The byte must arrive unsigned: a negative char would index kHex out of bounds. 0xE9 gives the
// digits kHex[14] and kHex[9], so "\xE9".
void appendPrintable(std::string& text, unsigned char b) {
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

// "\u202E" for a control character from U+0100 up.
void appendEscapedWide(std::string& text, char32_t c) {
    text += "\\u";
    // Four digits are enough, because the highest character IsControlCharacter accepts is U+2069.
    for (int shift = 12; shift >= 0; shift -= 4) text += kHex[(c >> shift) & 0x0F];
}

// The character at `i`: its code point and length; length 0 when the bytes there are no
// whole UTF-8 character.
struct Decoded {
    char32_t cp = 0;
    std::size_t length = 0;
};
Decoded decodeAt(std::string_view utf8, std::size_t i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) return {lead, 1};
    if (lead < 0xC0 || lead >= 0xF8) return {};
    const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    // i + extra is the index of the character's last byte, so a character cut off by the end of
    // the text is refused before that byte is read.
    if (i + extra >= utf8.size()) return {};
    // The mask drops the length bits of the lead byte. For C3 A9, extra is 1 and the mask 0x1F,
    // leaving 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = char32_t(lead & (0x7F >> (extra + 1)));
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + k]);
        if ((next & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (next & 0x3F);
    }
    return {cp, extra + 1};
}
}  // namespace

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3
                                              : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        // Overlong forms and surrogates are no UTF-8 either.
        const unsigned char next = static_cast<unsigned char>(length > 1 ? text[i + 1] : 0);
        // The second byte settles the limits: E0 needs at least A0 and F0 at least 90, or a
        // shorter form would do; ED from A0 up would be a surrogate, and F4 from 90 up lies above
        // U+10FFFF.
        if ((length == 2 && c < 0xC2) || (length == 3 && c == 0xE0 && next < 0xA0) ||
            (length == 3 && c == 0xED && next >= 0xA0) || (length == 4 && c == 0xF0 && next < 0x90) ||
            (length == 4 && (c > 0xF4 || (c == 0xF4 && next >= 0x90))))
            return false;
        i += length;
    }
    return true;
}

bool IsControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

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
        const Decoded d = decodeAt(utf8, i);
        // Skips one byte only, so a good character after a broken lead survives: C3 41 becomes
        // "\xC3" followed by "A".
        if (d.length == 0) {
            appendPrintable(text, static_cast<unsigned char>(utf8[i]));  // not UTF-8: the byte
            ++i;
            continue;
        }
        if (d.cp < 0x100)
            appendPrintable(text, static_cast<unsigned char>(d.cp));
        else if (IsControlCharacter(d.cp))
            appendEscapedWide(text, d.cp);
        else
            text.append(utf8.substr(i, d.length));
        i += d.length;
    }
    return text;
}

std::string QuotedText(std::string_view utf8, std::size_t maxCharacters) {
    return "\"" + EscapedText(utf8, maxCharacters) + "\"";
}

std::string EscapedText(std::string_view utf8, std::size_t maxCharacters) {
    std::string text;
    std::size_t i = 0, characters = 0;
    while (i < utf8.size()) {
        // Tested only while input remains, so a text of exactly maxCharacters gets no "…". Input
        // characters are counted, not output, so an escape is never cut in half.
        if (characters == maxCharacters) {
            text += "…";
            break;
        }
        ++characters;
        const Decoded d = decodeAt(utf8, i);
        if (d.length == 0) {
            appendPrintable(text, static_cast<unsigned char>(utf8[i]));
            ++i;
            continue;
        }
        // Escaping the quote keeps a text from closing the quotes that QuotedText puts around it.
        if (d.cp == '\\' || d.cp == '"') {
            text += '\\';
            text += char(d.cp);
        } else if (d.cp < 0x100 && IsControlCharacter(d.cp)) {
            appendPrintable(text, static_cast<unsigned char>(d.cp));
        } else if (IsControlCharacter(d.cp)) {
            appendEscapedWide(text, d.cp);
        } else {
            text.append(utf8.substr(i, d.length));
        }
        i += d.length;
    }
    return text;
}

}  // namespace radiocps
