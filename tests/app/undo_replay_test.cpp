// Random editing as a user does it in the main window (cells typed and chosen, operations on
// whole channels, band changes, memory map OKs, writes, language switches, undos and redos) checked
// against a replay of the steps: every undo and redo gives the image the step left, nothing
// else changes the image, and undoing every step gives the saved bytes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <random>

#include "app/tool_layout.h"
#include "app/tool_pack.h"
#include "core/band_limits.h"
#include "editors/channels/channel_edit_actions.h"
#include "editors/channels/channel_fields.h"
#include "editors/channels/frm_channel.h"
#include "editors/memory/frm_memory_map.h"
#include "tests/app/shell_fixture.h"
#include "widgets/editor_grid.h"

using namespace radiocps;
using namespace radiocps::channel_table;
using namespace radiocps::testing;

namespace {

// Runs the real window beside a plain model of its undo history: states_ lists the images in order
// and at_ marks the one that should be showing. step() performs an action, moves the model the
// same way and compares the two.
class UndoReplay {
public:
    explicit UndoReplay(unsigned seed) : rng_(seed) {
        s_.form->resize(1400, 800);
        s_.form->show();
        s_.form->activateWindow();
        grid_ = s_.form->channelEditor().grid();
        // The channel editor's request for the memory map now lands in editMemoryMap(), which
        // works the window by itself. The first state is taken after this setup and before any
        // edit.
        s_.form->channelEditor().setMemoryMapOpener([this] { editMemoryMap(); });
        states_.push_back(image());
    }

    // One random user action, checked against the replay.
    void step() {
        // Out of 100 draws: 15 undo, 10 redo, 5 language, 28 cell edits, 25 channel operations, 7
        // band changes, 7 memory maps and 3 writes.
        const int what = pick(0, 99);
        const Bytes before = image();
        if (what < 15) {
            log("undo");
            s_.click("miUndo");
            // Undo is also clicked on the oldest state; the index then stays at 0 and the image
            // must stay too.
            if (at_ > 0) --at_;
            expectState("after undo");
        } else if (what < 25) {
            log("redo");
            s_.click("miRedo");
            if (at_ + 1 < states_.size()) ++at_;
            expectState("after redo");
        } else if (what < 30) {
            const char* lang = pick(0, 1) ? "miChinese" : "miEnglish";
            log(lang);
            s_.click(lang);
            EXPECT_EQ(image(), before) << "a language switch changes no byte" << trail_;
        } else {
            if (what < 58)
                editCell();
            else if (what < 83)
                channelOperation();
            else if (what < 90)
                changeBand();
            else if (what < 97)
                openMemoryMap();
            else
                writeToRadio();
            // A change is one step; anything else leaves the image alone.
            if (image() != before) {
                // A change after undos discards the undone states: with five states and at_ at 2,
                // three are kept, the new one becomes the fourth and at_ is 3. The program's
                // history must have dropped its redo steps likewise.
                states_.resize(at_ + 1);
                states_.push_back(image());
                ++at_;
                EXPECT_FALSE(s_.context.history.canRedo()) << trail_;
            }
            expectState("after the change");
        }
        expectMenuFollowsTheTable();
    }

    // Loops on the program's own canUndo() and not on at_, so that a surplus step in the history
    // is undone as well before the bytes are compared.
    void undoEverything() {
        while (s_.context.history.canUndo()) s_.click("miUndo");
        EXPECT_EQ(image(), states_.front()) << "undoing every step gives the saved bytes" << trail_;
        EXPECT_FALSE(s_.context.image.IsModified()) << trail_;
    }

private:
    using Bytes = MemoryImage::Bytes;

    Bytes image() const { return s_.context.image.bytes(); }
    // Both ends are included. All choices draw from the one seeded generator, so an added or
    // removed call shifts every later action of a seed.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    void log(const std::string& action) { trail_ += "\n  " + action; }
    void expectState(const char* when) {
        // The ASSERT leaves only this function; it keeps the index below from running past the
        // end.
        ASSERT_LT(at_, states_.size());
        EXPECT_EQ(image(), states_[at_]) << when << trail_;
    }

    // The fraction is not padded: 145 and 7 give "145.7", not "145.007".
    std::string frequency() {
        switch (pick(0, 3)) {
            case 0:
                return std::to_string(136 + pick(0, 37)) + "." + std::to_string(pick(0, 999));
            case 1:
                return std::to_string(400 + pick(0, 69)) + "." + std::to_string(pick(0, 999));
            case 2:
                return std::to_string(pick(100, 500));  // outside, clamped with a message
            default:
                return "";  // deletes a channel or its TX; a VFO keeps its value
        }
    }

    void editCell() {
        // Any cell may be drawn, including one where Return opens no editor: both casts below then
        // give null and the step changes nothing.
        const int row = pick(kVfo0Row, kLastRow), column = pick(kRxFreq, kChName);
        grid_->setCurrentCell(row, column);
        QTest::keyClick(grid_, Qt::Key_Return);
        // The column is read back from the grid, here and when choosing the text, so that both
        // follow the cell the grid is really on.
        log("cell " + std::to_string(row) + "," + std::to_string(grid_->col()));
        QWidget* editor = grid_->editor();
        if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            std::string text =
                grid_->col() == kChName
                    ? std::string("N") + char('A' + pick(0, 25)) + std::to_string(pick(0, 99))
                    : frequency();
            // Selecting all makes the typing replace the old text. An empty text needs Backspace,
            // since typing no keys would leave the old value standing.
            box->selectAll();
            if (text.empty())
                QTest::keyClick(box, Qt::Key_Backspace);
            else
                QTest::keyClicks(box, QString::fromStdString(text));
            log("  typed '" + text + "'");
            QTest::keyClick(box, Qt::Key_Return);
        } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
            const int index = pick(0, list->count() - 1);
            // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so
            // it is emitted by hand. SaveData() then takes the place of the Return that ends a
            // text edit.
            list->setCurrentIndex(index);
            emit list->activated(index);
            log("  chose " + list->currentText().toStdString());
            s_.form->SaveData();
        }
    }

    void channelOperation() {
        static const char* const kTools[] = {
            "miCut",           "miCopy",           "miPaste",         "miMoveUp",      "miMoveDown",
            "miInsertChannel", "miRemoveChannels", "miClearChannels", "miSortChannels"};
        const int first = pick(kFirstChannelRow, kLastRow);
        std::vector<int> rows;
        // The limit is drawn anew on each pass: the first row is always taken, a second follows in
        // 3 of 4 draws, a third then in 2 of 4 and a fourth in 1 of 4. The run never passes
        // kLastRow.
        for (int r = first; r <= std::min(kLastRow, first + pick(0, 3)); ++r) rows.push_back(r);
        s_.form->channelEditor().editActions().selectRows(rows);
        // Drawn without asking availability(), so the tool may have nothing to act on; step()
        // accepts a click that leaves the image as it was.
        const char* tool = kTools[pick(0, std::size(kTools) - 1)];
        log(std::string(tool) + " at row " + std::to_string(first) + " x" +
            std::to_string(rows.size()));
        s_.click(tool);
    }

    // The Edit menu offers exactly the channel commands that can act on the table as it now is.
    void expectMenuFollowsTheTable() {
        const ChannelEditActions::Availability can =
            s_.form->channelEditor().editActions().availability();
        // Cut has no flag of its own here and is held to can.copy.
        const std::pair<const char*, bool> tools[] = {
            {"miCut", can.copy},        {"miPaste", can.paste},         {"miClearChannels", can.clear},
            {"miInsertChannel", can.insert}, {"miMoveUp", can.moveUp}, {"miMoveDown", can.moveDown},
            {"miSortChannels", can.sort}};
        for (auto [tool, enabled] : tools)
            EXPECT_EQ(s_.form->toolPack().isEnabled(bands::kEdit, tool), enabled) << tool << trail_;
    }

    // The radio starts on the first programmed channel: a write stores it in the image first.
    void writeToRadio() {
        // If that store alters bytes, step() counts it as one undoable change like any edit.
        log("write");
        s_.click("miWrite");
    }

    void changeBand() {
        QComboBox* band = s_.form->channelEditor().bandSelector();
        const int index = pick(0, 2);
        log("band " + std::to_string(index));
        // As in editCell(), the signal has to be emitted by hand. The index may be the current
        // one, so a change is not certain.
        band->setCurrentIndex(index);
        emit band->activated(index);
    }

    void openMemoryMap() {
        log("memory map");
        // Ctrl+Shift and a right click on the grid's corner cell lead to the opener set in the
        // constructor, and so to editMemoryMap().
        const QPoint corner = grid_->cellRect(0, 0).center();
        QTest::mouseClick(grid_, Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, corner);
    }

    // In the memory map: a new band, or bytes of a channel's RX, then OK (sometimes Cancel).
    void editMemoryMap() {
        FrmMemoryMap map(s_.context, s_.form.get());
        map.show();
        std::vector<std::pair<std::size_t, std::uint8_t>> edits;
        if (pick(0, 1)) {
            // A scratch image receives the limits, and only its six bytes from 0x0F80 to 0x0F85
            // are then typed into the map.
            MemoryImage limits;
            WriteBandLimits(LimitsForBandType(pick(0, 2)), limits);
            for (std::size_t a = 0x0F80; a <= 0x0F85; ++a) edits.push_back({a, limits.at(a)});
        } else {
            const std::size_t record = layout::channelRecord(pick(0, layout::kChannelCount - 1));
            // Values run from 0 to 0x99 with hex letters included, such as 0x1F, so the bytes need
            // not be decimal digits.
            edits.push_back({record + 3, std::uint8_t(pick(0, 0x99))});
            edits.push_back({record + 2, std::uint8_t(pick(0, 0x99))});
        }
        for (auto [address, value] : edits) {
            static const char kHex[] = "0123456789ABCDEF";
            // Row 0 and column 0 are skipped: address 0x0F85 goes to row 249, column 6. The first
            // hex digit opens the cell's editor, the second is typed into it and Return ends the
            // edit.
            map.grid()->setCurrentCell(int(address / 16) + 1, int(address % 16) + 1);
            QTest::keyClick(map.grid(), kHex[value >> 4]);
            QTest::keyClicks(map.grid()->editor(), QString(QChar(kHex[value & 15])));
            QTest::keyClick(map.grid()->editor(), Qt::Key_Return);
            log("  " + std::to_string(address) + " = " + std::to_string(value));
        }
        // One time in five the edits are cancelled. With OK, the two or six bytes typed arrive
        // together, so one undo must take them all back.
        if (pick(0, 4) == 0) {
            log("  cancel");
            map.cancelButton()->click();
        } else {
            map.okButton()->click();
        }
    }

    Shell s_;
    std::mt19937 rng_;
    EditorGrid* grid_ = nullptr;
    std::vector<Bytes> states_;  // states_[0] is the saved image; at_ the one shown
    std::size_t at_ = 0;
    // Grows through the whole run and is added to failure messages, so that a failure shows the
    // actions that led to it.
    std::string trail_;
};

TEST(UndoReplay, RandomEditingUndoneToTheSavedBytes) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        UndoReplay replay(seed);
        // HasFailure() covers the whole test, so after a failure no seed takes further steps;
        // undoEverything() still runs.
        for (int k = 0; k < 200 && !::testing::Test::HasFailure(); ++k) replay.step();
        replay.undoEverything();
    }
}

}  // namespace
