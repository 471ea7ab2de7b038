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
#include "editors/channels/channel_operations.h"
#include "editors/channels/frm_channel.h"
#include "tests/app/shell_fixture.h"
#include "widgets/editor_grid.h"

using namespace radiocps;
using namespace radiocps::channel_table;
using namespace radiocps::testing;

namespace {

constexpr int rowOf(int channel) { return channel + kFirstChannelRow; }

class EditCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.form->resize(1400, 800);
        s.form->show();
        s.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s.form.get()));
        grid = s.form->channelEditor().grid();
        grid->setFocus();
    }
    void clickHeader(int row, Qt::KeyboardModifiers mods = {}) {
        grid->scrollTo(grid->model()->index(row - 1, 0));
        QHeaderView* header = grid->verticalHeader();
        const int y = header->sectionViewportPosition(row - 1) + header->sectionSize(row - 1) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, mods, QPoint(5, y));
    }
    void key(int k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(grid, Qt::Key(k), mods); }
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
    s.form->ApplyChange({"name", "name"}, [&] { EncodeName(s.context.image, 1, "AB"); });
    s.context.image.TakeSnapshot();
    clickHeader(rowOf(0));
    clickHeader(rowOf(2), Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    const QString tsv = QApplication::clipboard()->text();
    EXPECT_EQ(
        tsv.toStdString(),
        "CH\tRX Freq\tTX Freq\tDecode\tEncode\tW/N\tBCL\tScan\tTX Power\tMute Type\t"
        "PTT ID\tOpt Signal\tCall Group\tChName\r\n"
        "0\t136.02500\t136.02500\tNone\tNone\tWide\tOff\tAdd\tHigh\tCarrier\tOff\tNone\t1\t\r\n"
        "1\t145.02500\t145.02500\tNone\tNone\tWide\tOff\tAdd\tHigh\tCarrier\tOff\tNone\t1\tAB\r\n"
        "2\t173.98750\t173.98750\tNone\tNone\tWide\tOff\tAdd\tHigh\tCarrier\tOff\tNone\t1\t\r\n");

    const MemoryImage::Bytes before = s.context.image.bytes();
    clickHeader(rowOf(20));
    key(Qt::Key_V, Qt::ControlModifier);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(cells(rowOf(20 + k)), cells(rowOf(k))) << k;
        EXPECT_EQ(channel_ops::ReadSlot(s.context.image, 20 + k),
                  channel_ops::ReadSlot(s.context.image, k))
            << "our own format pastes exactly";
    }
    EXPECT_EQ(undoCaption().toStdString(), "&Undo Paste Channels");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.context.image.bytes(), before);
    EXPECT_FALSE(s.context.image.IsModified());
    EXPECT_TRUE(grid->textMatrix(rowOf(20), kRxFreq).isEmpty());
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(cells(rowOf(21)), cells(rowOf(1)));

    // The same text alone, as a spreadsheet hands it back, reproduces the cells too.
    auto* text = new QMimeData;
    text->setText(tsv);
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
    key(Qt::Key_4);
    QTest::keyClicks(grid->editor(), "46.1");
    QTest::keyClick(grid->editor(), Qt::Key_Return);
    EXPECT_EQ(undoCaption().toStdString(), "&Undo Channel 5 RX Freq");
    s.click("miChinese");
    EXPECT_EQ(undoCaption().toStdString(), "撤销 信道 5 接收频率(&U)");
    s.click("miEnglish");

    QComboBox* band = s.form->channelEditor().bandSelector();
    const int oldBand = band->currentIndex();
    const MemoryImage::Bytes afterCell = s.context.image.bytes();
    band->setCurrentIndex(oldBand == kBandVhf ? kBandUhf : kBandVhf);
    emit band->activated(band->currentIndex());
    EXPECT_EQ(undoCaption().toStdString(), "&Undo Band Change");
    s.click("miUndo");
    EXPECT_EQ(s.context.image.bytes(), afterCell);
    EXPECT_EQ(band->currentIndex(), oldBand);
    EXPECT_EQ(s.context.bands.BandType, oldBand);
    s.click("miUndo");
    EXPECT_EQ(s.context.image.bytes(), start);
    EXPECT_FALSE(s.form->toolPack().isEnabled(bands::kEdit, "miUndo"));
    EXPECT_EQ(s.caption(bands::kEdit, "miRedo").toStdString(), "&Redo Channel 5 RX Freq");

    // New starts a new history.
    s.click("miRedo");
    s.click("miNew");
    EXPECT_FALSE(s.context.history.canUndo());
    EXPECT_FALSE(s.context.history.canRedo());
}

TEST_F(EditCommandsTest, ChannelOperationsFromKeysAndTheRowHeaderAreUndoSteps) {
    const MemoryImage::Bytes start = s.context.image.bytes();
    const auto first = channel_ops::ReadSlot(s.context.image, 0);
    clickHeader(rowOf(0));
    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(channel_ops::ReadSlot(s.context.image, 1), first);
    EXPECT_EQ(grid->row(), rowOf(1)) << "the moved channel stays selected";
    key(Qt::Key_Delete);
    EXPECT_EQ(s.prompter.messages.size(), 1u) << "clearing asks first";
    EXPECT_EQ(channel_ops::ReadSlot(s.context.image, 1), channel_ops::EmptySlot());
    s.context.history.undo(s.context.image);
    s.form->ReloadViews();
    s.context.history.undo(s.context.image);
    s.form->ReloadViews();
    EXPECT_EQ(s.context.image.bytes(), start);

    // The VFO rows take no part.
    clickHeader(kVfo1Row);
    key(Qt::Key_Delete);
    s.click("miRemoveChannels");
    EXPECT_EQ(s.context.image.bytes(), start);
}

}  // namespace
