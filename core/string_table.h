#pragma once
// The numbered texts of the user interface: English at N (1000-1697), Chinese at N + 1000.

#include <span>
#include <string>

namespace radiocps {

inline constexpr int kEnglish = 0;
inline constexpr int kChinese = 1;

// The text numbered lang * 1000 + n (n is always the English number); an unknown number,
// or a language other than 0 and 1, gives the English text or an empty one.
std::string LoadText(int lang, int n);

// True when the table holds the full number (1000-1697 or 2000-2697).
bool HasText(int fullNumber);

// Every English number the table holds, ascending.
std::span<const int> TextNumbers();

// One of a fixed English / Chinese pair, by language.
inline const char* Pick(int lang, const char* english, const char* chinese) {
    return lang == kChinese ? chinese : english;
}

}  // namespace radiocps
