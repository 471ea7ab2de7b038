/*
 * The tests pin a table of numbered texts in two blocks: English from 1000 to 1697, and Chinese
 * exactly 1000 higher. LoadText takes the English number for either language, while HasText takes
 * the number within its own block, which is why the tests add 1000 for one and not for the other.
 * Some tests check coverage and pairing over whole ranges, others the exact wording, and the last
 * ones the accelerator letters and the numbers outside the table.
 */
#include "core/string_table.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace radiocps {
namespace {

// Appends first..last to the list.
void addRange(std::vector<int>& v, int first, int last) {
    for (int n = first; n <= last; ++n) v.push_back(n);
}

// The numbers the program's windows show.
std::vector<int> NumbersShownByWindows() {
    // The list is written out by hand, so a number that is not entered here is not covered by the
    // test below. Its order does not matter.
    std::vector<int> v;
    addRange(v, 1100, 1104);
    v.push_back(1106);
    v.push_back(1111);
    addRange(v, 1200, 1203);
    addRange(v, 1205, 1206);
    addRange(v, 1211, 1221);
    v.insert(v.end(), {1227, 1229, 1239, 1240, 1242, 1243, 1247, 1250, 1252, 1255});
    addRange(v, 1323, 1326);
    v.insert(v.end(), {1329, 1334, 1400, 1401, 1404, 1408, 1409, 1410, 1415, 1451});
    addRange(v, 1456, 1458);
    v.insert(v.end(), {1461, 1466, 1467, 1469});
    addRange(v, 1601, 1603);
    addRange(v, 1656, 1658);
    addRange(v, 1681, 1691);
    addRange(v, 1693, 1697);
    // 1035 is skipped on purpose: a later test demands that it has no text.
    addRange(v, 1000, 1034);  // menu captions
    v.push_back(1036);
    return v;
}

TEST(StringTable, EveryNumberShownByAWindowHasATextInBothLanguages) {
    for (int n : NumbersShownByWindows()) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(LoadText(kEnglish, n).empty());
        EXPECT_FALSE(LoadText(kChinese, n).empty());
        if (n != 1458) {  // "PTT ID" is the same in both languages
            EXPECT_NE(LoadText(kEnglish, n), LoadText(kChinese, n)) << "left untranslated";
        }
    }
}

TEST(StringTable, EnglishAndChineseBlocksHoldTheSameNumbers) {
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(TextNumbers().empty());
    for (int n : TextNumbers()) EXPECT_TRUE(HasText(n + 1000)) << n << " has no Chinese text";
    // The pairing is checked from the Chinese side too, since the loop above cannot notice a
    // Chinese text whose English partner is missing: 2109 needs 1109.
    for (int n = 2000; n <= 2697; ++n)
        if (HasText(n)) {
            EXPECT_TRUE(HasText(n - 1000)) << n << " has no English text";
        }
    // Both functions must agree on what exists, so an entry with an empty text is not allowed.
    for (int n = 1000; n <= 1697; ++n) EXPECT_EQ(HasText(n), !LoadText(kEnglish, n).empty()) << n;
}

TEST(StringTable, NumbersTheProgramNeverUsesAreLeftOut) {
    for (int n : {1035, 1305, 1307}) {
        EXPECT_FALSE(HasText(n)) << n;
        EXPECT_FALSE(HasText(n + 1000)) << n;
        EXPECT_EQ(LoadText(kEnglish, n), "");
    }
}

TEST(StringTable, TextsTheProgramQuotesExactly) {
    struct Case {
        int n;
        const char* english;
        const char* chinese;
    };
    // A single & marks the accelerator letter, as in "&OK", while && stands for a plain ampersand,
    // as in "Store && Send".
    const Case cases[] = {
        {1102, "&OK", "确定(&O)"},
        {1103, "&Cancel", "取消(&C)"},
        {1104, "None", "无"},
        {1106, "File Name", "文件名"},
        {1109, "ZIZ Data Files (*.dat)|*.dat", "ZIZ 数据文件 (*.dat)|*.dat"},
        {1111, "File hasn't been saved, save it now?", "文件尚未保存，是否现在保存？"},
        {1112, "Incorrect File Type.", "文件类型不正确。"},
        {1229, "Frequency is out of range.", "频率超出范围。"},
        {1323, "Radio Programming Software", "对讲机编程软件"},
        {1324, "For", "用于"},
        {1325, "Version", "版本"},
        {1326, "Release", "发布"},
        {1329, "Frequency data will be cleared.", "频率数据将被清除。"},
        {1334, "About", "关于"},
        {1515, "Store && Send", "存储并发送"},
        {1601, "Read data from radio.", "从对讲机读取数据。"},
        {1602, "Do you wish to continue?", "是否继续？"},
        {1603, "Write data to radio.", "向对讲机写入数据。"},
        {1697, "Named by Channel.", "按信道命名。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadText(kEnglish, c.n), c.english) << c.n;
        EXPECT_EQ(LoadText(kChinese, c.n), c.chinese) << c.n;
    }
}

TEST(StringTable, TuningFrequencyRequestQuotesTheTuningFrequencyCaption) {
    for (int lang : {kEnglish, kChinese}) {
        // Text 1649 repeats caption 1639 inside quotes, so changing one without the other fails
        // here, in either language.
        const std::string caption = LoadText(lang, 1639);
        ASSERT_FALSE(caption.empty());
        EXPECT_NE(LoadText(lang, 1649).find("\"" + caption + "\""), std::string::npos)
            << LoadText(lang, 1649);
    }
    EXPECT_EQ(LoadText(kEnglish, 1649), "Please set \"Tunning Freq\" first!");
}

// A menu or button caption keeps its accelerator letter in Chinese, in the form "确定(&O)".
TEST(StringTable, ChineseCaptionsKeepTheAcceleratorLetter) {
    // The & must not have another & on either side, so "Store && Send" counts as having no
    // accelerator, while "&OK" gives O in group 2.
    const std::regex english(R"((^|[^&])&([^&\s]))");
    // The Chinese form is accepted only at the very end of the text, with the letter in group 1.
    const std::regex chinese(R"(\(&(.)\)$)");
    for (int n : TextNumbers()) {
        std::smatch e, c;
        // The match results point into these strings, so they have to be named variables that live
        // until the letters are compared.
        const std::string en = LoadText(kEnglish, n), zh = LoadText(kChinese, n);
        const bool hasAccelerator = std::regex_search(en, e, english);
        const bool chineseHasOne = std::regex_search(zh, c, chinese);
        EXPECT_EQ(hasAccelerator, chineseHasOne) << n << " " << en << " / " << zh;
        if (hasAccelerator && chineseHasOne) {
            EXPECT_EQ(std::toupper(e[2].str()[0]), std::toupper(c[1].str()[0])) << n << " " << zh;
        }
    }
}

TEST(StringTable, UnknownNumbersAndLanguagesGiveNoSurprises) {
    // 1698 lies just past the last number and 999 just before the first.
    EXPECT_EQ(LoadText(kEnglish, 1698), "");
    EXPECT_EQ(LoadText(kChinese, 999), "");
    EXPECT_EQ(LoadText(kEnglish, -5), "");
    EXPECT_EQ(LoadText(2, 1104), "None");  // an unknown language reads the English block
}

}  // namespace
}  // namespace radiocps
