// A write with a roster: which row each radio takes, when it is told, and how a roster's
// changes between two readings and the rows no radio took are worded.
#include "link/roster_run.h"

#include <gtest/gtest.h>

#include "core/data_file.h"
#include "link/roster_file.h"

namespace radiocps {
namespace {

// Loads the stock image from the source tree as the base for the rosters. ReadImageFile gives a
// value only on an error, hence the EXPECT_FALSE.
MemoryImage Base() {
    MemoryImage image;
    EXPECT_FALSE(
        ReadImageFile(RADIOCPS_SOURCE_DIR "/resources/Default_144430.dat", image.bytes(), 0));
    return image;
}

// Parses a roster that is meant to be valid. Should it not be, the test fails with the issues
// listed but goes on with whatever was parsed.
Roster RosterOf(const std::string& text, const MemoryImage& base) {
    RosterCheck check = ReadRoster(text, base);
    EXPECT_TRUE(check.ok()) << FormatRosterIssues(check.errors);
    return check.roster;
}

// One event of a run: radio `radio` reports `esn`, or ends (esn none).
struct Event {
    std::size_t radio;
    std::optional<std::string> esn;
    std::vector<std::size_t> decided;  // the radios decided by it
};

struct Expected {
    int row;  // the roster line taken; 0: none
    RosterRefusal refusal;
    bool image;
};

struct RunCase {
    const char* name;
    std::string roster;
    bool fileForOthers;
    std::vector<Event> events;
    std::vector<std::optional<Expected>> radios;  // none: never decided
};

// Three radios on Com 1-3 (devices /dev/a, /dev/b, /dev/c).
TEST(RosterRun, TakesRowsByEsnOnceEveryRadioHasReportedAndRefusesOneEsnTwice) {
    const std::string byEsn = "esn,dtmf.aniCode\nSN-1,101\nSN-2,102\nSN-3,103\n";
    const std::string byPort = "port,dtmf.aniCode\n/dev/b,202\n/dev/a,201\n";
    using R = RosterRefusal;
    // With a roster by ESN no radio is decided until the last one has reported or ended, because a
    // later radio could still report an ESN already seen. In the first case radios 0 and 2 report
    // and get nothing; radio 1 then decides 0, 1 and 2 together. A roster by port has no such
    // doubt, so each report decides its own radio.
    const RunCase cases[] = {
        {"each radio its own row, told when the last reports",
         byEsn,
         false,
         {{0, "SN-2", {}}, {2, "SN-1", {}}, {1, "SN-3", {0, 1, 2}}},
         {Expected{3, R::None, true}, Expected{4, R::None, true}, Expected{2, R::None, true}}},
        {"two radios of one ESN are both refused, the third is written",
         byEsn,
         false,
         {{0, "SN-1", {}}, {1, "SN-2", {}}, {2, "SN-1", {0, 1, 2}}},
         {Expected{0, R::SameEsn, false}, Expected{3, R::None, true},
          Expected{0, R::SameEsn, false}}},
        {"one ESN twice that no row names: nothing to tell apart, others get the file",
         byEsn,
         true,
         {{0, "SN-9", {}}, {1, "SN-9", {}}, {2, "SN-1", {0, 1, 2}}},
         {Expected{0, R::None, true}, Expected{0, R::None, true}, Expected{2, R::None, true}}},
        {"one ESN twice that no row names, no file for others: not in roster",
         byEsn,
         false,
         {{0, "SN-9", {}}, {1, "SN-9", {}}, {2, "SN-1", {0, 1, 2}}},
         {Expected{0, R::NotInRoster, false}, Expected{0, R::NotInRoster, false},
          Expected{2, R::None, true}}},
        {"one ESN twice that a row names is refused even when others get the file",
         byEsn,
         true,
         {{0, "SN-2", {}}, {1, "SN-2", {}}, {2, "SN-7", {0, 1, 2}}},
         {Expected{0, R::SameEsn, false}, Expected{0, R::SameEsn, false},
          Expected{0, R::None, true}}},
        {"a radio that ends without an ESN lets the others go on",
         byEsn,
         false,
         {{1, "SN-2", {}}, {0, std::nullopt, {}}, {2, std::nullopt, {1}}},
         {std::nullopt, Expected{3, R::None, true}, std::nullopt}},
        {"no row and no file for others: not in roster; a blank ESN is no ESN shared",
         byEsn,
         false,
         {{0, "", {}}, {1, "", {}}, {2, "SN-8", {0, 1, 2}}},
         {Expected{0, R::NotInRoster, false}, Expected{0, R::NotInRoster, false},
          Expected{0, R::NotInRoster, false}}},
        {"by port each radio is told at once, whatever the ESNs",
         byPort,
         false,
         {{1, "SN-1", {1}}, {0, "SN-1", {0}}, {2, "SN-5", {2}}},
         {Expected{3, R::None, true}, Expected{2, R::None, true},
          Expected{0, R::NotInRoster, false}}},
    };
    const MemoryImage base = Base();
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Roster roster = RosterOf(c.roster, base);
        // The last argument matches a roster's port key to a device. Here they must be equal; the
        // port names serve for the texts only.
        RosterRun run(
            roster, base, c.fileForOthers,
            {{"Com 1", "/dev/a"}, {"Com 2", "/dev/b"}, {"Com 3", "/dev/c"}},
            [](const std::string& key, const std::string& device) { return key == device; });
        // Events are played in order, and the returned list must match exactly: deciding a radio
        // too early fails just as deciding it too late does.
        for (const Event& e : c.events)
            EXPECT_EQ(e.esn ? run.reported(e.radio, *e.esn) : run.ended(e.radio), e.decided)
                << "radio " << e.radio;
        for (std::size_t i = 0; i < c.radios.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(run.decided(i), c.radios[i].has_value());
            // A radio that ended without an ESN is never decided, so it has no choice to look at.
            if (!c.radios[i]) continue;
            const RosterChoice& got = run.choice(i);
            EXPECT_EQ(got.row ? got.row->line : 0, c.radios[i]->row);
            EXPECT_EQ(got.refusal, c.radios[i]->refusal) << got.reason;
            EXPECT_EQ(got.image.has_value(), c.radios[i]->image);
            if (got.refusal == R::SameEsn) {
                EXPECT_NE(got.reason.find("report the same ESN"), std::string::npos) << got.reason;
                EXPECT_NE(got.reason.find("not written"), std::string::npos) << got.reason;
            }
        }
    }
}

// Both radios of one ESN are named to each, in the program's language; the row they share is
// one no radio took.
TEST(RosterRun, TheRefusalOfOneEsnTwiceNamesBothPorts) {
    const MemoryImage base = Base();
    const Roster roster = RosterOf("esn,dtmf.aniCode\nSN-1,101\n", base);
    for (int lang : {kEnglish, kChinese}) {
        // The matcher is left empty, as this roster is keyed by ESN and not by port.
        RosterRun run(roster, base, false, {{"Com 1", "/dev/a"}, {"Com 4", "/dev/d"}}, {}, lang);
        // Com 4 reports first, yet the text names Com 1 first: the order follows the ports, not
        // the reports.
        run.reported(1, "SN-1");
        run.reported(0, "SN-1");
        EXPECT_EQ(run.choice(0).reason,
                  lang == kEnglish
                      ? "Com 1 and Com 4 report the same ESN (SN-1): the roster "
                        "cannot tell them apart; not written"
                      : "Com 1 和 Com 4 报告相同的 ESN（SN-1）：名册无法区分它们；未写入");
        EXPECT_EQ(run.choice(1).reason, run.choice(0).reason);
        // Both radios named the SN-1 row but neither was given it, so it still counts as unused.
        ASSERT_EQ(run.unused().size(), 1u);
    }
}

// The rows no radio took: listed while few, counted and cut when many, in the window's
// language and on the command line.
TEST(RosterRun, RowsNoRadioTookAreSummarisedWhenMany) {
    // Index i gets line i + 6 and ESN "SN-" with i + 5, so the first row is row 6 with SN-5. The
    // two numbers differ so that a mix-up shows in the text.
    std::vector<RosterRow> rows(9996);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {int(i) + 6, "SN-" + std::to_string(i + 5), {}};
    std::vector<const RosterRow*> many, two;
    // These pointers refer into rows, which must not grow from here on.
    for (const RosterRow& row : rows) many.push_back(&row);
    two = {&rows[0], &rows[1]};
    EXPECT_EQ(UnusedRowsLine(two, kEnglish),
              "Roster rows no radio took: row 6 (SN-5), row 7 (SN-6)");
    // The limit sets how many rows are named, while the count in front covers the whole list; the
    // ellipsis marks the cut.
    EXPECT_EQ(UnusedRowsLine(many, kEnglish, 2),
              "9,996 roster rows no radio took; first: row 6 (SN-5), row 7 (SN-6), …");
    EXPECT_EQ(UnusedRowsLine(many, kChinese, 1),
              "9,996 个名册行未被使用；前几行：第 6 行 (SN-5)，…");
    // With no unused rows the line is empty, without even the heading.
    EXPECT_EQ(UnusedRowsLine({}, kEnglish), "");
    EXPECT_EQ(UnusedRowsLines(two), "roster rows no radio took:\n  row 6: SN-5\n  row 7: SN-6\n");
    EXPECT_EQ(UnusedRowsLines(many, 2),
              "9,996 roster rows no radio took; the first 2:\n  row 6: SN-5\n  row 7: SN-6\n");
    // The counts sit on both sides of the first comma, 999 and 1,000, and reach a number that
    // needs two.
    for (const auto& [count, text] : std::vector<std::pair<std::size_t, std::string>>{
             {0, "0"}, {999, "999"}, {1000, "1,000"}, {9996, "9,996"}, {1234567, "1,234,567"}})
        EXPECT_EQ(GroupedCount(count), text);
}

// Two readings of a roster edited in a spreadsheet between them: each row added, removed and
// each cell changed, by key, whatever the rows' order.
TEST(RosterFile, ChangesBetweenTwoReadingsAreListedByKey) {
    const MemoryImage base = Base();
    const Roster before =
        RosterOf("esn,dtmf.aniCode,fsk.idCode\nSN-1,101,111\nSN-2,102,112\nSN-3,103,113\n", base);
    const Roster after =
        RosterOf("esn,dtmf.aniCode,fsk.localName\nSN-4,104,D\nSN-2,102,B\nSN-1,109,A\n", base);
    const RosterChanges changes = CompareRosters(before, after);
    // SN-2 keeps its code 102 and isn't listed, although its localName is new: cells are compared
    // only in columns that both readings have. SN-1 moved from row 2 to row 4 and is listed for
    // its changed code alone. Row numbers are those of the later reading, except for a removed
    // row, which is given its old one.
    EXPECT_EQ(FormatRosterChanges(changes, kEnglish),
              "column fsk.localName added\n"
              "column fsk.idCode removed\n"
              "row 2 (SN-4) added\n"
              "SN-3 (was row 4) removed\n"
              "row 4 (SN-1): dtmf.aniCode \"101\" → \"109\"\n");
    EXPECT_TRUE(CompareRosters(after, after).empty());
    // Many issues are cut the same way.
    std::vector<RosterIssue> issues(12, RosterIssue{3, "dtmf.aniCode", "\"101\"", "the same"});
    EXPECT_EQ(FormatFirstRosterIssues(issues, kEnglish, 1),
              "row 3, column dtmf.aniCode: \"101\": the same\n… and 11 more\n");
    // With the limit equal to the 12 issues nothing is cut, so the closing line about further ones
    // must be absent.
    EXPECT_EQ(FormatFirstRosterIssues(issues, kChinese, 12).find("另有"), std::string::npos);
    // Many changes are cut, with how many more there are.
    EXPECT_EQ(FormatRosterChanges(changes, kEnglish, 2),
              "column fsk.localName added\ncolumn fsk.idCode removed\n… and 3 more changes\n");
}

}  // namespace
}  // namespace radiocps
