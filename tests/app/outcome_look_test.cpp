// The colours of the bench's results: told apart from each other, and the palette's text
// readable on each, in a light palette and a dark one.
#include "app/outcome_look.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <set>

#include "tests/app/test_palettes.h"

namespace radiocps {
namespace {

using testing::Contrast;

TEST(OutcomeLook, EachKindHasItsOwnColourAndIconWithReadableTextInLightAndDarkPalettes) {
    QPalette light, dark;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    dark.setColor(QPalette::Base, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    for (const QPalette& palette : {light, dark}) {
        std::set<QRgb> colours;
        std::set<qint64> icons;
        for (OutcomeKind kind : {OutcomeKind::Ok, OutcomeKind::Failed, OutcomeKind::VerifyFailed,
                                 OutcomeKind::Cancelled, OutcomeKind::NotInRoster}) {
            const QColor back = OutcomeBackground(kind, palette);
            ASSERT_TRUE(back.isValid());
            colours.insert(back.rgb());
            EXPECT_GE(Contrast(back, palette.color(QPalette::Text)), 4.5)
                << int(kind) << " on " << palette.color(QPalette::Base).name().toStdString();
            icons.insert(OutcomeIcon(kind, QApplication::style()).cacheKey());
        }
        EXPECT_EQ(colours.size(), 5u);
        EXPECT_EQ(icons.size(), 5u);
        EXPECT_FALSE(OutcomeBackground(OutcomeKind::Running, palette).isValid());
    }
}

}  // namespace
}  // namespace radiocps
