// Dark desktops and high contrast: the cells a table greys out stand apart from the others and
// their text stays readable, whatever the palette; the windows draw no text in a colour of their
// own. With RADIOCPS_SCREENSHOTS=FOLDER the main window, the bench and two editors are saved
// there as pictures in each palette, to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "app/editor_launcher.h"
#include "editors/channels/channel_fields.h"
#include "editors/channels/frm_channel.h"
#include "tests/app/shell_fixture.h"
#include "tests/app/test_palettes.h"
#include "widgets/editor_grid.h"
#include "widgets/grid_text_model.h"
#include "widgets/visible_style.h"

namespace radiocps {
namespace {

using testing::Shell;

using testing::Contrast;

QPalette Dark() { return testing::DarkPalette(); }
QPalette HighContrast() { return testing::HighContrastPalette(); }

struct NamedPalette {
    const char* name;
    QPalette palette;
};

class Palettes : public ::testing::Test {
protected:
    void TearDown() override { QApplication::setPalette(saved_); }
    QPalette saved_ = QApplication::palette();
};

void SaveScreenshots(Shell& s, const QString& folder, const char* name) {
    s.form->resize(1100, 700);
    s.form->show();
    s.form->grab().save(QDir(folder).filePath(QString("%1-main.png").arg(name)));
    QWidget owner;
    EditorLauncher launcher(s.context, &owner);
    for (auto [open, file] : {std::pair{&EditorLauncher::Dtmf, "dtmf"},
                              std::pair{&EditorLauncher::OptionalFeatures, "optional"},
                              std::pair{&EditorLauncher::ProgrammingBench, "bench"}}) {
        QTimer::singleShot(0, [&, file = file] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            modal->grab().save(QDir(folder).filePath(QString("%1-%2.png").arg(name, file)));
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        });
        (launcher.*open)();
    }
}

TEST_F(Palettes, GreyedCellsStandApartAndStayReadable) {
    const QString screenshots = qEnvironmentVariable("RADIOCPS_SCREENSHOTS");
    for (const NamedPalette& p : {NamedPalette{"light", saved_}, NamedPalette{"dark", Dark()},
                                  NamedPalette{"high-contrast", HighContrast()}}) {
        SCOPED_TRACE(p.name);
        QApplication::setPalette(p.palette);
        const QColor grey = EditorGrid::greyedCellColor();
        const QColor base = p.palette.color(QPalette::Base);
        EXPECT_GE(Contrast(grey, base), 1.5) << "a greyed cell looks like any other";
        EXPECT_GE(Contrast(GridTextModel::textColorOn(grey, p.palette), grey), 4.5);

        // The channel table's VFO rows grey their scan cells, and draw their text to suit.
        Shell s;
        auto* grid = s.form->channelEditor().findChild<EditorGrid*>("ChannelGrid");
        ASSERT_TRUE(grid);
        const QModelIndex scan =
            grid->model()->index(channel_table::kVfo0Row - 1, channel_table::kScan - 1);
        const QColor back = grid->model()->data(scan, Qt::BackgroundRole).value<QBrush>().color();
        const QColor text = grid->model()->data(scan, Qt::ForegroundRole).value<QBrush>().color();
        EXPECT_EQ(back, grey);
        EXPECT_GE(Contrast(text, back), 4.5);
        if (!screenshots.isEmpty()) SaveScreenshots(s, screenshots, p.name);
    }
}

// The strongest contrast between `against` and any pixel of `area` in `image`.
double StrongestContrast(const QImage& image, const QRect& area, const QColor& against) {
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y))
                best = std::max(best, Contrast(image.pixelColor(x, y), against));
    return best;
}

// What a keyboard or low-vision user looks for stands out in every palette: the current cell of
// a table, an unticked box, the edge of a disabled button, and that button's text.
TEST_F(Palettes, FocusTicksAndButtonEdgesStandOut) {
    VisibleStyle style;
    for (const NamedPalette& p : {NamedPalette{"light", saved_}, NamedPalette{"dark", Dark()},
                                  NamedPalette{"high-contrast", HighContrast()}}) {
        SCOPED_TRACE(p.name);
        QApplication::setPalette(p.palette);
        const QColor window = p.palette.color(QPalette::Window);

        QWidget host;
        host.setStyle(&style);
        QCheckBox tick(&host);
        tick.setStyle(&style);
        tick.setGeometry(10, 10, 30, 30);
        QPushButton blank(&host), disabled(QStringLiteral("Start"), &host);
        for (QPushButton* b : {&blank, &disabled}) {
            b->setStyle(&style);
            b->setEnabled(false);
        }
        blank.setGeometry(10, 50, 80, 30);  // no text: only its edge can show it
        disabled.setGeometry(100, 50, 80, 30);
        QTableWidget table(3, 3, &host);
        table.setStyle(&style);
        table.setShowGrid(false);  // no grid line to pass for the focus
        table.setGeometry(10, 90, 300, 150);
        host.resize(320, 250);
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        table.setFocus();
        table.setCurrentCell(1, 1);
        QTest::qWait(20);
        const QImage shot = host.grab().toImage();

        QStyleOptionButton box;
        box.initFrom(&tick);
        const QRect indicator =
            style.subElementRect(QStyle::SE_CheckBoxIndicator, &box, &tick).translated(tick.pos());
        EXPECT_GE(StrongestContrast(shot, indicator, window), 3.0) << "an unticked box";
        EXPECT_GE(StrongestContrast(shot, blank.geometry(), window), 3.0) << "a button's edge";
        const QColor disabledBack = shot.pixelColor(disabled.geometry().topLeft() + QPoint(6, 6));
        EXPECT_GE(StrongestContrast(shot, disabled.geometry().adjusted(6, 6, -6, -6), disabledBack),
                  3.0)
            << "a disabled button's text";

        const QRect cell = table.visualRect(table.currentIndex())
                               .translated(table.viewport()->mapTo(&host, QPoint(0, 0)));
        const QColor cellBack = shot.pixelColor(cell.center());
        QRect ring = cell.adjusted(0, 0, 0, -cell.height() + 3);  // the cell's top edge
        EXPECT_GE(StrongestContrast(shot, ring, cellBack), 3.0) << "the current cell";
        if (const QString folder = qEnvironmentVariable("RADIOCPS_SCREENSHOTS"); !folder.isEmpty())
            shot.save(QDir(folder).filePath(QString("%1-marks.png").arg(p.name)));
    }
}

}  // namespace
}  // namespace radiocps
