// The menus as a user reaches them: a letter for each item without clashes, the usual
// shortcuts, "…" where a window asks for more, commands greyed out where they cannot act, and
// undo steps named in both languages.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QTest>
#include <map>

#include "app/sheet_commands.h"
#include "app/tool_layout.h"
#include "app/tool_pack.h"
#include "editors/channels/channel_edit_actions.h"
#include "editors/channels/channel_fields.h"
#include "editors/channels/frm_channel.h"
#include "tests/app/shell_fixture.h"
#include "widgets/editor_grid.h"

using namespace radiocps;
using namespace radiocps::testing;

namespace {

// The letter after a single "&", upper case; none when the text has no accelerator.
QChar Accelerator(const QString& text) {
    // Stopping one short of the end keeps text[k + 1] in range, so a lone "&" at the end counts as
    // no accelerator and an empty text falls through to the null QChar.
    for (qsizetype k = 0; k + 1 < text.size(); ++k) {
        if (text[k] != QLatin1Char('&')) continue;
        // "&&" is Qt's way to show a literal ampersand. Both characters are stepped over, so "A &&
        // &B" gives B and not the second "&".
        if (text[k + 1] == QLatin1Char('&')) {
            ++k;
            continue;
        }
        // Upper case makes "&u" and "&U" the same letter. A Chinese caption that ends in "(&U)"
        // gives U by the same route.
        return text[k + 1].toUpper();
    }
    return {};
}

// "Edit: Move Up and Undo share U" for every clash among the visible items of a menu.
std::vector<std::string> Clashes(const QString& where, const QList<QAction*>& actions) {
    std::vector<std::string> clashes;
    std::map<QChar, QString> seen;
    for (QAction* a : actions) {
        // Separators and hidden items offer no letter to press, so they cannot clash.
        if (a->isSeparator() || !a->isVisible()) continue;
        const QChar letter = Accelerator(a->text());
        if (letter.isNull()) continue;
        // The map keeps the first caption found for a letter, and each later one is reported
        // against it: three items on U give two messages, both naming the first.
        if (auto it = seen.find(letter); it != seen.end())
            clashes.push_back((where + ": " + a->text() + " and " + it->second + " share " + letter)
                                  .toStdString());
        else
            seen[letter] = a->text();
    }
    return clashes;
}

TEST(Menus, EveryLetterLeadsToOneItemInBothLanguages) {
    // One shell serves both passes, so the Chinese pass starts with the undo steps that the
    // English pass left behind.
    Shell s;
    for (const char* lang : {"miEnglish", "miChinese"}) {
        SCOPED_TRACE(lang);
        s.click(lang);
        // Letters need to differ only within one menu, so the bar's titles, each drop-down and the
        // row header's menu are checked separately and their clashes gathered in one list.
        std::vector<std::string> clashes = Clashes("menu bar", s.form->menuBar()->actions());
        for (const char* band :
             {bands::kFile, bands::kImport, bands::kExport, bands::kEdit, bands::kProgram,
              bands::kView, bands::kSetup, bands::kLanguage, bands::kHelp}) {
            QMenu* menu = s.form->toolPack().menu(band);
            // The pointer is used on the next line, so a null menu has to end the test here.
            ASSERT_TRUE(menu) << band;
            for (const std::string& c : Clashes(band, menu->actions())) clashes.push_back(c);
        }
        // With a step to undo and one to redo, their captions carry the step's name.
        s.form->ApplyChange({"One", "一"}, [&] { s.touchImage(); });
        // Two changes and one undo leave "One" to undo and "Two" to redo, which fills both
        // captions at once.
        s.form->ApplyChange({"Two", "二"}, [&] { s.touchImage(); });
        s.click("miUndo");
        for (const std::string& c :
             Clashes("Edit with steps", s.form->toolPack().menu(bands::kEdit)->actions()))
            clashes.push_back(c);
        // Built anew in each pass, after the language switch. The form is its parent, but the
        // unique_ptr deletes it at the end of the pass, and Qt then takes it off the form's list
        // of children.
        std::unique_ptr<QMenu> rowMenu(
            s.form->channelEditor().editActions().buildMenu(s.form.get()));
        for (const std::string& c : Clashes("row header", rowMenu->actions())) clashes.push_back(c);
        // Comparing with an empty list, where a check of the size would do, makes a failure print
        // the clashes themselves.
        EXPECT_EQ(clashes, std::vector<std::string>{});
        // The program's own captions keep their letters.
        for (const char* tool : {"miChannel", "miCommonSet", "miRadio", "miMessage", "miBatch"})
            EXPECT_FALSE(Accelerator(s.caption(bands::kEdit, tool)).isNull()) << tool;
        EXPECT_EQ(Accelerator(s.caption(bands::kEdit, "miUndo")), QLatin1Char('U'));
    }
}

TEST(Menus, UsualShortcutsAndAnEllipsisWhereAWindowAsksForMore) {
    Shell s;
    s.form->show();
    s.form->activateWindow();
    // Qt matches a window's shortcuts only while that window is active, so without this wait the
    // key presses below could go unanswered for reasons unrelated to the menus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.form.get()));
    s.form->channelEditor().grid()->setFocus();

    // The nullopt is a dialog closed without choosing a file. The request is still recorded, and
    // that is what shows the shortcut arrived.
    s.prompter.openChoices = {std::nullopt};
    QTest::keyClick(s.form.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(s.prompter.openRequests.size(), 1u) << "Ctrl+O opens";
    s.prompter.saveChoices = {std::nullopt};
    QTest::keyClick(s.form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(s.prompter.saveRequests.size(), 1u) << "Ctrl+S saves";
    int printed = 0;
    // Answers in place of the printer dialog: it counts the call and returns false, as if the user
    // had declined.
    s.form->sheetCommands().choosePrinter = [&](QPrinter&) {
        ++printed;
        return false;
    };
    QTest::keyClick(s.form.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printed, 1) << "Ctrl+P prints";
    s.prompter.answers = {Answer::Cancel};
    QTest::keyClick(s.form.get(), Qt::Key_N, Qt::ControlModifier);
    // An ASSERT because the next line reads messages[0].
    ASSERT_EQ(s.prompter.messages.size(), 1u) << "Ctrl+N asks before clearing";
    EXPECT_EQ(s.prompter.messages[0].text, "Clear All Data!");
    // Compare With's file dialog says what it is for; Ctrl+Q quits.
    s.prompter.openChoices = {std::nullopt};
    s.form->findChild<QAction*>("miCompare")->trigger();
    // The list still holds the Ctrl+O request at index 0, so this one is the second, at index 1.
    ASSERT_EQ(s.prompter.openRequests.size(), 2u);
    EXPECT_EQ(s.prompter.openRequests[1].title, "Compare With: choose the other file");
    // Quitting comes last among the keys because it hides the window. The form object lives on,
    // and the caption checks below still use it.
    QTest::keyClick(s.form.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(s.form->isVisible()) << "Ctrl+Q quits";

    const QString ellipsis = QString::fromUtf8(kEllipsis);
    // The band is part of each case because the same tool can differ by place: miOpen has the
    // ellipsis in the File menu and none on the tool bar. A plain confirmation does not count as
    // asking for more, so miNew is false although it puts up a message.
    struct Case {
        const char* band;
        const char* tool;
        bool asksMore;
    } cases[] = {
        {bands::kFile, "miNew", false},       {bands::kFile, "miOpen", true},
        {bands::kFile, "miOpenBackup", true}, {bands::kFile, "miSave", true},
        {bands::kFile, "miPrint", true},      {bands::kFile, "miExportPdf", true},
        {bands::kFile, "miExit", false},      {bands::kEdit, "miChannel", false},
        {bands::kEdit, "miCommonSet", true},  {bands::kEdit, "miDTMF", true},
        {bands::kEdit, "miMSK", true},        {bands::kEdit, "mi2Tone", true},
        {bands::kEdit, "mi5Tone", true},      {bands::kEdit, "miRadio", true},
        {bands::kEdit, "miAM", true},         {bands::kEdit, "miMessage", true},
        {bands::kEdit, "miBatch", true},      {bands::kEdit, "miUndo", false},
        {bands::kProgram, "miRead", false},   {bands::kSetup, "miComPort", true},
        {bands::kToolBar, "miOpen", false},   {bands::kFile, "miCompare", true},
        {bands::kProgram, "miVerify", false},
    };
    for (const char* lang : {"miEnglish", "miChinese"}) {
        s.click(lang);
        // Testing for equality with asksMore catches a stray ellipsis as well as an absent one.
        for (const Case& c : cases)
            EXPECT_EQ(s.caption(c.band, c.tool).endsWith(ellipsis), c.asksMore)
                << lang << " " << c.tool << " " << s.caption(c.band, c.tool).toStdString();
    }
}

TEST(Menus, ImportsAreUndoneByNameInBothLanguages) {
    Shell s;
    // The configuration as it starts, exported: importing it after the channel list puts
    // the channels back.
    s.prompter.saveChoices = {s.path("config.json")};
    s.click("miExportJson");
    struct Case {
        const char* tool;
        std::string file;
        const char* english;
        const char* chinese;
    } cases[] = {
        {"miImportChannelsCsv", RADIOCPS_SOURCE_DIR "/tests/data/channels.csv",
         "&Undo Import channels (CSV)", "撤销 导入信道 (CSV)(&U)"},
        {"miImportJson", s.path("config.json"), "&Undo Import configuration (JSON)",
         "撤销 导入配置 (JSON)(&U)"},
    };
    // The order of the cases matters, since each import needs something to change for there to be
    // a step to undo.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // The previous turn ended in Chinese, so each one has to go back to English before its
        // import.
        s.click("miEnglish");
        s.prompter.openChoices = {c.file};
        s.click(c.tool);
        EXPECT_EQ(s.caption(bands::kEdit, "miUndo").toStdString(), c.english);
        // The switch comes after the import, so the step already in the history must be renamed
        // too, not just steps recorded from then on.
        s.click("miChinese");
        EXPECT_EQ(s.caption(bands::kEdit, "miUndo").toStdString(), c.chinese);
    }
}

TEST(Menus, ChannelCommandsThatCannotActAreGreyedOut) {
    using namespace channel_table;
    Shell s;
    ChannelEditActions& actions = s.form->channelEditor().editActions();
    EditorGrid* grid = s.form->channelEditor().grid();
    auto enabled = [&](const char* tool) {
        return s.form->toolPack().isEnabled(bands::kEdit, tool);
    };
    // The clipboard belongs to the whole application, so content left by another test could enable
    // Paste and upset the "off" lists.
    QApplication::clipboard()->clear();

    struct Case {
        const char* name;
        std::vector<int> rows;  // none: only the current cell, on VFO0
        // A command in neither list is not checked for that case, as with miCut for channels 198
        // and 199.
        std::vector<const char*> on, off;
    } cases[] = {
        {"a VFO row",
         {},
         {},
         {"miCut", "miCopy", "miPaste", "miClearChannels", "miInsertChannel", "miRemoveChannels",
          "miMoveUp", "miMoveDown", "miSortChannels"}},
        {"channel 0, empty clipboard",
         {kFirstChannelRow},
         {"miCut", "miCopy", "miClearChannels", "miInsertChannel", "miRemoveChannels",
          "miMoveDown"},
         {"miPaste", "miMoveUp", "miSortChannels"}},
        {"channels 198 and 199, both empty",
         {kLastRow - 1, kLastRow},
         {"miCopy", "miMoveUp", "miSortChannels"},
         {"miClearChannels", "miMoveDown", "miPaste"}},
    };
    // The cases mark the limits: the first channel cannot move up, the last cannot move down, and
    // sorting is off for one row but on for two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rows.empty()) {
            // Clearing first drops any selected channel rows, so the commands are judged by the
            // VFO cell alone.
            grid->clearSelection();
            grid->setCurrentCell(kVfo0Row, kRxFreq);
        } else {
            actions.selectRows(c.rows);
        }
        for (const char* tool : c.on) EXPECT_TRUE(enabled(tool)) << tool;
        for (const char* tool : c.off) EXPECT_FALSE(enabled(tool)) << tool;
    }

    // Something on the clipboard makes Paste available; the row header's menu agrees.
    actions.selectRows({kFirstChannelRow + 1});
    // Copying through the command itself puts on the clipboard what the program's own Paste
    // accepts.
    s.click("miCopy");
    EXPECT_TRUE(enabled("miPaste"));
    // Built after the copy, so that its Paste item can reflect the filled clipboard.
    std::unique_ptr<QMenu> menu(actions.buildMenu(s.form.get()));
    // These items have object names of their own, "moveUp" where the Edit menu has "miMoveUp".
    // Channel 1 has a channel above it, so it can move up, while a single row leaves nothing to
    // sort.
    for (QAction* a : menu->actions())
        if (a->objectName() == "moveUp" || a->objectName() == "paste")
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        else if (a->objectName() == "sort")
            EXPECT_FALSE(a->isEnabled());
}

}  // namespace
