// The whole job with the keyboard alone, as a person who cannot use a mouse does it: open a
// file, give a channel a frequency and a tone, write it to the (simulated) radio, read the
// radio back and find both there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include "app/radio_transfer.h"
#include "core/data_file.h"
#include "editors/channels/channel_fields.h"
#include "editors/channels/frm_channel.h"
#include "link/frm_clone.h"
#include "tests/app/shell_fixture.h"
#include "tools/support/sim_process.h"
#include "widgets/editor_grid.h"

namespace radiocps {
namespace {

using namespace channel_table;
using testing::RecordingLauncher;
using testing::Shell;

// A menu command by its keys: Alt and the menu's letter, then the item's letter.
void MenuKeys(QWidget* window, Qt::Key menu, Qt::Key item) {
    QApplication::setActiveWindow(window);  // as it is again once a transfer's windows close
    QTest::keyClick(window, menu, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_TRUE(qobject_cast<QMenu*>(popup)) << "Alt+" << char(menu) << " opened no menu";
    QTest::keyClick(popup, item);
}

TEST(KeyboardOnly, OpenEditAFrequencyAndToneWriteAndReadBack) {
    Shell shell{std::string(), false};
    StartProgram(shell.context, shell.folder);
    shell.context.prompter = &shell.prompter;
    frmClone clone(shell.context);
    CloneWindowTransfer transfer(clone, &shell.context);
    std::vector<std::string> opened;
    MainForm form(shell.context, &transfer,
                  std::make_unique<RecordingLauncher>(shell.context, opened));
    clone.engine().recvInterval = 100;  // long periods: a busy machine must not fake a silence
    clone.engine().tickCountMax = 3;
    form.show();
    QApplication::setActiveWindow(&form);

    // The radio starts with other channels than the file.
    MemoryImage radio = shell.context.image;
    for (std::size_t a = 0x0000; a < 0x0C80; ++a) radio.set(a, std::uint8_t(~radio.at(a)));
    ASSERT_FALSE(SaveImageFile(radio, shell.path("radio.dat")).has_value());
    SimProcess sim(QStringList{"--image", QString::fromStdString(shell.path("radio.dat"))},
                   RADIOCPS_BIN_DIR);
    ASSERT_FALSE(sim.device().empty()) << sim.errorOutput();
    clone.engine().portDevice = sim.device();

    // Open: Ctrl+O, the file chosen in the file dialog.
    ASSERT_FALSE(SaveImageFile(shell.context.image, shell.path("start.dat")).has_value());
    shell.prompter.openChoices = {shell.path("start.dat")};
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(shell.context.CurrentFileName, shell.path("start.dat"));

    // The table has the focus; down to channel 2, where typing a frequency edits RX Freq.
    auto* grid = form.channelEditor().findChild<EditorGrid*>("ChannelGrid");
    ASSERT_TRUE(grid);
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    ASSERT_EQ(grid->row(), kVfo0Row);
    const int row = kFirstChannelRow + 2;
    for (int r = grid->row(); r < row; ++r) QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_1);
    ASSERT_TRUE(grid->isEditing());
    QTest::keyClicks(grid->editor(), "45.525");  // the keys go where the focus went
    QTest::keyClick(grid->editor(), Qt::Key_Return);
    EXPECT_EQ(grid->textMatrix(row, kRxFreq), "145.52500");

    // Right to the decode tone; Enter opens its list, a key chooses 88.5 Hz, Enter keeps it.
    grid->setFocus();
    while (grid->col() < kDecode) QTest::keyClick(grid, Qt::Key_Right);
    ASSERT_EQ(grid->row(), row);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(grid->isEditing());
    QWidget* list = grid->editor();
    QTest::keyClicks(list, "88.5");
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(grid->textMatrix(row, kDecode), "88.5");

    // Write to Radio: Alt+P, W; the question is answered OK and the transfer runs.
    MenuKeys(&form, Qt::Key_P, Qt::Key_W);
    ASSERT_FALSE(shell.prompter.messages.empty());
    EXPECT_EQ(shell.prompter.messages.back().text.rfind("Write Successful!", 0), 0u);

    // Read from Radio: Alt+P, R. The radio's channel 2 is what was typed.
    shell.prompter.messages.clear();
    MenuKeys(&form, Qt::Key_P, Qt::Key_R);
    ASSERT_FALSE(shell.prompter.messages.empty());
    EXPECT_EQ(shell.prompter.messages.back().text.rfind("Reading Complete!", 0), 0u);
    EXPECT_EQ(grid->textMatrix(row, kRxFreq), "145.52500");
    EXPECT_EQ(grid->textMatrix(row, kDecode), "88.5");
}

// The main window shown and active, and its channel table.
EditorGrid* ShownChannelGrid(Shell& shell) {
    shell.form->show();
    QApplication::setActiveWindow(shell.form.get());
    return shell.form->channelEditor().findChild<EditorGrid*>("ChannelGrid");
}

// Escape puts a cell back and leaves the focus on it, passing through no other control (a
// screen reader announces each one the focus visits): the text box and the list editors alike.
TEST(KeyboardOnly, EscapeKeepsTheCellAndItsFocus) {
    Shell shell;
    EditorGrid* grid = ShownChannelGrid(shell);
    ASSERT_TRUE(grid);
    const int row = kFirstChannelRow + 1;
    for (int column : {int(kRxFreq), int(kDecode), int(kTxPower)}) {
        SCOPED_TRACE(column);
        grid->setFocus();
        ASSERT_TRUE(grid->hasFocus());
        grid->setCurrentCell(row, column);
        const QString before = grid->textMatrix(row, column);
        QTest::keyClick(grid, Qt::Key_Return);
        ASSERT_TRUE(grid->isEditing());
        QWidget* editor = grid->editor();
        ASSERT_TRUE(editor->hasFocus());
        std::vector<std::string> visited;
        const auto watch =
            QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
                if (now && now != grid && now != editor)
                    visited.push_back(now->metaObject()->className() +
                                      (" " + now->objectName().toStdString()));
            });
        // A choice in a list is stored as it is made; a typed text is only a draft.
        if (column == kRxFreq) QTest::keyClick(editor, Qt::Key_5);
        QTest::keyClick(editor, Qt::Key_Escape);
        QObject::disconnect(watch);
        EXPECT_FALSE(grid->isEditing());
        EXPECT_TRUE(grid->hasFocus())
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : "no focus");
        EXPECT_EQ(visited, std::vector<std::string>{});
        EXPECT_EQ(grid->row(), row);
        EXPECT_EQ(grid->col(), column);
        EXPECT_EQ(grid->textMatrix(row, column), before);
    }
}

// A wheel rolled over a list opened in a cell stores nothing: the value changes only by the
// user's choice.
TEST(KeyboardOnly, AWheelOverAListInACellChangesNothing) {
    Shell shell;
    EditorGrid* grid = ShownChannelGrid(shell);
    ASSERT_TRUE(grid);
    const int row = kFirstChannelRow + 1;
    for (int column : {int(kDecode), int(kTxPower)}) {
        SCOPED_TRACE(column);
        grid->setFocus();
        grid->setCurrentCell(row, column);
        const QString before = grid->textMatrix(row, column);
        QTest::keyClick(grid, Qt::Key_Return);
        ASSERT_TRUE(grid->isEditing());
        QWidget* editor = grid->editor();
        const QPointF at(editor->width() / 2.0, editor->height() / 2.0);
        for (int notch : {-120, -120, 120}) {
            QWheelEvent wheel(at, editor->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(editor, &wheel);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(grid->textMatrix(row, column), before);
    }
}

}  // namespace
}  // namespace radiocps
