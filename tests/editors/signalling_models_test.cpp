// The signalling lists: codecs, list rules, commit rules and what a store leaves alone.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/memory_layout.h"
#include "core/string_table.h"
#include "editors/signalling/dtmf_model.h"
#include "editors/signalling/five_tone_model.h"
#include "editors/signalling/fsk_model.h"
#include "editors/signalling/two_tone_model.h"

namespace radiocps::signalling {
namespace {

using Bytes = std::vector<int>;

// Writes consecutive bytes starting at the address; each int is narrowed to eight bits, so values
// must lie in 0 to 0xFF.
void put(MemoryImage& image, std::size_t at, const Bytes& bytes) {
    for (std::size_t k = 0; k < bytes.size(); ++k) image.set(at + k, std::uint8_t(bytes[k]));
}
// Returns a copy, so a later store into the image does not change a result already taken. The int
// elements also print as numbers when a comparison fails.
Bytes get(const MemoryImage& image, std::size_t at, std::size_t count) {
    Bytes out;
    for (std::size_t k = 0; k < count; ++k) out.push_back(image.at(at + k));
    return out;
}
// An image with a recognisable value in every byte, so that stray writes show.
MemoryImage patterned() {
    MemoryImage image;
    // The value is taken modulo 256. Because 7 is odd, the pattern repeats only every 256 bytes
    // and neighbouring bytes differ: address 0 holds 0x03, address 1 holds 0x0A.
    for (std::size_t a = 0; a < image.size(); ++a) image.set(a, std::uint8_t(a * 7 + 3));
    return image;
}

// --- list fields ---

struct ListCase {
    ListField field;
    int stored;
    int index;
};

// Covers the load direction, including both edges of a range and the first value outside it. A
// byte without an entry selects the field's own fallback, which is not index 0 for every field.
TEST(SignallingLists, StoredBytesSelectTheirEntryOrTheFallback) {
    const auto& dtmf = DtmfListFields();
    const auto& two = TwoToneListFields();
    const auto& five = FiveToneListFields();
    // Most indexes are the stored byte less the lowest valid one: transmit time 0x32 is 50 - 5 =
    // 45, while 0x33 is past the end and gives 0. Separator 0x0F is 15 - 10 = 5. Group code keeps
    // index 0 for 0xFF, so 0x0A becomes 1. The 2-Tone interval is the exception among the
    // fallbacks: 0x30 gives 1, because index 0 is the valid byte 0x00.
    const ListCase cases[] = {
        {dtmf[kDtmfListTransmitTime], 0x00, 0},  {dtmf[kDtmfListTransmitTime], 0x05, 0},
        {dtmf[kDtmfListTransmitTime], 0x32, 45}, {dtmf[kDtmfListTransmitTime], 0x33, 0},
        {dtmf[kDtmfListSeparator], 0xFF, 0},     {dtmf[kDtmfListSeparator], 0x0F, 5},
        {dtmf[kDtmfListGroupCode], 0xFF, 0},     {dtmf[kDtmfListGroupCode], 0x09, 0},
        {dtmf[kDtmfListGroupCode], 0x0A, 1},     {dtmf[kDtmfListGroupCode], 0x0F, 6},
        {dtmf[kDtmfListAutoReset], 0x00, 0},     {dtmf[kDtmfListAutoReset], 0xFF, 255},
        {two[kTwoToneListFirst], 0x00, 0},       {two[kTwoToneListFirst], 0x40, 0},
        {two[kTwoToneListFirst], 0x32, 45},      {two[kTwoToneListInterval], 0x30, 1},
        {two[kTwoToneListInterval], 0x14, 20},   {five[kFiveToneListFixDigit], 0x05, 0},
        {five[kFiveToneListFixDigit], 0x04, 4},
    };
    for (const ListCase& c : cases) {
        // A new image for each case keeps the result dependent on the one byte set here.
        MemoryImage image;
        image.set(c.field.address, std::uint8_t(c.stored));
        EXPECT_EQ(LoadListIndex(image, c.field), c.index)
            << std::hex << "address " << c.field.address << " byte " << c.stored;
    }
}

// The store direction is not an exact inverse of loading. A separator byte of 0xFF loads as index
// 0, and index 0 stores 0x0A, so loading and saving replaces an out-of-range byte with a valid
// one.
TEST(SignallingLists, EntriesStoreTheirBytes) {
    const auto& dtmf = DtmfListFields();
    // Here the index is the input and the stored byte the expected result. Group code index 0 must
    // write 0xFF, and the indexes above it write index + 9, so 6 gives 0x0F.
    const ListCase cases[] = {
        {dtmf[kDtmfListTransmitTime], 0x32, 45},
        {dtmf[kDtmfListGroupCode], 0xFF, 0},
        {dtmf[kDtmfListGroupCode], 0x0A, 1},
        {dtmf[kDtmfListGroupCode], 0x0F, 6},
        {dtmf[kDtmfListSeparator], 0x0A, 0},
        {TwoToneListFields()[kTwoToneListLong], 0x05, 0},
        {TwoToneListFields()[kTwoToneListInterval], 0x00, 0},
    };
    for (const ListCase& c : cases) {
        MemoryImage image;
        StoreListIndex(image, c.field, c.index);
        EXPECT_EQ(image.at(c.field.address), c.stored) << std::hex << "address " << c.field.address;
    }
}

TEST(SignallingLists, SideTonesChangeOnlyBitZero) {
    for (const ListField& f :
         {DtmfListFields()[kDtmfListSideTone], TwoToneListFields()[kTwoToneListSide],
          FiveToneListFields()[kFiveToneListSide]}) {
        MemoryImage image;
        // 0xA4 has bit 0 clear and other bits set, so a store that wrote the whole byte would lose
        // 0xA0 or 0x04 and fail below.
        image.set(f.address, 0xA4);
        EXPECT_EQ(LoadListIndex(image, f), 0);
        StoreListIndex(image, f, 1);
        EXPECT_EQ(image.at(f.address), 0xA5);
        // Switching back off must clear the bit again; a store that only ORed the value in would
        // leave 0xA5.
        StoreListIndex(image, f, 0);
        EXPECT_EQ(image.at(f.address), 0xA4);
    }
}

// The number of texts has to match the number of indexes that loading can return, since an index
// is used as a position in these lists.
TEST(SignallingLists, ListTextsFollowTheStoredRanges) {
    auto t = DtmfListEntries(kDtmfListTransmitTime, kEnglish);
    // Stored bytes 5 to 50 give 50 - 5 + 1 = 46 entries, and each text is the byte times ten.
    ASSERT_EQ(t.size(), 46u);
    EXPECT_EQ(t.front(), "50");
    EXPECT_EQ(t.back(), "500");
    EXPECT_EQ(DtmfListEntries(kDtmfListPreTime, kEnglish).back(), "2550");
    auto reset = DtmfListEntries(kDtmfListAutoReset, kChinese);
    // Every byte value has an entry here, so no fallback is needed. Zero is the translated off
    // text and the others are tenths: 1 gives 0.1 and 255 gives 25.5.
    ASSERT_EQ(reset.size(), 256u);
    EXPECT_EQ(reset[0], "关");
    EXPECT_EQ(reset[1], "0.1");
    EXPECT_EQ(reset[255], "25.5");
    EXPECT_EQ(TwoToneListEntries(kTwoToneListFirst, kEnglish).front(), "0.5");
    EXPECT_EQ(TwoToneListEntries(kTwoToneListFirst, kEnglish).back(), "5.0");
    auto interval = TwoToneListEntries(kTwoToneListInterval, kEnglish);
    // Bytes 0 to 20 are tenths, with zero written as a plain 0 and not as 0.0.
    ASSERT_EQ(interval.size(), 21u);
    EXPECT_EQ(interval[0], "0");
    EXPECT_EQ(interval[20], "2.0");
    EXPECT_EQ(FiveToneListEntries(kFiveToneListSide, kEnglish),
              (std::vector<std::string>{"Off", "On"}));
    EXPECT_EQ(FiveToneListEntries(kFiveToneListAutoReset, kEnglish).size(), 256u);
}

// --- DTMF ---

TEST(DtmfCodes, LoadStopsAtTheFirstByteBeyondTheDigits) {
    struct Case {
        Bytes stored;
        bool digitsOnly;
        const char* shown;
    };
    // Bytes 0x00 to 0x09 are digits, 0x0A to 0x0D are A to D, 0x0E is * and 0x0F is #. Decoding
    // ends at the first byte above 0x0F, or above 0x09 for digits only, and ignores what follows:
    // 0x01, 0x20, 0x03 shows just 1.
    const Case cases[] = {
        {{0x01, 0x02, 0x0E, 0x0F, 0xFF}, false, "12*#"},
        {{0x00, 0x09, 0x0A, 0x0B, 0x0C, 0x0D}, false, "09ABCD"},
        {{0x01, 0x20, 0x03}, false, "1"},
        {{0xFF, 0x01}, false, ""},
        {{0x10}, false, ""},
        {{0x01, 0x02, 0xFF}, true, "12"},
        {{0x01, 0x0A, 0x02}, true, "1"},
    };
    for (const Case& c : cases) {
        MemoryImage image;
        // The fill supplies the terminator for cases that have none of their own, such as the one
        // ending in 0x0D.
        image.fill(layout::kDtmfStunCode, 0xFF);
        put(image, layout::kDtmfStunCode.first, c.stored);
        EXPECT_EQ(DecodeDtmfCode(image, layout::kDtmfStunCode, c.digitsOnly), c.shown);
    }
    MemoryImage full;
    // Every byte of the field is a valid #, so no terminator ends the code and only the field's
    // length of 24 can stop the loop.
    full.fill(layout::kDtmfBeginCode, 0x0F);
    full.set(layout::kDtmfEndCode.first, 0x01);  // the next field must not run on
    EXPECT_EQ(DecodeDtmfCode(full, layout::kDtmfBeginCode, false), std::string(24, '#'));
}

TEST(DtmfCodes, StoreWritesEveryByteOfTheField) {
    // The patterned start makes an unwritten byte visible: all 14 bytes must be replaced, the
    // unused tail by 0xFF, and the byte after the field must keep its pattern.
    MemoryImage image = patterned();
    EncodeDtmfCode(image, layout::kDtmfStunCode, "12*#", false);
    Bytes expected{0x01, 0x02, 0x0E, 0x0F};
    expected.resize(14, 0xFF);
    EXPECT_EQ(get(image, layout::kDtmfStunCode.first, 14), expected);
    EXPECT_EQ(image.at(layout::kDtmfStunCode.last + 1),
              patterned().at(layout::kDtmfStunCode.last + 1));

    // An empty code is stored as 0xFF throughout, so nothing of the longer code written above
    // survives.
    EncodeDtmfCode(image, layout::kDtmfStunCode, "", false);
    EXPECT_EQ(get(image, layout::kDtmfStunCode.first, 14), Bytes(14, 0xFF));

    // What the key rules refuse never reaches the radio, even when pasted.
    EncodeDtmfCode(image, layout::kDtmfKillCode, "1x-b#", false);
    // The refused x and - leave no gap, and the lower-case b is stored as B, so three codes come
    // first and the fill follows.
    EXPECT_EQ(get(image, layout::kDtmfKillCode.first, 4), (Bytes{0x01, 0x0B, 0x0F, 0xFF}));
    EncodeDtmfCode(image, layout::kDtmfAniCode, "1B2", true);
    EXPECT_EQ(get(image, layout::kDtmfAniCode.first, 3), (Bytes{0x01, 0x02, 0xFF}));
    // Text that is too long keeps its leading digits, not its trailing ones.
    EncodeDtmfCode(image, layout::kDtmfAniCode, "98765", true);
    EXPECT_EQ(get(image, layout::kDtmfAniCode.first, 3), (Bytes{0x09, 0x08, 0x07}));
}

// A key yields the character to insert or nullopt to refuse it. The text filter gives pasted input
// the same treatment, so the two must agree on what is allowed.
TEST(DtmfCodes, KeyRulesAndPastedText) {
    EXPECT_EQ(DtmfKey('b', false), 'B');
    EXPECT_EQ(DtmfKey('*', false), '*');
    EXPECT_EQ(DtmfKey('e', false), std::nullopt);
    EXPECT_EQ(DtmfKey('B', true), std::nullopt);
    EXPECT_EQ(DtmfKey('*', true), std::nullopt);
    EXPECT_EQ(DtmfKey('7', true), '7');
    EXPECT_EQ(FilterDtmfText(" 12-ab\tcd*#ef9", false, 24), "12ABCD*#9");
    // The limit counts kept characters. Cutting the raw text to three first would leave only 12.
    EXPECT_EQ(FilterDtmfText("1a2b3c4", true, 3), "123");
    // The three escaped bytes are one UTF-8 character, and each is dropped. The literal is split
    // because a hex escape would otherwise take the following 5 as another of its digits.
    EXPECT_EQ(FilterDtmfText("\xE4\xB8\xAD"
                             "5",
                             false, 24),
              "5");
}

// Changes a few values between load and store, then compares the whole image with a copy taken
// beforehand.
TEST(DtmfDialogData, LoadAndStoreRoundTripAndLeaveOtherBytesAlone) {
    MemoryImage image = patterned();
    put(image, layout::kDtmfSideTone, {0xF0, 0x0A, 0x03, 0x0F, 0xFF, 0x00});
    put(image, layout::kDtmfAniCode.first, {0x01, 0x02, 0xFF});
    put(image, layout::dtmfCallEntry(1), {0x01, 0x02, 0x0E, 0x0F, 0xFF});
    // The byte 0x20 ends this code after D, and the 0x03 behind it is not shown. Storing therefore
    // rewrites the entry as 0x0D followed by 23 bytes of 0xFF.
    put(image, layout::dtmfCallEntry(16), {0x0D, 0x20, 0x03});
    const MemoryImage before = image;

    DtmfValues v = LoadDtmf(image);
    // The six bytes put at the side tone address give these: 0xF0 has bit 0 clear, 0x0A is 10 - 5
    // = 5, 0x03 stays 3, 0x0F is 15 - 10 = 5, and 0xFF and 0x00 give 0.
    EXPECT_EQ(v.lists, (std::array<int, kDtmfListCount>{0, 5, 3, 5, 0, 0}));
    EXPECT_EQ(v.codes[kDtmfAni], "12");
    EXPECT_EQ(v.calls[0], "12*#");
    EXPECT_EQ(v.calls[15], "D");
    // These entries hold pattern bytes in the image but load as empty text. Entry numbers start at
    // 1, array positions at 0.
    for (int n = 9; n <= 12; ++n) EXPECT_EQ(v.calls[n - 1], "") << n;

    v.lists[kDtmfListSideTone] = 1;
    v.lists[kDtmfListGroupCode] = 6;
    v.calls[8] = "123";  // an unavailable entry: never stored
    StoreDtmf(image, v);

    // Only bit 0 was set; the upper bits of 0xF0 remain.
    EXPECT_EQ(image.at(layout::kDtmfSideTone), 0xF1);
    EXPECT_EQ(image.at(layout::kDtmfGroupCode), 0x0F);
    EXPECT_EQ(get(image, layout::kDtmfAniCode.first, 3), (Bytes{0x01, 0x02, 0xFF}));
    Bytes entry16{0x0D};
    entry16.resize(24, 0xFF);
    EXPECT_EQ(get(image, layout::dtmfCallEntry(16), 24), entry16);

    // The channel data inside entries 9-12, and every byte outside the dialog's fields, stay.
    std::vector<layout::Region> written{
        {0x14B1, 0x14B5},       layout::kDtmfAniCode, layout::kDtmfStunCode, layout::kDtmfKillCode,
        layout::kDtmfBeginCode, layout::kDtmfEndCode, {0x0D50, 0x0E0F},      {0x0E70, 0x0ECF}};
    // Both ends of a region belong to it. Entries take 24 bytes, so 0x0D50 to 0x0E0F is 192 bytes
    // for entries 1 to 8 and 0x0E70 to 0x0ECF is 96 bytes for entries 13 to 16. The gap of 96
    // bytes is entries 9 to 12 and must match the copy.
    for (std::size_t a = 0; a < image.size(); ++a) {
        // The side tone byte is exempt because its change was checked above.
        bool inField = a == layout::kDtmfSideTone;
        for (const auto& r : written) inField = inField || r.contains(a);
        // The assertion ends the test at the first difference, so one misplaced write does not
        // report thousands of addresses.
        if (!inField) ASSERT_EQ(image.at(a), before.at(a)) << std::hex << "address 0x" << a;
    }
}

TEST(DtmfDialogData, OnlyEntriesNineToTwelveAreUnavailable) {
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(IsDtmfCallEntryAvailable(n), n < 9 || n > 12) << n;
}

// --- 2-Tone ---

TEST(TwoToneCodecs, ToneFrequenciesShowOnlyInsideTheirRange) {
    struct Case {
        int high, low;
        const char* shown;
    };
    // The two bytes form a number of tenths, high byte first: 0x2710 is 10000, shown as 1000.0.
    // The limits are 0x0FA0 (4000) and 0x639C (25500), both included; one step outside either
    // shows nothing, as do 0x0000 and 0xFFFF.
    const Case cases[] = {{0x27, 0x10, "1000.0"}, {0x0F, 0xA0, "400.0"}, {0x63, 0x9C, "2550.0"},
                          {0x0F, 0x9F, ""},       {0x63, 0x9D, ""},      {0x00, 0x00, ""},
                          {0xFF, 0xFF, ""},       {0x80, 0x10, ""},      {0x11, 0x97, "450.3"}};
    for (const Case& c : cases)
        EXPECT_EQ(DecodeToneFrequency(std::uint8_t(c.high), std::uint8_t(c.low)), c.shown)
            << std::hex << c.high << " " << c.low;
    EXPECT_EQ(ToneFrequencyValue("1000.0"), 10000);
    EXPECT_EQ(ToneFrequencyValue("450.3"), 4503);
    // Empty text becomes 0, which lies outside the range and so decodes to empty again.
    EXPECT_EQ(ToneFrequencyValue(""), 0);
}

TEST(TwoToneCommit, FrequencyCellsAcceptOnly400To2550) {
    struct Case {
        const char* typed;
        bool accepted;
        const char* shown;
    };
    // Accepted text is rewritten with one decimal, rounded: 450.27 becomes 450.3. The range is
    // checked before rounding, since 2550.01 is refused although it would round to 2550.0.
    const Case cases[] = {{"1000", true, "1000.0"},  {"400", true, "400.0"},
                          {"2550", true, "2550.0"},  {"450.27", true, "450.3"},
                          {"399", false, "old"},     {"2551", false, "old"},
                          {"2550.01", false, "old"}, {".", false, "old"}};
    for (const Case& c : cases) {
        TwoToneValues v;
        // The earlier text shows whether a refusal leaves the cell as it was.
        v.cell(kTwoToneEncodeGrid, 3, 1) = "old";
        CommitOutcome r = CommitTwoToneCell(v, kTwoToneEncodeGrid, 3, 1, c.typed, kEnglish);
        EXPECT_EQ(r.accepted, c.accepted) << c.typed;
        EXPECT_EQ(v.cell(kTwoToneEncodeGrid, 3, 1), c.shown) << c.typed;
        if (!c.accepted) EXPECT_EQ(r.message, "Invalid value!");
    }
    // Column 3 of the decode grid follows the same frequency rule, unlike column 3 of the encode
    // grid, which holds a name.
    TwoToneValues v;
    EXPECT_EQ(CommitTwoToneCell(v, kTwoToneDecodeGrid, 1, 3, "9", kChinese).message, "值无效!");
}

// A commit can change a neighbouring cell in the same row, and the rules differ between the two
// grids. The steps build on each other, so their order matters.
TEST(TwoToneCommit, EmptyingAndFillingKeepRowsConsistent) {
    TwoToneValues v;
    // Captures the values by reference, so each call reads the row as the latest commit left it.
    auto row = [&](int grid, int r) {
        return std::array<std::string, 3>{v.cell(grid, r, 1), v.cell(grid, r, 2),
                                          v.cell(grid, r, 3)};
    };
    using Row = std::array<std::string, 3>;

    // Decode: a new A tone fills an empty B; emptying either tone empties both.
    CommitTwoToneCell(v, kTwoToneDecodeGrid, 2, 1, "1500", kEnglish);
    EXPECT_EQ(row(kTwoToneDecodeGrid, 2), (Row{"1500.0", "1500.0", ""}));
    // B is no longer empty, so a second A tone leaves it at 1500.0.
    CommitTwoToneCell(v, kTwoToneDecodeGrid, 2, 1, "1600", kEnglish);
    EXPECT_EQ(row(kTwoToneDecodeGrid, 2), (Row{"1600.0", "1500.0", ""}));
    CommitTwoToneCell(v, kTwoToneDecodeGrid, 2, 2, "", kEnglish);
    EXPECT_EQ(row(kTwoToneDecodeGrid, 2), (Row{"", "", ""}));

    // Encode: emptying A empties B, emptying B leaves A, a new A does not fill B.
    CommitTwoToneCell(v, kTwoToneEncodeGrid, 1, 1, "1000", kEnglish);
    EXPECT_EQ(v.cell(kTwoToneEncodeGrid, 1, 2), "");
    CommitTwoToneCell(v, kTwoToneEncodeGrid, 1, 2, "2000", kEnglish);
    CommitTwoToneCell(v, kTwoToneEncodeGrid, 1, 2, "", kEnglish);
    EXPECT_EQ(row(kTwoToneEncodeGrid, 1), (Row{"1000.0", "", ""}));
    CommitTwoToneCell(v, kTwoToneEncodeGrid, 1, 2, "2000", kEnglish);
    CommitTwoToneCell(v, kTwoToneEncodeGrid, 1, 1, "", kEnglish);
    EXPECT_EQ(row(kTwoToneEncodeGrid, 1), (Row{"", "", ""}));

    // The name column takes its text as it is.
    CommitTwoToneCell(v, kTwoToneEncodeGrid, 1, 3, "12 ab", kEnglish);
    EXPECT_EQ(v.cell(kTwoToneEncodeGrid, 1, 3), "12 ab");
}

TEST(TwoToneEditing, EditorCellAndKeys) {
    TwoToneValues v;
    EXPECT_EQ(TwoToneEditorCell(v, kTwoToneEncodeGrid, 0, 1), std::nullopt);
    EXPECT_EQ(TwoToneEditorCell(v, kTwoToneEncodeGrid, 1, 0), std::nullopt);
    // With no A tone yet, a click on B opens the A cell instead. Once A is filled, as below, B
    // opens itself.
    EXPECT_EQ(TwoToneEditorCell(v, kTwoToneDecodeGrid, 4, 2)->column, 1);
    v.cell(kTwoToneDecodeGrid, 4, 1) = "1000.0";
    EXPECT_EQ(TwoToneEditorCell(v, kTwoToneDecodeGrid, 4, 2)->column, 2);
    EXPECT_EQ(TwoToneEditorCell(v, kTwoToneEncodeGrid, 4, 3)->column, 3);

    EXPECT_EQ(TwoToneKey(kTwoToneEncodeGrid, 1, '.'), '.');
    EXPECT_EQ(TwoToneKey(kTwoToneEncodeGrid, 1, 'a'), std::nullopt);
    EXPECT_EQ(TwoToneKey(kTwoToneDecodeGrid, 3, 'a'), std::nullopt);  // the group call is a tone
    EXPECT_EQ(TwoToneKey(kTwoToneEncodeGrid, 3, 'a'), 'a');
    EXPECT_EQ(TwoToneKey(kTwoToneEncodeGrid, 3, '{'), std::nullopt);
    // The filter removes characters but does not judge the number; 12.599 passes here and the
    // range check comes at commit.
    EXPECT_EQ(FilterTwoToneText(kTwoToneEncodeGrid, 1, "1a2.5Hz99"), "12.599");
    // Both bytes of the accented letter are dropped and the name is cut to six characters, losing
    // the G. The literal is split because B is a hex digit and would extend the escape.
    EXPECT_EQ(FilterTwoToneText(kTwoToneEncodeGrid, 3,
                                "A\xC3\xA9"
                                "BCDEFG"),
              "ABCDEF");
}

TEST(TwoToneDialogData, LoadAndStore) {
    MemoryImage image = patterned();
    // The fifth byte, 0x77, belongs to no list. The last two are stored in the opposite order to
    // the lists array: 0x05 loads as its final element, and 0xFE as the side tone before it.
    put(image, layout::kTwoToneFirstTime, {0x00, 0x32, 0x40, 0x30, 0x77, 0x05, 0xFE});
    put(image, layout::twoToneEncodeEntry(1), {0x27, 0x10, 0xFF, 0xFF});
    // 0x7B is not allowed in a name and ends it after A, although letters follow.
    put(image, layout::twoToneEncodeName(1), {0x41, 0x7B, 0x42, 0x43, 0x44, 0x45});
    put(image, layout::twoToneDecodeEntry(16), {0x11, 0x97, 0x00, 0x00, 0x63, 0x9C});
    const MemoryImage before = image;

    TwoToneValues v = LoadTwoTone(image);
    EXPECT_EQ(v.lists, (std::array<int, kTwoToneListCount>{0, 45, 0, 1, 0, 5}));
    EXPECT_EQ(v.cell(kTwoToneEncodeGrid, 1, 1), "1000.0");
    EXPECT_EQ(v.cell(kTwoToneEncodeGrid, 1, 2), "");
    EXPECT_EQ(v.cell(kTwoToneEncodeGrid, 1, 3), "A");
    EXPECT_EQ(v.cell(kTwoToneDecodeGrid, 16, 1), "450.3");
    EXPECT_EQ(v.cell(kTwoToneDecodeGrid, 16, 3), "2550.0");

    v.lists[kTwoToneListSide] = 1;
    v.cell(kTwoToneEncodeGrid, 2, 3) = "AB";
    StoreTwoTone(image, v);
    // Out-of-range bytes come back as the entry they loaded as: 0x00 and 0x40 become 0x05, and
    // 0x30 becomes 0x01. The side tone turns 0xFE into 0xFF.
    EXPECT_EQ(get(image, layout::kTwoToneFirstTime, 7),
              (Bytes{0x05, 0x32, 0x05, 0x01, 0x77, 0x05, 0xFF}));
    // An absent tone is stored as zero, so the 0xFFFF read for B is not preserved.
    EXPECT_EQ(get(image, layout::twoToneEncodeEntry(1), 4), (Bytes{0x27, 0x10, 0x00, 0x00}));
    EXPECT_EQ(get(image, layout::twoToneEncodeName(1), 6), (Bytes{0x41, 0, 0, 0, 0, 0}));
    EXPECT_EQ(get(image, layout::twoToneEncodeName(2), 6), (Bytes{0x41, 0x42, 0, 0, 0, 0}));
    EXPECT_EQ(get(image, layout::twoToneDecodeEntry(16), 6), (Bytes{0x11, 0x97, 0, 0, 0x63, 0x9C}));
    // 0x1554 and 0x1557-0x155F have no field here.
    EXPECT_EQ(image.at(0x1554), before.at(0x1554));
    EXPECT_EQ(get(image, 0x1557, 9), get(before, 0x1557, 9));
    EXPECT_EQ(get(image, layout::kTwoTone.last + 1, 16),
              get(before, layout::kTwoTone.last + 1, 16));
    EXPECT_EQ(get(image, layout::kTwoTone.first - 16, 16),
              get(before, layout::kTwoTone.first - 16, 16));
}

// --- 5-Tone ---

TEST(FiveToneDialogData, IdsLoadWholeOrEmptyAndStoreBack) {
    MemoryImage image = patterned();
    put(image, layout::kFiveToneFixDigit, {0x05, 0xFF, 0x80});
    // An entry is five digits followed by a standard number; here 6 selects ZVEI1.
    put(image, layout::fiveToneId(1), {0x01, 0x02, 0x0A, 0x0D, 0x00, 0x06});
    // 0x0E is beyond D, and one bad digit empties the whole ID together with its standard. It is
    // then stored as six bytes of 0xFF.
    put(image, layout::fiveToneId(2), {0x01, 0x02, 0x03, 0x04, 0x0E, 0x02});
    // The digits are valid but 8 is no known standard, so CCIR1 is used and saved as 0.
    put(image, layout::fiveToneId(3), {0x00, 0x00, 0x00, 0x00, 0x00, 0x08});
    put(image, layout::fiveToneName(1), {0x41, 0x42, 0x00, 0x43, 0x44, 0x45});
    const MemoryImage before = image;

    FiveToneValues v = LoadFiveTone(image);
    EXPECT_EQ(v.lists, (std::array<int, kFiveToneListCount>{0, 0, 255}));
    EXPECT_EQ(v.rows[0], (std::array<std::string, 3>{"12AD0", "ZVEI1", "AB"}));
    EXPECT_EQ(v.cell(2, 1), "");
    EXPECT_EQ(v.cell(2, 2), "");
    EXPECT_EQ(v.cell(3, 2), "CCIR1");

    v.lists[kFiveToneListSide] = 1;
    v.cell(4, 1) = "ABCD9";
    v.cell(4, 2) = "EIA";
    // Eight characters are cut to six on storing. The name then fills its field with no zero at
    // the end.
    v.cell(4, 3) = "ABCDEFGH";
    StoreFiveTone(image, v);
    EXPECT_EQ(get(image, layout::kFiveToneFixDigit, 3), (Bytes{0x00, 0xFF, 0x81}));
    EXPECT_EQ(get(image, layout::fiveToneId(1), 6), (Bytes{0x01, 0x02, 0x0A, 0x0D, 0x00, 0x06}));
    EXPECT_EQ(get(image, layout::fiveToneId(2), 6), Bytes(6, 0xFF));
    EXPECT_EQ(get(image, layout::fiveToneId(3), 6), (Bytes{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(get(image, layout::fiveToneId(4), 6), (Bytes{0x0A, 0x0B, 0x0C, 0x0D, 0x09, 0x04}));
    EXPECT_EQ(get(image, layout::fiveToneName(1), 6), (Bytes{0x41, 0x42, 0, 0, 0, 0}));
    EXPECT_EQ(get(image, layout::fiveToneName(4), 6), (Bytes{0x41, 0x42, 0x43, 0x44, 0x45, 0x46}));
    // Covers 0x1663 to 0x166F, which no 5-Tone value uses.
    EXPECT_EQ(get(image, 0x1663, 13), get(before, 0x1663, 13));
    EXPECT_EQ(get(image, layout::kFiveTone.last + 1, 16),
              get(before, layout::kFiveTone.last + 1, 16));
}

// An ID is either empty or exactly five characters, and its standard exists only while the ID
// does. The steps share one set of values and depend on the commits before them.
TEST(FiveToneCommit, IdNeedsFiveCharactersAndCarriesItsStandard) {
    FiveToneValues v;
    v.cell(1, 1) = "11111";
    v.cell(1, 2) = "EEA";
    CommitOutcome r = CommitFiveToneText(v, 1, 1, "1234", kEnglish);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.message, "Please input 5 characters!");
    EXPECT_EQ(v.cell(1, 1), "11111");
    EXPECT_EQ(CommitFiveToneText(v, 1, 1, "1", kChinese).message, "请输入5位字符!");

    EXPECT_TRUE(CommitFiveToneText(v, 1, 1, "54321", kEnglish).accepted);
    EXPECT_EQ(v.cell(1, 2), "EEA");  // a standard already chosen stays
    EXPECT_TRUE(CommitFiveToneText(v, 2, 1, "12345", kEnglish).accepted);
    // A first ID in an empty row brings the default standard with it.
    EXPECT_EQ(v.cell(2, 2), "CCIR1");
    // Clearing is accepted despite the five-character rule, and it removes the standard too.
    EXPECT_TRUE(CommitFiveToneText(v, 1, 1, "", kEnglish).accepted);
    EXPECT_EQ(v.cell(1, 2), "");

    CommitFiveToneStandard(v, 2, "NATEL");
    EXPECT_EQ(v.cell(2, 2), "NATEL");
    EXPECT_TRUE(CommitFiveToneText(v, 2, 3, "x", kEnglish).accepted);
    EXPECT_EQ(v.cell(2, 3), "x");
}

TEST(FiveToneEditing, EditorsAndKeys) {
    FiveToneValues v;
    EXPECT_EQ(FiveToneEditorFor(v, 0, 1), std::nullopt);
    EXPECT_EQ(FiveToneEditorFor(v, 1, 0), std::nullopt);
    // The standard cannot be chosen before there is an ID, so the click is redirected to the text
    // editor of column 1.
    auto e = FiveToneEditorFor(v, 5, 2);
    EXPECT_EQ(e->column, 1);
    EXPECT_FALSE(e->isList);
    EXPECT_EQ(e->maxLength, 5u);
    v.cell(5, 1) = "12345";
    EXPECT_TRUE(FiveToneEditorFor(v, 5, 2)->isList);
    EXPECT_EQ(FiveToneEditorFor(v, 5, 3)->maxLength, 6u);

    EXPECT_EQ(FiveToneKey(1, 'c'), 'C');
    EXPECT_EQ(FiveToneKey(1, 'E'), std::nullopt);
    EXPECT_EQ(FiveToneKey(1, '*'), std::nullopt);
    EXPECT_EQ(FiveToneKey(3, 'E'), 'E');
    EXPECT_EQ(FiveToneKey(3, '~'), std::nullopt);
    // The e is dropped, c is raised to C, and the result is cut at five characters.
    EXPECT_EQ(FilterFiveToneText(1, "1e2c3456"), "12C34");
}

// --- FSK ---

TEST(FskCodes, LoadSkipsFillAndStoreWritesThreeDigits) {
    struct Case {
        Bytes stored;
        const char* shown;
        Bytes restored;
    };
    // A 0xFF is skipped here rather than ending the code as in DTMF, so 0x01, 0xFF, 0x02, 0x03
    // reads 123. Storing closes the gap and leaves the fourth byte 0xFF. The single A shows that
    // the codec does not enforce a length; that is left to the commit.
    const Case cases[] = {
        {{0x01, 0x02, 0x03, 0xFF}, "123", {0x01, 0x02, 0x03, 0xFF}},
        {{0x01, 0xFF, 0x02, 0x03}, "123", {0x01, 0x02, 0x03, 0xFF}},
        {{0x01, 0x0E, 0x05, 0xFF}, "1*5", {0x01, 0x0E, 0x05, 0xFF}},
        {{0xFF, 0xFF, 0xFF, 0xFF}, "", {0xFF, 0xFF, 0xFF, 0xFF}},
        {{0x0A, 0xFF, 0xFF, 0xFF}, "A", {0x0A, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        MemoryImage image;
        put(image, layout::kFskOwnId.first, c.stored);
        EXPECT_EQ(DecodeFskCode(image, layout::kFskOwnId.first), c.shown);
        EncodeFskCode(image, layout::kFskOwnId.first, c.shown);
        EXPECT_EQ(get(image, layout::kFskOwnId.first, 4), c.restored) << c.shown;
    }
}

TEST(FskDialogData, LoadAndStore) {
    MemoryImage image = patterned();
    // In the name, unlike in the codes, a leading 0xFF ends the text, so the letters behind it are
    // not shown.
    put(image, layout::kFskLocalName.first, {0xFF, 0x41, 0x42, 0x43, 0x44, 0x45});
    put(image, layout::fskCallEntry(16), {0x01, 0x0E, 0x05, 0xFF});
    const MemoryImage before = image;

    FskValues v = LoadFsk(image);
    EXPECT_EQ(v.localName, "");
    EXPECT_EQ(v.calls[15], "1*5");

    v.localName = "AB";
    v.ownId = "1*5";
    v.calls[0] = "";
    StoreFsk(image, v);
    // The unused part of this name is filled with 0xFF, where the 2-Tone and 5-Tone names use
    // zero.
    EXPECT_EQ(get(image, layout::kFskLocalName.first, 6),
              (Bytes{0x41, 0x42, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(get(image, layout::kFskOwnId.first, 4), (Bytes{0x01, 0x0E, 0x05, 0xFF}));
    EXPECT_EQ(get(image, layout::fskCallEntry(1), 4), Bytes(4, 0xFF));
    EXPECT_EQ(get(image, layout::fskCallEntry(16), 4), (Bytes{0x01, 0x0E, 0x05, 0xFF}));
    EXPECT_EQ(get(image, 0x150A, 6), get(before, 0x150A, 6));
    EXPECT_EQ(get(image, layout::kFsk.first - 16, 16), get(before, layout::kFsk.first - 16, 16));
}

// The row number counts from 1, so row 3 is calls[2]. A refusal must leave the earlier code in
// place.
TEST(FskCommit, CodesOfOneOrTwoCharactersAreRefused) {
    FskValues v;
    v.calls[2] = "777";
    for (const char* refused : {"1", "12"}) {
        CommitOutcome r = CommitFskCall(v, 3, refused, kEnglish);
        EXPECT_FALSE(r.accepted);
        EXPECT_EQ(r.message, "Invalid format!");
        EXPECT_EQ(v.calls[2], "777");
    }
    // The Chinese text is a different message, asking for three characters, not a translation of
    // the English one.
    EXPECT_EQ(CommitFskCall(v, 3, "1", kChinese).message, "请输入3个字符！");
    EXPECT_TRUE(CommitFskCall(v, 3, "1*5", kEnglish).accepted);
    EXPECT_EQ(v.calls[2], "1*5");
    // Empty text is the one accepted length besides three and clears the entry.
    EXPECT_TRUE(CommitFskCall(v, 3, "", kEnglish).accepted);
    EXPECT_EQ(v.calls[2], "");

    EXPECT_EQ(FskCodeKey('*'), '*');
    EXPECT_EQ(FskCodeKey('.'), std::nullopt);
    EXPECT_EQ(FskCodeKey('a'), std::nullopt);
    // The letter and the dot are dropped before the cut to three, so only the 9 is lost to the
    // limit.
    EXPECT_EQ(FilterFskCodeText("a1.2*9"), "12*");
}

}  // namespace
}  // namespace radiocps::signalling
