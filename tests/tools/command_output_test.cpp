// Where the commands write: output that cannot be written is a failure.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "tools/support/csv_commands.h"
#include "tools/support/diff_command.h"
#include "tools/support/export_command.h"
#include "tools/support/schema_command.h"

namespace radiocps {
namespace {

using CommandRun = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

const std::string kDefaultFile = RADIOCPS_SOURCE_DIR "/resources/Default_144430.dat";

// A standard output on a full disk: nothing can be written.
struct FullBuffer : std::streambuf {
    int_type overflow(int_type) override { return traits_type::eof(); }
};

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
        {"diff", RunDiffCommand, {kDefaultFile, kDefaultFile}, kDiffExitBadFile},
        {"diff", RunDiffCommand, {kDefaultFile, kDefaultFile, "--json"}, kDiffExitBadFile},
    };
    for (const Case& c : cases) {
        FullBuffer full;
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(c.run(c.args, out, err), c.status) << c.name;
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

}  // namespace
}  // namespace radiocps
