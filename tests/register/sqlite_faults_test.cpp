// A register file that is not what it should be: clear messages, no crash, nothing made up.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "register/fleet_register.h"

namespace radiocps {
namespace {

// Opens SQLite registers that are damaged, or are no registers at all, and expects messages that
// name the file. FileAt builds the address directly, without the parser, and leaves the other
// fields at their defaults. One test never gets a register open; the other fills a good one,
// closes it, cuts the file and accepts a failure at any later step.
RegisterAddress FileAt(const std::string& path) {
    RegisterAddress a;
    a.file = path;
    return a;
}

// The stream is a temporary, so the file is flushed and closed before the function returns and
// Open reads it.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(SqliteRegisterFaults, ACorruptOrForeignFileIsNamedAndRefused) {
    QTemporaryDir dir;
    const std::string garbage = dir.filePath("garbage.sqlite").toStdString();
    WriteBytes(garbage, std::string(5000, 'x'));
    const std::string folder = dir.filePath("folder.sqlite").toStdString();
    std::filesystem::create_directory(folder);
    // Its parent is the garbage file, so no folder can be created there.
    const std::string underFile = dir.filePath("garbage.sqlite/register.sqlite").toStdString();
    for (const std::string& path : {garbage, folder, underFile}) {
        std::string error;
        EXPECT_FALSE(FleetRegister::Open(FileAt(path), error)) << path;
        EXPECT_NE(error.find("the register " + path), std::string::npos) << error;
    }
    // The garbage is left as it was.
    std::ifstream in(garbage, std::ios::binary);
    // Refusing must not overwrite the file: it might be somebody's data under a wrong path.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(5000, 'x'));
}

TEST(SqliteRegisterFaults, ATruncatedRegisterGivesMessagesNotACrash) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("register.sqlite").toStdString();
    {
        std::string error;
        auto reg = FleetRegister::Open(FileAt(path), error);
        ASSERT_TRUE(reg) << error;
        // Byte 0 differs in each record, so the 30 images are stored separately and the file grows
        // past the size checked below.
        for (int i = 0; i < 30; ++i) {
            SessionRecord r;
            r.esn = "SN-" + std::to_string(i);
            r.facts.command = "read";
            r.result = "ok";
            r.held = MemoryImage();
            r.held->set(0, std::uint8_t(i));
            ASSERT_EQ(reg->record(r), "");
        }
    }
    // The write-ahead log is folded in when the last connection closes; cut the file in half.
    const auto size = std::filesystem::file_size(path);
    ASSERT_GT(size, 100000u);
    std::filesystem::resize_file(path, size / 2);
    std::string error;
    // Half a file still has its beginning, so Open may refuse it or succeed; both are accepted as
    // long as the damage is reported.
    auto reg = FleetRegister::Open(FileAt(path), error);
    if (!reg) {
        EXPECT_NE(error.find("the register " + path), std::string::npos) << error;
        return;
    }
    // Opened: reading what is gone, and adding to it, say so.
    bool failed = false;
    // Each turn lists the sessions, adds one with an image and reads back the listed images, so
    // the missing half is met by reading or by writing. The first failure ends the loop.
    for (int i = 0; i < 30 && !failed; ++i) {
        auto rows = reg->sessions({}, error);
        if (!rows) failed = true;
        SessionRecord r;
        r.esn = "SN-new";
        r.held = MemoryImage();
        r.held->set(1, std::uint8_t(i));
        if (const std::string e = reg->record(r); !e.empty()) {
            error = e;
            failed = true;
        }
        std::string imageError;
        if (rows)
            for (const RegisterSession& s : *rows)
                if (!reg->image(s.heldSha256, imageError)) {
                    // The message is copied out because the check after the loop looks only at
                    // error, whichever step failed.
                    error = imageError;
                    failed = true;
                }
    }
    EXPECT_TRUE(failed);
    EXPECT_NE(error.find("the register " + path), std::string::npos) << error;
}

}  // namespace
}  // namespace radiocps
