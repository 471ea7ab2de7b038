// radiocps-cli csv-export and csv-import: what is written where, and exit codes.
#include "tools/support/csv_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/data_file.h"
#include "interchange/channel_csv.h"
#include "tools/support/default_image.h"

namespace radiocps {
namespace {

namespace fs = std::filesystem;

const std::string kDefaultFile = RADIOCPS_SOURCE_DIR "/resources/Default_144430.dat";
const std::string kReferenceList = RADIOCPS_SOURCE_DIR "/tests/data/channels.csv";

struct CliRun {
    int exitCode;
    std::string out, err;
};

CliRun run(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
           std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = command(args, out, err);
    return {code, out.str(), err.str()};
}

class CsvCommands : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("radiocps_csv_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const char* name) const { return (folder / name).string(); }
    std::string write(const char* name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

TEST_F(CsvCommands, ExportThenImportGivesTheFileBack) {
    const CliRun printed = run(RunCsvExportCommand, {kDefaultFile});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_EQ(printed.out.substr(0, 9), "Location,");

    ASSERT_EQ(run(RunCsvExportCommand, {kDefaultFile, "-o", path("list.csv")}).exitCode, 0);
    EXPECT_EQ(read(path("list.csv")), printed.out);

    const CliRun imported =
        run(RunCsvImportCommand, {path("list.csv"), "--base", kDefaultFile, "-o", path("out.dat")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out, "6 rows imported into " + path("out.dat") + "\n");
    EXPECT_EQ(read(path("out.dat")), read(kDefaultFile));

    // Without --base the list goes onto the default data file.
    ASSERT_EQ(run(RunCsvImportCommand, {kReferenceList, "-o", path("ref.dat")}).exitCode, 0);
    EXPECT_EQ(run(RunCsvExportCommand, {path("ref.dat")}).out, read(kReferenceList));
}

TEST_F(CsvCommands, BadListsWriteNothing) {
    const CliRun large =
        run(RunCsvImportCommand,
            {write("large.csv", std::string(1024 * 1024 + 1, '\n')), "-o", path("out.dat")});
    EXPECT_EQ(large.exitCode, 65);
    EXPECT_NE(large.err.find("larger than 1 MB"), std::string::npos) << large.err;

    const std::string bad =
        write("bad.csv", "Location,Frequency,Name\n1,145.0,ok\n2,999.0,x\n3,146.0,Zü\n");
    const CliRun strict = run(RunCsvImportCommand, {bad, "-o", path("out.dat")});
    EXPECT_EQ(strict.exitCode, 65);
    EXPECT_FALSE(fs::exists(path("out.dat")));
    EXPECT_NE(strict.err.find("row 3, Frequency"), std::string::npos) << strict.err;
    EXPECT_NE(strict.err.find("row 4, Name"), std::string::npos) << strict.err;
    EXPECT_NE(strict.err.find("nothing written (2 errors)"), std::string::npos) << strict.err;

    const CliRun lenient = run(RunCsvImportCommand, {bad, "--skip-invalid", "-o", path("out.dat")});
    EXPECT_EQ(lenient.exitCode, 0) << lenient.err;
    EXPECT_EQ(lenient.out, "1 row imported into " + path("out.dat") + "; skipped rows: 3 4\n");
    EXPECT_TRUE(fs::exists(path("out.dat")));
}

// A list from standard input, written through an output that is a link.
TEST_F(CsvCommands, ReadsStandardInputAndWritesThroughLinks) {
    std::ofstream(path("radio.dat"), std::ios::binary) << read(kDefaultFile);
    fs::create_symlink("radio.dat", folder / "link.dat");
    std::istringstream list("Location,Name\n1,CALL\n");
    std::streambuf* const keyboard = std::cin.rdbuf(list.rdbuf());
    const CliRun imported =
        run(RunCsvImportCommand, {"-", "--base", kDefaultFile, "-o", path("link.dat")});
    std::cin.rdbuf(keyboard);
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_TRUE(fs::is_symlink(folder / "link.dat"));
    EXPECT_NE(run(RunCsvExportCommand, {path("radio.dat")}).out.find("\n1,CALL,"),
              std::string::npos);
}

TEST_F(CsvCommands, UsageAndMissingFiles) {
    const struct {
        int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&);
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {RunCsvExportCommand, {}, 64},
        {RunCsvExportCommand, {"a.dat", "b.dat"}, 64},
        {RunCsvExportCommand, {"--lang"}, 64},
        {RunCsvImportCommand, {kReferenceList}, 64},  // no -o
        {RunCsvImportCommand, {kReferenceList, "-o"}, 64},
        {RunCsvImportCommand, {kReferenceList, "--frobnicate", "-o", "x.dat"}, 64},
        {RunCsvExportCommand, {"/nonexistent/file.dat"}, 66},
        {RunCsvImportCommand, {"/nonexistent/list.csv", "-o", "x.dat"}, 66},
        {RunCsvImportCommand, {fs::temp_directory_path().string(), "-o", "x.dat"}, 66},
        {RunCsvImportCommand,
         {kReferenceList, "--base", "/nonexistent/file.dat", "-o", "x.dat"},
         66},
        {RunCsvImportCommand,
         {kReferenceList, "--base", kReferenceList, "-o", "x.dat"},
         66},  // not a data file
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.command, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << ::testing::PrintToString(c.args);
        EXPECT_FALSE(r.err.empty());
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_FALSE(fs::exists("x.dat"));
}

}  // namespace
}  // namespace radiocps
