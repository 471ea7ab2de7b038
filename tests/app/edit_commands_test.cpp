// Undo, redo, copy and paste as a user drives them in the main window: header clicks, keys,
// the Edit menu's captions.
#include "app/edit_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QMimeData>
#include <QTest>

#include "app/tool_layout.h"
#include "core/codecs.h"
#include "editors/channels/channel_clipboard.h"
#include "editors/channels/channel_edit_actions.h"
#include "editors/channels/channel_operations.h"
#include "editors/channels/frm_channel.h"
#include "tests/app/shell_fixture.h"
#include "widgets/editor_grid.h"

using namespace radiocps;
using namespace radiocps::channel_table;
using namespace radiocps::testing;

namespace {

// Turns a channel number, counted from 0, into its table row, past the rows that come before the
// channels.
constexpr int rowOf(int channel) { return channel + kFirstChannelRow; }

// Sends real mouse and key events to a shown main window. The test framework makes a new fixture
// for each test, so the image, history and prompter start fresh every time.
class EditCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.form->resize(1400, 800);
        s.form->show();
        s.form->activateWindow();
        // Keyboard focus needs an active window, and activation arrives later through the event
        // loop. A failure here is fatal, so the test body does not run without focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.form.get()));
        grid = s.form->channelEditor().grid();
        grid->setFocus();
    }
    // Selects a row as a user does, by its header; with Shift it extends the selection from the
    // row clicked before. Table rows count the heading row and model rows do not, hence row - 1
    // throughout.
    void clickHeader(int row, Qt::KeyboardModifiers mods = {}) {
        // Scrolling must come first: the position read below is relative to the visible part, and
        // a row out of view would put the click outside it.
        grid->scrollTo(grid->model()->index(row - 1, 0));
        QHeaderView* header = grid->verticalHeader();
        // The vertical middle of the header section: one that starts at 40 and is 20 high is
        // clicked at 50.
        const int y = header->sectionViewportPosition(row - 1) + header->sectionSize(row - 1) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, mods, QPoint(5, y));
    }
    void key(int k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(grid, Qt::Key(k), mods); }
    // Starts at the receive frequency and so leaves out the channel number, which lets rows of
    // different channels compare equal.
    std::vector<QString> cells(int row) const {
        std::vector<QString> out;
        for (int c = kRxFreq; c < kColumns; ++c) out.push_back(grid->textMatrix(row, c));
        return out;
    }
    QString undoCaption() const { return s.caption(bands::kEdit, "miUndo"); }

    Shell s;
    EditorGrid* grid = nullptr;
};

TEST_F(EditCommandsTest, CopyThreeRowsPasteThemElsewhereAndUndo) {
    // Gives channel 1 a name, so that the copied rows are not all without one.
    s.form->ApplyChange({"name", "name"}, [&] { EncodeName(s.context.image, 1, "AB"); });
    // Makes the named state the unmodified one. Without it the image would still count as modified
    // after the paste is undone.
    s.context.image.TakeSnapshot();
    clickHeader(rowOf(0));
    clickHeader(rowOf(2), Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    const QString tsv = QApplication::clipboard()->text();
    // One heading line and one line for each channel, split by tabs and ended by CR LF. A channel
    // without a name ends in a tab, which keeps the number of cells equal.
    EXPECT_EQ(
        tsv.toStdString(),
        "CH\tRX Freq\tTX Freq\tDecode\tEncode\tW/N\tBCL\tScan\tTX Power\tMute Type\t"
        "PTT ID\tOpt Signal\tCall Group\tChName\r\n"
        "0\t136.02500\t136.02500\tNone\tNone\tWide\tOff\tAdd\tHigh\tCarrier\tOff\tNone\t1\t\r\n"
        "1\t145.02500\t145.02500\tNone\tNone\tWide\tOff\tAdd\tHigh\tCarrier\tOff\tNone\t1\tAB\r\n"
        "2\t173.98750\t173.98750\tNone\tNone\tWide\tOff\tAdd\tHigh\tCarrier\tOff\tNone\t1\t\r\n");

    const MemoryImage::Bytes before = s.context.image.bytes();
    // One selected row is enough: the paste fills downwards from it, here channels 20 to 22.
    clickHeader(rowOf(20));
    key(Qt::Key_V, Qt::ControlModifier);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(cells(rowOf(20 + k)), cells(rowOf(k))) << k;
        // The cells show only what the table displays; the slots compare the stored channel data.
        EXPECT_EQ(channel_ops::ReadSlot(s.context.image, 20 + k),
                  channel_ops::ReadSlot(s.context.image, k))
            << "our own format pastes exactly";
    }
    EXPECT_EQ(undoCaption().toStdString(), "&Undo Paste Channels");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.context.image.bytes(), before);
    EXPECT_FALSE(s.context.image.IsModified());
    EXPECT_TRUE(grid->textMatrix(rowOf(20), kRxFreq).isEmpty());
    // Redo leaves channels 20 to 22 filled, so the text paste below goes to channel 40 to start on
    // other rows.
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cells(rowOf(21)), cells(rowOf(1)));

    // The same text alone, as a spreadsheet hands it back, reproduces the cells too.
    auto* text = new QMimeData;
    // Sets plain text and nothing else, so the program's own format is gone and the paste has to
    // read the cells.
    text->setText(tsv);
    // The clipboard takes ownership of the object, so the test must not delete it.
    QApplication::clipboard()->setMimeData(text);
    clickHeader(rowOf(40));
    key(Qt::Key_V, Qt::ControlModifier);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(cells(rowOf(40 + k)), cells(rowOf(k))) << k;
    EXPECT_TRUE(s.prompter.messages.empty());
}

TEST_F(EditCommandsTest, UndoNamesTheCellAndTheBandChangeAndRestoresTheBandSelector) {
    const MemoryImage::Bytes start = s.context.image.bytes();
    grid->setCurrentCell(rowOf(5), kRxFreq);
    grid->scrollTo(grid->currentIndex());
    // The first digit opens the cell editor, and the remaining keys must go to that editor:
    // together they enter 446.1.
    key(Qt::Key_4);
    QTest::keyClicks(grid->editor(), "46.1");
    QTest::keyClick(grid->editor(), Qt::Key_Return);
    EXPECT_EQ(undoCaption().toStdString(), "&Undo Channel 5 RX Freq");
    // The step is already in the history when the language changes, so its caption has to be
    // available in both languages.
    s.click("miChinese");
    EXPECT_EQ(undoCaption().toStdString(), "撤销 信道 5 接收频率(&U)");
    s.click("miEnglish");

    QComboBox* band = s.form->channelEditor().bandSelector();
    const int oldBand = band->currentIndex();
    const MemoryImage::Bytes afterCell = s.context.image.bytes();
    // Picks whichever band is not the current one, so that a change really takes place.
    band->setCurrentIndex(oldBand == kBandVhf ? kBandUhf : kBandVhf);
    // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the test
    // emits it itself.
    emit band->activated(band->currentIndex());
    EXPECT_EQ(undoCaption().toStdString(), "&Undo Band Change");
    s.click("miUndo");
    EXPECT_EQ(s.context.image.bytes(), afterCell);
    // Bytes alone are not enough: the selector and the band type in the context must follow the
    // image back.
    EXPECT_EQ(band->currentIndex(), oldBand);
    EXPECT_EQ(s.context.bands.BandType, oldBand);
    s.click("miUndo");
    EXPECT_EQ(s.context.image.bytes(), start);
    EXPECT_FALSE(s.form->toolPack().isEnabled(bands::kEdit, "miUndo"));
    // With both steps undone, redo offers the older one first: the cell edit, then the band
    // change.
    EXPECT_EQ(s.caption(bands::kEdit, "miRedo").toStdString(), "Redo Channel 5 RX Freq");

    // New starts a new history.
    s.click("miRedo");
    // After one redo there is a step on each side, the cell edit to undo and the band change to
    // redo, so New has both to clear.
    s.click("miNew");
    EXPECT_FALSE(s.context.history.canUndo());
    EXPECT_FALSE(s.context.history.canRedo());
}

TEST_F(EditCommandsTest, ChannelOperationsFromKeysAndTheRowHeaderAreUndoSteps) {
    const MemoryImage::Bytes start = s.context.image.bytes();
    const auto first = channel_ops::ReadSlot(s.context.image, 0);
    clickHeader(rowOf(0));
    // Moves channel 0 down to position 1. The selection goes with it, so Delete below acts on the
    // moved channel.
    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(channel_ops::ReadSlot(s.context.image, 1), first);
    EXPECT_EQ(grid->row(), rowOf(1)) << "the moved channel stays selected";
    key(Qt::Key_Delete);
    EXPECT_EQ(s.prompter.messages.size(), 1u) << "clearing asks first";
    EXPECT_EQ(channel_ops::ReadSlot(s.context.image, 1), channel_ops::EmptySlot());
    // Calling the history directly changes only the image, so the views are reloaded by hand after
    // each step. The clearing is undone first, then the move.
    s.context.history.undo(s.context.image);
    s.form->ReloadViews();
    s.context.history.undo(s.context.image);
    s.form->ReloadViews();
    EXPECT_EQ(s.context.image.bytes(), start);

    // The VFO rows take no part.
    clickHeader(kVfo1Row);
    // Tried by key and by menu command; the one check after both covers either route.
    key(Qt::Key_Delete);
    s.click("miRemoveChannels");
    EXPECT_EQ(s.context.image.bytes(), start);
}

}  // namespace

namespace {

TEST_F(EditCommandsTest, UndoAndRedoOfAMoveSelectTheMovedChannels) {
    const auto third = channel_ops::ReadSlot(s.context.image, 3);
    clickHeader(rowOf(3));
    clickHeader(rowOf(4), Qt::ShiftModifier);
    // Each key press is its own undo step: channels 3 and 4 go to 4 and 5, then to 5 and 6. The
    // undos below take the selection back the same way.
    key(Qt::Key_Down, Qt::AltModifier);
    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(s.form->channelEditor().editActions().selectedRows(),
              (std::vector<int>{rowOf(5), rowOf(6)}));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.form->channelEditor().editActions().selectedRows(),
              (std::vector<int>{rowOf(4), rowOf(5)}));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.form->channelEditor().editActions().selectedRows(),
              (std::vector<int>{rowOf(3), rowOf(4)}));
    EXPECT_EQ(grid->row(), rowOf(3));
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(s.form->channelEditor().editActions().selectedRows(),
              (std::vector<int>{rowOf(4), rowOf(5)}));
    // The next command acts on the channels that were moved, where they are now.
    key(Qt::Key_Up, Qt::AltModifier);
    // Redo left the pair at 4 and 5, so moving up returns it to 3 and 4, with the former channel 3
    // in its old place.
    EXPECT_EQ(channel_ops::ReadSlot(s.context.image, 3), third);
    EXPECT_EQ(s.form->channelEditor().editActions().selectedRows(),
              (std::vector<int>{rowOf(3), rowOf(4)}));
}

// Channels copied under both bands, pasted after the band changed to VHF: what the band
// cannot hold is listed in one message and not pasted, and the maps agree with the records.
TEST_F(EditCommandsTest, OwnPasteAcrossABandChangeListsWhatTheBandCannotHold) {
    // Channel 1 transmits on UHF; channel 3 is a UHF channel.
    s.form->ApplyChange({"cross band", "跨频段"}, [&] {
        // The transmit frequency starts 4 bytes into the record, after the receive frequency. Only
        // that half changes, so channel 1 receives on VHF and transmits on UHF.
        EncodeFrequencyAt(s.context.image, layout::channelRecord(1) + 4, "435.02500");
    });
    clickHeader(rowOf(1));
    clickHeader(rowOf(3), Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    // Kept from before the band change, as the exact data the one accepted line must deliver.
    auto copiedSecond = channel_ops::ReadSlot(s.context.image, 2);

    QComboBox* band = s.form->channelEditor().bandSelector();
    band->setCurrentIndex(kBandVhf);
    emit band->activated(kBandVhf);
    ASSERT_EQ(s.context.bands.BandType, kBandVhf);
    // Anything said during the band change is dropped, so the count below is for the paste alone.
    s.prompter.messages.clear();
    const auto targets = [&] {
        std::vector<channel_ops::ChannelSlot> three;
        for (int n = 0; n < 3; ++n) three.push_back(channel_ops::ReadSlot(s.context.image, n));
        return three;
    };
    const auto before = targets();
    // All three targets must hold valid channels beforehand; otherwise a refused line would have
    // nothing to preserve.
    for (const auto& slot : before)
        ASSERT_TRUE(channel_ops::IsProgrammed(slot, s.context.bands.Limits));

    clickHeader(rowOf(0));
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(s.prompter.messages.size(), 1u);
    EXPECT_EQ(s.prompter.messages[0].text,
              "1 of 3 lines pasted. These lines were not:\n"
              "Line 2 (channel 0): TX Freq 435.02500 is outside the bands\n"
              "Line 4 (channel 2): RX Freq 400.02500 is outside the bands");
    const auto after = targets();
    // A refused line leaves its target as it was, neither cleared nor partly written.
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], copiedSecond);
    EXPECT_EQ(after[2], before[2]);
    for (int n = 0; n < 3; ++n) {
        const auto& slot = after[std::size_t(n)];
        EXPECT_TRUE(slot.inUse) << n;
        // The scan setting is held twice, in a map and as bit 0x08 of the record's flags, and the
        // two must agree for pasted and untouched channels alike.
        EXPECT_EQ(slot.scan, (slot.record[kFlags0] & 0x08) != 0) << n;
        // The table must show what the record now holds, which also proves it was refreshed after
        // the partial paste.
        EXPECT_EQ(
            grid->textMatrix(rowOf(n), kRxFreq).toStdString(),
            FormatFrequency(DecodeFrequencyUnitsAt(s.context.image, layout::channelRecord(n))));
    }
}

}  // namespace
