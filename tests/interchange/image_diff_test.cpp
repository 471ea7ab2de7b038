// The field-level diff of two images and the diff command.
#include "interchange/image_diff.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/codecs.h"
#include "core/data_file.h"
#include "tools/support/default_image.h"
#include "tools/support/diff_command.h"

namespace radiocps {
namespace {

TEST(ImageDiff, EqualImagesGiveNothing) {
    const MemoryImage image = BuildDefaultImage();
    const ImageDiff diff = DiffImages(image, image);
    EXPECT_TRUE(diff.empty());
    EXPECT_EQ(FormatDiffText(diff), "");
    EXPECT_EQ(FormatDiffJson(diff), nlohmann::ordered_json::array());
}

TEST(ImageDiff, FieldsInExportPathsThenUncoveredBytes) {
    const MemoryImage a = BuildDefaultImage();
    MemoryImage b = a;
    EncodeFrequency(b, 5, 0, "469.975");   // channel 5 in use
    EncodeFrequency(b, 20, 0, "145.500");  // channel 20 new
    EncodeFrequency(b, 20, 4, "145.500");
    b.set(layout::kUnusedAfterBandLimits.first, 0x12);  // a byte no window shows
    const ImageDiff diff = DiffImages(a, b);

    const std::string text = FormatDiffText(diff);
    EXPECT_NE(text.find("channels[5].rxFreq: 469.98750 -> 469.97500\n"), std::string::npos) << text;
    EXPECT_NE(text.find("channels[20].rxFreq: (none) -> 145.50000\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 17), "0x0F86: FF -> 12\n") << text;
    ASSERT_EQ(diff.bytes.size(), 1u);

    const nlohmann::ordered_json json = FormatDiffJson(diff);
    EXPECT_EQ(json.back(),
              nlohmann::ordered_json::parse(R"({"address":"0x0F86","before":"FF","after":"12"})"));
    EXPECT_EQ(json.size(), diff.fields.size() + 1);
}

// A stored value the window shows as the same text (or a channel the table drops) still
// differs: its bytes are listed, so an empty diff always means equal bytes.
TEST(ImageDiff, HiddenChangesInsideFieldsAreListedAsBytes) {
    const MemoryImage a = BuildDefaultImage();
    MemoryImage b = a;
    EncodeFrequency(b, 30, 0, "300");  // outside both bands: not shown
    const ImageDiff diff = DiffImages(a, b);
    EXPECT_TRUE(diff.fields.empty());
    ASSERT_FALSE(diff.bytes.empty());
    EXPECT_EQ(diff.bytes.front().address, layout::channelRecord(30));
}

TEST(DiffCommand, ExitCodesLikeDiff) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "radiocps_diff_command";
    fs::create_directories(folder);
    const std::string a = (folder / "a.dat").string(), b = (folder / "b.dat").string(),
                      bad = (folder / "bad.dat").string();
    MemoryImage image = BuildDefaultImage();
    ASSERT_FALSE(SaveImageFile(image, a));
    image.set(0x0F86, 0x12);
    ASSERT_FALSE(SaveImageFile(image, b));
    std::ofstream(bad, std::ios::binary) << "short";

    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string out;
    } cases[] = {
        {{a, a}, 0, ""},
        {{a, b}, 1, "0x0F86: FF -> 12\n"},
        {{a, b, "--json"},
         1,
         "[\n  {\n    \"address\": \"0x0F86\",\n    \"before\": \"FF\",\n    \"after\": \"12\"\n  "
         "}\n]\n"},
        {{a, bad}, 2, ""},
        {{(folder / "missing.dat").string(), a}, 2, ""},
        {{a}, 64, ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunDiffCommand(c.args, out, err), c.exit) << c.args.back();
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str().empty(), c.exit < 2);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace radiocps
