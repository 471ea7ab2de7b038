// Qt's own dialogs and buttons follow the program's language.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "tests/app/shell_fixture.h"

using namespace radiocps;
using namespace radiocps::testing;

namespace {

struct QtTexts {
    QString lookIn, fileName, accept, cancel, yes;
};

// What an open dialog and a Yes/No box show now.
QtTexts Shown() {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QtTexts t;
    t.lookIn = dialog.findChild<QLabel*>("lookInLabel")->text();
    t.fileName = dialog.findChild<QLabel*>("fileNameLabel")->text();
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    t.accept = buttons->button(QDialogButtonBox::Open)->text();
    t.cancel = buttons->button(QDialogButtonBox::Cancel)->text();
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    t.yes = box.button(QMessageBox::Yes)->text();
    return t;
}

}  // namespace

TEST(QtTranslations, FileDialogsAndButtonsSwitchWithTheLanguage) {
    Shell s;
    const QtTexts english = Shown();
    EXPECT_EQ(english.lookIn, "Look in:");
    EXPECT_EQ(english.fileName, "File &name:");
    EXPECT_EQ(english.accept, "&Open");
    EXPECT_EQ(english.cancel, "Cancel");
    EXPECT_EQ(english.yes, "&Yes");

    s.click("miChinese");
    const QtTexts chinese = Shown();
    for (const QString& text :
         {chinese.lookIn, chinese.fileName, chinese.accept, chinese.cancel, chinese.yes}) {
        // Every one of them has Chinese characters, none is the English text.
        EXPECT_TRUE(std::any_of(text.begin(), text.end(),
                                [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }))
            << text.toStdString();
    }
    EXPECT_NE(chinese.accept, english.accept);

    s.click("miEnglish");
    const QtTexts back = Shown();
    EXPECT_EQ(back.lookIn, english.lookIn);
    EXPECT_EQ(back.accept, english.accept);
    EXPECT_EQ(back.yes, english.yes);
}

// A program started in Chinese has Qt's texts in Chinese from its first window on.
TEST(QtTranslations, AProgramStartedInChineseStartsWithThem) {
    Shell s("[Setup]\nSoftName=radiocps\nLang=1\nPort=1\n");
    EXPECT_EQ(Shown().cancel, QCoreApplication::translate("QPlatformTheme", "Cancel"));
    EXPECT_NE(Shown().cancel, "Cancel");
}
