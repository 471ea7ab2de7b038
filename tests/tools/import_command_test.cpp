// radiocps-cli import: a JSON document onto a data file, written only when it is all valid.
#include "tools/support/import_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/data_file.h"
#include "interchange/json_export.h"
#include "tools/support/default_image.h"

namespace radiocps {
namespace {

namespace fs = std::filesystem;

// Every test starts from a fresh base.dat holding the default image and writes to out.dat, which
// does not exist at the start. That is what lets a test take the absence of out.dat as proof that
// nothing was written.
class ImportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name is fixed, so whatever an interrupted run left there is cleared first; an
        // old out.dat would upset the checks for its absence.
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_FALSE(SaveImageFile(BuildDefaultImage(), base));
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string file(const char* name, const std::string& content) const {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // Keeps both streams in members, replacing those of the run before. Because a gtest message is
    // built after the comparison, "<< err" behind an assertion shows the output of the run just
    // checked.
    int run(std::vector<std::string> args) {
        std::ostringstream o, e;
        const int code = RunImportCommand(args, o, e);
        out = o.str(), err = e.str();
        return code;
    }

    // Must stay ahead of base and output: members are initialised in the order they are declared,
    // and both paths are built from the folder.
    const fs::path folder = fs::temp_directory_path() / "radiocps_import_command";
    const std::string base = (folder / "base.dat").string();
    const std::string output = (folder / "out.dat").string();
    std::string out, err;
};

TEST_F(ImportCommand, WritesTheBaseWithTheDocumentApplied) {
    // The frequency is given as a JSON number here; read back from the written file it is the text
    // "145.50000".
    const std::string config =
        file("c.json", R"({"channels": [{"channel": 5, "rxFreq": 145.5, "name": "RPT"}]})");
    ASSERT_EQ(run({config, "--base", base, "-o", output}), 0) << err;
    MemoryImage written;
    ASSERT_FALSE(ReadImageFile(output, written.bytes(), kEnglish));
    // Index 5 is channel 5 because the default image uses channels 0 to 5 without a gap. The
    // import changes an existing channel and adds none.
    const Json channel = ExportImageJson(written, kEnglish)["channels"][5];
    EXPECT_EQ(channel["rxFreq"], "145.50000");
    EXPECT_EQ(channel["name"], "RPT");

    // Without --base the default data file beside the program is the base.
    ASSERT_EQ(run({config, "-o", output}), 0) << err;
}

// The documents are written while the table is being built, so they all exist before the first
// run. The two "bad" documents have the same content but look for different parts of the output:
// the encode error comes first, the channel error follows, and the total is 2.
TEST_F(ImportCommand, ErrorsListedAndNothingWritten) {
    struct Case {
        std::string config;
        std::vector<std::string> extra;
        int exit;
        std::string err;  // a part of it
    } cases[] = {
        {file("bad.json", R"({"channels": [{"channel": 3, "encode": "88.6"}, {"channel": 300}]})"),
         {},
         65,
         "channels[0].encode: \"88.6\": not in the tone list"},
        {file("bad2.json", R"({"channels": [{"channel": 3, "encode": "88.6"}, {"channel": 300}]})"),
         {},
         65,
         "channels[1].channel: 300: a channel number 0-199\nradiocps-cli import: 2 error(s)"},
        {file("notjson.json", "channels: 1"), {}, 65, "(document): not JSON: line 1, column 1"},
        {(folder / "missing.json").string(), {}, 66, "cannot read"},
        {folder.string(), {}, 66, "is a folder"},
        {file("large.json", std::string(1024 * 1024 + 1, ' ')), {}, 65, "larger than 1 MB"},
        {file("ok.json", "{}"), {"--base", (folder / "missing.dat").string()}, 66, "missing.dat"},
        {file("ok2.json", "{}"), {"--lang", "fr"}, 64, "usage"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {c.config, "-o", output};
        // The default --base is added unless the case begins with its own. The test for empty must
        // come first, because extra[0] does not exist in an empty vector.
        if (c.extra.empty() || c.extra[0] != "--base") args.insert(args.end(), {"--base", base});
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(run(args), c.exit) << c.config;
        EXPECT_NE(err.find(c.err), std::string::npos) << err;
        // No case may create the output, so the check stays meaningful for each later one although
        // they share the path.
        EXPECT_FALSE(fs::exists(output)) << c.config;
    }
}

// A frequency off the channel grid is kept as given (a radio may hold it: a restore gives it
// back); an output that is a link is written through, and stays a link.
TEST_F(ImportCommand, KeepsOffGridFrequenciesAndWritesThroughLinks) {
    // The real file gets the default image, the same as the base, so the new frequency read from
    // it later can only have come through the link.
    const std::string target = (folder / "radio.dat").string();
    ASSERT_FALSE(SaveImageFile(BuildDefaultImage(), target));
    fs::create_symlink("radio.dat", folder / "link.dat");
    const std::string config =
        file("c.json", R"({"channels": [{"channel": 5, "rxFreq": "145.0031"}]})");
    ASSERT_EQ(run({config, "--base", base, "-o", (folder / "link.dat").string()}), 0) << err;
    // An off-grid frequency is accepted without a warning, so stderr must be empty and not merely
    // free of errors.
    EXPECT_EQ(err, "");
    EXPECT_TRUE(fs::is_symlink(folder / "link.dat"));
    MemoryImage written;
    // Reads the target and not the link, and expects 145.00310: the 0.0031 was not rounded to a
    // channel step.
    ASSERT_FALSE(ReadImageFile(target, written.bytes(), kEnglish));
    EXPECT_EQ(ExportImageJson(written, kEnglish)["channels"][5]["rxFreq"], "145.00310");
}

// A band change rewrites channels as the band selector does; stderr says which, by channel.
TEST_F(ImportCommand, SaysWhatABandChangeClearedAndSet) {
    // Names only the band type and gives no channels, so every change reported below follows from
    // the band change itself.
    const std::string config = file("c.json", R"({"bands": {"bandType": 1}})");
    ASSERT_EQ(run({config, "--base", base, "-o", output}), 0) << err;
    // The full text is compared, so silence counts too: channels 3 to 5 already lie in 400-470 and
    // must not be mentioned. Channels 0 to 2 are moved, for example channel 0 from 136.02500 to
    // 400.02500, while VFO1 at 155 MHz keeps its value and is only warned about.
    EXPECT_EQ(err,
              "warning: bands: VFO1 keeps RX 155.00000, TX 155.00000, outside the new bands: "
              "give it rxFreq and txFreq (\"vfos\")\n"
              "warning: bands: channel 0 set by the band change: RX 400.02500, TX 400.02500 (was "
              "RX 136.02500, TX 136.02500)\n"
              "warning: bands: channel 1 set by the band change: RX 435.02500, TX 435.02500 (was "
              "RX 145.02500, TX 145.02500)\n"
              "warning: bands: channel 2 set by the band change: RX 469.98750, TX 469.98750 (was "
              "RX 173.98750, TX 173.98750)\n");
    // Goes back from the result of the first run, using one file as base and output. The two
    // directions are not mirror images: channels 0 to 2 get their first frequencies again, but
    // channels 3 to 5 are cleared because 400 MHz and up is now outside. The VFO warned about is
    // VFO0 at 456 MHz this time.
    const std::string back = file("v.json", R"({"bands": {"bandType": 0}})");
    ASSERT_EQ(run({back, "--base", output, "-o", output}), 0) << err;
    EXPECT_EQ(err,
              "warning: bands: VFO0 keeps RX 456.00000, TX 456.00000, outside the new bands: "
              "give it rxFreq and txFreq (\"vfos\")\n"
              "warning: bands: channel 0 set by the band change: RX 136.02500, TX 136.02500 (was "
              "RX 400.02500, TX 400.02500)\n"
              "warning: bands: channel 1 set by the band change: RX 145.02500, TX 145.02500 (was "
              "RX 435.02500, TX 435.02500)\n"
              "warning: bands: channel 2 set by the band change: RX 173.98750, TX 173.98750 (was "
              "RX 469.98750, TX 469.98750)\n"
              "warning: bands: channel 3 cleared by the band change: RX 400.02500 is outside the "
              "new bands\n"
              "warning: bands: channel 4 cleared by the band change: RX 435.02500 is outside the "
              "new bands\n"
              "warning: bands: channel 5 cleared by the band change: RX 469.98750 is outside the "
              "new bands\n");
}

}  // namespace
}  // namespace radiocps
