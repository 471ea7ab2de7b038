// Reading the JSON form back onto an image: round trips, partial documents, the band choice
// and a table of bad documents.
#include "interchange/json_import.h"

#include <gtest/gtest.h>

#include <random>

#include "core/app_context.h"
#include "editors/channels/channel_record_model.h"
#include "editors/settings/optional_features_model.h"
#include "editors/signalling/dtmf_model.h"
#include "editors/signalling/two_tone_model.h"
#include "interchange/image_diff.h"
#include "interchange/json_export.h"
#include "tests/core/random_image.h"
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

std::string pickFrom(std::mt19937& rng, const std::vector<std::string>& list) {
    return list[rng() % list.size()];
}

// A document as a user could write it: random values from the lists the windows offer.
Json randomDocument(std::mt19937& rng) {
    AppContext context;
    context.tones = BuildToneTable(kEnglish);
    context.image = BuildDefaultImage();
    ReadBandLimits(context.image, context.bands);
    ChannelRecordModel table(context);
    std::vector<std::string> tones;
    for (int i = 0; i < context.tones.size(); ++i) tones.push_back(context.tones.entry(i));
    auto frequency = [&rng] {
        const long long units = rng() % 2 ? 13600000 + rng() % 3800000 : 40000000 + rng() % 7000000;
        return std::to_string(units / 100000) + "." + std::to_string(units % 100000);
    };
    Json document = Json::object();
    Json channels = Json::array();
    for (int n = 0; n < layout::kChannelCount; ++n) {
        if (rng() % 4) continue;
        Json row = {{"channel", n}, {"rxFreq", frequency()}};
        if (rng() % 5) {
            row["txFreq"] = frequency();
            row["encode"] = pickFrom(rng, tones);
        } else {
            row["txFreq"] = "";
        }
        row["decode"] = pickFrom(rng, tones);
        for (int column = channel_table::kWideNarrow; column < channel_table::kChName; ++column)
            if (!table.isHidden(column) && !table.choiceTexts(column).empty())
                row[ChannelColumnKey(column)] = pickFrom(rng, table.choiceTexts(column));
        std::string name;
        for (unsigned k = rng() % 7; k > 0; --k) name += char(32 + rng() % 91);
        row["name"] = name;
        channels.push_back(row);
    }
    document["channels"] = channels;
    document["vfos"] = Json::array({{{"rxFreq", frequency()}, {"txFreq", frequency()}}});

    Json features = Json::object();
    const bool vox = rng() % 2;
    for (const settings::FeatureControl& c : settings::FeatureControls()) {
        if (c.field.extendedOnly) continue;
        if (c.kind == settings::FeatureKind::CheckBox) {
            features[c.key] = bool(rng() % 2);
        } else if (c.id == settings::FeatureId::VoxFunction) {
            features[c.key] = c.entries[vox ? 1 : 0].in(kEnglish);
        } else if (vox || (c.id != settings::FeatureId::VoxGainLevel &&
                           c.id != settings::FeatureId::VoxDelayTime)) {
            features[c.key] = c.entries[rng() % c.entries.size()].in(kEnglish);
        }
    }
    document["optionalFeatures"] = features;
    Json fm = Json::array();
    for (int r = 0; r < 21; ++r)
        fm.push_back(rng() % 3 ? std::to_string(76 + rng() % 31) + ".05" : "");
    document["fmRadio"] = fm;
    Json dtmf = {{"aniCode", std::to_string(rng() % 1000)},
                 {"remotelyKill", "AB*#1"},
                 {"sideTone", pickFrom(rng, signalling::DtmfListEntries(0, kEnglish))}};
    dtmf["callList"] = Json::array({{{"no", 3}, {"code", std::to_string(rng())}}});
    document["dtmf"] = dtmf;
    document["twoTone"] = {
        {"encode",
         Json::array({{{"no", 2}, {"toneA", "1000.5"}, {"toneB", "2000"}, {"name", "Base"}}})}};
    document["fiveTone"] = {
        {"ids", Json::array({{{"no", 16}, {"id", "12A4D"}, {"standard", "ZVEI1"}}})}};
    document["fsk"] = {{"idCode", "1*2"},
                       {"localName", "Home"},
                       {"callList", Json::array({{{"no", 1}, {"callId", "007"}}})}};
    return document;
}

// A document export printed is read back to exactly itself.
TEST(JsonImport, ExportOfTheImportIsTheDocument) {
    std::mt19937 rng(7);
    const MemoryImage base = BuildDefaultImage();
    for (int i = 0; i < 40; ++i) {
        const Json written = randomDocument(rng);
        const ImportResult first = importOnto(written, base);
        ASSERT_TRUE(first.ok()) << written.dump(1) << "\n" << FormatImportErrors(first.errors);
        const Json printed = ExportImageJson(first.image, kEnglish);
        const ImportResult second = importOnto(printed, base);
        ASSERT_TRUE(second.ok()) << FormatImportErrors(second.errors);
        ASSERT_EQ(ExportImageJson(second.image, kEnglish), printed) << i;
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

TEST(JsonImport, BandTypeAsTheSelectorSetsIt) {
    const MemoryImage base = BuildDefaultImage();
    const ImportResult vhf = ImportImageJson(R"({"bands": {"bandType": 0}})", base);
    ASSERT_TRUE(vhf.ok()) << FormatImportErrors(vhf.errors);
    MemoryImage expected = base;
    WriteBandLimits(LimitsForBandType(kBandVhf), expected);
    ApplyBandDefaults(expected, kBandVhf);
    EXPECT_TRUE(vhf.image.bytes() == expected.bytes());
    // Limits no band type has cannot be chosen.
    const ImportResult odd = ImportImageJson(R"({"bands": {"band0": [100, 200]}})", base);
    ASSERT_EQ(odd.errors.size(), 1u);
    EXPECT_EQ(odd.errors[0].path, "bands");
}

TEST(JsonImport, BadDocumentsNameEveryErrorWithPathValueAndReason) {
    const MemoryImage base = BuildDefaultImage();
    struct Case {
        const char* document;
        const char* path;
        const char* value;
        const char* reason;  // a part of it
    } cases[] = {
        {"{\"channels\": [", "", "", "not JSON"},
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
        {R"({"channels": [{"channel": 1, "encode": "88.6"}]})", "channels[0].encode", "\"88.6\"",
         "not in the tone list: None, 67.0"},
        {R"({"channels": [{"channel": 1, "wn": "Medium"}]})", "channels[0].wn", "\"Medium\"",
         "allowed: Narrow, Wide"},
        {R"({"channels": [{"channel": 1, "name": "TOOLONG"}]})", "channels[0].name", "\"TOOLONG\"",
         "6 characters"},
        {R"({"channels": [{"channel": 50, "decode": "88.5"}]})", "channels[0].decode", "\"88.5\"",
         "not in use"},
        {R"({"vfos": [{"rxFreq": ""}]})", "vfos[0].rxFreq", "\"\"", "VFO"},
        {R"({"vfos": [{"name": "A"}]})", "vfos[0].name", "\"A\"", "VFO"},
        {R"({"optionalFeatures": {"timeOutTimer": "61"}})", "optionalFeatures.timeOutTimer",
         "\"61\"", "allowed: "},
        {R"({"optionalFeatures": {"amCheck": "yes"}})", "optionalFeatures.amCheck", "\"yes\"",
         "true or false"},
        {R"({"optionalFeatures": {"voxGainLevel": "5"}})", "optionalFeatures.voxGainLevel", "\"5\"",
         "voxFunction"},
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
    };
    for (const Case& c : cases) {
        const ImportResult result = ImportImageJson(c.document, base);
        ASSERT_EQ(result.errors.size(), 1u) << c.document << "\n"
                                            << FormatImportErrors(result.errors);
        const ImportError& e = result.errors[0];
        EXPECT_EQ(e.path, c.path) << c.document;
        EXPECT_EQ(e.value, c.value) << c.document;
        EXPECT_NE(e.reason.find(c.reason), std::string::npos) << c.document << ": " << e.reason;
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
              "typo: unknown key; known keys: bands, vfos, channels, identity, optionalFeatures, "
              "fmRadio, am, dtmf, twoTone, fiveTone, fsk\n");
}

}  // namespace
}  // namespace radiocps
