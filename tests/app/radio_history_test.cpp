// Program > Radio History over a register of the test's own: radios filtered by typing, a
// radio's sessions, a session's image opened or compared, the sessions exported.
#include "app/frm_radio_history.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

// Drives the history window through its own widgets over a register made afresh in a temporary
// folder. A History records three sessions before a test builds the window, and the window's grids
// are then read back. Choosing a radio fills the session grid, choosing a session decides which
// buttons are enabled, and a click ends in a callback the test has set or in the scripted
// prompter. Images are told apart by byte 0 alone: 1, 2 and 3 for what was held, 4 for what was
// written.
struct History {
    // Declared first, so destroyed last: the register closes before the folder holding its file is
    // removed.
    QTemporaryDir dir;
    std::unique_ptr<FleetRegister> reg;
    AppContext context;
    testing::ScriptedPrompter prompter;

    explicit History(int lang = kEnglish) {
        RegisterAddress address;
        address.file = dir.filePath("register.sqlite").toStdString();
        std::string error;
        reg = FleetRegister::Open(address, error);
        // A fatal gtest assertion cannot stand in a constructor, so a failed open is reported with
        // EXPECT.
        EXPECT_TRUE(reg) << error;
        context.prompter = &prompter;
        context.settings.Lang = lang;
        // SN-10: a read, then a write; SN-22: a read.
        record("SN-10", "read", 1, std::nullopt);
        record("SN-22", "read", 2, std::nullopt);
        // The third call, hence session 3, the number the restore test expects. It also makes
        // SN-10 the radio seen last, ahead of SN-22.
        record("SN-10", "write", 3, 4);
    }
    // Every session recorded here keeps a held image; only a write has a written one as well. A
    // failing ASSERT leaves this function but does not end the test that called it.
    void record(const std::string& esn, const std::string& command, std::uint8_t held,
                std::optional<std::uint8_t> written) {
        SessionRecord r;
        r.esn = esn;
        r.facts.command = command;
        r.result = "ok";
        // The optional needs an image in it before byte 0 can be set through it.
        r.held = MemoryImage();
        r.held->set(0, held);
        if (written) {
            r.written = MemoryImage();
            r.written->set(0, *written);
        }
        ASSERT_EQ(reg->record(r), "");
    }
};

// A cell without an item gives a null pointer; it reads as empty text, so a comparison fails
// instead of crashing.
std::string Cell(QTableWidget* grid, int row, int column) {
    auto* item = grid->item(row, column);
    return item ? item->text().toStdString() : std::string();
}

TEST(RadioHistory, FiltersRadiosListsSessionsAndOpensTheirImages) {
    History h;
    frmRadioHistory window(h.context, *h.reg);
    ASSERT_EQ(window.gridRadios->rowCount(), 2);
    EXPECT_EQ(Cell(window.gridRadios, 0, 0), "SN-10");  // seen last
    EXPECT_EQ(Cell(window.gridRadios, 0, 3), "2");
    EXPECT_FALSE(window.cmdOpenImage->isEnabled());

    // The filter matches inside the ESN and ignores case: "n-2" is found in SN-22 but not in
    // SN-10.
    QTest::keyClicks(window.txtFilter, "n-2");
    ASSERT_EQ(window.gridRadios->rowCount(), 1);
    EXPECT_EQ(Cell(window.gridRadios, 0, 0), "SN-22");
    window.txtFilter->clear();
    ASSERT_EQ(window.gridRadios->rowCount(), 2);

    window.gridRadios->selectRow(0);
    ASSERT_EQ(window.gridSessions->rowCount(), 2);
    // Newest first: the write is session 3, the read session 1.
    EXPECT_EQ(Cell(window.gridSessions, 0, 2), "write");
    EXPECT_EQ(Cell(window.gridSessions, 1, 2), "read");

    std::vector<std::pair<int, std::string>> opened, compared;
    window.openImage = [&](const MemoryImage& image, const std::string& name) {
        opened.emplace_back(image.at(0), name);
    };
    window.compareImage = [&](const MemoryImage& image, const std::string& name) {
        compared.emplace_back(image.at(0), name);
    };
    window.gridSessions->selectRow(0);  // the write: the image it wrote
    ASSERT_TRUE(window.cmdOpenImage->isEnabled());
    QTest::mouseClick(window.cmdOpenImage, Qt::LeftButton);
    window.gridSessions->selectRow(1);  // the read: the image it read
    QTest::mouseClick(window.cmdCompare, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    // 4 and not 3: for a write the window hands over the image written, not the one held before
    // it.
    EXPECT_EQ(opened[0].first, 4);
    EXPECT_NE(opened[0].second.find("SN-10"), std::string::npos);
    ASSERT_EQ(compared.size(), 1u);
    // The read wrote nothing, so its held image is handed over, with byte 0 at 1.
    EXPECT_EQ(compared[0].first, 1);

    const std::string csv = h.dir.filePath("out.csv").toStdString();
    h.prompter.saveChoices.push_back(csv);
    QTest::mouseClick(window.cmdExportCsv, Qt::LeftButton);
    std::ifstream in(csv);
    // The inner parentheses keep this from being parsed as a function declaration; the empty
    // braces make the end-of-stream iterator.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_NE(text.find(",SN-10,write,ok,"), std::string::npos) << text;
    EXPECT_TRUE(h.prompter.messages.empty());
}

// Restore to Radio asks first and is offered only for sessions that kept what the radio held.
TEST(RadioHistory, RestoreToRadioAsksFirstAndNeedsWhatTheRadioHeld) {
    History h;
    // Built by hand because record() would give it a held image. As the fourth session it is the
    // newest and takes row 0, moving the write to row 1.
    SessionRecord identityOnly;
    identityOnly.esn = "SN-10";
    identityOnly.facts.command = "info";
    identityOnly.result = "ok";
    ASSERT_EQ(h.reg->record(identityOnly), "");
    frmRadioHistory window(h.context, *h.reg);
    std::vector<std::int64_t> restored;
    window.restoreToRadio = [&](std::int64_t id) { restored.push_back(id); };
    window.gridRadios->selectRow(0);
    ASSERT_EQ(window.gridSessions->rowCount(), 3);
    window.gridSessions->selectRow(0);  // the identity: nothing kept
    EXPECT_FALSE(window.cmdRestore->isEnabled());
    window.gridSessions->selectRow(1);  // the write
    ASSERT_TRUE(window.cmdRestore->isEnabled());
    // One answer for each click below: the first is refused, the second goes through.
    h.prompter.answers = {Answer::No, Answer::Yes};
    QTest::mouseClick(window.cmdRestore, Qt::LeftButton);
    EXPECT_TRUE(restored.empty());
    ASSERT_EQ(h.prompter.messages.size(), 1u);
    // The question names the session by its id, not by its row: the write is in row 1 but is
    // session 3.
    EXPECT_NE(h.prompter.messages[0].text.find("what SN-10 held before session 3"),
              std::string::npos)
        << h.prompter.messages[0].text;
    window.gridRadios->selectRow(0);
    window.gridSessions->selectRow(1);
    QTest::mouseClick(window.cmdRestore, Qt::LeftButton);
    // Exactly one entry: the refused click added nothing, and the callback gets the session's id.
    EXPECT_EQ(restored, std::vector<std::int64_t>{3});
    // Afterwards the radio's sessions are still listed.
    EXPECT_EQ(Cell(window.gridRadios, window.gridRadios->currentRow(), 0), "SN-10");
    EXPECT_EQ(window.gridSessions->rowCount(), 3);
}

TEST(RadioHistory, SpeaksChinese) {
    History h(kChinese);
    frmRadioHistory window(h.context, *h.reg);
    EXPECT_EQ(window.windowTitle().toStdString(), "对讲机历史");
    EXPECT_EQ(window.cmdOpenImage->text().toStdString(), "打开映像(&O)");
    EXPECT_EQ(window.gridSessions->horizontalHeaderItem(2)->text().toStdString(), "命令");
}

}  // namespace
}  // namespace radiocps
