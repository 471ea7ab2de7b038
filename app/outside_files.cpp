/*
 * Reduces what a shell, desktop or file manager hands over to one plain local path; neither
 * function checks that the file exists.
 */
#include "app/outside_files.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace radiocps {

std::string DataFileArgument(const QStringList& arguments) {
    // Index 0 is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg.isEmpty() || arg.startsWith(QLatin1Char('-'))) continue;
        // A desktop that hands over an address rather than a path.
        const QUrl url(arg);
        // A plain "a.dat" has no file scheme, so it is kept as typed and then resolved against the
        // current directory.
        const QString path = url.isLocalFile() ? url.toLocalFile() : arg;
        return QFileInfo(path).absoluteFilePath().toStdString();
    }
    return {};
}

std::optional<std::string> DroppedDataFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    const QString path = urls.front().toLocalFile();
    if (!path.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive)) return std::nullopt;
    return path.toStdString();
}

}  // namespace radiocps
