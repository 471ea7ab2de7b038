// Backup files: their names, their folder, and how many are kept.
#include "link/backup_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "core/band_limits.h"
#include "core/data_file.h"

namespace radiocps {
namespace {

namespace fs = std::filesystem;

MemoryImage WithBands(int bandType) {
    MemoryImage image;
    WriteBandLimits(LimitsForBandType(bandType), image);
    return image;
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST(BackupStore, NamesTellWhenBandAndRadio) {
    const std::time_t when = LocalTime(2026, 3, 4, 5, 6, 7);
    struct Case {
        int band;
        std::string esn;
        std::string name;
    } cases[] = {
        {kBandVhf, "SN-0042", "20260304-050607-136-174-SN-0042.dat"},
        {kBandUhf, "", "20260304-050607-400-470-noesn.dat"},
        {kBandBoth, "A/B ..\\x", "20260304-050607-136-174+400-470-A_B____x.dat"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackupFileName(WithBands(c.band), c.esn, when), c.name);
        EXPECT_TRUE(IsBackupFileName(c.name));
    }
    EXPECT_EQ(BackupFolderFor("/opt/radiocps/Radio.INI"), "/opt/radiocps/backups/");
}

// Only names of exactly the form the program writes are its backups; the user's own files of a
// like shape are not, however they are named.
TEST(BackupStore, KnowsItsOwnNamesOnly) {
    struct Case {
        const char* name;
        int copy;  // 0: not a backup
    } cases[] = {
        {"20260304-050607-136-174-SN-0042.dat", 1},
        {"20260304-050607-136-174+400-470-noesn-2.dat", 2},
        {"20260304-050607-400-470-A_B-17.dat", 17},
        {"20260304-050607-400-470-0123456789ABCDEF.dat", 1},   // 16 characters
        {"20250301-090000-fleet-order-FINAL.dat", 0},          // no band
        {"20250301-090000-136-174-fleet-order-FINAL.dat", 0},  // longer than an ESN
        {"20250301-090000-136-174-my copy.dat", 0},            // a character never written
        {"20250301-090000-136-175-R1.dat", 0},                 // not one of the three bands
        {"20251301-090000-136-174-R1.dat", 0},                 // month 13
        {"20250301-090000-136-174-.dat", 0},
        {"20250301-090000-136-174-R1.dat.bak", 0},
        {"radio.dat", 0},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseBackupFileName(c.name);
        EXPECT_EQ(parsed ? parsed->copy : 0, c.copy) << c.name;
    }
}

// Backups are data: in the user's data folder, beside the register; a portable copy keeps
// them beside its Radio.INI.
TEST(BackupStore, BackupsLiveInTheUsersDataFolderExceptInAPortableCopy) {
    SettingsLocation location;
    location.mode = SettingsMode::Defaults;  // no usable settings folder, no installed Radio.INI
    location.writable = false;
    EXPECT_EQ(BackupFolderFor(location, "Radio.INI", "/home/u/.local/share/radiocps"),
              "/home/u/.local/share/radiocps/backups/");
    location.mode = SettingsMode::User;
    EXPECT_EQ(BackupFolderFor(location, "/home/u/.config/radiocps/Radio.INI",
                              "/home/u/.local/share/radiocps"),
              "/home/u/.local/share/radiocps/backups/");
    location.mode = SettingsMode::Portable;
    EXPECT_EQ(BackupFolderFor(location, "/opt/radiocps/Radio.INI", "/home/u/.local/share/radiocps"),
              "/opt/radiocps/backups/");
}

TEST(BackupStore, SavesUnderAFreeNameAndKeepsOnlyTheNewest) {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("backups").toStdString() + "/";
    MemoryImage image = WithBands(kBandVhf);
    image.set(0x0100, 0x5A);
    const std::time_t first = LocalTime(2026, 1, 1, 12, 0, 0);

    const BackupSaved a = SaveBackup(folder, image, "R1", first, 3);
    const BackupSaved b = SaveBackup(folder, image, "R1", first, 3);  // the same second
    ASSERT_FALSE(a.error.has_value()) << *a.error;
    ASSERT_FALSE(b.error.has_value());
    EXPECT_EQ(fs::path(a.path).filename(), "20260101-120000-136-174-R1.dat");
    EXPECT_EQ(fs::path(b.path).filename(), "20260101-120000-136-174-R1-2.dat");
    MemoryImage back;
    ASSERT_FALSE(ReadImageFile(a.path, back.bytes(), 0).has_value());
    EXPECT_EQ(back.at(0x0100), 0x5A);

    std::ofstream(folder + "notes.dat") << "the user's own file";
    for (int k = 1; k <= 3; ++k) SaveBackup(folder, image, "R1", first + 60 * k, 3);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>({"20260101-120100-136-174-R1.dat",
                                               "20260101-120200-136-174-R1.dat",
                                               "20260101-120300-136-174-R1.dat", "notes.dat"}));
}

// Pruning goes by the time in the name, "-2" after the plain name and "-10" after "-9"; it never
// removes a file the keeper has saved, even when the clock makes it the oldest.
TEST(BackupStore, PrunesTheOldestButNeverWhatItJustSaved) {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("backups").toStdString() + "/";
    const MemoryImage image = WithBands(kBandVhf);
    const std::time_t noon = LocalTime(2026, 1, 1, 12, 0, 0);
    for (int k = 0; k < 11; ++k) SaveBackup(folder, image, "R1", noon, 100);
    const std::string base = "20260101-120000-136-174-R1";
    auto exists = [&](const std::string& name) { return fs::exists(folder + name); };

    SaveBackup(folder, image, "R1", noon + 60, 9);  // removes the plain name, then -2 and -3
    EXPECT_FALSE(exists(base + ".dat"));
    EXPECT_FALSE(exists(base + "-3.dat"));
    EXPECT_TRUE(exists(base + "-4.dat"));
    EXPECT_TRUE(exists(base + "-10.dat"));

    // The clock set back: the new backups sort oldest, yet both stay.
    BackupKeeper keeper(folder, 9);
    const BackupSaved early = keeper.save(image, "R2", LocalTime(2020, 5, 5, 5, 5, 5));
    const BackupSaved later = keeper.save(image, "R2", LocalTime(2020, 5, 5, 5, 5, 6));
    ASSERT_FALSE(early.error || later.error);
    EXPECT_TRUE(BackupFileIsWhole(early.path));
    EXPECT_TRUE(BackupFileIsWhole(later.path));
    EXPECT_FALSE(exists(base + "-5.dat"));
    EXPECT_TRUE(exists(base + "-6.dat"));
}

// Two programs backing up radios with the same ESN in the same second each keep every backup:
// a name is claimed atomically, never checked and then overwritten.
TEST(BackupStore, TwoProcessesInTheSameSecondLoseNothing) {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("backups").toStdString() + "/";
    const std::time_t when = LocalTime(2026, 2, 2, 2, 2, 2);
    constexpr int kEach = 20;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            MemoryImage image = WithBands(kBandBoth);
            std::ofstream said(dir.filePath(QString::number(c)).toStdString());
            for (int k = 0; k < kEach; ++k) {
                image.set(0x0100, std::uint8_t(c * 100 + k));
                const BackupSaved saved = SaveBackup(folder, image, "", when, 1000);
                said << (saved.error ? "error " + *saved.error : saved.path) << "\n";
            }
            said.close();
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> said, contents;
    for (int c = 0; c < 2; ++c) {
        std::ifstream in(dir.filePath(QString::number(c)).toStdString());
        for (std::string line; std::getline(in, line);) said.insert(line);
    }
    EXPECT_EQ(said.size(), std::size_t(2 * kEach));  // no path printed twice, no error
    for (const auto& e : fs::directory_iterator(folder)) {
        MemoryImage back;
        ASSERT_FALSE(ReadImageFile(e.path(), back.bytes(), 0).has_value()) << e.path();
        EXPECT_TRUE(said.count(e.path().string())) << e.path();
        contents.insert(std::to_string(back.at(0x0100)));
    }
    EXPECT_EQ(contents.size(), std::size_t(2 * kEach));  // every image is there, once
}

// Another command's fresh backup, the oldest by its name (its clock is behind), stays while that
// command runs, however often this one prunes; a link of a backup's name is the user's, never
// counted nor removed. (A lock taken through another open of the file stops a prune just as
// one of another program does.)
TEST(BackupStore, NeverPrunesWhatAnotherCommandStillHolds) {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("backups").toStdString() + "/";
    const MemoryImage image = WithBands(kBandVhf);
    const std::string users = dir.filePath("mine.dat").toStdString();
    ASSERT_FALSE(SaveImageFile(image, users).has_value());
    fs::create_directories(folder);
    const std::string link = "20000101-000000-136-174-LINK.dat";
    fs::create_symlink(users, folder + link);

    auto other = std::make_unique<BackupKeeper>(folder, 1);
    const BackupSaved held = other->save(image, "OTHER", LocalTime(2020, 1, 1, 0, 0, 0));
    ASSERT_FALSE(held.error);
    for (int s = 0; s < 3; ++s)
        SaveBackup(folder, image, "THIS", LocalTime(2026, 1, 1, 0, 0, s), 1);
    EXPECT_TRUE(BackupFileIsWhole(held.path));
    other.reset();  // that command has ended
    SaveBackup(folder, image, "THIS", LocalTime(2026, 1, 1, 0, 0, 3), 1);
    EXPECT_FALSE(fs::exists(held.path));

    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.insert(e.path().filename());
    EXPECT_EQ(left, std::set<std::string>({link, "20260101-000003-136-174-THIS.dat"}));
    EXPECT_TRUE(fs::is_symlink(folder + link));
    EXPECT_TRUE(fs::exists(users));
}

TEST(BackupStore, AFolderThatCannotBeMadeGivesTheReason) {
    QTemporaryDir dir;
    // A file where the folder should be stops even a superuser.
    const std::string blocked = dir.filePath("backups").toStdString();
    std::ofstream(blocked) << "not a folder";
    const BackupSaved saved =
        SaveBackup(blocked + "/", WithBands(kBandVhf), "", std::time(nullptr));
    ASSERT_TRUE(saved.error.has_value());
    EXPECT_FALSE(saved.error->empty());
}

}  // namespace
}  // namespace radiocps
