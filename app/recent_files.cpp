/*
 * Keeps a short list of file paths in memory, in an ini file and in a menu. The constructor loads
 * the list; add and choose change it, then store it and refill the menu last given to fillMenu. A
 * click in the menu comes back through choose, which either calls the open callback or drops the
 * path.
 */
#include "app/recent_files.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace radiocps {

namespace {
constexpr const char* kStoreFileName = "RecentFiles.ini";
constexpr const char* kKey = "RecentFiles/files";
}  // namespace

RecentFiles::RecentFiles(AppContext& context, std::function<void(const std::string&)> open,
                         QObject* parent)
    : QObject(parent), context_(context), open_(std::move(open)) {
    const QSettings settings(QString::fromStdString(StorePath(context_)), QSettings::IniFormat);
    for (const QString& path : settings.value(kKey).toStringList()) {
        const std::string p = path.toStdString();
        // The ini file can be edited by hand, so the rules of the list are applied again: no empty
        // path, no duplicate (the first one stays), at most kMaxFiles.
        if (!p.empty() && paths_.size() < kMaxFiles &&
            std::find(paths_.begin(), paths_.end(), p) == paths_.end())
            paths_.push_back(p);
    }
}

std::string RecentFiles::StorePath(const AppContext& context) {
    return context.Location.settingsFolder() + kStoreFileName;
}

void RecentFiles::add(const std::string& path) {
    // Erasing first makes a known path move instead of appearing twice: A, B, C with C added
    // becomes C, A, B.
    std::erase(paths_, path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > kMaxFiles) paths_.resize(kMaxFiles);
    store();
    if (menu_) fillMenu(menu_);
}

void RecentFiles::choose(const std::string& path) {
    std::error_code ec;
    // With ec the test does not throw; a path that cannot be examined counts as gone, as does a
    // folder.
    if (std::filesystem::is_regular_file(path, ec)) {
        if (open_) open_(path);
        return;
    }
    std::erase(paths_, path);
    store();
    if (menu_) fillMenu(menu_);
    context_.warn(context_.pick("The file is no longer there; it was removed from Recent Files:",
                                "文件已不存在，已从最近的文件中移除：") +
                  std::string("\r\n") + path);
}

void RecentFiles::fillMenu(QMenu* menu) {
    // Remembered for later refills, so the menu has to stay alive until another menu or null is
    // passed.
    menu_ = menu;
    if (!menu) return;
    menu->clear();
    if (paths_.empty()) {
        menu->addAction(QString::fromUtf8(context_.pick("(none)", "（无）")))->setEnabled(false);
        return;
    }
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        // The action keeps its own copy, because choose() erases from paths_ and a reference into
        // it would dangle.
        const std::string path = paths_[i];
        // "&1 /home/user/radio.dat": the number is the key; a "&" of the path is shown as is.
        QString text = QString::fromStdString(path);
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = menu->addAction(QStringLiteral("&%1 ").arg(i + 1) + text);
        action->setObjectName(QStringLiteral("miRecent%1").arg(i + 1));
        // Queued: the file may be removed from this very menu.
        connect(action, &QAction::triggered, this, [this, path] { choose(path); },
                Qt::QueuedConnection);
    }
}

void RecentFiles::store() const {
    if (!context_.Location.writable) return;  // the installed defaults are never written
    QSettings settings(QString::fromStdString(StorePath(context_)), QSettings::IniFormat);
    QStringList list;
    for (const std::string& p : paths_) list << QString::fromStdString(p);
    settings.setValue(kKey, list);
}

}  // namespace radiocps
