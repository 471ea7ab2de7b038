#pragma once
// A caption or list entry as the settings dialogs show it: either a numbered text of the
// string table (in the current language) or a fixed English / Chinese pair.

#include <string>

#include "core/string_table.h"

namespace radiocps::settings {

struct LocalText {
    int stringNumber = 0;  // English number of the string table; 0 for a fixed text
    const char* english = "";
    const char* chinese = nullptr;  // none: the English text in both languages

    std::string in(int lang) const {
        if (stringNumber != 0) return LoadText(lang, stringNumber);
        return Pick(lang, english, chinese ? chinese : english);
    }
};

// A text kept the same in both languages.
constexpr LocalText Fixed(const char* text) { return {0, text, nullptr}; }
// A fixed English / Chinese pair.
constexpr LocalText Pair(const char* english, const char* chinese) { return {0, english, chinese}; }
// A numbered text of the string table.
constexpr LocalText Numbered(int n) { return {n, "", nullptr}; }

// The buttons of every settings window.
inline constexpr LocalText kOkCaption = Numbered(1102);
inline constexpr LocalText kCancelCaption = Numbered(1103);

}  // namespace radiocps::settings
