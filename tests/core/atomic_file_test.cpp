// Replacing a file whole, and what is not a file to replace.
#include "core/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/core/temp_folder.h"

namespace radiocps {
namespace {

using testing::TempFolder;

// A named pipe, given directly or through a link, takes the bytes and stays a pipe: a device
// ("-o /dev/null") is written the same way, where a superuser's rename would have put a file in
// its place.
TEST(AtomicFile, APipeIsWrittenIntoNotReplaced) {
    TempFolder folder;
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink(pipe, folder.file("link"));
    for (const std::string& path : {pipe, folder.file("link")}) {
        // The reading end is open first, so that the write neither blocks nor fails.
        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        EXPECT_FALSE(WriteFileAtomically(path, "bytes", 5).has_value()) << path;
        char heard[8] = {};
        EXPECT_EQ(::read(reader, heard, sizeof heard), 5) << path;
        EXPECT_STREQ(heard, "bytes");
        ::close(reader);
        struct stat st {};
        ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << path;
    }
}

}  // namespace
}  // namespace radiocps
