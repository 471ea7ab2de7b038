/*
 * Turns decimal text into integers and integers back into text, holding a number as a mantissa and
 * a power-of-ten scale so that rounding works on integer remainders. ParseLeadingDecimal builds
 * the pair, ToUnits rescales it or CompareWith tests it against a whole number, and FormatFixed
 * prints units. The parser reads no sign, so its mantissa is never negative, and the overflow test
 * and the rounding rely on that. FormatSignificant7 stands apart and works in floating point.
 */
#include "core/decimal.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace radiocps {

namespace {
// Any 18-digit number fits a signed 64-bit integer, but not every 19-digit one. Scales are held to
// the same limit because 10^18 is the largest power pow10 can return.
constexpr int kMaxDigits = 18;

std::int64_t pow10(int n) {
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}
}  // namespace

Decimal ParseLeadingDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    Decimal d;
    int digits = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Leading zeros use up none of the 18 digits.
        if (d.mantissa == 0 && text[i] == '0') continue;
        if (digits >= kMaxDigits) {
            saturated = true;
            continue;
        }
        d.mantissa = d.mantissa * 10 + (text[i] - '0');
        ++digits;
    }
    if (saturated) return {std::numeric_limits<std::int64_t>::max() / 10, 0};
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // Mantissa and scale must grow together, so a dropped digit changes neither. Zeros
            // right after the point raise the scale without counting as significant: "0.005" gives
            // mantissa 5, scale 3, one digit.
            if (digits >= kMaxDigits || d.scale >= kMaxDigits) continue;
            d.mantissa = d.mantissa * 10 + (text[i] - '0');
            ++d.scale;
            if (d.mantissa != 0) ++digits;
        }
    }
    return d;
}

// "145.025" arrives as 145025 with scale 3. For scale 5 it is multiplied by 100 to 14502500; for
// scale 2 it divides into 14502 with rest 5 of 10, a tie, which gives 14503 away from zero but
// 14502 to even or down.
std::int64_t ToUnits(Decimal value, int scale, Rounding rounding) {
    if (value.scale <= scale) {
        const std::int64_t factor = pow10(scale - value.scale);
        // Tested by division because the product itself could overflow; too large a value
        // saturates as in the parser.
        if (value.mantissa > std::numeric_limits<std::int64_t>::max() / factor)
            return std::numeric_limits<std::int64_t>::max() / 10;
        return value.mantissa * factor;
    }
    const std::int64_t divisor = pow10(value.scale - scale);
    const std::int64_t whole = value.mantissa / divisor;
    const std::int64_t rest = value.mantissa % divisor;
    switch (rounding) {
        case Rounding::Down:
            return whole;
        case Rounding::HalfAwayFromZero:
            return 2 * rest >= divisor ? whole + 1 : whole;
        case Rounding::HalfToEven:
            if (2 * rest > divisor) return whole + 1;
            if (2 * rest < divisor) return whole;
            return whole % 2 == 0 ? whole : whole + 1;
    }
    return whole;
}

int CompareWith(Decimal value, std::int64_t n) {
    const std::int64_t factor = pow10(value.scale);
    const std::int64_t whole = value.mantissa / factor;
    const std::int64_t rest = value.mantissa % factor;
    if (whole != n) return whole < n ? -1 : 1;
    // With equal whole parts any remainder puts the value above n: 145.025 against 145 gives 1.
    return rest == 0 ? 0 : 1;
}

std::string FormatFixed(std::int64_t units, int decimals) {
    const bool negative = units < 0;
    // Adding 1 before negating keeps the lowest 64-bit value from overflowing.
    const std::uint64_t magnitude = negative ? std::uint64_t(-(units + 1)) + 1 : std::uint64_t(units);
    const std::uint64_t factor = std::uint64_t(pow10(decimals));
    std::string text = std::to_string(magnitude / factor);
    if (decimals > 0) {
        std::string fraction = std::to_string(magnitude % factor);
        text += '.';
        // The remainder loses its leading zeros as a number: 14502500 with 5 decimals leaves 2500,
        // padded to "02500".
        text.append(std::size_t(decimals) - fraction.size(), '0');
        text += fraction;
    }
    return negative ? "-" + text : text;
}

std::string FormatSignificant7(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.7g", double(float(value)));
    std::string text = buffer;
    // %g may choose an exponent for very small or large values; the radio's frequencies
    // never need one, so print those plainly.
    if (text.find('e') != std::string::npos) {
        std::snprintf(buffer, sizeof buffer, "%.5f", double(float(value)));
        text = buffer;
    }
    return text;
}

}  // namespace radiocps
