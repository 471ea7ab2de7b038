#include "app/startup.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/core/temp_folder.h"
#include "tests/support/scripted_prompter.h"

namespace radiocps {
namespace {

using testing::ReadAll;
using testing::ScriptedPrompter;
using testing::WriteText;

// The user's folder could not be made: the program starts on the installed settings, says so
// once in the language read from them, and writes nothing back at exit.
TEST(Startup, ReadOnlyDefaultsAreReportedOnceAndNeverWritten) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    const std::string installed = "[Setup]\nSoftName=installed\nLang=1\nPort=2\n";
    WriteText(folder + "Radio.INI", installed);
    SettingsLocation location;
    location.mode = SettingsMode::Defaults;
    location.settingsFile = folder + "Radio.INI";
    location.writable = false;
    location.problemEn = "cannot";
    location.problemZh = "无法";

    AppContext context;
    ScriptedPrompter prompter;
    context.prompter = &prompter;
    StartProgram(context, folder, location);
    ReportSettingsProblem(context);
    ASSERT_EQ(prompter.texts(), std::vector<std::string>{"无法"});
    EXPECT_EQ(prompter.messages[0].title, "installed");
    EXPECT_EQ(context.settings.Port, 2);

    context.settings.Lang = 0;
    context.settings.Port = 5;
    ExitProgram(context);
    EXPECT_EQ(ReadAll(folder + "Radio.INI"), installed);
}

TEST(Startup, AUsableFolderIsNotReported) {
    QTemporaryDir dir;
    AppContext context;
    ScriptedPrompter prompter;
    context.prompter = &prompter;
    StartProgram(context, dir.path().toStdString() + "/");
    ReportSettingsProblem(context);
    EXPECT_TRUE(prompter.messages.empty());
}

}  // namespace
}  // namespace radiocps
