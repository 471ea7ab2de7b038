#pragma once
// Named bands of named tools over the main window's menu bar, tool bar, status bar and the
// docked tree band. Windows speak to it by name only: "check miEnglish in band miLanguage",
// "hide band ToolBar". A click on any tool is reported with the tool's name; a band closed by
// the user (the tree band's close button) is reported with the band's name.

#include <QObject>
#include <QString>
#include <map>
#include <utility>

class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class QStatusBar;
class QToolBar;
class QWidget;

namespace radiocps {

class ToolPack : public QObject {
    Q_OBJECT
public:
    explicit ToolPack(QMainWindow* window);

    // Builds the bands on first use, then sets every caption for the language and makes
    // every tool available and unchecked, as a freshly loaded layout is.
    void LoadLayout(int lang);

    bool hasTool(const QString& band, const QString& name) const;
    QAction* tool(const QString& band, const QString& name) const;
    void setCaption(const QString& band, const QString& name, const QString& caption);
    QString caption(const QString& band, const QString& name) const;
    void setChecked(const QString& band, const QString& name, bool checked);
    bool isChecked(const QString& band, const QString& name) const;
    void setEnabled(const QString& band, const QString& name, bool enabled);
    bool isEnabled(const QString& band, const QString& name) const;

    void setBandVisible(const QString& band, bool visible);
    bool isBandVisible(const QString& band) const;
    // Puts a window into a band's hosting tool (the tree into "frmTreeView" of "BandTree").
    void hostWindow(const QString& band, const QString& name, QWidget* window);
    void recalcLayout();

    QMenu* menu(const QString& band) const;
    QToolBar* toolBar() const { return toolBar_; }
    QDockWidget* treeBand() const { return treeBand_; }
    QStatusBar* statusBar() const;

signals:
    void toolClicked(const QString& name);
    void bandClosed(const QString& band);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* bandWidget(const QString& band) const;

    QMainWindow* window_;
    bool built_ = false;
    int lang_ = 0;
    std::map<std::pair<QString, QString>, QAction*> tools_;
    std::map<QString, QMenu*> menus_;
    QToolBar* toolBar_ = nullptr;
    QDockWidget* treeBand_ = nullptr;
};

}  // namespace radiocps
