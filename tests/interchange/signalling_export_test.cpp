/*
 * Builds a signalling image byte by byte, exports it, and checks the DTMF, two-tone, five-tone and
 * FSK sections against the expected texts, then exports once more in Chinese.
 */
#include "interchange/signalling_export.h"

#include <gtest/gtest.h>

#include "core/memory_layout.h"

namespace radiocps {
namespace {

TEST(SignallingExport, ListsAreRowsOfTheTextsTheWindowsShow) {
    AppContext context;
    // 0xFF is a blank digit, so after this fill call 1 holds just the code set next, 0x0E, shown
    // as an asterisk.
    context.image.fill(layout::kDtmfCallList, 0xFF);
    context.image.set(layout::dtmfCallEntry(1), 0x0E);
    context.image.set(layout::kDtmfGroupCode, 0xFF);
    context.image.set(layout::kDtmfTransmitTime, 0x32);
    // The tone is stored high byte first, in tenths: 0x27 and 0x10 make 0x2710, or 10000, shown as
    // 1000.0.
    context.image.set(layout::twoToneEncodeEntry(2), 0x27);
    context.image.set(layout::twoToneEncodeEntry(2) + 1, 0x10);
    context.image.set(layout::kTwoToneIntervalTime, 0x30);
    for (int k = 0; k < 5; ++k) context.image.set(layout::fiveToneId(1) + k, std::uint8_t(k));
    context.image.set(layout::fiveToneId(1) + 5, 0x06);
    context.image.fill(layout::kFsk, 0xFF);
    context.image.set(layout::kFskOwnId.first, 0x01);
    // Offset 1 keeps the 0xFF of the fill, which the export skips rather than taking it as the
    // end: 01, FF, 0E, 05 gives 1*5.
    context.image.set(layout::kFskOwnId.first + 2, 0x0E);
    context.image.set(layout::kFskOwnId.first + 3, 0x05);

    nlohmann::ordered_json doc;
    ExportSignalling(context, doc);

    const auto& dtmf = doc.at("dtmf");
    EXPECT_EQ(dtmf.at("groupCode"), "Off");
    EXPECT_EQ(dtmf.at("transmittingTime"), "500");
    ASSERT_EQ(dtmf.at("callList").size(), 16u);
    // ordered_json compares objects with their key order, so no, code and available must come in
    // this sequence.
    EXPECT_EQ(dtmf.at("callList")[0],
              (nlohmann::ordered_json{{"no", 1}, {"code", "*"}, {"available", true}}));
    EXPECT_EQ(dtmf.at("callList")[8].at("available"), false);
    EXPECT_EQ(dtmf.at("callList")[8].at("code"), "");

    const auto& two = doc.at("twoTone");
    EXPECT_EQ(two.at("intervalToneTime"), "0.1");
    EXPECT_EQ(two.at("encode")[1].at("toneA"), "1000.0");
    EXPECT_EQ(two.at("decode").size(), 16u);
    EXPECT_TRUE(two.at("decode")[0].contains("groupCall"));

    const auto& five = doc.at("fiveTone");
    EXPECT_EQ(five.at("ids")[0].at("id"), "01234");
    EXPECT_EQ(five.at("ids")[0].at("standard"), "ZVEI1");

    const auto& fsk = doc.at("fsk");
    EXPECT_EQ(fsk.at("idCode"), "1*5");
    EXPECT_EQ(fsk.at("callList")[15], (nlohmann::ordered_json{{"no", 16}, {"callId", ""}}));

    context.settings.Lang = kChinese;
    ExportSignalling(context, doc);
    EXPECT_EQ(doc.at("dtmf").at("groupCode"), "关");
}

}  // namespace
}  // namespace radiocps
