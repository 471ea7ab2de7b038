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

// Serves both as a source for exports and as an explicit --base, so the round trip below can be
// compared with it byte for byte.
const std::string kDefaultFile = RADIOCPS_SOURCE_DIR "/resources/Default_144430.dat";
const std::string kReferenceList = RADIOCPS_SOURCE_DIR "/tests/data/channels.csv";

struct CliRun {
    int exitCode;
    std::string out, err;
};

// Takes the command as a function pointer, so export and import share one way of capturing the
// exit code and both streams.
CliRun run(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
           std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = command(args, out, err);
    return {code, out.str(), err.str()};
}

// Each test works in its own folder, named after the process id and removed afterwards, so a check
// that nothing was written can look at the folder itself.
class CsvCommands : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("radiocps_csv_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const char* name) const { return (folder / name).string(); }
    // Binary mode keeps line ends as given. The file is closed when the temporary stream dies,
    // before the path is returned.
    std::string write(const char* name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    // A file that cannot be opened reads as an empty string, not as an error, so a missing output
    // shows up as a mismatch in the comparison.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

// Goes round once in each direction: data file to list to data file, and reference list to data
// file to list. Both comparisons are of whole files, so a byte changed outside the channels would
// fail the first one as well.
TEST_F(CsvCommands, ExportThenImportGivesTheFileBack) {
    const CliRun printed = run(RunCsvExportCommand, {kDefaultFile});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    // "Location," is nine characters long, hence the 9.
    EXPECT_EQ(printed.out.substr(0, 9), "Location,");

    ASSERT_EQ(run(RunCsvExportCommand, {kDefaultFile, "-o", path("list.csv")}).exitCode, 0);
    // The list written with -o has to be the same bytes as the one printed.
    EXPECT_EQ(read(path("list.csv")), printed.out);

    const CliRun imported =
        run(RunCsvImportCommand, {path("list.csv"), "--base", kDefaultFile, "-o", path("out.dat")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out, "6 rows imported into " + path("out.dat") + "\n");
    EXPECT_EQ(read(path("out.dat")), read(kDefaultFile));

    // Without --base the list goes onto the default data file.
    ASSERT_EQ(run(RunCsvImportCommand, {kReferenceList, "-o", path("ref.dat")}).exitCode, 0);
    // The expected text is the reference list itself, so that file must stay in exactly the form
    // the export writes, including number formats and line ends.
    EXPECT_EQ(run(RunCsvExportCommand, {path("ref.dat")}).out, read(kReferenceList));
}

// Three outcomes for lists with faults: too large and refused as a whole, errors that stop the
// import, and the same errors passed over with --skip-invalid. The strict run has to come before
// the lenient one, because both name the same output file and its absence is checked in between.
TEST_F(CsvCommands, BadListsWriteNothing) {
    // 1024 * 1024 + 1 is 1048577 bytes, one more than 1 MB, so this sits just past the limit. The
    // content is only newlines; the size alone must bring the refusal.
    const CliRun large =
        run(RunCsvImportCommand,
            {write("large.csv", std::string(1024 * 1024 + 1, '\n')), "-o", path("out.dat")});
    EXPECT_EQ(large.exitCode, 65);
    EXPECT_NE(large.err.find("larger than 1 MB"), std::string::npos) << large.err;

    // Row numbers count the header as row 1. So "1,145.0,ok" is row 2 and valid, "2,999.0,x" is
    // row 3 with a bad frequency, and "3,146.0,Zü" is row 4 with a bad name.
    const std::string bad =
        write("bad.csv", "Location,Frequency,Name\n1,145.0,ok\n2,999.0,x\n3,146.0,Zü\n");
    const CliRun strict = run(RunCsvImportCommand, {bad, "-o", path("out.dat")});
    EXPECT_EQ(strict.exitCode, 65);
    // Row 2 is valid, yet nothing may be written: without --skip-invalid one bad row holds back
    // the whole list.
    EXPECT_FALSE(fs::exists(path("out.dat")));
    EXPECT_NE(strict.err.find("row 3, Frequency"), std::string::npos) << strict.err;
    EXPECT_NE(strict.err.find("row 4, Name"), std::string::npos) << strict.err;
    // Both errors are reported in a single run, so the import must go on checking rows after the
    // first bad one.
    EXPECT_NE(strict.err.find("nothing written (2 errors)"), std::string::npos) << strict.err;

    const CliRun lenient = run(RunCsvImportCommand, {bad, "--skip-invalid", "-o", path("out.dat")});
    EXPECT_EQ(lenient.exitCode, 0) << lenient.err;
    // One row of three is left, so the message uses the singular "1 row", and the skipped rows are
    // named by the same numbers the strict run used.
    EXPECT_EQ(lenient.out, "1 row imported into " + path("out.dat") + "; skipped rows: 3 4\n");
    EXPECT_TRUE(fs::exists(path("out.dat")));
}

// A list from standard input, written through an output that is a link.
TEST_F(CsvCommands, ReadsStandardInputAndWritesThroughLinks) {
    std::ofstream(path("radio.dat"), std::ios::binary) << read(kDefaultFile);
    // The link target is relative, so it is resolved against the folder of the link and not the
    // working directory.
    fs::create_symlink("radio.dat", folder / "link.dat");
    std::istringstream list("Location,Name\n1,CALL\n");
    // std::cin is shared by the whole process, so its own buffer is kept here and put back after
    // the run. The list has to stay alive for as long as std::cin reads from its buffer.
    std::streambuf* const keyboard = std::cin.rdbuf(list.rdbuf());
    const CliRun imported =
        run(RunCsvImportCommand, {"-", "--base", kDefaultFile, "-o", path("link.dat")});
    // Restored before the ASSERT below, which returns from the test when it fails and would leave
    // std::cin pointing into the destroyed list.
    std::cin.rdbuf(keyboard);
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // An output written by renaming a new file over the link would fail here, since the link would
    // have become a plain file.
    EXPECT_TRUE(fs::is_symlink(folder / "link.dat"));
    // Reads the file behind the link by its own name, to show that the row arrived there.
    EXPECT_NE(run(RunCsvExportCommand, {path("radio.dat")}).out.find("\n1,CALL,"),
              std::string::npos);
}

// Another layout, placed and previewed: --dry-run prints the changes and the rows left out and
// writes nothing; the same options without it write what it printed.
TEST_F(CsvCommands, LayoutsPlacementAndDryRun) {
    const std::string directory = RADIOCPS_SOURCE_DIR "/tests/data/lists/repeater_directory.csv";
    // Shared by the preview and the real import, so that both runs place the same rows and their
    // results can be compared.
    const std::vector<std::string> near = {"--near", "42.30,-72.60", "--within", "30", "--at",
                                           "150"};
    std::vector<std::string> args = {directory, "--base", kDefaultFile, "--dry-run"};
    args.insert(args.end(), near.begin(), near.end());
    const CliRun dry = run(RunCsvImportCommand, args);
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    // The whole of stderr is compared. The counts add up to the 7 rows: 3 within 30 km, 3 farther,
    // and 1 without coordinates, which is row 8 in the list of rows left out, the header being row
    // 1.
    EXPECT_EQ(dry.err, directory +
                           ": read as a repeater directory export, 7 rows; 3 within 30 km, nearest "
                           "first (3 farther)\n" +
                           directory + ": warning: columns not known, ignored: STATUS, SPONSOR\n" +
                           directory +
                           ": warning: row 5, NEAR_CITY: \"Northampton\" cut to \"Northa\" (the "
                           "radio keeps six characters)\n");
    // --at 150 places the three rows that are left in channels 150, 151 and 152. The old value is
    // "(none)" because channel 150 is empty in the default file.
    EXPECT_TRUE(dry.out.starts_with("Channel\tField\tOld\tNew\n150\tRX Freq\t(none)\t147.00000\n"))
        << dry.out;
    EXPECT_NE(dry.out.find("\n152\tChName\t(none)\tW1ABC\n"), std::string::npos) << dry.out;
    EXPECT_TRUE(dry.out.ends_with("Rows left out:\nrow 8: no coordinates (LATITUDE, LONGITUDE), "
                                  "left out\n3 rows would be imported; nothing written\n"))
        << dry.out;
    // The folder is made empty in SetUp and no list has been written into it yet, so an empty
    // folder means the preview left no file behind, not even a temporary one.
    EXPECT_TRUE(fs::is_empty(folder));

    // The same options with -o in place of --dry-run. The rows read back below must match the
    // preview: 147.00000 in channel 150 and the name W1ABC in channel 152.
    args = {directory, "--base", kDefaultFile, "-o", path("near.dat")};
    args.insert(args.end(), near.begin(), near.end());
    const CliRun written = run(RunCsvImportCommand, args);
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, "3 rows imported into " + path("near.dat") + "\n");
    const std::string list = run(RunCsvExportCommand, {path("near.dat")}).out;
    // "Northampton" is stored as its first six characters, as the warning of the preview said.
    EXPECT_NE(list.find("\n150,Northa,147.000000,"), std::string::npos) << list;
    EXPECT_NE(list.find("\n152,W1ABC,146.940000,-,0.600000,"), std::string::npos) << list;

    // Any header through --map; a row with errors stops the import unless skipped.
    const std::string club = write("club.csv", "Kanal,Freq,Ton\n40,145.5,88.5\n41,300,\n");
    // Each pair in --map reads header=field, so a header in another language can be used without
    // being a known layout.
    const CliRun mapped = run(RunCsvImportCommand, {club, "--map", "Kanal=channel,Freq=rxFreq,Ton=txTone",
                                                    "--skip-invalid", "-o", path("club.dat")});
    ASSERT_EQ(mapped.exitCode, 0) << mapped.err;
    EXPECT_NE(mapped.err.find("read as the column mapping, 2 rows"), std::string::npos);
    EXPECT_NE(mapped.err.find("row 3, Freq: 300.000000 MHz is outside"), std::string::npos)
        << mapped.err;
    EXPECT_NE(run(RunCsvExportCommand, {path("club.dat")}).out.find("\n40,,145.500000,,0.000000,Tone,88.5,"),
              std::string::npos);
    // A preview returns the code the real import would have: 65 for the bad row, although nothing
    // was going to be written. The row left out is still printed on stdout.
    const CliRun strictDry = run(RunCsvImportCommand, {club, "--map", "Kanal=channel,Freq=rxFreq", "--dry-run"});
    EXPECT_EQ(strictDry.exitCode, 65) << strictDry.err;
    EXPECT_NE(strictDry.out.find("Rows left out:\nrow 3, Freq:"), std::string::npos) << strictDry.out;

    // A header of no layout names the layouts known.
    const CliRun unknown = run(RunCsvImportCommand, {club, "-o", path("x.dat")});
    EXPECT_EQ(unknown.exitCode, 65);
    EXPECT_NE(unknown.err.find("a dealer's table: Channel*, Rx freq*"), std::string::npos)
        << unknown.err;
    EXPECT_FALSE(fs::exists(path("x.dat")));
}

TEST_F(CsvCommands, UsageAndMissingFiles) {
    // 64 is expected for arguments that are wrong by themselves, and 66 for files that cannot be
    // read. Among the first are a channel past 199, --append together with --at, a latitude of 95,
    // --within without --near, and numbers such as inf, nan and -5, which can parse as floating
    // point and therefore need a range check.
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
        {RunCsvImportCommand, {kReferenceList, "--at", "200", "-o", "x.dat"}, 64},
        {RunCsvImportCommand, {kReferenceList, "--append", "--at", "5", "-o", "x.dat"}, 64},
        {RunCsvImportCommand, {kReferenceList, "--near", "95,0", "-o", "x.dat"}, 64},
        {RunCsvImportCommand, {kReferenceList, "--within", "5", "-o", "x.dat"}, 64},
        {RunCsvImportCommand, {kReferenceList, "--near", "1,2", "--within", "inf", "-o", "x.dat"},
         64},
        {RunCsvImportCommand, {kReferenceList, "--near", "nan,nan", "-o", "x.dat"}, 64},
        {RunCsvImportCommand, {kReferenceList, "--near", "1,2", "--within", "-5", "-o", "x.dat"},
         64},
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
        // Every failure has to explain itself on stderr and keep stdout empty, so a caller that
        // pipes the output never takes a message for data.
        EXPECT_FALSE(r.err.empty());
        EXPECT_TRUE(r.out.empty());
    }
    // "x.dat" is a relative name, so a file written by mistake would land in the working
    // directory. One check after the loop covers all cases.
    EXPECT_FALSE(fs::exists("x.dat"));
}

}  // namespace
}  // namespace radiocps
