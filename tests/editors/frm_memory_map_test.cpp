// The memory map window: display, cell editing, Enter movement, the address box, OK and Cancel.
#include "editors/memory/frm_memory_map.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "widgets/editor_grid.h"
#include "tests/support/grid_contract.h"

namespace radiocps {
namespace {

// Every test starts from an image whose bytes follow from their addresses. open() may be called
// more than once in a test: it builds a new window from the current image and points grid at the
// new window's grid. Edits stay in that grid until OK.
class FrmMemoryMapTest : public ::testing::Test {
protected:
    FrmMemoryMapTest() {
        // 13 is odd, so any 256 consecutive bytes hold 256 different values and a cell read from a
        // wrong address nearby shows up. 0x013A is then set to a value with a leading zero for the
        // display test.
        for (std::size_t a = 0; a < context.image.size(); ++a)
            context.image.set(a, std::uint8_t(a * 13));
        context.image.set(0x013A, 0x0A);
        context.image.TakeSnapshot();
    }
    void open() {
        dialog = std::make_unique<FrmMemoryMap>(context);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        grid = dialog->grid();
    }
    QString cell(int row, int col) const { return grid->textMatrix(row, col); }
    void clickCell(int row, int col) {
        grid->scrollTo(grid->model()->index(row - 1, col - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->viewport()->mapFrom(grid, grid->cellRect(row, col).center()));
    }
    void addressKeys(const QString& keys) {
        dialog->addressBox()->setFocus();
        QTest::keyClicks(dialog->addressBox(), keys);
    }

    AppContext context;
    std::unique_ptr<FrmMemoryMap> dialog;
    EditorGrid* grid = nullptr;
};

TEST_F(FrmMemoryMapTest, ShowsTheImageInHex) {
    open();
    EXPECT_EQ(dialog->windowTitle(), "Memory Map");
    EXPECT_EQ(grid->rows(), 513);
    EXPECT_EQ(grid->cols(), 17);
    EXPECT_EQ(cell(0, 1), "0");
    EXPECT_EQ(cell(0, 16), "F");
    EXPECT_EQ(cell(1, 0), "000");
    EXPECT_EQ(cell(512, 0), "1FF");
    // Address 0x013A splits into row 0x13 and column 0xA, each one further on because of the
    // headers.
    EXPECT_EQ(cell(0x13 + 1, 0xA + 1), "0A");
    EXPECT_EQ(dialog->addressBox()->text(), "0000");
    grid->setCurrentCell(0x13 + 1, 0xA + 1);
    EXPECT_EQ(dialog->addressBox()->text(), "013A");
    // Moving to a cell shows its value in decimal, 0A as 10; a jump from the address box shows it
    // in hex.
    EXPECT_EQ(dialog->valueLabel()->text(), "10");
}

TEST_F(FrmMemoryMapTest, EditingCells) {
    open();
    grid->setCurrentCell(2, 3);
    QTest::keyClick(grid, Qt::Key_7);
    ASSERT_TRUE(grid->isEditing());
    EXPECT_EQ(dialog->cellEditor()->text(), "7");
    QTest::keyClick(grid->editor(), Qt::Key_Return);
    EXPECT_EQ(cell(2, 3), "07");
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(grid->col(), 4);

    // Lower case comes out upper case; other characters are dropped; two digits at most.
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClicks(grid->editor(), "xa");
    // The box holds A after the first keys; b fills the second place and c is dropped.
    QTest::keyClicks(grid->editor(), "bc");
    EXPECT_EQ(dialog->cellEditor()->text(), "AB");

    // Esc after typing leaves the cell as it was.
    const QString before = cell(2, 4);
    QTest::keyClick(grid->editor(), Qt::Key_Escape);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(cell(2, 4), before);

    // Emptying the editor and clicking another cell stores FF.
    clickCell(3, 1);
    ASSERT_TRUE(grid->isEditing());
    testing::TypeIntoEditor(grid, "");
    clickCell(4, 1);
    EXPECT_EQ(cell(3, 1), "FF");
    // Row 3, column 1 is address 0x20, which still holds 0x20 * 13 = 416, or 0xA0 in a byte.
    EXPECT_EQ(context.image.at(0x20), std::uint8_t(0x20 * 13));  // nothing stored before OK
}

TEST_F(FrmMemoryMapTest, EnterAtTheRowEndWrapsOnlyUpToRow07F) {
    open();
    grid->setCurrentCell(0x7E + 1, 16);
    // The first Enter opens the cell; the second, sent to the editor, commits it and moves on.
    // From address 0x07EF that leads to 0x07F0, while at 0x07FF, tried below, the same cell stays
    // current.
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid->editor(), Qt::Key_Return);
    EXPECT_EQ(grid->row(), 0x7F + 1);
    EXPECT_EQ(grid->col(), 1);
    grid->setCurrentCell(0x7F + 1, 16);
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid->editor(), Qt::Key_Return);
    EXPECT_EQ(grid->row(), 0x7F + 1);
    EXPECT_EQ(grid->col(), 16);
}

TEST_F(FrmMemoryMapTest, AddressBoxJumps) {
    open();
    // One past the last address, so the jump goes to 0x1FFF: row 0x1FF + 1 = 512, column 0xF + 1 =
    // 16.
    addressKeys("2000");
    QTest::keyClick(dialog->addressBox(), Qt::Key_Return);
    EXPECT_EQ(dialog->addressBox()->text(), "1FFF");
    EXPECT_EQ(grid->row(), 512);
    EXPECT_EQ(grid->col(), 16);
    EXPECT_TRUE(grid->isEditing());
    EXPECT_EQ(dialog->valueLabel()->text(), cell(512, 16));  // hex after a jump
    // Drops the edit that the jump opened before the address box is used again.
    grid->cancelEdit();

    dialog->addressBox()->setFocus();
    dialog->addressBox()->clear();
    QTest::keyClicks(dialog->addressBox(), "a,g");
    EXPECT_EQ(dialog->addressBox()->text(), "A");
    // Esc discards the typed A and brings back the address of the current cell.
    QTest::keyClick(dialog->addressBox(), Qt::Key_Escape);
    EXPECT_EQ(dialog->addressBox()->text(), "1FFF");
    dialog->addressBox()->clear();
    QTest::keyClicks(dialog->addressBox(), "5");
    QTest::keyClick(dialog->addressBox(), Qt::Key_Return);
    EXPECT_EQ(dialog->addressBox()->text(), "0005");
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 6);
    EXPECT_TRUE(grid->isEditing());
}

TEST_F(FrmMemoryMapTest, AClickedAddressIsSelectedWholeAndHoldsOnlyHexDigits) {
    open();
    grid->setCurrentCell(0x13 + 1, 0xA + 1);
    QLineEdit* box = dialog->addressBox();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), "013A");
    QTest::keyClicks(box, "7");
    EXPECT_EQ(box->text(), "7") << "typing did not replace the address";

    // Pasted and dropped text keeps its hexadecimal digits, in upper case.
    box->selectAll();
    // The literal is split because f is a hex digit and would otherwise join the escape before it.
    // Inserting replaces the selection, and of the four characters 1 and f remain.
    box->insert(QString::fromUtf8("1x\xEF\xBC\x92" "f"));  // as a paste or drop inserts
    EXPECT_EQ(box->text(), "1F");
}

TEST_F(FrmMemoryMapTest, KeypadSeparatorOpensTheEditor) {
    open();
    grid->setCurrentCell(3, 5);
    QTest::keyClick(grid, Qt::Key_Comma, Qt::KeypadModifier);
    ASSERT_TRUE(grid->isEditing());
    // This key opens the box with the old value selected, whereas a digit key replaces it straight
    // away.
    EXPECT_EQ(dialog->cellEditor()->text(), cell(3, 5));
    EXPECT_EQ(dialog->cellEditor()->selectedText(), cell(3, 5));
    grid->cancelEdit();
    QTest::keyClick(grid, Qt::Key_Comma);  // the main key's comma does not
    EXPECT_FALSE(grid->isEditing());
}

TEST_F(FrmMemoryMapTest, OkStoresEveryByteAndCancelNothing) {
    open();
    grid->setCurrentCell(1, 1);
    QTest::keyClick(grid, Qt::Key_5);
    QTest::keyClick(grid->editor(), Qt::Key_Return);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(context.image.IsModified());

    open();
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(context.image.IsModified());  // identical bytes

    // Esc on the grid, outside the cell editor, closes without storing.
    open();
    grid->setCurrentCell(1, 1);
    QTest::keyClick(grid, Qt::Key_5);
    QTest::keyClick(grid->editor(), Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(context.image.IsModified());

    open();
    grid->setCurrentCell(512, 16);
    // The digit opens the last cell, at address 0x1FFF, and stays uncommitted until OK is clicked;
    // alone it is stored as 0x0C.
    QTest::keyClick(grid, Qt::Key_C);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);  // the open edit is committed first
    EXPECT_EQ(context.image.at(0x1FFF), 0x0C);
}

TEST_F(FrmMemoryMapTest, ScrollingCancelsTheEdit) {
    open();
    testing::GridContractCase c;
    c.grid = grid;
    c.row = 5;
    c.col = 3;
    c.open = [&] { QTest::keyClick(grid, Qt::Key_Return); };
    c.first = {"1", "01"};
    c.second = {"fe", "FE"};
    // Here scrolling drops the typed text; the other contract tests leave this flag at its
    // default.
    c.scrollCommits = false;
    testing::CheckGridContract(c);
}

// With a font as large as a screen scaled to 200 % or more gives, the window still fits the
// screen: the grid scrolls, OK and Cancel stay on it.
TEST_F(FrmMemoryMapTest, FitsTheScreenWithALargeFont) {
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSizeF(before.pointSizeF() * 3);
    // Set before open(), so that the window is laid out with it. The font belongs to the whole
    // application and would reach later tests if it were not put back at the end.
    QApplication::setFont(large);
    open();
    const QRect screen = dialog->screen()->availableGeometry();
    EXPECT_LE(dialog->width(), screen.width());
    EXPECT_LE(dialog->height(), screen.height());
    for (QWidget* button : {static_cast<QWidget*>(dialog->okButton()),
                            static_cast<QWidget*>(dialog->cancelButton())}) {
        // Position in dialog coordinates, so contains() fails for a button that is only partly
        // inside.
        const QRect at(button->mapTo(dialog.get(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(dialog->rect().contains(at)) << button->objectName().toStdString();
    }
    // Destroyed first, so the window does not go through the font change.
    dialog.reset();
    QApplication::setFont(before);
}

}  // namespace
}  // namespace radiocps
