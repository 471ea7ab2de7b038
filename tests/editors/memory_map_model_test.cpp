// The memory map's texts, cell commits, address box and Enter movement.
#include "editors/memory/memory_map_model.h"

#include <gtest/gtest.h>

namespace radiocps {
namespace {

// Row 0 and column 0 hold the headings, so address 0x013A sits at row 0x13 + 1 and column 0xA + 1.
// The last address, 0x1FFF, is row 512, column 16.
TEST(MemoryMapModel, ShowsEveryByteInHex) {
    MemoryImage image;
    image.set(0x013A, 0x0A);
    image.set(0x1FFF, 0xC3);
    const MemoryMapModel map(image);
    EXPECT_EQ(map.text(0, 11), "A");
    EXPECT_EQ(map.text(0x13 + 1, 0), "013");
    EXPECT_EQ(map.text(0x13 + 1, 0xA + 1), "0A");
    EXPECT_EQ(MemoryMapModel::addressText(0x13 + 1, 0xA + 1), "013A");
    EXPECT_EQ(map.decimalValue(0x13 + 1, 0xA + 1), "10");
    EXPECT_EQ(map.text(512, 0), "1FF");
    EXPECT_EQ(map.text(512, 16), "C3");
    EXPECT_EQ(map.text(0, 0), "");
}

TEST(MemoryMapModel, CommitsCompleteTheCellAndOkStoresAll) {
    MemoryImage image;
    image.set(0x0001, 0x77);
    MemoryMapModel map(image);
    map.commit(1, 1, "7");
    // An empty cell becomes FF and doesn't fall back to the old byte: address 1 held 0x77 before.
    map.commit(1, 2, "");
    map.commit(1, 3, "a5");
    EXPECT_EQ(map.text(1, 1), "07");
    EXPECT_EQ(map.text(1, 2), "FF");
    EXPECT_EQ(map.text(1, 3), "A5");
    EXPECT_EQ(image.at(0), 0x00);  // nothing reaches the image before OK
    map.StoreInto(image);
    EXPECT_EQ(image.at(0), 0x07);
    EXPECT_EQ(image.at(1), 0xFF);
    EXPECT_EQ(image.at(2), 0xA5);

    MemoryImage other;
    // The products wrap at 256 and, as 7 is odd, run through all byte values. Storing an unedited
    // map must give each of them back.
    for (std::size_t a = 0; a < other.size(); ++a) other.set(a, std::uint8_t(a * 7));
    const MemoryImage before = other;
    MemoryMapModel(other).StoreInto(other);
    EXPECT_EQ(other.bytes(), before.bytes());
}

TEST(MemoryMapModel, AddressBoxJumps) {
    // An address past the end is cut to the last one, 1FFF, and an empty box means 0000.
    const std::pair<const char*, const char*> cases[] = {{"5", "0005"},    {"2000", "1FFF"},
                                                         {"FFFF", "1FFF"}, {"", "0000"},
                                                         {"13a", "013A"},  {"1FFF", "1FFF"}};
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(MemoryMapModel::normaliseAddress(typed), shown) << typed;
    EXPECT_EQ(MemoryMapModel::rowOfAddress("013A"), 0x13 + 1);
    EXPECT_EQ(MemoryMapModel::colOfAddress("013A"), 0xA + 1);
    EXPECT_EQ(MemoryMapModel::rowOfAddress("1FFF"), 512);
    EXPECT_EQ(MemoryMapModel::colOfAddress("1FFF"), 16);
    // Lower case is raised to upper case; 0 means that the character is not a hex digit.
    EXPECT_EQ(MemoryMapModel::hexCharacter(U'a'), 'A');
    EXPECT_EQ(MemoryMapModel::hexCharacter(U'g'), 0);
}

// At column 16 Enter goes to column 1 of the next row, as from row 0x7E + 1. From row 0x7F + 1
// onwards it stays on column 16, though moves inside a row still work, as in row 300.
TEST(MemoryMapModel, EnterMovesRightAndWrapsOnlyUpToRow07F) {
    struct Case {
        int row, col, nextRow, nextCol;
    } cases[] = {{1, 1, 1, 2},
                 {0x7E + 1, 16, 0x7F + 1, 1},
                 {0x7F + 1, 16, 0x7F + 1, 16},
                 {512, 16, 512, 16},
                 {300, 5, 300, 6}};
    for (const Case& c : cases) {
        int row = c.row, col = c.col;
        // Both arguments are passed by reference and hold the new cell afterwards.
        MemoryMapModel::cellAfterEnter(row, col);
        EXPECT_EQ(row, c.nextRow) << c.row << "," << c.col;
        EXPECT_EQ(col, c.nextCol);
    }
}

}  // namespace
}  // namespace radiocps
