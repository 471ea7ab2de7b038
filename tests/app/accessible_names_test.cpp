// Every window, in English and in Chinese, as a screen reader meets it: no control that takes
// the focus is announced without a name, and the channel table names its rows and columns.
#include "widgets/accessible_names.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/frm_compare.h"
#include "app/frm_list_import.h"
#include "app/frm_list_mapping.h"
#include "app/frm_radio_history.h"
#include "editors/channels/channel_fields.h"
#include "editors/channels/frm_channel.h"
#include "editors/memory/frm_memory_map.h"
#include "link/frm_clone.h"
#include "register/fleet_register.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/fake_serial_link.h"
#include "widgets/editor_grid.h"

using namespace radiocps;
using namespace radiocps::testing;

namespace {

// "QComboBox cboFeature(0) in DTMF", one line per control a screen reader cannot name.
std::string Unnamed(QWidget* window) {
    window->show();  // the program prepares a window as it is shown
    a11y::PrepareWindow(window);
    std::string out;
    auto describe = [](QWidget* w) {
        return std::string(w->metaObject()->className()) + " '" + w->objectName().toStdString() +
               "' (" + w->accessibleName().toStdString() + ")";
    };
    for (QWidget* w : a11y::UnnamedControls(window))
        out += "no name: " + describe(w) + " in " + window->windowTitle().toStdString() + "\n";
    // Tab moves on as the window reads, never back up or to the left, until it comes round from
    // the last control to the first.
    const QList<QWidget*> chain = a11y::TabChain(window);
    std::string back;
    int steps = 0;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        QWidget *from = chain[i], *to = chain[(i + 1) % chain.size()];
        if (chain.size() > 1 && a11y::ReadsBefore(to, from)) {
            ++steps;
            back += "Tab goes back from " + describe(from) + " to " + describe(to) + " in " +
                    window->windowTitle().toStdString() + "\n";
        }
    }
    if (steps > 1) out += back;
    return out;
}

// The windows the main window opens through its launcher, each checked while it is open.
std::string UnnamedInLaunchedWindows(Shell& s) {
    frmClone clone(s.context, std::make_unique<FakeSerialLink>());
    QWidget owner;
    EditorLauncher launcher(s.context, &owner);
    launcher.setCloneWindow(&clone);
    std::string out;
    for (auto open : {&EditorLauncher::OptionalFeatures, &EditorLauncher::Dtmf,
                      &EditorLauncher::Fsk, &EditorLauncher::TwoTone, &EditorLauncher::FiveTone,
                      &EditorLauncher::FmRadio, &EditorLauncher::Am,
                      &EditorLauncher::RadioInformation, &EditorLauncher::Batch,
                      &EditorLauncher::ComPort, &EditorLauncher::ProgrammingBench,
                      &EditorLauncher::About}) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            seen = true;
            out += Unnamed(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        (launcher.*open)();
        EXPECT_TRUE(seen);
    }
    return out;
}

class AccessibleNames : public ::testing::TestWithParam<int> {};

TEST_P(AccessibleNames, EveryFocusableControlOfEveryWindowHasOne) {
    Shell s;
    s.context.settings.Lang = GetParam();
    s.form->RefreshAll();
    std::string unnamed = Unnamed(s.form.get());
    unnamed += UnnamedInLaunchedWindows(s);

    FrmMemoryMap map(s.context);
    unnamed += Unnamed(&map);
    frmClone clone(s.context, std::make_unique<FakeSerialLink>());
    unnamed += Unnamed(&clone);

    Comparison comparison{"Compare", "This file: a.dat", "", {"Field", "This", "Other"},
                          {{"Channel 5 RX Freq", "145.00000", "146.00000"}}};
    frmCompare compare(s.context, comparison);
    unnamed += Unnamed(&compare);

    QTemporaryDir folder;
    RegisterAddress address;
    address.file = folder.filePath("register.sqlite").toStdString();
    std::string error;
    auto reg = FleetRegister::Open(address, error);
    ASSERT_TRUE(reg) << error;
    frmRadioHistory history(s.context, *reg);
    unnamed += Unnamed(&history);

    frmListImport import(s.context, "list.csv", ChannelListOptions{},
                         [](const ChannelListOptions&) { return ChannelCsvImport{}; });
    unnamed += Unnamed(&import);
    frmListMapping mapping(s.context, {{"Freq", "Name"}, {"145.5", "ALPHA"}}, "");
    unnamed += Unnamed(&mapping);

    EXPECT_EQ(unnamed, "");
}

// The table's rows are heard as channels, its columns by their captions, and the in-place
// editor as the cell it edits.
TEST_P(AccessibleNames, ChannelTableNamesRowsColumnsAndTheCellBeingEdited) {
    Shell s;
    s.context.settings.Lang = GetParam();
    s.form->RefreshAll();
    FrmChannel& channels = s.form->channelEditor();
    EditorGrid* grid = channels.findChild<EditorGrid*>("ChannelGrid");
    ASSERT_TRUE(grid);
    const bool chinese = GetParam() == kChinese;
    QAbstractItemModel* model = grid->model();
    // Rows: VFO0, VFO1, then the channels from their header numbers.
    EXPECT_EQ(model->headerData(0, Qt::Vertical, Qt::AccessibleTextRole).toString(), "VFO0");
    const QString number = model->headerData(7, Qt::Vertical, Qt::DisplayRole).toString();
    EXPECT_EQ(model->headerData(7, Qt::Vertical, Qt::AccessibleTextRole).toString(),
              (chinese ? QString::fromUtf8("信道 ") : QString("Channel ")) + number);
    const QString rxCaption = model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::AccessibleTextRole).toString(), rxCaption);

    // Qt's table interface reads a cell with both headers.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_TRUE(table && table->tableInterface());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(7, 0);
    ASSERT_TRUE(cell && cell->tableCellInterface());
    const auto rowHeaders = cell->tableCellInterface()->rowHeaderCells();
    const auto columnHeaders = cell->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(rowHeaders.size(), 1);
    ASSERT_EQ(columnHeaders.size(), 1);
    EXPECT_EQ(rowHeaders[0]->text(QAccessible::Name),
              model->headerData(7, Qt::Vertical, Qt::AccessibleTextRole).toString());
    EXPECT_EQ(columnHeaders[0]->text(QAccessible::Name), rxCaption);
    // The header cells are made for the caller to free; Qt's cache frees them.
    for (QAccessibleInterface* header : rowHeaders + columnHeaders)
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));

    grid->setCurrentCell(8, 1);
    s.form->show();
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(grid->isEditing());
    const QString channel = model->headerData(7, Qt::Vertical, Qt::AccessibleTextRole).toString();
    EXPECT_EQ(grid->editor()->accessibleName(), rxCaption + ", " + channel);
    grid->cancelEdit();

    // A list editor (a tone, the power) is named by its value on this desktop: its label says
    // which cell it edits.
    for (int column : {int(channel_table::kDecode), int(channel_table::kTxPower)}) {
        grid->setCurrentCell(8, column);
        QTest::keyClick(grid, Qt::Key_Return);
        ASSERT_TRUE(grid->isEditing());
        ASSERT_TRUE(qobject_cast<QComboBox*>(grid->editor()));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid->editor());
        ASSERT_TRUE(list);
        const auto labels = list->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0].first->text(QAccessible::Name),
                  model->headerData(column - 1, Qt::Horizontal, Qt::DisplayRole).toString() + ", " +
                      channel);
        EXPECT_FALSE(labels[0].first->state().invisible);  // a reader passes over hidden labels
        grid->cancelEdit();
        EXPECT_TRUE(list->relations(QAccessible::Label).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, AccessibleNames, ::testing::Values(kEnglish, kChinese),
                         [](const auto& info) {
                             return std::string(info.param == kEnglish ? "English" : "Chinese");
                         });

TEST(SpokenText, DropsMnemonicsAndColons) {
    EXPECT_EQ(a11y::SpokenText("&Cancel"), "Cancel");
    EXPECT_EQ(a11y::SpokenText(QString::fromUtf8("取消(&C)")), QString::fromUtf8("取消"));
    EXPECT_EQ(a11y::SpokenText("Store && Send"), "Store & Send");
    EXPECT_EQ(a11y::SpokenText(QString::fromUtf8("CH.Name：")), "CH.Name");
    EXPECT_EQ(a11y::SpokenText(" RX Freq: "), "RX Freq");
}

}  // namespace
