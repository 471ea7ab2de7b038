/*
 * Converts between the text the user sees and the bytes of the memory image: frequencies, tones,
 * channel names, broadcast stations and single bits. Frequencies travel as whole 10 Hz units, so
 * 145.5 MHz is 14550000, and are stored as eight BCD digits, lowest byte first. The check
 * functions classify a text against the band limits or the offset bound, then return it rounded to
 * a tuning step or replaced by a permitted value. The two that take an AppContext also warn the
 * user. Encoding does no band check of its own.
 */
#include "core/codecs.h"

#include <algorithm>
#include <cstdio>

#include "core/app_context.h"
#include "core/decimal.h"
#include "core/string_table.h"

namespace radiocps {

namespace {

constexpr int kMessageOutOfRange = 1229;

std::int64_t roundedMultiple(std::int64_t f, std::int64_t step) {
    // Halves away from zero; frequencies are never negative.
    return ((f + step / 2) / step) * step;
}

// The eight decimal digits of a value in 10 Hz units, as the radio stores them.
void storeBcd(MemoryImage& image, std::size_t address, std::int64_t units) {
    char digits[32];
    // Negative values become 0, because a minus sign would be turned into a false digit. 14550000
    // ends up as the bytes 00 00 55 14 in rising address order.
    std::snprintf(digits, sizeof digits, "%08lld", static_cast<long long>(std::max<std::int64_t>(units, 0)));
    auto d = [&](int i) { return std::uint8_t(digits[i] - '0'); };
    image.set(address + 3, std::uint8_t(d(0) * 16 + d(1)));
    image.set(address + 2, std::uint8_t(d(2) * 16 + d(3)));
    image.set(address + 1, std::uint8_t(d(4) * 16 + d(5)));
    image.set(address + 0, std::uint8_t(d(6) * 16 + d(7)));
}

// Reads the nibbles from the most significant byte down and stops at the first that is
// not a decimal digit, so 0xFF bytes read as 0.
std::int64_t loadBcd(const MemoryImage& image, std::size_t address) {
    std::int64_t value = 0;
    for (int i = 3; i >= 0; --i) {
        const std::uint8_t b = image.at(address + std::size_t(i));
        for (int nibble : {b >> 4, b & 0x0F}) {
            // The digits gathered so far are returned unscaled: the bytes 00 F0 55 14 give 1455.
            if (nibble > 9) return value;
            value = value * 10 + nibble;
        }
    }
    return value;
}

// Classification against whole-MHz limits, given a comparison of the value with a number.
template <typename Compare>
int classify(const BandLimits& l, Compare cmp) {
    // An empty band has to be excluded first, or its 0-0 limits would accept a frequency of 0.
    auto inBand = [&](int b) {
        return !l.isEmpty(b) && cmp(l.lower[b]) >= 0 && cmp(l.upper[b]) <= 0;
    };
    if (inBand(0) || inBand(1)) return 0;
    if (cmp(l.lower[0]) < 0) return 1;
    // 200 MHz divides the gap between the bands. With 136-174 and 400-470, 180 gives class 2, 300
    // gives 3 and 500 gives 4; without a second band, all above the first is 2.
    if (l.isEmpty(1) || cmp(200) < 0) return 2;
    if (cmp(l.lower[1]) < 0) return 3;
    return 4;
}

// Turns a class from classify into the band edge to use instead: 180 MHz becomes 174, 300 becomes
// 400, 500 becomes 470. Class 0 would fall into the default, so callers handle it beforehand.
std::int64_t replacementFor(const BandLimits& l, int cls) {
    switch (cls) {
        case 1: return l.lower[0] * kUnitsPerMHz;
        case 2: return l.upper[0] * kUnitsPerMHz;
        case 3: return l.lower[1] * kUnitsPerMHz;
        default: return l.upper[1] * kUnitsPerMHz;
    }
}

// A position past the end counts as 0; the character found is not checked to be a digit.
int digitAt(std::string_view text, std::size_t position /* from 1 */) {
    return position <= text.size() ? text[position - 1] - '0' : 0;
}

// The code points of a UTF-8 text; a malformed byte stands for itself.
std::u32string codePoints(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The mask strips the length marker from the lead byte: with two bytes to follow it is
        // 0x0F, so 0xE6 contributes 6.
        char32_t cp = extra ? char32_t(c & (0x7F >> (extra + 1))) : c;
        // A sequence cut off by the end of the text is malformed, and this test keeps the loop
        // from reading past it.
        bool ok = i + extra < text.size();
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is consumed here, so decoding resumes at the very next byte.
        if (!ok) {
            cp = c;
            extra = 0;
        }
        out += cp;
        i += extra + 1;
    }
    return out;
}

}  // namespace

std::int64_t FrequencyUnits(std::string_view text) {
    return ToUnits(ParseLeadingDecimal(text), 5, Rounding::HalfAwayFromZero);
}

std::optional<std::int64_t> ParseFrequency(std::string_view text) {
    bool point = false, digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    // Empty text and a lone point get this far without a digit and are refused; signs, blanks and
    // exponents were refused in the loop.
    if (!digit) return std::nullopt;
    return FrequencyUnits(text);
}

std::string NotAFrequencyText(int lang) {
    return Pick(lang, "Not a frequency: give MHz as digits with one point.",
                "不是频率：请以数字和一个小数点给出 MHz。");
}

std::string FormatFrequency(std::int64_t units) { return FormatFixed(units, 5); }

void EncodeFrequencyAt(MemoryImage& image, std::size_t address, std::string_view text) {
    storeBcd(image, address, FrequencyUnits(text));
}

void EncodeFrequency(MemoryImage& image, int row, int column, std::string_view text) {
    EncodeFrequencyAt(image, std::size_t(row) * layout::kRowSize + std::size_t(column), text);
}

std::int64_t DecodeFrequencyUnitsAt(const MemoryImage& image, std::size_t address) {
    return loadBcd(image, address);
}

std::string DecodeFrequencyAt(const MemoryImage& image, std::size_t address) {
    return FormatFrequency(loadBcd(image, address));
}

std::string DecodeFrequency(const MemoryImage& image, int row, int column) {
    return DecodeFrequencyAt(image, std::size_t(row) * layout::kRowSize + std::size_t(column));
}

// Snaps to the nearer of two grids, 2.5 kHz (250 units) and 6.25 kHz (625 units). A value already
// on either grid stays: 14500625 is no multiple of 250 but is kept. 14500600 lies between 14500500
// and 14500625 and goes to the latter.
std::int64_t RoundToStepUnits(std::int64_t f) {
    const std::int64_t c = roundedMultiple(f, 250);
    const std::int64_t d = roundedMultiple(f, 625);
    if (f == c) return c;
    if (f == d) return d;
    // A tie goes to the 250 grid: 125 is equally far from 0 and 250 and becomes 250.
    return std::llabs(f - d) < std::llabs(f - c) ? d : c;
}

std::string RoundToStep(std::string_view text) {
    return FormatFrequency(RoundToStepUnits(FrequencyUnits(text)));
}

// Compares the parsed number before it is rounded to 10 Hz units, unlike ClassifyFrequencyUnits,
// which starts from units.
int ClassifyFrequency(const BandLimits& limits, std::string_view text) {
    const Decimal value = ParseLeadingDecimal(text);
    return classify(limits, [&](std::int64_t n) { return CompareWith(value, n); });
}

int ClassifyFrequencyUnits(const BandLimits& limits, std::int64_t units) {
    return classify(limits, [&](std::int64_t n) {
        const std::int64_t limit = n * kUnitsPerMHz;
        return units < limit ? -1 : units > limit ? 1 : 0;
    });
}

CheckedText CheckFrequencyText(const BandLimits& limits, std::string_view text) {
    const int cls = ClassifyFrequency(limits, text);
    // Rounding cannot push an accepted value out of its band: the limits are whole MHz, and 100000
    // units is a multiple of both 250 and 625.
    if (cls == 0) return {RoundToStep(text), false};
    return {FormatFrequency(replacementFor(limits, cls)), true};
}

CheckedText CheckOffsetText(int bandSpan, std::string_view text) {
    // The replacement lies 500 units (5 kHz) under the span: a span of 38 MHz gives 3799500. The
    // lower bound of 0 covers a span too small to subtract from.
    const std::int64_t below = std::max<std::int64_t>(bandSpan * kUnitsPerMHz - 500, 0);
    if (CompareWith(ParseLeadingDecimal(text), bandSpan) >= 0) return {FormatFrequency(below), true};
    const std::int64_t rounded = RoundToStepUnits(FrequencyUnits(text));
    // Rounding can lift an accepted offset up to the span itself: with 38 MHz, 37.99999 rounds to
    // 3800000 and is replaced by 3799500, without being reported as out of range.
    return {FormatFrequency(rounded >= bandSpan * kUnitsPerMHz ? below : rounded), false};
}

std::string CheckFrequency(AppContext& context, std::string_view text) {
    CheckedText checked = CheckFrequencyText(context.bands.Limits, text);
    if (checked.outOfRange) context.warn(context.text(kMessageOutOfRange));
    return checked.text;
}

std::string CheckOffset(AppContext& context, std::string_view text) {
    CheckedText checked = CheckOffsetText(context.bands.BandSpan, text);
    if (checked.outOfRange) context.warn(context.text(kMessageOutOfRange));
    return checked.text;
}

void EncodeToneAt(MemoryImage& image, std::size_t low, std::string_view text) {
    // 0xFF in both bytes marks a channel without a tone, and stays when the first branch is taken.
    std::uint8_t high = 0xFF, lowByte = 0xFF;
    if (text.empty() || text.front() == 'N' || text == "无") {
        // no tone
    } else if (text.front() == 'D') {
        // The high nibble carries the polarity, 8 for a final N and 12 otherwise: D023N is stored
        // as high 0x80, low 0x23, and D023I as 0xC0, 0x23.
        high = std::uint8_t(16 * (text.back() == 'N' ? 8 : 12) + digitAt(text, 2));
        lowByte = std::uint8_t(digitAt(text, 3) * 16 + digitAt(text, 4));
    } else {
        std::string ctcss(text);
        // The leading zero lines the digits up with five-character tones. "88.5" becomes "088.5",
        // and skipping the point at position 4 gives high 0x08, low 0x85.
        if (ctcss.size() == 4) ctcss = "0" + ctcss;
        high = std::uint8_t(digitAt(ctcss, 1) * 16 + digitAt(ctcss, 2));
        lowByte = std::uint8_t(digitAt(ctcss, 3) * 16 + digitAt(ctcss, 5));
    }
    image.set(low + 1, high);
    image.set(low, lowByte);
}

void EncodeTone(MemoryImage& image, int row, std::string_view text, int columnBase) {
    EncodeToneAt(image, std::size_t(row) * layout::kRowSize + std::size_t(columnBase) + 8, text);
}

std::string DecodeTone(const ToneTable& tones, std::uint8_t low, std::uint8_t high) {
    if (high == 0xFF) return tones.entry(0);
    auto ch = [](int nibble) { return char('0' + nibble); };
    std::string text;
    if (high < 0x40) {
        const std::string digits{ch(high >> 4), ch(high & 15), ch(low >> 4), ch(low & 15)};
        int value = 0;
        for (char c : digits) {
            // A nibble above 9 maps to a character past '9' and ends the number there. High 0x08
            // with low 0x85 reads as 885, shown as 88.5.
            if (c < '0' || c > '9') break;
            value = value * 10 + (c - '0');
        }
        text = FormatFixed(value, 1);
    } else if (high >= 0x80) {
        text = {'D', ch(high & 15), ch(low >> 4), ch(low & 15), high >= 0xC0 ? 'I' : 'N'};
    } else {
        return tones.entry(0);
    }
    // Only texts found in the tone table are returned; other stored values show as its entry 0.
    return tones.contains(text) ? text : tones.entry(0);
}

void EncodeName(MemoryImage& image, int index, std::string_view text) {
    const std::size_t base = layout::channelName(index);
    const std::u32string chars = codePoints(text);
    for (std::size_t k = 0; k < layout::kNameSize; ++k) {
        std::uint8_t b = 0xFF;
        // One byte per character keeps positions aligned: a character beyond 0xFF becomes a
        // question mark, unused places stay 0xFF, and text past kNameSize is dropped.
        if (k < chars.size()) b = chars[k] < 0x100 ? std::uint8_t(chars[k]) : std::uint8_t('?');
        image.set(base + k, b);
    }
}

std::string DecodeName(const MemoryImage& image, int index) {
    const std::size_t base = layout::channelName(index);
    std::string name;
    for (std::size_t k = 0; k < layout::kNameSize; ++k) {
        const std::uint8_t b = image.at(base + k);
        // Bytes outside this range, the 0xFF padding included, are skipped without ending the
        // name.
        if (b >= 0x20 && b <= 0x7A) name += char(b);
    }
    return ShownName(name);
}

std::string ShownName(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // An all-blank text must leave here, since substr throws when given npos as its start.
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

namespace {
void encodeBroadcast(MemoryImage& image, std::size_t address, std::string_view text) {
    // Empty text is stored as 0, which decodeBroadcast turns back into empty text; erased 0xFF
    // bytes also read as 0 and so show as empty.
    storeBcd(image, address, text.empty() ? 0 : FrequencyUnits(text));
}
std::string decodeBroadcast(const MemoryImage& image, std::size_t address) {
    const std::int64_t units = loadBcd(image, address);
    return units == 0 ? std::string() : FormatFrequency(units);
}
}  // namespace

void EncodeFMChannel(MemoryImage& image, int n, std::string_view text) {
    // An index outside the 22 FM places is ignored, as one outside the 20 AM places is below.
    if (n >= 0 && n <= 21) encodeBroadcast(image, layout::fmChannel(n), text);
}
void EncodeAMChannel(MemoryImage& image, int n, std::string_view text) {
    if (n >= 0 && n <= 19) encodeBroadcast(image, layout::amChannel(n), text);
}
std::string DecodeFMChannel(const MemoryImage& image, int n) {
    return n >= 0 && n <= 21 ? decodeBroadcast(image, layout::fmChannel(n)) : std::string();
}
std::string DecodeAMChannel(const MemoryImage& image, int n) {
    return n >= 0 && n <= 19 ? decodeBroadcast(image, layout::amChannel(n)) : std::string();
}

void SetBit(MemoryImage& image, std::size_t address, int n, int v) {
    if (v > 1 || v < 0 || n < 0 || n > 7) return;
    const std::uint8_t mask = std::uint8_t(1u << n);
    // The byte is read back first so that its other seven bits survive: clearing bit 3 of 0xFF
    // leaves 0xF7.
    image.set(address, v ? std::uint8_t(image.at(address) | mask) : std::uint8_t(image.at(address) & ~mask));
}

}  // namespace radiocps
