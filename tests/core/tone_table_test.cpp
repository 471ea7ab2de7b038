/*
 * The tests fix the order of the tone table: entry 0 is the text for no tone, 1 to 50 are CTCSS,
 * 51 to 155 normal DCS codes and 156 to 260 the inverted ones. entry and indexOf must undo each
 * other, and only entry 0 can be replaced later.
 */
#include "core/tone_table.h"

#include <gtest/gtest.h>

#include "core/string_table.h"

namespace radiocps {
namespace {

TEST(ToneTableTest, EntriesSitAtTheirIndices) {
    const ToneTable tones = BuildToneTable(kEnglish);
    // 1 + 50 + 105 + 105 entries; the test stops here if the count differs, before it reads by
    // index.
    ASSERT_EQ(tones.size(), 261);
    struct Case {
        int index;
        const char* text;
    };
    const Case cases[] = {{0, "None"},    {1, "67.0"},    {9, "88.5"},
                          {13, "100.0"},  {50, "254.1"},  {51, "D023N"},
                          {155, "D754N"}, {156, "D023I"}, {260, "D754I"}};
    for (const Case& c : cases) {
        EXPECT_EQ(tones.entry(c.index), c.text) << c.index;
        EXPECT_EQ(tones.indexOf(c.text), c.index) << c.text;
    }
    // This also rules out duplicates, because a repeated text would be found at its first index.
    for (int i = 0; i < tones.size(); ++i) EXPECT_EQ(tones.indexOf(tones.entry(i)), i);
    EXPECT_EQ(tones.indexOf("d023n"), -1) << "the search is case-sensitive";
    EXPECT_EQ(tones.indexOf("88.50"), -1);
}

TEST(ToneTableTest, CtcssTextsHaveFourOrFiveCharactersAndDcsFive) {
    const ToneTable tones = BuildToneTable(kEnglish);
    for (int i = 1; i <= 50; ++i) {
        const std::string& t = tones.entry(i);
        // "67.0" has four characters, "100.0" five.
        EXPECT_EQ(t.size(), t.substr(0, t.find('.')).size() == 2 ? 4u : 5u) << t;
    }
    for (int i = 51; i <= 260; ++i) EXPECT_EQ(tones.entry(i).size(), 5u) << i;
    // Four characters drop the closing N or I: D023N and D023I both give D023.
    for (int k = 0; k < 105; ++k)  // the inverted list repeats the normal one's codes in order
        EXPECT_EQ(tones.entry(51 + k).substr(0, 4), tones.entry(156 + k).substr(0, 4));
}

TEST(ToneTableTest, EntryZeroFollowsTheLanguage) {
    ToneTable tones = BuildToneTable(kChinese);
    EXPECT_EQ(tones.entry(0), "无");
    EXPECT_EQ(tones.indexOf("无"), 0);
    EXPECT_EQ(tones.indexOf("None"), -1);
    tones.SetNoneText("None");
    EXPECT_EQ(tones.indexOf("None"), 0);
    EXPECT_EQ(tones.indexOf("无"), -1);
    EXPECT_EQ(tones.entry(9), "88.5") << "only entry 0 changes";
    tones.SetNoneText("88.5");
    EXPECT_EQ(tones.indexOf("88.5"), 0) << "entry 0 is found first";
    EXPECT_EQ(tones.indexOf("None"), -1);
}

}  // namespace
}  // namespace radiocps
