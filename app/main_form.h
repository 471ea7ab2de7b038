#pragma once
// The main window: the channel editor as its one child window, the navigation tree docked
// beside it, menus, tool bar and status bar. It maps each tool name to its command and keeps
// every view in step with the image and the language; files, transfers and texts are done
// by the functions it calls.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "app/channel_csv_commands.h"
#include "app/editor_launcher.h"
#include "app/file_commands.h"
#include "core/app_context.h"
#include "link/clone_engine.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QDragEnterEvent;
class QDropEvent;

namespace radiocps {

class EditCommands;
class CompareCommands;
class RadioTransfer;
class RecentFiles;
class StagedRead;
class SheetCommands;
class ToolPack;
class FrmChannel;
class frmTreeView;

class MainForm : public QMainWindow, public CloneListener {
    Q_OBJECT
public:
    // `transfer` runs reads and writes (none: they only ask); `launcher` opens the other
    // windows (none: the program's own).
    MainForm(AppContext& context, RadioTransfer* transfer,
             std::unique_ptr<EditorLauncher> launcher = nullptr, QWidget* parent = nullptr);
    ~MainForm() override;

    void SaveData();
    void RefreshData();
    void RefreshDisplay();
    void RefreshAll();
    SaveOutcome FileSave();
    // Every whole new image in front of the user ends here: the default file at start, New,
    // Open, Open Backup, a completed read (and a file named on the command line or dropped).
    // Every view shows it, it becomes the saved state, and its undo history starts empty.
    // The caller has put it into the image and set CurrentFileName.
    void PresentImage();
    // A data file named on the command line, dropped on the window or chosen from Recent
    // Files: the usual save question, then it is loaded and presented.
    void OpenDataFile(const std::string& path);
    // Every import ends here: the edited image becomes `image` as one change named `label`
    // (the file counts as modified), and every window shows it.
    void ReplaceImage(const MemoryImage& image, const EditLabel& label);
    std::string ModifyCaption() const;

    // The one door for a change to the image: runs `change`, reloads every view (loading
    // erases channels outside the bands), and records what both changed as one undo step.
    void ApplyChange(const EditLabel& label, const std::function<void()>& change);
    // Every view shows the image again after an undo or redo; the table keeps its place.
    void ReloadViews();
    EditCommands& editCommands() const { return *edit_; }

    // A tool of the menus or the tool bar, by name.
    void ToolClicked(const QString& name);
    void BandClosed(const QString& band);
    void NodeClicked(const QString& key);

    void CloneExit(int direction, const CloneTransfer& transfer) override;
    void CloneError(const CloneTransfer&) override {}

    std::uint8_t flagView() const { return flagView_; }
    std::uint8_t flagView2() const { return flagView2_; }
    ToolPack& toolPack() const { return *pack_; }
    frmTreeView& treeView() const { return *tree_; }
    FrmChannel& channelEditor() const { return *channel_; }
    QMdiArea& mdiArea() const { return *mdi_; }
    QMdiSubWindow& channelWindow() const { return *channelWindow_; }
    EditorLauncher& launcher() const { return *launcher_; }
    SheetCommands& sheetCommands() const { return *sheets_; }
    RecentFiles& recentFiles() const { return *recent_; }
    CompareCommands& compareCommands() const { return *compare_; }
    // How File > Import > Channels shows its windows (tests drive them).
    ListImportWindows& listImportWindows() { return listImport_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ApplyViewFlags();
    void ToggleView(int bit);
    void ShowChannelEditor();
    void NewFile();
    void OpenFile();
    void ReadFromRadio();
    void WriteToRadio();
    void VerifyWithRadio();
    void SetLanguage(int lang);
    void updateStatus();

    AppContext& context_;
    RadioTransfer* transfer_;
    StagedRead* read_ = nullptr;  // the read from the radio under way
    std::unique_ptr<EditorLauncher> launcher_;
    std::unique_ptr<SheetCommands> sheets_;
    std::unique_ptr<CompareCommands> compare_;
    ListImportWindows listImport_;
    ToolPack* pack_;
    QMdiArea* mdi_;
    FrmChannel* channel_;
    QMdiSubWindow* channelWindow_;
    frmTreeView* tree_;
    QLabel* statusFile_;
    EditCommands* edit_ = nullptr;
    RecentFiles* recent_ = nullptr;
    std::uint8_t flagView_ = 0;
    std::uint8_t flagView2_ = 255;
};

}  // namespace radiocps
