// File > Compare With…: the open image against another data file, in the compare window.
#include <gtest/gtest.h>
#include <QTest>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "app/compare_commands.h"
#include "core/codecs.h"
#include "core/data_file.h"
#include "tests/app/shell_fixture.h"

using namespace radiocps;
using namespace radiocps::testing;

namespace {

// What the compare window showed, and the window's own text; none when no window came up.
struct Shown {
    bool shown = false;
    Comparison comparison;
    QString summary;
    bool gridVisible = false;
    int gridRows = 0;
    std::string text;
};

Shown CompareWith(Shell& s, const std::string& path) {
    Shown shown;
    s.form->compareCommands().show = [&](frmCompare& w) {
        shown.shown = true;
        shown.comparison = w.comparison();
        shown.summary = w.lblSummary->text();
        shown.gridVisible = !w.grid->isHidden();
        shown.gridRows = w.grid->model()->rowCount();
        shown.text = w.text();
        w.CopyAsText();
    };
    s.prompter.openChoices = {path};
    s.click("miCompare");
    return shown;
}

std::string SaveImage(Shell& s, const MemoryImage& image, const std::string& name) {
    EXPECT_FALSE(SaveImageFile(image, s.path(name)).has_value());
    return s.path(name);
}

}  // namespace

TEST(CompareWith, TheSameFileSaysSo) {
    Shell s;
    const Shown shown = CompareWith(s, SaveImage(s, s.context.image, "same.dat"));
    ASSERT_TRUE(shown.shown);
    EXPECT_TRUE(shown.comparison.rows.empty());
    EXPECT_EQ(shown.summary, "The files are the same.");
    EXPECT_FALSE(shown.gridVisible);
    EXPECT_NE(shown.text.find("The files are the same."), std::string::npos);
}

// Only the changed fields are listed, named as the windows name them, this file's value first;
// the image being edited is what is compared, unsaved edits included.
TEST(CompareWith, ListsTheChangedFieldsAndNothingElse) {
    Shell s;
    MemoryImage other = s.context.image;
    EncodeFrequency(other, 5, 0, "145.05000");
    other.set(layout::kUnusedAfterBandLimits.first, std::uint8_t(~other.at(layout::kUnusedAfterBandLimits.first)));
    const std::string path = SaveImage(s, other, "other.dat");
    const std::string rx5 = DecodeFrequency(s.context.image, 5, 0);

    const Shown shown = CompareWith(s, path);
    ASSERT_TRUE(shown.shown);
    const std::vector<DiffRow>& rows = shown.comparison.rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].field, "Channel 5 RX Freq");
    EXPECT_EQ(rows[0].left, rx5);
    EXPECT_EQ(rows[0].right, "145.05000");
    EXPECT_EQ(rows[1].field, "Byte 0x0F86");
    EXPECT_EQ(shown.summary, "Differences: 2");
    EXPECT_EQ(shown.gridRows, 2);
    EXPECT_NE(shown.text.find("Other file: " + path), std::string::npos);
    EXPECT_NE(shown.text.find("Field\tThis file\tOther file\nChannel 5 RX Freq\t" + rx5 +
                              "\t145.05000\n"),
              std::string::npos)
        << shown.text;
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), shown.text);
    EXPECT_FALSE(s.context.image.IsModified()) << "comparing changes nothing";

    // Save as Text writes the same text.
    frmCompare window(s.context, shown.comparison);
    s.prompter.saveChoices = {s.path("diff.txt")};
    window.SaveAsText();
    EXPECT_EQ(ReadWholeFile(s.path("diff.txt")), window.text());
    // A place that cannot be written is named in the message.
    const std::string nowhere = s.path("no folder/diff.txt");
    s.prompter.saveChoices = {nowhere};
    s.prompter.messages.clear();
    window.SaveAsText();
    ASSERT_EQ(s.prompter.messages.size(), 1u);
    EXPECT_NE(s.prompter.messages[0].text.find(nowhere), std::string::npos)
        << s.prompter.messages[0].text;

    // Tab leaves the list of differences for the buttons; it does not walk its cells.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.grid->setFocus();
    QTest::keyClick(window.grid, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), window.grid);
    window.hide();

    // In Chinese the window names the fields in Chinese.
    s.click("miChinese");
    const Shown chinese = CompareWith(s, path);
    ASSERT_EQ(chinese.comparison.rows.size(), 2u);
    EXPECT_EQ(chinese.comparison.rows[0].field, "信道 5 接收频率");
    EXPECT_EQ(chinese.summary.toStdString(), "不同之处：2");
}

TEST(CompareWith, AFileThatIsNoImageIsNamedAndChangesNothing) {
    Shell s;
    const MemoryImage before = s.context.image;
    WriteWholeFile(s.path("notes.dat"), "not an image");
    const Shown shown = CompareWith(s, s.path("notes.dat"));
    EXPECT_FALSE(shown.shown);
    ASSERT_EQ(s.prompter.messages.size(), 1u);
    EXPECT_EQ(s.prompter.messages[0].icon, Icon::Critical);
    EXPECT_NE(s.prompter.messages[0].text.find(s.path("notes.dat")), std::string::npos);
    EXPECT_EQ(s.context.image.bytes(), before.bytes());
    EXPECT_EQ(s.context.CurrentFileName, kUntitled);

    // A cancelled dialog says nothing.
    s.prompter.messages.clear();
    s.prompter.openChoices = {std::nullopt};
    s.click("miCompare");
    EXPECT_TRUE(s.prompter.messages.empty());
}
