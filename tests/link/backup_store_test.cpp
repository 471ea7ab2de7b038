// Backup files: their names, their folder, and how many are kept.
#include "link/backup_store.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>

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
    EXPECT_FALSE(IsBackupFileName("radio.dat"));
    EXPECT_FALSE(IsBackupFileName("20260304-050607-x.txt"));
    EXPECT_EQ(BackupFolderFor("/opt/radiocps/Radio.INI"), "/opt/radiocps/backups/");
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
