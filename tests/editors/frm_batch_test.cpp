// The batch dialog: defaults, enabling rules, the keys and wraps of its boxes, Apply, and
// Close against the close box.
#include "editors/channels/frm_batch.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "core/codecs.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

// Each test starts from an erased image with VHF limits and drives a real, shown dialog through
// key, mouse and clipboard events. Results are read from the widgets, from the recorded prompts
// and from the image bytes that Apply wrote.
class FrmBatchTest : public ::testing::Test {
protected:
    FrmBatchTest() {
        context.prompter = &prompter;
        // The blanket fill to 0xFF comes first, because it would wipe the maps and band limits set
        // after it. The zeroed maps make any bit found later one that Apply set.
        context.image.fill({0x0000, 0x1FFF}, 0xFF);
        context.image.fill(layout::kChannelInUseMap, 0x00);
        context.image.fill(layout::kScanMap, 0x00);
        WriteBandLimits(LimitsForBandType(kBandVhf), context.image);
        // The limits go through the image and back, so the image and context.bands agree before a
        // dialog is built.
        ReadBandLimits(context.image, context.bands);
    }
    // Replaces any earlier dialog, so a test may call it once per case. Widget pointers taken
    // before the call dangle afterwards. The wait matters because keyboard focus needs an active
    // window.
    void open() {
        dialog = std::make_unique<FrmBatch>(context, [this] { ++refreshed; });
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    template <typename T>
    T* find(const char* name) const {
        // The search is by object name through all descendants. A miss is reported but does not
        // stop the test, so the caller then holds a null pointer.
        T* w = dialog->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Clicks a button on its indicator (a check box wider than its text reacts there only).
    void click(const char* name) {
        QAbstractButton* b = find<QAbstractButton>(name);
        QTest::mouseClick(b, Qt::LeftButton, {},
                          QPoint(std::min(8, b->width() / 2), b->height() / 2));
    }
    // Focus, type, and leave the box with Tab.
    void typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        // Selecting everything makes the typed text replace the old value. The keys go in singly,
        // so filters and caps that act while typing take part; focus stays in the box until
        // leave() or another focus change.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void leave(QLineEdit* box) { QTest::keyClick(box, Qt::Key_Tab); }
    // Paste through the box's context menu, as a user would.
    static void pasteFromMenu(QLineEdit* box) {
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2),
                                  box->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(box, &request);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no context menu";
        // The paste action is found by its object name, since its visible text depends on the
        // translation.
        for (QAction* a : menu->actions())
            if (a->objectName() == "edit-paste") a->trigger();
        menu->close();
    }

    // The dialog is declared after the prompter and the context it works with, so it is destroyed
    // before them.
    testing::ScriptedPrompter prompter;
    AppContext context;
    std::unique_ptr<FrmBatch> dialog;
    int refreshed = 0;
};

// With nothing touched, the whole range 1 to 199 is selected and the receive frequency starts at
// the lower VHF limit.
TEST_F(FrmBatchTest, DefaultsAndApply) {
    open();
    EXPECT_EQ(dialog->windowTitle(), "Batch ChannelEdit");
    EXPECT_TRUE(find<QRadioButton>("OptBatch1(0)")->isChecked());
    EXPECT_EQ(dialog->rangeBox(0)->text(), "1");
    EXPECT_EQ(dialog->rangeBox(1)->text(), "199");
    EXPECT_FALSE(dialog->rangeBox(0)->isEnabled());
    EXPECT_EQ(dialog->frequencyBox(1)->text(), "136.00000");
    EXPECT_EQ(dialog->frequencyBox(2)->text(), "0.00000");
    EXPECT_FALSE(dialog->frequencyBox(2)->isEnabled());
    EXPECT_FALSE(dialog->frequencyBox(3)->isEnabled());
    EXPECT_FALSE(find<QComboBox>("CboBatch(1)")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("ChkBatch5")->isEnabled());
    EXPECT_TRUE(find<QComboBox>("CboBatch(0)")->isEnabled());
    EXPECT_EQ(find<QComboBox>("CboBatch(0)")->count(), 261);
    EXPECT_FALSE(find<QComboBox>("CboBatch6(0)")->isVisible());
    EXPECT_EQ(find<QComboBox>("CboBatch6(0)")->currentText(), "Wide");
    EXPECT_EQ(find<QComboBox>("CboBatch6(3)")->itemText(2), "QT/DQT");

    click("Command1(0)");
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(dialog->isVisible());
    // Channel n lies in row n - 1, so row 198 is channel 199. Offset 4 is its transmit frequency,
    // here equal to the receive start because the default transmit rule copies it.
    EXPECT_EQ(DecodeFrequency(context.image, 198, 4), "136.00000");
    // 0xF9 has bits 5, 4 and 3 set: high power, wide and scan.
    EXPECT_EQ(context.image.at(198, 12), 0xF9);
    // The row just past the range must stay erased.
    EXPECT_EQ(context.image.at(199, 0), 0xFF);
    // The map has one bit per channel: 199 is 24 full bytes plus 7 bits, so the last byte used is
    // 0x7F and its top bit stays clear.
    EXPECT_EQ(context.image.at(0x0E38), 0x7F);
}

TEST_F(FrmBatchTest, RangeBoxesKeysAndWraps) {
    open();
    click("OptBatch1(1)");
    QLineEdit* from = dialog->rangeBox(0);
    QLineEdit* to = dialog->rangeBox(1);
    EXPECT_TRUE(from->isEnabled());
    // The x is discarded, and the 250 that remains is capped at 199 while typing, before the box
    // is left.
    typeInto(from, "25x0");
    EXPECT_EQ(from->text(), "199");
    // Down at the upper end wraps to 1, and Up from 1 wraps back to 199.
    QTest::keyClick(from, Qt::Key_Down);
    EXPECT_EQ(from->text(), "1");
    QTest::keyClick(from, Qt::Key_Up);
    EXPECT_EQ(from->text(), "199");
    QTest::keyClick(from, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());  // Esc is discarded in the box

    // The box that was edited last wins: leaving the from box at 150 lifts the to box from 100 to
    // 150, so the range is never reversed.
    typeInto(to, "100");
    typeInto(from, "150");
    leave(from);
    EXPECT_EQ(to->text(), "150");
    EXPECT_EQ(dialog->fromChannel(), 150);
    EXPECT_EQ(dialog->toChannel(), 150);
    typeInto(to, "0");
    QTest::keyClick(to, Qt::Key_Return);  // zero becomes 1, and the from box follows
    EXPECT_EQ(to->text(), "1");
    EXPECT_EQ(from->text(), "1");

    // Both boxes hold 1 here, so the 199 shows that choosing all channels restores the full range.
    click("OptBatch1(0)");
    EXPECT_EQ(from->text(), "1");
    EXPECT_EQ(to->text(), "199");
}

TEST_F(FrmBatchTest, FrequencyStepAndIntervalBoxes) {
    open();
    QLineEdit* start = dialog->frequencyBox(1);
    // The letter is dropped and 180 stays while typing. Leaving the box brings one prompt and the
    // nearest limit, 174.
    typeInto(start, "180a");
    leave(start);
    EXPECT_EQ(start->text(), "174.00000");
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Frequency is out of range."});

    QLineEdit* step = dialog->stepBox(1);
    // A step is moved to a permitted value on leaving, 7 to 7.5, while the upper cap of 1000
    // already acts during typing.
    typeInto(step, "7");
    leave(step);
    EXPECT_EQ(step->text(), "7.5");
    typeInto(step, "1200");
    EXPECT_EQ(step->text(), "1000");

    QLineEdit* interval = dialog->intervalBox(1);
    // The interval runs from 0 to 20: 35 is capped at 20, then Down wraps to 0 and Up returns to
    // 20.
    typeInto(interval, "35");
    EXPECT_EQ(interval->text(), "20");
    QTest::keyClick(interval, Qt::Key_Down);
    EXPECT_EQ(interval->text(), "0");
    QTest::keyClick(interval, Qt::Key_Up);
    EXPECT_EQ(interval->text(), "20");

    // Each transmit rule enables just its own boxes: rule 1 the offset in box 2, rule 2 the start
    // in box 3 with its step.
    click("OptBatch3(1)");
    EXPECT_TRUE(dialog->frequencyBox(2)->isEnabled());
    EXPECT_FALSE(dialog->frequencyBox(3)->isEnabled());
    // Offsets must stay below 38, so 40 becomes 37.99500, the nearest value 0.005 under that
    // bound.
    typeInto(dialog->frequencyBox(2), "40");
    leave(dialog->frequencyBox(2));
    EXPECT_EQ(dialog->frequencyBox(2)->text(), "37.99500");
    click("OptBatch3(2)");
    EXPECT_FALSE(dialog->frequencyBox(2)->isEnabled());
    EXPECT_TRUE(dialog->stepBox(2)->isEnabled());
    // Returning to the first rule also clears what was entered for the offset, so no old value
    // lingers in a disabled box.
    click("OptBatch3(0)");
    EXPECT_EQ(dialog->frequencyBox(2)->text(), "0.00000");
    EXPECT_TRUE(find<QRadioButton>("OptBatch3A(0)")->isChecked());
}

TEST_F(FrmBatchTest, SignallingRules) {
    open();
    // Random receive tones leave nothing to choose, so the tone list and its interval are
    // disabled.
    click("ChkBatch4");
    EXPECT_FALSE(find<QComboBox>("CboBatch(0)")->isEnabled());
    EXPECT_FALSE(dialog->intervalBox(1)->isEnabled());
    // The transmit list needs its own option chosen and the random box unchecked; the next clicks
    // break first the second condition, then the first.
    click("OptBatch5(1)");
    EXPECT_TRUE(find<QComboBox>("CboBatch(1)")->isEnabled());
    click("ChkBatch5");
    EXPECT_FALSE(find<QComboBox>("CboBatch(1)")->isEnabled());
    click("OptBatch5(0)");  // back to Default: reset and disabled, whatever was checked
    EXPECT_FALSE(find<QCheckBox>("ChkBatch5")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("ChkBatch5")->isEnabled());
    EXPECT_FALSE(find<QComboBox>("CboBatch(1)")->isEnabled());

    // Random receive tones with the default transmit tone: each channel sends what it hears.
    click("Command1(0)");
    // Bytes 8 and 9 hold the receive tone, 10 and 11 the transmit tone. The values are random, so
    // the two pairs are compared with each other instead of with constants.
    for (int r = 0; r < 199; ++r) {
        ASSERT_EQ(context.image.at(r, 8), context.image.at(r, 10));
        ASSERT_EQ(context.image.at(r, 9), context.image.at(r, 11));
    }
}

TEST_F(FrmBatchTest, NamesAreUpperCaseAndNumbered) {
    open();
    click("OptBatch1(1)");
    typeInto(dialog->rangeBox(0), "9");
    typeInto(dialog->rangeBox(1), "11");
    // The brace is discarded, letters turn to upper case and the name is cut at six characters.
    typeInto(dialog->nameBox(), "ab{cdefgh");
    EXPECT_EQ(dialog->nameBox()->text(), "ABCDEF");
    typeInto(dialog->nameBox(), "ab");
    click("ChkCHName");
    find<QCheckBox>("ChkCHName")->setFocus();
    // Return on the check box moves the focus to Apply; Space then presses the button.
    QTest::keyClick(find<QCheckBox>("ChkCHName"), Qt::Key_Return);
    EXPECT_TRUE(dialog->applyButton()->hasFocus());
    QTest::keyClick(dialog->applyButton(), Qt::Key_Space);
    // Row 8 is channel 9: the prefix AB is followed by the channel number padded to three digits.
    // Row 11, channel 12, lies outside the range and stays erased.
    EXPECT_EQ(DecodeName(context.image, 8), "AB009");
    EXPECT_EQ(DecodeName(context.image, 10), "AB011");
    EXPECT_EQ(context.image.at(11, 0), 0xFF);
}

// Every field says which side it sets, as a screen reader hears it: "Incept" alone could be
// the receive or the transmit tone. A list is heard by its label (its name is its value).
TEST_F(FrmBatchTest, FieldsTellAScreenReaderTheirSide) {
    struct Field {
        const char* name;
        bool receive;
    };
    const Field fields[] = {
        {"TxtBatch1(1)", true},  {"TxtBatch2(1)", true},  {"OptBatch2A(1)", true},
        {"OptBatch3(0)", false}, {"TxtBatch1(2)", false}, {"OptBatch3A(1)", false},
        {"TxtBatch1(3)", false}, {"TxtBatch2(2)", false}, {"OptBatch3B(0)", false},
        {"CboBatch(0)", true},   {"ChkBatch4", true},     {"TxtBatch3(1)", true},
        {"OptBatch4A(0)", true}, {"OptBatch5(1)", false}, {"CboBatch(1)", false},
        {"ChkBatch5", false},    {"TxtBatch3(2)", false}, {"OptBatch5A(1)", false}};
    for (int lang : {0, 1}) {
        // The language is set before open(), because the dialog takes its texts when it is built.
        context.settings.Lang = lang;
        open();
        const QString receive = lang ? QString::fromUtf8("接收") : "RX";
        const QString transmit = lang ? QString::fromUtf8("发射") : "TX";
        for (const Field& f : fields) {
            SCOPED_TRACE(std::string(f.name) + (lang ? " zh" : " en"));
            QWidget* w = find<QWidget>(f.name);
            QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(w);
            ASSERT_TRUE(heard);
            // The side may be spoken in the name or in the description, so both are searched as
            // one text.
            QString said =
                heard->text(QAccessible::Name) + " | " + heard->text(QAccessible::Description);
            if (qobject_cast<QComboBox*>(w)) {
                const auto labels = heard->relations(QAccessible::Label);
                ASSERT_EQ(labels.size(), 1);
                said = labels[0].first->text(QAccessible::Name);
            }
            // The side it sets comes first ("TX frequency: the same as the RX frequency").
            const qsizetype own = said.indexOf(f.receive ? receive : transmit);
            const qsizetype other = said.indexOf(f.receive ? transmit : receive);
            // For the example text, TX is found at 0 and RX at 30, so it passes as a transmit
            // field and would fail as a receive field.
            EXPECT_TRUE(own >= 0 && (other < 0 || own < other)) << said.toStdString();
        }
    }
}

TEST_F(FrmBatchTest, OptionsFollowTheListPositionInEitherLanguage) {
    // The dialog keeps the texts of the language it was opened in; Apply after a switch must
    // still write what the lists show.
    struct Case {
        int openedIn, appliedIn, choice;  // choice 0: Wide/Add/High, 1: Narrow/Del/Low
        int flags;                        // byte 12 bits 5 (high), 4 (wide), 3 (scan)
    };
    const Case cases[] = {{0, 1, 0, 0x38}, {0, 1, 1, 0x00}, {1, 0, 0, 0x38}, {1, 0, 1, 0x00}};
    // The choices alternate, so from the second case on Apply must turn over the bits left by the
    // case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.openedIn << " -> " << c.appliedIn << ", choice " << c.choice);
        context.settings.Lang = c.openedIn;
        open();
        for (const char* list : {"CboBatch6(0)", "CboBatch6(1)", "CboBatch6(2)"})
            find<QComboBox>(list)->setCurrentIndex(c.choice);
        context.settings.Lang = c.appliedIn;
        dialog->Apply();
        EXPECT_EQ(context.image.at(4, 12) & 0x38, c.flags);
        // Row 4 is channel 5, which is bit 4 of the first scan map byte. It must agree with the
        // scan flag in byte 12.
        EXPECT_EQ((context.image.at(0x0E40) >> 4) & 1, c.choice == 0 ? 1 : 0);
    }
}

TEST_F(FrmBatchTest, ApplyRechecksTheFrequenciesAgainstTheCurrentBand) {
    // Boxes left valid for one band; then the band selector changes the band.
    struct Case {
        std::int16_t before, after;
        const char* rule;     // transmit rule option
        const char* rxStart;  // valid in both bands
        int box;              // the box that falls out of the new band
        const char* typed;
        const char* nearest;
    };
    const Case cases[] = {
        {kBandVhf, kBandUhf, "OptBatch3(0)", "145", 1, "145", "400.00000"},
        {kBandBoth, kBandUhf, "OptBatch3(2)", "410", 3, "145", "400.00000"},
        {kBandUhf, kBandBoth, "OptBatch3(1)", "410", 2, "50", "37.99500"},  // offsets below 38
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Erasing the channel rows keeps one case's results from passing for the next one's.
        context.image.fill({0x0000, 0x0C7F}, 0xFF);
        WriteBandLimits(LimitsForBandType(c.before), context.image);
        ReadBandLimits(context.image, context.bands);
        open();
        click(c.rule);
        typeInto(dialog->frequencyBox(1), c.rxStart);
        leave(dialog->frequencyBox(1));
        typeInto(dialog->frequencyBox(c.box), c.typed);
        leave(dialog->frequencyBox(c.box));
        // No prompt so far proves that the typed values were valid in the first band.
        ASSERT_TRUE(prompter.messages.empty());
        refreshed = 0;
        // This stands for the band selector: the limits change while the dialog stays open with
        // its old texts.
        WriteBandLimits(LimitsForBandType(c.after), context.image);
        ReadBandLimits(context.image, context.bands);
        // The copy is taken after the new limits are written, so a difference can come only from
        // Apply.
        const MemoryImage before = context.image;

        click("Command1(0)");
        // The first Apply only corrects and warns: 145 in a UHF band becomes 400.00000, no byte is
        // written and no refresh is sent.
        EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Frequency is out of range."});
        EXPECT_EQ(dialog->frequencyBox(c.box)->text(), c.nearest);
        EXPECT_TRUE(context.image.bytes() == before.bytes()) << "generated from a stale band";
        EXPECT_EQ(refreshed, 0);

        click("Command1(0)");  // the box now holds a value of the band
        // Still one message in total, so the second Apply raised no new prompt.
        EXPECT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(refreshed, 1);
        // Box 1 is stored at offset 0 as the receive frequency, box 3 at offset 4 as the transmit
        // one. Box 2 is an offset between the two, so it has no field of its own to read.
        if (c.box != 2) EXPECT_EQ(DecodeFrequency(context.image, 0, c.box == 1 ? 0 : 4), c.nearest);
        prompter.messages.clear();
    }
}

TEST_F(FrmBatchTest, PastedAndDroppedTextKeepsOnlyWhatTheBoxesTake) {
    open();
    struct Case {
        QLineEdit* box;
        const char* pasted;
        const char* kept;
    };
    // The range boxes take input only while the custom range is chosen.
    click("OptBatch1(1)");
    // Some literals are split because a hex escape would swallow a following hex digit, such as
    // the c after \xA9. The 45.50 lies below the band, but it is read before the box is left and
    // corrected.
    const Case cases[] = {
        {dialog->nameBox(),
         "a{b}\xC3\xA9"
         "c\tdefgh",
         "ABCDEF"},
        {dialog->rangeBox(0),
         "\xEF\xBC\x91"
         "2x3",
         "23"},  // a full-width 1 is no digit
        {dialog->frequencyBox(1),
         "\xEF\xBC\x91"
         "45.5-0",
         "45.50"},
        {dialog->stepBox(1), "1\xD9\xA2.5", "1.5"},  // nor an Arabic-Indic 2
        {dialog->intervalBox(1),
         "\xEF\xBC\x95"
         "7",
         "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        c.box->setFocus();
        c.box->selectAll();
        QTest::keySequence(c.box, QKeySequence::Paste);
        EXPECT_EQ(c.box->text(), c.kept) << "paste key";
        c.box->selectAll();
        pasteFromMenu(c.box);
        EXPECT_EQ(c.box->text(), c.kept) << "context menu";
        // A drop inserts into the existing text, so the box is emptied first.
        c.box->clear();
        QMimeData dropped;
        dropped.setText(QString::fromUtf8(c.pasted));
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(c.box, &enter);  // makes the box the drop's target
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(c.box, &drop);
        EXPECT_EQ(c.box->text(), c.kept) << "drop";
    }
    // A typed full-width digit is discarded as well.
    dialog->intervalBox(1)->setFocus();
    // The character has no key code of its own, so it is sent as the text of an unknown key. The 7
    // from the last case must remain alone.
    QTest::sendKeyEvent(QTest::Click, dialog->intervalBox(1), Qt::Key_unknown,
                        QString::fromUtf8("\xEF\xBC\x93"), Qt::NoModifier);
    EXPECT_EQ(dialog->intervalBox(1)->text(), "7");
}

TEST_F(FrmBatchTest, EnterOnTheFocusedApplyButtonApplies) {
    open();
    dialog->applyButton()->setFocus();
    QTest::keyClick(dialog->applyButton(), Qt::Key_Return);
    // Exactly one refresh shows that Return did not apply twice.
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(DecodeFrequency(context.image, 0, 0), "136.00000");
    dialog->closeButton()->setFocus();
    QTest::keyClick(dialog->closeButton(), Qt::Key_Enter);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(FrmBatchTest, CloseKeepsTheSettingsAndTheCloseBoxUnloads) {
    QPointer<FrmBatch> holder;
    // ShowBatchDialog blocks until the dialog closes, so the steps are queued beforehand and run
    // inside it. The holder is captured by reference because it is still null at this point.
    QTimer::singleShot(0, [&] {
        holder->stepBox(1)->setText("25");
        holder->closeButton()->click();
    });
    ShowBatchDialog(
        holder, context, [] {}, nullptr);
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->isVisible());

    QTimer::singleShot(0, [&] {
        EXPECT_EQ(holder->stepBox(1)->text(), "25");
        holder->close();
    });
    ShowBatchDialog(
        holder, context, [] {}, nullptr);
    // Deletion after the close box is deferred; sending the posted event here carries it out, and
    // the guarded pointer then turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(holder);

    QTimer::singleShot(0, [&] {
        // A dialog built anew shows the default 0 instead of the 25 entered earlier.
        EXPECT_EQ(holder->stepBox(1)->text(), "0");
        holder->closeButton()->click();
    });
    ShowBatchDialog(
        holder, context, [] {}, nullptr);
    // The Close button only hides the dialog and it has no parent to delete it, so the test does.
    delete holder.data();
}

}  // namespace
}  // namespace radiocps
