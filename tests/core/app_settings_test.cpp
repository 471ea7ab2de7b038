/*
 * Pins down how the [Setup] keys of an INI file become AppSettings and how they go back. Reading
 * must cope with a missing file and malformed values by falling back to defaults, while writing
 * may touch only Lang and Port. The tests work on files in folders of their own, and the last one
 * checks how the program's folder is derived from its path.
 */
#include "core/app_settings.h"

#include <gtest/gtest.h>

#include "core/ini_file.h"
#include "tests/core/temp_folder.h"

namespace radiocps {
namespace {

using testing::ReadAll;
using testing::TempFolder;
using testing::WriteText;

// Callers pass only the key lines, as the section header is added here. The settings are returned
// by value and outlive the local folder.
AppSettings ReadFromText(const std::string& setupLines) {
    TempFolder folder;
    WriteText(folder.file("Radio.INI"), "[Setup]\n" + setupLines);
    return ReadSettings(folder.file("Radio.INI"));
}

TEST(AppSettingsTest, AMissingFileGivesEmptyTextsAndDefaults) {
    TempFolder folder;
    const AppSettings s = ReadSettings(folder.file("Radio.INI"));
    EXPECT_EQ(s.SoftName, "");
    EXPECT_EQ(s.ReleaseDate, "");
    EXPECT_EQ(s.Lang, 0);
    EXPECT_EQ(s.Port, 0);
    EXPECT_EQ(s.ComInterval, 30);
    EXPECT_EQ(s.ComRecvCount, 33);
}

TEST(AppSettingsTest, ReadsTheSixKeys) {
    // "Date " and "ComRecvCount " have a space before the equals sign, which the reader must
    // accept.
    const AppSettings s = ReadFromText(
        "SoftName=radiocps\nDate =2026-12-15\nLang=1\nPort=7\nComInterval[ms]=25\nComRecvCount "
        "=40\n");
    EXPECT_EQ(s.SoftName, "radiocps");
    EXPECT_EQ(s.ReleaseDate, "2026-12-15");
    EXPECT_EQ(s.Lang, 1);
    EXPECT_EQ(s.Port, 7);
    EXPECT_EQ(s.ComInterval, 25);
    EXPECT_EQ(s.ComRecvCount, 40);
}

TEST(AppSettingsTest, OddValuesFallBackSafely) {
    struct Case {
        const char* text;
        int lang;    // as read from "Lang"
        int port;    // as read from "Port"
        int timing;  // as read from "ComInterval[ms]", falling back to 30
    };
    // Leading digits count, so "12.7" reads as 12. Lang takes only 0 or 1, Port refuses 256 but
    // the interval accepts it, and an interval of 0 falls back to 30.
    const Case cases[] = {
        {"1", 1, 1, 1},      {"0", 0, 0, 30},     {"2", 0, 2, 2},   {"", 0, 0, 30},
        {"abc", 0, 0, 30},   {"1x", 1, 1, 1},     {"-1", 0, 0, 30}, {"256", 0, 0, 256},
        {"12.7", 0, 12, 12}, {"40000", 0, 0, 30}, {" 5 ", 0, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string v = c.text;
        const AppSettings s = ReadFromText("Lang=" + v + "\nPort=" + v + "\nComInterval[ms]=" + v +
                                           "\nComRecvCount =" + v + "\n");
        EXPECT_EQ(s.Lang, c.lang);
        EXPECT_EQ(s.Port, c.port);
        EXPECT_EQ(s.ComInterval, c.timing);
        // An expected 30 is taken to mean a fallback, where the count has its own default of 33. A
        // case whose text is a valid "30" would therefore need another check.
        EXPECT_EQ(s.ComRecvCount, c.timing == 30 ? 33 : c.timing);
    }
}

TEST(AppSettingsTest, WritingBackChangesOnlyLangAndPort) {
    TempFolder folder;
    const std::string path = folder.file("Radio.INI");
    // CRLF line ends, the odd spacing and the [Ports] section are there to show that they survive
    // the write byte for byte.
    const std::string before =
        "[Setup]\r\nSoftName=radiocps\r\nDate =2026-12-15\r\nLang=0\r\nPort=1\r\n"
        "ComInterval[ms]=30\r\nComRecvCount =33\r\n\r\n[Ports]\r\n1=/dev/ttyUSB0\r\n";
    WriteText(path, before);
    AppSettings s = ReadSettings(path);
    s.Lang = 1;
    s.Port = 12;
    ASSERT_TRUE(WriteSettings(s, path));

    std::string expected = before;
    expected.replace(expected.find("Lang=0"), 6, "Lang=1");
    // Finds the key and not "[Ports]", where an "s" follows; the line grows by one character.
    expected.replace(expected.find("Port=1"), 6, "Port=12");
    EXPECT_EQ(ReadAll(path), expected);
    const AppSettings again = ReadSettings(path);
    EXPECT_EQ(again.Lang, 1);
    EXPECT_EQ(again.Port, 12);
    EXPECT_EQ(again.SoftName, "radiocps");
}

// Only the two written keys appear, with plain LF line ends; the other fields of AppSettings are
// not added.
TEST(AppSettingsTest, WritingBackCreatesAMissingFile) {
    TempFolder folder;
    AppSettings s;
    s.Lang = 1;
    s.Port = 3;
    ASSERT_TRUE(WriteSettings(s, folder.file("Radio.INI")));
    EXPECT_EQ(ReadAll(folder.file("Radio.INI")), "[Setup]\nLang=1\nPort=3\n");
}

TEST(AppSettingsTest, TheProgramFolderEndsInExactlyOneSeparator) {
    // The three cases are a normal path, a program in the root, which must not give "//", and a
    // bare name, which gives the current folder.
    EXPECT_EQ(AppFolderOf("/opt/radiocps/radiocps"), "/opt/radiocps/");
    EXPECT_EQ(AppFolderOf("/radiocps"), "/");
    EXPECT_EQ(AppFolderOf("radiocps"), "./");
    const std::string current = CurrentAppFolder();
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back(), '/');
    EXPECT_NE(current.substr(0, current.size() - 1).back(), '/');
}

}  // namespace
}  // namespace radiocps
