/*
 * Checks how broadcast frequencies typed as MHz texts are corrected, warned about and kept in the
 * memory image for the FM and AM receivers. A text is rounded to the receiver's step and clamped
 * to its range; the functions that take a context also warn through its prompter. Rows of texts go
 * through StoreBroadcastTexts into four-byte slots and come back through LoadBroadcastTexts, which
 * corrects what it reads in the same way. Both receivers share one image, so the tests also watch
 * the bytes beside a receiver's own slots.
 */
#include "editors/settings/broadcast_channels_model.h"

#include <gtest/gtest.h>

#include "core/codecs.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps::settings {
namespace {

// The text is taken to whole kHz first and then down to the step, 50 kHz for FM and 5 kHz for AM:
// 118.0074 becomes 118007 kHz and then 118.005. The report goes by the typed value, not the
// rounded one: 107.9999 reaches 108000 kHz and is accepted, while 75.99999 also rounds to a limit
// but is reported. Text that is no number gives the lower limit and a report.
TEST(BroadcastFrequencyCheck, RoundsToTheStepAndClampsToTheReceiversRange) {
    struct Case {
        const BroadcastReceiver* receiver;
        const char* typed;
        const char* shown;
        bool outOfRange;
    };
    const Case cases[] = {
        {&kFmRadio, "", "", false},
        {&kFmRadio, "88.5", "88.500", false},
        {&kFmRadio, "88.549", "88.500", false},
        {&kFmRadio, "88.5499", "88.550", false},  // 88549.9 kHz rounds up first
        {&kFmRadio, "76", "76.000", false},
        {&kFmRadio, "107.95", "107.950", false},
        {&kFmRadio, "107.9999", "107.950", false},  // rounding reaches 108 MHz: still the top
        {&kFmRadio, "108", "107.950", true},
        {&kFmRadio, "75.9", "76.000", true},
        {&kFmRadio, "75.99999", "76.000", true},
        {&kFmRadio, "abc", "76.000", true},
        {&kFmRadio, "9999999999999999999999", "107.950", true},
        {&kAmReceiver, "120.003", "120.000", false},
        {&kAmReceiver, "118.0074", "118.005", false},
        {&kAmReceiver, "120.0045", "120.000", false},  // a tie goes to the even kHz, 120004
        {&kAmReceiver, "120.0055", "120.005", false},  // 120005.5 ties to 120006, then down
        {&kAmReceiver, "135.995", "135.995", false},
        {&kAmReceiver, "135.9999", "135.995", false},
        {&kAmReceiver, "136", "135.995", true},
        {&kAmReceiver, "117.999", "118.000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.receiver->key) + " '" + c.typed + "'");
        const CheckedFrequency checked = CheckBroadcastFrequencyText(c.receiver->range, c.typed);
        EXPECT_EQ(checked.text, c.shown);
        EXPECT_EQ(checked.outOfRange, c.outOfRange);
    }
}

TEST(BroadcastFrequencyCheck, WarnsWithTheProgramsOwnTitle) {
    AppContext context;
    context.settings.SoftName = "radiocps";
    testing::ScriptedPrompter prompter;
    context.prompter = &prompter;

    EXPECT_EQ(CheckFMFrequency(context, "88.5"), "88.500");
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(CheckAMFrequency(context, "136"), "135.995");
    ASSERT_EQ(prompter.messages.size(), 1u);
    const Message& m = prompter.messages[0];
    EXPECT_EQ(m.text, LoadText(kEnglish, 1229));
    EXPECT_EQ(m.title, std::nullopt);
    EXPECT_EQ(m.icon, Icon::Exclamation);
    EXPECT_EQ(m.buttons, Buttons::Ok);
}

// Each row's four bytes, least significant first: 88.500 MHz is 00 00 85 08.
TEST(BroadcastChannels, RowsLiveAtTheirReceiversAddresses) {
    struct Case {
        const BroadcastReceiver* receiver;
        int row;
        std::size_t address;
        const char* frequency;
        std::uint8_t bytes[4];
    };
    // Row 0 has a slot apart from the others; rows 1 to 20 lie four bytes apart. Row 20 of FM is
    // at 0x0C80 + 19 * 4 = 0x0CCC, and of AM at 0x0CD0 + 19 * 4 = 0x0D1C.
    const Case cases[] = {
        {&kFmRadio, 0, 0x0FF0, "88.500", {0x00, 0x00, 0x85, 0x08}},
        {&kFmRadio, 1, 0x0C80, "88.500", {0x00, 0x00, 0x85, 0x08}},
        {&kFmRadio, 20, 0x0CCC, "107.950", {0x00, 0x50, 0x79, 0x10}},
        {&kAmReceiver, 0, 0x0FF4, "120.005", {0x00, 0x05, 0x00, 0x12}},
        {&kAmReceiver, 1, 0x0CD0, "120.005", {0x00, 0x05, 0x00, 0x12}},
        {&kAmReceiver, 20, 0x0D1C, "135.995", {0x00, 0x95, 0x59, 0x13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.receiver->key) + " row " + std::to_string(c.row));
        EXPECT_EQ(BroadcastRowAddress(*c.receiver, c.row), c.address);
        MemoryImage image;
        BroadcastTexts texts;
        texts[std::size_t(c.row)] = c.frequency;
        StoreBroadcastTexts(texts, *c.receiver, image);
        // The whole image is compared, so a stray non-zero byte outside the slot fails the case.
        // The other rows are empty texts and leave zeros.
        for (std::size_t a = 0; a < MemoryImage::size(); ++a) {
            const bool inSlot = a >= c.address && a < c.address + 4;
            ASSERT_EQ(image.at(a), inSlot ? c.bytes[a - c.address] : 0) << "address " << a;
        }
        EXPECT_EQ(LoadBroadcastTexts(image, *c.receiver)[std::size_t(c.row)], c.frequency);
    }
}

// The slots of the two receivers touch in two places: AM row 0 at 0x0FF4 follows FM row 0, and AM
// row 1 at 0x0CD0 follows the last FM channel at 0x0CCC.
TEST(BroadcastChannels, AmNeverTouchesTheFmRadiosFirstFrequency) {
    MemoryImage image;
    image.fill({0x0FF0, 0x0FF3}, 0x42);
    BroadcastTexts texts;
    texts.fill("120.000");
    StoreBroadcastTexts(texts, kAmReceiver, image);
    for (std::size_t a = 0x0FF0; a <= 0x0FF3; ++a) EXPECT_EQ(image.at(a), 0x42);
    for (std::size_t a = 0x0C80; a <= 0x0CCF; ++a) EXPECT_EQ(image.at(a), 0x00);  // FM channels
}

TEST(BroadcastChannels, LoadingWarnsOncePerRowOutOfRange) {
    AppContext context;
    testing::ScriptedPrompter prompter;
    context.prompter = &prompter;
    context.image.fill({0x0C80, 0x0CCF}, 0x00);
    context.image.fill({0x0FF0, 0x0FF3}, 0xFF);                     // empty, no warning
    const std::uint8_t tenMHz[] = {0x00, 0x00, 0x00, 0x01};         // 10.00000
    const std::uint8_t twoHundredMHz[] = {0x00, 0x00, 0x00, 0x20};  // 200.00000
    const std::uint8_t offGrid[] = {0x00, 0x49, 0x85, 0x08};        // 88.54900
    // Slot k from 0x0C80 is text k + 1, because text 0 belongs to the separate slot at 0x0FF0.
    for (int i = 0; i < 4; ++i) {
        context.image.set(0x0C80 + 4 * 3 + i, tenMHz[i]);
        context.image.set(0x0C80 + 4 * 5 + i, twoHundredMHz[i]);
        context.image.set(0x0C80 + 4 * 6 + i, offGrid[i]);
    }

    const BroadcastTexts texts = LoadBroadcastTexts(context, kFmRadio);
    // The two frequencies outside the range warn. 88.549 is merely off the step: it loads as
    // 88.500 with no message.
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(texts[0], "");
    EXPECT_EQ(texts[1 + 3], "76.000");
    EXPECT_EQ(texts[1 + 5], "107.950");
    EXPECT_EQ(texts[1 + 6], "88.500");
    EXPECT_EQ(texts[1 + 7], "");

    StoreBroadcastTexts(texts, kFmRadio, context.image);
    // The corrected texts are now in the image. DecodeFMChannel counts one higher than the texts
    // do, so 2 + 3 here is the row read as texts[1 + 3].
    EXPECT_EQ(DecodeFMChannel(context.image, 2 + 3), "76.00000");
    EXPECT_EQ(DecodeFMChannel(context.image, 2 + 6), "88.50000");
}

TEST(BroadcastChannels, AnEmptiedRowStoresTheEmptyForm) {
    MemoryImage image;
    BroadcastTexts texts;
    texts[4] = "98.100";
    StoreBroadcastTexts(texts, kFmRadio, image);
    ASSERT_EQ(LoadBroadcastTexts(image, kFmRadio)[4], "98.100");
    texts[4].clear();
    StoreBroadcastTexts(texts, kFmRadio, image);
    // Row 4 is at 0x0C80 + 3 * 4 = 0x0C8C; an empty text is stored there as four zero bytes.
    for (std::size_t a = 0x0C8C; a <= 0x0C8F; ++a) EXPECT_EQ(image.at(a), 0x00);
    EXPECT_EQ(LoadBroadcastTexts(image, kFmRadio)[4], "");
}

TEST(BroadcastChannels, RowLabelsAndCaptions) {
    EXPECT_EQ(BroadcastRowLabel(kFmRadio, 0, kChinese), "VFO Frequency");
    EXPECT_EQ(BroadcastRowLabel(kAmReceiver, 0, kEnglish), "Modulating Frequency");
    EXPECT_EQ(BroadcastRowLabel(kAmReceiver, 0, kChinese), "调幅频率");
    // Numbered rows carry a two-digit label one below their row, since row 0 has a label of its
    // own: row 1 is 00 and row 20 is 19.
    EXPECT_EQ(BroadcastRowLabel(kAmReceiver, 1, kEnglish), "00");
    EXPECT_EQ(BroadcastRowLabel(kFmRadio, 20, kEnglish), "19");
    EXPECT_EQ(kAmReceiver.caption.in(kChinese), "AM");
}

}  // namespace
}  // namespace radiocps::settings
