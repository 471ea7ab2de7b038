#pragma once
// Exact reading of the decimal numbers users type: the longest leading number of a text
// ("145.025", "145", ".5"); anything else reads as 0. No floating point, so the rounding
// rules of the radio's fields come out the same on every machine.

#include <cstdint>
#include <string>
#include <string_view>

namespace radiocps {

struct Decimal {
    std::int64_t mantissa = 0;  // value = mantissa / 10^scale
    int scale = 0;
};

enum class Rounding { HalfAwayFromZero, HalfToEven, Down };

// Leading blanks are skipped; a comma is not a decimal separator. Digits beyond 18
// significant ones are dropped (after the point) or saturate (before it).
Decimal ParseLeadingDecimal(std::string_view text);

// The value in units of 10^-scale, rounded as asked.
std::int64_t ToUnits(Decimal value, int scale, Rounding rounding);

// -1, 0 or 1 as value is below, equal to or above whole number n.
int CompareWith(Decimal value, std::int64_t n);

// units / 10^decimals formatted with exactly that many decimals ("145.02500").
std::string FormatFixed(std::int64_t units, int decimals);

// A double formatted with up to seven significant digits, as a single-precision value prints.
std::string FormatSignificant7(double value);

}  // namespace radiocps
