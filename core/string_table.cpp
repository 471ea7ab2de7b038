/*
 * Finds numbered interface texts by binary search in two constant arrays, one per language. The
 * compile-time order checks guarantee the sorting that the search depends on, and LoadText and
 * HasText both go through it.
 */
#include "core/string_table.h"

#include <algorithm>
#include <array>
#include <vector>

namespace radiocps {

namespace {

struct Entry {
    int number;
    const char* text;
};

// The two blocks are kept as data under resources/strings, one entry per line.
constexpr Entry kEnglishBlock[] = {
#include "resources/strings/english.inc"
};
constexpr Entry kChineseBlock[] = {
#include "resources/strings/chinese.inc"
};

template <std::size_t N>
constexpr bool ascending(const Entry (&entries)[N]) {
    for (std::size_t i = 1; i < N; ++i)
        if (entries[i - 1].number >= entries[i].number) return false;
    return true;
}
static_assert(ascending(kEnglishBlock), "english.inc must list each number once, ascending");
static_assert(ascending(kChineseBlock), "chinese.inc must list each number once, ascending");

template <std::size_t N>
const char* find(const Entry (&entries)[N], int number) {
    // The search stops at the first number not below the wanted one, so a gap lands on a neighbour
    // and equality must be tested.
    auto it = std::lower_bound(std::begin(entries), std::end(entries), number,
                               [](const Entry& e, int n) { return e.number < n; });
    return it != std::end(entries) && it->number == number ? it->text : nullptr;
}

}  // namespace

std::string LoadText(int lang, int n) {
    // Text 1104 in Chinese is looked up as 2104; a number missing there gives an empty string, not
    // the English text.
    const char* text = lang == kChinese ? find(kChineseBlock, n + 1000) : find(kEnglishBlock, n);
    return text ? text : std::string();
}

bool HasText(int fullNumber) {
    return fullNumber >= 2000 ? find(kChineseBlock, fullNumber) != nullptr
                              : find(kEnglishBlock, fullNumber) != nullptr;
}

std::span<const int> TextNumbers() {
    // Built on the first call and kept, so the returned span stays valid.
    static const std::vector<int> numbers = [] {
        std::vector<int> v;
        for (const Entry& e : kEnglishBlock) v.push_back(e.number);
        return v;
    }();
    return numbers;
}

}  // namespace radiocps
