// Reading the JSON form back onto an image: round trips, partial documents, the band choice
// and a table of bad documents.
#include "interchange/json_import.h"

#include <gtest/gtest.h>

#include <random>

#include "core/app_context.h"
#include "core/codecs.h"
#include "editors/channels/channel_record_model.h"
#include "editors/settings/optional_features_model.h"
#include "editors/signalling/dtmf_model.h"
#include "editors/signalling/two_tone_model.h"
#include "interchange/image_diff.h"
#include "interchange/json_export.h"
#include "tests/core/random_image.h"
#include "tests/interchange/random_document.h"
#include "tools/support/default_image.h"

namespace radiocps {
namespace {

ImportResult importOnto(const Json& document, const MemoryImage& base, int lang = kEnglish) {
    return ImportImageJson(document.dump(), base, {lang, false});
}

// Whatever the bytes, the document export prints changes nothing when read back onto them.
TEST(JsonImport, ExportReadBackOntoItsImageChangesNoByte) {
    std::mt19937 rng(20261215);
    std::vector<MemoryImage> images = {BuildDefaultImage(), MemoryImage()};
    images[1].bytes().fill(0xFF);
    for (int i = 0; i < 120; ++i) images.push_back(testing::RandomImage(rng, i % 2 == 1));
    for (int i = 0; i < 20; ++i) images.push_back(testing::RealisticImage(rng));
    for (std::size_t i = 0; i < images.size(); ++i) {
        for (int lang : {kEnglish, kChinese}) {
            const ImportResult result =
                importOnto(ExportImageJson(images[i], lang), images[i], lang);
            ASSERT_TRUE(result.ok()) << "image " << i << "\n" << FormatImportErrors(result.errors);
            ASSERT_TRUE(result.image.bytes() == images[i].bytes())
                << "image " << i << "\n"
                << FormatDiffText(DiffImages(images[i], result.image));
        }
    }
}

// A document export printed, in either language, is read back to exactly itself onto another
// image.
TEST(JsonImport, ExportOfTheImportIsTheDocument) {
    std::mt19937 rng(7);
    const MemoryImage base = BuildDefaultImage();
    for (int i = 0; i < 40; ++i) {
        const Json written = testing::randomDocument(rng);
        const ImportResult first = importOnto(written, base);
        ASSERT_TRUE(first.ok()) << written.dump(1) << "\n" << FormatImportErrors(first.errors);
        for (int lang : {kEnglish, kChinese}) {
            const Json printed = ExportImageJson(first.image, lang);
            const ImportResult second = importOnto(printed, base, lang);
            ASSERT_TRUE(second.ok()) << lang << "\n" << FormatImportErrors(second.errors);
            ASSERT_EQ(ExportImageJson(second.image, lang), printed) << i << " lang " << lang;
        }
    }
}

// A document that says its channel list is whole empties every channel it does not give; one
// that does not (or says "kept") changes only the channels it gives.
TEST(JsonImport, AWholeChannelListIsExactlyTheChannels) {
    const MemoryImage base = BuildDefaultImage();
    const std::string list = R"("channels": [{"channel": 4, "rxFreq": "435.02500"},
                                             {"channel": 7, "rxFreq": "145.5"}])";
    struct Case {
        std::string document;
        std::vector<int> channels;
    } cases[] = {
        {"{" + list + R"(, "unlistedChannels": "empty"})", {4, 7}},
        {"{" + list + R"(, "unlistedChannels": "kept"})", {0, 1, 2, 3, 4, 5, 7}},
        {"{" + list + "}", {0, 1, 2, 3, 4, 5, 7}},
        {R"({"channels": [], "unlistedChannels": "empty"})", {}},
        {R"({"unlistedChannels": "kept"})", {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        const ImportResult result = ImportImageJson(c.document, base);
        ASSERT_TRUE(result.ok()) << c.document << "\n" << FormatImportErrors(result.errors);
        std::vector<int> inUse;
        const Json printed = ExportImageJson(result.image, kEnglish);
        for (const Json& row : printed["channels"]) inUse.push_back(row["channel"].get<int>());
        EXPECT_EQ(inUse, c.channels) << c.document;
    }
    const ImportResult bad = ImportImageJson(R"({"unlistedChannels": "deleted"})", base);
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(FormatImportErrors(bad.errors),
              "unlistedChannels: \"deleted\": not in the list; allowed: kept, empty\n");
    // Alone, "empty" would delete every channel of a document trimmed of its list.
    for (int lang : {kEnglish, kChinese}) {
        const ImportResult alone =
            ImportImageJson(R"({"unlistedChannels": "empty", "optionalFeatures": {}})", base,
                            ImportOptions{lang, false, lang});
        ASSERT_EQ(alone.errors.size(), 1u) << lang;
        EXPECT_EQ(alone.errors[0].path, "unlistedChannels");
        EXPECT_NE(alone.errors[0].reason.find(
                      lang == kEnglish ? "needs the channel list it completes" : "需要它所补全的信道列表"),
                  std::string::npos)
            << alone.errors[0].reason;
    }
}

TEST(JsonImport, AbsentKeysLeaveTheBaseAlone) {
    const MemoryImage base = BuildDefaultImage();
    const ImportResult result =
        ImportImageJson(R"({"channels": [{"channel": 5, "rxFreq": 145.5}]})", base);
    ASSERT_TRUE(result.ok()) << FormatImportErrors(result.errors);
    const ImageDiff diff = DiffImages(base, result.image);
    EXPECT_EQ(FormatDiffText(diff), "channels[5].rxFreq: 469.98750 -> 145.50000\n");

    // A new channel gets what the table gives a new row; others stay.
    const ImportResult added =
        ImportImageJson(R"({"channels": [{"channel": 9, "rxFreq": "145.5"}]})", base);
    ASSERT_TRUE(added.ok());
    const Json channel = ExportImageJson(added.image, kEnglish)["channels"][6];
    EXPECT_EQ(channel["channel"], 9);
    EXPECT_EQ(channel["txFreq"], "145.50000");
    EXPECT_EQ(channel["scan"], "Add");

    // An emptied RX frequency deletes the channel, as in the table.
    const ImportResult deleted =
        ImportImageJson(R"({"channels": [{"channel": 0, "rxFreq": ""}]})", base);
    ASSERT_TRUE(deleted.ok());
    EXPECT_EQ(ExportImageJson(deleted.image, kEnglish)["channels"].size(), 5u);
    EXPECT_TRUE(ImportImageJson(R"({"identity": {"esn": "X1"}})", base).image.bytes() ==
                base.bytes());
}

// A value given is stored whole, as its window stores it, whatever the base held behind what
// the window showed there; no other byte changes.
TEST(JsonImport, GivenValueReplacesTheWholeField) {
    using namespace signalling;
    struct Case {
        const char* document;
        std::size_t address;
        std::vector<std::uint8_t> base;      // the field with old bytes the window leaves behind
        std::vector<std::uint8_t> expected;  // the field as the window stores the value
    } cases[] = {
        {R"({"dtmf": {"pttIdBot": "1"}})",
         layout::kDtmfBeginCode.first,
         {0xFF, 0x05, 0x05, 0x05},
         {0x01, 0xFF, 0xFF, 0xFF}},
        {R"({"twoTone": {"encode": [{"no": 1, "name": "Z"}]}})",
         layout::twoToneEncodeName(1),
         {0x00, 'A', 'B', 'C', 'D', 'E'},
         {'Z', 0, 0, 0, 0, 0}},
        {R"({"fiveTone": {"ids": [{"no": 2, "name": "Z"}]}})",
         layout::fiveToneName(2),
         {0x00, 'A', 'B', 'C', 'D', 'E'},
         {'Z', 0, 0, 0, 0, 0}},
        {R"({"fsk": {"localName": "Z"}})",
         layout::kFskLocalName.first,
         {0xFF, 'A', 'B', 'C', 'D', 'E'},
         {'Z', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {R"({"fsk": {"callList": [{"no": 3, "callId": "123"}]}})",
         layout::fskCallEntry(3),
         {0xFF, 0x07, 0x07, 0x07},
         {0x01, 0x02, 0x03, 0xFF}},
        {R"({"fmRadio": ["88.5"]})",
         layout::kFmChannel0,
         {0x00, 0x50, 0xFF, 0xFF},
         {0x00, 0x00, 0x85, 0x08}},
        // Taking the TX away writes its bytes only: the flag bits behind them stay.
        {R"({"channels": [{"channel": 1, "txFreq": ""}]})",
         layout::channelRecord(1) + 4,
         {0x00, 0x25, 0x50, 0x14, 0xFF, 0xFF, 0x23, 0x01, 0xF9, 0xF8, 0x0F, 0xF3},
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF9, 0xF8, 0x0F, 0xF3}},
        // A B tone left without its A tone: the row is emptied as the window can empty it.
        {R"({"twoTone": {"encode": [{"no": 4, "toneA": "", "toneB": ""}]}})",
         layout::twoToneEncodeEntry(4),
         {0x00, 0x00, 0x27, 0x10},
         {0x00, 0x00, 0x00, 0x00}},
        {R"({"twoTone": {"decode": [{"no": 5, "toneB": ""}]}})",
         layout::twoToneDecodeEntry(5),
         {0xFF, 0xFF, 0x27, 0x10},
         {0xFF, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        MemoryImage base = BuildDefaultImage();
        for (std::size_t k = 0; k < c.base.size(); ++k) base.set(c.address + k, c.base[k]);
        const ImportResult result = ImportImageJson(c.document, base);
        ASSERT_TRUE(result.ok()) << c.document << "\n" << FormatImportErrors(result.errors);
        MemoryImage expected = base;
        for (std::size_t k = 0; k < c.expected.size(); ++k)
            expected.set(c.address + k, c.expected[k]);
        EXPECT_TRUE(result.image.bytes() == expected.bytes())
            << c.document << "\n"
            << FormatDiffText(DiffImages(expected, result.image));
    }
}

// The window keeps a VOX gain chosen while the function was on: an export of a file whose VOX
// is off still shows it, and reading it back stores it, with a note.
TEST(JsonImport, VoxLevelsAreStoredWhileTheFunctionIsOff) {
    const MemoryImage base = BuildDefaultImage();
    const ImportResult result = ImportImageJson(
        R"({"optionalFeatures": {"voxFunction": "Off", "voxGainLevel": "5"}})", base);
    ASSERT_TRUE(result.ok()) << FormatImportErrors(result.errors);
    EXPECT_EQ(FormatDiffText(DiffImages(base, result.image)),
              "optionalFeatures.voxGainLevel: 3 -> 5\n");
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].reason.find("only while voxFunction is on"), std::string::npos);
}

// A 2-Tone row that gives both tones is what the row holds, as export prints what a radio
// holds; one tone alone is an edit with the window's rules for the other.
TEST(JsonImport, TwoToneRowsTakeWhatTheyGive) {
    using namespace signalling;
    const struct {
        const char* row;
        int grid;
        std::uint16_t baseA, baseB;  // tenths of a hertz; 0: empty
        const char* a;
        const char* b;
    } cases[] = {
        {R"({"no": 1, "toneA": "1000.0", "toneB": ""})", kTwoToneDecodeGrid, 0, 0, "1000.0", ""},
        {R"({"no": 1, "toneA": "1000.0", "toneB": ""})", kTwoToneDecodeGrid, 9000, 9500, "1000.0",
         ""},
        {R"({"no": 1, "toneA": "1000", "toneB": ""})", kTwoToneEncodeGrid, 9000, 9500, "1000.0",
         ""},
        {R"({"no": 1, "toneA": "", "toneB": "1000.0"})", kTwoToneDecodeGrid, 9000, 9500, "",
         "1000.0"},
        {R"({"no": 1, "toneA": "", "toneB": "1000.0"})", kTwoToneEncodeGrid, 0, 0, "", "1000.0"},
        {R"({"no": 1, "toneA": "900.0", "toneB": ""})", kTwoToneDecodeGrid, 9000, 9500, "900.0",
         ""},
        // One tone: the window's rules.
        {R"({"no": 1, "toneA": "1000"})", kTwoToneDecodeGrid, 0, 0, "1000.0", "1000.0"},
        {R"({"no": 1, "toneA": "1000"})", kTwoToneDecodeGrid, 9000, 9500, "1000.0", "950.0"},
        {R"({"no": 1, "toneA": ""})", kTwoToneEncodeGrid, 9000, 9500, "", ""},
        {R"({"no": 1, "toneB": ""})", kTwoToneDecodeGrid, 9000, 9500, "", ""},
    };
    for (const auto& c : cases) {
        MemoryImage base = BuildDefaultImage();
        const std::size_t at = c.grid == kTwoToneEncodeGrid ? layout::twoToneEncodeEntry(1)
                                                            : layout::twoToneDecodeEntry(1);
        base.set(at, std::uint8_t(c.baseA >> 8)), base.set(at + 1, std::uint8_t(c.baseA));
        base.set(at + 2, std::uint8_t(c.baseB >> 8)), base.set(at + 3, std::uint8_t(c.baseB));
        const std::string document = std::string(R"({"twoTone": {")") +
                                     (c.grid == kTwoToneEncodeGrid ? "encode" : "decode") +
                                     R"(": [)" + c.row + "]}}";
        const std::string what = document + " onto " + std::to_string(c.baseA) + "/" +
                                 std::to_string(c.baseB);
        const ImportResult result = ImportImageJson(document, base);
        ASSERT_TRUE(result.ok()) << what << "\n" << FormatImportErrors(result.errors);
        const TwoToneValues values = LoadTwoTone(result.image);
        EXPECT_EQ(values.cell(c.grid, 1, 1), c.a) << what;
        EXPECT_EQ(values.cell(c.grid, 1, 2), c.b) << what;
    }
}

// Codes a radio holds that a user cannot type: export prints them, and import takes them back
// onto any base.
TEST(JsonImport, FskCodesAsExportPrintsThemImportOntoAnyBase) {
    MemoryImage source = BuildDefaultImage();
    for (std::size_t a = layout::kFskOwnId.first; a < layout::kFskOwnId.first + 4; ++a)
        source.set(a, 0x00);
    for (std::size_t a = layout::fskCallEntry(1); a < layout::fskCallEntry(16) + 4; ++a)
        source.set(a, 0x00);
    const std::uint8_t lettered[] = {0x01, 0x0A, 0x0F, 0x0E};
    for (std::size_t k = 0; k < 4; ++k) source.set(layout::fskCallEntry(2) + k, lettered[k]);
    const Json exported = ExportImageJson(source, kEnglish);
    ASSERT_EQ(exported["fsk"]["idCode"], "0000");
    ASSERT_EQ(exported["fsk"]["callList"][1]["callId"], "1AF*");
    for (const char* own : {"123", "", "0000"}) {
        MemoryImage base = BuildDefaultImage();
        const ImportResult other = ImportImageJson(
            std::string(R"({"fsk": {"idCode": ")") + own +
                R"(", "callList": [{"no": 1, "callId": "9*9"}, {"no": 2, "callId": ""}]}})",
            base);
        ASSERT_TRUE(other.ok()) << FormatImportErrors(other.errors);
        const ImportResult result = importOnto(Json{{"fsk", exported["fsk"]}}, other.image);
        ASSERT_TRUE(result.ok()) << own << "\n" << FormatImportErrors(result.errors);
        EXPECT_EQ(ExportImageJson(result.image, kEnglish)["fsk"], exported["fsk"]) << own;
    }
    // What the window refuses stays refused: 1 or 2 characters (a spreadsheet's "007" cut to
    // "7"), a code the store cannot write back.
    for (const char* code : {"7", "12", "E12", "1A2B3", "12a"}) {
        const ImportResult result = ImportImageJson(
            std::string(R"({"fsk": {"idCode": ")") + code + "\"}}", BuildDefaultImage());
        ASSERT_EQ(result.errors.size(), 1u) << code;
        EXPECT_EQ(result.errors[0].path, "fsk.idCode") << code;
    }
}

TEST(JsonImport, BandTypeAsTheSelectorSetsIt) {
    const MemoryImage base = BuildDefaultImage();
    const ImportResult vhf = ImportImageJson(R"({"bands": {"bandType": 0}})", base);
    ASSERT_TRUE(vhf.ok()) << FormatImportErrors(vhf.errors);
    // The limits, the band's defaults, and the reload's erasing of the channels outside the
    // new band (the default file's UHF channels 3-5: records and names).
    MemoryImage expected = base;
    WriteBandLimits(LimitsForBandType(kBandVhf), expected);
    ApplyBandDefaults(expected, kBandVhf);
    for (int channel = 3; channel <= 5; ++channel) {
        for (int k = 0; k < 16; ++k) expected.set(std::size_t(channel * 16 + k), 0xFF);
        EncodeName(expected, channel, "");
    }
    EXPECT_EQ(vhf.image.bytes(), expected.bytes());
    // A document giving its channels gets exactly those: the band's defaults come first, and
    // a whole list leaves none of them.
    const ImportResult whole = ImportImageJson(
        R"({"bands": {"bandType": 1}, "channels": [{"channel": 1, "name": "A"},
            {"channel": 9, "rxFreq": "420"}], "unlistedChannels": "empty"})",
        base);
    ASSERT_TRUE(whole.ok()) << FormatImportErrors(whole.errors);
    const Json channels = ExportImageJson(whole.image, kEnglish)["channels"];
    ASSERT_EQ(channels.size(), 2u) << channels.dump();
    EXPECT_EQ(channels[0]["rxFreq"], "435.02500");  // the band's default, named
    EXPECT_EQ(channels[0]["name"], "A");
    EXPECT_EQ(channels[1]["rxFreq"], "420.00000");
    // Only channel 1 keeps anything of the band change, and only that is said, with the VFO
    // the band's defaults leave in the other band.
    ASSERT_EQ(whole.warnings.size(), 2u) << FormatImportErrors(whole.warnings);
    EXPECT_EQ(whole.warnings[0].reason,
              "VFO1 keeps RX 155.00000, TX 155.00000, outside the new bands: give it rxFreq and "
              "txFreq (\"vfos\")");
    EXPECT_EQ(whole.warnings[1].reason.substr(0, 33), "channel 1 set by the band change:");
    // A VFO given an RX alone is named for the TX it keeps; a channel given an RX alone keeps
    // the TX the band change set, and that is said.
    const ImportResult given = ImportImageJson(
        R"({"bands": {"bandType": 1}, "vfos": [{}, {"rxFreq": "440"}],
            "channels": [{"channel": 1, "rxFreq": "440"}]})",
        base);
    ASSERT_TRUE(given.ok()) << FormatImportErrors(given.errors);
    std::string said;
    for (const ImportError& w : given.warnings) said += w.reason + "\n";
    EXPECT_EQ(said.find("VFO1 keeps RX"), std::string::npos) << said;
    EXPECT_NE(said.find("channel 1 set by the band change: TX 435.02500 (was 145.02500)"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("VFO1 keeps TX 155.00000, outside the new bands: give it txFreq"),
              std::string::npos)
        << said;

    // What the band's defaults write besides frequencies is said too (channel 0's byte 12:
    // bandwidth, power, scan, busy lock), and a channel the band empties is erased, name too:
    // a later change back does not bring it back.
    const ImportResult narrow = ImportImageJson(
        R"({"channels": [{"channel": 0, "wn": "Narrow", "txPower": "Low", "scan": "Del"},
                         {"channel": 10, "rxFreq": "440", "name": "UHF10"}]})",
        base);
    ASSERT_TRUE(narrow.ok()) << FormatImportErrors(narrow.errors);
    const ImportResult toVhf = ImportImageJson(R"({"bands": {"bandType": 0}})", narrow.image);
    said.clear();
    for (const ImportError& w : toVhf.warnings) said += w.reason + "\n";
    EXPECT_NE(said.find("channel 0 set by the band change: wn Wide (was Narrow), scan Add (was "
                        "Del), txPower High (was Low)"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("channel 10 cleared by the band change"), std::string::npos) << said;
    const ImportResult back = ImportImageJson(R"({"bands": {"bandType": 2}})", toVhf.image);
    const Json backExport = ExportImageJson(back.image, kEnglish);
    for (const Json& channel : backExport["channels"])
        EXPECT_NE(channel["channel"], 10) << channel.dump();

    // Limits no band type has cannot be chosen.
    const ImportResult odd = ImportImageJson(R"({"bands": {"band0": [100, 200]}})", base);
    ASSERT_EQ(odd.errors.size(), 1u);
    EXPECT_EQ(odd.errors[0].path, "bands");
}

// The channel list's export prints six decimals ("145.012500"): a document holding that text
// means the same frequency as the one a cell holds ("145.01250").
TEST(JsonImport, TakesFrequenciesAsTheChannelListPrintsThem) {
    const MemoryImage base = BuildDefaultImage();
    const ImportResult six = ImportImageJson(
        R"({"channels": [{"channel": 9, "rxFreq": "145.012500", "txFreq": "145.6125000000"}],
            "vfos": [{"rxFreq": "146.520000"}], "fmRadio": ["88.500000"]})",
        base);
    const ImportResult five = ImportImageJson(
        R"({"channels": [{"channel": 9, "rxFreq": "145.01250", "txFreq": "145.61250"}],
            "vfos": [{"rxFreq": "146.52000"}], "fmRadio": ["88.5"]})",
        base);
    ASSERT_TRUE(six.ok()) << FormatImportErrors(six.errors);
    ASSERT_TRUE(five.ok()) << FormatImportErrors(five.errors);
    EXPECT_TRUE(six.warnings.empty()) << FormatImportErrors(six.warnings);
    EXPECT_TRUE(six.image.bytes() == five.image.bytes());
    EXPECT_FALSE(five.image.bytes() == base.bytes());
}

TEST(JsonImport, BadDocumentsNameEveryErrorWithPathValueAndReason) {
    const MemoryImage base = BuildDefaultImage();
    struct Case {
        std::string document;
        const char* path;
        std::string value;
        const char* reason;  // a part of it
    } cases[] = {
        {"{\"channels\": [", "", "", "not JSON"},
        // A NUL byte is no end of the document: what follows it is not ignored.
        {std::string("{\"optionalFeatures\": {\"beep\": \"Off\"}}\0{\"junk", 44), "", "",
         "not JSON: a NUL byte (0x00) at line 1, column 38"},
        {std::string("{\n\"a\": \"x\0\"}", 12), "", "", "at line 2, column 8"},
        {R"({"channels": [{"channel": 1, "rxFreq": "145,5"}]})", "channels[0].rxFreq", "\"145,5\"",
         "digits and one point"},
        {R"({"channels": [{"channel": 1, "rxFreq": "145.0125001"}]})", "channels[0].rxFreq",
         "\"145.0125001\"", "at most 9 characters"},
        // Refused before anything recursive could run out of stack on it.
        {std::string(60000, '[') + std::string(60000, ']'), "", "", "nested deeper than 8 levels"},
        {R"({"channels": [{"channel": 1, "rxFreq": 1e309}]})", "channels[0].rxFreq", "",
         "too large"},
        {R"({"fmRadio": ["88.0", 1e309]})", "fmRadio[1]", "", "too large"},
        {std::string(1024 * 1024 + 1, ' '), "", "", "larger than 1 MB"},
        {R"({"identity": 5})", "identity", "5", "expected an object"},
        {R"({"identity": {"typo": 1}})", "identity.typo", "", "unknown key"},
        {R"({"identity": {"esn": 1}})", "identity.esn", "1", "text"},
        {R"({"bands": {"bandType": 4294967298}})", "bands.bandType", "4294967298", "one of"},
        {"[1, 2]", "", "", "expected an object"},
        {R"({"chanels": []})", "chanels", "", "unknown key"},
        {R"({"bands": {}, "bands": {}})", "bands", "", "twice"},
        {R"({"channels": [{"channel": 1, "rxFrq": "145"}]})", "channels[0].rxFrq", "",
         "unknown key"},
        {R"({"channels": [{"channel": 1}, {"channel": 1}]})", "channels[1].channel", "1",
         "channels[0]"},
        {R"({"channels": [{"channel": 200}]})", "channels[0].channel", "200", "0-199"},
        {R"({"channels": [{"channel": "3"}]})", "channels[0].channel", "\"3\"", "0-199"},
        {R"({"channels": [{"rxFreq": "145"}]})", "channels[0]", "", "\"channel\" is missing"},
        {R"({"channels": [{"channel": 1, "rxFreq": "300"}]})", "channels[0].rxFreq", "\"300\"",
         "136-174, 400-470 MHz"},
        {R"({"channels": [{"channel": 1, "rxFreq": "14a.5"}]})", "channels[0].rxFreq", "\"14a.5\"",
         "digits"},
        {R"({"channels": [{"channel": 1, "rxFreq": true}]})", "channels[0].rxFreq", "true",
         "frequency"},
        // A malformed number is no frequency: its leading number is not stored.
        {R"({"channels": [{"channel": 1, "rxFreq": "145.5.1"}]})", "channels[0].rxFreq",
         "\"145.5.1\"", "one point"},
        {R"({"channels": [{"channel": 1, "txFreq": "145..5"}]})", "channels[0].txFreq",
         "\"145..5\"", "one point"},
        {R"({"vfos": [{"rxFreq": "."}]})", "vfos[0].rxFreq", "\".\"", "one point"},
        {R"({"fmRadio": ["88..5"]})", "fmRadio[0]", "\"88..5\"", "one point"},
        {R"({"channels": [{"channel": 1, "encode": "88.6"}]})", "channels[0].encode", "\"88.6\"",
         "not in the tone list: None, 67.0"},
        {R"({"channels": [{"channel": 1, "wn": "Medium"}]})", "channels[0].wn", "\"Medium\"",
         "allowed: Narrow, Wide"},
        {R"({"channels": [{"channel": 1, "name": "TOOLONG"}]})", "channels[0].name", "\"TOOLONG\"",
         "6 characters"},
        {R"({"channels": [{"channel": 50, "decode": "88.5"}]})", "channels[0].decode", "\"88.5\"",
         "not in use"},
        {R"({"vfos": [{"rxFreq": ""}]})", "vfos[0].rxFreq", "\"\"", "VFO"},
        // A VFO's TX as shown when its minus offset exceeds its RX.
        {R"({"vfos": [{"txFreq": "-0.00001"}]})", "vfos[0].txFreq", "\"-0.00001\"",
         "outside the radio's bands: 136-174, 400-470 MHz"},
        {R"({"vfos": [{"name": "A"}]})", "vfos[0].name", "\"A\"", "VFO"},
        {R"({"optionalFeatures": {"timeOutTimer": "61"}})", "optionalFeatures.timeOutTimer",
         "\"61\"", "allowed: "},
        {R"({"optionalFeatures": {"amCheck": "yes"}})", "optionalFeatures.amCheck", "\"yes\"",
         "true or false"},
        {R"({"fmRadio": ["200"]})", "fmRadio[0]", "\"200\"", "76-107.950 MHz"},
        {R"({"am": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22]})",
         "am", "", "at most 21"},
        {R"({"dtmf": {"aniCode": "12A"}})", "dtmf.aniCode", "\"12A\"", "digits 0-9"},
        {R"({"dtmf": {"callList": [{"no": 10, "code": "123"}]}})", "dtmf.callList[0].code",
         "\"123\"", "9-12"},
        {R"({"dtmf": {"callList": [{"no": 17}]}})", "dtmf.callList[0].no", "17", "1-16"},
        {R"({"twoTone": {"encode": [{"no": 1, "toneB": "1000"}]}})", "twoTone.encode[0].toneB",
         "\"1000\"", "toneA first"},
        {R"({"twoTone": {"decode": [{"no": 1, "toneA": "300"}]}})", "twoTone.decode[0].toneA",
         "\"300\"", "400.0-2550.0"},
        {R"({"fiveTone": {"ids": [{"no": 1, "id": "123"}]}})", "fiveTone.ids[0].id", "\"123\"",
         "5 digits"},
        {R"({"fiveTone": {"ids": [{"no": 1, "standard": "EEA"}]}})", "fiveTone.ids[0].standard",
         "\"EEA\"", "id first"},
        {R"({"fsk": {"idCode": "12"}})", "fsk.idCode", "\"12\"", "3 characters"},
        // A value's control characters are quoted escaped (C0, DEL, C1, line separators, bidi
        // controls), a quote and a backslash too, and a long value is cut.
        {R"({"optionalFeatures": {"beep": "\u001b[31m\n\u0000"}})", "optionalFeatures.beep",
         R"("\x1B[31m\x0A\x00")", "not in the list"},
        {R"({"optionalFeatures": {"beep": "\u007f\u0085\u009b31mX"}})", "optionalFeatures.beep",
         R"("\x7F\x85\x9B31mX")", "not in the list"},
        {R"({"optionalFeatures": {"beep": "\u2028\u2029\u202aevil\u202e\u2066\u2069"}})",
         "optionalFeatures.beep", R"("\u2028\u2029\u202Aevil\u202E\u2066\u2069")",
         "not in the list"},
        {R"({"optionalFeatures": {"beep": "a\"b\\c 中"}})", "optionalFeatures.beep",
         R"("a\"b\\c 中")", "not in the list"},
        {R"({"dtmf": {"callList": [{"no": "\u007f"}]}})", "dtmf.callList[0].no", R"("\x7F")",
         "1-16"},
        {R"({"dtmf": {"aniCode": ")" + std::string(70, '9') + R"("}})", "dtmf.aniCode",
         "\"" + std::string(64, '9') + "…\"", ""},
    };
    for (const Case& c : cases) {
        const ImportResult result = ImportImageJson(c.document, base);
        const std::string shown = c.document.substr(0, 80);
        ASSERT_EQ(result.errors.size(), 1u) << shown << "\n" << FormatImportErrors(result.errors);
        const ImportError& e = result.errors[0];
        EXPECT_EQ(e.path, c.path) << shown;
        EXPECT_EQ(e.value, c.value) << shown;
        EXPECT_NE(e.reason.find(c.reason), std::string::npos) << shown << ": " << e.reason;
    }
}

TEST(JsonImport, ListsEveryErrorNotOnlyTheFirst) {
    const ImportResult result = ImportImageJson(
        R"({"channels": [{"channel": 0, "wn": "W", "bcl": "X"}, {"channel": 1, "encode": "1"}],
            "dtmf": {"aniCode": "*"}, "typo": 1})",
        BuildDefaultImage());
    EXPECT_EQ(FormatImportErrors(result.errors),
              "channels[0].wn: \"W\": not in the list; allowed: Narrow, Wide\n"
              "channels[0].bcl: \"X\": not in the list; allowed: Off, BCL, BTL\n"
              "channels[1].encode: \"1\": not in the tone list: None, 67.0 ... 254.1, D023N ... "
              "D754N, D023I ... D754I\n"
              "dtmf.aniCode: \"*\": digits 0-9, at most 3\n"
              "typo: unknown key; known keys: bands, vfos, channels, unlistedChannels, identity, "
              "optionalFeatures, fmRadio, am, dtmf, twoTone, fiveTone, fsk, $schema\n");

    // In document order, whatever order the parts are read in or the parser finds them.
    const ImportResult ordered = ImportImageJson(
        R"({"channels": [{"channel": 1, "wn": "W"}], "fsk": {"idCode": "1"}, "typo": 1,
            "bands": {"bandType": 7}, "dtmf": {}, "dtmf": {}})",
        BuildDefaultImage());
    std::vector<std::string> paths;
    for (const ImportError& e : ordered.errors) paths.push_back(e.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"channels[0].wn", "fsk.idCode", "typo",
                                               "bands.bandType", "dtmf"}));

    // Many unknown keys: the first ones are listed, the rest counted in one line.
    std::string many = R"({"channels": [{"channel": 0, "x": 1)";
    for (int k = 0; k < 24; ++k) many += ", \"k" + std::to_string(k) + "\": " + std::to_string(k);
    const ImportResult unknown = ImportImageJson(many + "}]}", BuildDefaultImage());
    ASSERT_EQ(unknown.errors.size(), 21u) << FormatImportErrors(unknown.errors);
    EXPECT_EQ(unknown.errors[0].path, "channels[0].x");
    EXPECT_EQ(unknown.errors[19].path, "channels[0].k18");
    EXPECT_EQ(FormatImportErrors({unknown.errors.back()}),
              "(document): ... and 5 more unknown keys\n");
}

}  // namespace
}  // namespace radiocps
