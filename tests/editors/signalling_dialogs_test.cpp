// The four signalling dialogs as a user drives them: grid editors, key rules, OK and Cancel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "widgets/editor_grid.h"
#include "core/app_context.h"
#include "core/memory_layout.h"
#include "editors/signalling/frm_dtmf.h"
#include "editors/signalling/frm_five_tone.h"
#include "editors/signalling/frm_msk.h"
#include "editors/signalling/frm_two_tone.h"
#include "tests/support/grid_contract.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps::signalling {
namespace {

using testing::CheckGridContract;
using testing::GridContractCase;
using testing::ScriptedPrompter;
using testing::TypeIntoEditor;

// Gives each test a context whose signalling lists are empty and whose messages are recorded by
// the prompter. Tests that need a stored code write it into the image before they construct the
// dialog, which reads it then.
class SignallingDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        context.prompter = &prompter;
        // Neighbouring bytes differ by 7, so a write to the wrong place rarely goes unseen. The
        // fills below must come after this loop.
        for (std::size_t a = 0; a < context.image.size(); ++a)
            context.image.set(a, std::uint8_t(a * 7 + 3));
        // An empty entry is 0xFF in the DTMF, FSK and 5-Tone lists, but 0x00 in the 2-Tone lists.
        context.image.fill(layout::kDtmfCallList, 0xFF);
        context.image.fill(layout::kFsk, 0xFF);
        context.image.fill(layout::kFiveToneIdList, 0xFF);
        context.image.fill(layout::kTwoToneEncodeList, 0x00);
        context.image.fill(layout::kTwoToneDecodeList, 0x00);
    }
    // The button is looked up by its object name. In the tests below "Command1(0)" is OK and
    // "Command1(1)" is Cancel.
    template <typename Dialog>
    void click(Dialog& d, const char* button) {
        QTest::mouseClick(d.template findChild<QPushButton*>(button), Qt::LeftButton);
    }
    void expectImageUnchanged(const MemoryImage& before) {
        // EXPECT_TRUE on the comparison keeps a failure down to the message, where EXPECT_EQ would
        // print the contents too.
        EXPECT_TRUE(context.image.bytes() == before.bytes()) << "the image changed";
    }

    // The context holds a pointer to this object. Declared first, it is destroyed last and so
    // outlives the context.
    ScriptedPrompter prompter;
    AppContext context;
};

// The key goes to the grid itself. Once an editor is open, keys have to be sent to g->editor()
// instead.
void openWithEnter(EditorGrid* g) { QTest::keyClick(g, Qt::Key_Return); }

// --- DTMF ---

TEST_F(SignallingDialogs, DtmfCallListFollowsTheGridContract) {
    // In this grid row r holds call entry r + 1, so the row under test, row 1, starts with the
    // code "1".
    context.image.set(layout::dtmfCallEntry(2), 0x01);
    FrmDTMF d(context);
    d.grid()->setMaximumHeight(d.grid()->twipsToPixels(300) * 6);  // so that it scrolls
    d.show();
    GridContractCase c;
    c.grid = d.grid();
    c.row = 1;
    c.col = 1;
    c.open = [&] { openWithEnter(c.grid); };
    // Each pair is the typed text and the text that the cell shows after the commit; here letters
    // are raised to upper case.
    c.first = {"12ab*#", "12AB*#"};
    c.second = {"9", "9"};
    // Esc in this editor brings the old text back and leaves the editor open.
    c.escCloses = false;
    c.prompter = &prompter;
    CheckGridContract(c);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(SignallingDialogs, DtmfRowsOverTheChannelDataCannotBeEdited) {
    const MemoryImage before = context.image;
    FrmDTMF d(context);
    d.show();
    EditorGrid* g = d.grid();
    // Rows 8-11 are call entries 9-12, whose bytes also hold channel data.
    for (int row = 8; row <= 11; ++row) {
        EXPECT_EQ(g->textMatrix(row, 1), "");
        EXPECT_TRUE(g->cellBackColor(row, 1).isValid()) << "row " << row << " is not greyed";
        g->setCurrentCell(row, 1);
        // Both ways of opening an editor by key are tried, Enter and a digit.
        openWithEnter(g);
        QTest::keyClick(g, Qt::Key_5);
        EXPECT_FALSE(g->isEditing()) << "row " << row;
    }
    click(d, "Command1(0)");
    EXPECT_FALSE(d.isVisible());
    // OK stores the whole dialog, so it must skip these bytes even though other call entries are
    // written.
    for (std::size_t a = layout::kDtmfEntriesSharedWithChannels.first;
         a <= layout::kDtmfEntriesSharedWithChannels.last; ++a)
        ASSERT_EQ(context.image.at(a), before.at(a)) << std::hex << a;
}

TEST_F(SignallingDialogs, DtmfDigitOpensTheEditorWithThatDigitAndEscBringsTheCodeBack) {
    context.image.set(layout::dtmfCallEntry(3), 0x07);
    FrmDTMF d(context);
    d.show();
    EditorGrid* g = d.grid();
    g->setCurrentCell(2, 1);
    QTest::keyClick(g, Qt::Key_4);
    ASSERT_TRUE(g->isEditing());
    // The digit that opened the editor replaces the old code "7" and isn't added to it.
    EXPECT_EQ(g->editorText(), "4");
    QTest::keyClick(g->editor(), Qt::Key_Escape);
    EXPECT_TRUE(g->isEditing());
    EXPECT_EQ(g->editorText(), "7");
    g->cancelEdit();
    g->setCurrentCell(2, 1);
    QTest::keyClick(g, Qt::Key_X);  // other keys open nothing
    EXPECT_FALSE(g->isEditing());

    // A click opens the editor on the clicked row with its code selected.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->viewport()->mapFrom(g, g->cellRect(2, 1).center()));
    ASSERT_TRUE(g->isEditing());
    EXPECT_EQ(g->edit().row, 2);
    EXPECT_EQ(qobject_cast<QLineEdit*>(g->editor())->selectedText(), "7");
}

TEST_F(SignallingDialogs, DtmfCodeBoxesKeepOnlyTheirDigits) {
    FrmDTMF d(context);
    d.show();
    auto* stun = d.findChild<QLineEdit*>("txtDTMF(0)");
    auto* ani = d.findChild<QLineEdit*>("txtDTMF(4)");
    stun->setFocus();
    stun->clear();
    QTest::keyClicks(stun, "1b-e*");
    // The minus sign and the E are dropped, and b becomes B.
    EXPECT_EQ(stun->text(), "1B*");
    QApplication::clipboard()->setText("9c x#");
    QTest::keySequence(stun, QKeySequence::Paste);
    // A paste passes through the same filter as typing and is added at the cursor: "9c x#" leaves
    // "9C#".
    EXPECT_EQ(stun->text(), "1B*9C#");
    ani->setFocus();
    ani->clear();
    QTest::keyClicks(ani, "1B*2");
    // This box takes fewer characters than the one above: B and * are dropped as well.
    EXPECT_EQ(ani->text(), "12");

    // Esc brings back the text the box had when it took the focus.
    QTest::keyClick(ani, Qt::Key_Escape);
    EXPECT_EQ(ani->text(), "");
    // The box uses up the Esc, so it doesn't close the dialog.
    EXPECT_TRUE(d.isVisible());
}

TEST_F(SignallingDialogs, DtmfOkStoresAndCancelLeavesTheImage) {
    {
        const MemoryImage before = context.image;
        FrmDTMF d(context);
        d.show();
        d.findChild<QComboBox*>("cboDTMF(4)")->setCurrentIndex(0);
        d.findChild<QLineEdit*>("txtDTMF(4)")->setText("12");
        click(d, "Command1(1)");
        expectImageUnchanged(before);
    }
    FrmDTMF d(context);
    d.show();
    d.findChild<QComboBox*>("cboDTMF(0)")->setCurrentIndex(1);
    d.findChild<QComboBox*>("cboDTMF(4)")->setCurrentIndex(0);
    d.findChild<QLineEdit*>("txtDTMF(4)")->setText("12");
    EditorGrid* g = d.grid();
    // Row 15 is call entry 16, which is checked below.
    g->setCurrentCell(15, 1);
    QTest::keyClick(g, Qt::Key_3);
    click(d, "Command1(0)");  // the open edit is committed first
    // Choosing entry 1 sets bit 0 and must keep the other bits of the pattern that SetUp wrote
    // there.
    const std::uint8_t side = std::uint8_t((layout::kDtmfSideTone * 7 + 3) | 1);
    EXPECT_EQ(context.image.at(layout::kDtmfSideTone), side);
    // Entry 0 of the group code list is stored as 0xFF.
    EXPECT_EQ(context.image.at(layout::kDtmfGroupCode), 0xFF);
    EXPECT_EQ(context.image.at(layout::kDtmfAniCode.first + 1), 0x02);
    // The code "12" fills the first two bytes, and the rest of the field is padded with 0xFF.
    EXPECT_EQ(context.image.at(layout::kDtmfAniCode.last), 0xFF);
    EXPECT_EQ(context.image.at(layout::dtmfCallEntry(16)), 0x03);
    EXPECT_EQ(context.image.at(layout::dtmfCallEntry(16) + 1), 0xFF);
}

// --- 2-Tone ---

TEST_F(SignallingDialogs, TwoToneGridsFollowTheGridContract) {
    for (int which : {kTwoToneEncodeGrid, kTwoToneDecodeGrid}) {
        SCOPED_TRACE(which);
        Frm2Tone d(context);
        d.show();
        // The constant serves both as the tab's index and as the grid's number. The tab has to be
        // in front for its grid to be visible and take keys.
        d.tabs()->setCurrentIndex(which);
        GridContractCase c;
        c.grid = d.grid(which);
        c.row = 2;
        c.col = 1;
        c.open = [&] { openWithEnter(c.grid); };
        c.first = {"1000", "1000.0"};
        // Tones are kept to one decimal, so 450.27 is rounded to 450.3.
        c.second = {"450.27", "450.3"};
        c.bad = "2551";
        c.escCloses = false;
        c.prompter = &prompter;
        CheckGridContract(c);
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.messages.back().text, "Invalid value!");
        EXPECT_FALSE(prompter.messages.back().title.has_value());
    }
}

TEST_F(SignallingDialogs, TwoToneBToneWaitsForATone) {
    Frm2Tone d(context);
    d.show();
    EditorGrid* g = d.grid(kTwoToneDecodeGrid);
    d.tabs()->setCurrentIndex(kTwoToneDecodeGrid);
    g->setCurrentCell(5, 2);
    openWithEnter(g);
    ASSERT_TRUE(g->isEditing());
    // Column 2 was asked for, but the first tone of row 5 is empty, so the editor opens in column
    // 1.
    EXPECT_EQ(g->edit().col, 1);
    TypeIntoEditor(g, "1500");
    QTest::keyClick(g->editor(), Qt::Key_Return);
    EXPECT_EQ(g->textMatrix(5, 1), "1500.0");
    // Entering the first tone also fills the empty second one with the same value.
    EXPECT_EQ(g->textMatrix(5, 2), "1500.0");

    // Switching tabs commits an edit left open.
    g->setCurrentCell(6, 1);
    // The first digit opens the editor on the grid; the remaining two must go to the editor, which
    // gives "700".
    QTest::keyClick(g, Qt::Key_7);
    QTest::keyClicks(g->editor(), "00");
    d.tabs()->setCurrentIndex(kTwoToneEncodeGrid);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->textMatrix(6, 1), "700.0");
}

TEST_F(SignallingDialogs, TwoToneOkStoresAndCancelLeavesTheImage) {
    {
        const MemoryImage before = context.image;
        Frm2Tone d(context);
        d.show();
        d.findChild<QComboBox*>("Cbo2Tone(4)")->setCurrentIndex(1);
        EditorGrid* g = d.grid(kTwoToneEncodeGrid);
        g->setCurrentCell(1, 3);
        openWithEnter(g);
        TypeIntoEditor(g, "AB");
        QTest::keyClick(g->editor(), Qt::Key_Return);
        click(d, "Command1(1)");
        expectImageUnchanged(before);
    }
    Frm2Tone d(context);
    d.show();
    const std::uint8_t sideBefore = context.image.at(layout::kTwoToneSideTone);
    // Picks the entry that isn't stored yet, so that OK really has to flip bit 0, whatever the
    // pattern put there.
    d.findChild<QComboBox*>("Cbo2Tone(4)")->setCurrentIndex(1 - (sideBefore & 1));
    EditorGrid* g = d.grid(kTwoToneEncodeGrid);
    g->setCurrentCell(1, 3);
    openWithEnter(g);
    // The brace is not accepted, which leaves "AB" in the name.
    TypeIntoEditor(g, "A{B");
    QTest::keyClick(g->editor(), Qt::Key_Return);
    g->setCurrentCell(1, 1);
    QTest::keyClick(g, Qt::Key_1);
    QTest::keyClicks(g->editor(), "000");
    // The tone "1000" is still being edited at this point, so OK has to commit it first.
    click(d, "Command1(0)");
    EXPECT_EQ(context.image.at(layout::kTwoToneSideTone), sideBefore ^ 1);
    // Tones are stored in tenths, high byte first: 1000.0 becomes 10000, which is 0x2710.
    EXPECT_EQ(context.image.at(layout::twoToneEncodeEntry(1)), 0x27);
    EXPECT_EQ(context.image.at(layout::twoToneEncodeEntry(1) + 1), 0x10);
    const std::size_t name = layout::twoToneEncodeName(1);
    EXPECT_EQ(context.image.at(name), 'A');
    EXPECT_EQ(context.image.at(name + 1), 'B');
    EXPECT_EQ(context.image.at(name + 2), 0x00);
}

TEST_F(SignallingDialogs, TwoToneCommitRulesHoldForATextTheCellAlreadyHad) {
    // Enter on a cell opened and left as it was still applies the rules of an empty tone.
    struct Case {
        int which;
        int col;  // the empty tone the editor opens on
        std::size_t at;
        // The two bytes of the first tone and of the second; 0x27, 0x10 is 1000.0.
        std::uint8_t a[2], b[2];
    };
    const Case cases[] = {
        {kTwoToneEncodeGrid, 1, layout::twoToneEncodeEntry(4), {0x00, 0x00}, {0x27, 0x10}},
        {kTwoToneDecodeGrid, 1, layout::twoToneDecodeEntry(4), {0x00, 0x00}, {0x27, 0x10}},
        {kTwoToneDecodeGrid, 2, layout::twoToneDecodeEntry(4), {0x27, 0x10}, {0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.which << ", column " << c.col);
        // Each case writes all four bytes of entry 4, because the image keeps what the case before
        // it stored.
        context.image.set(c.at, c.a[0]);
        context.image.set(c.at + 1, c.a[1]);
        context.image.set(c.at + 2, c.b[0]);
        context.image.set(c.at + 3, c.b[1]);
        Frm2Tone d(context);
        d.show();
        d.tabs()->setCurrentIndex(c.which);
        EditorGrid* g = d.grid(c.which);
        // 3 - col is the other tone column: 2 for column 1, and 1 for column 2.
        ASSERT_EQ(g->textMatrix(4, 3 - c.col), "1000.0");
        g->setCurrentCell(4, c.col);
        openWithEnter(g);
        ASSERT_TRUE(g->isEditing());
        QTest::keyClick(g->editor(), Qt::Key_Return);
        // Committing the empty tone clears the filled one too, whichever of the two was opened.
        EXPECT_EQ(g->textMatrix(4, 1), "");
        EXPECT_EQ(g->textMatrix(4, 2), "");
        click(d, "Command1(0)");
        for (int k = 0; k < 4; ++k) EXPECT_EQ(context.image.at(c.at + std::size_t(k)), 0x00) << k;
    }
}

// --- 5-Tone ---

TEST_F(SignallingDialogs, FiveToneIdColumnFollowsTheGridContract) {
    Frm5Tone d(context);
    d.show();
    GridContractCase c;
    c.grid = d.grid();
    c.row = 1;
    c.col = 1;
    c.open = [&] { openWithEnter(c.grid); };
    c.first = {"12abd", "12ABD"};
    c.second = {"00000", "00000"};
    // An ID needs exactly five characters, so four are refused with the message checked below.
    c.bad = "1234";
    c.escCloses = false;
    c.prompter = &prompter;
    CheckGridContract(c);
    EXPECT_EQ(prompter.messages.back().text, "Please input 5 characters!");
    EXPECT_FALSE(prompter.messages.back().title.has_value());
    // A new ID receives a standard by itself.
    EXPECT_EQ(c.grid->textMatrix(1, 2), "CCIR1");
}

TEST_F(SignallingDialogs, FiveToneStandardListNeedsAnIdAndEscTakesTheStandard) {
    Frm5Tone d(context);
    d.show();
    EditorGrid* g = d.grid();
    g->setCurrentCell(3, 2);
    openWithEnter(g);
    ASSERT_TRUE(g->isEditing());
    // Row 3 has no ID yet, so Enter on the standard column opens the ID column with a text box and
    // not the list.
    EXPECT_EQ(g->edit().col, 1);
    EXPECT_NE(qobject_cast<QLineEdit*>(g->editor()), nullptr);
    TypeIntoEditor(g, "54321");
    QTest::keyClick(g->editor(), Qt::Key_Return);
    EXPECT_EQ(g->textMatrix(3, 2), "CCIR1");

    g->setCurrentCell(3, 2);
    QTest::keyClick(g, Qt::Key_Return);
    auto* list = qobject_cast<QComboBox*>(g->editor());
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(6);
    // In this list Esc accepts the chosen entry and closes the editor, unlike in the ID column,
    // where it leaves the editor open.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(g->textMatrix(3, 2), "ZVEI1");
    EXPECT_TRUE(d.isVisible());

    // Emptying the ID empties its standard; OK writes six 0xFF bytes.
    click(d, "Command1(0)");
    // The five characters take bytes 0-4 of the entry; byte 5 holds the index of the standard
    // chosen above.
    EXPECT_EQ(context.image.at(layout::fiveToneId(3) + 5), 6);
}

TEST_F(SignallingDialogs, FiveToneCancelLeavesTheImage) {
    const MemoryImage before = context.image;
    Frm5Tone d(context);
    d.show();
    EditorGrid* g = d.grid();
    g->setCurrentCell(1, 1);
    QTest::keyClick(g, Qt::Key_1);
    QTest::keyClicks(g->editor(), "2345");
    // This edit is committed, so the new ID is in the grid when Cancel is clicked, but still not
    // in the image.
    QTest::keyClick(g->editor(), Qt::Key_Return);
    d.findChild<QComboBox*>("Cbo5T(0)")->setCurrentIndex(3);
    click(d, "Command1(1)");
    expectImageUnchanged(before);
}

// --- FSK ---

TEST_F(SignallingDialogs, FskCallListFollowsTheGridContract) {
    FrmMSK d(context);
    d.show();
    GridContractCase c;
    c.grid = d.grid();
    c.row = 2;
    c.col = 1;
    c.open = [&] { openWithEnter(c.grid); };
    c.first = {"1*5", "1*5"};
    // Letters are dropped while typing, whereas the asterisk in the first text is a valid
    // character.
    c.second = {"9a87", "987"};
    // A call code needs three characters.
    c.bad = "12";
    c.escCloses = false;
    c.prompter = &prompter;
    CheckGridContract(c);
    EXPECT_EQ(prompter.messages.back().text, "Invalid format!");
    EXPECT_FALSE(prompter.messages.back().title.has_value());
}

TEST_F(SignallingDialogs, FskOwnIdRefusesOneOrTwoCharactersWithoutHoldingTheFocus) {
    context.image.set(layout::kFskOwnId.first, 0x04);
    context.image.set(layout::kFskOwnId.first + 1, 0x05);
    context.image.set(layout::kFskOwnId.first + 2, 0x06);
    FrmMSK d(context);
    d.show();
    // Focus changes are only delivered in the active window, and the check of the ID depends on
    // its box losing the focus.
    QApplication::setActiveWindow(&d);
    auto* id = d.findChild<QLineEdit*>("TxtMSK(0)");
    auto* name = d.findChild<QLineEdit*>("TxtMSK(2)");
    id->setFocus();
    id->selectAll();
    QTest::keyClicks(id, "1.x2");
    EXPECT_EQ(id->text(), "12");
    name->setFocus();
    ASSERT_EQ(prompter.texts(), (std::vector<std::string>{"Invalid format!"}));
    // The refused "12" is replaced by the text that the box had before, and the focus still moves
    // on to the name.
    EXPECT_EQ(id->text(), "456");
    EXPECT_TRUE(name->hasFocus());

    name->selectAll();
    // The literal is split because a hex escape takes in all hex digits that follow it: joined,
    // \xA9 would swallow the C, D, E and F.
    QApplication::clipboard()->setText(
        "A{b}\xC3\xA9"
        "CDEFG");
    QTest::keySequence(name, QKeySequence::Paste);
    // The braces and the accented letter are dropped, lower case stays, and the result is cut to
    // six characters, which loses the G.
    EXPECT_EQ(name->text(), "AbCDEF");
    click(d, "Command1(0)");
    EXPECT_EQ(context.image.at(layout::kFskLocalName.first + 1), 'b');
    EXPECT_EQ(context.image.at(layout::kFskOwnId.first), 0x04);
}

TEST_F(SignallingDialogs, FskCodesOfTheImageAreCheckedYetOkAlwaysCloses) {
    // An own ID "12" and call 3 "45" as some other program left them.
    context.image.set(layout::kFskOwnId.first, 0x01);
    context.image.set(layout::kFskOwnId.first + 1, 0x02);
    // In this list the grid row equals the entry number, so entry 3 is edited in row 3 below.
    context.image.set(layout::fskCallEntry(3), 0x04);
    context.image.set(layout::fskCallEntry(3) + 1, 0x05);
    FrmMSK d(context);
    d.show();
    QApplication::setActiveWindow(&d);
    auto* id = d.findChild<QLineEdit*>("TxtMSK(0)");
    id->setFocus();
    d.findChild<QLineEdit*>("TxtMSK(2)")->setFocus();  // leaving the ID box checks it
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Invalid format!"});
    // The text to go back to is itself "12", so the box keeps it after the message.
    EXPECT_EQ(id->text(), "12");

    // Enter on the call cell, its text untouched, is a commit like any other.
    EditorGrid* g = d.grid();
    g->setCurrentCell(3, 1);
    openWithEnter(g);
    QTest::keyClick(g->editor(), Qt::Key_Return);
    // One message came from leaving the ID box, the second from this commit. The refused edit
    // stays open.
    EXPECT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages.back().text, "Invalid format!");
    EXPECT_TRUE(g->isEditing());

    // OK closes anyway and stores the texts as they stand.
    click(d, "Command1(0)");
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Two digits, then 0xFF up to the four bytes of the field.
    const std::uint8_t ownId[] = {0x01, 0x02, 0xFF, 0xFF};
    const std::uint8_t call[] = {0x04, 0x05, 0xFF, 0xFF};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(context.image.at(layout::kFskOwnId.first + k), ownId[k]) << k;
        EXPECT_EQ(context.image.at(layout::fskCallEntry(3) + k), call[k]) << k;
    }
}

TEST_F(SignallingDialogs, FskCancelLeavesTheImage) {
    const MemoryImage before = context.image;
    FrmMSK d(context);
    d.show();
    d.findChild<QLineEdit*>("TxtMSK(2)")->setText("XY");
    EditorGrid* g = d.grid();
    g->setCurrentCell(1, 1);
    // Writes the cell directly, without an editor or its checks, so that the opened editor has a
    // text to show.
    g->setTextMatrix(1, 1, "555");
    QTest::keyClick(g, Qt::Key_Asterisk);  // opens the editor without typing into it
    ASSERT_TRUE(g->isEditing());
    EXPECT_EQ(g->editorText(), "555");
    // Cancel is clicked while the edit is still open, and the open text must not reach the image
    // either.
    click(d, "Command1(1)");
    expectImageUnchanged(before);
}

}  // namespace
}  // namespace radiocps::signalling
