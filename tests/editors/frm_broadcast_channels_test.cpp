/*
 * Drives the broadcast channel window for the FM and the AM receiver with key and mouse events,
 * then checks the grid text, the recorded messages and the bytes of the memory image. The window
 * reads the image when it is constructed, so a test that needs stored values encodes them first.
 * Typed values stay in the grid until OK writes them to the image. The fixture supplies a new
 * context and prompter for each test, and typeInto performs one complete edit of a row.
 */
#include "editors/settings/frm_broadcast_channels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "widgets/editor_grid.h"
#include "core/codecs.h"
#include "tests/support/grid_contract.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

using settings::kAmReceiver;
using settings::kFmRadio;

class FrmBroadcastChannelsTest : public ::testing::Test {
protected:
    FrmBroadcastChannelsTest() { context.prompter = &prompter; }

    // Opens the editor on a row with Enter, types, and leaves it with Enter.
    static void typeInto(FrmBroadcastChannels& dialog, int row, const QString& text) {
        // The text replaces what the cell held, so an empty string empties the row. A failed
        // ASSERT returns from this helper only; the calling test runs on.
        EditorGrid* grid = dialog.grid();
        grid->setCurrentCell(row, FrmBroadcastChannels::kFrequencyCol);
        QTest::keyClick(grid, Qt::Key_Return);
        ASSERT_TRUE(grid->isEditing());
        testing::TypeIntoEditor(grid, text);
        QTest::keyClick(grid->editor(), Qt::Key_Return);
        ASSERT_FALSE(grid->isEditing());
    }

    AppContext context;
    testing::ScriptedPrompter prompter;
};

TEST_F(FrmBroadcastChannelsTest, PassesTheGridContract) {
    FrmBroadcastChannels dialog(context, kFmRadio);
    dialog.show();
    testing::GridContractCase c;
    c.grid = dialog.grid();
    c.row = 2;
    c.col = 1;
    // The lambda holds c and dialog by reference; both live until the contract check has returned.
    c.open = [&] {
        if (!dialog.isVisible()) dialog.show();  // Esc closed the window
        QTest::keyClick(c.grid, Qt::Key_Return);
    };
    c.first = {"88.5", "88.500"};
    c.second = {"98.14", "98.100"};
    c.prompter = &prompter;
    testing::CheckGridContract(c);
}

TEST_F(FrmBroadcastChannelsTest, ShowsTheReceiversRowsAndCaptions) {
    FrmBroadcastChannels fm(context, kFmRadio);
    EditorGrid* g = fm.grid();
    EXPECT_EQ(fm.objectName(), "frmRadio");
    EXPECT_EQ(fm.windowTitle(), "Radio");
    EXPECT_EQ(fm.findChild<QGroupBox*>()->title(), "Radio Channel");
    // One header row, the VFO row and twenty channels: channel n sits in row n + 2, so 19 is in
    // row 21.
    EXPECT_EQ(g->rows(), 22);
    EXPECT_EQ(g->textMatrix(0, 1), "Frequency(MHz)");
    EXPECT_EQ(g->textMatrix(1, 0), "VFO Frequency");
    EXPECT_EQ(g->textMatrix(2, 0), "00");
    EXPECT_EQ(g->textMatrix(21, 0), "19");
    EXPECT_EQ(fm.okButton()->text(), "&OK");
    // The cell editor belongs to the window before any edit, so closing it frees the editor.
    EXPECT_NE(fm.findChild<QLineEdit*>("txtRadio(0)"), nullptr);

    context.settings.Lang = kChinese;
    FrmBroadcastChannels am(context, kAmReceiver);
    EXPECT_EQ(am.objectName(), "frmAM");
    EXPECT_EQ(am.windowTitle(), "AM");
    EXPECT_EQ(am.grid()->textMatrix(1, 0), "调幅频率");
    EXPECT_EQ(am.findChild<QGroupBox*>()->title(),
              QString::fromStdString("AM " + LoadText(kChinese, 1205)));
}

TEST_F(FrmBroadcastChannelsTest, OkStoresFirstAndLastRowAtTheReceiversAddresses) {
    struct Case {
        const settings::BroadcastReceiver* receiver;
        const char* first;
        std::size_t firstAddress;
        std::size_t lastAddress;
    };
    // Row 1 has an address of its own; the channels lie in a run of four-byte slots. For FM,
    // channel 00 starts at 0x0C80, so channel 19 in row 21 starts at 0x0C80 + 19 * 4 = 0x0CCC.
    const Case cases[] = {{&kFmRadio, "88.5", 0x0FF0, 0x0CCC},
                          {&kAmReceiver, "120.0", 0x0FF4, 0x0D1C}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receiver->key);
        // A new image for each receiver, so the FM bytes of the first pass cannot show up in the
        // scan of the second.
        context.image = MemoryImage();
        FrmBroadcastChannels dialog(context, *c.receiver);
        dialog.show();
        typeInto(dialog, 1, c.first);
        typeInto(dialog, 21, c.first);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        for (std::size_t a : {c.firstAddress, c.lastAddress})
            EXPECT_EQ(DecodeFrequencyAt(context.image, a),
                      FormatFrequency(FrequencyUnits(c.first)));
        // Every byte outside the two slots must still be 00. That covers the rows left empty,
        // which OK stores as 00, and the other receiver's slots.
        for (std::size_t a = 0; a < MemoryImage::size(); ++a) {
            const bool inSlot = (a >= c.firstAddress && a < c.firstAddress + 4) ||
                                (a >= c.lastAddress && a < c.lastAddress + 4);
            if (!inSlot) {
                ASSERT_EQ(context.image.at(a), 0) << "address " << a;
            }
        }
    }
}

TEST_F(FrmBroadcastChannelsTest, OpeningWarnsOncePerRowOutOfRangeAndOkStoresTheClampedValue) {
    // Only this row may warn: 10 lies below the range and is raised to 76, while a stored 0 and
    // four FF bytes both count as empty.
    EncodeFMChannel(context.image, 2 + 3, "10");
    EncodeFMChannel(context.image, 2 + 4, "0");  // empty
    context.image.fill({0x0FF0, 0x0FF3}, 0xFF);  // empty
    FrmBroadcastChannels dialog(context, kFmRadio);
    // The message is there before show(), since the constructor already checks the rows. ASSERT
    // guards the access to messages[0] below.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Frequency is out of range.");
    EXPECT_EQ(prompter.messages[0].title, std::nullopt);
    EXPECT_EQ(dialog.grid()->textMatrix(2 + 3, 1), "76.000");
    EXPECT_EQ(dialog.grid()->textMatrix(1, 1), "");
    dialog.show();
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(DecodeFMChannel(context.image, 2 + 3), "76.00000");
}

TEST_F(FrmBroadcastChannelsTest, TypedValuesAreCheckedAndEmptiedRowsStoreEmpty) {
    EncodeFMChannel(context.image, 2, "98.1");
    FrmBroadcastChannels dialog(context, kFmRadio);
    dialog.show();
    // 108 is above the range, so the cell falls back to the upper limit 107.950 and one message is
    // recorded.
    typeInto(dialog, 3, "108");
    EXPECT_EQ(dialog.grid()->textMatrix(3, 1), "107.950");
    EXPECT_EQ(prompter.messages.size(), 1u);
    typeInto(dialog, 4, "88.549");
    EXPECT_EQ(dialog.grid()->textMatrix(4, 1), "88.500");
    typeInto(dialog, 2, "");
    EXPECT_EQ(dialog.grid()->textMatrix(2, 1), "");
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    for (std::size_t a = 0x0C80; a <= 0x0C83; ++a) EXPECT_EQ(context.image.at(a), 0x00);
    EXPECT_EQ(DecodeFMChannel(context.image, 3), "107.95000");
}

TEST_F(FrmBroadcastChannelsTest, DigitsOpenTheEditorAndOnlyNumbersCanBeTyped) {
    FrmBroadcastChannels dialog(context, kFmRadio);
    dialog.show();
    EditorGrid* grid = dialog.grid();
    grid->setCurrentCell(5, 1);
    // A letter opens nothing, while a digit opens the editor and becomes its first character; the
    // cursor stands behind it so that the next keys append.
    QTest::keyClick(grid, Qt::Key_A);
    EXPECT_FALSE(grid->isEditing());
    QTest::keyClick(grid, Qt::Key_9);
    ASSERT_TRUE(grid->isEditing());
    EXPECT_EQ(dialog.editorBox()->text(), "9");
    EXPECT_EQ(dialog.editorBox()->cursorPosition(), 1);
    QTest::keyClicks(dialog.editorBox(), "8x,.5");
    EXPECT_EQ(dialog.editorBox()->text(), "98.5");
    // Digits of other scripts (full-width ones from an input method) are no radio digits,
    // typed or pasted.
    for (const char* digit : {"\xEF\xBC\x97", "\xD9\xA3"})
        QTest::sendKeyEvent(QTest::Click, dialog.editorBox(), Qt::Key_unknown,
                            QString::fromUtf8(digit), Qt::NoModifier);
    EXPECT_EQ(dialog.editorBox()->text(), "98.5");
    // The literal is split because a hexadecimal escape takes in every hex digit after it, and the
    // 0 would become part of the last byte. Only that plain 0 survives the paste, giving 98.50.
    QApplication::clipboard()->setText(QString::fromUtf8("\xEF\xBC\x91" "0"));
    QTest::keySequence(dialog.editorBox(), QKeySequence::Paste);
    EXPECT_EQ(dialog.editorBox()->text(), "98.50");
    QTest::keyClick(dialog.editorBox(), Qt::Key_Backspace);
    QTest::keyClick(dialog.editorBox(), Qt::Key_Backspace);
    EXPECT_EQ(dialog.editorBox()->text(), "98.");
    QTest::keyClick(dialog.editorBox(), Qt::Key_Return);
    EXPECT_EQ(grid->textMatrix(5, 1), "98.000");
    QTest::keyClick(grid, Qt::Key_Return);  // Enter on the list opens the editor, never OK
    EXPECT_TRUE(grid->isEditing());
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.editorBox(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());

    // A left click opens the editor on the clicked cell.
    const QPoint cell = grid->viewport()->mapFrom(grid, grid->cellRect(3, 1).center());
    // Mouse events of a scroll area arrive at its viewport, hence the cell centre converted from
    // grid coordinates.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->edit().row, 3);
}

TEST_F(FrmBroadcastChannelsTest, CancelEscAndTheCloseBoxStoreNothing) {
    EncodeFMChannel(context.image, 0, "88.5");
    // One copy serves all four ways out and is compared after the last. Each block destroys its
    // dialog before the next one reads the image.
    const MemoryImage before = context.image;
    {
        FrmBroadcastChannels dialog(context, kFmRadio);
        dialog.show();
        typeInto(dialog, 1, "99");
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    {
        FrmBroadcastChannels dialog(context, kFmRadio);
        dialog.show();
        typeInto(dialog, 1, "99");
        QTest::keyClick(dialog.grid(), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        // Esc while editing closes the window as well.
        FrmBroadcastChannels dialog(context, kFmRadio);
        dialog.show();
        // Row 2 holds a committed value and row 1 an open edit, so Esc has to drop both kinds.
        typeInto(dialog, 2, "99");
        dialog.grid()->setCurrentCell(1, 1);
        QTest::keyClick(dialog.grid(), Qt::Key_1);
        QTest::keyClick(dialog.editorBox(), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    {
        FrmBroadcastChannels dialog(context, kFmRadio);
        dialog.show();
        typeInto(dialog, 1, "99");
        dialog.close();
    }
    EXPECT_EQ(context.image.bytes(), before.bytes());
}

}  // namespace
}  // namespace radiocps
