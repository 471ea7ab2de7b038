// radiocps-cli print: the channel sheet of a data file as a PDF file, without windows.
#include "tools/support/print_command.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <sstream>

#include "tests/support/pdf_tools.h"

namespace radiocps {
namespace {

// Adjacent string literals are joined at compile time, so RADIOCPS_SOURCE_DIR must expand to a
// quoted literal.
const std::string kDefaultFile = RADIOCPS_SOURCE_DIR "/resources/Default_144430.dat";

struct PrintRun {
    int exitCode;
    std::string out, err;
};

// Calls the command in this process with string streams for its output and errors, so a test can
// check the exit code and both texts without starting the binary.
PrintRun runPrint(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunPrintCommand(args, out, err);
    return {code, out.str(), err.str()};
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(PrintCommand, WritesTheSheetInTheLanguageAndPaperAsked) {
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("sheet.pdf").toStdString();
    const PrintRun run = runPrint({kDefaultFile, "-o", pdf, "--lang", "zh", "--paper", "letter"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.empty());
    const std::string text = testing::PdfText(pdf);
    EXPECT_TRUE(contains(text, "信道信息")) << text;
    for (const char* rx : {"136.02500", "173.98750", "469.98750"})
        EXPECT_TRUE(contains(text, rx)) << rx;
    // The paper size does not show in the extracted text, so it is checked in the document's
    // properties instead.
    EXPECT_TRUE(contains(testing::PdfInfo(pdf), "(letter)"));

    // "-o -": the same sheet on standard output, and no file named "-".
    const PrintRun piped = runPrint({kDefaultFile, "-o", "-", "--lang", "zh"});
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_TRUE(piped.out.starts_with("%PDF-"));
    const std::string copy = dir.filePath("piped.pdf").toStdString();
    // Binary mode keeps the PDF bytes unchanged. The unnamed stream is destroyed at the end of
    // this statement, which flushes and closes the file before PdfText opens it by path.
    std::ofstream(copy, std::ios::binary) << piped.out;
    EXPECT_TRUE(contains(testing::PdfText(copy), "信道信息"));
    // The path is relative, so this looks in the working directory of the test; a file named "-"
    // already there would fail it too.
    EXPECT_FALSE(std::filesystem::exists("-"));
}

TEST(PrintCommand, RefusesWhatItCannotDo) {
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("sheet.pdf").toStdString();
    const std::string missing = dir.filePath("missing.dat").toStdString();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    // The exit codes follow sysexits.h: 64 is a usage error, 66 an input that cannot be opened, 73
    // an output that cannot be created.
    const Case cases[] = {
        {{}, 64, "no data file"},
        {{kDefaultFile}, 64, "no output file"},
        {{kDefaultFile, "-o", pdf, "--lang", "fr"}, 64, "--lang takes en or zh"},
        {{kDefaultFile, "-o", pdf, "--paper", "a3"}, 64, "--paper takes a4 or letter"},
        {{kDefaultFile, "-o", pdf, "--colour"}, 64, "unexpected argument '--colour'"},
        {{missing, "-o", pdf}, 66, "missing.dat"},
        {{kDefaultFile, "-o", dir.filePath("no/such/folder.pdf").toStdString()}, 73, "folder.pdf"},
    };
    for (const Case& c : cases) {
        const PrintRun run = runPrint(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.says;
        EXPECT_TRUE(contains(run.err, c.says)) << run.err;
        // The cases share one pdf path, so a file left by one refusal also fails the cases after
        // it.
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pdf))) << c.says;
    }
}

}  // namespace
}  // namespace radiocps

namespace radiocps {
namespace {

// On a plain terminal (no display, no runtime folder) the tool says nothing but its own words.
TEST(PrintCommand, SaysNothingOfItsOwnOnAPlainTerminal) {
    // Runs the real binary, because text that a library writes straight to the process's standard
    // error would bypass the string streams of runPrint.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(name);
    QProcess cli;
    cli.setProcessEnvironment(env);
    cli.start(RADIOCPS_BIN_DIR "/radiocps-cli",
              {"print", QString::fromStdString(kDefaultFile), "-o", pdf});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0);
    // The comparison is exact, so even one Qt warning, such as the one about an unset
    // XDG_RUNTIME_DIR, fails the test.
    EXPECT_EQ(cli.readAllStandardError().toStdString(), "");
    EXPECT_EQ(cli.readAllStandardOutput().toStdString(), "");
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

}  // namespace
}  // namespace radiocps
