#pragma once
// Whether a value as given and as stored are the same number ("145.5" and "145.50000" are;
// "145.0031" and "145.00250" are not): an import says when it stored a value other than given.

#include <string_view>

#include "core/decimal.h"

namespace radiocps {

inline bool SameDecimalValue(std::string_view a, std::string_view b) {
    auto reduced = [](std::string_view text) {
        Decimal d = ParseLeadingDecimal(text);
        while (d.scale > 0 && d.mantissa % 10 == 0) {
            d.mantissa /= 10;
            --d.scale;
        }
        return d;
    };
    const Decimal x = reduced(a), y = reduced(b);
    return x.mantissa == y.mantissa && x.scale == y.scale;
}

}  // namespace radiocps
