// The windows' names of the configuration's fields, and the differences table built on them.
#include "interchange/field_names.h"

#include <gtest/gtest.h>

#include <random>

#include "core/codecs.h"
#include "interchange/diff_table.h"
#include "interchange/image_diff.h"
#include "tests/core/random_image.h"
#include "tools/support/default_image.h"

namespace radiocps {
namespace {

// Pins exact wording per window. Lists that count from 0 in the path count from 1 in the name
// (twoTone.encode[2] is "Encode 3"), while channels and VFOs keep their number. Row am[1] is "AM
// Channel 00" because row am[0] holds an FM channel. A path that fits no field must come back
// unchanged, and the next test relies on that.
TEST(FieldNames, EachWindowNamesItsFields) {
    struct Case {
        const char* path;
        const char* english;
        const char* chinese;
    } cases[] = {
        {"channels[5].rxFreq", "Channel 5 RX Freq", "信道 5 接收频率"},
        {"channels[199].name", "Channel 199 ChName", "信道 199 信道名称"},
        {"vfos[1].decode", "VFO1 Decode", "VFO1 解码"},
        {"bands.band0[1]", "Band 1 Upper Limit[MHz]", "频段1上限[MHz]"},
        {"identity.esn", "Embedded Message: ESN", "嵌入信息: ESN"},
        {"optionalFeatures.squelchLevel", "Optional Features: Squelch Level", nullptr},
        {"dtmf.sideTone", "DTMF: Side Tone", "DTMF: Dtmf侧音"},
        {"dtmf.aniCode", "DTMF: ANI Code", "DTMF: ANI码"},
        {"dtmf.callList[0].code", "DTMF: Call List 1", "DTMF: 呼叫列表 1"},
        {"twoTone.firstToneTime", "2-Tone: First Tone Time[s]", "两音: 首音时长[s]"},
        {"twoTone.encode[2].toneA", "2-Tone: Encode 3 Tone-A[Hz]", "两音: 编码 3 提示音A[Hz]"},
        {"twoTone.decode[15].groupCall", "2-Tone: Decode 16 Group Call", "两音: 解码 16 组呼"},
        {"fiveTone.ids[0].id", "5-Tone: ID 1", "五音: ID 1"},
        {"fiveTone.ids[3].standard", "5-Tone: ID 4 Standard", "五音: ID 4 标准"},
        {"fsk.localName", "FSK: Local Name", "FSK: 本机名称"},
        {"fsk.callList[3].callId", "FSK: Call ID 4", "FSK: 呼叫ID 4"},
        {"am[1]", "AM Channel 00", nullptr},
        // Not a field of any window: the export's words.
        {"channels[200].rxFreq", "channels[200].rxFreq", "channels[200].rxFreq"},
        {"dtmf.callList[x].code", "dtmf.callList[x].code", "dtmf.callList[x].code"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldDisplayName(c.path, kEnglish), c.english) << c.path;
        // A null Chinese name means only the English one is pinned for that path.
        if (c.chinese) EXPECT_EQ(FieldDisplayName(c.path, kChinese), c.chinese) << c.path;
    }
}

// Whatever two images hold, every field the diff lists has a window's name, in both languages.
TEST(FieldNames, EveryFieldADiffListsIsNamed) {
    // Fixed seed, so the same six images are compared on each run.
    std::mt19937 rng(23);
    const MemoryImage base = BuildDefaultImage();
    for (int round = 0; round < 6; ++round) {
        // The flag alternates, giving three rounds with each of its values.
        const MemoryImage other = testing::RandomImage(rng, round % 2 == 0);
        for (int lang : {kEnglish, kChinese}) {
            // The temporary diff lives until the loop ends, since the range binds to a member of
            // it.
            for (const FieldChange& c : DiffImages(base, other, lang).fields) {
                const std::string name = FieldDisplayName(c.path, lang);
                // Getting the path itself back is the sign that no window named the field.
                EXPECT_NE(name, c.path) << "round " << round << " lang " << lang;
                if (name == c.path) return;  // one unnamed path says enough
            }
        }
    }
}

TEST(DiffTable, ChangedFieldsThenUnexplainedBytesInTheLanguageAsked) {
    const MemoryImage a = BuildDefaultImage();
    MemoryImage b = a;
    // Offset 0 is the RX frequency within the channel's record. Only the last digits differ from
    // the default 469.98750, and the table must show both padded to five decimals.
    EncodeFrequency(b, 5, 0, "469.975");
    // This byte, 0x0F86, follows the two band limit records and belongs to no field, so the diff
    // can only list it by address.
    b.set(layout::kUnusedAfterBandLimits.first, 0x12);
    const std::vector<DiffRow> english = DiffTable(a, b, kEnglish);
    // ASSERT, because the rows are indexed right below.
    ASSERT_EQ(english.size(), 2u);
    EXPECT_EQ(english[0].field, "Channel 5 RX Freq");
    EXPECT_EQ(english[0].left, "469.98750");
    EXPECT_EQ(english[0].right, "469.97500");
    EXPECT_EQ(english[1].field, "Byte 0x0F86");
    EXPECT_EQ(english[1].right, "12");
    // Tab-separated, a header line first and a newline after each row, the last included. The left
    // byte is taken from the row itself, so the test does not depend on what the default image
    // holds there.
    EXPECT_EQ(DiffTableText(english, {"Field", "A", "B"}),
              "Field\tA\tB\n"
              "Channel 5 RX Freq\t469.98750\t469.97500\n"
              "Byte 0x0F86\t" + english[1].left + "\t12\n");

    const std::vector<DiffRow> chinese = DiffTable(a, b, kChinese);
    // The same rows in the same order; the field names change with the language, the byte's
    // address does not.
    ASSERT_EQ(chinese.size(), 2u);
    EXPECT_EQ(chinese[0].field, "信道 5 接收频率");
    EXPECT_EQ(chinese[1].field, "字节 0x0F86");
    // An image compared with itself gives no rows at all.
    EXPECT_TRUE(DiffTable(a, a, kEnglish).empty());
}

}  // namespace
}  // namespace radiocps
