// Channel lists as CSV: what each column means, lists saved again by a spreadsheet program,
// round trips over the default image and random images, and lists the radio cannot hold.
#include "interchange/channel_csv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "core/codecs.h"
#include "editors/channels/channel_record_model.h"
#include "interchange/csv_text.h"
#include "interchange/image_diff.h"
#include "tests/core/random_image.h"
#include "tests/interchange/random_document.h"
#include "tests/interchange/list_import_fixture.h"
#include "tools/support/default_image.h"

namespace radiocps {
namespace {

using namespace channel_table;

const std::string kData = RADIOCPS_SOURCE_DIR "/tests/data/";

std::string readFile(const std::string& path) { return testing::ReadWholeFile(path); }
AppContext contextFor(const MemoryImage& image) { return testing::ListImportContext(image); }

// An image with every channel deleted as the table deletes them.
MemoryImage erasedChannels(const MemoryImage& from = BuildDefaultImage()) {
    AppContext context = contextFor(from);
    ChannelRecordModel table(context);
    table.LoadAll();
    for (int row = kFirstChannelRow; row <= kLastRow; ++row) table.DeleteChannel(row);
    return context.image;
}

ChannelCsvImport import(const MemoryImage& base, std::string_view text, bool skipInvalid = false) {
    return ImportChannelCsv(contextFor(base), text, skipInvalid);
}

MemoryImage importOk(const MemoryImage& base, std::string_view text) {
    const ChannelCsvImport result = import(base, text);
    EXPECT_TRUE(result.usable);
    for (const std::string& e : result.errors) ADD_FAILURE() << e;
    return result.image;
}

std::string exported(const MemoryImage& image) { return ExportChannelCsv(contextFor(image)); }

// The cells of one channel row after loading, as the table shows them.
std::vector<std::string> cells(const MemoryImage& image, int channel) {
    AppContext context = contextFor(image);
    ChannelRecordModel table(context);
    table.LoadAll();
    std::vector<std::string> out;
    for (int column = kRxFreq; column < kColumns; ++column)
        out.push_back(table.cell(channel + kFirstChannelRow, column));
    return out;
}

void expectSameBytes(const MemoryImage& actual, const MemoryImage& expected,
                     const std::string& what) {
    for (std::size_t a = 0; a < MemoryImage::size(); ++a)
        if (actual.at(a) != expected.at(a)) {
            ADD_FAILURE() << what << ": first difference at 0x" << std::hex << a << ": "
                          << int(actual.at(a)) << " instead of " << int(expected.at(a));
            return;
        }
}

const std::string kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,BCL,MuteType,PTTID,OptSignal,CallGroup,"
    "Scramble\n";

// --- the reference list: every duplex kind, tone mode and cross mode once ---

TEST(ChannelCsv, ReferenceListMeansWhatTheTableShows) {
    const MemoryImage image = importOk(erasedChannels(), readFile(kData + "channels.csv"));
    // RX, TX, decode, encode, W/N, BCL, scan, power, mute, PTT ID, signal, group, scramble, name
    const std::vector<std::pair<int, std::vector<std::string>>> expected = {
        {0,
         {"145.50000", "145.50000", "None", "None", "Wide", "Off", "Add", "High", "Carrier", "Off",
          "None", "1", "Off", "CALL"}},
        {1,
         {"147.00000", "147.60000", "None", "100.0", "Wide", "Off", "Add", "High", "Carrier", "Off",
          "None", "1", "Off", "RPT-1"}},
        {2,
         {"146.52000", "146.52000", "123.0", "123.0", "Narrow", "Off", "Del", "Low", "Carrier",
          "Off", "None", "1", "Off", "SIMPLX"}},
        {3,
         {"439.00000", "431.40000", "D023N", "D023N", "Wide", "Off", "Add", "Mid", "Carrier", "Off",
          "None", "1", "Off", "UHF-R"}},
        {4,
         {"145.02500", "435.02500", "D754N", "D754I", "Wide", "Off", "Add", "High", "Carrier",
          "Off", "None", "1", "Off", "XBAND"}},
        {5,
         {"433.12500", "", "67.0", "", "Wide", "Off", "Add", "High", "Carrier", "Off", "None", "1",
          "Off", "RXONLY"}},
        {6,
         {"144.80000", "144.80000", "D047I", "67.0", "Wide", "Off", "Add", "High", "Carrier", "Off",
          "None", "1", "Off", ""}},
        {7,
         {"162.55000", "162.55000", "71.9", "D025I", "Wide", "Off", "Add", "High", "Carrier", "Off",
          "None", "1", "Off", "A,B"}},
        {8,
         {"151.62500", "151.62500", "None", "D026N", "Wide", "Off", "Add", "High", "Carrier", "Off",
          "None", "1", "Off", "Q\"1"}},
        {9,
         {"155.00000", "155.00000", "D031I", "None", "Wide", "Off", "Add", "High", "Carrier", "Off",
          "None", "1", "Off", "abc xy"}},
        {10,
         {"400.00000", "405.00000", "D036N", "D032N", "Wide", "Off", "Add", "High", "Carrier",
          "Off", "None", "1", "Off", "D10"}},
        {11,
         {"470.00000", "460.00000", "254.1", "88.5", "Wide", "Off", "Add", "High", "Carrier", "Off",
          "None", "1", "Off", "T11"}},
        {12,
         {"136.00000", "136.00000", "None", "None", "Wide", "BTL", "Add", "High", "Opt Signal",
          "BOTH", "2-Tone", "16", "Off", "OWN"}},
        {199,
         {"469.99375", "469.99375", "None", "None", "Wide", "Off", "Add", "High", "Carrier", "Off",
          "None", "1", "Off", "LAST"}},
    };
    for (const auto& [channel, row] : expected)
        EXPECT_EQ(cells(image, channel), row) << "channel " << channel;
    EXPECT_EQ(cells(image, 13)[0], "") << "channels without a row stay empty";

    // Export writes the list back as it was written, and the same list imported onto the
    // finished image changes nothing.
    EXPECT_EQ(exported(image), readFile(kData + "channels.csv"));
    expectSameBytes(importOk(image, exported(image)), image, "again onto itself");
}

// The reference list after a spreadsheet program opened and saved it: numbers lose their
// leading and trailing zeros ("23", "147", "100", "0") and every text is quoted; saved where
// the decimal point is a comma, fields are separated by ';' ("145,5"); opened there without
// reading it as English numbers, the decimals stay texts and only whole numbers change.
TEST(ChannelCsv, ListSavedBySpreadsheetImportsTheSame) {
    const MemoryImage reference = importOk(erasedChannels(), readFile(kData + "channels.csv"));
    for (const char* file :
         {"channels_spreadsheet_quoted.csv", "channels_spreadsheet_decimal_comma.csv",
          "channels_spreadsheet_semicolon_text.csv"}) {
        const std::string text = readFile(kData + file);
        ASSERT_FALSE(text.empty()) << file;
        const ChannelCsvImport fresh = import(erasedChannels(), text);
        EXPECT_TRUE(fresh.warnings.empty()) << file << ": " << fresh.warnings.front();
        expectSameBytes(importOk(erasedChannels(), text), reference, file);
        expectSameBytes(importOk(reference, text), reference, std::string(file) + " onto itself");
    }
}

// --- round trips ---

TEST(ChannelCsv, RoundTripOfTheDefaultImage) {
    const MemoryImage image = BuildDefaultImage();
    expectSameBytes(importOk(image, exported(image)), image, "default image");
}

// Images whose channels hold in-band and off-grid frequencies, TX in the other band or none,
// tones valid and not, and random flag bits and names: the flags the table does not show
// must survive too.
MemoryImage randomChannels(std::mt19937& rng, bool offGrid) {
    MemoryImage image;
    for (auto& b : image.bytes()) b = std::uint8_t(rng());
    const int bandType = int(rng() % 3);
    WriteBandLimits(LimitsForBandType(bandType), image);
    BandState bands;
    ReadBandLimits(image, bands);
    const ToneTable tones = BuildToneTable(kEnglish);
    auto inBand = [&](int band) {
        if (bands.Limits.isEmpty(band)) band = 0;
        const std::int64_t low = bands.Limits.lower[band] * kUnitsPerMHz;
        const std::int64_t span =
            (bands.Limits.upper[band] - bands.Limits.lower[band]) * kUnitsPerMHz;
        const std::int64_t units = low + std::int64_t(rng() % std::uint32_t(span + 1));
        return offGrid && rng() % 2 ? units : RoundToStepUnits(units);
    };
    for (int channel = 0; channel < layout::kChannelCount; ++channel) {
        const layout::Address record = layout::channelRecord(channel);
        if (rng() % 5 == 0) {
            // Random bytes are mostly an empty channel, now and then one off the grid.
            if (!offGrid) image.fill({record, layout::Address(record + 15)}, 0xFF);
            continue;
        }
        const std::int64_t rx = inBand(int(rng() % 2));
        EncodeFrequencyAt(image, record, FormatFrequency(rx));
        switch (rng() % 4) {
            case 0:
                for (std::size_t k = 4; k < 8; ++k) image.set(record + k, 0xFF);
                break;
            case 1:
                EncodeFrequencyAt(image, record + 4, FormatFrequency(rx));
                break;
            case 2:
                EncodeFrequencyAt(image, record + 4, FormatFrequency(inBand(int(rng() % 2))));
                break;
            default:
                EncodeFrequencyAt(image, record + 4, "300");
                break;
        }
        for (std::size_t tone : {8u, 10u})
            if (rng() % 4)
                EncodeToneAt(image, record + tone, tones.entry(int(rng() % ToneTable::kSize)));
    }
    return image;
}

TEST(ChannelCsv, RoundTripOfRandomImages) {
    std::mt19937 rng(20261215);
    for (int i = 0; i < 60; ++i) {
        const MemoryImage image = randomChannels(rng, i % 2 == 0);
        const std::string list = exported(image);
        // Every byte stays, also those the table would tidy when it loads the image.
        expectSameBytes(importOk(image, list), image, "random image " + std::to_string(i));
        // Onto an empty base every channel is created again from its row alone (a typed
        // frequency is rounded to the channel grid, so only images on the grid).
        if (i % 2)
            EXPECT_EQ(exported(importOk(erasedChannels(image), list)), list)
                << "random image " << i;
        if (HasFailure()) return;
    }
}

// Lists naming a few channels, with some of the columns, rows taken from another image's list:
// channels without a row keep every bit, and a named channel shows the row's values in the
// columns the list has and its own values in the others.
struct ColumnGroup {
    std::vector<std::string> csv;
    std::vector<int> table;
};

const ColumnGroup kColumnGroups[] = {
    {{"Name"}, {kChName}},
    {{"Frequency"}, {kRxFreq}},
    {{"Frequency", "Duplex", "Offset"}, {kRxFreq, kTxFreq}},
    {{"Offset"}, {kTxFreq}},
    {{"Tone", "rToneFreq", "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode"},
     {kDecode, kEncode}},
    {{"Mode"}, {kWideNarrow}},
    {{"Skip"}, {kScan}},
    {{"Power"}, {kTxPower}},
    {{"BCL"}, {kBcl}},
    {{"MuteType"}, {kMuteType}},
    {{"PTTID"}, {kPttId}},
    {{"OptSignal"}, {kOptSignal}},
    {{"CallGroup"}, {kCallGroup}},
};

// What a row means for a channel's TX cell, written out from the list's rules: the Duplex and
// Offset the row gives, or else the channel's own duplex and offset kept around the row's
// Frequency. None: the row must be refused (a TX outside the bands, an offset for a channel
// that has none).
std::optional<std::string> meantTx(const BandLimits& limits, const std::string& wasRx,
                                   const std::string& wasTx, const std::string* frequency,
                                   const std::string* duplex, const std::string* offset) {
    const std::int64_t rx = FrequencyUnits(frequency ? *frequency : wasRx);
    if (!IsInBand(limits, rx)) return std::nullopt;
    const bool offsetGiven = offset && !offset->empty();
    auto stored = [&](std::int64_t tx) -> std::optional<std::string> {
        if (!IsInBand(limits, tx)) return std::nullopt;
        if (!wasTx.empty() && tx == FrequencyUnits(wasTx)) return wasTx;
        return RoundToStep(FormatFrequency(tx));
    };
    auto bandOf = [&](std::int64_t units) {
        for (int band : {0, 1})
            if (!limits.isEmpty(band) && units >= limits.lower[band] * kUnitsPerMHz &&
                units <= limits.upper[band] * kUnitsPerMHz)
                return band;
        return -1;
    };
    std::string kind;
    std::int64_t kept = 0;
    if (duplex) {
        kind = *duplex;
        if (kind == "split" || kind == "+" || kind == "-") kept = FrequencyUnits(*offset);
    } else {
        if (!frequency && !offsetGiven) return wasTx;
        const std::int64_t oldRx = FrequencyUnits(wasRx), oldTx = FrequencyUnits(wasTx);
        if (wasTx.empty())
            kind = "off";
        else if (oldTx == oldRx)
            kind = "";
        else if (bandOf(oldTx) != bandOf(oldRx))
            kind = "split";
        else
            kind = oldTx > oldRx ? "+" : "-";
        if (kind == "split") {
            if (!offsetGiven) return wasTx;
            kept = FrequencyUnits(*offset);
        } else if (kind == "+" || kind == "-") {
            kept = offsetGiven ? FrequencyUnits(*offset) : std::llabs(oldTx - oldRx);
        } else if (offsetGiven && FrequencyUnits(*offset) != 0) {
            return std::nullopt;
        }
    }
    if (kind == "off") return std::string();
    if (kind == "split") return stored(kept);
    if (kind == "+") return stored(rx + kept);
    if (kind == "-") return stored(rx - kept);
    return stored(rx);
}

TEST(ChannelCsv, ListNamingSomeChannelsChangesThoseOnly) {
    std::mt19937 rng(20261217);
    auto someImage = [&rng](int kind) {
        return kind == 0   ? randomChannels(rng, rng() % 2)
               : kind == 1 ? testing::RealisticImage(rng)
                           : testing::RandomImage(rng, true);
    };
    int checkedRows = 0;
    int refusedRows = 0;
    for (int i = 0; i < 200; ++i) {
        const MemoryImage base = someImage(int(rng() % 3)), source = someImage(int(rng() % 3));
        const CsvText sourceList = ReadCsv(exported(source));
        if (sourceList.records.size() < 2) continue;

        std::vector<bool> given(std::size(kColumnGroups));
        std::vector<std::string> header = {"Location"};
        for (std::size_t g = 0; g < given.size(); ++g) {
            given[g] = rng() % 2;
            if (given[g])
                for (const std::string& column : kColumnGroups[g].csv)
                    if (std::find(header.begin(), header.end(), column) == header.end())
                        header.push_back(column);
        }
        auto columnOf = [&](const std::string& name) {
            const auto& h = sourceList.records[0].fields;
            return std::size_t(std::find(h.begin(), h.end(), name) - h.begin());
        };
        std::string list;
        for (const std::string& column : header) list += (list.empty() ? "" : ",") + column;
        list += "\n";
        std::map<int, int> sourceOf;  // named channel -> source channel
        std::map<int, int> rowOf;     // named channel -> its row in the list
        for (int rows = 1 + int(rng() % 8); rows > 0; --rows) {
            const CsvRecord& row = sourceList.records[1 + rng() % (sourceList.records.size() - 1)];
            const int channel = int(rng() % layout::kChannelCount);
            if (!sourceOf.emplace(channel, std::stoi(row.fields[0])).second) continue;
            rowOf[channel] = int(rowOf.size()) + 2;
            std::string line = std::to_string(channel);
            for (std::size_t c = 1; c < header.size(); ++c)
                line += "," + CsvField(row.fields[columnOf(header[c])]);
            list += line + "\n";
        }
        const ChannelCsvImport result = import(base, list, true);
        ASSERT_TRUE(result.usable) << list << result.errors.front();
        const std::string what = "list " + std::to_string(i) + ":\n" + list;

        // Every bit outside the named channels stays.
        MemoryImage outside = result.image;
        for (const auto& [channel, from] : sourceOf) {
            for (std::size_t k = 0; k < layout::kChannelRecordSize; ++k)
                outside.set(layout::channelRecord(channel) + k,
                            base.at(layout::channelRecord(channel) + k));
            for (std::size_t k = 0; k < layout::kNameSize; ++k)
                outside.set(layout::channelName(channel) + k,
                            base.at(layout::channelName(channel) + k));
            for (layout::Region map : {layout::kChannelInUseMap, layout::kScanMap}) {
                const std::size_t a = layout::mapByte(map.first, channel);
                const int bit = layout::mapBit(channel);
                outside.set(
                    a, std::uint8_t((outside.at(a) & ~(1 << bit)) | (base.at(a) & (1 << bit))));
            }
        }
        expectSameBytes(outside, base, what);

        // Named channels that were in use: the row's values where the list has the column, and
        // the row's meaning for the TX (its Duplex and Offset, or the channel's own).
        std::set<int> skipped;
        for (int row : result.skippedRows) skipped.insert(row);
        auto has = [&header](const char* name) {
            return std::find(header.begin(), header.end(), name) != header.end();
        };
        BandState bands;
        ReadBandLimits(base, bands);
        for (const auto& [channel, from] : sourceOf) {
            const std::vector<std::string> was = cells(base, channel);
            if (was[0].empty()) continue;
            const CsvRecord* line = nullptr;
            for (const CsvRecord& r : sourceList.records)
                if (r.row > 1 && std::stoi(r.fields[0]) == from) line = &r;
            ASSERT_NE(line, nullptr);
            auto cell = [&](const char* name) -> const std::string* {
                return has(name) ? &line->fields[columnOf(name)] : nullptr;
            };
            std::string duplex;
            if (const std::string* d = cell("Duplex")) duplex = *d;
            const std::size_t tx = kTxFreq - 1, encode = kEncode - 1;
            const std::optional<std::string> meant =
                meantTx(bands.Limits, was[0], was[tx], cell("Frequency"),
                        has("Duplex") ? &duplex : nullptr, cell("Offset"));
            EXPECT_EQ(skipped.contains(rowOf[channel]), !meant)
                << what << "channel " << channel << " from " << from << ": "
                << (result.errors.empty() ? std::string() : result.errors.front());
            if (!meant || skipped.contains(rowOf[channel])) {
                ++refusedRows;
                continue;
            }
            const std::vector<std::string> row = cells(source, from);
            std::vector<std::string> expected = was;
            for (std::size_t g = 0; g < given.size(); ++g)
                if (given[g])
                    for (int column : kColumnGroups[g].table)
                        expected[std::size_t(column - 1)] = row[std::size_t(column - 1)];
            // A frequency that changes is stored on the channel grid.
            if (expected[0] != was[0]) expected[0] = RoundToStep(expected[0]);
            expected[tx] = *meant;
            if (expected[tx].empty())
                expected[encode] = "";
            else if (given[4])
                expected[encode] = row[encode].empty() ? "None" : row[encode];
            else if (was[tx].empty())
                expected[encode] = "None";
            EXPECT_EQ(cells(result.image, channel), expected)
                << what << "channel " << channel << " from " << from;
            ++checkedRows;
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(checkedRows, 150);
    EXPECT_GT(refusedRows, 10);
}

// --- lists from elsewhere ---

// A list as other programming tools write it: rows longer than the header, their own columns,
// codes without leading zeros, "off" duplex, and air-band and 220 MHz rows this radio cannot
// hold, which are listed and left out.
TEST(ChannelCsv, ListFromAnotherTool) {
    const std::string list = readFile(kData + "channels_other_tool.csv");
    EXPECT_FALSE(import(erasedChannels(), list).usable);
    const ChannelCsvImport result = import(erasedChannels(), list, true);
    ASSERT_TRUE(result.usable);
    EXPECT_EQ(result.errors,
              (std::vector<std::string>{
                  "row 7, Frequency: 118.100000 MHz is outside the radio's bands (136-174 and "
                  "400-470 MHz)",
                  "row 8, Frequency: 224.940000 MHz is outside the radio's bands (136-174 and "
                  "400-470 MHz)"}));
    EXPECT_EQ(result.skippedRows, (std::vector<int>{7, 8}));
    EXPECT_EQ(result.warnings,
              (std::vector<std::string>{
                  "columns not known, ignored: URCALL, RPT1CALL, RPT2CALL",
                  "row 2, Name: \"Simplex\" cut to \"Simple\" (the radio keeps six characters)"}));
    // RX, TX, decode, encode, W/N, BCL, scan, power, mute, PTT ID, signal, group, scramble, name
    const std::vector<std::pair<int, std::vector<std::string>>> expected = {
        {0,
         {"146.52000", "146.52000", "None", "None", "Wide", "Off", "Add", "High", "Carrier", "Off",
          "None", "1", "Off", "Simple"}},
        {1,
         {"147.12000", "147.72000", "None", "103.5", "Wide", "Off", "Add", "High", "Carrier", "Off",
          "None", "1", "Off", "RptUp"}},
        {2,
         {"146.76000", "146.16000", "146.2", "146.2", "Wide", "Off", "Add", "High", "Carrier",
          "Off", "None", "1", "Off", "RptDn"}},
        {3,
         {"445.50000", "440.50000", "D051I", "D051N", "Narrow", "Off", "Del", "High", "Carrier",
          "Off", "None", "1", "Off", "DCS"}},
        {4,
         {"162.40000", "", "None", "", "Wide", "Off", "Add", "High", "Carrier", "Off", "None", "1",
          "Off", "NOAA"}},
        {5, std::vector<std::string>(14)},
        {6, std::vector<std::string>(14)},
        {7,
         {"145.80000", "435.80000", "None", "None", "Narrow", "Off", "Del", "High", "Carrier",
          "Off", "None", "1", "Off", "Split"}},
    };
    for (const auto& [channel, row] : expected)
        EXPECT_EQ(cells(result.image, channel), row) << "channel " << channel;
}

TEST(ChannelCsv, ColumnsByNameInAnyOrderWithBomAndCrlf) {
    const std::string list =
        "\xEF\xBB\xBF"
        "frequency;LOCATION;Name;URCALL;duplex;offset;tone;ctonefreq;Comment;DVCODE\r\n"
        "438,5;17;Hilltop Repeater;CQCQCQ;-;7,6;TSQL;77;from a directory;0\r\n"
        "145,2;18;;;;;;;;\r\n";
    const ChannelCsvImport result = import(erasedChannels(), list);
    ASSERT_TRUE(result.usable) << result.errors.front();
    EXPECT_EQ(result.warnings,
              (std::vector<std::string>{"columns not known, ignored: URCALL, DVCODE",
                                        "row 2, Name: \"Hilltop Repeater\" cut to \"Hillto\" (the "
                                        "radio keeps six characters)"}));
    EXPECT_EQ(result.importedRows, 2);
    // Columns the list lacks keep the new-channel defaults.
    EXPECT_EQ(
        cells(result.image, 17),
        (std::vector<std::string>{"438.50000", "430.90000", "77.0", "77.0", "Wide", "Off", "Add",
                                  "High", "Carrier", "Off", "None", "1", "Off", "Hillto"}));
    EXPECT_EQ(cells(result.image, 18)[1], "145.20000");
    EXPECT_EQ(cells(result.image, 18)[13], "");
}

TEST(ChannelCsv, RowsReplaceTheirChannelsOnly) {
    const MemoryImage base = importOk(erasedChannels(), readFile(kData + "channels.csv"));
    // Channel 1 gets a new frequency and loses its tone and name, channel 2 is deleted by an
    // empty frequency, channel 40 is new; a list without the tone columns keeps the tones.
    const MemoryImage image = importOk(base,
                                       "Location,Frequency,Duplex,Offset,Tone,Name\n"
                                       "1,147.3,-,0.6,,\n"
                                       "2,,,,,\n"
                                       "40,146.0,,,,New\n");
    EXPECT_EQ(cells(image, 1)[0], "147.30000");
    EXPECT_EQ(cells(image, 1)[1], "146.70000");
    EXPECT_EQ(cells(image, 1)[3], "None");
    EXPECT_EQ(cells(image, 1)[13], "");
    EXPECT_EQ(cells(image, 2)[0], "");
    EXPECT_EQ(cells(image, 40)[13], "New");
    for (int channel : {0, 3, 4, 199})
        EXPECT_EQ(cells(image, channel), cells(base, channel)) << channel;
    EXPECT_EQ(
        GetBit(image.at(layout::mapByte(layout::kChannelInUseMap.first, 2)), layout::mapBit(2)), 0);
    EXPECT_EQ(GetBit(image.at(layout::mapByte(layout::kScanMap.first, 40)), layout::mapBit(40)), 1);

    // Without the Duplex and Offset columns the repeater keeps its offset: TX moves with RX.
    const MemoryImage keepsTones = importOk(base, "Location,Frequency\n3,438.0\n");
    EXPECT_EQ(cells(keepsTones, 3)[2], "D023N");
    EXPECT_EQ(cells(keepsTones, 3)[1], "430.40000");
}

// --- lists the radio cannot hold: every error names its row and column, nothing changes ---

TEST(ChannelCsv, RowErrorsNameRowAndColumn) {
    const struct {
        std::string row;
        std::string error;
    } cases[] = {
        {"5,,180.0",
         "row 2, Frequency: 180.000000 MHz is outside the radio's bands (136-174 and 400-470 MHz)"},
        {"5,,abc", "row 2, Frequency: \"abc\" is not a frequency in MHz"},
        {"5,,999999999999999",
         "row 2, Frequency: \"999999999999999\" MHz is outside the radio's bands (136-174 and "
         "400-470 MHz)"},
        {"5,,145.0,+,99999999999999999999",
         "row 2, Offset: TX (Frequency + Offset) \"99999999999999999999\" MHz is outside the "
         "radio's bands (136-174 and 400-470 MHz)"},
        {"200,,145.0", "row 2, Location: \"200\" is not a channel number 0-199"},
        {"x,,145.0", "row 2, Location: \"x\" is not a channel number 0-199"},
        {",,145.0", "row 2, Location: \"\" is not a channel number 0-199"},
        {"5,Zürich,145.0",
         "row 2, Name: \"Zürich\": the character \"ü\" cannot be stored (the radio keeps space to "
         "z)"},
        {"5,,145.0,+,30",
         "row 2, Offset: TX (Frequency + Offset) 175.000000 MHz is outside the radio's bands "
         "(136-174 and 400-470 MHz)"},
        // An empty or missing Offset has no text to quote.
        {"5,,145.0,split,",
         "row 2, Offset: missing: a Duplex of split needs the TX frequency in MHz"},
        {"5,,145.0,-", "row 2, Offset: missing: a Duplex of + or - needs an offset in MHz"},
        {"5,,145.0,dup", "row 2, Duplex: \"dup\" is not one of (empty), +, -, split, off"},
        {"5,,145.0,,,Tone,69.0",
         "row 2, rToneFreq: \"69.0\" is not a CTCSS tone of the radio (67.0-254.1)"},
        {"5,,145.0,,,DTCS,,,024", "row 2, DtcsCode: \"024\" is not a DCS code of the radio"},
        {"5,,145.0,,,DTCS,,,08", "row 2, DtcsCode: \"08\" is not a DCS code (three octal digits)"},
        {"5,,145.0,,,DTCS,,,023,NX",
         "row 2, DtcsPolarity: \"NX\" is not two letters N or R (sent, then decoded)"},
        {"5,,145.0,,,Cross,,,,,,Tone->DV",
         "row 2, CrossMode: \"Tone->DV\" is not one of Tone->Tone, Tone->DTCS, DTCS->Tone, ->Tone, "
         "->DTCS, DTCS->, DTCS->DTCS"},
        {"5,,145.0,,,DV", "row 2, Tone: \"DV\" is not one of (empty), Tone, TSQL, DTCS, Cross"},
        {"5,,145.0,,,,,,,,,,AM", "row 2, Mode: \"AM\" is not one of FM, NFM"},
        {"5,,145.0,,,,,,,,,,,,P", "row 2, Skip: \"P\" is not one of (empty), S"},
        {"5,,145.0,,,,,,,,,,,,,Max", "row 2, Power: \"Max\" is not one of Low, Mid, High"},
        {"5,,145.0,,,,,,,,,,,,,,,Auto", "row 2, BCL: \"Auto\" is not one of Off, BCL, BTL"},
        {"5,,145.0,,,,,,,,,,,,,,,,,,,17",
         "row 2, CallGroup: \"17\" is not one of 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, "
         "15, 16"},
        {"5,,145.0,,,,,,,,,,,,,,,,,,,,3",
         "row 2, Scramble: \"3\": this radio has no scrambler, only Off"},
        {"5,,145.0\n5,,146.0", "row 3, Location: channel 5 is already given in row 2"},
        // Control characters of a cell are quoted escaped, never raw (ESC, NUL, DEL, the C1
        // CSI, a line break, a line separator, a right-to-left override), and a long cell cut.
        {"5\x1b[2J,,145.0", "row 2, Location: \"5\\x1B[2J\" is not a channel number 0-199"},
        {std::string("5,,145.5\0", 9),
         "row 2, Frequency: \"145.5\\x00\" is not a frequency in MHz"},
        {"5,\"A\x7f\xc2\x9b"
         "31m\nB\",145.0",
         "row 2, Name: \"A\\x7F\\x9B31m\\x0AB\": the character \"\\x7F\" cannot be stored (the "
         "radio keeps space to z)"},
        {"5,,145.0,dup\xe2\x80\xa8\xe2\x80\xae\\",
         "row 2, Duplex: \"dup\\u2028\\u202E\\\\\" is not one of (empty), +, -, split, off"},
        {"5,,145.0,,,Tone," + std::string(100, 'x'),
         "row 2, rToneFreq: \"" + std::string(64, 'x') + "…\" is not a tone in Hz"},
    };
    const MemoryImage base = BuildDefaultImage();
    for (const auto& c : cases) {
        const ChannelCsvImport result = import(base, kHeader + c.row + "\n");
        EXPECT_FALSE(result.usable) << c.row;
        EXPECT_EQ(result.errors, std::vector<std::string>{c.error}) << c.row;
    }
    // A decimal comma only in a list separated by ';', as spreadsheets save where it is the
    // decimal sign; in a comma-separated list "145,5" is no number.
    EXPECT_EQ(import(base, "Location,Frequency\n9,\"145,5\"\n").errors,
              std::vector<std::string>{"row 2, Frequency: \"145,5\" is not a frequency in MHz"});
    const std::vector<std::string> semicolon = cells(
        importOk(base,
                 "Location;Frequency;Duplex;Offset;Tone;rToneFreq\n9;145,5;-;0,6;Tone;88,5\n"),
        9);
    EXPECT_EQ(semicolon[kRxFreq - kRxFreq], "145.50000");
    EXPECT_EQ(semicolon[kTxFreq - kRxFreq], "144.90000");
    EXPECT_EQ(semicolon[kEncode - kRxFreq], "88.5");
    // A heading is escaped too.
    EXPECT_EQ(import(base, "Location,Fo\x1b[2Jo\xe2\x81\xa6,Frequency\n1,x,145.5\n").warnings,
              std::vector<std::string>{"columns not known, ignored: Fo\\x1B[2Jo\\u2066"});
    // A list without frequencies sets values of channels in use only.
    EXPECT_EQ(import(base, "Location,Name\n150,X\n").errors,
              std::vector<std::string>{
                  "row 2, Frequency: channel 150 is not in use: the row needs a Frequency"});
}

TEST(ChannelCsv, ListsThatAreNoChannelList) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "the list is empty: the first row must name the columns"},
        {"Location,Frequency,location\n", "row 1: the column Location appears twice"},
        {"Location,Frequency\n" + std::string(1024 * 1024, '\n'),
         "the file is larger than 1 MB: no configuration of this radio is that large"},
        {"Location,Frequency,Name\n1,145.0,\"open\n2,146.0,x\n",
         "row 2: a quoted field is not closed"},
    };
    for (const auto& c : cases) {
        const ChannelCsvImport result = import(BuildDefaultImage(), c.text);
        EXPECT_FALSE(result.usable);
        EXPECT_EQ(result.errors, std::vector<std::string>{c.error});
    }
    // A header without a Location is of another layout or none (the layouts' own tests).
    const ChannelCsvImport other = import(BuildDefaultImage(), "Name,Frequency\nA,145.0\n");
    EXPECT_FALSE(other.usable);
    EXPECT_TRUE(other.unknownHeader);
}

TEST(ChannelCsv, EveryErrorIsListedAndSkippingImportsTheRest) {
    const std::string list =
        "Location,Frequency,Tone,rToneFreq\n"
        "1,146.0,,\n"
        "2,300.0,,\n"
        "3,146.5,Tone,1000\n"
        "4,147.0,Tone,88.5\n";
    const ChannelCsvImport strict = import(BuildDefaultImage(), list);
    EXPECT_FALSE(strict.usable);
    EXPECT_EQ(strict.errors.size(), 2u);
    EXPECT_TRUE(strict.skippedRows.empty());

    const ChannelCsvImport lenient = import(BuildDefaultImage(), list, true);
    ASSERT_TRUE(lenient.usable);
    EXPECT_EQ(lenient.errors, strict.errors);
    EXPECT_EQ(lenient.skippedRows, (std::vector<int>{3, 4}));
    EXPECT_EQ(lenient.importedRows, 2);
    EXPECT_EQ(cells(lenient.image, 1)[0], "146.00000");
    EXPECT_EQ(cells(lenient.image, 2), cells(BuildDefaultImage(), 2))
        << "a skipped row changes nothing";
    EXPECT_EQ(cells(lenient.image, 4)[3], "88.5");
}

TEST(ChannelCsv, MessagesFollowTheLanguage) {
    AppContext chinese = contextFor(BuildDefaultImage());
    chinese.settings.Lang = kChinese;
    const ChannelCsvImport result =
        ImportChannelCsv(chinese, "Location,Frequency,Name,Foo\n5,180,ABCDEFGH\n6,145,ABCDEFGH\n");
    EXPECT_EQ(result.errors,
              std::vector<std::string>{
                  "第 2 行，Frequency：180.000000 MHz 超出电台的频段（136-174 和 400-470 MHz）"});
    EXPECT_EQ(result.warnings,
              (std::vector<std::string>{
                  "未知的列，已忽略：Foo",
                  "第 3 行，Name：\"ABCDEFGH\" 截为 \"ABCDEF\"（电台只存六个字符）"}));
}

// A tone the channel cannot send, whether the row takes its TX away or the channel has none.
TEST(ChannelCsv, NoTxSendsNoTone) {
    MemoryImage base = BuildDefaultImage();
    AppContext context = contextFor(base);
    ChannelRecordModel table(context);
    table.LoadAll();
    table.RemoveTx(4 + kFirstChannelRow);
    base = context.image;
    const struct {
        std::string list;
        std::string warning;
    } cases[] = {
        {"Location,Frequency,Duplex,Tone,cToneFreq\n4,435.0,off,TSQL,100\n",
         "row 2, Tone: Duplex off: no TX, so the sent tone 100.0 is dropped"},
        {"Location,Frequency,Tone,cToneFreq\n4,435.0,TSQL,100\n",
         "row 2, Tone: the channel has no TX, so the sent tone 100.0 is dropped"},
        {"Location,Tone,rToneFreq\n4,Tone,100\n",
         "row 2, Tone: the channel has no TX, so the sent tone 100.0 is dropped"},
    };
    for (const auto& c : cases) {
        const ChannelCsvImport result = import(base, c.list);
        ASSERT_TRUE(result.usable) << c.list;
        EXPECT_EQ(result.warnings, std::vector<std::string>{c.warning}) << c.list;
        EXPECT_EQ(cells(result.image, 4)[1], "") << c.list;
        EXPECT_EQ(cells(result.image, 4)[3], "") << c.list;
    }
}

// The file holds a channel outside the bands (10) and scramble groups (0, 20) that the table
// would tidy away when it loads; a list naming one channel changes exactly what its row says.
TEST(ChannelCsv, ListChangesOnlyWhatItsRowsSay) {
    MemoryImage base = BuildDefaultImage();
    EncodeFrequency(base, 10, 0, "300");
    EncodeName(base, 10, "OLD");
    for (int channel : {0, 1, 20}) base.set(channel, kFlags3, 0xF3);
    EncodeFrequency(base, 20, 0, "145.1");
    // Channel 1's byte 15 holds bits no column shows, and no value of the list changes them.
    const struct {
        std::string list;
        std::string diff;
        std::vector<std::string> warnings;
        std::uint8_t flags3 = 0xF3;
    } cases[] = {
        // A simplex channel stays simplex.
        {"Location,Name,Frequency\n0,CALL,145.5\n",
         "channels[0].rxFreq: 136.02500 -> 145.50000\nchannels[0].txFreq: 136.02500 -> "
         "145.50000\nchannels[0].name: \"\" -> CALL\n",
         {}},
        // A list of names renames channels; a short row keeps what it does not reach.
        {"Location,Name\n1,CALL\n", "channels[1].name: \"\" -> CALL\n", {}},
        {"Location,Name,Frequency,Mode\n1,CALL\n",
         "channels[1].name: \"\" -> CALL\n",
         {"row 2: the row ends before its Frequency, Mode cells; the channel keeps those values"}},
        // Only an empty Frequency cell deletes.
        {"Location,Name,Frequency\n1,CALL,\n", "", {}},
        {"Location,Frequency,Skip\n1,145.025,S\n", "channels[1].scan: Add -> Del\n", {}},
        {"Location,Frequency,Duplex,Offset\n1,145.025,+,0.6\n",
         "channels[1].txFreq: 145.02500 -> 145.62500\n",
         {}},
        {"Location,Frequency,Duplex\n1,145.025,off\n",
         "channels[1].txFreq: 145.02500 -> \"\"\nchannels[1].encode: None -> \"\"\n",
         {}},
    };
    for (const auto& c : cases) {
        const ChannelCsvImport result = import(base, c.list);
        ASSERT_TRUE(result.usable) << c.list << result.errors.front();
        EXPECT_EQ(result.warnings, c.warnings) << c.list;
        const std::string diff = FormatDiffText(DiffImages(base, result.image));
        if (c.diff.empty()) {
            // The deleted channel goes whole, and nothing else changes.
            EXPECT_EQ(cells(result.image, 1)[0], "") << c.list;
            for (std::size_t a = 0; a < MemoryImage::size(); ++a) {
                const bool channel1 = (a >= 16 && a < 32) || (a >= 0x1006 && a < 0x100C) ||
                                      a == layout::kChannelInUseMap.first ||
                                      a == layout::kScanMap.first;
                if (!channel1) EXPECT_EQ(result.image.at(a), base.at(a)) << c.list << " at " << a;
            }
        } else {
            EXPECT_EQ(diff, c.diff) << c.list;
            EXPECT_EQ(result.image.at(layout::channelRecord(1) + kFlags3), c.flags3) << c.list;
        }
    }
}

// A list without a Duplex column keeps each channel's duplex and offset: a repeater moved to
// another Frequency keeps its offset, and an Offset alone is the offset of the channel's duplex.
TEST(ChannelCsv, AListWithoutDuplexKeepsEachChannelsDuplex) {
    MemoryImage base = BuildDefaultImage();
    const struct {
        int channel;
        const char* rx;
        const char* tx;  // "0": none
    } channels[] = {{30, "146.94", "146.34"}, {31, "145.5", "145.5"}, {32, "145.6", "0"},
                    {33, "146.0", "446.0"}};
    for (const auto& c : channels) {
        EncodeFrequency(base, c.channel, 0, c.rx);
        EncodeFrequency(base, c.channel, 4, c.tx);
    }
    const struct {
        const char* list;
        const char* rx;
        const char* tx;  // nullptr: the row is refused, with this in the error
        const char* error = "";
    } cases[] = {
        {"Location,Frequency\n30,147.00\n", "147.00000", "146.40000"},
        {"Location,Frequency,Offset\n30,147.00,0.5\n", "147.00000", "146.50000"},
        {"Location,Offset\n30,0.5\n", "146.94000", "146.44000"},
        {"Location,Frequency,Offset\n30,147.00,\n", "147.00000", "146.40000"},
        {"Location,Frequency\n30,136.3\n", "", nullptr,
         "row 2, Frequency: TX (Frequency - Offset) 135.700000 MHz is outside"},
        {"Location,Frequency\n31,146.0\n", "146.00000", "146.00000"},
        {"Location,Frequency,Offset\n31,146.0,0\n", "146.00000", "146.00000"},
        {"Location,Offset\n31,0.6\n", "", nullptr, "row 2, Offset: \"0.6\": the channel is simplex"},
        {"Location,Frequency\n32,146.0\n", "146.00000", ""},
        {"Location,Offset\n32,0.6\n", "", nullptr, "row 2, Offset: \"0.6\": the channel has no TX"},
        {"Location,Frequency\n33,147.0\n", "147.00000", "446.00000"},
        {"Location,Frequency,Offset\n33,147.0,440.0\n", "147.00000", "440.00000"},
        // A new channel sends on its RX frequency.
        {"Location,Frequency\n34,147.0\n", "147.00000", "147.00000"},
        {"Location,Frequency,Offset\n34,147.0,0.6\n", "", nullptr, "the channel is simplex"},
    };
    for (const auto& c : cases) {
        const std::string list = c.list;
        const std::size_t start = list.find('\n') + 1;
        const int channel = std::stoi(list.substr(start, list.find(',', start) - start));
        const ChannelCsvImport result = import(base, c.list);
        if (!c.tx) {
            ASSERT_FALSE(result.usable) << c.list;
            ASSERT_EQ(result.errors.size(), 1u) << c.list;
            EXPECT_NE(result.errors[0].find(c.error), std::string::npos) << result.errors[0];
            continue;
        }
        ASSERT_TRUE(result.usable) << c.list << result.errors.front();
        const std::vector<std::string> shown = cells(result.image, channel);
        EXPECT_EQ(shown[0], c.rx) << c.list;
        EXPECT_EQ(shown[kTxFreq - 1], c.tx) << c.list;
    }
}

// Tone columns without a Tone column are the tones of the channel's own mode; a column the mode
// does not use, or a cross mode needing a tone the channel does not hold, refuses the row.
TEST(ChannelCsv, AListWithoutToneKeepsEachChannelsToneMode) {
    const MemoryImage base =
        importOk(BuildDefaultImage(),
                 "Location,Frequency,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
                 "CrossMode\n"
                 "31,145.5,Tone,88.5,,,,,\n"
                 "32,145.5,DTCS,,,23,NN,,\n"
                 "33,145.5,TSQL,,100.0,,,,\n"
                 "34,145.5,Cross,88.5,,,NN,754,Tone->DTCS\n"
                 "35,145.5,,,,,,,\n");
    const struct {
        const char* list;
        const char* encode;  // nullptr: the row is refused, with this in the error
        const char* decode;
    } cases[] = {
        {"Location,rToneFreq\n31,100.0\n", "100.0", "None"},
        {"Location,rToneFreq\n31,\n", "88.5", "None"},
        {"Location,cToneFreq\n33,123.0\n", "123.0", "123.0"},
        {"Location,DtcsCode\n32,754\n", "D754N", "D754N"},
        {"Location,DtcsPolarity\n32,RR\n", "D023I", "D023I"},
        {"Location,RxDtcsCode\n34,25\n", "88.5", "D025N"},
        {"Location,CrossMode\n34,->DTCS\n", "None", "D754N"},
        {"Location,CrossMode,cToneFreq\n34,Tone->Tone,100.0\n", "88.5", "100.0"},
        {"Location,rToneFreq\n31,69.0\n", nullptr,
         "row 2, rToneFreq: \"69.0\" is not a CTCSS tone of the radio"},
        {"Location,rToneFreq\n32,100.0\n", nullptr,
         "row 2, rToneFreq: \"100.0\": the list has no Tone column and the channel's tone mode "
         "DTCS uses no rToneFreq"},
        {"Location,RxDtcsCode\n33,23\n", nullptr, "tone mode TSQL uses no RxDtcsCode"},
        {"Location,rToneFreq\n35,100.0\n", nullptr, "tone mode (none) uses no rToneFreq"},
        {"Location,Frequency,DtcsCode\n36,145.0,23\n", nullptr, "tone mode (none) uses no"},
        {"Location,CrossMode\n31,DTCS->DTCS\n", nullptr,
         "row 2, CrossMode: \"DTCS->DTCS\": the list has no Tone column and the channel's tone "
         "mode Tone is not Cross"},
        {"Location,CrossMode\n34,Tone->Tone\n", nullptr,
         "row 2, CrossMode: \"Tone->Tone\" needs a cToneFreq the channel does not hold"},
    };
    auto shown = [](const std::string& tone) { return tone.empty() ? std::string("None") : tone; };
    for (const auto& c : cases) {
        const std::string list = c.list;
        const std::size_t start = list.find('\n') + 1;
        const int channel = std::stoi(list.substr(start, list.find(',', start) - start));
        const ChannelCsvImport result = import(base, c.list);
        if (!c.encode) {
            ASSERT_FALSE(result.usable) << c.list;
            ASSERT_EQ(result.errors.size(), 1u) << c.list;
            EXPECT_NE(result.errors[0].find(c.decode), std::string::npos) << result.errors[0];
            continue;
        }
        ASSERT_TRUE(result.usable) << c.list << result.errors.front();
        const std::vector<std::string> tones = cells(result.image, channel);
        EXPECT_EQ(shown(tones[kEncode - kRxFreq]), c.encode) << c.list;
        EXPECT_EQ(shown(tones[kDecode - kRxFreq]), c.decode) << c.list;
    }
}

TEST(ChannelCsv, FrequenciesMovedOntoTheGridSaySo) {
    const ChannelCsvImport result =
        import(BuildDefaultImage(),
               "Location,Frequency,Duplex,Offset\n1,145.0031,,\n2,145.0,+,0.6031\n3,145.00625,,\n");
    ASSERT_TRUE(result.usable);
    EXPECT_EQ(result.warnings,
              (std::vector<std::string>{
                  "row 2, Frequency: 145.0031 MHz stored as 145.00250, the nearest frequency the "
                  "radio keeps",
                  "row 3, Offset: 145.603100 MHz stored as 145.60250, the nearest frequency the "
                  "radio keeps"}));
    EXPECT_EQ(cells(result.image, 1)[0], "145.00250");
    EXPECT_EQ(cells(result.image, 3)[0], "145.00625");
}

// Names a spreadsheet would take as formulas or numbers ("007" would come back as "7") are
// written as text it keeps, and come back as they were, whether the spreadsheet kept the
// apostrophe (as a real one did, saving channels_spreadsheet_names.csv) or took it as its text
// marker (a name that itself starts with an apostrophe and '=' comes back only from our own
// list).
TEST(ChannelCsv, NamesThatLookLikeFormulasOrNumbersComeBack) {
    const std::vector<std::string> names = {"=1+1", "+CALL", "-5",    "@HOME", "'=X", "'A",
                                            "A=B",  "007",   "12.50", "1E5",   "'12", "3/4"};
    MemoryImage image = erasedChannels();
    for (std::size_t n = 0; n < names.size(); ++n) {
        EncodeFrequency(image, int(n), 0, "145.5");
        EncodeFrequency(image, int(n), 4, "145.5");
        EncodeName(image, int(n), names[n]);
    }
    const std::string list = exported(image);
    EXPECT_NE(list.find(",'=1+1,"), std::string::npos) << list;
    EXPECT_NE(list.find(",''=X,"), std::string::npos) << list;
    EXPECT_NE(list.find(",'A,"), std::string::npos) << list;
    EXPECT_NE(list.find(",'007,"), std::string::npos) << list;
    EXPECT_NE(list.find(",''12,"), std::string::npos) << list;
    EXPECT_NE(list.find(",3/4,"), std::string::npos) << list;
    std::string readBySpreadsheet = list;
    for (const char* marked : {",'=1+1,", ",'+CALL,", ",'-5,", ",'@HOME,"}) {
        const std::size_t at = readBySpreadsheet.find(marked);
        readBySpreadsheet.erase(at + 1, 1);
    }
    for (const std::string& text : {list, readBySpreadsheet}) {
        const MemoryImage back = importOk(erasedChannels(), text);
        for (std::size_t n = 0; n < names.size(); ++n)
            EXPECT_EQ(cells(back, int(n))[13], names[n]) << text;
    }
    const MemoryImage saved =
        importOk(erasedChannels(), readFile(kData + "channels_spreadsheet_names.csv"));
    const std::vector<std::string> savedNames = {"=1+1",  "+CALL", "-5",  "@HOME", "007",
                                                 "12.50", "1E5",   "3/4", "A=B"};
    for (std::size_t n = 0; n < savedNames.size(); ++n)
        EXPECT_EQ(cells(saved, int(n))[13], savedNames[n]);
}

TEST(ChannelCsv, RowsAreSpreadsheetRowsAfterQuotedLineBreaks) {
    const ChannelCsvImport result =
        import(BuildDefaultImage(), "Location,Comment,Frequency\n1,\"two\nlines\",145.0\n2,,999\n");
    EXPECT_EQ(result.errors,
              std::vector<std::string>{"row 3, Frequency: 999.000000 MHz is outside the radio's "
                                       "bands (136-174 and 400-470 MHz)"});
}

}  // namespace
}  // namespace radiocps
