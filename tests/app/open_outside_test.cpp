// Data files reaching the program from outside the open dialog: the command line, a drop on
// the main window, and File > Recent Files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "app/outside_files.h"
#include "app/recent_files.h"
#include "app/tool_layout.h"
#include "app/tool_pack.h"
#include "core/data_file.h"
#include "tests/app/shell_fixture.h"

using namespace radiocps;
using namespace radiocps::testing;

namespace {

// A data file that differs from the default one in a byte no view touches.
std::string MakeDataFile(Shell& s, const std::string& name, std::uint8_t mark) {
    MemoryImage image = s.context.image;
    image.set(0x1F00, mark);
    const std::string path = s.path(name);
    EXPECT_FALSE(SaveImageFile(image, path).has_value());
    return path;
}

// An edit that the Edit menu can undo.
void EditSomething(Shell& s) {
    s.form->ApplyChange({"Test", "测试"}, [&] { s.touchImage(); });
    ASSERT_TRUE(s.context.history.canUndo());
    ASSERT_TRUE(s.context.image.IsModified());
}

// The file is in front of the user as a freshly opened one.
void ExpectOpened(Shell& s, const std::string& path, std::uint8_t mark) {
    EXPECT_EQ(s.context.CurrentFileName, path);
    EXPECT_EQ(s.context.image.at(0x1F00), mark);
    EXPECT_FALSE(s.context.image.IsModified());
    EXPECT_FALSE(s.context.history.canUndo()) << "a new file starts a new history";
    EXPECT_NE(s.title().find(FileNameOnly(path)), std::string::npos) << s.title();
}

bool Drop(Shell& s, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.form.get(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.form.get(), &drop);
    QApplication::processEvents();
    return drop.isAccepted();
}

QStringList RecentMenuTexts(Shell& s) {
    QStringList texts;
    for (QAction* a : s.form->toolPack().menu(bands::kRecent)->actions()) texts << a->text();
    return texts;
}

}  // namespace

TEST(OpenFromOutside, TheCommandLineNamesAFileToOpen) {
    EXPECT_EQ(DataFileArgument({"radiocps"}), "");
    EXPECT_EQ(DataFileArgument({"radiocps", "/tmp/a.dat"}), "/tmp/a.dat");
    EXPECT_EQ(DataFileArgument({"radiocps", "file:///tmp/b%20c.dat"}), "/tmp/b c.dat");
    EXPECT_EQ(DataFileArgument({"radiocps", "rel.dat"}),
              QDir::current().absoluteFilePath("rel.dat").toStdString());

    Shell s;
    const std::string path = MakeDataFile(s, "start.dat", 0x5A);
    s.form->OpenDataFile(path);
    ExpectOpened(s, path, 0x5A);
    EXPECT_TRUE(s.prompter.messages.empty()) << "an unedited start asks nothing";
}

// A file that is missing or no data file is named in a message and the default image stays.
TEST(OpenFromOutside, AnUnreadableFileLeavesTheDefaultImage) {
    Shell s;
    const MemoryImage before = s.context.image;
    WriteWholeFile(s.path("short.dat"), std::string(100, '\0'));
    for (const std::string& path : {s.path("missing.dat"), s.path("short.dat")}) {
        SCOPED_TRACE(path);
        s.prompter.messages.clear();
        s.form->OpenDataFile(path);
        ASSERT_EQ(s.prompter.messages.size(), 1u);
        EXPECT_EQ(s.prompter.messages[0].icon, Icon::Critical);
        EXPECT_EQ(s.context.image.bytes(), before.bytes());
        EXPECT_EQ(s.context.CurrentFileName, kUntitled);
        EXPECT_NE(s.prompter.messages[0].text.find(path), std::string::npos);
    }
    EXPECT_EQ(s.form->recentFiles().paths().size(), 0u);
}

TEST(OpenFromOutside, ADroppedDataFileOpensAfterTheSaveQuestion) {
    Shell s;
    const std::string path = MakeDataFile(s, "dropped.dat", 0x33);
    EditSomething(s);

    // Cancel at the save question: the edit stays.
    s.prompter.answers = {Answer::Cancel};
    EXPECT_TRUE(Drop(s, {QUrl::fromLocalFile(QString::fromStdString(path))}));
    ASSERT_EQ(s.prompter.messages.size(), 1u);
    EXPECT_EQ(s.prompter.messages[0].text, "File hasn't been saved, save it now?");
    EXPECT_TRUE(s.context.history.canUndo());
    EXPECT_EQ(s.context.CurrentFileName, kUntitled);

    s.prompter.answers = {Answer::No};
    EXPECT_TRUE(Drop(s, {QUrl::fromLocalFile(QString::fromStdString(path))}));
    ExpectOpened(s, path, 0x33);

    // Not a single local data file: the window does not take it.
    EXPECT_FALSE(Drop(s, {QUrl::fromLocalFile(s.path("notes.txt").c_str())}));
    EXPECT_FALSE(Drop(s, {QUrl::fromLocalFile(QString::fromStdString(path)),
                          QUrl::fromLocalFile(QString::fromStdString(path))}));
    EXPECT_FALSE(Drop(s, {QUrl("https://example.org/a.dat")}));
}

TEST(OpenFromOutside, RecentFilesKeepTheLastEightOpenedOrSavedAcrossARestart) {
    Shell s;
    EXPECT_EQ(RecentMenuTexts(s), QStringList{"(none)"});
    std::vector<std::string> files;
    for (int k = 0; k < 10; ++k)
        files.push_back(MakeDataFile(s, "f" + std::to_string(k) + ".dat", std::uint8_t(k)));
    for (int k = 0; k < 9; ++k) {
        s.prompter.openChoices = {files[std::size_t(k)]};
        s.click("miOpen");
    }
    // Opening one again moves it to the top; a save counts as well.
    s.prompter.openChoices = {files[3]};
    s.click("miOpen");
    s.prompter.saveChoices = {files[9]};
    s.click("miSave");
    const std::vector<std::string> expected = {files[9], files[3], files[8], files[7],
                                               files[6], files[5], files[4], files[2]};
    EXPECT_EQ(s.form->recentFiles().paths(), expected);
    const QStringList menu = RecentMenuTexts(s);
    ASSERT_EQ(menu.size(), 8);
    EXPECT_EQ(menu[0].toStdString(), "&1 " + files[9]);

    // The list outlives the program; nothing of it goes into Radio.INI.
    s.form.reset();
    s.Open();
    EXPECT_EQ(s.form->recentFiles().paths(), expected);
    EXPECT_EQ(ReadWholeFile(s.path("Radio.INI")).find("f9.dat"), std::string::npos);

    // Choosing one opens it with a new history.
    EditSomething(s);
    s.prompter.answers = {Answer::No};
    s.form->recentFiles().choose(files[5]);
    ExpectOpened(s, files[5], 5);
    EXPECT_EQ(s.form->recentFiles().paths().front(), files[5]);
}

TEST(OpenFromOutside, AMissingRecentFileIsRemovedWithAMessage) {
    Shell s;
    const std::string kept = MakeDataFile(s, "kept.dat", 1), gone = MakeDataFile(s, "gone.dat", 2);
    for (const std::string& f : {kept, gone}) {
        s.prompter.openChoices = {f};
        s.click("miOpen");
    }
    std::filesystem::remove(gone);
    s.prompter.messages.clear();
    // Chosen from the menu itself, as the user does.
    QAction* first = s.form->toolPack().menu(bands::kRecent)->actions().front();
    first->trigger();
    QApplication::processEvents();
    ASSERT_EQ(s.prompter.messages.size(), 1u);
    EXPECT_NE(s.prompter.messages[0].text.find("removed from Recent Files"), std::string::npos);
    EXPECT_NE(s.prompter.messages[0].text.find(gone), std::string::npos);
    EXPECT_EQ(s.form->recentFiles().paths(), std::vector<std::string>{kept});
    EXPECT_EQ(RecentMenuTexts(s).size(), 1);
    EXPECT_EQ(s.context.CurrentFileName, gone) << "what is open stays open";
}
