// The port window over a fixture tree with every kind of blocker: the status column keeps the
// short cause, the list below gives each blocker and note with its fix, in both languages, and
// the window stays within a screen. With RADIOCPS_SCREENSHOTS set to a folder the window is
// shown and saved there as a picture (port-window-en.png, port-window-zh.png).
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <map>

#include "core/app_context.h"
#include "link/frm_port.h"
#include "link/port_examine.h"
#include "tests/support/shop_tree.h"

namespace radiocps {
namespace {

using testing::Shop;

TEST(FrmPort, ShowsEveryBlockerWithItsFixInBothLanguages) {
    Shop shop;
    for (int lang : {0, 1}) {
        AppContext context;
        context.settings.Lang = std::uint8_t(lang);
        context.settings.Port = 6;  // /dev/ttyUSB5: no cable there
        frmPort window(context, shop.probe());
        const std::string advice = window.txtAdvice->toPlainText().toStdString();
        const bool en = lang == 0;
        EXPECT_EQ(window.rows[0].status->text().toStdString(), en ? "permission denied" : "权限不足");
        EXPECT_EQ(window.rows[2].status->text().toStdString(),
                  en ? "busy: another program has it" : "忙：另一个程序正在使用");
        EXPECT_EQ(window.rows[3].status->text(), window.rows[2].status->text());
        for (const char* wanted :
             {"Com 1: ", "70-radiocps-cable.rules", "Com 2: ", "Com 3: ", "minicom", "PID 812",
              "Com 4: ", "PID 4242", "Com 5: ", "ID_MM_DEVICE_IGNORE", "Com 9: ",
              "Prolific PL2303HXA/XA", "brltty-udev.service", "Com 6: ", "/dev/ttyACM0"})
            EXPECT_NE(advice.find(wanted), std::string::npos) << wanted << "\n" << advice;
        EXPECT_EQ(advice.find("adduser $USER root"), std::string::npos);
        EXPECT_EQ(advice.find("Com 7: "), std::string::npos) << "only the chosen missing port";
        EXPECT_TRUE(window.optPort[8]->isEnabled());  // the CDC-ACM radio opens
        // Fits a screen: the long commands wrap in the list, not the window.
        window.adjustSize();
        EXPECT_LE(window.sizeHint().width(), 1400);
        EXPECT_LE(window.sizeHint().height(), 1000);
        if (const QByteArray folder = qgetenv("RADIOCPS_SCREENSHOTS"); !folder.isEmpty()) {
            window.show();
            QTest::qWait(400);
            window.grab().save(QString::fromUtf8(folder) +
                               (en ? "/port-window-en.png" : "/port-window-zh.png"));
            if (qEnvironmentVariableIsSet("RADIOCPS_SCREENSHOT_PAUSE")) QTest::qWait(4000);
        }
    }
}

}  // namespace
}  // namespace radiocps
