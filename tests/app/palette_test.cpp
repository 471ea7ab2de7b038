// Dark desktops and high contrast: the cells a table greys out stand apart from the others and
// their text stays readable, whatever the palette; the windows draw no text in a colour of their
// own. With RADIOCPS_SCREENSHOTS=FOLDER the main window, the bench and two editors are saved
// there as pictures in each palette, to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <cmath>

#include "app/editor_launcher.h"
#include "editors/channels/channel_fields.h"
#include "editors/channels/frm_channel.h"
#include "tests/app/shell_fixture.h"
#include "widgets/editor_grid.h"
#include "widgets/grid_text_model.h"

namespace radiocps {
namespace {

using testing::Shell;

double Luminance(const QColor& c) {
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The contrast ratio of two colours, 1 (the same) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette Dark() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    p.setColor(QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8));
    p.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    p.setColor(QPalette::AlternateBase, QColor(0x2C, 0x2C, 0x2C));
    p.setColor(QPalette::Text, QColor(0xF0, 0xF0, 0xF0));
    p.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
    p.setColor(QPalette::ButtonText, QColor(0xE8, 0xE8, 0xE8));
    p.setColor(QPalette::Highlight, QColor(0x3D, 0x7A, 0xD6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return p;
}

QPalette HighContrast() {
    QPalette p(Qt::white, Qt::black);
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x00, 0xFF, 0xFF));
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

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

}  // namespace
}  // namespace radiocps
