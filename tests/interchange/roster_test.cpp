// Rosters: per-radio values read from a spreadsheet's CSV, checked whole against the file's
// image, and applied to it as an import of the row would be.
#include "interchange/roster.h"

#include <gtest/gtest.h>

#include "core/memory_layout.h"
#include "interchange/image_diff.h"
#include "interchange/json_export.h"
#include "tools/support/default_image.h"

namespace radiocps {
namespace {

MemoryImage Imported(const Json& document, const MemoryImage& base) {
    const ImportResult result = ImportImageJson(document.dump(), base);
    EXPECT_TRUE(result.ok()) << FormatImportErrors(result.errors);
    return result.image;
}

// A roster as a spreadsheet in a country with decimal commas saves it: ';', BOM, CRLF, empty
// columns after the last one used, an empty line at the end. Each row gives exactly the image an import of its values gives.
TEST(Roster, EachRowIsTheImportOfItsValues) {
    const MemoryImage base = BuildDefaultImage();
    const std::string text =
        "\xEF\xBB\xBF"
        "esn;dtmf.aniCode;fsk.idCode;channels[1].name;fiveTone.ids[2].id;fmRadio[3];vfos[1].wn;;\r\n"
        "SN-1;123;4*6;ALPHA;12AD0;101.5;Narrow;;\r\n"
        "SN-2;'007;007;\"B;2\";;;Wide;;\r\n"
        ";;;;;;\r\n";
    const RosterCheck check = ReadRoster(text, base);
    ASSERT_TRUE(check.ok()) << FormatRosterIssues(check.errors);
    EXPECT_TRUE(check.warnings.empty()) << FormatRosterIssues(check.warnings);
    ASSERT_EQ(check.roster.rows.size(), 2u);
    EXPECT_EQ(check.roster.key, RosterKey::Esn);
    EXPECT_EQ(check.roster.rows[1].line, 3);
    ASSERT_NE(check.roster.find("SN-2"), nullptr);
    EXPECT_EQ(check.roster.find("SN-3"), nullptr);

    const Json one = {{"dtmf", {{"aniCode", "123"}}},
                      {"fsk", {{"idCode", "4*6"}}},
                      {"channels", {{{"channel", 1}, {"name", "ALPHA"}}}},
                      {"fiveTone", {{"ids", {{{"no", 3}, {"id", "12AD0"}}}}}},
                      {"fmRadio", {"", "", "", "101.5"}},
                      {"vfos", {Json::object(), {{"wn", "Narrow"}}}}};
    const ImportResult first = ApplyRosterRow(check.roster, *check.roster.find("SN-1"), base);
    ASSERT_TRUE(first.ok()) << FormatImportErrors(first.errors);
    EXPECT_TRUE(first.image.bytes() == Imported(one, base).bytes())
        << FormatDiffText(DiffImages(Imported(one, base), first.image));
    EXPECT_EQ(FormatDiffText(DiffImages(base, first.image)).find("channels[0]"), std::string::npos);

    // The apostrophe a spreadsheet keeps "007" as text by is not part of the code; an empty
    // cell is the empty value export prints as "".
    const Json two = {{"dtmf", {{"aniCode", "007"}}},
                      {"fsk", {{"idCode", "007"}}},
                      {"channels", {{{"channel", 1}, {"name", "B;2"}}}},
                      {"fiveTone", {{"ids", {{{"no", 3}, {"id", ""}}}}}},
                      {"fmRadio", {"", "", "", ""}},
                      {"vfos", {Json::object(), {{"wn", "Wide"}}}}};
    const ImportResult second = ApplyRosterRow(check.roster, *check.roster.find("SN-2"), base);
    ASSERT_TRUE(second.ok()) << FormatImportErrors(second.errors);
    EXPECT_TRUE(second.image.bytes() == Imported(two, base).bytes());
}

// A 2-Tone decode row given whole: tone A with an empty tone B keeps A, onto an empty row and
// onto one holding other tones.
TEST(Roster, TwoToneRowGivenWholeIsStoredAsGiven) {
    MemoryImage base = BuildDefaultImage();
    const std::size_t row2 = layout::twoToneDecodeEntry(2);
    base.set(row2, 0x23), base.set(row2 + 1, 0x28);      // 900.0 Hz
    base.set(row2 + 2, 0x25), base.set(row2 + 3, 0x1C);  // 950.0 Hz
    const std::string text =
        "esn,twoTone.decode[0].toneA,twoTone.decode[0].toneB,twoTone.decode[1].toneA,"
        "twoTone.decode[1].toneB\n"
        "SN-1,1000.0,(empty),1000.0,(Empty)\n"
        "SN-2,1000.0,,1000.0,\n";
    const RosterCheck check = ReadRoster(text, base);
    ASSERT_TRUE(check.ok()) << FormatRosterIssues(check.errors);
    const ImportResult result = ApplyRosterRow(check.roster, check.roster.rows[0], base);
    ASSERT_TRUE(result.ok()) << FormatImportErrors(result.errors);
    const Json decode = ExportImageJson(result.image, kEnglish)["twoTone"]["decode"];
    for (int row : {0, 1}) {
        EXPECT_EQ(decode[row]["toneA"], "1000.0") << row;
        EXPECT_EQ(decode[row]["toneB"], "") << row;
    }
    // A blank cell keeps the file's value: row 1's B tone stays 950.0.
    const ImportResult kept = ApplyRosterRow(check.roster, check.roster.rows[1], base);
    ASSERT_TRUE(kept.ok()) << FormatImportErrors(kept.errors);
    EXPECT_EQ(ExportImageJson(kept.image, kEnglish)["twoTone"]["decode"][1]["toneB"], "950.0");
}

// A blank cell keeps the file's value (a blank rxFreq deletes nothing); "(empty)" clears, and
// roster-check says which rows clear or delete, which rows share an identity value, and which
// keys had blanks around them.
TEST(Roster, BlankKeepsAndEveryClearingAndSharedIdentityIsSaid) {
    const MemoryImage base = BuildDefaultImage();
    const RosterCheck check = ReadRoster(
        "esn,channels[1].rxFreq,channels[1].name,dtmf.aniCode\n"
        "SN-1,,,101\n"
        " SN-2 ,(empty),,101\n"
        "SN-3,,(empty),102\n",
        base);
    ASSERT_TRUE(check.ok()) << FormatRosterIssues(check.errors);
    EXPECT_EQ(FormatRosterIssues(check.warnings),
              "row 3, column esn: \" SN-2 \": blanks around the key are dropped\n"
              "row 3, column channels[1].rxFreq: (empty): deletes the channel\n"
              "row 4, column channels[1].name: (empty): empties the field\n"
              "row 3, column dtmf.aniCode: \"101\": the same as row 2: two radios would share one "
              "identity\n");
    const Json before = ExportImageJson(base, kEnglish);
    const auto apply = [&](const char* key) {
        const ImportResult r = ApplyRosterRow(check.roster, *check.roster.find(key), base);
        EXPECT_TRUE(r.ok()) << FormatImportErrors(r.errors);
        return ExportImageJson(r.image, kEnglish)["channels"];
    };
    EXPECT_EQ(apply("SN-1"), before["channels"]);  // blanks: channel 1 as in the file
    EXPECT_NE(apply("SN-2")[1]["channel"], 1);     // deleted
    EXPECT_EQ(apply("SN-3")[1]["name"], "");
}

// A spreadsheet saves its truth values as TRUE and FALSE, and may capitalise the key heading.
TEST(Roster, SpreadsheetTruthValuesAndHeadingsAreRead) {
    const MemoryImage base = BuildDefaultImage();
    const RosterCheck check =
        ReadRoster("ESN,optionalFeatures.amCheck\nA,TRUE\nB, False \nC,true\n", base);
    ASSERT_TRUE(check.ok()) << FormatRosterIssues(check.errors);
    EXPECT_EQ(check.roster.key, RosterKey::Esn);
    for (const auto& [key, value] : {std::pair{"A", true}, {"B", false}, {"C", true}}) {
        const ImportResult result = ApplyRosterRow(check.roster, *check.roster.find(key), base);
        ASSERT_TRUE(result.ok()) << FormatImportErrors(result.errors);
        EXPECT_TRUE(result.image.bytes() ==
                    Imported({{"optionalFeatures", {{"amCheck", value}}}}, base).bytes())
            << key;
    }
    EXPECT_EQ(ReadRoster(" Port ,dtmf.aniCode\n/dev/ttyUSB0,1\n", base).roster.key,
              RosterKey::Port);
}

// Every fault of a roster is found before any radio is touched, with its row and column.
TEST(Roster, FaultsNameRowAndColumn) {
    const MemoryImage base = BuildDefaultImage();
    struct Case {
        const char* text;
        int line;
        const char* column;
        const char* reason;  // a part of it
    };
    const Case cases[] = {
        {"serial,dtmf.aniCode\nA,123\n", 1, "serial", "esn"},
        {"esn,dtmf.aniKode\nA,123\n", 1, "dtmf.aniKode", "not a field path"},
        {"esn,dtmf.callList[16].code\nA,1\n", 1, "dtmf.callList[16].code", "not a field path"},
        {"esn,dtmf\nA,1\n", 1, "dtmf", "not a field path"},
        // A heading's control characters are shown escaped.
        {"esn,channels[0].name\x1b[2J\xc2\x9b\nE1,AB\n", 1, "channels[0].name\x1b[2J\xc2\x9b",
         "row 1, column channels[0].name\\x1B[2J\\x9B: not a field path"},
        {"esn,identity.esn\nA,1\n", 1, "identity.esn", "never written"},
        {"esn,fsk.idCode,fsk.idCode\nA,1,2\n", 1, "fsk.idCode", "twice"},
        {"esn,dtmf.aniCode\nA,123\nB,12a\n", 3, "dtmf.aniCode", "digits 0-9"},
        {"esn,fsk.idCode\nA,12\n", 2, "fsk.idCode", "3 characters"},
        {"esn,dtmf.sideTone\nA,Loud\n", 2, "dtmf.sideTone", "Off, On"},
        {"esn,optionalFeatures.amCheck\nA,yes\n", 2, "optionalFeatures.amCheck", "false"},
        {"esn,channels[150].name\nA,X\n", 2, "channels[150].name", ""},
        {"esn,dtmf.aniCode\nA,1\nA,2\n", 3, "esn", "first in row 2"},
        {"port,dtmf.aniCode\n,1\n", 2, "port", "no port"},
        {"esn,dtmf.aniCode,fsk.idCode\nA,1\n", 2, "", "has 2 cells"},
        {"esn,dtmf.aniCode\nA,1,9\n", 2, "", "beyond the last column"},
        {"esn,dtmf.aniCode,,\nA,1,,9\n", 2, "", "beyond the last column"},
        {"esn,,dtmf.aniCode\nA,,1\n", 1, "", "without a heading"},
        {"esn,dtmf.aniCode\nA,\"1\n", 2, "", "never closed"},
        // A spreadsheet saved in a legacy code page (GBK): named, not a crash.
        {"esn,channels[0].name\nA,\xb2\xe2\n", 2, "channels[0].name", "not UTF-8 text"},
        {"esn,dtmf.aniCode\nA,1\xb2\n", 2, "dtmf.aniCode", "not UTF-8 text"},
    };
    for (const Case& c : cases) {
        const RosterCheck check = ReadRoster(c.text, base);
        ASSERT_FALSE(check.ok()) << c.text;
        const RosterIssue& first = check.errors.front();
        EXPECT_EQ(first.line, c.line) << c.text;
        EXPECT_EQ(first.column, c.column) << c.text;
        EXPECT_NE(FormatRosterIssues(check.errors).find(c.reason), std::string::npos)
            << c.text << FormatRosterIssues(check.errors);
    }
}

// A spreadsheet reads "012" as the number 12 and writes it back so; 12 is a valid ANI code too,
// so the roster says which columns hold codes of different lengths, and no more.
TEST(Roster, CodesOfDifferentLengthsAreWarnedOf) {
    const MemoryImage base = BuildDefaultImage();
    const RosterCheck check =
        ReadRoster("esn,dtmf.aniCode,fsk.localName\nA,012,AB\nB,12,ABCD\nC,,X\n", base);
    ASSERT_TRUE(check.ok()) << FormatRosterIssues(check.errors);
    ASSERT_EQ(check.warnings.size(), 1u) << FormatRosterIssues(check.warnings);
    EXPECT_EQ(check.warnings[0].column, "dtmf.aniCode");
    EXPECT_NE(check.warnings[0].reason.find("leading zeros"), std::string::npos);
    const std::string chinese = FormatRosterIssues(
        ReadRoster("esn,dtmf.aniCode\nA,12a\n", base, kChinese).errors, kChinese);
    EXPECT_NE(chinese.find("第 2 行，列 dtmf.aniCode: \"12a\": 数字 0-9"), std::string::npos)
        << chinese;
}

// A roster made from an image for some radios reads back as those radios, each with the image
// unchanged, however a spreadsheet would take its codes.
TEST(Roster, MadeRosterReadsBackUnchanged) {
    MemoryImage base = BuildDefaultImage();
    base = Imported({{"dtmf", {{"aniCode", "012"}, {"pttIdBot", "0A*"}}},
                     {"fsk", {{"idCode", "007"}, {"localName", "UNIT 1"}}},
                     {"fiveTone", {{"ids", {{{"no", 1}, {"id", "00123"}}}}}}},
                    base);
    const std::string text = MakeRosterCsv(base, {"0042", "SN,2"});
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "esn,dtmf.aniCode,dtmf.pttIdBot,dtmf.pttIdEot,fsk.idCode,fsk.localName,"
              "fiveTone.ids[0].id");
    EXPECT_NE(text.find("'0042,'012,0A*,,'007,UNIT 1,'00123"), std::string::npos) << text;
    const RosterCheck check = ReadRoster(text, base);
    ASSERT_TRUE(check.ok()) << FormatRosterIssues(check.errors);
    ASSERT_EQ(check.roster.rows.size(), 2u);
    EXPECT_EQ(check.roster.rows[0].key, "0042");
    EXPECT_EQ(check.roster.rows[1].key, "SN,2");
    for (const RosterRow& row : check.roster.rows)
        EXPECT_TRUE(ApplyRosterRow(check.roster, row, base).image.bytes() == base.bytes());
}

// Each row goes to one radio only: a second radio reporting the same ESN is not written, nor is
// a radio without a row unless the file is to go to such radios; rows no radio took are named.
TEST(Roster, EachRowGoesToOneRadio) {
    const MemoryImage base = BuildDefaultImage();
    const RosterCheck check = ReadRoster("esn,dtmf.aniCode\nA,111\nB,222\nC,333\n", base);
    ASSERT_TRUE(check.ok());
    const Roster& roster = check.roster;
    for (bool fileForOthers : {false, true}) {
        RosterAssignment bench(roster, base, fileForOthers);
        const auto first = bench.assign(roster.find("B"), "port 1");
        ASSERT_TRUE(first.image.has_value());
        EXPECT_EQ(first.row, roster.find("B"));
        EXPECT_EQ(first.values, std::vector<std::string>{"222"});
        const auto twin = bench.assign(roster.find("B"), "port 2");
        EXPECT_FALSE(twin.image.has_value());
        EXPECT_EQ(twin.refusal, "roster row 3 already taken by port 1; not written");
        const auto stranger = bench.assign(nullptr, "port 3");
        EXPECT_EQ(stranger.image.has_value(), fileForOthers);
        if (fileForOthers) {
            EXPECT_TRUE(stranger.image->bytes() == base.bytes());
            EXPECT_EQ(stranger.values, std::vector<std::string>{"101"});
        } else {
            EXPECT_EQ(stranger.refusal, "not in roster");
        }
        EXPECT_EQ(bench.unused(),
                  (std::vector<const RosterRow*>{roster.find("A"), roster.find("C")}));
    }
}

}  // namespace
}  // namespace radiocps
