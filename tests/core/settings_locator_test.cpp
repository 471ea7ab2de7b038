#include "core/settings_locator.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/core/temp_folder.h"

namespace radiocps {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::TempFolder;
using testing::WriteText;

// Every folder lives under one temporary folder: bin/ (the program's folder), share/ and
// share2/ (installed data folders), home/radiocps (the user's folder).
struct Case {
    const char* name;
    bool iniBesideProgram;   // a portable copy
    const char* userIni;     // the user's own Radio.INI when not null
    bool userFolderBlocked;  // a plain file stands where the user's folder's parent should be
    bool dataInFirstFolder;  // the default data file in share/ (else only in share2/)
    SettingsMode mode;
    const char* settingsFile;  // relative to the temporary folder; "" for none
    const char* dataFile;
    const char* settingsAfter;  // content of the settings file read after locating
    bool writable;
};

constexpr const char* kInstalledIni = "[Setup]\nSoftName=installed\n";

const Case kCases[] = {
    {"portable copy keeps its own files", true, "[Setup]\nSoftName=mine\n", false, true,
     SettingsMode::Portable, "bin/Radio.INI", "bin/Default_144430.dat", "[Setup]\nSoftName=stick\n",
     true},
    {"first start copies the installed default", false, nullptr, false, true, SettingsMode::User,
     "home/radiocps/Radio.INI", "share/Default_144430.dat", kInstalledIni, true},
    {"a user's own settings are never overwritten", false, "[Setup]\nSoftName=mine\n", false, false,
     SettingsMode::User, "home/radiocps/Radio.INI", "share2/Default_144430.dat",
     "[Setup]\nSoftName=mine\n", true},
    {"uncreatable user folder runs on the defaults", false, nullptr, true, true,
     SettingsMode::Defaults, "share/Radio.INI", "share/Default_144430.dat", kInstalledIni, false},
};

TEST(SettingsLocatorTest, ChoosesWhereSettingsLive) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        const fs::path base = root.path();
        for (const char* folder : {"bin", "share", "share2"}) fs::create_directories(base / folder);
        if (c.iniBesideProgram) {
            WriteText((base / "bin/Radio.INI").string(), "[Setup]\nSoftName=stick\n");
            WriteText((base / "bin/Default_144430.dat").string(), "image");
        }
        WriteText((base / "share/Radio.INI").string(), kInstalledIni);
        WriteText(
            (base / (c.dataInFirstFolder ? "share" : "share2") / "Default_144430.dat").string(),
            "image");
        if (c.userIni) {
            fs::create_directories(base / "home/radiocps");
            WriteText((base / "home/radiocps/Radio.INI").string(), c.userIni);
        }
        if (c.userFolderBlocked) WriteText((base / "home").string(), "not a folder");

        SettingsFolders folders;
        folders.appFolder = (base / "bin").string();
        folders.userFolder = (base / "home/radiocps").string();
        folders.dataFolders = {(base / "share").string(), (base / "share2").string()};
        const SettingsLocation location = LocateSettings(folders);

        EXPECT_EQ(location.mode, c.mode);
        EXPECT_EQ(location.settingsFile, (base / c.settingsFile).string());
        EXPECT_EQ(location.dataFile, (base / c.dataFile).string());
        EXPECT_EQ(ReadAll(location.settingsFile), c.settingsAfter);
        EXPECT_EQ(location.writable, c.writable);
        EXPECT_EQ(location.problemEn.empty(), c.mode != SettingsMode::Defaults);
        // The installed default stays as it was, whatever happened.
        EXPECT_EQ(ReadAll((base / "share/Radio.INI").string()), kInstalledIni);
        // A portable copy leaves the user's place alone.
        if (c.mode == SettingsMode::Portable)
            EXPECT_EQ(ReadAll((base / "home/radiocps/Radio.INI").string()), c.userIni);
    }
}

TEST(SettingsLocatorTest, UnusableFolderNamesItselfAndBackupsSitBesideTheSettings) {
    TempFolder root;
    WriteText(root.file("home"), "not a folder");
    SettingsFolders folders;
    folders.appFolder = root.file("bin");
    folders.userFolder = root.file("home") + "/radiocps";
    folders.dataFolders = {root.file("share")};
    const SettingsLocation blocked = LocateSettings(folders);
    EXPECT_NE(blocked.problemEn.find(folders.userFolder), std::string::npos) << blocked.problemEn;
    // Asked only where things are (make nothing), the answer is the same.
    const SettingsLocation told = LocateSettings(folders, false);
    EXPECT_EQ(told.mode, SettingsMode::Defaults);
    EXPECT_FALSE(told.writable);
    EXPECT_EQ(told.problemEn, blocked.problemEn);
    SettingsFolders free = folders;
    free.userFolder = root.file("config") + "/radiocps";
    EXPECT_EQ(LocateSettings(free, false).mode, SettingsMode::User);
    EXPECT_FALSE(fs::exists(free.userFolder));
    EXPECT_NE(blocked.problemZh.find(folders.userFolder), std::string::npos);
    // Nothing installed at all: the data file is still named where it was looked for first.
    EXPECT_EQ(blocked.dataFile, root.file("share") + "/Default_144430.dat");

    SettingsLocation user;
    user.settingsFile = "/home/u/.config/radiocps/Radio.INI";
    EXPECT_EQ(user.backupsFolder(), "/home/u/.config/radiocps/backups/");
}

}  // namespace
}  // namespace radiocps
