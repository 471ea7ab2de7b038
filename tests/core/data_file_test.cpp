/*
 * Checks loading and saving of the 8192-byte image file, along with the snapshot that tells
 * whether the image was modified. The fixture sets up a folder, a prompter that records messages,
 * and an image that differs from its snapshot. Loading takes the whole context, reports a failure
 * through the prompter and must then leave image and snapshot alone; on success it also takes the
 * snapshot. Saving takes just the image and a path, and returns an error text or nothing.
 */
#include "core/data_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "core/app_context.h"
#include "tests/core/temp_folder.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

using testing::ReadAll;
using testing::ScriptedPrompter;
using testing::TempFolder;
using testing::WriteBytes;

// The sequence of mt19937 is fixed by the C++ standard, so the same seed gives the same bytes on
// every run and a failure can be repeated.
std::vector<std::uint8_t> Pattern(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) b = std::uint8_t(rng());
    return bytes;
}

// ReadAll is compared with strings, so the image becomes one too; building it from iterators keeps
// zero bytes, at which a C string would end.
std::string AsString(const MemoryImage::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.prompter = &prompter;
        context.settings.SoftName = "radiocps";
        context.AppFolder = folder.path().string() + "/";
        // An image that differs from its snapshot, so a failed load that touched either shows.
        for (std::size_t a = 0; a < MemoryImage::size(); ++a)
            context.image.set(a, std::uint8_t(a * 7));
        // The snapshot has to come before the next change. Address 0x1234 holds 0x34 * 7 = 0x16C,
        // cut to 0x6C, so writing 0x55 there really makes image and snapshot differ.
        context.image.TakeSnapshot();
        context.image.set(0x1234, 0x55);
        imageBefore = context.image.bytes();
        shadowBefore = context.image.shadow();
    }
    void ExpectImageUntouched() {
        EXPECT_EQ(context.image.bytes(), imageBefore);
        EXPECT_EQ(context.image.shadow(), shadowBefore);
    }

    TempFolder folder;
    ScriptedPrompter prompter;
    AppContext context;
    MemoryImage::Bytes imageBefore{}, shadowBefore{};
};

TEST(MemoryImageTest, ModifiedFollowsTheSnapshot) {
    MemoryImage image;
    EXPECT_FALSE(image.IsModified());
    image.set(0x1FFF, 1);
    EXPECT_TRUE(image.IsModified());
    image.set(0x1FFF, 0);
    EXPECT_FALSE(image.IsModified()) << "changing a byte back is no change";
    image.set(0x0000, 0xAA);
    image.TakeSnapshot();
    EXPECT_FALSE(image.IsModified());
    EXPECT_EQ(image.shadow()[0], 0xAA);
}

TEST(MemoryImageTest, RowsAreSixteenBytesAndAddressesStayInside) {
    MemoryImage image;
    image.set(3, 5, 0x42);
    EXPECT_EQ(image.at(0x35), 0x42);
    EXPECT_EQ(image.at(511, 15), image.at(0x1FFF));
    image.set(0x2000, 0x77);  // one past the end wraps, never writes outside
    EXPECT_EQ(image.at(0), 0x77);
}

TEST_F(DataFileTest, AFileOfTheWrongSizeIsRefusedAndChangesNothing) {
    // Empty, one byte short, one byte long, and double the accepted 8192.
    for (std::size_t size :
         {std::size_t(0), std::size_t(8191), std::size_t(8193), std::size_t(16384)}) {
        SCOPED_TRACE(size);
        prompter.messages.clear();
        const std::string path = folder.file("wrong.dat");
        WriteBytes(path, Pattern(size, 1));
        EXPECT_FALSE(LoadImageFile(context, path));
        ExpectImageUntouched();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, "Incorrect File Type.");
        EXPECT_EQ(prompter.messages[0].icon, Icon::Critical);
        EXPECT_EQ(prompter.messages[0].title, "radiocps");
    }
}

TEST_F(DataFileTest, TheWrongSizeMessageFollowsTheLanguage) {
    context.settings.Lang = kChinese;
    WriteBytes(folder.file("short.dat"), Pattern(100, 2));
    EXPECT_FALSE(LoadImageFile(context, folder.file("short.dat")));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "文件类型不正确。");
}

TEST_F(DataFileTest, AnyImageOfExactlyTheRightSizeLoadsAndTakesTheSnapshot) {
    // Random content shows that the size decides, not some mark inside the file. The second seed
    // loads over an image that was itself loaded.
    for (unsigned seed : {3u, 4u}) {
        const auto bytes = Pattern(8192, seed);
        WriteBytes(folder.file("good.dat"), bytes);
        ASSERT_TRUE(LoadImageFile(context, folder.file("good.dat")));
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), context.image.bytes().begin()));
        EXPECT_FALSE(context.image.IsModified());
    }
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(DataFileTest, AMissingOrUnreadableFileIsReportedAndNothingIsCreated) {
    // A file that does not exist, a folder instead of a file, and a path whose parent folder is
    // absent.
    for (const std::string& path : {folder.file("missing.dat"), folder.path().string(),
                                    folder.file("no-such-folder/x.dat")}) {
        SCOPED_TRACE(path);
        prompter.messages.clear();
        EXPECT_FALSE(LoadImageFile(context, path));
        ExpectImageUntouched();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].icon, Icon::Critical);
        EXPECT_FALSE(prompter.messages[0].text.empty());
        // The exact wording is left open, but it must not tell the user that the file has the
        // wrong type when it could not be read.
        EXPECT_NE(prompter.messages[0].text, "Incorrect File Type.");
    }
    EXPECT_TRUE(folder.entries().empty());
}

TEST_F(DataFileTest, TheDefaultFileIsFoundBesideTheProgram) {
    const auto bytes = Pattern(8192, 5);
    WriteBytes(folder.file(kDefaultDataFileName), bytes);
    EXPECT_TRUE(LoadDefaultFile(context));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), context.image.bytes().begin()));

    // This folder is not created, so the default file cannot be found there.
    context.AppFolder = folder.file("elsewhere") + "/";
    prompter.messages.clear();
    EXPECT_FALSE(LoadDefaultFile(context));
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(DataFileTest, SavingWritesTheImageInAddressOrderAndTakesNoSnapshot) {
    const std::string path = folder.file("saved.dat");
    // nullopt means success; otherwise the value is the error text.
    ASSERT_EQ(SaveImageFile(context.image, path), std::nullopt);
    EXPECT_EQ(ReadAll(path), AsString(context.image.bytes()));
    EXPECT_TRUE(context.image.IsModified()) << "the caller takes the snapshot";

    MemoryImage::Bytes reread{};
    EXPECT_EQ(ReadImageFile(path, reread, kEnglish), std::nullopt);
    EXPECT_EQ(reread, context.image.bytes());
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"saved.dat"}) << "no temporary file left";
}

TEST_F(DataFileTest, SavingOverALongerFileLeavesNothingOfIt) {
    const std::string path = folder.file("old.dat");
    // 20000 bytes exceed the 8192 of an image. A save that wrote over the old file without cutting
    // it would leave a tail, and the comparison of the whole content would fail.
    WriteBytes(path, Pattern(20000, 6));
    ASSERT_EQ(SaveImageFile(context.image, path), std::nullopt);
    EXPECT_EQ(ReadAll(path), AsString(context.image.bytes()));
}

TEST_F(DataFileTest, SavingWhereNoFileCanBeCreatedReportsAnError) {
    // The parent is a regular file: no one, not even root, can create a file below it.
    WriteBytes(folder.file("plain"), {1, 2, 3});
    const auto error = SaveImageFile(context.image, folder.file("plain/new.dat"));
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
    EXPECT_EQ(ReadAll(folder.file("plain")), std::string("\1\2\3"));

    // A folder in the target's place cannot be replaced by a file.
    std::filesystem::create_directory(folder.file("taken.dat"));
    EXPECT_TRUE(SaveImageFile(context.image, folder.file("taken.dat")).has_value());
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken.dat")));
}

TEST_F(DataFileTest, AFolderWithoutWritePermissionKeepsTheOldFile) {
    const std::string path = folder.file("old.dat");
    const auto old = Pattern(8192, 7);
    WriteBytes(path, old);
    // Without write permission on the folder no entry can be created, renamed or removed in it,
    // yet old.dat keeps its own permissions. The save is expected to fail all the same, so it must
    // not fall back to writing into the old file.
    std::filesystem::permissions(
        folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root passes this check despite the mode bits, so the save would not fail as expected.
    if (::access(folder.path().c_str(), W_OK) == 0) {
        std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
        GTEST_SKIP()
            << "permissions do not bind this user (root); the write-failure test covers it";
    }
    EXPECT_TRUE(SaveImageFile(context.image, path).has_value());
    // Restored before the content check, so that entries of the folder can be removed again
    // whatever that check finds.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadAll(path), std::string(old.begin(), old.end()));
}

// A save that fails half way (a full disk, a quota) must leave the old file whole. A file-size
// limit makes every write past 4 KiB fail, for root as for anyone.
TEST_F(DataFileTest, ASaveThatFailsHalfWayKeepsTheOldFileWhole) {
    const std::string path = folder.file("old.dat");
    const auto old = Pattern(8192, 8);
    WriteBytes(path, old);

    // 4096 is half of the 8192 bytes, so writing starts and then fails. Content and folder listing
    // are both checked below, because a partial file left beside old.dat would show in the listing
    // alone.
    const auto error =
        testing::WithFileSizeLimit(4096, [&] { return SaveImageFile(context.image, path); });

    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
    EXPECT_EQ(ReadAll(path), std::string(old.begin(), old.end()));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"old.dat"})
        << "the partial file is removed";
}

}  // namespace
}  // namespace radiocps
