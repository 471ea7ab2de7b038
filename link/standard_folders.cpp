/*
 * Builds the folders that the settings locator and the backups work from: the platform's locations
 * from Qt with the program's folder name added, and the install prefix's share folder worked out
 * from where the program lies.
 */
#include "link/standard_folders.h"

#include <QDir>
#include <QStandardPaths>

#include "link/backup_store.h"

namespace radiocps {

SettingsFolders StandardSettingsFolders(const std::string& appFolder) {
    SettingsFolders folders;
    folders.appFolder = appFolder;
    const QString name = QString::fromLatin1(kProgramFolderName);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!config.isEmpty()) folders.userFolder = (config + "/" + name).toStdString();

    // Keeps the first of equal paths, so the install prefix stays ahead of the system's folders.
    auto add = [&folders](const QString& folder) {
        const std::string path = QDir::cleanPath(folder).toStdString();
        for (const std::string& known : folders.dataFolders)
            if (known == path) return;
        folders.dataFolders.push_back(path);
    };
    // `appFolder` has to end in a slash: "/usr/bin/" gives "/usr/bin/../share/radiocps", cleaned
    // to "/usr/share/radiocps", which the system's own list often names again.
    add(QString::fromStdString(appFolder) + "../share/" + name);
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        add(data + "/" + name);
    return folders;
}

SettingsLocation LocateStandardSettings(const std::string& appFolder, bool make) {
    return LocateSettings(StandardSettingsFolders(appFolder), make);
}

std::string UserDataFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return {};
    return (data + "/" + QString::fromLatin1(kProgramFolderName)).toStdString();
}

std::string StandardBackupFolder(const AppContext& context) {
    return BackupFolderFor(context.Location, context.settingsPath(), UserDataFolder());
}

}  // namespace radiocps
