/*
 * Turns tool names, tree keys, drops and radio events into commands on the one image in the
 * context, and brings the views up to date afterwards. Edits pass through ApplyChange, which
 * records an undo step and reloads the rows; whole new images pass through PresentImage, which
 * also resets the saved state and the undo history. Both read the band limits before the channel
 * table loads, because the table erases channels outside them. Commands that need the current
 * image call SaveData first, so that an edit still open in the table is included.
 */
#include "app/main_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>

#include "app/channel_csv_commands.h"
#include "app/compare_commands.h"
#include "app/configuration_json_commands.h"
#include "app/edit_commands.h"
#include "app/editor_launcher.h"
#include "app/frm_tree_view.h"
#include "app/history_commands.h"
#include "app/outside_files.h"
#include "app/qt_translations.h"
#include "app/radio_transfer.h"
#include "app/recent_files.h"
#include "app/session_commands.h"
#include "app/sheet_commands.h"
#include "app/tool_layout.h"
#include "app/tool_pack.h"
#include "core/data_file.h"
#include "editors/channels/channel_edit_labels.h"
#include "editors/channels/frm_channel.h"
#include "link/staged_read.h"
#include "widgets/accessible_names.h"

namespace radiocps {

namespace {
// Both overloads decode UTF-8, so the Chinese literals and the std::string texts convert alike.
QString q(const std::string& s) { return QString::fromStdString(s); }
QString q(const char* s) { return QString::fromUtf8(s); }

// Bit positions in flagView2_, not masks: the status bar's bit 2 has the value 4.
constexpr int kTreeBit = 0, kToolBarBit = 1, kStatusBarBit = 2;
constexpr int kLastBlock = 383;

// The edit menu's captions, English / Chinese; "…" where a dialog opens.
struct EditCaption {
    const char* tool;
    const char* english;
    const char* chinese;
};
// RefreshDisplay writes these captions again after each layout load, which resets the Edit menu.
constexpr EditCaption kEditCaptions[] = {
    {"miChannel", "Channel Information(&C)", "信道信息(&C)"},
    {"miCommonSet", "Optional Features(&O)…", "可选功能(&O)…"},
    {"miRadio", "Radio(&R)…", "收音机(&R)…"},
    {"miMSK", "FSK…", "FSK…"},
    {"mi2Tone", "2-Tone…", "两音…"},
    {"mi5Tone", "5-Tone…", "五音…"},
    {"miMessage", "Embedded Message(&E)…", "嵌入信息(&E)…"},
    {"miBatch", "Batch Edit(&B)…", "信道批量编辑(&B)…"},
};
}  // namespace

// Takes ownership of `launcher` but only borrows `context` and `transfer`: both are used in the
// destructor, so they must outlive the window.
MainForm::MainForm(AppContext& context, RadioTransfer* transfer,
                   std::unique_ptr<EditorLauncher> launcher, QWidget* parent)
    : QMainWindow(parent), context_(context), transfer_(transfer), launcher_(std::move(launcher)) {
    setObjectName("MainForm");
    setWindowIcon(QIcon(":/icons/radiocps.png"));
    if (!launcher_) launcher_ = std::make_unique<EditorLauncher>(context_, this);
    launcher_->setRefreshData([this] { RefreshData(); });
    // Changes made in the launcher's windows take the same route as those of the channel table, so
    // they too become undo steps.
    launcher_->setChangeHandler(
        [this](const EditLabel& label, const std::function<void()>& change) {
            ApplyChange(label, change);
        });
    sheets_ = std::make_unique<SheetCommands>(context_, this);
    compare_ = std::make_unique<CompareCommands>(context_, this);
    listImport_.parent = this;

    pack_ = new ToolPack(this);
    connect(pack_, &ToolPack::toolClicked, this, &MainForm::ToolClicked);
    connect(pack_, &ToolPack::bandClosed, this, &MainForm::BandClosed);
    mdi_ = new QMdiArea(this);
    setCentralWidget(mdi_);
    statusFile_ = new QLabel(this);
    statusFile_->setObjectName("lblStatusFile");

    // Loading, in order: caption, transfer events, bands, default file, channel editor,
    // view flags, first refresh.
    setWindowTitle(q(context_.settings.SoftName));
    // Registers for CloneExit; the destructor removes the listener again.
    if (transfer_) transfer_->addListener(this);
    context_.bands.BandType = kBandBoth;
    LoadDefaultFile(context_);
    // The channel window loads its rows as it is built: it must see the file's bands, or
    // it would erase every channel as out of band.
    ReadBandLimits(context_.image, context_.bands);

    channel_ = new FrmChannel(context_);
    channel_->setChangeHandler([this](const EditLabel& label, const std::function<void()>& change) {
        ApplyChange(label, change);
    });
    channelWindow_ = mdi_->addSubWindow(channel_);
    channelWindow_->setWindowIcon(windowIcon());
    // The channel window lives as long as the main window: closing it only hides it, and
    // "miChannel" brings it back (deleting it would leave every command without its table).
    channelWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
    // Lets eventFilter catch the close event of the child window.
    channelWindow_->installEventFilter(this);
    channelWindow_->showMaximized();

    // Created without a parent; RefreshDisplay hands it to the tree band through hostWindow.
    tree_ = new frmTreeView(context_);
    connect(tree_, &frmTreeView::nodeClicked, this, &MainForm::NodeClicked);

    // Must exist before the first RefreshDisplay, which fills the recent files menu through it.
    recent_ = new RecentFiles(
        context_, [this](const std::string& path) { OpenDataFile(path); }, this);
    context_.dataFileNamed = [this](const std::string& path) { recent_->add(path); };
    setAcceptDrops(true);

    // Bit 0 lets SaveData and RefreshDisplay reach the channel editor; until it is set, SaveData
    // does nothing. The 255 below sets every view bit, so tree, tool bar and status bar start
    // visible.
    flagView_ = 1;
    flagView2_ = 255;
    RefreshDisplay();
    PresentImage();
    statusBar()->addWidget(statusFile_, 1);
    // Built last, since it takes the tool pack and the channel editor by reference. Until then
    // edit_ is null, which is why RefreshDisplay and ToolClicked test it.
    edit_ = new EditCommands(
        context_, *pack_, *channel_, [this] { SaveData(); }, [this] { ReloadViews(); }, this);
}

MainForm::~MainForm() {
    // The children go after this: nothing may tell the Edit menu about a step any more.
    context_.history.setListener({});
    // The callback captures this window and uses recent_, so it must not outlive them.
    context_.dataFileNamed = {};
    if (transfer_) transfer_->removeListener(this);
}

// --- public operations ----------------------------------------------------------------------

void MainForm::SaveData() {
    // Makes the channel editor commit what is still being typed. Call it before reading, saving or
    // replacing the image, or that edit is missed.
    if (flagView_ & 1) channel_->TransferFocus();
}

void MainForm::RefreshData() {
    channel_->RefreshData();
    // Set after the table has refreshed, because the caption is composed from the band selector's
    // current text.
    setWindowTitle(q(ModifyCaption()));
    updateStatus();
}

void MainForm::RefreshDisplay() {
    UseQtTranslations(context_.lang());
    context_.applyLanguageToTones();
    // The layout comes first: check marks, captions and disabled states set before it could be
    // lost when it loads.
    pack_->LoadLayout(context_.lang());
    recent_->fillMenu(pack_->menu(bands::kRecent));
    pack_->setChecked(bands::kLanguage, "miEnglish", context_.lang() == kEnglish);
    pack_->setChecked(bands::kLanguage, "miChinese", context_.lang() == kChinese);
    ShowSessionOptionChecks(context_, *pack_);
    for (const EditCaption& c : kEditCaptions)
        pack_->setCaption(bands::kEdit, c.tool, q(context_.pick(c.english, c.chinese)));
    for (const char* t : {"miWindows", "miLanguage"}) pack_->setEnabled(bands::kMenuBar, t, false);
    for (const char* t : {"miModel", "miVFO", "miStun", "miKeySet"})
        pack_->setEnabled(bands::kEdit, t, false);
    pack_->hostWindow(bands::kTree, "frmTreeView", tree_);
    channelWindow_->setWindowTitle(q(context_.pick("Channel Information", "信道信息")));
    ApplyViewFlags();
    tree_->RefreshDisplay();
    if (flagView_ & 1) channel_->RefreshDisplay();
    if (edit_) edit_->RefreshMenu();  // the layout load reset the Edit menu
    a11y::NameControls(this);          // the captions changed language
}

// Reads the limits before RefreshData, so that the rows load against the bands of the present
// image.
void MainForm::RefreshAll() {
    RefreshDisplay();
    ReadBandLimits(context_.image, context_.bands);
    RefreshData();
}

SaveOutcome MainForm::FileSave() {
    // The qualifier is needed: inside the class, plain FileSave would find this member, which
    // takes no argument.
    SaveOutcome outcome = radiocps::FileSave(context_);
    // The caption names the file now being edited.
    if (outcome == SaveOutcome::Saved) {
        setWindowTitle(q(ModifyCaption()));
        updateStatus();
    }
    return outcome;
}

void MainForm::PresentImage() {
    ReadBandLimits(context_.image, context_.bands);
    // The table's loading may erase channels outside the bands: the saved state is the image
    // as it shows.
    RefreshData();
    context_.image.TakeSnapshot();
    // Steps recorded on the previous image do not fit the new bytes.
    context_.history.clear();
}

void MainForm::OpenDataFile(const std::string& path) {
    // Done before OpenNamedFile asks its save question, so the question also covers an edit still
    // open in the table.
    SaveData();
    OpenNamedFile(context_, path, [this] { PresentImage(); });
}

void MainForm::ReplaceImage(const MemoryImage& image, const EditLabel& label) {
    // Capturing `image` by reference is enough, because ApplyChange runs the lambda before it
    // returns.
    ApplyChange(label, [&] { context_.image.bytes() = image.bytes(); });
}

void MainForm::ApplyChange(const EditLabel& label, const std::function<void()>& change) {
    // Committed before the step opens, so a pending table edit is not recorded under this label.
    SaveData();
    // The step stays open until the function returns, after ReloadViews, so channels erased by the
    // reload are undone together with the change. An empty `change` still reloads.
    const ImageEdit step(context_, label);
    if (change) change();
    ReloadViews();
}

// Unlike PresentImage, this leaves the snapshot and the undo history alone, so the file still
// counts as modified after an edit.
void MainForm::ReloadViews() {
    ReadBandLimits(context_.image, context_.bands);
    channel_->ReloadRows();
    setWindowTitle(q(ModifyCaption()));
    updateStatus();
}

std::string MainForm::ModifyCaption() const {
    return ComposeCaption(context_, channel_->bandSelector()->currentText().toStdString());
}

void MainForm::updateStatus() {
    statusFile_->setText(q(context_.text(1106)) + QStringLiteral(": ") +
                         q(context_.shownFileName()));
}

// --- commands -------------------------------------------------------------------------------

void MainForm::ToolClicked(const QString& name) {
    const std::string n = name.toStdString();
    // The Edit menu gets each name first; when Run returns true, nothing below is tried.
    if (edit_ && edit_->Run(n)) return;
    const auto importChannels = [this](const MemoryImage& image) {
        ReplaceImage(image, {"Import channels (CSV)", "导入信道 (CSV)"});
    };
    // RunChannelCsvTool stands in this chain as a condition: it does its work there and returns
    // true for a name it handled, so its branch is empty. NewFile, OpenFile and VerifyWithRadio
    // call SaveData themselves.
    if (n == "miNew")
        NewFile();
    else if (n == "miOpen")
        OpenFile();
    else if (n == "miOpenBackup") {
        SaveData();
        OpenBackupFile(context_, [this] { PresentImage(); });
    } else if (n == "miCompare") {
        SaveData();
        compare_->CompareWithFile();
    } else if (n == "miVerifyAfterWrite" || n == "miBackupBeforeWrite")
        ToggleSessionOption(context_, *pack_, n);
    else if (n == "miSave") {
        SaveData();
        FileSave();
    } else if (n == "miPrint" || n == "miPrintPreview" || n == "miExportPdf") {
        SaveData();
        if (n == "miPrint") sheets_->Print();
        if (n == "miPrintPreview") sheets_->Preview();
        if (n == "miExportPdf") sheets_->ExportPdf();
    } else if (RunChannelCsvTool(n, context_, [this] { SaveData(); }, importChannels,
                                 listImport_)) {
    } else if (n == "miImportJson") {
        SaveData();
        ImportConfigurationJson(context_, [this](const MemoryImage& image) {
            ReplaceImage(image, {"Import configuration (JSON)", "导入配置 (JSON)"});
        });
    } else if (n == "miExportJson") {
        SaveData();
        ExportConfigurationJson(context_);
    } else if (n == "miExit")
        close();
    else if (n == "miChannel")
        ShowChannelEditor();
    else if (n == "miCommonSet")
        launcher_->OptionalFeatures();
    else if (n == "miDTMF")
        launcher_->Dtmf();
    else if (n == "miMSK")
        launcher_->Fsk();
    else if (n == "mi2Tone")
        launcher_->TwoTone();
    else if (n == "mi5Tone")
        launcher_->FiveTone();
    else if (n == "miRadio")
        launcher_->FmRadio();
    else if (n == "miAM")
        launcher_->Am();
    else if (n == "miMessage")
        launcher_->RadioInformation();
    else if (n == "miBatch") {
        SaveData();
        launcher_->Batch();
    } else if (n == "miRead")
        ReadFromRadio();
    else if (n == "miWrite") {
        SaveData();
        WriteToRadio();
    } else if (n == "miVerify")
        VerifyWithRadio();
    else if (n == "miBench") {
        SaveData();
        launcher_->ProgrammingBench();
    } else if (n == "miHistory") {
        SaveData();
        // The callbacks capture this window and are used while the modal history window runs.
        // Opening a session ends in PresentImage, so it starts with a new saved state and no undo
        // steps.
        ShowRadioHistory(
            context_, this, [this] { PresentImage(); },
            [this](const MemoryImage& other, const std::string& name) {
                compare_->CompareWithImage(other, name);
            },
            [this](std::int64_t session) {
                // Without a radio link the request is dropped.
                if (transfer_) transfer_->runRestore(session);
            });
    } else if (n == "miTreeView")
        ToggleView(kTreeBit);
    else if (n == "miToolBar")
        ToggleView(kToolBarBit);
    else if (n == "miStatusBar")
        ToggleView(kStatusBarBit);
    else if (n == "miCascade")
        mdi_->cascadeSubWindows();
    else if (n == "miTileH" || n == "miTileV")
        mdi_->tileSubWindows();
    else if (n == "miArrange") {
    }  // minimised child windows line up by themselves
    else if (n == "miCloseAll")
        SaveData();  // the channel editor keeps committing its edits
    else if (n == "miAbout")
        launcher_->About();
    else if (n == "miComPort")
        launcher_->ComPort();
    else if (n == "miChinese")
        SetLanguage(kChinese);
    else if (n == "miEnglish")
        SetLanguage(kEnglish);
    // miModel, miVFO, miKeySet, miSignal, miScr, miStun and any other name: nothing.
}

// The keys must match those in the tree's node table. "Root" matches no branch, so a click on the
// root only commits the pending edit.
void MainForm::NodeClicked(const QString& key) {
    SaveData();
    const std::string k = key.toStdString();
    if (k == "Item1")
        ShowChannelEditor();
    else if (k == "Item2")
        launcher_->OptionalFeatures();
    else if (k == "Item3")
        launcher_->Dtmf();
    else if (k == "Item4")
        launcher_->Fsk();
    else if (k == "Item5")
        launcher_->TwoTone();
    else if (k == "Item6")
        launcher_->FiveTone();
    else if (k == "Item7")
        launcher_->FmRadio();
    else if (k == "Item9")
        launcher_->Am();
    else if (k == "Item8")
        launcher_->RadioInformation();
}

void MainForm::ShowChannelEditor() {
    // Only a hidden window is maximised, so one that the user has resized keeps its size.
    if (channelWindow_->isHidden()) channelWindow_->showMaximized();
    mdi_->setActiveSubWindow(channelWindow_);
    channelWindow_->raise();
}

void MainForm::NewFile() {
    SaveData();
    // A false result means that no new image was made, so the views, snapshot and undo history
    // stay as they are.
    if (radiocps::NewFile(context_)) PresentImage();
}

void MainForm::OpenFile() {
    SaveData();
    radiocps::OpenFile(context_, [this] { PresentImage(); });
}

void MainForm::ReadFromRadio() {
    if (!ConfirmRead(context_)) return;
    // The image changes only when the read completes: a failed or cancelled read leaves the
    // file as it was, snapshot included.
    StagedRead read(context_.image);
    // Points to a local object, so it is valid only while runModal blocks. CloneExit commits
    // through it during that time, and it is cleared afterwards.
    read_ = &read;
    context_.bands.ReadingInProgress = true;
    // The radio's data goes into the scratch image, whose address also tells CloneExit that the
    // finished transfer is this one.
    if (transfer_) transfer_->runModal(kCloneRead, 0, kLastBlock, this, read.scratch());
    context_.bands.ReadingInProgress = false;
    read_ = nullptr;
}

void MainForm::WriteToRadio() {
    // Storing the current channel changes the image: a step like any other, so that undoing
    // every edit still gives the saved bytes.
    ApplyChange(channel_table::kCurrentChannelLabel, [this] { channel_->SetCurrentCH(); });
    // Asked after the current channel is stored: if the user declines, that undo step remains.
    if (!ConfirmWrite(context_)) return;
    if (transfer_) transfer_->runModal(kCloneWrite, 0, kLastBlock, this, context_.image);
}

void MainForm::VerifyWithRadio() {
    SaveData();
    if (!transfer_) return;
    // An empty result shows nothing; otherwise the radio's image and its note go to the compare
    // window.
    if (auto read = transfer_->runVerify(context_.image))
        compare_->ShowVerifyResult(read->radio, read->note);
}

void MainForm::CloneExit(int direction, const CloneTransfer& transfer) {
    if (transfer.startedBy != this) return;  // the radio information window's own reads
    if (direction == kCloneRead) {
        // Accepts only the read started by ReadFromRadio: one must be under way, and the transfer
        // must have filled its scratch image.
        if (!read_ || transfer.image != &read_->scratch()) return;
        // Commit first, since PresentImage shows and snapshots context_.image.
        read_->commit();
        PresentImage();
    } else if (direction != kCloneWrite) {
        // Directions other than read and write end here without the completion message.
        return;
    }
    ShowTransferComplete(context_, direction, transfer_ ? transfer_->completionNote() : "");
}

void MainForm::SetLanguage(int lang) {
    SaveData();
    if (context_.lang() == lang) return;
    // Stored before RefreshAll, which takes every caption from the context's language. Choosing
    // the language already in use returns above, with only the pending edit committed.
    context_.settings.Lang = std::uint8_t(lang);
    pack_->setChecked(bands::kLanguage, "miChinese", lang == kChinese);
    pack_->setChecked(bands::kLanguage, "miEnglish", lang == kEnglish);
    RefreshAll();
}

// --- views ----------------------------------------------------------------------------------

void MainForm::ToggleView(int bit) {
    // XOR flips one view and leaves the others: hiding the status bar turns 255 into 251 (255 ^
    // 4), and the next toggle gives 255 again.
    flagView2_ ^= std::uint8_t(1u << bit);
    ApplyViewFlags();
}

void MainForm::ApplyViewFlags() {
    struct View {
        int bit;
        const char* tool;
        const char* band;
    };
    for (View v : {View{kTreeBit, "miTreeView", bands::kTree},
                   View{kToolBarBit, "miToolBar", bands::kToolBar},
                   View{kStatusBarBit, "miStatusBar", bands::kStatusBar}}) {
        // With flagView2_ at 251, the status bar gives 251 >> 2 = 62, whose lowest bit is 0, so it
        // is hidden; tree and tool bar give 1.
        bool shown = (flagView2_ >> v.bit) & 1;
        pack_->setChecked(bands::kView, v.tool, shown);
        pack_->setBandVisible(v.band, shown);
    }
    // Once, after all three bands have their new state.
    pack_->recalcLayout();
}

void MainForm::BandClosed(const QString& band) {
    // Keeps the menu and the flag in step when the tree band is closed directly instead of through
    // the View menu. Clearing bit 0 turns 255 into 254, so the next miTreeView toggle sets it and
    // shows the tree again.
    if (band != bands::kTree) return;
    pack_->setChecked(bands::kView, "miTreeView", false);
    flagView2_ &= std::uint8_t(~1u);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == channelWindow_ && event->type() == QEvent::Close) {
        // Commits the pending edit while the table is still visible. Returning true then keeps the
        // close event from the child window, which is hidden instead.
        SaveData();
        event->ignore();
        channelWindow_->hide();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainForm::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only if the drag was accepted, so other payloads are turned away here.
    if (DroppedDataFile(event->mimeData())) event->acceptProposedAction();
}

// Looks up the path again from the drop's own data. The timer's lambda takes a copy, because
// `path` is gone when it runs, and the timer does not fire if the window is destroyed first.
void MainForm::dropEvent(QDropEvent* event) {
    const std::optional<std::string> path = DroppedDataFile(event->mimeData());
    if (!path) return;
    event->acceptProposedAction();
    // After the drop has ended: the save question must not keep the file manager waiting.
    QTimer::singleShot(0, this, [this, file = *path] { OpenDataFile(file); });
}

void MainForm::closeEvent(QCloseEvent* event) {
    // Comes before the save question, so that an edit still open in the table counts as a change.
    // A refusal ignores the event and keeps the program open; miExit takes this route too, through
    // close().
    SaveData();
    if (OfferToSave(context_))
        event->accept();
    else
        event->ignore();
}

}  // namespace radiocps
