/*
 * Converts FSK codes between the text shown in the dialog and their fixed-size byte fields in the
 * memory image, and holds the rules for which codes may be typed, committed or kept. Loading and
 * storing walk the same addresses, so each field returns to where it came from. Key and text
 * filters limit the characters; the length rule is applied separately, at commit.
 */
#include "editors/signalling/fsk_model.h"

#include "core/memory_layout.h"
#include "core/string_table.h"

namespace radiocps::signalling {

namespace {
using namespace layout;

constexpr std::uint8_t kFill = 0xFF;
constexpr std::uint8_t kStar = 0x0E;

// Returns -1 for a character with no digit value. "E", "e" and "*" all give 14, so a stored "E"
// reads back as "*".
int codeDigitValue(char c) {
    if (c == '*') return kStar;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

// Fill bytes are skipped, not treated as the end, so FF 01 FF 02 gives "12". A byte above 0x0F
// adds two characters, 0x1A becoming "1A", so the result can be longer than the field has bytes.
std::string DecodeFskCode(const MemoryImage& image, std::size_t address) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string code;
    for (std::size_t k = 0; k < kFskCodeBytes; ++k) {
        const std::uint8_t b = image.at(address + k);
        if (b == kFill) continue;
        if (b == kStar) {
            code.push_back('*');
        } else {
            if (b >= 0x10) code.push_back(kHex[b >> 4]);
            code.push_back(kHex[b & 0x0F]);
        }
    }
    return code;
}

// The position moves only when a digit is stored, so skipped characters leave no gap: "1-2"
// becomes 01 02 FF FF. The rest of the field is always filled, which removes digits of a longer
// earlier code.
void EncodeFskCode(MemoryImage& image, std::size_t address, std::string_view text) {
    std::size_t p = 0;
    for (char c : text) {
        if (p >= kFskCodeBytes) break;
        const int v = codeDigitValue(c);
        if (v >= 0) image.set(address + p++, std::uint8_t(v));  // anything else cannot be stored
    }
    for (; p < kFskCodeBytes; ++p) image.set(address + p, kFill);
}

FskValues LoadFsk(const MemoryImage& image) {
    FskValues v;
    v.ownId = DecodeFskCode(image, kFskOwnId.first);
    v.localName = DecodeSignallingName(image, kFskLocalName.first);
    for (int n = 1; n <= kFskCallCount; ++n) v.calls[n - 1] = DecodeFskCode(image, fskCallEntry(n));
    return v;
}

void StoreFsk(MemoryImage& image, const FskValues& values) {
    EncodeFskCode(image, kFskOwnId.first, values.ownId);
    EncodeSignallingName(image, kFskLocalName.first, values.localName, kFill);
    for (int n = 1; n <= kFskCallCount; ++n)
        EncodeFskCode(image, fskCallEntry(n), values.calls[n - 1]);
}

std::optional<char> FskCodeKey(char c) {
    if ((c >= '0' && c <= '9') || c == '*') return c;
    return std::nullopt;
}

std::string FilterFskCodeText(std::string_view text) {
    return FilterText(text, kFskCodeLength, FskCodeKey);
}

bool IsAcceptedFskCode(std::string_view text) {
    // The test is >= and not ==, so a four-digit code read from the image passes as well; lengths
    // 1 and 2 fail.
    return text.empty() || text.size() >= kFskCodeLength;
}

bool IsKeptFskCode(std::string_view text) {
    if (!IsAcceptedFskCode(text) || text.size() > kFskCodeBytes) return false;
    // Lower case is left out too: "a" would be stored as 0x0A and come back as "A".
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'D') || c == 'F' || c == '*'))
            return false;
    return true;
}

std::string FskInvalidFormatText(int lang) {
    return Pick(lang, "Invalid format!", "请输入3个字符！");
}

// A row outside 1..16 is accepted without storing anything, so no message appears for it. A
// refused text leaves the old call in place.
CommitOutcome CommitFskCall(FskValues& values, int row, std::string_view text, int lang) {
    if (row < 1 || row > kFskCallCount) return CommitOutcome::Accept();
    if (!IsAcceptedFskCode(text)) return CommitOutcome::Refuse(FskInvalidFormatText(lang));
    values.calls[row - 1] = std::string(text);
    return CommitOutcome::Accept();
}

}  // namespace radiocps::signalling
