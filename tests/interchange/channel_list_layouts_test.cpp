// Channel lists in other layouts: a repeater directory's export, a dealer's table and another
// memory manager's list, each written by hand from the layout's columns; a column mapping for
// any other header; placement of the rows (as listed, appended, from a channel on) and the
// rows of a directory near a place, nearest first.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "editors/channels/channel_record_model.h"
#include "interchange/channel_csv.h"
#include "interchange/field_bits.h"
#include "tests/core/random_image.h"
#include "tests/interchange/list_import_fixture.h"
#include "tools/support/default_image.h"

namespace radiocps {
namespace {

using namespace channel_table;

// RADIOCPS_SOURCE_DIR has to expand to a string literal, since it is joined to the next literal at
// compile time. The closing slash lets a fixture's file name be appended as it is.
const std::string kLists = RADIOCPS_SOURCE_DIR "/tests/data/lists/";

std::string readFile(const std::string& path) { return testing::ReadWholeFile(path); }
AppContext contextFor(const MemoryImage& image) { return testing::ListImportContext(image); }

// The generator is seeded by the caller, so a failing run can be repeated with the same seed. The
// band limits are written after the random fill; done before, the fill could overwrite them, and
// rows at 146 MHz or 444 MHz might then be refused for the base's limits instead of for the list's
// own content.
MemoryImage randomBase(unsigned seed) {
    std::mt19937 rng(seed);
    MemoryImage image = testing::RandomImage(rng, true);
    WriteBandLimits(LimitsForBandType(kBandBoth), image);
    return image;
}

// Reads an image back through the editor's channel table, so expectations are written as the text
// a user sees rather than as raw bytes. context must stay declared before table: members are
// initialised in declaration order, and table is built from context.
struct Table {
    AppContext context;
    ChannelRecordModel table{context};
    explicit Table(const MemoryImage& image) : context(contextFor(image)) { table.LoadAll(); }
    // Channels count from zero here; the model's channel rows start at kFirstChannelRow, so the
    // shift is made in this one place and in lastUsed().
    const std::string& cell(int channel, int column) const {
        return table.cell(channel + kFirstChannelRow, column);
    }
    // Scans every channel instead of stopping at the first empty one, so gaps between used
    // channels do not matter: with channels 0, 1 and 5 used it gives 5. With none used it gives
    // -1, so that lastUsed() + 1 is still the first free channel, 0.
    int lastUsed() const {
        int last = -1;
        for (int channel = 0; channel < layout::kChannelCount; ++channel)
            if (!table.isEmptyRow(channel + kFirstChannelRow)) last = channel;
        return last;
    }
};

// What a row means, by table column.
using Meaning = std::vector<std::pair<int, std::string>>;

// Compares only the columns named in meaning, so a case can leave out what its layout says nothing
// about. The checks are EXPECTs: one wrong cell does not hide the others of the same row.
void expectMeaning(const MemoryImage& image, int channel, const Meaning& meaning,
                   const std::string& what) {
    const Table t(image);
    for (const auto& [column, text] : meaning)
        EXPECT_EQ(t.cell(channel, column), text)
            << what << ", channel " << channel << ", column " << column;
}

// Only the channels the import placed rows on differ from the base.
void expectOnlyPlacedChannels(const MemoryImage& base, const ChannelCsvImport& result,
                              const std::string& what) {
    // A mask with the bits of all fields of the placed channels. It works by bits, not whole
    // bytes, so a neighbour's bit changed in a byte shared with a placed channel is still caught.
    ImageBits placed;
    for (int channel : result.channels)
        AddFieldBits("channels[" + std::to_string(channel) + "]", placed);
    // XOR leaves the bits that changed, and the inverted mask drops those the import was allowed
    // to change. With 0x0F before and 0x1F after, bit 0x10 changed: it passes if 0x10 is in the
    // mask and fails if it is not.
    for (std::size_t a = 0; a < MemoryImage::size(); ++a)
        if ((base.at(a) ^ result.image.at(a)) & ~placed.at(a)) {
            ADD_FAILURE() << what << ": byte 0x" << std::hex << a << " changed";
            // One changed byte is enough to fail; going on could print a line for each byte of a
            // badly damaged image.
            return;
        }
}

// --- one fixture per layout, onto the default file and onto a random base ---

struct LayoutCase {
    // Name within kLists, also used to label failures.
    std::string file;
    // The row count here includes refused rows: the directory's 7 rows are the 6 placed ones and
    // the one in errors.
    std::string summary;
    // Compared whole and in order. One row can give several errors, as the dealer's row 7 does for
    // its tone and its power.
    std::vector<std::string> errors;  // the rows the radio cannot hold
    bool placedByList;                // rows name their channels
    // Keep these in the order of the list, because the channels built from them are compared in
    // order with the ones the import reports.
    std::vector<std::pair<int, Meaning>> rows;  // channel (or position when placed), meaning
};

// Built once, on the first call, and shared by reference afterwards.
const std::vector<LayoutCase>& layoutCases() {
    // Row numbers in the messages count the header as row 1, so seven data rows are rows 2 to 8.
    // In the directory, positions 0 to 4 are rows 2 to 6; row 7 is refused and takes no position,
    // so position 5 is row 8. In the lists that name their channels a refused row leaves a gap
    // instead, as between 4 and 6 in the memory manager's list.
    static const std::vector<LayoutCase> cases = {
        {"repeater_directory.csv",
         "read as a repeater directory export, 7 rows",
         {"row 7, DOWNLINK_FREQUENCY: 118.100000 MHz is outside the radio's bands (136-174 and "
          "400-470 MHz)"},
         false,
         {{0, {{kRxFreq, "146.94000"}, {kTxFreq, "146.34000"}, {kDecode, "None"},
               {kEncode, "100.0"}, {kChName, "W1ABC"}}},
          {1, {{kRxFreq, "444.10000"}, {kTxFreq, "449.10000"}, {kDecode, "131.8"},
               {kEncode, "131.8"}, {kChName, "KB2XYZ"}}},
          {2, {{kRxFreq, "146.52000"}, {kTxFreq, "146.52000"}, {kDecode, "None"},
               {kEncode, "None"}, {kChName, "N3SIM"}}},
          // No call sign: the city names it.
          {3, {{kRxFreq, "147.00000"}, {kTxFreq, "147.00000"}, {kChName, "Northa"}}},
          {4, {{kRxFreq, "145.80000"}, {kTxFreq, "435.80000"}, {kChName, "K4SPL"}}},
          {5, {{kRxFreq, "146.70000"}, {kTxFreq, "146.10000"}, {kChName, "W6NOC"}}}}},
        {"dealer_table.tsv",
         "read as a dealer's table, 6 rows",
         {"row 7, Rx tone: \"69.0\" is not a CTCSS tone of the radio (67.0-254.1)",
          "row 7, Power: \"5.0W\" is not one of Low, Mid, High"},
         true,
         {{1, {{kRxFreq, "151.62500"}, {kTxFreq, "151.62500"}, {kDecode, "None"},
               {kEncode, "None"}, {kTxPower, "High"}, {kChName, "Base"}}},
          {2, {{kRxFreq, "464.55000"}, {kTxFreq, "469.55000"}, {kDecode, "D023N"},
               {kEncode, "D023N"}, {kTxPower, "Low"}, {kChName, "Yard"}}},
          {3, {{kRxFreq, "462.56250"}, {kTxFreq, "467.56250"}, {kDecode, "None"},
               {kEncode, "67.0"}, {kChName, "Gate"}}},
          {4, {{kRxFreq, "154.57000"}, {kTxFreq, "154.57000"}, {kDecode, "D754I"},
               {kEncode, "D023N"}, {kChName, "Office"}}},
          {10, {{kRxFreq, "155.34000"}, {kTxFreq, ""}, {kDecode, "None"}, {kEncode, ""},
                {kChName, "RxOnly"}}}}},
        {"memory_manager.csv",
         "read as another memory manager's layout, 7 rows",
         {"row 7, Mode: \"AM\": the radio works in FM only (FM, NFM)",
          "row 7, RX Freq: 121.500000 MHz is outside the radio's bands (136-174 and 400-470 MHz)"},
         true,
         {{0, {{kRxFreq, "145.50000"}, {kTxFreq, "145.50000"}, {kDecode, "None"},
               {kEncode, "None"}, {kScan, "Add"}, {kWideNarrow, "Wide"}, {kChName, "CALL"}}},
          {1, {{kRxFreq, "147.12000"}, {kTxFreq, "147.72000"}, {kDecode, "None"},
               {kEncode, "103.5"}, {kScan, "Add"}, {kChName, "RPT UP"}}},
          {2, {{kRxFreq, "146.76000"}, {kTxFreq, "146.16000"}, {kDecode, "146.2"},
               {kEncode, "146.2"}, {kScan, "Del"}, {kWideNarrow, "Narrow"}, {kChName, "RPTDN"}}},
          {3, {{kRxFreq, "445.50000"}, {kTxFreq, "440.50000"}, {kDecode, "D051I"},
               {kEncode, "D051I"}, {kScan, "Add"}, {kWideNarrow, "Narrow"}, {kChName, "DCSRPT"}}},
          {4, {{kRxFreq, "145.80000"}, {kTxFreq, "435.80000"}, {kDecode, "None"},
               {kEncode, "None"}, {kScan, "Del"}, {kWideNarrow, "Wide"}, {kChName, "SAT"}}},
          {6, {{kRxFreq, "438.50000"}, {kTxFreq, "430.90000"}, {kDecode, "D754N"},
               {kEncode, "D754N"}, {kChName, "D754"}}}}},
    };
    return cases;
}

// Runs each fixture onto two bases. The default file shows where rows go among ordinary contents;
// the random one makes stray writes visible, since there a change is less likely to match what was
// already stored.
TEST(ChannelListLayouts, EachLayoutsRowsLandOnTheirChannels) {
    for (const LayoutCase& c : layoutCases()) {
        const std::string list = readFile(kLists + c.file);
        for (const MemoryImage& base : {BuildDefaultImage(), randomBase(30)}) {
            // Found by content because the loop has no index; it picks the label, the placement
            // and the expected first channel.
            const bool isDefault = base.bytes() == BuildDefaultImage().bytes();
            const std::string what = c.file + (isDefault ? " onto the default file" : " onto random");
            ChannelListOptions options;
            // Each fixture holds a row the radio cannot take, so without this the import would be
            // unusable and there would be nothing to compare.
            options.skipInvalid = true;
            // A random base is used up to its last channels: the directory goes from 20 on.
            if (!c.placedByList && !isDefault) {
                options.placement = ListPlacement::At;
                // Six directory rows land on channels 20 to 25, well clear of the last channel,
                // 199.
                options.at = 20;
            }
            const ChannelCsvImport result = ImportChannelList(contextFor(base), list, options);
            // An ASSERT leaves the whole test, not just this case: the checks below read
            // result.image, which means nothing if the import was refused.
            ASSERT_TRUE(result.usable) << what;
            EXPECT_EQ(result.summary, c.summary) << what;
            EXPECT_EQ(result.errors, c.errors) << what;
            // Refused rows belong in errors; leftOut is for rows dropped for another reason, such
            // as no channel left or no coordinates.
            EXPECT_TRUE(result.leftOut.empty()) << what;
            ASSERT_EQ(result.importedRows, int(c.rows.size())) << what;
            // Three cases: a list that names its channels needs no start, so 0 is a filler; the
            // directory on the default file goes after the last used channel, even though no
            // placement was set; on the random base it starts at the 20 chosen above.
            const int first = c.placedByList ? 0 : isDefault ? Table(base).lastUsed() + 1 : 20;
            std::vector<int> channels;
            for (const auto& [n, meaning] : c.rows) {
                const int channel = c.placedByList ? n : first + n;
                channels.push_back(channel);
                expectMeaning(result.image, channel, meaning, what);
            }
            // Checks the order as well as the set, so the reported channels follow the rows of the
            // list.
            EXPECT_EQ(result.channels, channels) << what;
            expectOnlyPlacedChannels(base, result, what);
            // Without skipping, the rows the radio cannot hold stop the import.
            options.skipInvalid = false;
            // Only skipInvalid has changed since the first import, so the refusal must come from
            // the invalid rows and not from the placement.
            EXPECT_FALSE(ImportChannelList(contextFor(base), list, options).usable) << what;
        }
    }
}

// The whole list of warnings is compared, which also fixes its order: unknown columns first, then
// the rows. Each cut names the column the text came from, CALLSIGN for row 3 but NEAR_CITY for row
// 5, which has no call sign. "KB2XYZ-R" has eight characters and loses its last two.
TEST(ChannelListLayouts, NamesFromCallSignOrCityAreCutWithAWarningNamingBoth) {
    ChannelListOptions options;
    options.skipInvalid = true;
    const ChannelCsvImport result = ImportChannelList(
        contextFor(BuildDefaultImage()), readFile(kLists + "repeater_directory.csv"), options);
    EXPECT_EQ(result.warnings,
              (std::vector<std::string>{
                  "columns not known, ignored: STATUS, SPONSOR",
                  "row 3, CALLSIGN: \"KB2XYZ-R\" cut to \"KB2XYZ\" (the radio keeps six "
                  "characters)",
                  "row 5, NEAR_CITY: \"Northampton\" cut to \"Northa\" (the radio keeps six "
                  "characters)"}));
}

// Uses the call without options, so no mapping can rescue the header. The message must repeat the
// columns found and list the layouts, giving the user enough to write a mapping.
TEST(ChannelListLayouts, AHeaderOfNoLayoutIsRefusedWithItsColumnsAndTheLayouts) {
    const ChannelCsvImport result =
        ImportChannelCsv(contextFor(BuildDefaultImage()), "Freq,Ton,Rufname\n145.5,88.5,X\n");
    // Must hold before errors[0] is read.
    ASSERT_EQ(result.errors.size(), 1u);
    const std::string& e = result.errors[0];
    EXPECT_TRUE(e.starts_with("row 1: the columns (Freq, Ton, Rufname) are those of no layout "
                              "known; give a column mapping."))
        << e;
    // Only the start of each layout's description is looked for, so optional columns can be added
    // at the end of one without breaking this test.
    for (const char* known :
         {"the common layout: Location*, Name, Frequency", "a repeater directory export: CALLSIGN, "
          "DOWNLINK_FREQUENCY*", "a dealer's table: Channel*, Rx freq*, Tx freq*",
          "another memory manager's layout: Memory*, RX Freq*"})
        EXPECT_NE(e.find(known), std::string::npos) << known << " in " << e;
}

// Cells of a dealer's table and of the other layouts' tone and duplex columns, one row each.
TEST(ChannelListLayouts, ToneAndDuplexWordsOfEachLayout) {
    // An empty error means the import must succeed and give meaning on channel 7; otherwise error
    // is the one message expected. The spellings are varied on purpose: "023N" gains its D,
    // "d754i" becomes upper case, "67" reads as 67.0, and Tx columns may come before Rx. "D089N"
    // fails because 8 and 9 are not octal digits. Minus with 0.6 gives 145.5 - 0.6 = 144.9, while
    // an OFFSET of "+" contradicts a TX of 144.9 below an RX of 145.5.
    const struct {
        std::string list;
        Meaning meaning;  // of channel 7, or the error
        std::string error;
    } cases[] = {
        {"CH,Rx freq,Tx freq,Rx tone,Tx tone\n7,145.5,145.5,023N,D023N\n",
         {{kDecode, "D023N"}, {kEncode, "D023N"}}, ""},
        {"Channel,Tx freq,Rx freq,Tx tone,Rx tone\n7,144.9,145.5,d754i,Off\n",
         {{kTxFreq, "144.90000"}, {kDecode, "None"}, {kEncode, "D754I"}}, ""},
        {"Channel,Rx freq,Tx freq,Tx tone\n7,145.5,145.5,67\n", {{kEncode, "67.0"}}, ""},
        {"Channel,Rx freq,Tx freq,Tx tone\n7,145.5,145.5,X9\n", {},
         "row 2, Tx tone: \"X9\" is not a tone (67.0, D023N, 023N, or empty, None, Off)"},
        {"Channel,Rx freq,Tx freq,Tx tone\n7,145.5,145.5,D089N\n", {},
         "row 2, Tx tone: \"089\" is not a DCS code (three octal digits)"},
        {"Memory,RX Freq,CTCSS/DCS,Tone/Code\n7,145.5,TSQL,D023N\n", {},
         "row 2, Tone/Code: \"D023N\" is a DCS code, but the tone mode is \"TSQL\""},
        {"Memory,RX Freq,CTCSS/DCS,Tone/Code\n7,145.5,Cross,88.5\n", {},
         "row 2, CTCSS/DCS: \"Cross\" is not one of Off, Tone, TSQL, DCS"},
        {"Memory,RX Freq,Shift,TX Shift/Freq\n7,145.5,Sideways,0.6\n", {},
         "row 2, Shift: \"Sideways\" is not one of +, -, s, x, Plus, Minus, Simplex, Split, off"},
        {"Memory,RX Freq,Shift,TX Shift/Freq\n7,145.5,Minus,0.6\n", {{kTxFreq, "144.90000"}}, ""},
        {"DOWNLINK_FREQUENCY,OFFSET,UPLINK_FREQUENCY\n145.5,+,144.9\n", {},
         "row 2, OFFSET: \"+\" does not agree with TX 144.9 and RX 145.5"},
        {"DOWNLINK_FREQUENCY,OFFSET,UPLINK_FREQUENCY,UPLINK_CTCSS\n145.5,-,144.9,0.0\n",
         {{kTxFreq, "144.90000"}, {kEncode, "None"}}, ""},
    };
    MemoryImage base = BuildDefaultImage();
    for (const auto& c : cases) {
        // The directory has no channel numbers: it goes from channel 7 on.
        ChannelListOptions options;
        if (c.list.starts_with("DOWNLINK")) {
            options.placement = ListPlacement::At;
            options.at = 7;
        }
        // skipInvalid keeps its default here, so a single bad cell makes the import unusable.
        const ChannelCsvImport result = ImportChannelList(contextFor(base), c.list, options);
        if (!c.error.empty()) {
            // Compared as a whole vector, so a bad cell must give exactly one message, without
            // follow-up errors.
            EXPECT_EQ(result.errors, std::vector<std::string>{c.error}) << c.list;
            EXPECT_FALSE(result.usable) << c.list;
            continue;
        }
        // The message guards against an empty errors list, since an import could be unusable
        // without an entry to print.
        ASSERT_TRUE(result.usable) << c.list << (result.errors.empty() ? "" : result.errors[0]);
        expectMeaning(result.image, 7, c.meaning, c.list);
    }
}

// --- placement ---

TEST(ChannelListLayouts, AppendAndAtPlaceRowsAndNeverWrap) {
    const MemoryImage base = BuildDefaultImage();
    const int last = Table(base).lastUsed();
    // The Location numbers are there to be overridden: neither Append nor At may use them. Row 4,
    // at 999 MHz, is the one that gets refused.
    const std::string list = "Location,Frequency,Name\n5,145.1,A\n6,145.2,B\n7,999,C\n8,145.3,D\n";

    ChannelListOptions append;
    append.skipInvalid = true;
    append.placement = ListPlacement::Append;
    const ChannelCsvImport appended = ImportChannelList(contextFor(base), list, append);
    ASSERT_TRUE(appended.usable);
    // The refused row takes no channel: the next row goes where it would have gone.
    EXPECT_EQ(appended.channels, (std::vector<int>{last + 1, last + 2, last + 3}));
    // D is the fourth data row but takes the third channel, which shows that the rows after a
    // refused one move up.
    EXPECT_EQ(Table(appended.image).cell(last + 3, kChName), "D");
    expectOnlyPlacedChannels(base, appended, "append");

    ChannelListOptions at;
    at.placement = ListPlacement::At;
    // Leaves room for two rows only, 198 and 199, so the last two of the four have nowhere to go.
    at.at = 198;
    const ChannelCsvImport placed =
        ImportChannelList(contextFor(base), "Location,Frequency,Name\n5,145.1,A\n6,145.2,B\n"
                                            "7,145.3,C\n8,145.4,D\n",
                          at);
    // Running out of channels is not an error: the import stays usable even though skipInvalid is
    // not set, and the rows are reported in leftOut.
    ASSERT_TRUE(placed.usable);
    EXPECT_EQ(placed.channels, (std::vector<int>{198, 199}));
    EXPECT_EQ(placed.leftOut,
              (std::vector<std::string>{"row 4: no channel after 199 for it, left out",
                                        "row 5: no channel after 199 for it, left out"}));
    // If numbering wrapped after 199, row 4 would land on channel 0 and change its frequency.
    EXPECT_EQ(Table(placed.image).cell(0, kRxFreq), Table(base).cell(0, kRxFreq))
        << "never wrapped to channel 0";
    expectOnlyPlacedChannels(base, placed, "at 198");
    // A row past 199 is still checked: a list's errors are its errors wherever it goes.
    const ChannelCsvImport spoiled = ImportChannelList(
        contextFor(base), "Location,Frequency\n5,145.1\n6,145.2\n7,999\n", at);
    // Row 4 would have been channel 200, so it could not be placed in any case; its bad frequency
    // still stops the import.
    EXPECT_FALSE(spoiled.usable);
    ASSERT_EQ(spoiled.errors.size(), 1u);
    EXPECT_NE(spoiled.errors[0].find("row 4, Frequency"), std::string::npos) << spoiled.errors[0];

    // The first value past the range. The list also holds the 999 MHz row, yet the start channel
    // is the only error expected, so a bad start is reported without the rows' own errors.
    at.at = 200;
    EXPECT_EQ(ImportChannelList(contextFor(base), list, at).errors,
              std::vector<std::string>{"the first channel must be 0-199"});
}

// The seven rows split into 3 within 30 km, 3 farther and 1 without coordinates. In the list the
// near ones run W1ABC, N3SIM, Northa; the channels must hold them the other way round, so keeping
// the list's order would fail here.
TEST(ChannelListLayouts, NearMeKeepsTheRowsWithinTheDistanceNearestFirst) {
    const MemoryImage base = BuildDefaultImage();
    const int last = Table(base).lastUsed();
    ChannelListOptions options;
    options.near = GeoPoint{42.30, -72.60};
    // skipInvalid is not set, although row 7 of this list is outside the radio's bands. That row
    // is among the farther ones, so its frequency must not stop the import: rows are chosen by
    // distance before such errors count.
    options.withinKm = 30;
    const ChannelCsvImport result = ImportChannelList(
        contextFor(base), readFile(kLists + "repeater_directory.csv"), options);
    ASSERT_TRUE(result.usable) << result.errors.front();
    EXPECT_EQ(result.summary,
              "read as a repeater directory export, 7 rows; 3 within 30 km, nearest first (3 "
              "farther)");
    // Farther rows are only counted in the summary; a row whose distance cannot be known is named
    // here, so that the user can look at it.
    EXPECT_EQ(result.leftOut, std::vector<std::string>{
                                  "row 8: no coordinates (LATITUDE, LONGITUDE), left out"});
    // Northampton 4 km, Amherst 11 km, Springfield 22 km.
    EXPECT_EQ(result.channels, (std::vector<int>{last + 1, last + 2, last + 3}));
    const Table t(result.image);
    EXPECT_EQ(t.cell(last + 1, kChName), "Northa");
    EXPECT_EQ(t.cell(last + 2, kChName), "N3SIM");
    EXPECT_EQ(t.cell(last + 3, kChName), "W1ABC");

    // A list without coordinates cannot be chosen by distance.
    EXPECT_EQ(ImportChannelList(contextFor(base), "Location,Frequency\n1,145.5\n", options).errors,
              std::vector<std::string>{"the list has no coordinates: choosing by distance needs "
                                       "its latitude and longitude columns"});
    // A space after the comma is accepted. The refusals below cover a latitude above 90, values
    // that are not finite, and a single number without its partner.
    EXPECT_EQ(ParseGeoPoint("52.52, 13.405")->longitude, 13.405);
    EXPECT_FALSE(ParseGeoPoint("91,0"));
    EXPECT_FALSE(ParseGeoPoint("nan,nan"));  // no place: comparisons with NaN are all false
    EXPECT_FALSE(ParseGeoPoint("inf,0"));
    EXPECT_FALSE(ParseGeoPoint("52.5"));
    // Over so long a path, 1 km of tolerance is about 0.02 percent: loose enough for rounding,
    // tight enough to show a wrong formula or earth radius.
    EXPECT_NEAR(DistanceKm({51.5007, -0.1246}, {40.6892, -74.0445}), 5574.8, 1.0);
}

// --- any other header ---

TEST(ChannelListLayouts, AColumnMappingReadsAnyHeader) {
    const MemoryImage base = BuildDefaultImage();
    ChannelListOptions options;
    // Entries are separated by commas, and the space before Freq must not become part of the
    // heading. The list below is separated by semicolons because its numbers use decimal commas:
    // 145,5 must read as 145.5, not as two cells.
    options.mapping = "Kanal=channel, Freq=rxFreq,Ton=rToneFreq,Rufname=name";
    const ChannelCsvImport result = ImportChannelList(
        contextFor(base), "Kanal;Freq;Ton;Rufname;Notiz\n9;145,5;88,5;Club;x\n", options);
    ASSERT_TRUE(result.usable) << result.errors.front();
    EXPECT_EQ(result.summary, "read as the column mapping, 1 row");
    // A column left out of the mapping is reported but does not stop the import.
    EXPECT_EQ(result.warnings, std::vector<std::string>{"columns not known, ignored: Notiz"});
    // The mapped tone sets only the encode side; decode stays None.
    expectMeaning(result.image, 9,
                  {{kRxFreq, "145.50000"}, {kEncode, "88.5"}, {kDecode, "None"}, {kChName, "Club"}},
                  "mapping");

    // Each entry must give exactly this one error. A heading without "=field" is refused both
    // alone and after a complete entry, and two headings may not feed the same field.
    const struct {
        std::string mapping;
        std::string error;
    } bad[] = {
        {"Freq=frequency",
         "\"frequency\" is no field; the fields are: channel, rxFreq, txFreq, duplex, offset, "
         "txTone, rxTone, toneMode, toneCode, name, callSign, city, mode, scan, skip, power, bcl, "
         "muteType, pttId, optSignal, callGroup, scramble, latitude, longitude"},
        {"Frequenz=rxFreq",
         "\"Frequenz\" is not a column of the list (Kanal, Freq, Ton, Rufname, Notiz)"},
        {"Freq", "\"Freq\": a mapping entry is Heading=field"},
        {"Freq=rxFreq,Ton", "\"Ton\": a mapping entry is Heading=field"},
        {"Freq=rxFreq,Ton=rxFreq", "row 1: the columns \"Freq\" and \"Ton\" both give rxFreq"},
    };
    // A heading holding a comma (quoted in the list) is mapped by its whole text.
    options.mapping = "Kanal=channel,Freq, MHz=rxFreq";
    // Here the comma inside the mapping belongs to the heading, unlike the one after channel, so
    // entries cannot be found by splitting at commas alone. The rest of the heading, " MHz", is
    // followed by its field, which sets this apart from the bare "Ton" refused in bad.
    const ChannelCsvImport comma = ImportChannelList(
        contextFor(base), "Kanal;\"Freq, MHz\"\n9;145,5\n", options);
    ASSERT_TRUE(comma.usable) << comma.errors.front();
    expectMeaning(comma.image, 9, {{kRxFreq, "145.50000"}}, "comma");

    for (const auto& c : bad) {
        // Replaces the mapping left from the comma case; the other options stay at their defaults.
        options.mapping = c.mapping;
        // The list is a header without data rows, which shows that mapping errors are found from
        // the headings alone, before a row is read.
        EXPECT_EQ(ImportChannelList(contextFor(base), "Kanal,Freq,Ton,Rufname,Notiz\n", options)
                      .errors,
                  std::vector<std::string>{c.error})
            << c.mapping;
    }
}

}  // namespace
}  // namespace radiocps
