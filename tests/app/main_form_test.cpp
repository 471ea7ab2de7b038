// Start-up, the command table, transfers, views and the language switch of the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include "app/frm_about.h"
#include "app/frm_tree_view.h"
#include "app/tool_layout.h"
#include "widgets/editor_grid.h"
#include "editors/channels/frm_channel.h"
#include "tests/app/shell_fixture.h"

using namespace radiocps;
using namespace radiocps::testing;

namespace {
// Drives the main window by clicking its tools and tree nodes, then reads back titles, captions,
// check marks and the image. The settings text built here picks the start language, 0 for English
// and 1 for Chinese. Prompts, transfers and editor windows are replaced by recorders: a test
// queues its answers before a click and looks at the recorded messages, runs or opened names after
// it. These records pile up across clicks, so a step that counts from zero has to clear them
// first.
std::string IniWith(const std::string& lang) {
    return "[Setup]\nSoftName=radiocps\nDate =2026-12-15\nLang=" + lang + "\nPort=1\n";
}
}  // namespace

TEST(MainForm, StartsInTheLanguageOfTheSettings) {
    {
        Shell s(std::nullopt);  // no Radio.INI at all
        // Without a settings file the program name is empty and the language falls back to
        // English, so the title below begins with the band's bracket.
        EXPECT_EQ(s.context.settings.SoftName, "");
        EXPECT_EQ(s.context.lang(), 0);
        EXPECT_EQ(s.title(), "[136-174 & 400-470 MHz] [File Name: Untitled]");
        EXPECT_EQ(s.context.tones.entry(0), "None");
        EXPECT_TRUE(s.checked(bands::kLanguage, "miEnglish"));
        EXPECT_FALSE(s.checked(bands::kLanguage, "miChinese"));
        EXPECT_EQ(s.form->flagView(), 1);
        // All eight low bits are set, so every view starts switched on. The view test clears the
        // bit of value 2 for the tool bar and the bit of value 1 for the tree.
        EXPECT_EQ(s.form->flagView2(), 255);
        EXPECT_TRUE(s.form->channelWindow().isMaximized());
        EXPECT_EQ(s.form->mdiArea().subWindowList().size(), 1);
        // Loading the default file at start must not count as an edit, or closing at once would
        // ask about saving.
        EXPECT_FALSE(s.context.image.IsModified());
    }
    Shell s(IniWith("1"));
    EXPECT_EQ(s.context.tones.entry(0), "无");
    // The label is translated but "Untitled" is not, so the title mixes both languages on purpose.
    EXPECT_EQ(s.title(), "radiocps[136-174 & 400-470 MHz] [文件名: Untitled]");
    EXPECT_EQ(s.caption(bands::kEdit, "miChannel"), "信道信息(&C)");
    EXPECT_EQ(s.caption(bands::kFile, "miOpen"), "打开(&O)…");
    EXPECT_EQ(s.form->channelWindow().windowTitle(), "信道信息");
    EXPECT_TRUE(s.checked(bands::kLanguage, "miChinese"));
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the caption begins with this word.
    EXPECT_EQ(AboutCaption(s.context).rfind("关于", 0), 0u);
}

TEST(MainForm, LanguageSwitchRelabelsEverythingOnce) {
    Shell s;
    s.click("miChinese");
    EXPECT_EQ(s.context.lang(), 1);
    EXPECT_TRUE(s.checked(bands::kLanguage, "miChinese"));
    EXPECT_FALSE(s.checked(bands::kLanguage, "miEnglish"));
    EXPECT_EQ(s.caption(bands::kEdit, "mi2Tone"), "两音…");
    EXPECT_EQ(s.caption(bands::kProgram, "miRead"), "从对讲机读取(&R)");
    EXPECT_EQ(s.context.tones.entry(0), "无");
    EXPECT_EQ(s.form->treeView().node("Item1")->text(0), "信道信息");
    // The grid holds the tone as text, so changing the tone list alone would leave the old word in
    // the cell.
    EXPECT_EQ(s.form->channelEditor().grid()->textMatrix(1, 3), "无")
        << "the channel rows are reloaded in the new language";
    EXPECT_EQ(s.title(), "radiocps[136-174 & 400-470 MHz] [文件名: Untitled]");

    // The active language again, chosen from the menu: nothing is refreshed and the check
    // mark stays.
    s.form->toolPack().setCaption(bands::kEdit, "mi2Tone", "marker");
    // Goes through the action itself, as a menu choice does. A checkable action can flip its own
    // mark when triggered, so the mark has to be checked again afterwards.
    s.form->toolPack().tool(bands::kLanguage, "miChinese")->trigger();
    // A refresh would write the real caption over the marker, so its survival shows that none took
    // place.
    EXPECT_EQ(s.caption(bands::kEdit, "mi2Tone"), "marker");
    EXPECT_TRUE(s.checked(bands::kLanguage, "miChinese"));

    s.click("miEnglish");
    // A real switch does write the captions again, and the marker is gone.
    EXPECT_EQ(s.caption(bands::kEdit, "mi2Tone"), "2-Tone…");
    EXPECT_EQ(s.context.tones.entry(0), "None");
    EXPECT_TRUE(s.checked(bands::kLanguage, "miEnglish"));
}

TEST(MainForm, TreeHasItsNodesInBothLanguages) {
    Shell s;
    frmTreeView& tree = s.form->treeView();
    // Item9 stands before Item8, so AM comes ahead of the embedded message. The two text lists
    // below follow this order and not the numbers in the keys.
    EXPECT_EQ(tree.keys(), (QStringList{"Root", "Item1", "Item2", "Item3", "Item4", "Item5",
                                        "Item6", "Item7", "Item9", "Item8"}));
    const char* english[] = {"radiocps",
                             "Channel Information",
                             "Optional Features",
                             "DTMF",
                             "FSK",
                             "2-Tone",
                             "5-Tone",
                             "Radio",
                             "AM",
                             "Embedded Message"};
    const char* chinese[] = {"radiocps", "信道信息", "可选功能", "DTMF", "FSK",
                             "两音",     "五音",     "收音机",   "AM",   "嵌入信息"};
    // Key and text are paired by position, so a node added or moved has to change in the key list
    // and in both text lists.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tree.node(tree.keys()[i])->text(0).toStdString(), english[i]);
    EXPECT_EQ(tree.Tree0()->currentItem(), tree.node("Item1"));
    EXPECT_TRUE(tree.node("Root")->isExpanded());
    s.click("miChinese");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tree.node(tree.keys()[i])->text(0).toStdString(), chinese[i]);
}

TEST(MainForm, ToolsAndNodesOpenTheirWindows) {
    Shell s;
    const std::pair<const char*, const char*> tools[] = {
        {"miCommonSet", "OptionalFeatures"},
        {"miDTMF", "Dtmf"},
        {"miMSK", "Fsk"},
        {"mi2Tone", "TwoTone"},
        {"mi5Tone", "FiveTone"},
        {"miRadio", "FmRadio"},
        {"miAM", "Am"},
        {"miMessage", "RadioInformation"},
        {"miBatch", "Batch"},
        {"miComPort", "ComPort"},
        {"miAbout", "About"},
    };
    // The list is emptied before each click and compared as a whole, so a tool that opens a second
    // window fails as well as one that opens the wrong window.
    for (auto [tool, window] : tools) {
        s.opened.clear();
        s.click(tool);
        EXPECT_EQ(s.opened, std::vector<std::string>{window}) << tool;
    }
    const std::pair<const char*, const char*> nodes[] = {
        {"Item2", "OptionalFeatures"},
        {"Item3", "Dtmf"},
        {"Item4", "Fsk"},
        {"Item5", "TwoTone"},
        {"Item6", "FiveTone"},
        {"Item7", "FmRadio"},
        {"Item9", "Am"},
        {"Item8", "RadioInformation"},
    };
    for (auto [key, window] : nodes) {
        s.opened.clear();
        s.form->treeView().clickNode(key);
        EXPECT_EQ(s.opened, std::vector<std::string>{window}) << key;
    }
    // Tools and nodes without a window, and unknown names, do nothing at all.
    s.opened.clear();
    for (const char* tool : {"miModel", "miVFO", "miKeySet", "miSignal", "miScr", "miStun",
                             "miArrange", "miCloseAll", "noSuchTool"})
        s.click(tool);
    s.form->treeView().clickNode("Root");
    EXPECT_TRUE(s.opened.empty());
    EXPECT_TRUE(s.prompter.messages.empty());
    // miCloseAll was among the tools just clicked, and it must not have ended the channel editor's
    // role.
    EXPECT_EQ(s.form->flagView(), 1) << "the channel editor still commits after miCloseAll";
    EXPECT_TRUE(s.form->toolPack().isEnabled(bands::kEdit, "miChannel"));

    // Closing the channel window only hides it; miChannel brings it back.
    s.form->show();
    // The form was shown first because a child of a hidden window never reports itself visible,
    // which would make the check after miChannel fail.
    s.form->channelWindow().close();
    EXPECT_TRUE(s.form->channelWindow().isHidden());
    s.click("miSave");  // commands still reach the table
    s.click("miChannel");
    EXPECT_TRUE(s.form->channelWindow().isVisible());
    // Being visible is not enough: the window must also become the active one in the MDI area.
    EXPECT_EQ(s.form->mdiArea().activeSubWindow(), &s.form->channelWindow());
}

TEST(MainForm, ReadAndWriteRunTheTransferAndReportCompletion) {
    Shell s;
    s.touchImage();
    s.prompter.answers = {Answer::Cancel};
    s.click("miRead");
    // Cancel stops the command before the transfer is started, not during it.
    EXPECT_TRUE(s.transfer.runs.empty());
    // The reference points into the recorded list, which the next step clears, so the checks on it
    // have to come first.
    const Message& ask = s.prompter.messages.at(0);
    EXPECT_EQ(ask.text, "Read data from radio.\r\nDo you wish to continue?");
    EXPECT_EQ(ask.icon, Icon::Question);
    EXPECT_EQ(ask.buttons, Buttons::OkCancel);

    // A read brings blocks into the image; completion takes the snapshot and says so.
    s.prompter.messages.clear();
    s.prompter.answers = {Answer::Ok};
    s.transfer.duringTransfer = [&](MemoryImage& image) { image.set(0x1F01, 0x77); };
    s.click("miRead");
    EXPECT_EQ(s.context.image.at(0x1F01), 0x77);
    ASSERT_EQ(s.transfer.runs.size(), 1u);
    EXPECT_EQ(s.transfer.runs[0].direction, 0);
    EXPECT_EQ(s.transfer.runs[0].stepData, 0);
    EXPECT_EQ(s.transfer.runs[0].stepExit, 383);
    // The flag is recorded while the transfer runs and read again after it: it must be on during
    // the read and off once the command returns.
    EXPECT_TRUE(s.transfer.runs[0].readingFlag);
    EXPECT_FALSE(s.context.bands.ReadingInProgress);
    // The read changed a byte, yet the image counts as unmodified, because completion made what
    // came from the radio the saved state.
    EXPECT_FALSE(s.context.image.IsModified());
    ASSERT_EQ(s.prompter.messages.size(), 2u);
    EXPECT_EQ(s.prompter.messages[1].text, "Reading Complete!");
    EXPECT_EQ(s.prompter.messages[1].title, std::nullopt) << "no title of its own";
    EXPECT_EQ(s.prompter.messages[1].buttons, Buttons::Ok);

    // A write stores the current channel first.
    s.transfer.duringTransfer = nullptr;
    // Planted in the image behind the table's back. Storing the current channel writes its bytes
    // afresh, so 0xEE must be gone once the write has run.
    s.context.image.set(0x0E18, 0xEE);
    s.prompter.messages.clear();
    s.prompter.answers = {Answer::Ok};
    s.click("miWrite");
    EXPECT_NE(s.context.image.at(0x0E18), 0xEE);
    // The runs were not cleared after the read, so the write is the second entry, at index 1.
    ASSERT_EQ(s.transfer.runs.size(), 2u);
    EXPECT_EQ(s.transfer.runs[1].direction, 1);
    ASSERT_EQ(s.prompter.messages.size(), 2u);
    EXPECT_EQ(s.prompter.messages[0].text, "Write data to radio.\r\nDo you wish to continue?");
    EXPECT_EQ(s.prompter.messages[1].text, "Write Successful!");

    // A failed transfer raises nothing; another window's transfer is not ours.
    s.prompter.messages.clear();
    s.transfer.completes = false;
    s.prompter.answers = {Answer::Ok};
    s.click("miWrite");
    // Only the question is there; no completion message follows it.
    EXPECT_EQ(s.prompter.messages.size(), 1u);
    // Called directly, with no click behind it. The count stays at the one question, which shows
    // that the form ignored the call.
    s.form->CloneExit(0, CloneTransfer{99, &s.transfer, 0, 0, 383});
    EXPECT_EQ(s.prompter.messages.size(), 1u);

    s.click("miChinese");
    s.prompter.messages.clear();
    s.transfer.completes = true;
    s.prompter.answers = {Answer::Ok};
    s.click("miRead");
    EXPECT_EQ(s.prompter.messages.back().text, "读取完成!");
}

TEST(MainForm, ViewToolsAndClosingTheTreeBand) {
    Shell s;
    // isVisible() is false for the children of a hidden window, so the checks below need the form
    // on screen.
    s.form->show();
    ToolPack& pack = s.form->toolPack();
    pack.tool(bands::kView, "miToolBar")->trigger();
    // 255 with the bit of value 2 cleared is 253: only the tool bar's bit changes, and the other
    // views keep theirs.
    EXPECT_EQ(s.form->flagView2(), 255 & ~2);
    EXPECT_FALSE(pack.isBandVisible(bands::kToolBar));
    EXPECT_FALSE(s.checked(bands::kView, "miToolBar"));
    s.click("miStatusBar");
    EXPECT_FALSE(s.form->statusBar()->isVisible());
    s.click("miToolBar");
    EXPECT_TRUE(pack.toolBar()->isVisible());
    EXPECT_TRUE(s.checked(bands::kView, "miToolBar"));

    EXPECT_TRUE(pack.treeBand()->isVisible());
    // No tool is clicked here, so the band has to report its own closing for the check mark and
    // the flag to follow.
    pack.treeBand()->close();  // the band's close button
    EXPECT_FALSE(s.checked(bands::kView, "miTreeView"));
    EXPECT_EQ(s.form->flagView2() & 1, 0);
    s.click("miTreeView");
    EXPECT_TRUE(pack.treeBand()->isVisible());
    EXPECT_TRUE(s.checked(bands::kView, "miTreeView"));

    // A language switch keeps the views as they are.
    s.click("miChinese");
    // The status bar is the one view still off at this point, so a relabelling that reset the
    // marks or the bars would show here.
    EXPECT_FALSE(s.checked(bands::kView, "miStatusBar"));
    EXPECT_FALSE(s.form->statusBar()->isVisible());
    EXPECT_TRUE(s.checked(bands::kView, "miToolBar"));
}

// The settings text has neither a program name nor a date. Their places stay empty but the words
// and line breaks around them remain, so "For " and "Release " keep their trailing space.
TEST(MainForm, AboutBoxKeepsEveryLineWithEmptyNameAndDate) {
    Shell s("[Setup]\nLang=0\n");
    EXPECT_EQ(AboutText(s.context),
              " Radio Programming Software\r\nFor \r\n\r\nVersion 1.0.5\r\n"
              "Release \r\n\r\n");
    EXPECT_EQ(AboutCaption(s.context), "About ");
    {
        frmAbout box(s.context);  // the label shows every line, the blank ones included
        // The label takes plain line feeds where the text function returns CR LF pairs, so the two
        // expected strings differ only in their line ends.
        EXPECT_EQ(box.lblAbout->text(),
                  " Radio Programming Software\nFor \n\nVersion 1.0.5\nRelease \n\n");
    }
    s.click("miChinese");
    // A new box is built after the switch, and it takes its title and button text from the
    // language now set.
    frmAbout box(s.context);
    EXPECT_EQ(box.windowTitle(), "关于 ");
    EXPECT_EQ(box.cmdOK->text(), "确定(&O)");
    EXPECT_TRUE(box.cmdOK->isDefault());
}

TEST(MainForm, SettingsFileKeepsEverythingButLanguageAndPort) {
    std::string ini = Shell::DefaultIni();
    Shell s(ini);
    s.click("miChinese");
    s.context.settings.Port = 7;  // as the port dialog sets it
    // Leaving the program is what writes the settings file, so both changes have to be made before
    // this call.
    ExitProgram(s.context);
    std::string expected = ini;
    // Old and new text are both six characters long, so the rest of the expected file stays byte
    // for byte what the program started with.
    expected.replace(expected.find("Lang=0"), 6, "Lang=1");
    expected.replace(expected.find("Port=1"), 6, "Port=7");
    // Comparing the whole file also catches a lost line, a changed order or altered spacing, which
    // a check of the two values would miss.
    EXPECT_EQ(ReadWholeFile(s.path("Radio.INI")), expected);
}
