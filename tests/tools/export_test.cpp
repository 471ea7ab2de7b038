// radiocps-cli export: the data file as the program shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/codecs.h"
#include "core/data_file.h"
#include "tools/support/default_image.h"
#include "tools/support/export_command.h"
#include "interchange/json_export.h"

namespace radiocps {
namespace {

// The values expected in the tests below, such as six channels and a first VFO at 456 MHz, come
// from this file and have to change with it.
const std::string kDefaultFile = RADIOCPS_SOURCE_DIR "/resources/Default_144430.dat";

struct ExportRun {
    int exitCode;
    std::string out, err;
};

// Runs the command in this process with string streams, so a test sees the exit code and each
// stream separately.
ExportRun runExport(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = RunExportCommand(args, out, err);
    return {code, out.str(), err.str()};
}

std::string tempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

TEST(Export, DefaultFileInEnglish) {
    const ExportRun run = runExport({kDefaultFile});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Json doc = Json::parse(run.out);

    // The keys are collected in the order the document holds them and compared as a vector, so
    // order counts as well as presence. The expected order is not alphabetical, so the Json type
    // must keep the order of insertion.
    std::vector<std::string> keys;
    for (const auto& item : doc.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"bands", "vfos", "channels", "unlistedChannels", "identity", "optionalFeatures",
                                              "fmRadio", "am", "dtmf", "twoTone", "fiveTone", "fsk"}));

    EXPECT_EQ(doc["bands"], Json::parse(R"({"band0":[136,174],"band1":[400,470],"bandType":2,"bandSpan":38})"));
    EXPECT_EQ(doc["identity"], Json::parse(R"({"esn":""})"));

    ASSERT_EQ(doc["vfos"].size(), 2u);
    EXPECT_EQ(doc["vfos"][0], Json::parse(R"({"rxFreq":"456.00000","txFreq":"456.00000","decode":"None",
        "encode":"None","wn":"Wide","bcl":"Off","scan":"","txPower":"High","muteType":"Carrier",
        "pttId":"Off","optSignal":"None","callGroup":"1","scrambleGroup":"Off","name":""})"));

    // Empty channels are left out of the array. Index and channel number agree here only because
    // channels 0 to 5 are all in use.
    ASSERT_EQ(doc["channels"].size(), 6u);
    EXPECT_EQ(doc["channels"][2], Json::parse(R"({"channel":2,"rxFreq":"173.98750","txFreq":"173.98750",
        "decode":"None","encode":"None","wn":"Wide","bcl":"Off","scan":"Add","txPower":"High",
        "muteType":"Carrier","pttId":"Off","optSignal":"None","callGroup":"1","scrambleGroup":"Off",
        "name":""})"));
    EXPECT_EQ(doc["channels"][5]["rxFreq"], "469.98750");
}

// The translation depends on the field: decode "None" and pttId "Off" both become 无, while
// scrambleGroup "Off" becomes 关. Two fields with the same English text therefore need not share a
// Chinese one.
TEST(Export, ChineseTexts) {
    const ExportRun run = runExport({kDefaultFile, "--lang", "zh"});
    ASSERT_EQ(run.exitCode, 0);
    const Json channel = Json::parse(run.out)["channels"][0];
    EXPECT_EQ(channel["decode"], "无");
    EXPECT_EQ(channel["pttId"], "无");
    EXPECT_EQ(channel["muteType"], "载波");
    EXPECT_EQ(channel["scrambleGroup"], "关");
}

TEST(Export, ShowsChannelsAsTheTableDoesAfterLoading) {
    // Starts from the built default, whose channels 0 to 5 are in use, and edits channels 6 and 7
    // by raw bytes where the test depends on the stored form.
    MemoryImage image = BuildDefaultImage();
    // Channel 7 outside both bands is dropped; channel 6 gets a name, tones and an ESN.
    for (int c = 0; c < 16; ++c) image.set(6, c, image.at(0, c));
    // The digits are stored low byte first: 0x85 then 0x08 reads as 0885, which is 88.5.
    image.set(6, 8, 0x85), image.set(6, 9, 0x08);     // 88.5
    image.set(6, 10, 0x23), image.set(6, 11, 0xC7);   // D723I
    // The encode tone set just above stays in the image, but without a transmit frequency the
    // export has to show both txFreq and encode as empty.
    image.set(6, 4, 0xFF);                            // no TX: TX and Encode empty
    EncodeName(image, 6, "Rpt-1");
    // 300 MHz is in neither 136-174 nor 400-470, so the channel is dropped and the count below is
    // 7, channels 0 to 6, not 8.
    EncodeFrequency(image, 7, 0, "300");
    // The literal is split after \xE9 because a hex escape takes every hex digit that follows, and
    // would swallow the 4 and the 2.
    const char esn[] = "ESN\xE9" "42";
    for (std::size_t i = 0; esn[i]; ++i) image.set(layout::kEsn.first + i, std::uint8_t(esn[i]));
    const std::string path = tempPath("radiocps_export_test.dat");
    // SaveImageFile returns an error when it fails, so false means the file was written.
    ASSERT_FALSE(SaveImageFile(image, path));

    const ExportRun run = runExport({path});
    ASSERT_EQ(run.exitCode, 0);
    const Json doc = Json::parse(run.out);
    ASSERT_EQ(doc["channels"].size(), 7u);
    const Json& ch = doc["channels"][6];
    EXPECT_EQ(ch["channel"], 6);
    EXPECT_EQ(ch["decode"], "88.5");
    EXPECT_EQ(ch["txFreq"], "");
    EXPECT_EQ(ch["encode"], "");
    EXPECT_EQ(ch["name"], "Rpt-1");
    EXPECT_EQ(doc["identity"]["esn"], "ESN\u00E942");
    std::filesystem::remove(path);
}

TEST(Export, RefusesBadFilesWithoutOutput) {
    const std::string shortFile = tempPath("radiocps_export_short.dat");
    // One byte short of the 8192 bytes of an image, so that a check which only asks for "enough"
    // data close to the full size is caught too.
    std::ofstream(shortFile, std::ios::binary) << std::string(8191, '\0');
    // An empty err means the wording is left open, and then it is enough that something was
    // printed. The expected text for the short file is a part of the message, which also names the
    // file.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {{shortFile}, 66, "radiocps_export_short.dat: Incorrect File Type.\n"},
        {{shortFile, "--lang", "zh"}, 66, "文件类型不正确。\n"},
        {{tempPath("radiocps_no_such_file.dat")}, 66, ""},
        {{std::filesystem::temp_directory_path().string()}, 66, ""},
        {{}, 64, ""},
        {{kDefaultFile, "--lang", "fr"}, 64, ""},
    };
    for (const Case& c : cases) {
        const ExportRun run = runExport(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.out.empty());
        EXPECT_FALSE(run.err.empty());
        if (!c.err.empty()) EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    std::filesystem::remove(shortFile);
}

}  // namespace
}  // namespace radiocps
