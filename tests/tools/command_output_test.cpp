// Where the commands write: output that cannot be written is a failure, and an -o file that is
// the command's own input is refused before anything is read or written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

#include "tools/support/csv_commands.h"
#include "tools/support/diff_command.h"
#include "tools/support/export_command.h"
#include "tools/support/import_command.h"
#include "tools/support/schema_command.h"

namespace radiocps {
namespace {

namespace fs = std::filesystem;
using CommandRun = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

// RADIOCPS_SOURCE_DIR has to be defined as a string literal, because it is joined to the path by
// placing the two literals side by side, with no + between them.
const std::string kDefaultFile = RADIOCPS_SOURCE_DIR "/resources/Default_144430.dat";

// A standard output on a full disk: nothing can be written.
struct FullBuffer : std::streambuf {
    // The buffer has no put area, so each character written ends up here, and the eof() returned
    // makes the ostream set badbit. A command can notice the failure only by looking at the state
    // of its stream.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

// Each command runs twice with the same arguments, first into a FullBuffer and then into a string
// stream. The second run has to return 0, which ties the first failure to the stream and not to
// the arguments or the data file.
TEST(CommandOutput, AStandardOutputThatCannotBeWrittenIsAFailure) {
    const struct Case {
        const char* name;
        CommandRun run;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"export", RunExportCommand, {kDefaultFile}, 73},
        {"export", RunExportCommand, {kDefaultFile, "--lang", "zh"}, 73},
        {"csv-export", RunCsvExportCommand, {kDefaultFile}, 73},
        {"schema", RunSchemaCommand, {}, 73},
        // Equal files print nothing as text, and still a document as JSON.
        {"diff", RunDiffCommand, {kDefaultFile, kDefaultFile, "--json"}, kDiffExitBadFile},
    };
    for (const Case& c : cases) {
        FullBuffer full;
        // The stream only borrows the buffer, so the buffer is declared first and outlives it.
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(c.run(c.args, out, err), c.status) << c.name;
        // rfind with start position 0 can match only at position 0, so this tests that stderr
        // begins with the message. Text after it is allowed.
        EXPECT_EQ(err.str().rfind(std::string("radiocps-cli ") + c.name +
                                      ": standard output cannot be written",
                                  0),
                  0u)
            << c.name << ": " << err.str();
        // The same command printing where it can succeeds.
        std::ostringstream fine, quiet;
        EXPECT_EQ(c.run(c.args, fine, quiet), 0) << c.name << ": " << quiet.str();
    }
}

// Gives each test a folder of its own with helpers to write and read whole files in binary, so
// that bytes can be compared before and after a command.
class OutputOverInput : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = fs::temp_directory_path() / ("radiocps_same_" + std::to_string(::getpid()));
        fs::create_directories(folder / "sub");
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string put(const char* name, const std::string& bytes) {
        const fs::path path = folder / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a command opens it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path folder;
};

// Every case passes its -o value last, so args.back() is the output as the user spelled it, while
// input is the file it really names. The refusal has to quote both spellings, return 64 and leave
// the bytes of the input as they were.
TEST_F(OutputOverInput, IsRefusedHoweverTheFileIsNamed) {
    std::ifstream in(kDefaultFile, std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(in), {}};
    const std::string dat = put("x.dat", image);
    const std::string json = put("doc.json", R"({"optionalFeatures": {}})");
    const std::string csv = put("list.csv", "Location,Frequency\n9,145.5\n");
    // A hard link is a second name for the same file with no path leading from one to the other.
    // Comparing resolved paths cannot find this case; the identity of the file has to be compared.
    fs::create_hard_link(csv, folder / "link.csv");
    // The text differs from dat but resolves to the same file, and it needs the "sub" folder made
    // in SetUp to resolve at all.
    const std::string spelled = (folder / "sub" / ".." / "x.dat").string();
    const struct Case {
        CommandRun run;
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {RunCsvExportCommand, {dat, "-o", dat}, dat},
        {RunCsvExportCommand, {dat, "-o", spelled}, dat},
        {RunImportCommand, {json, "--base", dat, "-o", json}, json},
        {RunCsvImportCommand, {csv, "--base", dat, "-o", csv}, csv},
        {RunCsvImportCommand, {csv, "--base", dat, "-o", (folder / "link.csv").string()}, csv},
    };
    for (const Case& c : cases) {
        const std::string before = read(c.input);
        std::ostringstream out, err;
        EXPECT_EQ(c.run(c.args, out, err), 64) << c.args[0] << " -o " << c.args.back();
        EXPECT_NE(err.str().find(c.args.back() + " is " + c.input + " itself"), std::string::npos)
            << err.str();
        EXPECT_EQ(read(c.input), before) << c.args.back();
    }
}

// The two imports run one after the other on the same file. The JSON document sets channel 9 and
// the CSV list channel 10, so finding both at the end shows that the second import read the result
// of the first before replacing it.
TEST_F(OutputOverInput, TheBaseMayBeTheOutput) {
    std::ifstream in(kDefaultFile, std::ios::binary);
    const std::string dat = put("x.dat", {std::istreambuf_iterator<char>(in), {}});
    const std::string json = put("doc.json", R"({"channels": [{"channel": 9, "rxFreq": "145.5"}]})");
    const std::string csv = put("list.csv", "Location,Frequency\n10,145.5\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunImportCommand({json, "--base", dat, "-o", dat}, out, err), 0) << err.str();
    EXPECT_EQ(RunCsvImportCommand({csv, "--base", dat, "-o", dat}, out, err), 0) << err.str();
    std::ostringstream list;
    ASSERT_EQ(RunCsvExportCommand({dat}, list, err), 0) << err.str();
    // The leading newline ties the number to the start of a row; without it "9," could match
    // inside another number or column.
    EXPECT_NE(list.str().find("\n9,"), std::string::npos) << list.str();
    EXPECT_NE(list.str().find("\n10,"), std::string::npos) << list.str();
}

}  // namespace
}  // namespace radiocps
