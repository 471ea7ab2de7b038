#pragma once
// The radio's QT/DQT tones: 261 display texts in a fixed order. Index 0 is "none" in the
// current language, 1-50 CTCSS tones, 51-155 DCS normal, 156-260 DCS inverted.

#include <array>
#include <string>
#include <string_view>

namespace radiocps {

class ToneTable {
public:
    static constexpr int kSize = 261;
    static constexpr int kFirstCtcss = 1;
    static constexpr int kFirstDcsNormal = 51;
    static constexpr int kFirstDcsInverted = 156;

    ToneTable();  // entry 0 is "None" until SetNoneText

    const std::string& entry(int index) const { return entries_.at(std::size_t(index)); }
    int size() const { return kSize; }
    // Exact, case-sensitive search; -1 when the text is not an entry.
    int indexOf(std::string_view text) const;
    bool contains(std::string_view text) const { return indexOf(text) >= 0; }

    // Entry 0 follows the language (string 1104).
    void SetNoneText(const std::string& text);

private:
    // Entries 1-260 are the same in every table: they are looked up in one shared sorted
    // index, so that a table is cheap to build and to copy (every context holds one).
    std::array<std::string, kSize> entries_;
};

// The table with entry 0 taken from the string table in the given language.
ToneTable BuildToneTable(int lang);

}  // namespace radiocps
