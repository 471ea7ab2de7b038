// The channel window as a user drives it: typing, clicking, the in-place editors, Enter
// movement, the band selector and the service gesture.
#include "editors/channels/frm_channel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "widgets/editor_grid.h"
#include "core/codecs.h"
#include "editors/memory/frm_memory_map.h"
#include "tests/support/grid_contract.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

using namespace channel_table;

// Row 0 holds the headers and rows 1 and 2 the VFOs, so channel 0 is in row 3 and channel 199 in
// row 202. The image takes the plain channel number as its row, not this one.
constexpr int rowOf(int channel) { return channel + kFirstChannelRow; }

// Gives each test an image with both bands and six channels, and helpers that act on the open
// window. A test prepares the image, the language and the tones first and calls open() afterwards,
// since the window is built from them there. Edits reach the image as soon as they are committed,
// without an OK.
class FrmChannelTest : public ::testing::Test {
protected:
    FrmChannelTest() {
        context.prompter = &prompter;
        // Both bands with their six default channels and two VFOs.
        context.image.fill({0x0000, 0x1FFF}, 0xFF);
        // Limits and defaults come after the fill with FF, which would wipe them out.
        WriteBandLimits(LimitsForBandType(kBandBoth), context.image);
        ApplyBandDefaults(context.image, kBandBoth);
        for (int row : {layout::kVfo0RecordRow, layout::kVfo1RecordRow}) {
            context.image.set(row, 12, 0x39);
            context.image.set(row, 13, 0x00);
            context.image.set(row, 14, 0x00);
            context.image.set(row, 15, 0xF0);
        }
        // Cleared after the defaults, so a bit found in the in-use map later was set by the edit
        // under test.
        context.image.fill(layout::kChannelInUseMap, 0x00);
        context.image.fill(layout::kScanMap, 0x00);
        for (int n = 0; n < 6; ++n) context.image.set(n, 15, 0xF0);
        // Both steps need the finished image: the snapshot makes IsModified count only what the
        // test changes, and the band limits in the context must agree with those in the image.
        context.image.TakeSnapshot();
        ReadBandLimits(context.image, context.bands);
    }
    void open() {
        window = std::make_unique<FrmChannel>(context);
        window->resize(1400, 700);
        window->show();
        window->activateWindow();
        // Keyboard focus needs an active window. A failure here leaves only open(), with grid
        // still null, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid = window->grid();
    }
    void clickCell(int row, int col, Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers mods = {}) {
        // The model leaves out the header row and column, so grid cell (3, 1) is model index (2,
        // 0); max keeps column 0 from becoming -1. Scrolling comes before cellRect because a cell
        // out of view has no place to click.
        grid->scrollTo(grid->model()->index(row - 1, std::max(col - 1, 0)));
        const QRect r = grid->cellRect(row, col);
        QTest::mouseClick(grid->viewport(), button, mods,
                          grid->viewport()->mapFrom(grid, r.center()));
    }
    void typeInEditor(const QString& text) { QTest::keyClicks(grid->editor(), text); }
    void pressInEditor(Qt::Key key) { QTest::keyClick(grid->editor(), key); }
    QString cell(int row, int col) const { return grid->textMatrix(row, col); }
    // Chooses an entry of the open list as a user does: arrow keys until the text shows.
    void chooseInList(const QString& text) {
        auto* list = qobject_cast<QComboBox*>(grid->editor());
        ASSERT_NE(list, nullptr);
        const int target = list->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        // Ends because each arrow key moves the list one entry towards the target. The index is
        // read again for each key.
        while (list->currentIndex() != target)
            QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }

    testing::ScriptedPrompter prompter;
    AppContext context;
    std::unique_ptr<FrmChannel> window;
    EditorGrid* grid = nullptr;
};

TEST_F(FrmChannelTest, ShowsTheTable) {
    open();
    EXPECT_EQ(grid->rows(), 203);
    EXPECT_EQ(grid->cols(), 15);
    EXPECT_EQ(cell(0, 0), "CH");
    EXPECT_EQ(cell(0, kMuteType), "Mute Type");
    EXPECT_EQ(cell(1, 0), "VFO0");
    EXPECT_EQ(cell(2, 0), "VFO1");
    EXPECT_EQ(cell(rowOf(0), 0), "0");
    EXPECT_EQ(cell(rowOf(199), 0), "199");
    EXPECT_EQ(cell(rowOf(1), kRxFreq), "145.02500");
    EXPECT_EQ(grid->colWidth(kScrambleGroup), 0);
    EXPECT_TRUE(grid->cellBackColor(1, kScan).isValid());
    EXPECT_FALSE(grid->cellBackColor(rowOf(0), kScan).isValid());
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 1);
    EXPECT_EQ(window->bandSelector()->currentIndex(), 2);
    EXPECT_EQ(window->toneList()->count(), 261);
}

TEST_F(FrmChannelTest, TypingADigitOnAnEmptyRowCreatesTheChannel) {
    open();
    grid->setCurrentCell(rowOf(10), kTxFreq);  // column 2 of an empty row starts in column 1
    QTest::keyClick(grid, Qt::Key_1);
    ASSERT_EQ(grid->editor(), window->textEditor());
    // The edit starts in RX although the TX cell was current; the digit pressed is already in the
    // box with the cursor behind it.
    EXPECT_EQ(grid->col(), kRxFreq);
    EXPECT_EQ(window->textEditor()->text(), "1");
    EXPECT_EQ(window->textEditor()->cursorPosition(), 1);
    typeInEditor("45.0126x");  // the letter is discarded
    pressInEditor(Qt::Key_Return);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(cell(rowOf(10), kRxFreq), "145.01250");
    EXPECT_EQ(cell(rowOf(10), kTxFreq), "145.01250");
    EXPECT_EQ(cell(rowOf(10), kDecode), "None");
    EXPECT_EQ(cell(rowOf(10), kTxPower), "High");
    EXPECT_EQ(cell(rowOf(10), kCallGroup), "1");
    EXPECT_EQ(context.image.at(10, 12), 0xF9);
    // One bit for each channel: 10 / 8 = 1 selects the byte and 10 % 8 = 2 the bit, 1 << 2 = 0x04.
    EXPECT_EQ(context.image.at(layout::kChannelInUseMap.first + 1u), 0x04);
    EXPECT_EQ(grid->col(), kTxFreq);  // Enter moves one column on
    EXPECT_TRUE(prompter.messages.empty());

    // Keys other than digits and the point open nothing.
    grid->setCurrentCell(rowOf(10), kDecode);
    // Decode is edited with a list, so even a digit opens nothing there.
    QTest::keyClick(grid, Qt::Key_5);
    QTest::keyClick(grid, Qt::Key_A);
    EXPECT_FALSE(grid->isEditing());
}

TEST_F(FrmChannelTest, OutOfRangeFrequencyIsClampedWithTheMessage) {
    open();
    grid->setCurrentCell(rowOf(1), kRxFreq);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(grid->isEditing());
    // 300 lies in the gap between the two bands and goes to 400, the lower limit of the upper one.
    // The key strokes replace the old 145.02500.
    typeInEditor("300");
    pressInEditor(Qt::Key_Return);
    EXPECT_EQ(cell(rowOf(1), kRxFreq), "400.00000");
    ASSERT_EQ(prompter.texts(), std::vector<std::string>{"Frequency is out of range."});
    EXPECT_EQ(DecodeFrequency(context.image, 1, 0), "400.00000");
}

TEST_F(FrmChannelTest, ClicksFollowTheOpeningRules) {
    EncodeFrequency(context.image, 3, 0, "145.5");  // channel 3 without TX
    // Bytes 4 to 7 (TX) and 10 to 11 become FF and the others from 8 on 00, so the channel has a
    // receive frequency in bytes 0 to 3 and no transmit frequency.
    for (int c = 4; c < 16; ++c) context.image.set(3, c, c < 8 || c == 10 || c == 11 ? 0xFF : 0x00);
    open();
    clickCell(rowOf(20), kCallGroup);  // an empty row opens RX
    EXPECT_EQ(grid->editor(), window->textEditor());
    EXPECT_EQ(grid->col(), kRxFreq);
    pressInEditor(Qt::Key_Escape);

    clickCell(rowOf(3), kEncode);  // Encode without TX opens TX
    EXPECT_EQ(grid->editor(), window->textEditor());
    EXPECT_EQ(grid->col(), kTxFreq);
    pressInEditor(Qt::Key_Escape);

    clickCell(1, kScan);  // greyed
    EXPECT_FALSE(grid->isEditing());
    clickCell(rowOf(0), kDecode);
    EXPECT_EQ(grid->editor(), window->toneList());
    EXPECT_EQ(window->toneList()->currentText(), "None");
    clickCell(rowOf(0), kPttId);
    EXPECT_EQ(grid->editor(), window->valueList());
    EXPECT_EQ(window->valueList()->count(), 4);
    EXPECT_EQ(window->valueList()->currentText(), "Off");
}

TEST_F(FrmChannelTest, EscapeRestoresAndClearingDeletes) {
    EncodeName(context.image, 5, "FIVE");
    open();
    // The name written above differs from the fixture's snapshot; a new one is needed for
    // IsModified to be false after Escape.
    context.image.TakeSnapshot();
    clickCell(rowOf(5), kRxFreq);
    typeInEditor("146");
    pressInEditor(Qt::Key_Escape);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(cell(rowOf(5), kRxFreq), "469.98750");
    EXPECT_FALSE(context.image.IsModified());

    clickCell(rowOf(5), kRxFreq);
    testing::TypeIntoEditor(grid, "");
    pressInEditor(Qt::Key_Return);
    // Without RX the channel is gone: the columns after the number are empty, its sixteen bytes
    // are FF, and the name, which is stored apart from the record, is emptied too.
    for (int c = kRxFreq; c < kColumns; ++c) EXPECT_EQ(cell(rowOf(5), c), "") << c;
    for (int c = 0; c < 16; ++c) EXPECT_EQ(context.image.at(5, c), 0xFF);
    EXPECT_EQ(DecodeName(context.image, 5), "");

    // Clearing a VFO frequency puts the old one back.
    clickCell(1, kTxFreq);
    testing::TypeIntoEditor(grid, "");
    pressInEditor(Qt::Key_Return);
    EXPECT_EQ(cell(1, kTxFreq), "456.00000");
    // Clearing TX of a channel empties TX and Encode.
    clickCell(rowOf(0), kTxFreq);
    testing::TypeIntoEditor(grid, "");
    pressInEditor(Qt::Key_Return);
    EXPECT_EQ(cell(rowOf(0), kTxFreq), "");
    EXPECT_EQ(cell(rowOf(0), kEncode), "");
}

TEST_F(FrmChannelTest, ListsStoreTheirBitsAndEnterMovesOn) {
    open();
    clickCell(rowOf(2), kDecode);
    chooseInList("D023N");
    // Checked before Enter is pressed: choosing an entry stores it at once. The digits 23 of D023N
    // appear as 0x23 in byte 8.
    EXPECT_EQ(cell(rowOf(2), kDecode), "D023N");
    EXPECT_EQ(context.image.at(2, 8), 0x23);
    EXPECT_EQ(context.image.at(2, 9), 0x80);
    pressInEditor(Qt::Key_Return);
    EXPECT_EQ(grid->col(), kEncode);

    clickCell(rowOf(2), kBcl);
    chooseInList("BTL");
    EXPECT_EQ(context.image.at(2, 12) & 0x06, 0x04);
    pressInEditor(Qt::Key_Return);
    EXPECT_EQ(grid->col(), kScan);

    clickCell(rowOf(2), kScan);
    chooseInList("Del");
    // Scan is kept twice, in bit 3 of byte 12 and in the scan map, where channel 2 has bit 2 of
    // the first byte.
    EXPECT_EQ(context.image.at(2, 12) & 0x08, 0);
    EXPECT_EQ(context.image.at(layout::kScanMap.first) & 0x04, 0);

    // Enter skips the hidden Scramble Group column.
    clickCell(rowOf(2), kCallGroup);
    chooseInList("12");
    // The high four bits count from 0 while the list counts from 1, so 12 is stored as 11.
    EXPECT_EQ(context.image.at(2, 14) >> 4, 11);
    pressInEditor(Qt::Key_Return);
    EXPECT_EQ(grid->col(), kChName);

    // Enter in the name column of the last row goes to VFO0, column 1.
    EncodeFrequency(context.image, 199, 0, "145");
    // The line above changes the image behind the window's back; the grid shows it after
    // RefreshData, and the click needs a filled row or it would open RX.
    window->RefreshData();
    clickCell(rowOf(199), kChName);
    typeInEditor("abcdefg");  // six characters at most
    pressInEditor(Qt::Key_Return);
    EXPECT_EQ(cell(rowOf(199), kChName), "abcdef");
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 1);
}

TEST_F(FrmChannelTest, BandChangeAsksAndCanBeCancelled) {
    open();
    const MemoryImage before = context.image;
    prompter.answers.push_back(Answer::Cancel);
    window->bandSelector()->setCurrentIndex(0);
    // setCurrentIndex from code does not emit activated, which Qt reserves for a choice by the
    // user, so the test emits it.
    emit window->bandSelector()->activated(0);
    ASSERT_EQ(prompter.texts(), std::vector<std::string>{"Frequency data will be cleared."});
    EXPECT_EQ(prompter.messages[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(window->bandSelector()->currentIndex(), 2);
    EXPECT_EQ(context.bands.BandType, 2);
    EXPECT_EQ(context.bands.Limits.upper[1], 470);
    EXPECT_EQ(context.image.bytes(), before.bytes());

    prompter.answers.push_back(Answer::Ok);
    window->bandSelector()->setCurrentIndex(0);
    emit window->bandSelector()->activated(0);
    EXPECT_EQ(context.bands.BandType, 0);
    EXPECT_EQ(context.image.at(0x0F83), 0x00);  // band 1 is 0-0
    EXPECT_EQ(cell(rowOf(2), kRxFreq), "173.98750");
    EXPECT_EQ(cell(rowOf(3), kRxFreq), "");  // the UHF channels are gone
    EXPECT_EQ(context.image.at(3, 0), 0xFF);

    // The band already shown changes nothing.
    prompter.messages.clear();
    emit window->bandSelector()->activated(0);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(FrmChannelTest, ChineseHeadersAndLists) {
    context.settings.Lang = kChinese;
    context.tones = BuildToneTable(kChinese);
    open();
    EXPECT_EQ(cell(0, kMuteType), "静噪方式");
    EXPECT_EQ(cell(rowOf(0), kPttId), "无");
    clickCell(rowOf(0), kPttId);
    EXPECT_EQ(window->valueList()->currentText(), "关");
    EXPECT_EQ(window->toneList()->itemText(0), "无");
}

TEST_F(FrmChannelTest, ServiceGestureOpensTheMemoryMap) {
    open();
    int opened = 0;
    window->setMemoryMapOpener([&] { ++opened; });
    // The gesture belongs to the top left header cell, which lies outside the viewport; hence the
    // clicks go to the grid itself.
    const QPoint corner = grid->cellRect(0, 0).center();
    QTest::mouseClick(grid, Qt::RightButton, Qt::ControlModifier, corner);
    QTest::mouseClick(grid, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, corner);
    EXPECT_EQ(opened, 0);
    QTest::mouseClick(grid, Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, corner);
    EXPECT_EQ(opened, 1);
    // From the keyboard: Ctrl+Shift with the keys of a right click; Shift+F10 alone does not.
    QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(opened, 1);
    QTest::keyClick(grid, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Menu, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(opened, 3);

    // By default the gesture opens the memory map window, modal.
    window->setMemoryMapOpener(nullptr);
    bool shown = false;
    // Queued before the click, because the modal window does not return until it is closed. The
    // timer fires inside its event loop, notes the window and presses Cancel; without that the
    // click below would go on blocking.
    QTimer::singleShot(0, [&] {
        auto* map = qobject_cast<FrmMemoryMap*>(QApplication::activeModalWidget());
        shown = map != nullptr;
        if (map) map->cancelButton()->click();
    });
    QTest::mouseClick(grid, Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, corner);
    EXPECT_TRUE(shown);
}

TEST_F(FrmChannelTest, NameColumnPassesTheGridContract) {
    open();
    testing::GridContractCase c;
    c.grid = grid;
    c.row = rowOf(1);
    c.col = kChName;
    c.open = [&] { QTest::keyClick(grid, Qt::Key_Return); };
    c.first = {"ONE", "ONE"};
    c.second = {"TWO", "TWO"};
    c.prompter = &prompter;
    testing::CheckGridContract(c);
}

}  // namespace
}  // namespace radiocps
