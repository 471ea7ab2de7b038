// A text the program takes as UTF-8 is one the JSON writer takes too: a roster cell that
// passes IsUtf8 never makes an import throw, and one that fails it would have.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "core/printable_text.h"

namespace radiocps {
namespace {

bool JsonTakes(const std::string& bytes) {
    try {
        (void)nlohmann::json(bytes).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

TEST(Utf8Text, AgreesWithTheJsonWriterOnGeneratedBytes) {
    // Bytes drawn mostly from the ranges where UTF-8's rules lie (lead and continuation bytes,
    // the overlong and surrogate edges), so most strings are near misses.
    const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                   0xDF, 0xE0, 0xE9, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    std::mt19937 random(20261218);
    for (int n = 0; n < 200000; ++n) {
        std::string bytes(random() % 6, '\0');
        for (char& b : bytes)
            b = char(random() % 4 ? edges[random() % std::size(edges)] : random() % 256);
        ASSERT_EQ(IsUtf8(bytes), JsonTakes(bytes)) << PrintableText(bytes);
    }
    // GBK as a spreadsheet saves it, and the same text in UTF-8.
    EXPECT_FALSE(IsUtf8("\xb2\xe2\xca\xd4"));
    EXPECT_TRUE(IsUtf8("\xe6\xb5\x8b\xe8\xaf\x95"));
}

}  // namespace
}  // namespace radiocps
