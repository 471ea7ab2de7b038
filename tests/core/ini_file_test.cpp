/*
 * The tests run the settings code at two levels. The text functions take the whole file as a
 * string and are driven by tables of inputs and expected results, so matching and editing are
 * checked without a disk. The path functions then work on a real Radio.INI in a temporary folder,
 * where creation, unchanged bytes and failed writes can be seen. Write cases are compared byte for
 * byte and, at text level, also read back through the reader.
 */
#include "core/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/core/temp_folder.h"

namespace radiocps {
namespace {

using testing::ReadAll;
using testing::TempFolder;
using testing::WriteText;

TEST(IniRead, MatchesSectionsAndKeysAsThePrivateProfileFunctionsDo) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        const char* value;
    };
    // A missing key, a missing section and a key with nothing after the equals sign all read as an
    // empty text, so a caller cannot tell them apart. Blanks are trimmed before the quotes are
    // looked at: " 'X Y' " gives X Y.
    const Case cases[] = {
        {"[Setup]\nSoftName=radiocps\n", "Setup", "SoftName", "radiocps"},
        {"[setup]\nsoftname = radiocps  \n", "Setup", "SoftName", "radiocps"},  // case and blanks
        {"[Setup]\nDate=2026-12-01\n", "Setup", "Date ", "2026-12-01"},  // "Date " finds "Date"
        {"[Setup]\nDate =2026-12-01\n", "Setup", "Date ", "2026-12-01"},
        {"[ Setup ]\nLang=1\n", "Setup", "Lang", "1"},
        {"\xEF\xBB\xBF[Setup]\nLang=1\n", "Setup", "Lang", "1"},    // byte-order mark
        {"[Setup]\r\nLang=1\r\nPort=2\r\n", "Setup", "Lang", "1"},  // CRLF
        {"[Setup]\nComInterval[ms]=30\n", "Setup", "ComInterval[ms]", "30"},
        {"[Setup]\n;Lang=1\nLang=0\n", "Setup", "Lang", "0"},  // a comment is no key
        {"[Setup]\nName=a=b\n", "Setup", "Name", "a=b"},
        {"[Setup]\nLang=\n", "Setup", "Lang", ""},
        {"[Setup]\nLang=\"1\"\n", "Setup", "Lang", "1"},  // quotes around a value are dropped
        {"[Setup]\nSoftName= 'X Y' \n", "Setup", "SoftName", "X Y"},
        {"[Setup]\nSoftName=\"\"\n", "Setup", "SoftName", ""},
        {"[Setup]\nSoftName=\"X'\n", "Setup", "SoftName", "\"X'"},  // no pair: kept as written
        {"[Setup]\nSoftName=\"\n", "Setup", "SoftName", "\""},
        {"[Setup]\nSoftName=a \"b\"\n", "Setup", "SoftName", "a \"b\""},
        {"[Other]\nLang=1\n[Setup]\nPort=2\n", "Setup", "Lang", ""},  // another section's key
        {"[Setup]\nPort=2\n[Other]\nLang=1\n", "Setup", "Lang", ""},
        {"Lang=1\n[Setup]\n", "Setup", "Lang", ""},
        {"", "Setup", "Lang", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadSettingFromText(c.text, c.section, c.key), c.value);
    }
    // A NUL inside the value: the file text holds it, the result does not.
    const std::string withNul("[Setup]\nSoftName=ra\0dio\n", 24);
    // withNul is built with an explicit length of 24 (8 for the section line, 9 for "SoftName=", 7
    // for the rest), because a string made from the literal alone would end at the NUL.
    EXPECT_EQ(ReadSettingFromText(withNul, "Setup", "SoftName"), "radio");
}

TEST(IniWrite, ChangesOnlyTheKeysLineOrAddsOne) {
    struct Case {
        const char* name;
        // Held as std::string, not const char*, because one expected text is built by
        // concatenation and must outlive the expression that makes it.
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    // The section holds a lower-case "lang" and ends in a blank line. Writing "Lang" therefore has
    // to match without regard to case and leaves the caller's spelling, while a new key has to go
    // before the blank line, not after it.
    const std::string crlf =
        "; radio settings\r\n[Setup]\r\nSoftName = "
        "radiocps\r\nlang=0\r\n\r\n[Ports]\r\n1=/dev/ttyUSB0\r\n";
    const Case cases[] = {
        {"existing key, CRLF", crlf, "Setup", "Lang", "1",
         "; radio settings\r\n[Setup]\r\nSoftName = "
         "radiocps\r\nLang=1\r\n\r\n[Ports]\r\n1=/dev/ttyUSB0\r\n"},
        {"new key goes to the end of its section", crlf, "Setup", "Port", "3",
         "; radio settings\r\n[Setup]\r\nSoftName = radiocps\r\nlang=0\r\nPort=3\r\n\r\n[Ports]\r\n"
         "1=/dev/ttyUSB0\r\n"},
        {"new section goes to the end", crlf, "New", "Key", "v", crlf + "[New]\r\nKey=v\r\n"},
        {"last line without a line break", "[Setup]\nLang=0", "Setup", "Port", "1",
         "[Setup]\nLang=0\nPort=1\n"},
        {"byte-order mark is kept", "\xEF\xBB\xBF[Setup]\nLang=0\n", "Setup", "Lang", "1",
         "\xEF\xBB\xBF[Setup]\nLang=1\n"},
        {"key of the same name elsewhere stays", "[Other]\nLang=5\n[Setup]\nLang=0\n", "Setup",
         "Lang", "1", "[Other]\nLang=5\n[Setup]\nLang=1\n"},
        {"empty file", "", "Setup", "Lang", "1", "[Setup]\nLang=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string after = WriteSettingToText(c.before, c.section, c.key, c.value);
        EXPECT_EQ(after, c.after);
        // Reading back shows that the writer's output is found by the reader's own matching rules.
        EXPECT_EQ(ReadSettingFromText(after, c.section, c.key), c.value);
    }
}

TEST(IniFile, WritingCreatesTheFileAndKeepsEveryOtherByte) {
    TempFolder folder;
    const std::string path = folder.file("Radio.INI");
    EXPECT_EQ(ReadSetting("Setup", "Lang", path), "");
    EXPECT_FALSE(std::filesystem::exists(path)) << "reading creates nothing";

    ASSERT_TRUE(WriteSetting("Setup", "Lang", "1", path));
    EXPECT_EQ(ReadSetting("Setup", "Lang", path), "1");

    // The blank in "Date =", the CRLF breaks and the closing comment are details that a parse and
    // rewrite of the whole file would easily lose.
    const std::string text =
        "[Setup]\r\nSoftName=radiocps\r\nDate =2026-12-01\r\nLang=1\r\n\r\n; end\r\n";
    WriteText(path, text);
    ASSERT_TRUE(WriteSetting("Setup", "Lang", "0", path));
    std::string expected = text;
    expected.replace(expected.find("Lang=1"), 6, "Lang=0");
    EXPECT_EQ(ReadAll(path), expected);
    // Writing the value that is already there must change nothing, in particular not add a second
    // Lang line.
    ASSERT_TRUE(WriteSetting("Setup", "Lang", "0", path));
    EXPECT_EQ(ReadAll(path), expected);
}

TEST(IniFile, AnUnwritableFileIsReportedAndNothingIsCreated) {
    TempFolder folder;
    WriteText(folder.file("plain"), "x");
    // A regular file stands where the path needs a folder, so opening fails even for root, which a
    // permission bit would not stop.
    EXPECT_FALSE(WriteSetting("Setup", "Lang", "1", folder.file("plain/Radio.INI")));
    EXPECT_EQ(ReadAll(folder.file("plain")), "x");
}

// The settings are written back at exit without anyone looking at the result: a write that
// fails half way (a full disk) must not leave a truncated Radio.INI behind.
TEST(IniFile, AWriteThatFailsHalfWayKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder.file("Radio.INI");
    // The text is 225 bytes long (8 + 9 + 200 + 8), well past the limit of 64 below, so the write
    // is bound to break off part of the way.
    const std::string text = "[Setup]\nSoftName=" + std::string(200, 'x') + "\nLang=0\n";
    WriteText(path, text);

    const bool written =
        testing::WithFileSizeLimit(64, [&] { return WriteSetting("Setup", "Lang", "1", path); });

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(path), text);
}

}  // namespace
}  // namespace radiocps
