// The field-level diff of two images and the diff command.
#include "interchange/image_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "core/codecs.h"
#include "core/printable_text.h"
#include "core/data_file.h"
#include "tests/core/random_image.h"
#include "tools/support/default_image.h"
#include "tools/support/diff_command.h"

namespace radiocps {
namespace {

// Builds pairs of images that differ in known ways, runs DiffImages on them, and checks both the
// result and the text and JSON printed from it. A diff has two lists: fields, named by path, and
// bytes, named by address, for changes no listed field accounts for. The helpers namesOf and
// expectEveryChangeShown reduce a diff to its names and to the bits it covers, so the pairwise and
// random tests need no expected output written out. The last test goes through files and
// RunDiffCommand, checking exit code, output and error stream.
TEST(ImageDiff, EqualImagesGiveNothing) {
    const MemoryImage image = BuildDefaultImage();
    const ImageDiff diff = DiffImages(image, image);
    EXPECT_TRUE(diff.empty());
    EXPECT_EQ(FormatDiffText(diff), "");
    // With no differences the JSON form is an empty array, not null, so a reader can loop over it
    // without a special case.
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
    // The byte line is 17 characters with its newline, so this also checks that bytes come after
    // the fields.
    EXPECT_EQ(text.substr(text.size() - 17), "0x0F86: FF -> 12\n") << text;
    // The frequency edits change bytes too, but their fields account for them; one address is left
    // over.
    ASSERT_EQ(diff.bytes.size(), 1u);

    const nlohmann::ordered_json json = FormatDiffJson(diff);
    EXPECT_EQ(json.back(),
              nlohmann::ordered_json::parse(R"({"address":"0x0F86","before":"FF","after":"12"})"));
    // One entry for each field plus the one for the byte at 0x0F86: fields and bytes share one
    // flat array.
    EXPECT_EQ(json.size(), diff.fields.size() + 1);
}

// The radio's bytes in a text (an ESN) reach a terminal escaped as the session table shows
// them: a newline cannot make a line that looks like another field, nor ESC a sequence.
TEST(ImageDiff, TextFormEscapesTheRadiosControlCharacters) {
    const MemoryImage a = BuildDefaultImage();
    MemoryImage b = a;
    const std::string esn = "A\nx: 1 -> 2\x1B[J\\\xE9";  // 16 bytes
    // Fills the whole ESN field, padding with 0xFF past the end of the text, so nothing of the old
    // value stays behind it.
    for (std::size_t k = 0; k < layout::kEsn.last - layout::kEsn.first + 1; ++k)
        b.set(layout::kEsn.first + k, k < esn.size() ? std::uint8_t(esn[k]) : 0xFF);
    const std::string text = FormatDiffText(DiffImages(a, b));
    std::string shown;
    for (std::size_t k = 0; k < esn.size() && k <= layout::kEsn.last - layout::kEsn.first; ++k)
        shown += esn[k];
    const std::string line = text.substr(text.find("identity.esn: "));
    // The new value contains " -> " itself. The find takes the first one, the separator after the
    // old value; 4 is its length, taken off both the start and the count.
    EXPECT_EQ(line.substr(line.find(" -> ") + 4, line.find('\n') - line.find(" -> ") - 4),
              PrintableText(shown))
        << text;
    // One changed field gives one line, though the value holds a raw newline.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.find('\x1B'), std::string::npos) << text;
    // Texts of the program itself stay as they are.
    MemoryImage c = a;
    EncodeName(c, 0, "A\\B");
    // The stored name is A\B, and the diff prints its backslash doubled, in Chinese as in English.
    EXPECT_NE(FormatDiffText(DiffImages(a, c, kChinese)).find("A\\\\B"), std::string::npos);
    EXPECT_EQ(DiffValueText("\xE5\x85\xB3"), "\xE5\x85\xB3");  // 关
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
    // Channel 30 is not in use in the default image and 300 MHz keeps it out of the table, so the
    // first address listed is the start of its record.
    EXPECT_EQ(diff.bytes.front().address, layout::channelRecord(30));
}

// What a diff names: a field by its path, a byte by its address.
std::set<std::string> namesOf(const ImageDiff& diff) {
    // Values are left out, so a name still matches when a second change alters what its line
    // prints.
    std::set<std::string> names;
    for (const FieldChange& f : diff.fields) names.insert(f.path);
    for (const ByteChange& b : diff.bytes) names.insert(std::to_string(b.address));
    return names;
}

// Every changed bit lies in a listed field or in a listed byte.
void expectEveryChangeShown(const MemoryImage& a, const MemoryImage& b, const std::string& what) {
    const ImageDiff diff = DiffImages(a, b);
    ImageBits shown;
    for (const FieldChange& f : diff.fields) AddExplainedBits(f, shown);
    // A listed byte covers all its 8 bits, while a field covers just the bits AddExplainedBits
    // gives it. A byte shared by several fields is therefore checked bit by bit: for 0xFF -> 0xF6
    // the changed bits are 0x09, and a field covering 0x08 alone leaves 0x01 to fail below.
    for (const ByteChange& c : diff.bytes) shown.add(c.address);
    for (std::size_t address = 0; address < MemoryImage::size(); ++address)
        EXPECT_EQ((a.at(address) ^ b.at(address)) & ~shown.at(address), 0)
            << what << ": a change at " << address << " is not shown";
}

// Changes of different fields, alone and two at a time: the lines each gives alone all
// appear when both are made, and every changed bit is shown.
TEST(ImageDiff, EveryChangeAppearsBesideOthers) {
    using Change = std::function<void(MemoryImage&)>;
    auto setBits = [](std::size_t address, std::uint8_t bits) {
        // Flipping with XOR changes the image whatever the base holds, and two changes with
        // different masks on one byte both survive. The copies in [=] outlive the call to setBits.
        return [=](MemoryImage& image) { image.set(address, image.at(address) ^ bits); };
    };
    const std::vector<std::pair<std::string, Change>> changes = {
        {"rename channel 1", [](MemoryImage& i) { EncodeName(i, 1, "CALL"); }},
        {"in-use bit of channel 3", setBits(layout::kChannelInUseMap.first, 0x08)},
        {"flag bit no window shows, channel 2", setBits(layout::channelRecord(2) + 12, 0x01)},
        {"scan of channel 2",
         [](MemoryImage& i) {
             // Scan is cleared in two places: bit 0x08 of the record and channel 2's bit in the
             // scan map, 1 << 2 = 0x04. The entry above flips 0x01 of the same record byte, so
             // that pair tests two changes within one byte.
             i.set(layout::channelRecord(2) + 12, i.at(layout::channelRecord(2) + 12) & ~0x08);
             i.set(layout::kScanMap.first, i.at(layout::kScanMap.first) & ~0x04);
         }},
        {"scramble group, channel 0", setBits(layout::channelRecord(0) + 15, 0x03)},
        {"TX of channel 4 outside the bands",
         [](MemoryImage& i) { EncodeFrequency(i, 4, 4, "300"); }},
        {"RX of channel 5", [](MemoryImage& i) { EncodeFrequency(i, 5, 0, "469.975"); }},
        {"current channel", setBits(layout::kCurrentChannel, 0x02)},
        {"ANI code", [](MemoryImage& i) { i.set(layout::kDtmfAniCode.first, 0x07); }},
        {"a menu bit without a box", setBits(0x0FDF, 0x80)},
        {"FM row 3", [](MemoryImage& i) { EncodeFMChannel(i, 4, "88.5"); }},
        {"2-Tone name 2", [](MemoryImage& i) { i.set(layout::twoToneEncodeName(2), 'Q'); }},
    };
    const MemoryImage base = BuildDefaultImage();
    std::vector<std::set<std::string>> alone;
    for (const auto& [what, change] : changes) {
        MemoryImage changed = base;
        change(changed);
        alone.push_back(namesOf(DiffImages(base, changed)));
        // A change that listed nothing would leave the pair loop below no names to look for, and
        // it would pass without testing anything.
        EXPECT_FALSE(alone.back().empty()) << what;
    }
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // Starting at i + 1 takes each pair once and never a change with itself, where two XOR
        // flips would cancel out.
        for (std::size_t j = i + 1; j < changes.size(); ++j) {
            MemoryImage both = base;
            changes[i].second(both);
            changes[j].second(both);
            const std::string what = changes[i].first + " and " + changes[j].first;
            const std::set<std::string> names = namesOf(DiffImages(base, both));
            // Looks for the names of both changes but allows more, since a pair may list something
            // neither gives alone.
            for (std::size_t k : {i, j})
                for (const std::string& name : alone[k])
                    EXPECT_TRUE(names.contains(name)) << what << ": " << name << " is missing";
            expectEveryChangeShown(base, both, what);
        }
    }
}

TEST(ImageDiff, EveryChangeOfRandomImagesIsShown) {
    // A fixed seed gives the same images on each run, so a failure can be repeated from the image
    // number in its message.
    std::mt19937 rng(20261218);
    for (int i = 0; i < 40; ++i) {
        const MemoryImage a = testing::RandomImage(rng, i % 2 == 0);
        MemoryImage b = a;
        for (int k = 1 + int(rng() % 20); k > 0; --k) {
            const std::size_t address = rng() % MemoryImage::size();
            // Flips one bit, 1 to 20 times in all. The same bit may be hit twice and return to its
            // old value; the check compares the final images, so that does no harm.
            b.set(address, std::uint8_t(b.at(address) ^ (1u << (rng() % 8))));
        }
        expectEveryChangeShown(a, b, "image " + std::to_string(i));
        // The pair above differs in at most 20 bits; this one compares unrelated images, where
        // many fields change at once.
        expectEveryChangeShown(BuildDefaultImage(), a, "default and image " + std::to_string(i));
    }
}

TEST(DiffCommand, ExitCodesLikeDiff) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "radiocps_diff_command";
    fs::create_directories(folder);
    const std::string a = (folder / "a.dat").string(), b = (folder / "b.dat").string(),
                      bad = (folder / "bad.dat").string();
    MemoryImage image = BuildDefaultImage();
    ASSERT_FALSE(SaveImageFile(image, a));
    // a.dat is already written, so the two files differ in this one byte.
    image.set(0x0F86, 0x12);
    ASSERT_FALSE(SaveImageFile(image, b));
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // command reads them.
    std::ofstream(bad, std::ios::binary) << "short";

    // Exit codes: 0 for equal, 1 for different, 2 for a file that is too short or missing, 64 for
    // a wrong number of arguments.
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
        // Differences are a result, not an error: codes 0 and 1 leave the error stream empty,
        // while 2 and 64 must write a message there.
        EXPECT_EQ(err.str().empty(), c.exit < 2);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace radiocps
