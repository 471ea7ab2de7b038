/*
 * Drives FrmOptFeatures as a user would and checks both ends of it: what its lists and boxes show
 * for a given memory image, and which bytes the image holds afterwards. The dialog takes its
 * values from the image when it is constructed, so a test sets the bytes first. Edits stay in the
 * controls until OK, pressed by mouse or by Enter, writes them into the shared context. The tests
 * reach the controls by feature id and also check when they are enabled and where Enter moves the
 * focus.
 */
#include "editors/settings/frm_opt_features.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <random>

namespace radiocps {
namespace {

using settings::FeatureId;

class FrmOptFeaturesTest : public ::testing::Test {
protected:
    // Random bytes make a stray write visible, and the fixed seed gives each run the same ones.
    // The set() calls must follow the fill, which would overwrite them.
    FrmOptFeaturesTest() {
        std::mt19937 rng(11);
        for (auto& b : context.image.bytes()) b = std::uint8_t(rng());
        context.image.set(0x0FD4, 0x0A);  // time-out timer with no entry
        context.image.set(0x0FD1, 0xFF);
        context.image.set(0x0FDF, 0xFF);
        context.image.set(0x0FD2, 0x00);  // VOX off, reset allowed bit clear
        context.image.set(0x0FD6, 0x05);
    }
    AppContext context;
};

TEST_F(FrmOptFeaturesTest, OpensWithTheImagesValues) {
    FrmOptFeatures dialog(context);
    EXPECT_EQ(dialog.windowTitle(), "Optional Features");
    // 0x0A is one past the ten entries 0-9, so the list falls back to entry 2, "60".
    EXPECT_EQ(dialog.list(FeatureId::TimeOutTimer)->currentText(), "60");
    EXPECT_EQ(dialog.list(FeatureId::TimeOutTimer)->count(), 10);
    // 0xFF puts 3 in the two lamp bits, a value without an entry, so Off is shown.
    EXPECT_EQ(dialog.list(FeatureId::Lamp)->currentText(), "Off");
    EXPECT_EQ(dialog.list(FeatureId::KeyLock)->currentText(), "Auto");
    EXPECT_EQ(dialog.list(FeatureId::VoxDelayTime)->currentText(), "3.0");
    EXPECT_TRUE(dialog.box(FeatureId::ResetProhibition)->isChecked());
    EXPECT_TRUE(dialog.box(FeatureId::MenuSql)->isChecked());
    // Bit 3 of 0x0FDF is set in the image, yet REPEAT is neither checked nor enabled for this
    // context.
    EXPECT_FALSE(dialog.box(FeatureId::MenuRepeat)->isChecked());
    EXPECT_FALSE(dialog.box(FeatureId::MenuRepeat)->isEnabled());
    EXPECT_NE(dialog.findChild<QComboBox*>("cboFeatureGen(0)"), nullptr);
    EXPECT_NE(dialog.findChild<QCheckBox*>("ChkSet(24)"), nullptr);
}

TEST_F(FrmOptFeaturesTest, VoxFunctionEnablesGainAndDelay) {
    FrmOptFeatures dialog(context);
    QComboBox* function = dialog.list(FeatureId::VoxFunction);
    QComboBox* gain = dialog.list(FeatureId::VoxGainLevel);
    QComboBox* delay = dialog.list(FeatureId::VoxDelayTime);
    EXPECT_FALSE(gain->isEnabled());
    EXPECT_FALSE(delay->isEnabled());
    function->setCurrentIndex(1);
    EXPECT_TRUE(gain->isEnabled());
    EXPECT_TRUE(delay->isEnabled());
    gain->setCurrentIndex(0);  // the other VOX lists change nothing
    EXPECT_TRUE(delay->isEnabled());
    function->setCurrentIndex(0);
    EXPECT_FALSE(gain->isEnabled());

    // 0x02 sets the VOX bit. The gain list must be enabled from the start, without a change of the
    // VOX list to trigger it.
    context.image.set(0x0FD2, 0x02);
    FrmOptFeatures opened(context);
    EXPECT_TRUE(opened.list(FeatureId::VoxGainLevel)->isEnabled());
}

TEST_F(FrmOptFeaturesTest, OkStoresTheControls) {
    const MemoryImage before = context.image;
    FrmOptFeatures dialog(context);
    dialog.list(FeatureId::Lamp)->setCurrentIndex(2);
    // VOX is off here, so this list is disabled, but OK still stores its entry.
    dialog.list(FeatureId::VoxGainLevel)->setCurrentIndex(8);
    dialog.box(FeatureId::ResetProhibition)->setChecked(false);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Entry 2 goes into bits 2-3: 0xFF with 0x0C cleared is 0xF3, and 2 << 2 = 0x08 makes it 0xFB.
    // The key lock bit 0x20 stays set.
    EXPECT_EQ(context.image.at(0x0FD1), 0xFB);
    EXPECT_EQ(context.image.at(0x0FD5), 0x08);
    // Nobody touched this list. The stored 0x0A had no entry, so OK writes the fallback that was
    // shown.
    EXPECT_EQ(context.image.at(0x0FD4), 0x02);
    EXPECT_EQ(context.image.at(0x0FDF), 0x07);
    EXPECT_EQ(context.image.at(0x0FD2) & 0x01, 0x01);
    for (std::size_t a = 0; a < MemoryImage::size(); ++a) {
        if (!layout::kOptionalFeatures.contains(a)) {
            ASSERT_EQ(context.image.at(a), before.at(a));
        }
    }
}

TEST_F(FrmOptFeaturesTest, CancelEscAndTheCloseBoxStoreNothing) {
    const MemoryImage before = context.image;
    auto edit = [](FrmOptFeatures& d) {
        d.list(FeatureId::Lamp)->setCurrentIndex(2);
        // The box is flipped and not set to a fixed state, because its starting state comes from a
        // random byte.
        d.box(FeatureId::MenuRCdc)->setChecked(!d.box(FeatureId::MenuRCdc)->isChecked());
    };
    {
        FrmOptFeatures dialog(context);
        edit(dialog);
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    {
        FrmOptFeatures dialog(context);
        dialog.show();
        edit(dialog);
        // Escape goes to a list, not to the dialog, and must still close the dialog.
        QTest::keyClick(dialog.list(FeatureId::Lamp), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        FrmOptFeatures dialog(context);
        dialog.show();
        edit(dialog);
        dialog.close();
    }
    EXPECT_EQ(context.image.bytes(), before.bytes());
}

TEST_F(FrmOptFeaturesTest, EnterMovesToTheNextField) {
    FrmOptFeatures dialog(context);
    dialog.show();
    QComboBox* first = dialog.list(FeatureId::TimeOutTimer);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), dialog.list(FeatureId::SquelchLevel));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(context.image.at(0x0FD4), 0x0A);  // nothing stored

    // On the last list Enter moves on to OK, and there it presses OK.
    QComboBox* last = dialog.list(FeatureId::VoxFunction);
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Return);
    ASSERT_EQ(dialog.focusWidget(), dialog.okButton());
    QTest::keyClick(dialog.okButton(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(context.image.at(0x0FD4), 0x02);
}

TEST_F(FrmOptFeaturesTest, ChineseCaptions) {
    context.settings.Lang = kChinese;
    FrmOptFeatures dialog(context);
    EXPECT_EQ(dialog.windowTitle(), QString::fromStdString(LoadText(kChinese, 1400)));
    EXPECT_EQ(dialog.list(FeatureId::DisplayMode)->itemText(1), "名称");
    EXPECT_EQ(dialog.list(FeatureId::Lamp)->itemText(1),
              QString::fromStdString(LoadText(kChinese, 1466)));
    bool noaaLabel = false;
    // The loop looks for the caption among all labels, since a label has no accessor by feature
    // id.
    for (QLabel* label : dialog.findChildren<QLabel*>()) noaaLabel |= label->text() == "NOAA信道";
    EXPECT_TRUE(noaaLabel);
    EXPECT_EQ(dialog.findChild<QGroupBox*>("FraMenu")->title(), "Menu");
}

}  // namespace
}  // namespace radiocps
