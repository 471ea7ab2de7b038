#pragma once
// File > Recent Files: the last data files the user opened or saved, newest first, kept in a
// settings file of their own beside Radio.INI (the user's configuration folder, or the program's
// folder when it runs portable) so that they outlive the program.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "core/app_context.h"

class QMenu;

namespace radiocps {

class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t kMaxFiles = 8;

    // `open` loads a listed file that is still there (the window's usual way in).
    RecentFiles(AppContext& context, std::function<void(const std::string& path)> open,
                QObject* parent = nullptr);

    // The file goes to the top of the list (once), the oldest beyond eight drops off.
    void add(const std::string& path);
    const std::vector<std::string>& paths() const { return paths_; }

    // Lists the files in `menu`, in the current language.
    void fillMenu(QMenu* menu);
    // A listed file was chosen: opened when it is there, otherwise removed with a message.
    void choose(const std::string& path);

    // The settings file holding the list.
    static std::string StorePath(const AppContext& context);

private:
    void store() const;

    AppContext& context_;
    std::function<void(const std::string&)> open_;
    std::vector<std::string> paths_;
    QMenu* menu_ = nullptr;
};

}  // namespace radiocps
